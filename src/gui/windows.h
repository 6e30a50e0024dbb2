#pragma once

// The one header through which the game reaches the user interface: it opens and closes windows, shows messages and
// keeps the minimap current. Each opener is defined beside its window's class. Asking for a window that is already
// open raises it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "display/colors.h"
#include "foundation/dataobj/koord.h"
#include "foundation/handles.h"
#include "foundation/types.h"

class depot_t;
class ding_t;
class einstellungen_t;
class fabrik_t;
class gebaeude_t;
class grund_t;
class haus_besch_t;
class karte_t;
class label_t;
class schedule_t;
class spieler_t;
class stadt_t;
class tool_palette_t;
struct ui_event_t;

// ---- Window keys

/// Identifies an open window: one of the fixed numbers below or the address of the thing shown. Never 0.
using magic_t = intptr_t;

enum : magic_t {
    MAGIC_NONE = -1,
    MAGIC_SETTINGS = 1,
    MAGIC_LANGUAGE = 2,
    MAGIC_NEW_WORLD = 3,
    MAGIC_CLIMATE = 4,
    MAGIC_MINIMAP = 5,
    MAGIC_PLAYER_COLORS = 6,
    MAGIC_DISPLAY_OPTIONS = 7,
    MAGIC_PLAYER_LIST = 8,
    MAGIC_OPTIONS = 9,
    MAGIC_SOUND = 10,
    MAGIC_LOAD = 11, // also the height-map and scenario choosers
    MAGIC_SAVE = 12,
    MAGIC_HALT_LIST = 23,
    MAGIC_CITY_LIST = 26,
    MAGIC_GENERAL_HELP = 27,
    MAGIC_CONVOI_LIST = 30,
    MAGIC_JUMP = 31,
    MAGIC_ATTRACTION_LIST = 32,
    MAGIC_FACTORY_LIST = 33,
    MAGIC_GOODS_LIST = 34,
    MAGIC_MAILBOX = 35,
    MAGIC_FACTORY_EDITOR = 36,
    MAGIC_ATTRACTION_EDITOR = 37,
    MAGIC_CITY_BUILDING_EDITOR = 38,
    MAGIC_TREE_EDITOR = 39,
    MAGIC_ENLARGE_MAP = 40,
    MAGIC_LABEL_LIST = 41,
    MAGIC_STATION_DIRECTION = 42,
    MAGIC_KEY_HELP = 43,
    MAGIC_CONVOI_INFO = 883,     // plus the convoy's handle number
    MAGIC_CONVOI_DETAIL = 66419, // plus the convoy's handle number
};

/// The key of the window that shows an object. Map objects are keyed by their `ding_t*`.
inline magic_t magic_of(const void* object) {
    return reinterpret_cast<magic_t>(object);
}

/// The key of a second window on one object, such as a halt's details. It lies inside the object, so it is unique.
inline magic_t second_magic_of(const void* object) {
    return magic_of(object) + 1;
}

// ---- The window layer

enum window_flags_t : uint8_t {
    WINDOW_PLAIN = 1,
    WINDOW_STACK_LEFT = 4, // placed at the left edge, below the windows stacked there
    WINDOW_TIMED = 8,      // closes itself after a while
};

/// In place of a coordinate: let the window manager choose.
inline constexpr int AUTO_POSITION = -1;

bool is_window_open(magic_t magic);
/// Brings the window to the top; false when none has that key.
bool raise_window_by_magic(magic_t magic);
void destroy_window_by_magic(magic_t magic);
void destroy_all_windows();
void destroy_top_window();
int window_count();
/// How many windows were ever opened. A new window may take the place of a message, so only this tells whether a
/// call opened one.
uint32_t windows_opened();

/// The world of the status bar and the ticker; null for none.
void set_window_world(karte_t* welt);
void notify_windows_rotated(int32_t new_max_x);
/// A text that follows the pointer until it is cleared with an empty one.
void set_static_tooltip(std::string_view text);
/// Zooms one step and tells the windows; false at the end of the range.
bool step_zoom(bool zoom_in);

/// Fetches one event without waiting. A change of the program window's size is dealt with here.
void poll_window_event(ui_event_t* ev);
/// Offers an event to the menu bar, the ticker and the windows; true when one of them took it.
bool dispatch_window_event(ui_event_t* ev);
/// Draws everything that lies over the world view. `cash` is the active player's, in currency units.
void draw_window_layer(double cash);

/// Makes fatal errors appear in a window of the game while the display is open, and in a system box otherwise.
void install_fatal_window();

// ---- Messages

/// A message window with an optional picture. `text` is a translation key and is copied.
void show_message(const char* text, window_flags_t flags, image_id_t image = NO_IMAGE,
                  flagged_color_t color = COLOR_TITLE_BAR);
/// The same with the pak set's "Message" symbol.
void show_symbol_message(const char* text, window_flags_t flags);
/// A message that stays open, at a fixed place of the screen.
void show_message_at(int x, int y, const char* text, image_id_t image = NO_IMAGE);
/// A message window with a live view of a square.
void show_place_message(karte_t* welt, const char* text, koord pos, window_flags_t flags, flagged_color_t color);

/// Queues a line for the news ticker; `pos` is where a click on it leads, or koord::invalid.
void ticker_add_message(const char* text, koord pos, flagged_color_t color);

// ---- The minimap

/// Attaches a new or loaded world, or detaches it with null.
void minimap_set_world(karte_t* welt);
/// Cheap while the minimap is hidden.
void minimap_square_changed(koord pos);
/// Repaints the whole picture before it is next shown.
void minimap_invalidate();
/// The map was turned or enlarged.
void minimap_size_changed();
void minimap_forget_city(const stadt_t* city);
/// Draws a schedule over the map until `minimap_forget_schedule` is called for it; null shows none.
void minimap_show_schedule(const schedule_t* schedule, uint8_t player_nr);
void minimap_forget_schedule(const schedule_t* schedule);

// ---- Windows on one thing. Each is keyed by `magic_of` its first argument unless noted.

void open_object_info(ding_t* object);
void open_ground_info(grund_t* ground);
/// Keyed by the building.
void open_factory_info(fabrik_t* factory, gebaeude_t* building);
void open_label_info(label_t* label);
void open_city_info(stadt_t* city);
/// Keyed by the halt's address; its details window by `second_magic_of` that address.
void open_halt_info(halthandle_t halt);
/// Keyed by MAGIC_CONVOI_INFO plus the handle number.
void open_convoi_info(convoihandle_t cnv);
void open_depot_window(depot_t* depot);
/// Brings the convoy selection of the depot's window up to date, if that window is open.
void refresh_depot_window(depot_t* depot);
void open_schedule_window(schedule_t* schedule, spieler_t* owner, convoihandle_t cnv);
/// Keyed by the player's line management. Selects `line` when it is bound.
void open_line_window(spieler_t* player, linehandle_t line = linehandle_t());
void open_finance_window(spieler_t* player);

// ---- Windows of which there is one, under their fixed keys

/// MAGIC_NONE keys the window by the file's name.
void open_help_window(const char* file_name, magic_t magic = MAGIC_NONE);
void open_minimap_window(karte_t* welt);
void open_mailbox_window(karte_t* welt);
void open_jump_window(karte_t* welt);

void open_halt_list(spieler_t* player);
void open_convoi_list(spieler_t* player);
void open_city_list(karte_t* welt);
void open_goods_list(karte_t* welt);
void open_factory_list(karte_t* welt);
void open_attraction_list(karte_t* welt);
void open_label_list(karte_t* welt);

void open_options_window(karte_t* welt);
void open_player_list(karte_t* welt);
void open_display_options(karte_t* welt);
void open_sound_window();
void open_language_window();
void open_player_color_window(spieler_t* player);
/// Has no key: every call opens another.
void open_message_options(karte_t* welt);
void open_load_window(karte_t* welt);
void open_save_window(karte_t* welt);
void open_enlarge_map_window(karte_t* welt);
void open_climate_window(einstellungen_t* settings);

void open_factory_editor(karte_t* welt, spieler_t* player);
void open_attraction_editor(karte_t* welt, spieler_t* player);
void open_city_building_editor(karte_t* welt, spieler_t* player);
void open_tree_editor(karte_t* welt, spieler_t* player);

// ---- The windows of tools

/// The palette of a toolbar, not yet open. Without `allow_break` its icons stay in one row.
std::unique_ptr<tool_palette_t> create_tool_palette(karte_t* welt, const std::string& title,
                                                    const std::string& help_file, koord icon_size, bool allow_break,
                                                    magic_t magic);
/// Lets the player pick the rotation of a station extension; replaces an open chooser.
void open_station_direction_window(karte_t* welt, const haus_besch_t* desc);
