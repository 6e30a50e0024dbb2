/*
 * Shows a player's lines in tabs, with the stops of the selected line below them and its name,
 * chart, load and convoys on the right. The selection is a single handle that only show_line
 * replaces, refreshing whatever depends on it. Where the list may change too, build_line_list
 * follows and marks the selected row. Before drawing, and before events other than closing,
 * follow_changes compares the lists with the world, rebuilds what differs and drops a line that no
 * longer exists.
 */
#include "gui/info/schedule_list.h"

#include "besch/skinverwaltung.h"
#include "besch/vehikelbauer.h"
#include "construction/bauer/wegbauer.h"
#include "display/krvgraph16.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/log.h"
#include "gui/info/fahrplan_gui.h"
#include "gui/info/halt_list.h"
#include "gui/info/info_helpers.h"
#include "gui/krvwin.h"
#include "gui/widgets/gui_convoiinfo.h"
#include "gui/widgets/line_scrollitem.h"
#include "transport/krvconvoi.h"
#include "transport/krvline.h"
#include "transport/krvlinemgmt.h"
#include "transport/vehicle/vehikel.h"
#include "world/krvworld.h"

#include <algorithm>

namespace {

constexpr curve_def_t CURVES[] = {
    {"Free Capacity", 39, LINE_FREE_CAPACITY}, {"Transported", 141, LINE_TRANSPORTED},
    money_curve("Revenue", 157, LINE_REVENUE), money_curve("Operation", 23, LINE_OPERATION),
    money_curve("Profit", 79, LINE_PROFIT),    {"Convoys", 55, LINE_CONVOYS},
};

struct tab_def_t {
    const char* name;
    waytype_t waytype;
    // Points to the variable that holds the symbol, not to the symbol itself, so the constant
    // table can be built before the symbols are loaded; add_tabs reads it.
    const skin_besch_t* const* symbol;
};

constexpr tab_def_t TABS[] = {
    {"Maglev", waytype_t::MAGLEV, &skinverwaltung_t::maglev_stop},
    {"Monorail", waytype_t::MONORAIL, &skinverwaltung_t::monorail_stop},
    {"Train", waytype_t::TRACK, &skinverwaltung_t::train_stop},
    {"Narrowgauge", waytype_t::NARROWGAUGE, &skinverwaltung_t::narrowgauge_stop},
    {"Tram", waytype_t::TRAM, &skinverwaltung_t::tram_stop},
    {"Truck", waytype_t::ROAD, &skinverwaltung_t::car_stop},
    {"Ship", waytype_t::WATER, &skinverwaltung_t::ship_stop},
    {"Air", waytype_t::AIR, &skinverwaltung_t::air_stop},
};

constexpr int MARGIN = 11;
constexpr int ROWS_TOP = 5;
constexpr int ROWS_WIDTH = 500;
/// Where the half of the window begins that shows the selected line.
constexpr int DETAILS_X = 298;

/// Trams and ships need no ways of their own.
bool pak_set_offers(waytype_t waytype) {
    if (waytype == waytype_t::TRAM || waytype == waytype_t::WATER) {
        return !vehikelbauer_t::get_info(waytype).empty();
    }
    return wegbauer_t::get_default_desc(waytype) != nullptr;
}

struct line_load_t {
    int32_t capacity = 0;
    int32_t load = 0;
};

// Convoys in a depot do not count. Two vehicles on the way with room for 30 and 20 that carry 15
// and 10 give a capacity of 50 and a load of 25.
line_load_t sum_load(const krvline_t& line) {
    line_load_t sum;
    for (const convoihandle_t cnv : line.get_convoys()) {
        if (cnv.is_bound() && !cnv->in_depot()) {
            for (const auto& vehicle : cnv->get_vehicles()) {
                sum.capacity += vehicle->get_besch()->get_capacity();
                sum.load += vehicle->get_load();
            }
        }
    }
    return sum;
}

} // namespace

void row_pane_t::clear() {
    // The content holds plain pointers to the rows, so it has to let go of them before they are
    // destroyed.
    content.remove_all();
    rows.clear();
    content.set_size({ROWS_WIDTH, ROWS_TOP});
}

// The height of the content doubles as the y of the next row: the first row lands at 5, and after
// a row 40 high the second lands at 45.
void row_pane_t::append(std::unique_ptr<gui_komponente_t> row) {
    row->set_pos({0, content.get_size().y});
    content.set_size(content.get_size() + koord(0, row->get_size().y));
    content.add_komponente(row.get());
    rows.push_back(std::move(row));
}

// The name field gets one more than the longest name because its limit is exclusive.
schedule_list_gui_t::schedule_list_gui_t(spieler_t* player)
    : gui_frame_t("Line Management", player), player(player), name_input(krvline_t::MAX_NAME_LENGTH + 1),
      curves(*this, CURVES) {
    add_tabs();
    add_buttons();

    name_input.set_pos({DETAILS_X, 184});
    load_bar.set_pos({DETAILS_X, 176});
    // The bar is given the address of load_percent, which draw_figures updates.
    load_bar.add_color_value(&load_percent, COLOR_GREEN);
    convoi_pane.set_pos({DETAILS_X - MARGIN, 226});
    halt_pane.set_pos({0, 207});
    chart.set_pos({DETAILS_X + 50, MARGIN});
    for (gui_komponente_t* component :
         std::initializer_list<gui_komponente_t*>{&name_input, &load_bar, &convoi_pane, &halt_pane, &chart}) {
        add_komponente(component);
    }

    set_min_windowsize({488, 300});
    set_resizemode(resize_mode_t::BOTH);
    set_windowsize({488, 400});
    // Sizes the panes, chart and buttons once, before anything is listed.
    schedule_list_gui_t::resize({0, 0});
    show_line(linehandle_t());
    build_line_list();
}

void schedule_list_gui_t::add_tabs() {
    line_list.set_pos({0, 1});
    line_list.set_highlight_color(player->get_color_1() + 1);
    line_list.on_action([this](action_value_t row) {
        // The line must be read from the clicked row before build_line_list clears the rows.
        show_line(line_of_item(line_list.get_element(row.number)));
        build_line_list();
    });

    tabs.set_pos({MARGIN, 5});
    tabs.set_size({3 * BUTTON_WIDTH, 170});
    tabs.add_tab(&line_list, translator::translate("All"), nullptr, translator::translate("All"));
    // tab_types runs parallel to the tabs and must grow with each of them. If only trains and
    // trucks are on offer, they get the numbers 1 and 2, after "All" at 0.
    tab_types.push_back(line_type_t::ALL);
    for (const tab_def_t& tab : TABS) {
        if (pak_set_offers(tab.waytype)) {
            tabs.add_tab(&line_list, translator::translate(tab.name), *tab.symbol, translator::translate(tab.name));
            tab_types.push_back(line_type_of(tab.waytype));
        }
    }
    // A change of tab drops the selection, since the line need not be in the new list.
    tabs.on_action([this] {
        show_line(linehandle_t());
        build_line_list();
    });
    add_komponente(&tabs);
}

void schedule_list_gui_t::add_buttons() {
    constexpr int Y = 177;
    add_push_button(*this, new_button, "New Line", {MARGIN, Y}, nullptr, [this] { create_line(); });
    add_push_button(*this, update_button, "Update Line", {MARGIN + BUTTON_WIDTH, Y}, "Modify the selected line",
                    [this] { line_management_gui_t::open(line); });
    add_push_button(*this, delete_button, "Delete Line", {MARGIN + 2 * BUTTON_WIDTH, Y}, nullptr,
                    [this] { delete_line(); });
    // The callback uses the line without a check. It relies on list_convois, which enables the
    // button only while a selected line has convoys.
    add_state_button(*this, withdraw_button, "Withdraw All", {MARGIN, Y + BUTTON_HEIGHT},
                     "Convoi is sold when all wagons are empty.", [this] { line->set_withdraw(!line->is_withdraw()); });
}

void schedule_list_gui_t::resize(koord delta) {
    gui_frame_t::resize(delta);
    fill_rest_of_window(*this, convoi_pane);
    halt_pane.set_size({convoi_pane.get_pos().x, get_client_size().y - halt_pane.get_pos().y});

    const int width = get_windowsize().x - DETAILS_X;
    // At least one column, which also keeps the division below from dividing by zero.
    const int columns = std::max(1, width / (BUTTON_WIDTH + 2));
    // Rounds up: six curves in four columns give (6 + 3) / 4 = 2 rows.
    const int rows = (static_cast<int>(std::size(CURVES)) + columns - 1) / columns;
    const int buttons_height = rows * (BUTTON_HEIGHT + 2);
    // The buttons always end at 173, just above the load bar. The chart starts at 11 and ends at
    // 156 less their height, which leaves 17 between the two, however many rows there are.
    chart.set_size({get_windowsize().x - chart.get_pos().x - MARGIN, 145 - buttons_height});
    curves.arrange({DETAILS_X, 173 - buttons_height}, columns);
    name_input.set_size({width - MARGIN, BUTTON_HEIGHT});
    load_bar.set_size({width - MARGIN, 4});
}

void schedule_list_gui_t::build_line_list() {
    player->get_lines().sort_lines();
    const std::vector<linehandle_t> lines = player->get_lines().get_lines(get_tab_type());
    // Must be read before the rows are cleared. Without a selected line the list goes back to its
    // top.
    const int scroll_offset = line.is_bound() ? line_list.get_scroll_offset() : 0;
    line_list.clear_elements();
    for (const linehandle_t listed : lines) {
        line_list.append_element(std::make_unique<line_scrollitem_t>(listed));
    }
    line_list.set_scroll_offset(scroll_offset);
    // If the selected line is not among those listed, the result is the number of rows, an index
    // that no row has.
    line_list.set_selection(static_cast<int>(std::ranges::find(lines, line) - lines.begin()));
    // A new line takes its type from the tab, and "All" does not name one.
    new_button.enable(get_tab_type() != line_type_t::ALL);
}

// If the type of the line has no tab, its details are still shown, but the tab and the list stay
// as they are.
void schedule_list_gui_t::select_line(linehandle_t line_to_show) {
    show_line(line_to_show);
    const auto tab = line.is_bound() ? std::ranges::find(tab_types, line->get_type()) : tab_types.end();
    if (tab != tab_types.end()) {
        tabs.set_active_tab_index(static_cast<int>(tab - tab_types.begin()));
        build_line_list();
    }
}

void schedule_list_gui_t::show_line(linehandle_t line_to_show) {
    // The old line's schedule has to leave the minimap before the handle is replaced, as it is
    // reached through that handle.
    if (line.is_bound()) {
        minimap_forget_schedule(line->get_schedule());
    }
    const bool exists = line_to_show.is_bound();
    // A handle whose line is gone is stored as a null one, so follow_changes does not take it for
    // a newly vanished line on every draw.
    line = exists ? line_to_show : linehandle_t();
    for (gui_komponente_t* component :
         std::initializer_list<gui_komponente_t*>{&name_input, &load_bar, &convoi_pane, &halt_pane}) {
        component->set_visible(exists);
    }
    update_button.enable(exists);
    name_input.show(exists ? line->get_name() : "");
    if (exists) {
        line->recalc_goods_categories();
        curves.attach(chart, line->get_history().data(), MAX_LINE_COST);
        show_on_minimap();
    } else {
        curves.detach(chart);
        line_list.set_selection(-1);
    }
    list_convois();
    list_halts();
}

void schedule_list_gui_t::list_convois() {
    // This copy is what follow_changes compares with the line's current convoys.
    listed_convois = line.is_bound() ? line->get_convoys() : std::vector<convoihandle_t>();
    convoi_pane.clear();
    for (const convoihandle_t cnv : listed_convois) {
        auto row = std::make_unique<gui_convoiinfo_t>(cnv);
        row->set_size({gui_convoiinfo_t::WIDTH, gui_convoiinfo_t::HEIGHT});
        convoi_pane.append(std::move(row));
    }
    // A line can be deleted only when no convoy uses it, and withdrawn only when at least one
    // does.
    delete_button.enable(line.is_bound() && listed_convois.empty());
    withdraw_button.enable(!listed_convois.empty());
}

void schedule_list_gui_t::list_halts() {
    const karte_t* const welt = player->get_welt();
    // Noted even when no line is selected, so the counter matches the state of the pane.
    listed_schedule_counter = welt->get_schedule_change_counter();
    halt_pane.clear();
    if (!line.is_bound()) {
        return;
    }
    for (const schedule_entry_t& entry : line->get_schedule()->get_entries()) {
        // Entries without a stop for this player are left out; a stop that the schedule visits
        // twice gets two rows.
        if (const halthandle_t halt = haltestelle_t::halt_at(welt, entry.pos, player); halt.is_bound()) {
            halt_pane.append(std::make_unique<halt_list_stats_t>(halt));
        }
    }
}

void schedule_list_gui_t::show_on_minimap() const {
    if (line.is_bound()) {
        minimap_show_schedule(line->get_schedule(), player->get_player_number());
    }
}

// Tells three states apart: a bound handle is a line to keep up with, an unbound one that is not
// null had its line removed elsewhere, and a null one means that nothing is selected.
void schedule_list_gui_t::follow_changes() {
    if (line.is_bound()) {
        name_input.synchronise(*line);
        if (listed_convois != line->get_convoys()) {
            list_convois();
        }
        if (listed_schedule_counter != player->get_welt()->get_schedule_change_counter()) {
            list_halts();
        }
    } else if (!line.is_null()) {
        show_line(linehandle_t());
    }
    withdraw_button.set_pressed(line.is_bound() && line->is_withdraw());
}

void schedule_list_gui_t::create_line() {
    // Holds because the button is disabled on the "All" tab.
    KRV_ASSERT(get_tab_type() != line_type_t::ALL);
    show_line(player->get_lines().create_line(get_tab_type()));
    build_line_list();
    line_management_gui_t::open(line);
}

void schedule_list_gui_t::delete_line() {
    // The copy keeps the handle while show_line clears the member. The selection must go first,
    // because show_line still needs the line's schedule to take it off the minimap.
    const linehandle_t doomed = line;
    show_line(linehandle_t());
    player->get_lines().delete_line(doomed);
    build_line_list();
}

void schedule_list_gui_t::infowin_event(const ui_event_t* ev) {
    if (ev->is_window_closing()) {
        // Clearing the selection also removes the schedule from the minimap, where it would
        // otherwise stay after the window has closed.
        show_line(linehandle_t());
    } else {
        follow_changes();
    }
    if (ev->is_window_opened() || ev->is_window_raised()) {
        show_on_minimap();
        list_halts();
    }
    gui_frame_t::infowin_event(ev);
}

void schedule_list_gui_t::draw(koord pos, koord size) {
    follow_changes();
    gui_frame_t::draw(pos, size);
    if (line.is_bound()) {
        // The figures are drawn straight onto the screen after the frame, so they have to be kept
        // inside the window here.
        const clip_scope_t clip(pos.x, pos.y, size.x - 1, size.y);
        draw_figures(pos, size.x);
    }
}

void schedule_list_gui_t::draw_figures(koord pos, int width) {
    const koord at = pos + koord(DETAILS_X - 5, 218);
    const int count_width = display_text_clip(at.x, at.y, convoi_count_text(line->get_convoy_count()), COLOR_TEXT);

    const money_t profit = line->get_history(0, LINE_PROFIT);
    const int profit_x = draw_caption(at + koord(0, LINE_HEIGHT), "Gewinn");
    const int profit_end = profit_x + display_text_clip(profit_x, at.y + LINE_HEIGHT, cents_to_text(profit),
                                                        profit < 0 ? COLOR_RED : COLOR_TEXT);

    const auto [capacity, load] = sum_load(*line);
    // Rounds down, so a load of 30 in a capacity of 80 gives 37. Without capacity, as when all
    // convoys are in a depot, it is 0 instead of a division by zero.
    load_percent = capacity > 0 ? load * 100 / capacity : 0;
    // The right column starts past the wider of the two texts on the left, but no further left
    // than the middle of the details: at a width of 488 that is (488 - 298) / 2 = 95.
    const int indent = std::max({count_width, profit_end - at.x, (width - DETAILS_X) / 2});
    display_multiline_text(
        pos.x + DETAILS_X + indent, at.y,
        translator::format("Capacity: %s\nLoad: %d (%d%%)", number_to_text(capacity, 2), load, load_percent),
        COLOR_TEXT);
}

// Without a bound line the window just opens, and a selection already made in it is left alone.
void open_line_window(spieler_t* player, linehandle_t line) {
    auto* const window = open_window<schedule_list_gui_t>(magic_of(&player->get_lines()), player);
    if (window != nullptr && line.is_bound()) {
        window->select_line(line);
    }
}
