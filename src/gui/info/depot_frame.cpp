/*
 * Builds the depot window, lays it out and turns clicks into changes of the depot. The handlers
 * set here go through command, which saves a typed name, runs the action and then has update_all
 * rebuild the window from the depot. convoi_index says which convoy an action applies to, with -1
 * for a new one, while shown_convoi remembers which one is on display. Convoys also come and go
 * without a click here, so follow_arrivals_and_departures brings the two back together before an
 * event is handled or the window is drawn.
 */
#include "gui/info/depot_frame.h"

#include "besch/vehikel_besch.h"
#include "display/krvgraph16.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "gui/info/fahrplan_gui.h"
#include "gui/info/info_helpers.h"
#include "gui/krvwin.h"
#include "transport/krvconvoi.h"
#include "transport/krvline.h"
#include "transport/krvlinemgmt.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

#include <algorithm>

namespace {

constexpr int MIN_WIDTH = 384;
/// Everything but the convoy's row and the rows of the tabs.
constexpr int FIXED_HEIGHT = 252;
constexpr int DEFAULT_TAB_ROWS = 3;
constexpr int STRIP_Y = 41;
constexpr int STRIP_BORDER = 2 * gui_image_list_t::BORDER;
constexpr int BUTTONS_PER_ROW = 4;
constexpr size_t MAX_NAME_SIZE = 118;

// In the order of click_mode_t, whose value is used as the index.
constexpr std::array<const char*, 3> MODE_NAMES = {"anhaengen", "voranstellen", "verkaufen"};

} // namespace

/// The sizes that depend on the pak set's images.
struct depot_frame_t::metrics_t {
    koord cell;
    koord placement;
    /// The vehicles of a convoy overlap, as they do on the map.
    koord strip_cell;
    koord strip_placement;
    int strip_width;
};

// Starts with the last convoy selected, or with -1 when the depot is empty. The lines are sorted
// before update_all fills the selector with them. The base version of set_windowsize is enough
// here, because update_all ends by arranging the widgets.
depot_frame_t::depot_frame_t(depot_t* depot)
    : gui_frame_t("", depot->get_owner()), depot(depot), welt(ding_t::get_welt()),
      convoi_index(static_cast<int>(depot->get_convois().size()) - 1) {
    update_title();
    depot->get_owner()->get_lines().sort_lines();
    add_convoi_selector();
    add_command_buttons();
    add_vehicle_tabs();
    add_list_controls();

    const metrics_t metrics = measure();
    const int width = std::max(MIN_WIDTH, metrics.strip_width);
    // Two rows of cells are the least: one for the convoy and one for the tabs.
    set_min_windowsize({width, FIXED_HEIGHT + 2 * metrics.cell.y});
    set_resizemode(resize_mode_t::BOTH);
    gui_frame_t::set_windowsize({width, FIXED_HEIGHT + (1 + DEFAULT_TAB_ROWS) * metrics.cell.y});
    update_all();
}

void depot_frame_t::update_title() {
    const koord3d pos = depot->get_pos();
    set_name(format_text("(%d,%d) %s", pos.x, pos.y, translator::translate(depot->get_name())));
}

std::function<void()> depot_frame_t::command(std::function<void()> action) {
    return [this, action = std::move(action)] {
        // The name goes to the convoy on display, not to the one at convoi_index, since the action
        // may be about to change the selection. It is written only if it differs, so a click alone
        // does not rename anything.
        if (shown_convoi.is_bound() && convoi_name != shown_convoi->get_bare_name()) {
            shown_convoi->set_name(convoi_name.c_str());
        }
        action();
        // This uses the window after the action, so an action passed to command must not destroy
        // the window.
        update_all();
    };
}

void depot_frame_t::add_convoi_selector() {
    // Added first, so that its open list lies over everything else.
    line_selector.set_pos({5, 30});
    line_selector.on_action(command([this] { depot->set_selected_line(line_selector.get_selected_line()); }));

    count_label.set_pos({4, 6});
    previous_button.init(button_t::ARROW_LEFT, "", {5, 18});
    previous_button.on_action(command([this] { step_convoi(-1); }));
    next_button.init(button_t::ARROW_RIGHT, "", {});
    next_button.on_action(command([this] { step_convoi(1); }));
    name_input.set_pos({17, 16});
    // The empty action is enough, as command itself saves the name.
    name_input.on_action(command([] {}));

    convoi_images.set_player_nr(depot->get_owner_nr());
    // The wrapper is made at the moment of the click, because command takes an action without
    // arguments and the number of the picture is known only then.
    convoi_images.on_action([this](action_value_t clicked) {
        command([&] { on_convoy_image_clicked(static_cast<unsigned>(clicked.number)); })();
    });
    value_label.set_align(gui_label_t::align_t::RIGHT);
    for (gui_komponente_t* component : std::initializer_list<gui_komponente_t*>{
             &line_selector, &count_label, &previous_button, &next_button, &name_input, &convoi_images, &length_label,
             &value_label, &speed_label, &line_label}) {
        add_komponente(component);
    }
}

void depot_frame_t::add_command_buttons() {
    // The order of the add calls fixes the places: the first four fill the upper row, the next
    // four the lower one. The array holds exactly eight buttons, so another one needs a larger
    // array as well as room in the layout.
    auto button = command_buttons.begin();
    const auto add = [&](const char* text, const char* tooltip, std::function<void()> action) {
        add_push_button(*this, *button++, text, {}, tooltip, command(std::move(action)));
    };
    add("Start", "Start the selected vehicle(s)", [this] { start_convoi(); });
    add("Fahrplan", "Give the selected vehicle(s) an individual schedule", [this] { fahrplaneingabe(); });
    add("Aufloesen", "Move the selected vehicle(s) back to the depot", [this] { remove_convoi(false); });
    add("Verkauf", "Sell the selected vehicle(s)", [this] { remove_convoi(true); });
    add("New Line", "Lines are used to manage groups of vehicles", [this] {
        // The new line is selected first, so the window opens for it and the selector shows it
        // after the update.
        depot->set_selected_line(depot->create_line());
        line_management_gui_t::open(depot->get_selected_line());
    });
    add("Apply Line", "Add the selected vehicle(s) to the selected line", [this] { apply_line(); });
    add("Update Line", "Modify the selected line", [this] { line_management_gui_t::open(depot->get_selected_line()); });
    add("Copy Convoi", "Copy the selected convoi and its schedule or line", [this] { copy_convoi(); });
}

void depot_frame_t::add_vehicle_tabs() {
    // The tabs stay the same whatever the date and the filters leave in them.
    std::array<bool, DEPOT_TAB_COUNT> is_used{};
    for (const vehikel_besch_t* besch : depot->get_vehicle_type()) {
        is_used[category_of(*besch)] |= is_on_offer(*besch, true, 0);
    }
    // Wagons bring the engines tab with them, even if the depot has no engine to put there.
    is_used[DEPOT_TAB_ENGINES] |= is_used[DEPOT_TAB_WAGONS];
    // If nothing at all is on offer, the passenger tab is added so that the panel has at least one
    // tab. This must follow the line above, which may still mark another tab.
    is_used[DEPOT_TAB_PASSENGER] |= std::ranges::count(is_used, true) == 0;

    for (const depot_tab_t tab : {DEPOT_TAB_PASSENGER, DEPOT_TAB_ELECTRIC, DEPOT_TAB_ENGINES, DEPOT_TAB_WAGONS}) {
        category_t& category = categories[tab];
        category.images.set_pos({1, 1});
        category.images.set_player_nr(depot->get_owner_nr());
        // The reference stays valid because categories is an array inside the window and its
        // elements never move. Categories without a tab are set up too, as the layout goes through
        // all of them.
        category.images.on_action([this, &category](action_value_t clicked) {
            command([&] { on_stock_image_clicked(category.cells[clicked.number]); })();
        });
        category.content.add_komponente(&category.images);
        category.pane.set_show_scroll_x(false);
        category.pane.set_size_corner(false);
        if (is_used[tab]) {
            tabs.add_tab(&category.pane, translator::translate(depot->get_tab_name(tab)));
        }
    }
    add_komponente(&tabs);
    add_komponente(&divider);
}

void depot_frame_t::add_list_controls() {
    const auto add_check_box = [&](button_t& box, const char* text, const char* tooltip, bool& flag) {
        box.init(button_t::SQUARE | button_t::STATE, text, {});
        box.set_tooltip(tooltip);
        // The flags are static members, so the captured reference outlasts any window. Each depot
        // window therefore shows the same choice.
        box.on_action(command([&flag] { flag = !flag; }));
        add_komponente(&box);
    };
    add_check_box(show_all_box, "Show all", "Show also vehicles that do not match for current action.", show_all);
    add_check_box(show_obsolete_box, "Show obsolete", "Show also vehicles no longer in production.", show_obsolete);

    mode_label.set_text("Fahrzeuge:");
    add_komponente(&mode_label);
    // Each click moves to the next mode, and the remainder leads from 2 back to 0.
    add_push_button(
        *this, mode_button, "", {}, "Choose operation executed on clicking stored/new vehicles",
        command([this] { mode = static_cast<click_mode_t>((to_underlying(mode) + 1) % MODE_NAMES.size()); }));
}

// Calculated anew on every call, so nothing has to be kept up to date. The sizes given by the
// depot are for a raster of 64 pixels; at a raster of 128 they double.
depot_frame_t::metrics_t depot_frame_t::measure() const {
    // Windows draw vehicles at the pak set's own size, whatever the zoom of the map.
    const auto scaled = [](int x, int y) {
        const int raster = display_get_base_raster_width();
        return koord(x * raster / 64, y * raster / 64);
    };
    const koord grid = scaled(depot->image_grid_x(), depot->image_grid_y());
    metrics_t metrics{};
    metrics.cell = grid + koord(4, 6);
    metrics.placement = scaled(depot->image_offset_x(), depot->image_offset_y()) + koord(2, 2);
    if (depot->get_waytype() == waytype_t::ROAD && umgebung_t::drive_left) {
        metrics.placement += scaled(-12, -6);
    }
    // Half a grid width is taken off each cell. With grid.x = 48 a tab cell is 52 wide and a strip
    // cell 28, the pictures move 12 to the left, and four vehicles need 4 * 28 + 12 = 124 pixels
    // plus the border.
    metrics.strip_cell = metrics.cell - koord(grid.x / 2, 0);
    metrics.strip_placement = metrics.placement - koord(grid.x / 4, 0);
    metrics.strip_width =
        static_cast<int>(depot->get_max_vehicles()) * metrics.strip_cell.x + grid.x / 4 + STRIP_BORDER;
    return metrics;
}

void depot_frame_t::arrange_widgets() {
    const metrics_t metrics = measure();
    const int width = get_windowsize().x;
    name_input.set_size({width - 34, BUTTON_HEIGHT});
    next_button.set_pos({width - 15, 18});
    // While the list is open the selector keeps its present size, since setting the height of a
    // button would fold it up under the player's hand.
    if (!line_selector.is_open()) {
        line_selector.set_size({width - 8, BUTTON_HEIGHT});
    }
    line_selector.set_max_size({width - 8, line_selector_t::OPEN_HEIGHT});

    convoi_images.set_grid(metrics.strip_cell);
    convoi_images.set_placement(metrics.strip_placement);
    convoi_images.set_pos({(width - metrics.strip_width) / 2, STRIP_Y});
    convoi_images.set_size({metrics.strip_width, metrics.cell.y + STRIP_BORDER});

    const int figures_y = STRIP_Y + convoi_images.get_size().y;
    length_label.set_pos({4, figures_y});
    value_label.set_pos({width - 10, figures_y});
    speed_label.set_pos({4, figures_y + LINE_HEIGHT});
    line_label.set_pos({4, figures_y + 2 * LINE_HEIGHT});

    const int buttons_y = figures_y + 38;
    for (int i = 0; i < std::ssize(command_buttons); ++i) {
        const int column = i % BUTTONS_PER_ROW;
        // Both edges are computed from the full width, so neighbours meet without gaps and the
        // rounding is spread out. A width of 385 puts the edges at 0, 96, 192, 288 and 385, which
        // makes the last button one pixel wider.
        const int left = column * width / BUTTONS_PER_ROW;
        command_buttons[i].set_pos({left, buttons_y + i / BUTTONS_PER_ROW * BUTTON_HEIGHT});
        command_buttons[i].set_size({(column + 1) * width / BUTTONS_PER_ROW - left, BUTTON_HEIGHT});
    }
    arrange_vehicle_tabs(metrics, buttons_y + 36);
}

void depot_frame_t::arrange_vehicle_tabs(const metrics_t& metrics, int top) {
    const int width = get_windowsize().x;
    // One row of the remaining height belongs to the convoy's strip. With cells 50 high, a window
    // of 452 gives (452 - 252) / 50 - 1 = 3 rows. A window that is too low still gets one.
    const int rows = std::max((get_windowsize().y - FIXED_HEIGHT) / metrics.cell.y - 1, 1);
    tabs.set_pos({0, top});
    tabs.set_size({width, gui_tab_panel_t::HEADER_HEIGHT + rows * metrics.cell.y + STRIP_BORDER});
    for (category_t& category : categories) {
        category.images.set_grid(metrics.cell);
        category.images.set_placement(metrics.placement);
        category.images.set_size(tabs.get_size());
        // The list is first given the size of the panel and then works out its own; the container
        // takes over that result, so it must be read afterwards.
        category.images.recalc_size();
        category.content.set_size(category.images.get_size());
    }

    constexpr koord CONTROL_SIZE(96, BUTTON_HEIGHT);
    const int bottom = top + tabs.get_size().y;
    divider.set_pos({0, bottom});
    divider.set_size({width, 0});
    show_all_box.set_pos({width - 240, bottom + 4});
    show_obsolete_box.set_pos({width - 240, bottom + 16});
    mode_label.set_pos({width - CONTROL_SIZE.x, bottom + 4});
    mode_button.set_pos({width - CONTROL_SIZE.x, bottom + 14});
    mode_button.set_size(CONTROL_SIZE);
    // The boxes are only 12 pixels apart, and a click must not hit both.
    show_all_box.set_size({CONTROL_SIZE.x, LINE_HEIGHT});
    show_obsolete_box.set_size(CONTROL_SIZE);
}

void depot_frame_t::set_windowsize(koord new_size) {
    gui_frame_t::set_windowsize(new_size);
    arrange_widgets();
}

void depot_frame_t::update_all() {
    // Catches a selection behind the end after convoys have left: index 2 with two convoys
    // remaining becomes 1, and an empty depot gives -1. The layout comes last, after the lists and
    // the convoy view have been rebuilt.
    convoi_index = std::min(convoi_index, static_cast<int>(depot->get_convois().size()) - 1);
    mode_button.set_text(MODE_NAMES[to_underlying(mode)]);
    line_selector.fill(*depot->get_owner(), depot->get_line_type(), depot->get_selected_line());
    rebuild_vehicle_lists();
    refresh_convoy_view();
    arrange_widgets();
}

void depot_frame_t::show_convoi_name() {
    convoi_name = shown_convoi.is_bound() ? shown_convoi->get_bare_name() : "";
    // The input field is given convoi_name itself to edit, which is where command looks for the
    // typed text. Without a convoy it gets no text, and draw writes a placeholder over it.
    name_input.set_text(shown_convoi.is_bound() ? &convoi_name : nullptr, MAX_NAME_SIZE);
}

bool depot_frame_t::is_owner_active() const {
    return depot->get_owner() == welt->get_active_player();
}

convoihandle_t depot_frame_t::get_convoi() const {
    const std::vector<convoihandle_t>& convois = depot->get_convois();
    // An index of -1 gives an unbound handle, so callers must test it before using the convoy.
    return 0 <= convoi_index && convoi_index < std::ssize(convois) ? convois[convoi_index] : convoihandle_t();
}

void depot_frame_t::follow_arrivals_and_departures() {
    const std::vector<convoihandle_t>& convois = depot->get_convois();
    // The count is compared as well, because the buttons and labels can be out of date even when
    // the selected convoy is still the same.
    if (get_convoi() == shown_convoi && convois.size() == shown_convoi_count) {
        return;
    }
    // Looks for the convoy on display at its new place. If it has left, the first one is chosen,
    // and update_all turns that into -1 when none remain. If no convoy was on display, the index
    // stays as it is.
    if (!shown_convoi.is_null()) {
        const auto place = std::ranges::find(convois, shown_convoi);
        convoi_index = place != convois.end() ? static_cast<int>(place - convois.begin()) : 0;
    }
    command([] {})();
}

void depot_frame_t::step_convoi(int step) {
    // The ring has one more place than there are convoys: the one for a new convoy.
    const int places = static_cast<int>(depot->get_convois().size()) + 1;
    // The index is shifted by one so that -1 becomes place 0, and places is added so that the
    // remainder is never taken of a negative number. With three convoys, a step back from -1 gives
    // (0 - 1 + 4) % 4 - 1 = 2, and a step forward from 2 gives -1.
    convoi_index = (convoi_index + 1 + step + places) % places - 1;
}

void depot_frame_t::start_convoi() {
    if (depot->start_convoi(get_convoi())) {
        // Selects the convoy before the one that left; after the first one this is -1, the place
        // for a new convoy. If the depot refuses, the selection stays.
        --convoi_index;
    }
}

void depot_frame_t::remove_convoi(bool sell) {
    if (get_convoi().is_bound() && depot->disassemble_convoi(get_convoi(), sell)) {
        --convoi_index;
    }
}

void depot_frame_t::copy_convoi() {
    if (!refuse_without_handles() && get_convoi().is_bound()) {
        depot->copy_convoi(get_convoi());
        convoi_index = static_cast<int>(depot->get_convois().size()) - 1;
    }
}

void depot_frame_t::fahrplaneingabe() {
    const convoihandle_t cnv = get_convoi();
    if (!cnv.is_bound() || cnv->get_vehicle_count() == 0) {
        show_symbol_message("Please choose vehicles first\n", WINDOW_TIMED);
        return;
    }
    schedule_t* const schedule = cnv->create_schedule();
    if (schedule == nullptr) {
        dbg->error("depot_frame_t::fahrplaneingabe()", "cannot create schedule!");
    } else if (!raise_window_by_magic(magic_of(schedule))) {
        open_schedule_window(schedule, cnv->get_owner(), cnv);
        cnv->apply_schedule();
    }
}

void depot_frame_t::apply_line() {
    const convoihandle_t cnv = get_convoi();
    const linehandle_t line = depot->get_selected_line();
    if (!cnv.is_bound()) {
        return;
    }
    if (line.is_bound()) {
        cnv->set_line(line);
        // Follows set_line, so that it is the schedule the convoy has with the line that takes
        // over the line's current position. With no line selected, the button takes the convoy off
        // its line instead.
        cnv->get_schedule()->set_aktuell(line->get_schedule()->get_aktuell());
    } else {
        cnv->unset_line();
    }
}

void depot_frame_t::show_neighbour_depot(bool forward) {
    const auto find_from = [&](koord3d start) {
        return depot_t::find_depot(start, depot->get_typ(), depot->get_owner(), forward);
    };
    depot_t* other = find_from(depot->get_pos());
    if (other == nullptr) {
        // Nothing was found in this direction, so the search starts again from just outside the
        // opposite end of the map. If that leads back to this depot, it is the only one and the
        // window stays.
        other = find_from(forward ? koord3d(-1, -1, 0) : koord3d(welt->get_width(), welt->get_height(), 0));
    }
    if (other == nullptr || other == depot) {
        return;
    }
    const koord place(window_pos_x(this), window_pos_y(this));
    other->zeige_info();
    if (const gui_fenster_t* const window = find_window_by_magic(magic_of(other))) {
        move_window_to(window, place.x, place.y);
    }
    welt->set_view_position(other->get_pos());
    // Comes last because the steps above still use this window. For the same reason infowin_event
    // calls this method as its final step and not through command.
    destroy_window(this);
}

void depot_frame_t::infowin_event(const ui_event_t* ev) {
    // The depot may already be gone when its window is closed.
    if (ev->is_window_closing()) {
        return;
    }
    if (!is_owner_active()) {
        destroy_window(this);
        return;
    }
    // Done before the event is passed on, so that a click meets the convoys the depot holds now.
    follow_arrivals_and_departures();
    gui_frame_t::infowin_event(ev);
    if (ev->kind == EV_NEXT_PREV) {
        show_neighbour_depot(ev->code == NEXT_WINDOW);
    }
}

void depot_frame_t::draw(koord pos, koord size) {
    if (!is_owner_active()) {
        destroy_window(this);
        return;
    }
    follow_arrivals_and_departures();
    update_convoi_figures();
    // Set for every frame, because the flags are shared and may have been changed in another
    // depot's window.
    show_all_box.set_pressed(show_all);
    show_obsolete_box.set_pressed(show_obsolete);
    gui_frame_t::draw(pos, size);

    const clip_scope_t clip(pos.x, pos.y, size.x - 1, size.y - 1);
    if (!shown_convoi.is_bound()) {
        const koord at = pos + name_input.get_pos() + koord(2, TITLE_BAR_HEIGHT + 2);
        display_text_clip(at.x, at.y, translator::translate("new convoi"), COLOR_CHARCOAL);
    }
    draw_vehicle_details(pos);
}

void open_depot_window(depot_t* depot) {
    // Depots without an owner and those of other players get no window.
    if (depot->get_owner() != nullptr && depot->get_owner() == ding_t::get_welt()->get_active_player()) {
        open_window_at<depot_frame_t>(20, 20, magic_of(depot), depot);
    }
}

void refresh_depot_window(depot_t* depot) {
    // Does nothing when the depot has no window open, as the cast of a null pointer is null.
    if (auto* const window = dynamic_cast<depot_frame_t*>(find_window_by_magic(magic_of(depot)))) {
        window->follow_arrivals_and_departures();
    }
}
