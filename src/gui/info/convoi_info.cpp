/*
 * Shows a running convoy with its speed, load, route and freight, and passes its owner's commands
 * on to the convoy. Each drawing first checks that the convoy is still on the map, then brings
 * name, buttons, bars and freight text up to date, lets the base class draw the components, and
 * finally writes the figures over them. The bars read members of the window through pointers, so
 * updating those members is enough to move them. Sending a convoy home searches routes to the
 * depots, during which one flag shared by all these windows blocks a second search.
 */
#include "gui/info/convoi_info.h"

#include "besch/vehikel_besch.h"
#include "display/krvgraph16.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "gui/info/convoi_detail.h"
#include "gui/info/fahrplan_gui.h"
#include "gui/info/info_helpers.h"
#include "gui/krvwin.h"
#include "transport/krvconvoi.h"
#include "transport/krvdepot.h"
#include "transport/krvline.h"
#include "transport/krvlinemgmt.h"
#include "transport/vehicle/vehikel.h"
#include "world/krvworld.h"

namespace {

// The last value of each entry is a column of the convoy's financial history, which the
// constructor hands to the base class.
constexpr curve_def_t CURVES[] = {
    {"Free Capacity", 39, CONVOI_FREE_CAPACITY}, {"Transported", 141, CONVOI_TRANSPORTED},
    money_curve("Revenue", 157, CONVOI_REVENUE), money_curve("Operation", 23, CONVOI_OPERATION),
    money_curve("Profit", 79, CONVOI_PROFIT),
};

constexpr size_t MAX_NAME_SIZE = 116;
constexpr size_t MAX_STOP_NAME_LENGTH = 34;
constexpr int32_t DEPOT_SEARCH_KMH = 50;
constexpr int MARGIN = 11;
constexpr int BAR_X = 170;
constexpr int BAR_HEIGHT = 4;
constexpr int BAR_GAP = 5;

int32_t to_quarter_kmh(int32_t speed) {
    // Multiplying before the conversion keeps quarters of a km/h that would be lost if the rounded
    // speed were multiplied afterwards.
    return speed_to_kmh(4 * speed);
}

magic_t details_magic(convoihandle_t cnv) {
    // The convoy's id makes the number distinct for each convoy. Opening the details and asking
    // whether they are open must both use it.
    return MAGIC_CONVOI_DETAIL + cnv.get_id();
}

/// The owner's depot that the convoy reaches over the fewest tiles; invalid when it reaches none.
koord3d find_nearest_depot(convoi_t& cnv) {
    // Remains invalid if no depot qualifies or none can be reached.
    koord3d nearest = koord3d::invalid;
    int shortest = INT32_MAX;
    vehikel_t& lead = *cnv.front();
    for (const depot_t* depot : depot_t::get_depot_list()) {
        // Cheap tests come before the route search. A route from tile to tile cannot be shorter
        // than the Manhattan distance, so with a route of 12 steps already found, a depot 12 tiles
        // away is not searched.
        if (depot->get_waytype() != lead.get_besch()->get_waytype() || depot->get_owner() != cnv.get_owner() ||
            koord::manhattan_distance(cnv.get_pos().get_2d(), depot->get_pos().get_2d()) >= shortest) {
            continue;
        }
        route_t route;
        // A route of 13 tiles has 12 steps, counted in the same unit as the distance above. On a
        // tie the depot found first stays.
        if (lead.calc_route(cnv.get_pos(), depot->get_pos(), DEPOT_SEARCH_KMH, route) && route.is_drivable() &&
            static_cast<int>(route.get_count()) - 1 < shortest) {
            shortest = static_cast<int>(route.get_count()) - 1;
            nearest = depot->get_pos();
        }
    }
    return nearest;
}

bool send_to(convoi_t& cnv, const grund_t* depot_ground) {
    schedule_t* const schedule = cnv.get_schedule();
    // The order matters: the schedule is changed only after both pointers have been checked, and a
    // refused insertion ends here with nothing applied.
    if (depot_ground == nullptr || schedule == nullptr || !schedule->insert(depot_ground)) {
        return false;
    }
    // Goes back one entry and wraps around: of 4 entries, 2 becomes 1 and 0 becomes 3. Adding the
    // count minus one avoids a negative number. The count is read after the insertion and so
    // includes the depot.
    schedule->set_aktuell((schedule->get_aktuell() + schedule->get_count() - 1u) % schedule->get_count());
    return cnv.apply_schedule();
}

} // namespace

// Static, because the base class constructor takes it before any member of this class exists. The
// chart ends at 98 + 100 = 198, above the curve buttons at 230.
const freight_window_t::design_t convoi_info_t::DESIGN = {
    .size = {376, 278},
    .min_height_with_chart = 364,
    .list_pos = {0, 122},
    .list_caption = "loaded passenger/freight",
    .sort_tooltip = "Sort by",
    .details_tooltip = "Vehicle details",
    .text_capacity = 8192,
    .chart_height = 170,
    .chart_pos = {44, 98},
    .chart_size = {328, 100},
    .curve_buttons_y = 230,
    .curves = CURVES,
};

// Needs a bound handle and a front vehicle, which open_convoi_info() checks. The mean speed starts
// at the current speed, so the bar does not have to climb from zero.
convoi_info_t::convoi_info_t(convoihandle_t cnv)
    : freight_window_t(cnv->get_name(), cnv->get_owner(), DESIGN, cnv->get_financial_history().data(), MAX_CONVOI_COST),
      cnv(cnv), welt(cnv->get_owner()->get_welt()), name_input(MAX_NAME_SIZE), view(cnv->front()),
      mean_speed(to_quarter_kmh(cnv->get_akt_speed())) {
    name_input.set_pos({MARGIN, 4});
    // The field holds the bare name, while the title bar shows the result of get_name().
    name_input.show(cnv->get_bare_name());
    add_komponente(&name_input);
    add_komponente(&view);
    add_bars();
    add_buttons();
    convoi_info_t::adopt_default_sort_mode();
    // Both calls name their class, since virtual calls in a constructor go no further down than
    // this class. The layout has to wait until the components are set up.
    convoi_info_t::resize({0, 0});
}

void convoi_info_t::add_bars() {
    speed_bar.set_pos({BAR_X, 22});
    // The bars keep the addresses of these members, and update_bars() just writes new values into
    // them. The window must therefore stay where it is in memory.
    speed_bar.add_color_value(&mean_speed, COLOR_GREEN);
    load_bar.set_pos({BAR_X, 44});
    load_bar.add_color_value(&loading_limit, COLOR_YELLOW);
    load_bar.add_color_value(&loading_level, COLOR_GREEN);
    // Gets no position here: it depends on the width of the destination text and is set in
    // draw_figures().
    route_bar.add_color_value(&route_progress, COLOR_GREEN);
    for (gui_speedbar_t* bar : {&speed_bar, &load_bar, &route_bar}) {
        add_komponente(bar);
    }
}

void convoi_info_t::add_buttons() {
    add_push_button(*this, schedule_button, "Fahrplan", {2, 76}, "Alters a schedule.",
                    [this] { cnv->open_schedule_window(); });
    add_state_button(*this, go_home_button, "go home", {96, 76}, "Sends the convoi to the last depot it departed from!",
                     [this] { go_home(); });
    add_state_button(*this, no_load_button, "no load", {190, 76}, "No goods are loaded onto this convoi.",
                     [this] { toggle_no_load(); });
    // The empty position is filled in by resize(), as this button follows the right edge of the
    // window.
    add_state_button(*this, follow_button, "follow me", {}, "Follow the convoi on the map.",
                     [this] { toggle_following(); });
    follow_button.set_size({66, BUTTON_HEIGHT});
    line_button.init(button_t::POSITION, "", {10, 64});
    line_button.on_action([this] { show_line(); });
    add_komponente(&line_button);
}

void convoi_info_t::resize(koord delta) {
    freight_window_t::resize(delta);
    const int width = get_windowsize().x;
    // At a width of 376 the view starts at 300, and the bars become 300 - 170 - 5 = 125 wide,
    // ending 5 pixels before it.
    const int view_x = width - 76;
    name_input.set_size({width - 2 * MARGIN, 13});
    view.set_pos({view_x, 21});
    follow_button.set_pos({view_x - 1, 77});
    speed_bar.set_size({view_x - BAR_X - BAR_GAP, BAR_HEIGHT});
    load_bar.set_size(speed_bar.get_size());
}

bool convoi_info_t::is_convoi_on_map() const {
    // The handle is tested first because the other two tests go through it. A convoy in a depot
    // counts as off the map, which closes the window.
    return cnv.is_bound() && cnv->front() != nullptr && !cnv->in_depot();
}

bool convoi_info_t::is_owner_active() const {
    return cnv->get_owner() == welt->get_active_player();
}

void convoi_info_t::infowin_event(const ui_event_t* ev) {
    if (is_convoi_on_map()) {
        update_buttons();
        freight_window_t::infowin_event(ev);
    }
}

void convoi_info_t::update_buttons() {
    const bool is_own = is_owner_active();
    const schedule_t* const schedule = cnv->get_schedule();
    const grund_t* const next_stop = schedule != nullptr ? welt->ground_at(schedule->get_current_entry().pos) : nullptr;

    // The front vehicle can change while the window is open, so the view is given the current one
    // each time.
    view.set_object(cnv->front());
    // A line can be opened just from the owner's own window and while the convoy has one. A hidden
    // button is also disabled.
    line_button.set_visible(is_own && cnv->get_line().is_bound());
    line_button.enable(line_button.is_visible());
    schedule_button.enable(is_own);
    // There is no point in sending a convoy home whose next stop is already a depot.
    go_home_button.enable(is_own && (next_stop == nullptr || next_stop->get_depot() == nullptr));
    go_home_button.set_pressed(is_own && go_home_busy);
    no_load_button.enable(is_own);
    no_load_button.set_pressed(is_own && cnv->is_no_load());
    follow_button.set_pressed(welt->get_followed_convoy() == cnv);
}

void convoi_info_t::update_bars() {
    // The average of new and previous value calms the display: from 100 towards 200 it goes 150,
    // 175, 187. Integer halving stops it at 199, which draw_figures() makes up for by rounding up.
    mean_speed = (to_quarter_kmh(cnv->get_akt_speed()) + mean_speed) / 2;
    speed_bar.set_base(to_quarter_kmh(cnv->get_min_top_speed()));
    loading_limit = cnv->get_loading_limit();
    loading_level = cnv->get_loading_level();
    // A route of 13 tiles gives a full length of 12, counted in steps like the progress below.
    route_bar.set_base(static_cast<int32_t>(cnv->get_route().get_count()) - 1);
    route_progress = cnv->front()->get_route_index() - 1;
}

void convoi_info_t::draw(koord pos, koord size) {
    if (!is_convoi_on_map()) {
        // The window must not be used after this call, so the method returns at once.
        destroy_window(this);
        return;
    }
    // Comes before set_name() so that a name just typed in can appear in the title with the same
    // drawing.
    name_input.synchronise([&] { return cnv->get_bare_name(); }, [&](const char* name) { cnv->set_name(name); });
    set_name(cnv->get_name());
    update_buttons();
    update_bars();
    // The freight text has to be ready before the base class draws the list that shows it.
    cnv->get_freight_info(freight_text);
    show_freight_text();

    freight_window_t::draw(pos, size);
    // The texts end where the view begins.
    const clip_scope_t clip(pos.x + 1, pos.y + TITLE_BAR_HEIGHT, view.get_pos().x - 2, size.y - TITLE_BAR_HEIGHT);
    // Follows the base class, whose drawing would otherwise cover the figures.
    draw_figures(pos + koord(MARGIN, 36));
}

void convoi_info_t::draw_figures(koord at) {
    // Draws one line, moves down to the next and returns the width used. The position is this
    // method's own copy, so the caller's stays unchanged.
    const auto draw_line = [&](const std::string& text) {
        const int width = display_text_clip(at.x, at.y, text, COLOR_TEXT);
        at.y += LINE_HEIGHT;
        return width;
    };
    // Rounding up turns the 199 quarters at which the mean can settle into 50 km/h, and a crawling
    // convoy with 1 quarter shows 1 instead of 0.
    draw_line(
        translator::format("%i km/h (max. %ikm/h)", (mean_speed + 3) / 4, speed_to_kmh(cnv->get_min_top_speed())));

    // Three pieces share this row, so it does without draw_line(): the caption returns an x
    // position, the amount returns a width, and the row is ended by hand.
    int x = draw_caption(at, "Gewinn");
    x += draw_money({x, at.y}, cnv->get_jahresgewinn()) + BAR_GAP;
    display_text_clip(x, at.y, "(" + cents_to_text(cnv->get_running_cost()) + "/km)", COLOR_TEXT);
    at.y += LINE_HEIGHT;

    const int32_t weight = cnv->get_sum_total_weight();
    // The figure in brackets is the difference of the two weights: a total of 120 and a sum of 80
    // show as 120t (40t).
    draw_line(format_text("%s: %st (%st)", translator::translate("Gewicht"), number_to_text(weight, 0),
                          number_to_text(weight - cnv->get_sum_weight(), 0)));

    std::string destination = translator::translate("Fahrtziel");
    // With no schedule, or an empty one, just the caption is drawn.
    if (const schedule_t* const schedule = cnv->get_schedule(); schedule != nullptr && !schedule->empty()) {
        destination += fahrplan_gui_t::gimme_stop_name(welt, cnv->get_owner(), schedule, schedule->get_aktuell(),
                                                       MAX_STOP_NAME_LENGTH);
    }
    // The bar starts 3 pixels after the text, but never left of BAR_X: a text 100 wide gives 170,
    // one 220 wide gives 234. With the view at 300 the second leaves 300 - 234 - 5 = 61 pixels,
    // and a longer text can shrink the bar to 0.
    const int bar_x = std::max(MARGIN + draw_line(destination) + 3, BAR_X);
    // The bars have already been drawn by now, so the new place shows from the next drawing on.
    route_bar.set_pos({bar_x, 55});
    route_bar.set_size({std::max(view.get_pos().x - bar_x - BAR_GAP, 0), BAR_HEIGHT});

    if (const linehandle_t line = cnv->get_line(); line.is_bound()) {
        // The caption moves right to make room for the arrow button, if that is visible.
        x = draw_caption(at + koord(line_button.is_visible() ? ARROW_SIZE + 2 : 0, 0), "Serves Line:");
        display_text_clip(x, at.y, line->get_name(), line->get_state_color());
    }
}

uint8_t convoi_info_t::get_sort_mode() const {
    return cnv->get_freight_sort_mode();
}

void convoi_info_t::adopt_default_sort_mode() {
    cnv->set_freight_sort_mode();
    // The freight text depends on the sort mode, so it has to be built again.
    cnv->mark_freight_info_dirty();
}

void convoi_info_t::open_details() {
    open_window_at<convoi_detail_t>(20, 20, details_magic(cnv), cnv);
}

bool convoi_info_t::is_details_open() const {
    return is_window_open(details_magic(cnv));
}

void convoi_info_t::toggle_following() {
    // If another convoy is being followed, this one takes over; an empty handle ends the
    // following.
    welt->set_followed_convoy(welt->get_followed_convoy() == cnv ? convoihandle_t() : cnv);
}

void convoi_info_t::toggle_no_load() {
    if (go_home_busy) {
        return;
    }
    cnv->set_no_load(!cnv->is_no_load());
    // Loading again also cancels a withdrawal, which relies on the convoy taking on nothing new
    // until it is empty.
    if (!cnv->is_no_load()) {
        cnv->set_withdraw(false);
    }
}

void convoi_info_t::show_line() {
    cnv->get_owner()->get_lines().show_lineinfo(cnv->get_line());
    welt->set_dirty();
}

void convoi_info_t::go_home() {
    // The flag is shared by all convoy windows, so a search started from one also blocks the
    // others.
    if (go_home_busy || cnv->get_state() == convoi_state_t::FAHRPLANEINGABE) {
        return;
    }
    // Set for the whole search and cleared on the single path below; an early return in between
    // would block the command for good.
    go_home_busy = true;
    const koord3d depot_pos = find_nearest_depot(*cnv);
    // Checked after the search because the screen is redrawn meanwhile and the convoy may have
    // left the map. Without a depot the command fails and the message says so.
    const bool is_sent = is_convoi_on_map() && send_to(*cnv, welt->ground_at(depot_pos));
    go_home_busy = false;
    show_symbol_message(is_sent ? "Convoi has been sent\nto the nearest depot\nof appropriate type.\n"
                                : "Home depot not found!\nYou need to send the\nconvoi to the depot\nmanually.",
                        WINDOW_TIMED);
}

void open_convoi_info(convoihandle_t cnv) {
    // The constructor uses the handle and the front vehicle unchecked, so both are tested here.
    if (cnv.is_bound() && cnv->front() != nullptr) {
        open_window<convoi_info_t>(MAGIC_CONVOI_INFO + cnv.get_id(), cnv);
    }
}
