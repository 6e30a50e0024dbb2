/*
 * Plays like an aimless user, one weighted random move at a time. A move is a member function
 * drawn from a table; it selects tools and clicks squares, sends mouse and key input into windows,
 * buys convoys, or lets time pass. Tool clicks on chosen squares go through click_square, while
 * gestures on the screen pass through gesture_at and deliver_input, which offers each event to the
 * windows before the world. The choices come from one seeded dice member, so adding or reordering
 * a roll changes the rest of the play for that seed. The last building site is remembered, and
 * nothing is undone between moves.
 */
#include "soak/random_player.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <ranges>
#include <typeinfo>

#include "besch/bruecke_besch.h"
#include "besch/roadsign_besch.h"
#include "besch/tunnel_besch.h"
#include "besch/vehikel_besch.h"
#include "construction/bauer/brueckenbauer.h"
#include "construction/bauer/hausbauer.h"
#include "construction/bauer/tunnelbauer.h"
#include "construction/bauer/wegbauer.h"
#include "construction/tools/krvmenu.h"
#include "display/krvgraph16.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "economy/player/spieler.h"
#include "gui/krvwin.h"
#include "gui/setup/enlarge_map_frame.h"
#include "gui/window_list.h"
#include "map/boden/grund.h"
#include "map/dings/roadsign.h"
#include "map/dings/zeiger.h"
#include "soak/inventory.h"
#include "support/test_clock.h"
#include "support/traffic.h"
#include "support/user_input.h"
#include "transport/krvline.h"
#include "transport/krvlinemgmt.h"

using namespace user_input;

namespace {

// Larger maps and towns are fine, but take long enough to look like a hang.
constexpr int LARGEST_MAP_AREA = 192 * 192;
constexpr int MOST_NEW_TOWNS = 4;
constexpr int LARGEST_NEW_TOWN = 2000;

// Above this number, move() closes one window that it picks at random.
constexpr int MOST_OPEN_WINDOWS = 10;
constexpr int FAVOURITE_TOOLS = 6;

/// They change or take away what others rely on.
constexpr general_tool_t UPSETTING_TOOLS[] = {
    TOOL_REMOVER,     TOOL_REMOVER,          TOOL_RAISE_LAND,        TOOL_LOWER_LAND,  TOOL_RESTORE_SLOPE,
    TOOL_STOP_MOVING, TOOL_MAKE_STOP_PUBLIC, TOOL_CLEAR_RESERVATION, TOOL_HEADQUARTER, TOOL_BUY_HOUSE};
// Road and track stand here twice, so they fill four of the ten places that build_line draws from.
constexpr waytype_t WAYTYPES[] = {waytype_t::ROAD,  waytype_t::ROAD,     waytype_t::TRACK,  waytype_t::TRACK,
                                  waytype_t::TRAM,  waytype_t::MONORAIL, waytype_t::MAGLEV, waytype_t::NARROWGAUGE,
                                  waytype_t::WATER, waytype_t::AIR};

// Typed whole into text fields: numbers too large for 32 bits, a minus sign alone, a decimal
// comma, format specifiers, letters of several bytes, half a tag and a long run of one letter.
const std::string TEXTS[] = {"0", "1", "7",    "-",     "-1", "64",         "255", "65536", "99999999999",       "12,9",
                             "a", " ", "%s%n", "Grüße", "駅", "<a href=\"", "\\n", "(3) x", std::string(31, 'W')};
constexpr int EDITING_KEYS[] = {SDLK_RETURN, SDLK_RETURN, SDLK_BACKSPACE, SDLK_DELETE, SDLK_LEFT, SDLK_RIGHT,
                                SDLK_UP,     SDLK_DOWN,   SDLK_HOME,      SDLK_END,    SDLK_TAB};

// A name without a description gives INVALID. WAYTYPES does not contain it, so select_tool_for
// passes over such a tool.
template <class description_type>
waytype_t waytype_of(const description_type* description) {
    return description != nullptr ? description->get_waytype() : waytype_t::INVALID;
}

// Looks the tool's parameter up as a name with the builder of that kind. Depots and stations are
// buildings and take the default branch.
waytype_t waytype_built_by(general_tool_t kind, const std::string& name) {
    switch (kind) {
    case TOOL_WAY: {
        const weg_besch_t* const way = wegbauer_t::get_desc(name.c_str());
        // For a way, the system type TRAM decides before the description's own waytype is asked.
        // The null check has to come first, since the system type is read through the pointer.
        return way != nullptr && way->get_system_type() == system_type_t::TRAM ? waytype_t::TRAM : waytype_of(way);
    }
    case TOOL_BRIDGE:
        return waytype_of(brueckenbauer_t::get_besch(name.c_str()));
    case TOOL_TUNNEL:
        return waytype_of(tunnelbauer_t::get_desc(name.c_str()));
    case TOOL_ROADSIGN:
        return waytype_of(roadsign_t::find_besch(name.c_str()));
    default:
        return waytype_of(hausbauer_t::get_desc(name.c_str()));
    }
}

} // namespace

random_player_t::random_player_t(uint32_t seed) : welt(the_world()), dice(seed) {
    // The weights are relative. As written they add up to 1952, so a tool is used in about 31 of
    // 100 moves and the map is enlarged once in 1952, until the seed shifts the mix below.
    moves = {
        {600, "tool", &random_player_t::use_any_tool},
        {60, "line", &random_player_t::build_line},
        {60, "stops", &random_player_t::click_stops},
        {60, "pointer", &random_player_t::point_at_map},
        {20, "simple tool", &random_player_t::use_simple_tool},
        {30, "view", &random_player_t::change_view},
        {20, "player", &random_player_t::change_player},
        {6, "turn", &random_player_t::turn_map},
        {1, "enlarge", &random_player_t::enlarge_map},
        {60, "dialog", &random_player_t::open_dialog},
        {80, "info", &random_player_t::open_info_window},
        {80, "editor", &random_player_t::open_editor},
        {400, "window", &random_player_t::work_in_window},
        {30, "close", &random_player_t::close_window},
        {30, "shortcut", &random_player_t::hit_shortcut},
        {2, "screen", &random_player_t::resize_screen},
        {50, "convoy", &random_player_t::buy_convoy},
        {300, "wait", &random_player_t::wait},
        {60, "watch", &random_player_t::watch},
        {3, "reload", &random_player_t::reload},
    };

    // Faults hide behind long runs of related moves, which an even mix hardly ever makes.
    for (move_t& move : moves) {
        // A factor of 8 lifts "line" from 60 to 480, nearly as common as "tool" at its plain 600.
        // The total is summed after the change, because move() rolls below it.
        move.weight *= dice.one_of(std::array{1, 1, 2, 8});
        total_weight += move.weight;
    }
    for (int count = 0; count < FAVOURITE_TOOLS; ++count) {
        // The same tool may be drawn more than once, which makes it a stronger favourite still.
        favourite_tools.push_back(dice.one_in(2) ? dice.any_tool()
                                                 : werkzeug_t::general_tools[dice.one_of(UPSETTING_TOOLS)]);
    }
}

bool random_player_t::is_traced() {
    return std::getenv("KERVALINE_TRACE") != nullptr;
}

void random_player_t::move() {
    date_by_test_clock(user_folder().path("save"));
    int roll = dice.below(total_weight);
    // Each weight is taken off the roll until it drops below zero. With weights of 600, 60 and 60,
    // a roll of 599 takes the first move, 600 to 659 the second and 660 the third. As the roll is
    // smaller than the sum of all weights, a move is found every time and the iterator may be
    // dereferenced.
    const move_t& chosen = *std::ranges::find_if(moves, [&](const move_t& move) { return (roll -= move.weight) < 0; });
    if (is_traced()) {
        std::fprintf(stderr, "%u: %s\n", welt.get_ticks(), chosen.name);
    }
    (this->*chosen.make)();
    // At most one window goes per move, so a move that opens several can leave more than the limit
    // for a while.
    if (window_count() > MOST_OPEN_WINDOWS) {
        close_window();
    }
}

// ---- On the map

void random_player_t::click_square(koord3d pos) {
    // Callers compute positions without checking them, as build_line does when its line runs on
    // past the edge of the map. Such clicks are dropped here.
    if (welt.ground_at(pos) == nullptr) {
        return;
    }
    werkzeug_t& tool = *welt.get_selected_tool(welt.get_active_player_slot());
    if (is_traced()) {
        std::fprintf(stderr, "  player %d at %s: %s\n", welt.get_active_player_slot(), pos.to_text(),
                     tool.tooltip_text(welt.get_active_player()).c_str());
    }
    // The release event below names no square, so the cursor has to stand on the right one first,
    // and the tool is told of the move as it would be under a real pointer.
    welt.get_cursor()->change_pos(pos);
    tool.move(&welt, welt.get_active_player(), 0, pos);
    welt.handle_world_event({.kind = EV_RELEASE, .code = MOUSE_LEFT});
}

/// Mostly where something goes on: at the place of the last work, at a convoy or at a stop.
koord3d random_player_t::next_site() {
    // When there are convoys and stops, about 50 percent of the sites lie near the last one, 17
    // near a convoy and 11 are asked of any_stop. The rest lie anywhere.
    if (dice.one_in(2)) {
        return dice.position_near(site, 3);
    }
    if (const convoihandle_t cnv = dice.one_of(welt.get_convoys()); cnv.is_bound() && dice.one_in(3)) {
        return dice.position_near(cnv->get_pos(), 3);
    }
    return dice.one_in(3) ? any_stop() : dice.any_position();
}

void random_player_t::use_any_tool() {
    constexpr int REACH = 12;

    welt.set_tool(dice.one_in(3) ? dice.one_of(favourite_tools) : dice.any_tool(), welt.get_active_player());
    // Kept in the member, so that later moves build around the same place and their works meet.
    site = next_site();
    click_square(site);
    // The second click gives tools that run from a start to an end, such as ways, their end. One
    // time in eight it is left out.
    if (!dice.one_in(8)) {
        click_square(dice.position_near(site, REACH));
    }
}

/// A way over a bridge or through a tunnel, with a depot and stops. Single clicks hardly ever get so far.
void random_player_t::build_line() {
    // Everything lies on one straight line. For a length of 10, the way runs from 0 to 10, the
    // bridge or tunnel from 10 to somewhere between 12 and 17, the depot stands at 0, and the
    // stations and the sign fall between 1 and 13. Each part is tried even if the one before it
    // failed.
    const waytype_t waytype = dice.one_of(WAYTYPES);
    const koord3d start = next_site();
    const koord step = koord::nsow[dice.below(4)];
    const auto click_at = [&](int distance) { click_square(dice.any_ground_of(start.get_2d() + step * distance)); };
    const int length = 4 + dice.below(12);

    if (select_tool_for(TOOL_WAY, waytype)) {
        click_at(0);
        click_at(length);
    }
    if (select_tool_for(dice.one_in(2) ? TOOL_BRIDGE : TOOL_TUNNEL, waytype)) {
        click_at(length);
        click_at(length + 2 + dice.below(6));
    }
    if (select_tool_for(TOOL_DEPOT, waytype)) {
        click_at(0);
    }
    for (const general_tool_t kind : {TOOL_STATION, TOOL_STATION, TOOL_STATION, TOOL_ROADSIGN}) {
        if (select_tool_for(kind, waytype)) {
            click_at(1 + dice.below(length + 3));
        }
    }
    // The far end becomes the site, so the next moves are likely to carry on from there.
    site = dice.any_ground_of(start.get_2d() + step * length);
}

/// One of the tools that the toolbars offer for that waytype; false when there is none.
bool random_player_t::select_tool_for(general_tool_t kind, waytype_t waytype) {
    // The tool at index kind serves as the specimen, and others of its class differ by their
    // parameter. The class is compared first, so the parameter is looked up only with the builder
    // that it belongs to.
    auto offered = werkzeug_t::general_tools | std::views::filter([&](const werkzeug_t* tool) {
                       return typeid(*tool) == typeid(*werkzeug_t::general_tools[kind]) &&
                              waytype_built_by(kind, tool->get_parameter()) == waytype;
                   });
    // An empty choice gives null. The tool selected before then stays selected, and the caller
    // must not click for this kind.
    werkzeug_t* const tool = dice.one_of(std::vector(offered.begin(), offered.end()));
    if (tool != nullptr) {
        welt.set_tool(tool, welt.get_active_player());
    }
    return tool != nullptr;
}

koord3d random_player_t::any_stop() {
    const halthandle_t halt = dice.one_of(haltestelle_t::get_alle_haltestellen());
    // Despite the name, the square may lie anywhere: one time in four, and whenever there is no
    // stop at all.
    return halt.is_bound() && !dice.one_in(4) ? dice.any_ground_of(halt->get_init_pos()) : dice.any_position();
}

/// With whatever tool is selected, which may be that of a schedule or of an editor.
void random_player_t::click_stops() {
    // Counts down to zero inclusive, so there are one to six clicks.
    for (int clicks = dice.below(6); clicks >= 0; --clicks) {
        click_square(any_stop());
    }
}

void random_player_t::point_at_map() {
    gesture_at(point_on_screen());
}

void random_player_t::use_simple_tool() {
    welt.set_tool(dice.one_of(werkzeug_t::simple_tools), welt.get_active_player());
}

void random_player_t::change_view() {
    step_zoom(dice.one_in(2));
    welt.set_view_position(dice.any_position());
    if (dice.one_in(3)) {
        welt.set_tool(werkzeug_t::simple_tools[SIMPLE_SHOW_UNDERGROUND], welt.get_active_player());
    }
    draw_frame();
}

void random_player_t::change_player() {
    // Half the time it goes back to the human player, else to one of the slots 0 to 4, so later
    // moves are also made in the name of computer players.
    welt.change_active_player(dice.one_in(2) ? PLAYER_HUMAN : dice.below(5));
}

void random_player_t::turn_map() {
    welt.set_tool(werkzeug_t::simple_tools[SIMPLE_ROTATE_MAP], welt.get_active_player());
}

void random_player_t::enlarge_map() {
    einstellungen_t larger = welt.get_settings();
    // Each side grows by 0, 8 or 16 squares, so the map does not shrink. If the result exceeds
    // 36864 squares, the whole enlargement is dropped.
    larger.size_x += 8 * dice.below(3);
    larger.size_y += 8 * dice.below(3);
    larger.city_count = dice.below(2);
    if (larger.size_x * larger.size_y <= LARGEST_MAP_AREA) {
        welt.enlarge_map(larger, nullptr);
        destroy_all_windows();
    }
}

// ---- In windows

void random_player_t::open_dialog() {
    werkzeug_t* const tool =
        dice.one_in(6) ? dice.one_of(werkzeug_t::toolbar_list) : dice.one_of(werkzeug_t::dialog_tools);
    welt.set_tool(tool, welt.get_active_player());
    work_in_window();
}

void random_player_t::open_info_window() {
    const convoihandle_t cnv = dice.one_of(welt.get_convoys());
    const fabrik_t* const factory = dice.one_of(welt.get_factories());
    const stadt_t* const city = dice.one_of(welt.get_cities());
    // Each entry is one chance. With a convoy, a factory and a city at hand there are nine, and
    // the convoy holds four of them.
    std::vector<koord3d> places{any_stop(), any_stop(), dice.any_position()};
    if (cnv.is_bound()) {
        places.insert(places.end(), 4, cnv->get_pos());
    }
    if (factory != nullptr) {
        places.push_back(factory->get_pos());
    }
    if (city != nullptr) {
        places.push_back(dice.any_ground_of(city->get_pos()));
    }
    welt.set_tool(werkzeug_t::general_tools[TOOL_QUERY], welt.get_active_player());
    click_square(dice.one_of(places));
    work_in_window();
}

/// The windows in which convoys, schedules and lines are changed.
void random_player_t::open_editor() {
    spieler_t* const player = welt.get_active_player();
    const convoihandle_t cnv = dice.one_of(welt.get_convoys());
    depot_t* const depot = dice.one_of(depot_t::get_depot_list());
    if (dice.one_in(4)) {
        open_line_window(player, dice.one_of(player->get_lines().get_lines()));
    } else if (dice.one_in(2) && cnv.is_bound() && cnv->get_owner() == player && !cnv->in_depot()) {
        cnv->open_schedule_window();
        // The schedule window has just been opened, so these clicks land on the map while it is
        // there to take up stops. If no branch applies, work_in_window turns to whatever is open
        // already.
        click_stops();
    } else if (depot != nullptr) {
        depot->zeige_info();
    }
    work_in_window();
}

void random_player_t::work_in_window() {
    if (dice.one_in(4) && window_count() > 0) {
        raise_window(dice.one_of(window_layer::open_windows())->gui);
    }
    draw_window_layer(0);
    // One to sixteen gestures. Any of them may close the last window, so the top one is asked for
    // again each time: point_in_window relies on there being one.
    for (int gestures = dice.below(16); gestures >= 0 && top_window() != nullptr; --gestures) {
        gesture_at(point_in_window());
        if (dice.one_in(4)) {
            draw_window_layer(0);
        }
    }
}

void random_player_t::close_window() {
    if (window_count() > 0) {
        destroy_window(dice.one_of(window_layer::open_windows())->gui);
    }
}

void random_player_t::hit_shortcut() {
    // One time in three a digit from 1 to 9, otherwise a key that some tool claims as its
    // shortcut.
    const int key = dice.one_in(3) ? '1' + dice.below(9) : dice.one_of(werkzeug_t::shortcut_list)->get_shortcut_key();
    welt.handle_world_event({.kind = EV_KEY, .code = key});
}

void random_player_t::resize_screen() {
    const int width = 200 + dice.below(700);
    // Widths run from 200 to 899 and heights from 150 to 699. The resulting events are delivered
    // before the next frame is drawn.
    resize_window(width, 150 + dice.below(550));
    deliver_input();
    draw_frame();
}

/// Most controls lie in the upper part of a window; its corner resizes it.
koord random_player_t::point_in_window() {
    constexpr int CONTROLS_HEIGHT = 130;

    const koord size = top_window()->get_windowsize();
    // Starts above the contents by the height of the title bar, so that the bar can be hit as
    // well.
    const koord origin = in_window(0, -TITLE_BAR_HEIGHT);
    if (dice.one_in(20)) {
        return origin + size - koord(3, 3);
    }
    const int height = dice.one_in(2) ? size.y : std::min<int>(size.y, CONTROLS_HEIGHT);
    // The added one lets a point fall just past the edge: for a width of 200, x runs from 0 to
    // 200.
    return origin + koord{dice.below(size.x + 1), dice.below(height + 1)};
}

koord random_player_t::point_on_screen() {
    return {dice.below(display_get_width()), dice.below(display_get_height())};
}

void random_player_t::gesture_at(koord point) {
    move_to(point);
    if (dice.one_in(12)) {
        turn_wheel(dice.one_in(2));
        deliver_input();
        return;
    }
    const mouse_button_t button = dice.one_in(12) ? MOUSE_RIGHT : MOUSE_LEFT;
    // Press and release are delivered separately, so a window can react to the press, or even
    // vanish, before the release comes. The button is released on every path from here, or later
    // gestures would begin with it held.
    press(button);
    deliver_input();
    if (dice.one_in(40)) {
        // The world goes on, and the button repeats, while it is held.
        run_for(600ms);
        deliver_input();
    }
    if (dice.one_in(6)) {
        // A drag ends anywhere on the screen or up to 20 pixels away in each direction, as
        // below(41) - 20 runs from -20 to 20.
        move_to(dice.one_in(2) ? point_on_screen() : point + koord{dice.below(41) - 20, dice.below(41) - 20});
    }
    release(button);
    deliver_input();
    if (window_layer::is_text_focus_held()) {
        type_something();
    }
}

void random_player_t::type_something() {
    // Up to five strokes, perhaps none. A key or text may take the focus away, so it is checked
    // before each one.
    for (int strokes = dice.below(6); strokes > 0 && window_layer::is_text_focus_held(); --strokes) {
        if (dice.one_in(2)) {
            type(dice.one_of(TEXTS));
        } else {
            hit_key(dice.one_of(EDITING_KEYS));
        }
        deliver_input();
    }
}

/// The input half of the game's loop.
void random_player_t::deliver_input() {
    ui_event_t event;
    // Runs until the queue is empty. The map limits are checked before each event and not once per
    // call, because one event may raise a number in the dialog and the next may confirm it.
    for (poll_window_event(&event); event.kind != EV_NONE; poll_window_event(&event)) {
        refuse_huge_maps();
        // What a window takes goes no further. For the rest the cursor moves first, so that the
        // world handles a release at the square under the pointer.
        if (dispatch_window_event(&event)) {
            continue;
        }
        if (event.is_right_drag()) {
            welt.scroll_by_drag(event);
        } else if (event.kind == EV_MOVE || event.kind == EV_DRAG || event.kind == EV_RELEASE) {
            welt.move_cursor(event);
        }
        welt.handle_world_event(event);
    }
}

void random_player_t::refuse_huge_maps() {
    // The cast gives null when the dialog is not open, and then there is nothing to refuse. One
    // wish over its limit is enough to close it.
    if (const auto* dialog = dynamic_cast<enlarge_map_frame_t*>(find_window_by_magic(MAGIC_ENLARGE_MAP))) {
        const einstellungen_t& wish = dialog->get_settings();
        if (wish.size_x * wish.size_y > LARGEST_MAP_AREA || wish.city_count > MOST_NEW_TOWNS ||
            wish.mean_citizen_count > LARGEST_NEW_TOWN) {
            destroy_window(dialog);
        }
    }
}

// ---- With convoys

/// Vehicles that do not go together leave the convoy in its depot, for the depot's window to play with.
void random_player_t::buy_convoy() {
    depot_t* const depot = dice.one_of(depot_t::get_depot_list());
    // A depot that offers no vehicles has to be left out, since the loop below reads the name of
    // one it draws from that list.
    if (depot == nullptr || depot->get_vehicle_type().empty() || is_window_open(magic_of(depot))) {
        return;
    }
    vehicle_names_t vehicles;
    // The division comes before the addition: for a maximum of 24 vehicles, the longer convoys
    // have 1 to 6.
    for (int count = dice.one_in(2) ? 1 : 1 + dice.below(depot->get_max_vehicles()) / 4; count > 0; --count) {
        vehicles.push_back(dice.one_of(depot->get_vehicle_type())->get_name());
    }
    const convoihandle_t model = dice.one_of(welt.get_convoys());
    // Only a convoy of the same owner and waytype as the depot is copied. The front vehicle is
    // checked before its description is read.
    const bool copies = model.is_bound() && model->get_owner() == depot->get_owner() && model->front() != nullptr &&
                        model->front()->get_besch()->get_waytype() == depot->get_waytype();
    // The leading colons call the free function. Without them the name would find this member,
    // which takes no arguments.
    const convoihandle_t cnv = copies ? depot->copy_convoi(model) : ::buy_convoy(depot, vehicles);
    // Only a bought convoy gets its stops planned here, half the time through a new line and
    // otherwise in a schedule of its own.
    if (!copies && dice.one_in(2)) {
        const linehandle_t line = depot->create_line();
        plan_stops(*line->get_schedule());
        cnv->set_line(line);
    } else if (!copies) {
        plan_stops(*cnv->create_schedule());
    }
    depot->start_convoi(cnv);
}

void random_player_t::plan_stops(schedule_t& schedule) {
    constexpr int TRIES = 60;

    const int wanted = 1 + dice.below(4);
    // any_stop also gives squares that the schedule refuses. The limit on tries ends the search
    // where nothing fits, with fewer stops than wanted or none.
    for (int tries = 0; tries < TRIES && schedule.get_count() < wanted; ++tries) {
        const grund_t* const ground = welt.ground_at(any_stop());
        if (ground != nullptr && schedule.is_stop_allowed(ground)) {
            schedule.append(ground, dice.one_in(6) ? 100 : 0);
        }
    }
    schedule.cleanup();
    schedule.set_finished(true);
}

// ---- With time

void random_player_t::wait() {
    run_for(std::chrono::milliseconds(dice.one_in(20) ? 30000 : dice.below(3000)));
}

/// The game's own loop at whatever speed is set, which draws its frames.
void random_player_t::watch() {
    constexpr uint32_t PASS_MS = 30;

    // One to four passes, which move the test clock on by 30 to 120 milliseconds in all.
    for (int passes = dice.below(4); passes >= 0; --passes) {
        advance_test_clock(PASS_MS);
        welt.advance_time();
    }
}

void random_player_t::reload() {
    EXPECT_TRUE(reloads_unchanged(dice.one_of(SAVE_FORMATS))) << "at tick " << welt.get_ticks();
}
