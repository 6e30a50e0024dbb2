#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/einstellungen.h"
#include "world/message.h"

class loadsave_t;

/// The program-wide environment: the options that belong to the user and not to a game. The configuration files set
/// them, and "settings.xml" carries them from one run to the next. init_defaults() holds their defaults.
/// The file also carries the logger's verbosity and the translator's language, which those keep themselves.
class umgebung_t {
public:
    /// Bits of `show_names`.
    enum : int32_t { SHOW_HALT_NAMES = 1, SHOW_WAITING_BARS = 2 };
    /// Values of `hide_building_mode`.
    enum : uint8_t { HIDE_NO_BUILDINGS = 0, HIDE_CITY_BUILDINGS = 1, HIDE_ALL_BUILDINGS = 2 };
    /// Values of `convoy_tooltip_mode`.
    enum : uint8_t { CONVOY_TOOLTIP_ERRORS = 0, CONVOY_TOOLTIP_UNDER_POINTER = 1, CONVOY_TOOLTIP_ALL = 2 };

    /// Stands in the place of the pak set in the header of a file that holds only settings.
    static constexpr const char* SETTINGS_ONLY_PAK = "settings only/";
    static constexpr size_t MAX_RIVER_TYPES = 10;
    static constexpr int32_t DEFAULT_FRAMES_PER_SECOND = 25;

    // The map view
    static inline int16_t scroll_speed = 1; ///< negative inverts the drag
    static inline bool day_night_cycle;
    static inline int8_t darkness_level;
    static inline int32_t water_animation_ms;
    static inline bool transparent_station_coverage;
    static inline uint8_t show_station_coverage; ///< 0 or 255
    static inline int32_t show_names;
    static inline bool hide_transparent; ///< what is hidden is drawn transparent instead of not at all
    static inline uint8_t hide_building_mode;
    static inline bool hide_trees;
    static inline uint8_t convoy_tooltip_mode;
    static inline uint8_t cursor_overlay_color;

    // Windows
    static inline uint8_t show_month; ///< date format of the status bar, 0..4
    static inline message_t::type_masks_t news_masks;
    static inline bool show_tooltips;
    static inline uint8_t tooltip_background_color;
    static inline uint8_t tooltip_text_color;
    static inline uint8_t default_goods_order;
    static inline int8_t minimap_start_mode;
    static inline bool window_buttons_right;
    static inline bool window_frame_active;
    static inline bool left_to_right_graphs;

    // What a click with the query tool opens
    static inline bool pedes_and_car_info;
    static inline bool tree_info;
    static inline bool ground_info;
    static inline bool townhall_info;
    static inline bool only_single_info;

    // The running game
    static inline bool drive_left = false;
    static inline int32_t autosave; ///< every this many months; 0 never
    static inline int32_t frames_per_second = DEFAULT_FRAMES_PER_SECOND;
    static inline int16_t fast_forward; ///< how many times the normal step rate fast forward aims at

    // New worlds
    static inline int32_t intercity_road_length;
    static inline std::string intercity_road_type;     ///< empty for none
    static inline std::vector<std::string> river_type; ///< the river ways in order of size
    static inline bool no_tree;                        ///< holds for the next new world only
    static inline int32_t random_grounds_probability;
    static inline int32_t random_wildlife_probability;

    // Sound
    static inline int16_t effects_volume;
    static inline int16_t music_volume;
    static inline bool effects_off;
    static inline bool music_off;
    static inline bool music_shuffle;

    // Never saved
    static inline bool network_mode = false; ///< a network game runs
    static inline bool quit = false;         ///< the program is to end

    /// How games are written; a loadsave_t::mode_t.
    static inline uint8_t save_mode;

    static inline einstellungen_t default_settings;

    static void init_defaults();
    static void rdwr(loadsave_t& file);

    /// Reads the environment and the default settings from "settings.xml" in the user folder; false without one.
    /// A file that a newer version wrote is deleted.
    static bool load_settings_file();
    static void save_settings_file();
};
