/*
 * Holds the common machinery of the map editors. A click on a row, a tab or a filter ends in the
 * derived editor's select_entry(), directly or by way of fill_list() and show_list(). The
 * selection can then be turned into a tool with use_tool(). A derived constructor adds its own
 * rows first and calls finish_layout() last, because the rows decide where the text pane begins.
 * The building variant keeps a rotation that picks the preview and goes into the tool's parameter.
 */
#include "gui/setup/extend_edit.h"

#include <utility>

#include "besch/grund_besch.h"
#include "construction/bauer/hausbauer.h"
#include "construction/tools/krvmenu.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "world/krvworld.h"

namespace {

constexpr koord WINDOW_SIZE{414, 300};
constexpr int ROW_HEIGHT = 14;

} // namespace

extend_edit_gui_t::extend_edit_gui_t(const char* title, const char* help_file, karte_t* welt, spieler_t* player)
    : setup_frame_t(title, help_file, WINDOW_SIZE, player), welt(welt), player(player) {
    list.set_pos({0, 1});
    list.set_highlight_color(player->get_color_1() + 1);
    list.on_action([this](action_value_t row) { select_entry(row.number); });
    // Both tabs hold the same list; changing the tab only changes whether rows show translated or
    // internal names.
    tabs.add_tab(&list, translator::translate("Translation"));
    tabs.add_tab(&list, translator::translate("Object"));
    tabs.set_pos({MARGIN, MARGIN});
    tabs.set_size({207, 170});
    tabs.on_action([this](action_value_t tab) {
        // The exchange stores the new state and yields the old one, so choosing the tab already
        // shown does not refill the list.
        if (std::exchange(show_translated, tab.number == 0) != (tab.number == 0)) {
            fill_list();
        }
    });
    add_komponente(&tabs);

    add_filter(ignore_climates, "ignore climates", false);
    // This filter starts as the world is set, the other two start off.
    add_filter(use_timeline, "Use timeline start year", welt->uses_timeline());
    add_filter(show_obsolete, "Show obsolete", false);

    add_komponente(&info_pane);
    for (gui_image_t& image : preview) {
        add_komponente(&image);
    }
    set_min_windowsize(WINDOW_SIZE);
    set_resizemode(resize_mode_t::BOTH);
}

void extend_edit_gui_t::finish_layout() {
    // This cannot happen in the base constructor, where the pure virtual fill_list() has no
    // derived version to run yet.
    fill_list();
    // A resize by nothing places the text pane and the pictures, now that controls_end is final.
    resize({0, 0});
}

int extend_edit_gui_t::next_control_y() {
    // Returns the row's position and moves the end down by one row, so the order of the calls is
    // the order on screen.
    return std::exchange(controls_end, controls_end + ROW_HEIGHT);
}

void extend_edit_gui_t::add_filter(button_t& box, const char* key, bool pressed, const action_t& on_flip) {
    // The box is flipped before on_flip and the refill, because the filters read the state of the
    // boxes.
    add_checkbox(box, key, {CONTROLS_X, next_control_y()}, [this, &box, on_flip] {
        box.set_pressed(!box.is_pressed());
        on_flip();
        fill_list();
    });
    box.set_pressed(pressed);
}

void extend_edit_gui_t::resize(koord delta) {
    gui_frame_t::resize(delta);
    // The text pane takes whatever the rows above leave of the right column, down to the window's
    // corner.
    info_pane.set_pos({CONTROLS_X + 5, controls_end + 4});
    info_pane.set_size(get_client_size() - info_pane.get_pos());

    // In quarters of a square's width, from the lower left corner.
    constexpr std::array<koord, PREVIEW_SLOTS> OFFSETS{{{2, -6}, {0, -5}, {4, -5}, {2, -4}}};
    // The offsets are in the order of preview_slot_t. With squares 64 pixels wide a quarter is 16,
    // so RIGHT lies 64 to the right of this corner and 80 above it.
    const koord corner(4, get_windowsize().y - 20);
    for (int slot = 0; slot < PREVIEW_SLOTS; ++slot) {
        preview[slot].set_pos(corner + OFFSETS[slot] * (display_get_raster_width() / 4));
    }
}

void extend_edit_gui_t::infowin_event(const ui_event_t* ev) {
    if (ev->is_window_closing()) {
        // Deselecting while the window still exists gives the derived editor its chance to take
        // its tool away from the player.
        select_entry(NO_ENTRY);
    }
    gui_frame_t::infowin_event(ev);
}

void extend_edit_gui_t::append_row(const char* name, color_t color) {
    list.append_text(show_translated ? translator::translate(name) : name, color);
}

bool extend_edit_gui_t::passes_timeline(const lifetime_t& lifetime) const {
    // With the timeline box off, month 0 is asked about instead of the current month. Future
    // objects are left out even when obsolete ones are shown.
    const uint32_t month = use_timeline.is_pressed() ? welt->get_absolute_month() : 0;
    return !lifetime.is_future(month) && (show_obsolete.is_pressed() || !lifetime.is_retired(month));
}

std::string extend_edit_gui_t::climates_text(const climate_bound_t& object, const char* none_key) {
    std::string names;
    for (int climate = 0; climate < CLIMATE_COUNT; ++climate) {
        if (object.is_allowed_climate(static_cast<climate_t>(climate))) {
            names.append(translator::translate(grund_besch_t::get_climate_name(climate))).append("\n");
        }
    }
    return translator::translate("allowed climates:\n") +
           (names.empty() ? format_text("%s\n", translator::translate(none_key)) : names);
}

std::string extend_edit_gui_t::author_text(const char* author) {
    return author != nullptr ? '\n' + translator::format("Constructed by %s", author) + '\n' : "";
}

void extend_edit_gui_t::set_info(const std::string& text) {
    info.set_text(text);
    info.recalc_size();
}

void extend_edit_gui_t::clear_preview() {
    for (gui_image_t& image : preview) {
        image.set_image(NO_IMAGE);
    }
}

void extend_edit_gui_t::borrow_cursor(werkzeug_t& tool, general_tool_t source) {
    tool.set_cursor(werkzeug_t::general_tools[source]->get_cursor());
}

void extend_edit_gui_t::use_tool(werkzeug_t& tool, std::string parameter) {
    // The parameter is set before the tool is handed over, so the world never receives it with the
    // previous object's parameter.
    tool.set_parameter(std::move(parameter));
    welt->set_tool(&tool, player);
}

bool extend_edit_gui_t::is_in_use(const werkzeug_t& tool) const {
    // Compares addresses: another tool of the same kind does not count.
    return welt->get_selected_tool(player->get_player_number()) == &tool;
}

void extend_edit_gui_t::return_to_query_tool() {
    welt->set_tool(werkzeug_t::general_tools[TOOL_QUERY], player);
}

void building_edit_gui_t::add_rotation_row() {
    const int y = next_control_y();
    rotation_caption.init("Rotation", {CONTROLS_X, y});
    add_komponente(&rotation_caption);
    add_button(turn_left, button_t::REPEAT_ARROW_LEFT, "", {VALUE_X, y}, koord::invalid, [this] { turn(-1); });
    add_button(turn_right, button_t::REPEAT_ARROW_RIGHT, "", {371, y}, koord::invalid, [this] { turn(+1); });
    rotation_label.init("random", {365, y}, COLOR_WHITE, gui_label_t::align_t::RIGHT);
    add_komponente(&rotation_label);
}

/// The choices run from "random" through the layouts, without going round.
void building_edit_gui_t::turn(int direction) {
    if (const haus_besch_t* building = get_selected_building()) {
        // Random counts as -1, one step before layout 0. From random, +1 gives 0; from 0, -1 gives
        // random again. With four layouts, a step up from 3 stays at 3.
        const int choice = (rotation == RANDOM_ROTATION ? -1 : rotation) + direction;
        rotation = choice < 0 ? RANDOM_ROTATION : static_cast<uint8_t>(std::min(choice, building->get_layouts() - 1));
        // Selecting the same row again carries the new rotation into whatever the editor derives
        // from the selection.
        select_current_entry();
    }
}

void building_edit_gui_t::show_building(const haus_besch_t& building) {
    // The rotation outlives a change of building, so layout 3 falls back to random when the next
    // building has only one.
    if (rotation >= building.get_layouts()) {
        rotation = RANDOM_ROTATION;
    }
    // Used here as a reset: it empties all four pictures, as a small building fills only some, and
    // puts the label back to random.
    show_no_building();
    if (rotation != RANDOM_ROTATION) {
        rotation_label.set_plain_text(std::to_string(rotation));
    }

    // The last square shown stands in front, so that a small building sits low in the diamond.
    const int layout = rotation == RANDOM_ROTATION ? 0 : rotation;
    // At most two squares each way are shown, so a building of 3 by 1 shows its first two. Random
    // is pictured as layout 0.
    const koord last(building.get_x(layout) > 1 ? 1 : 0, building.get_y(layout) > 1 ? 1 : 0);
    const auto show_tile = [&](preview_slot_t slot, int x, int y) {
        preview[slot].set_image(hausbauer_t::get_tile(&building, layout, x, y)->get_background(0, 0, 0));
    };
    show_tile(FRONT, last.x, last.y);
    if (last == koord(1, 1)) {
        show_tile(BACK, 0, 0);
        show_tile(LEFT, 0, 1);
        show_tile(RIGHT, 1, 0);
    } else if (last != koord(0, 0)) {
        // A row of two puts its other square beside the front one: for 2 by 1 the square (0, 0)
        // goes LEFT, for 1 by 2 it goes RIGHT.
        show_tile(last.y == 1 ? RIGHT : LEFT, 0, 0);
    }
}

void building_edit_gui_t::show_no_building() {
    clear_preview();
    rotation_label.set_text("random");
}

std::string building_edit_gui_t::placement_parameter() const {
    // A 1 or 0 for ignoring climates, then the layout digit or # for random: "0#" respects
    // climates with any layout, "13" ignores them with layout 3.
    return format_text("%i%c", ignore_climates.is_pressed(), rotation == RANDOM_ROTATION ? '#' : '0' + rotation);
}

std::string building_edit_gui_t::build_years_text(const haus_besch_t& building) {
    // Dates count months, so the division yields the year. The closing year is left out when the
    // retire date is the default.
    std::string text =
        translator::translate("\nBauzeit von") + std::to_string(building.get_intro_date() / MONTHS_PER_YEAR);
    if (building.get_retire_date() != lifetime_t::DEFAULT_RETIRE_DATE) {
        text += translator::translate("\nBauzeit bis") + std::to_string(building.get_retire_date() / MONTHS_PER_YEAR);
    }
    return text + '\n' + author_text(building.get_author());
}
