#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <ranges>
#include <span>
#include <string>
#include <vector>

#include "foundation/dataobj/koord.h"
#include "foundation/dataobj/koord3d.h"
#include "foundation/dataobj/ribi.h"
#include "foundation/handles.h"
#include "foundation/tpl/slist_tpl.h"
#include "foundation/tpl/vector_tpl.h"
#include "foundation/tpl/weighted_vector_tpl.h"
#include "foundation/types.h"
#include "map/krvplan.h"
#include "map/tile_marker.h"
#include "world/einstellungen.h"
#include "world/message.h"
#include "world/network_command.h"
#include "world/sync_list.h"
#include "world/world_statistics.h"

class fabrik_t;
class gebaeude_t;
class grund_t;
class loadsave_t;
class map_view_t;
class progress_bar_t;
class scenario_t;
class spieler_t;
class stadt_t;
class sync_steppable;
class two_click_werkzeug_t;
class weg_besch_t;
class werkzeug_t;
class zeiger_t;
struct ui_event_t;

/// How the world advances. Bit 0 is the pause, which combines with every other mode.
enum class step_mode_t : uint8_t {
    NORMAL = 0,
    PAUSE = 1,
    FAST_FORWARD = 2,
    FAST_FORWARD_PAUSE = 3,
    NETWORK = 4,
    NETWORK_WAIT = 5, ///< a client that waits for the server's "ready"
};

/// The heights of the four corners of a square.
struct corner_heights_t {
    int sw;
    int se;
    int ne;
    int nw;

    /// The corners of a ground at height `z`.
    static constexpr corner_heights_t of_slope(int z, slope_t slope) {
        return {z + ((slope & SLOPE_CORNER_SW) != 0), z + ((slope & SLOPE_CORNER_SE) != 0),
                z + ((slope & SLOPE_CORNER_NE) != 0), z + ((slope & SLOPE_CORNER_NW) != 0)};
    }

    constexpr int lowest() const { return std::min({sw, se, ne, nw}); }
    constexpr int highest() const { return std::max({sw, se, ne, nw}); }
    /// The set of the corners that lie above `h`.
    constexpr slope_t slope_above(int h) const {
        return static_cast<slope_t>((sw > h ? SLOPE_CORNER_SW : 0) | (se > h ? SLOPE_CORNER_SE : 0) |
                                    (ne > h ? SLOPE_CORNER_NE : 0) | (nw > h ? SLOPE_CORNER_NW : 0));
    }

    bool operator==(const corner_heights_t&) const = default;
};

/// The world: the map, everything that lives on it, the players and the clock. The main program owns the only one;
/// a new map or a loaded game replaces its contents, never the object. Every accessor tolerates positions off the map.
/// The body is split by topic; each group below names its file.
class karte_t {
public:
    /// The time multiplier at which game time is real time.
    static constexpr int32_t REAL_TIME = 16;
    /// The largest width or height of a map; its grid is one larger still.
    static constexpr int MAX_SIDE = 32766;
    /// Every corner of a square, as a corner mask.
    static constexpr uint8_t ALL_CORNERS = SLOPE_ALL_RAISED;

    karte_t();
    karte_t(const karte_t&) = delete;
    karte_t& operator=(const karte_t&) = delete;
    ~karte_t();

    /// Empties the world. The settings and the statistics stay.
    void destroy();

    einstellungen_t& get_settings() { return settings; }
    const einstellungen_t& get_settings() const { return settings; }
    message_t& get_news() { return news; }
    scenario_t* get_scenario() const { return scenario.get(); }
    /// The mark bits that the route searches share.
    tile_marker_t& get_marker() { return marker; }

    // ---- The map ---------------------------------------------------------------------------------------------------

    int16_t get_width() const { return width; }
    int16_t get_height() const { return height; }
    koord get_size() const { return koord(width, height); }
    int16_t get_max_x() const { return static_cast<int16_t>(width - 1); }
    int16_t get_max_y() const { return static_cast<int16_t>(height - 1); }
    int16_t get_larger_side() const { return std::max(width, height); }

    bool ist_in_kartengrenzen(int x, int y) const {
        return static_cast<unsigned>(x) < static_cast<unsigned>(width) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(height);
    }
    bool ist_in_kartengrenzen(koord pos) const { return ist_in_kartengrenzen(pos.x, pos.y); }

    planquadrat_t* tile_at(int x, int y) const {
        return ist_in_kartengrenzen(x, y) ? &squares[x + y * width] : nullptr;
    }
    planquadrat_t* tile_at(koord pos) const { return tile_at(pos.x, pos.y); }

    /// The surface ground of a square.
    grund_t* top_ground_at(int x, int y) const {
        const planquadrat_t* square = tile_at(x, y);
        return square != nullptr ? square->get_karten_boden() : nullptr;
    }
    grund_t* top_ground_at(koord pos) const { return top_ground_at(pos.x, pos.y); }

    grund_t* ground_at(koord3d pos) const {
        const planquadrat_t* square = tile_at(pos.x, pos.y);
        return square != nullptr ? square->get_ground_at_height(pos.z) : nullptr;
    }

    /// Grid point (x, y) is the north-west corner of square (x, y), so the grid is one larger than the map.
    bool is_on_grid(int x, int y) const {
        return static_cast<unsigned>(x) <= static_cast<unsigned>(width) &&
               static_cast<unsigned>(y) <= static_cast<unsigned>(height);
    }
    /// The water level off the grid.
    int8_t get_grid_height(int x, int y) const {
        return is_on_grid(x, y) ? grid_heights[grid_index(x, y)] : water_level;
    }
    int8_t get_grid_height(koord point) const { return get_grid_height(point.x, point.y); }
    void set_grid_height(koord point, int h) {
        if (is_on_grid(point.x, point.y)) {
            grid_heights[grid_index(point.x, point.y)] = static_cast<int8_t>(h);
        }
    }

    corner_heights_t get_grid_corners(koord pos) const {
        return {get_grid_height(pos.x, pos.y + 1), get_grid_height(pos.x + 1, pos.y + 1),
                get_grid_height(pos.x + 1, pos.y), get_grid_height(pos.x, pos.y)};
    }
    int8_t min_corner_height(koord pos) const;
    int8_t max_corner_height(koord pos) const;
    /// The natural slope of a square; flat off the map.
    slope_t slope_from_grid(koord pos) const;

    int8_t get_water_level() const { return water_level; }
    int16_t get_snowline() const { return snowline; }
    climate_t get_climate(int h) const {
        const int above_water = h - water_level;
        if (above_water < 0) {
            return CLIMATE_WATER;
        }
        return above_water < CLIMATE_TABLE_SIZE ? climate_of_height[above_water] : CLIMATE_ARCTIC;
    }

    /// The square's halt; a square without one gets a new, ownerless halt. For old games, whose goods name their
    /// halts by position.
    halthandle_t get_halt_at(koord pos);

    void recalc_all_images();

    // ---- What lives on the map (krvworld.cpp) ----------------------------------------------------------------------

    const vector_tpl<convoihandle_t>& get_convoys() const { return convoys; }
    void register_convoi(convoihandle_t cnv);
    void unregister_convoi(convoihandle_t cnv);

    /// Newest first.
    const slist_tpl<fabrik_t*>& get_factories() const { return factories; }
    /// The world takes ownership.
    void add_factory(fabrik_t* fab);
    /// Cuts every link to the factory and deletes it.
    void remove_factory(fabrik_t* fab);

    /// Weighted by inhabitants.
    const weighted_vector_tpl<stadt_t*>& get_cities() const { return cities; }
    /// The world takes ownership.
    void add_city(stadt_t* city);
    /// Deletes the city; false when the world does not have it.
    bool remove_city(stadt_t* city);
    stadt_t* find_nearest_city(koord pos) const;
    stadt_t* get_random_city() const;

    /// Weighted by building level.
    const weighted_vector_tpl<gebaeude_t*>& get_attractions() const { return attractions; }
    void add_attraction(gebaeude_t* gb);
    void remove_attraction(gebaeude_t* gb);
    gebaeude_t* get_random_ausflugsziel() const;

    /// The positions of the markers, each once, oldest first.
    const slist_tpl<koord>& get_labels() const { return labels; }
    void add_label(koord pos);
    void remove_label(koord pos);

    /// Raised by every change to schedules, lines or halts, which tells the halts to rebuild their connections.
    uint8_t get_schedule_change_counter() const { return schedule_change_counter; }
    void increment_schedule_change_counter() { ++schedule_change_counter; }

    // ---- Players (krvworld_players.cpp) ----------------------------------------------------------------------------

    /// Null for an empty slot.
    spieler_t* get_player(int slot) const {
        return static_cast<unsigned>(slot) < PLAYER_SLOTS ? players[slot].get() : nullptr;
    }
    spieler_t* get_public_player() const { return get_player(PLAYER_PUBLIC); }
    spieler_t* get_active_player() const { return get_player(active_player_slot); }
    uint8_t get_active_player_slot() const { return active_player_slot; }
    /// The slot of a player; PLAYER_NOBODY for null.
    uint8_t sp2num(const spieler_t* sp) const;

    /// Creates a player in an empty slot and notes its type in the settings.
    void new_spieler(int slot, player_type_t type);
    /// Activates the first player in `start_slot` or, going round, after it.
    void change_active_player(int start_slot);

    // ---- The view and the user's input (krvworld_view.cpp, krvworld_input.cpp) --------------------------------------

    map_view_t* get_view() const { return view; }
    void set_view(map_view_t* new_view) { view = new_view; }

    /// Whether the next frame must draw the whole map afresh.
    bool is_dirty() const { return dirty; }
    void set_dirty(bool on = true) { dirty = on; }

    /// The square at the centre of the view, and the view's offset from it in pixels.
    koord get_view_position() const { return view_position; }
    int16_t get_view_x_offset() const { return view_x_offset; }
    int16_t get_view_y_offset() const { return view_y_offset; }
    void set_view_offset(koord pos, int x_offset, int y_offset);
    /// Centres the view and stops following a convoy.
    void set_view_position(koord pos, int h);
    void set_view_position(koord3d pos) { set_view_position(koord(pos.x, pos.y), pos.z); }
    /// Centres the view on a square of the map, at the height of its lowest corner.
    void show_square(koord pos) { set_view_position(pos, min_corner_height(pos)); }
    /// From the view position to the square at the screen's origin; the map view sets it when it draws.
    koord get_view_centre_offset() const { return view_centre_offset; }
    void set_view_centre_offset(koord offset) { view_centre_offset = offset; }

    convoihandle_t get_followed_convoy() const { return followed_convoy; }
    void set_followed_convoy(convoihandle_t cnv) { followed_convoy = cnv; }
    void stop_following() { followed_convoy = convoihandle_t(); }

    /// While locked, drags with the right button do not scroll the main view.
    void set_scroll_lock(bool on) { scroll_lock = on; }

    /// Plays a sound at a volume that falls with its distance from the cursor. True when the position is near.
    bool play_positional_sound(koord pos, int sound) const;
    bool is_positional_sounds_on() const { return positional_sounds_on; }
    void set_positional_sounds_on(bool on) { positional_sounds_on = on; }

    zeiger_t* get_cursor() const { return cursor.get(); }
    koord3d get_two_click_start() const { return two_click_start; }
    void set_two_click_start(koord3d pos) { two_click_start = pos; }

    werkzeug_t* get_selected_tool(int slot) const { return selected_tool[slot]; }
    /// Selects a tool for a player; in a network game it may have to ask the server for that.
    void set_tool(werkzeug_t* tool, spieler_t* sp);

    /// Takes the keys, clicks and wheel turns that no window wanted.
    void handle_world_event(const ui_event_t& event);
    void move_cursor(const ui_event_t& event);
    void scroll_by_drag(const ui_event_t& event);

    // ---- The loop and its two rhythms (krvworld_loop.cpp, krvworld_step.cpp, krvworld_timing.cpp) -------------------

    /// Runs the game until stop_loop() is called (true) or the window is closed (false).
    bool interactive_loop();
    void stop_loop(bool quit);
    /// The loop's pass without its input: waits a little, then runs the frames, commands and steps that are due.
    void advance_time();

    /// The coarse rhythm: decisions of convoys, cities, factories, players and halts, and the calendar.
    void step();
    /// The fine rhythm: with `sync` everything that moves advances by `delta_ms`; with `display` a frame is drawn.
    void sync_step(uint32_t delta_ms, bool sync, bool display);

    bool is_in_sync_step() const { return in_sync_step; }

    /// An object registered during a sync step is first called in the next one.
    void register_sync_object(sync_steppable* object) { realtime_objects.add(*object); }
    /// The object is not called again. Harmless for one that is not registered.
    void unregister_sync_object(sync_steppable* object) { realtime_objects.remove(*object); }

    step_mode_t get_step_mode() const { return step_mode; }
    bool is_paused() const { return (static_cast<uint8_t>(step_mode) & PAUSE_BIT) != 0; }
    bool is_fast_forward() const { return step_mode == step_mode_t::FAST_FORWARD; }
    void toggle_pause(bool on);
    void toggle_fast_forward(bool on);
    int32_t get_time_multiplier() const { return time_multiplier; }
    void adjust_time_multiplier(int32_t delta);

    void restart_step_timing();
    void set_now();
    void measure_frame_rate();

    /// Game time in milliseconds; wraps around.
    uint32_t get_ticks() const { return ticks; }
    int32_t get_step_count() const { return step_count; }
    /// Milliseconds left over between two steps.
    uint32_t get_spare_time() const { return spare_time; }
    uint32_t get_frame_rate() const { return frame_rate; }
    /// Steps in ten seconds.
    uint32_t get_step_rate() const { return step_rate; }

    // ---- The calendar (krvworld_calendar.cpp) ----------------------------------------------------------------------

    /// Year * 12 + month.
    int32_t get_absolute_month() const { return absolute_month; }
    /// The absolute month, or 0 ("any date") without a timeline.
    uint16_t get_timeline_month() const { return uses_timeline() ? static_cast<uint16_t>(absolute_month) : 0; }
    bool uses_timeline() const { return settings.use_timeline != 0; }
    /// 0 is January.
    int32_t get_month() const { return month; }
    int32_t get_year() const { return year; }
    /// A season_t.
    uint8_t get_season() const { return season; }
    int32_t get_bits_per_month() const { return bits_per_month; }
    uint32_t get_month_length_ticks() const { return uint32_t{1} << bits_per_month; }
    /// Upkeep and production are stored for a month of 2^18 ticks; these convert to and from this world's month.
    int64_t scale_to_month(int64_t amount) const;
    int64_t scale_from_month(int64_t amount) const;

    void new_month();
    void new_year();
    void advance_months(int count);
    /// Only the date jumps; none of the monthly work runs.
    void advance_one_year();
    /// True when either changed.
    bool update_season_and_snowline();

    // ---- Statistics and records (krvworld_statistics.cpp) ----------------------------------------------------------

    const world_history_t& get_month_history() const { return month_history; }
    const world_history_t& get_year_history() const { return year_history; }
    void compute_current_statistics();
    void add_city_cars(int64_t count);

    int32_t current_speed_record(waytype_t waytype) const;
    void check_speed_record(convoihandle_t cnv, int32_t speed, koord pos);

    /// The speed in km/h that the revenue's speed bonus measures a convoy against.
    int32_t get_speedbonus_speed(waytype_t waytype) const;
    /// What cities build their roads of at this date.
    const weg_besch_t* get_city_road() const { return city_road; }
    void update_vehicle_timeline();

    // ---- Making and growing a map (krvworld_create.cpp, krvworld_populate.cpp, krvworld_reshape.cpp) ----------------

    /// Makes a new world. `heights` is a height map of the settings' size, or null for generated terrain.
    /// Beginner mode switches just-in-time off in `new_settings`.
    void init(einstellungen_t& new_settings, const int8_t* heights);
    /// Makes a new world from the height map that the settings name; false, with a message, when it is unreadable.
    bool load_heightfield(einstellungen_t& new_settings);
    /// Reads a PPM or BMP image as one height for each square, row by row. With `size_only`, `heights` is left alone.
    static bool get_height_data_from_file(const std::string& file_name, int8_t fill_height,
                                          std::vector<int8_t>& heights, int16_t& map_width, int16_t& map_height,
                                          bool size_only);

    /// Adds land in the east and the south up to the size in `new_settings`, with its number of new towns.
    void enlarge_map(const einstellungen_t& new_settings, const int8_t* heights);
    /// The generated height of a grid point; `size` is the size of the map in which the point is turned.
    static int8_t noise_height(const einstellungen_t& map_settings, koord point, koord size);

    /// The places in the land beyond the old size where a town could be founded.
    std::vector<koord> find_city_sites(uint16_t climates, int old_width, int old_height) const;

    void rotate90();
    /// Buildings that lack images for the present rotation report themselves.
    void set_save_rotation_warning() { save_rotation_warning = true; }
    void set_save_rotation_blocked() { save_rotation_blocked = true; }
    bool cannot_save() const { return save_rotation_blocked; }

    // ---- Changing the terrain, and placement tests (krvworld_terrain.cpp) ------------------------------------------

    /// Whether the square may take these corners, with all that follows for its neighbours. `mask` holds the slope
    /// bits of the corners to test.
    bool test_raise_corners(koord pos, corner_heights_t target, uint8_t mask = ALL_CORNERS) const;
    bool test_lower_corners(koord pos, corner_heights_t target, uint8_t mask = ALL_CORNERS) const;
    /// Both answer the number of corner steps changed, over all squares.
    int raise_corners(koord pos, corner_heights_t target);
    int lower_corners(koord pos, corner_heights_t target);

    bool can_raise_grid_point(koord point) const;
    bool can_lower_grid_point(koord point) const;
    /// Both answer the number of squares changed; 0 when refused.
    int raise_grid_point(koord point);
    int lower_grid_point(koord point);

    bool can_level_tile(koord pos, int h) const;
    /// Flattens a square at height `h` and charges `sp` for it.
    bool level_tile(koord pos, int h, spieler_t* sp);

    bool is_square_changeable(koord pos) const;
    bool can_raise_square_to(koord pos, int h) const;
    bool can_lower_square_to(koord pos, int h) const;

    /// Whether the area is level, free and in one of the `climates` (bit c for climate c). When it is not,
    /// `blocking_row` receives the southernmost row that fails.
    bool is_area_buildable(koord pos, int w, int h, uint16_t climates, int* blocking_row = nullptr) const;
    bool is_water_area(koord pos, koord size) const;
    void set_area_marking(koord3d pos, koord size, bool on);
    /// The slope and the height with which a square would fit its neighbours.
    slope_t fit_slope_to_neighbours(koord pos, int8_t& new_height) const;

    // ---- Saved games (krvworld_save.cpp, krvworld_load.cpp) --------------------------------------------------------

    /// File names are relative to the user folder unless absolute. Both report failures to the user themselves.
    bool speichern(const std::string& file_name, bool silent);
    /// A name that begins with "net:" joins the network game at that address.
    bool laden(const std::string& file_name);

    void speichern(loadsave_t& file, bool silent);
    void laden(loadsave_t& file);

private:
    static constexpr uint8_t PAUSE_BIT = 1;
    static constexpr int TURNS_PER_CIRCLE = 4;
    /// Goods prices as the pak set gives them, per mille.
    static constexpr int32_t BASE_PRICE_FACTOR = 1000;
    static constexpr int CLIMATE_TABLE_SIZE = 32;
    static constexpr size_t TIMING_RING_SIZE = 32;
    static constexpr size_t SPEED_RECORD_COUNT = 7;
    static constexpr size_t SPEEDBONUS_COUNT = 8;
    static constexpr uint32_t AMBIENT_SOUND_INTERVAL_MS = 13000;
    /// What the step rate shows until it has been measured.
    static constexpr uint32_t UNMEASURED_STEP_RATE = 60;

    size_t grid_index(int x, int y) const { return x + static_cast<size_t>(y) * (width + 1); }

    std::span<planquadrat_t> all_squares() const { return {squares.get(), static_cast<size_t>(width) * height}; }

    auto existing_players() const {
        return players | std::views::transform([](const auto& slot) { return slot.get(); }) |
               std::views::filter([](const spieler_t* player) { return player != nullptr; });
    }

    /// The convoy that is visited may destroy itself.
    template <typename visitor_t>
    void for_each_convoy(visitor_t&& visit) {
        for (uint32_t i = 0; i < convoys.get_count();) {
            const convoihandle_t cnv = convoys[i];
            visit(*cnv);
            if (cnv.is_bound()) {
                ++i;
            }
        }
    }

    // krvworld.cpp
    void destroy_squares();
    void reweigh_cities();

    // krvworld_players.cpp
    void select_query_tool_for_all();
    /// The player's current tool when it is a two-click tool, else null.
    two_click_werkzeug_t* two_click_tool_of(int slot) const;
    /// Takes every player's two-click previews off the map, and outside a network game the first clicks too.
    void put_away_tool_clicks_for_saving();
    void hand_over_to_player(int slot);

    // krvworld_view.cpp
    void follow_convoy();
    void restart_ambient_sound();
    void play_ambient_sound_when_due();

    // krvworld_input.cpp
    void handle_key(const ui_event_t& event);
    void click_with_tool();
    /// Initialises the tool and, unless it refuses, makes it the selected one.
    bool activate_tool(werkzeug_t& tool, spieler_t* sp);
    void show_tool_at_cursor(const werkzeug_t& tool);
    void tell_tool_of_move(const ui_event_t& event, koord3d previous_pos);

    // krvworld_loop.cpp
    /// Answers whether the view is being dragged afterwards.
    bool track_pointer(const ui_event_t& event, bool taken_by_window, bool dragging_view);
    void wait_for_step();
    void run_due_step();

    // krvworld_network.cpp
    void ask_server(const werkzeug_t& tool, tool_command_t::action_t action) const;
    void receive_network_command();
    void start_network_game(int32_t server_step);
    void run_due_commands();
    void run_command(const tool_command_t& command);
    void run_network_frame();

    // krvworld_step.cpp
    void turn_month_when_due();
    void continue_season_pass();
    void step_convoys();
    void step_economy(uint32_t delta_ms);

    // krvworld_timing.cpp
    void set_step_mode(step_mode_t mode);
    void clear_timing_rings();
    void schedule_normal_step();
    void schedule_fast_step();
    void adapt_frame_time(uint32_t now);

    // krvworld_calendar.cpp
    void set_date(int32_t new_year, int32_t new_month, uint32_t new_ticks);
    void autosave_when_due();

    // krvworld_statistics.cpp
    void rebuild_statistics();
    void announce_vehicles();

    // krvworld_create.cpp
    void apply_settings();
    void init_tiles(int new_width, int new_height);
    void resize_map(int new_width, int new_height);
    /// The work that a new world, which grows from nothing, shares with an enlarged one.
    void grow_map(const einstellungen_t& map_settings, const int8_t* heights);
    void copy_height_map(const int8_t* heights);
    void generate_heights(const einstellungen_t& map_settings, koord old_size, progress_bar_t& progress);
    int lower_grid_to(int x, int y, int h);
    int raise_grid_to(int x, int y, int h);
    void clamp_borders_to_water_level(koord old_size);
    void smooth_new_heights(koord old_size);
    void heights_to_grounds(koord old_size);
    void build_industry();
    void finish_new_world();

    // krvworld_populate.cpp
    void populate_new_land(int32_t towns_wanted, koord old_size);
    void create_rivers(int count);
    void scatter_ground_objects(koord old_size);
    void found_cities(int32_t towns_wanted, koord old_size);
    void release_animals(koord old_size);

    // krvworld_reshape.cpp
    void join_new_land(const einstellungen_t& map_settings, koord old_size);
    void shift_noise_origin(koord old_size);
    void extend_catchments(koord old_size);
    void rotate_squares_and_grid();
    void rotate_positions();

    // krvworld_save.cpp
    void write_game(loadsave_t& file, bool silent);
    void write_squares(loadsave_t& file, bool silent);
    void rdwr_statistics(loadsave_t& file);

    // krvworld_load.cpp
    void start_loaded_game();
    void load_settings_and_date(loadsave_t& file);
    void create_loaded_players(const loadsave_t& file);
    void load_squares(loadsave_t& file, progress_bar_t& progress);
    void load_height_grid(loadsave_t& file);
    void load_old_slopes(loadsave_t& file);
    void load_factories(loadsave_t& file);
    void load_convoys(loadsave_t& file);
    void load_players(loadsave_t& file);
    void finish_loading(progress_bar_t& progress);

    einstellungen_t settings;

    // The map
    int16_t width = 0;
    int16_t height = 0;
    std::unique_ptr<planquadrat_t[]> squares;
    std::vector<int8_t> grid_heights{0};
    tile_marker_t marker;
    int8_t water_level = 0;
    int16_t snowline = 0;
    std::array<climate_t, CLIMATE_TABLE_SIZE> climate_of_height{}; ///< by height above the water level
    bool save_rotation_warning = false;
    bool save_rotation_blocked = false;

    // What lives on it
    vector_tpl<convoihandle_t> convoys;
    slist_tpl<fabrik_t*> factories;
    weighted_vector_tpl<stadt_t*> cities;
    weighted_vector_tpl<gebaeude_t*> attractions;
    slist_tpl<koord> labels;
    sync_list_t realtime_objects;
    uint8_t schedule_change_counter = 0;
    std::array<std::unique_ptr<spieler_t>, PLAYER_SLOTS> players;
    uint8_t active_player_slot = 0;
    std::unique_ptr<scenario_t> scenario;
    message_t news;

    // The view and the user's input
    map_view_t* view = nullptr;
    bool dirty = true;
    koord view_position = koord::invalid;
    koord view_centre_offset{0, 0};
    int16_t view_x_offset = 0;
    int16_t view_y_offset = 0;
    convoihandle_t followed_convoy;
    bool scroll_lock = false;
    bool positional_sounds_on = false;
    std::unique_ptr<zeiger_t> cursor;
    std::array<werkzeug_t*, PLAYER_SLOTS> selected_tool{};
    koord3d two_click_start = koord3d::invalid;
    bool drag_state = false; ///< the selected tool has been told of the running drag
    int last_button_state = 0;

    // Timing
    step_mode_t step_mode = step_mode_t::PAUSE;
    bool stop_flag = false;
    bool in_sync_step = false;
    int32_t time_multiplier = REAL_TIME;
    uint32_t ticks = 0;
    uint32_t ticks_at_last_step = 0;
    uint32_t month_end_ticks = 0;
    int32_t step_count = 0;
    uint32_t step_due_time = 0;
    uint32_t spare_time = 0;
    uint32_t last_pass_time = 0;
    uint32_t frame_rate = 0;
    uint32_t step_rate = 0;
    std::array<uint32_t, TIMING_RING_SIZE> frame_ring{}; ///< clock times of the last frames
    uint8_t frame_ring_index = 0;
    std::array<uint32_t, TIMING_RING_SIZE> step_ring{}; ///< ticks of the last steps; clock times in fast forward
    uint32_t network_frame_count = 0;
    std::deque<tool_command_t> network_commands;  ///< received, and waiting for their step
    std::array<uint32_t, 16> random_state_ring{}; ///< the generator's state after the last network steps
    uint32_t ambient_sound_time = 0;
    uint32_t ambient_sound_interval = 0;

    // The calendar
    int32_t bits_per_month = einstellungen_t::DEFAULT_BITS_PER_MONTH;
    int32_t absolute_month = 0;
    int32_t month = 0;
    int32_t year = 0;
    uint8_t season = 0;
    int32_t season_pass_pending = 0;
    uint32_t season_pass_position = 0;

    // Statistics and records
    world_history_t month_history{};
    world_history_t year_history{};
    int64_t reference_population = 0; ///< the citizens at the last month change
    std::array<speed_record_t, SPEED_RECORD_COUNT> speed_records;
    std::array<int32_t, SPEEDBONUS_COUNT> speedbonus_speeds{};
    const weg_besch_t* city_road = nullptr;
};
