/*
 * Lets the player edit the schedule of a convoy or a line in a window. The constructor copies the
 * source schedule and marks both as unfinished. The stop list, the buttons, the map tools and the
 * minimap then share the copy, so its address must not change while the window lives. Drawing
 * first checks whether the stops still match the chosen line, then refreshes the settings of the
 * current stop. The closing event releases the tool, settles the line, finishes the copy and
 * passes it to write_back, which differs for convoys and lines.
 */
#include "gui/info/fahrplan_gui.h"

#include "construction/tools/krvwerkz.h"
#include "display/krvgraph16.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "gui/info/info_helpers.h"
#include "gui/krvwin.h"
#include "transport/krvconvoi.h"
#include "transport/krvline.h"
#include "transport/krvlinemgmt.h"
#include "world/krvworld.h"

#include <algorithm>

namespace {

constexpr int MIN_WIDTH = 292;
constexpr int MIN_HEIGHT = 108;
constexpr int CONTROLS_WIDTH = 3 * BUTTON_WIDTH;
constexpr int LINE_CONTROLS_HEIGHT = 33;
constexpr int MAX_ROWS_AT_OPENING = 15;
constexpr int ARROW_COLUMN_WIDTH = 16;

constexpr uint8_t LONGEST_WAIT = schedule_entry_t::MAX_WAITING_TIME_SHIFT;
constexpr uint8_t SHORTEST_WAIT = 7;

std::string waiting_time_text(const schedule_entry_t& entry) {
    if (entry.minimum_load == 0 || entry.waiting_time_shift == 0) {
        return translator::translate("off");
    }
    // A shift of LONGEST_WAIT gives 1/1 and each step below it halves the time, so two steps less
    // give 1/4. The cap keeps the shift count from going negative.
    return format_text("1/%d", 1 << (LONGEST_WAIT - std::min(entry.waiting_time_shift, LONGEST_WAIT)));
}

} // namespace

std::string fahrplan_gui_stats_t::write_stop_row(unsigned index) const {
    const karte_t* const welt = owner->get_welt();
    const schedule_entry_t& entry = schedule.get_entry(index);
    const std::string name = fahrplan_gui_t::gimme_stop_name(welt, owner, &schedule, index);
    if (entry.minimum_load > 0 && haltestelle_t::halt_at(welt, entry.pos, owner).is_bound()) {
        return format_text("%d%% %s (%s)", entry.minimum_load, name, entry.pos.to_text());
    }
    return format_text("%s (%s)", name, entry.pos.to_text());
}

void fahrplan_gui_stats_t::draw(koord offset) {
    int width = 0;
    for (unsigned i = 0; i < schedule.get_count(); ++i) {
        const koord at = offset + get_pos() + koord(0, static_cast<int>(i) * ROW_HEIGHT);
        const std::string text = format_text("%i) ", i + 1) + write_stop_row(i);
        width = std::max(width, display_text_clip(at.x + 14, at.y + 2, text, COLOR_TEXT));
        draw_position_arrow(at + koord(2, 0), i == schedule.get_aktuell());
    }
    // The size can be set only after the loop, since the width comes from the texts just drawn.
    set_size({width + SCROLLBAR_WIDTH, schedule.get_count() * ROW_HEIGHT});
}

std::string fahrplan_gui_t::gimme_stop_name(const karte_t* welt, const spieler_t* owner, const schedule_t* schedule,
                                            unsigned index, size_t max_length) {
    // A null schedule or an index past the end gives a warning and an empty name.
    if (schedule == nullptr || index >= schedule->get_count()) {
        dbg->warning("void fahrplan_gui_t::gimme_stop_name()", "tried to recieved unused entry %i in schedule %p.",
                     index, static_cast<const void*>(schedule));
        return "";
    }
    const koord3d pos = schedule->get_entry(index).pos;
    std::string name;
    if (const halthandle_t halt = haltestelle_t::halt_at(welt, pos, owner); halt.is_bound()) {
        name = halt->get_name();
    } else if (const grund_t* const ground = welt->ground_at(pos)) {
        name = translator::translate(ground->get_depot() != nullptr ? "Depot" : "Wegpunkt");
    } else {
        name = translator::translate("Invalid coordinate");
    }

    constexpr std::string_view ELLIPSIS = "...";
    if (name.size() > max_length) {
        // The cut falls on the start of a character, so no UTF-8 sequence is split. With a
        // max_length of 20 the search starts at byte 18, and in ASCII text one step back leaves 17
        // bytes, which make 20 with the dots. The std::max keeps the unsigned subtraction from
        // wrapping for lengths below 3; the result is then just the dots.
        name.resize(utf8_prev_pos(name, std::max(max_length, ELLIPSIS.size()) - ELLIPSIS.size() + 1));
        name += ELLIPSIS;
    }
    return name;
}

fahrplan_gui_t::fahrplan_gui_t(schedule_t* source, spieler_t* owner, convoihandle_t cnv)
    : gui_frame_t("Fahrplan", owner), welt(owner->get_welt()), owner(owner), source(source), schedule(source->copy()),
      cnv(cnv), stops(*schedule, owner) {
    source->set_finished(false);
    schedule->set_finished(false);

    const int top = cnv.is_bound() ? LINE_CONTROLS_HEIGHT : 0;
    if (cnv.is_bound()) {
        chosen_line = starting_line = cnv->get_line();
        add_line_controls();
    }
    add_stop_controls(top);
    stops_pane.set_pos({0, top + 3 * BUTTON_HEIGHT});
    add_komponente(&stops_pane);

    const int rows = std::min<int>(schedule->get_count(), MAX_ROWS_AT_OPENING);
    set_min_windowsize({MIN_WIDTH, MIN_HEIGHT + top});
    set_resizemode(resize_mode_t::BOTH);
    // One row is added per stop up to 15: a line with 4 stops opens at 108 + 4 * 12 = 156, a
    // convoy with 20 stops at 108 + 33 + 15 * 12 = 321.
    set_windowsize(get_min_windowsize() + koord(0, rows * fahrplan_gui_stats_t::ROW_HEIGHT));
    fahrplan_gui_t::resize({0, 0});
    minimap_show_schedule(schedule.get(), owner->get_player_number());
}

fahrplan_gui_t::~fahrplan_gui_t() {
    // The tools and the minimap hold plain pointers to the copy, so both must let go before the
    // unique_ptr frees it.
    select_schedule_tool(false);
    minimap_forget_schedule(schedule.get());
}

void fahrplan_gui_t::add_line_controls() {
    // Added first, so that its open list lies over everything else.
    line_selector.set_pos({2, 15});
    line_selector.set_size({CONTROLS_WIDTH, BUTTON_HEIGHT});
    line_selector.on_action([this] { choose_line(line_selector.get_selected_line()); });
    add_komponente(&line_selector);
    owner->get_lines().sort_lines();
    fill_line_selector();

    line_label.init("Serves Line:", {10, 2});
    add_komponente(&line_label);
    add_push_button(*this, promote_button, "promote to line", {2 * BUTTON_WIDTH, 0},
                    "Create a new line based on this schedule", [this] { promote_to_line(); });
}

void fahrplan_gui_t::add_stop_controls(int top) {
    load_label.init("Full load", {10, top + 2});
    load_input.set_pos({119, top + 2});
    load_input.set_size({60, BUTTON_HEIGHT});
    load_input.init(0, 0, 100, gui_numberinput_t::STEP_PERCENTAGES);
    load_input.on_action([this](action_value_t value) { set_minimum_load(value.number); });

    wait_label.init("month wait time", {10, top + 16});
    wait_text.init("off", {164, top + 17}, COLOR_WHITE, gui_label_t::align_t::RIGHT);
    shorter_wait_button.init(button_t::ARROW_LEFT, "", {119, top + 17});
    shorter_wait_button.on_action([this] { step_waiting_time(false); });
    longer_wait_button.init(button_t::ARROW_RIGHT, "", {169, top + 16});
    longer_wait_button.on_action([this] { step_waiting_time(true); });
    for (gui_komponente_t* component : std::initializer_list<gui_komponente_t*>{
             &load_label, &load_input, &wait_label, &wait_text, &shorter_wait_button, &longer_wait_button}) {
        add_komponente(component);
    }
    add_push_button(*this, return_button, "return ticket", {2 * BUTTON_WIDTH, top + BUTTON_HEIGHT},
                    "Add stops for backward travel", [this] { schedule->add_return_way(); });

    // The mode is both the index into mode_buttons and the column of the button. The click action
    // takes it by value, because it runs long after this call has ended.
    const auto add_mode_button = [&](mode_t button_mode, const char* text, const char* tooltip) {
        add_state_button(*this, mode_buttons[button_mode], text, {button_mode * BUTTON_WIDTH, top + 2 * BUTTON_HEIGHT},
                         tooltip, [this, button_mode] { set_mode(button_mode); });
    };
    add_mode_button(ADD, "Add Stop", "Appends stops at the end of the schedule");
    add_mode_button(INSERT, "Ins Stop", "Insert stop before the current stop");
    add_mode_button(DELETE, "Del Stop", "Delete the current stop");
    mode_buttons[mode].set_pressed(true);
}

void fahrplan_gui_t::resize(koord delta) {
    gui_frame_t::resize(delta);
    fill_rest_of_window(*this, stops_pane);
    line_selector.set_max_size({CONTROLS_WIDTH, get_client_size().y - line_selector.get_pos().y - TITLE_BAR_HEIGHT});
}

void fahrplan_gui_t::map_rotated(int32_t new_max_x) {
    schedule->rotate90(static_cast<int16_t>(new_max_x));
}

void fahrplan_gui_t::set_mode(mode_t new_mode) {
    mode_buttons[mode].set_pressed(false);
    mode = new_mode;
    mode_buttons[mode].set_pressed(true);
    select_schedule_tool(true);
}

// Gives the copy to the tool of the current mode, or takes it away from both tools. Deleting needs
// no clicks on the map, so DELETE goes the second way even when `on` is true.
void fahrplan_gui_t::select_schedule_tool(bool on) {
    if (on && mode != DELETE) {
        schedule_tool_t* const tool = schedule_tool_t::get(mode == ADD ? TOOL_SCHEDULE_APPEND : TOOL_SCHEDULE_INSERT);
        tool->set_schedule(schedule.get());
        welt->set_tool(tool, owner);
        return;
    }
    // Another editor may have taken a tool over in the meantime.
    for (schedule_tool_t* tool :
         {schedule_tool_t::get(TOOL_SCHEDULE_APPEND), schedule_tool_t::get(TOOL_SCHEDULE_INSERT)}) {
        // Both tools are looked at, because a change from ADD to INSERT leaves the copy in the
        // append tool as well.
        if (tool->get_schedule() == schedule.get()) {
            if (welt->get_selected_tool(owner->get_player_number()) == tool) {
                welt->set_tool(werkzeug_t::general_tools[TOOL_QUERY], owner);
            }
            tool->set_schedule(nullptr);
        }
    }
}

void fahrplan_gui_t::refresh_stop_settings() {
    const schedule_entry_t& entry = schedule->get_current_entry();
    const bool is_halt = !schedule->empty() && haltestelle_t::halt_at(welt, entry.pos, owner).is_bound();
    load_label.set_color(is_halt ? COLOR_TEXT : COLOR_DARK_GREY);
    wait_label.set_color(is_halt && entry.minimum_load > 0 ? COLOR_TEXT : COLOR_DARK_GREY);
    wait_text.set_plain_text(waiting_time_text(is_halt ? entry : schedule_entry_t{}));
    // Setting the same value again would disturb the player's typing.
    if (load_input.get_value() != entry.minimum_load) {
        load_input.set_value(entry.minimum_load);
    }
}

void fahrplan_gui_t::set_minimum_load(int percent) {
    if (!schedule->empty()) {
        schedule->get_entry(schedule->get_aktuell()).minimum_load = static_cast<uint8_t>(percent);
    }
}

// The arrows walk through 0 for off and then SHORTEST_WAIT to LONGEST_WAIT, jumping over 1 to 6.
// Longer turns 0 into 7 and stops at the top; shorter turns 8 into 7, 7 into 0, and 0 into
// LONGEST_WAIT.
void fahrplan_gui_t::step_waiting_time(bool longer) {
    if (schedule->empty()) {
        return;
    }
    uint8_t& shift = schedule->get_entry(schedule->get_aktuell()).waiting_time_shift;
    if (longer) {
        shift = static_cast<uint8_t>(std::clamp<int>(shift + 1, SHORTEST_WAIT, LONGEST_WAIT));
    } else if (shift == 0) {
        shift = LONGEST_WAIT;
    } else {
        shift = shift > SHORTEST_WAIT ? shift - 1 : 0;
    }
}

void fahrplan_gui_t::click_stop_list(const ui_event_t& ev) {
    const int y = ev.my - TITLE_BAR_HEIGHT - stops_pane.get_pos().y;
    // Scrolled down by 30, a click 20 pixels below the top of the pane gives 50 / 12 = 4, the
    // fifth stop. A negative y can also round to row 0, so the test below must look at y itself.
    const int row = (y + stops_pane.get_scroll_y()) / fahrplan_gui_stats_t::ROW_HEIGHT;
    if (y < 0 || y >= stops_pane.get_client_size().y || row >= schedule->get_count()) {
        return;
    }
    if (ev.is_right_press() || ev.mx < ARROW_COLUMN_WIDTH) {
        welt->set_view_position(schedule->get_entry(row).pos);
    } else if (ev.mx < stops_pane.get_size().x - SCROLLBAR_WIDTH) {
        schedule->set_aktuell(row);
        // The click has made this stop the current one, so that is the one removed. Going back to
        // ADD means that each press of the delete button removes one stop at most.
        if (mode == DELETE) {
            schedule->remove_current();
            set_mode(ADD);
        }
    }
}

void fahrplan_gui_t::fill_line_selector() {
    line_selector.fill(*owner, schedule->get_type(), chosen_line);
}

void fahrplan_gui_t::choose_line(linehandle_t line) {
    chosen_line = line;
    if (line.is_bound()) {
        // The stops are copied into the existing object, as the list, the tools and the minimap
        // refer to it. It is still being edited, hence the unfinished mark afterwards.
        line->get_schedule()->copy_to(*schedule);
        schedule->set_finished(false);
    } else {
        // Or the unchanged stops would put the convoy straight back on its line.
        starting_line = linehandle_t();
        line_selector.set_selection(0);
    }
}

void fahrplan_gui_t::promote_to_line() {
    chosen_line = owner->get_lines().create_line(schedule->get_type());
    chosen_line->set_schedule(*schedule);
    chosen_line->get_schedule()->cleanup();
    chosen_line->get_schedule()->set_finished(true);
    // Cleaning up may have changed the line's stops, so they are copied back into the editor.
    // Otherwise check_chosen_line could find a difference and drop the new line at once.
    choose_line(chosen_line);
    fill_line_selector();
}

// Keeps the chosen line only while the edited stops match it. After a change it falls back to the
// line served at opening if the stops match that one, and to no line otherwise; undoing an edit by
// hand thus brings the first line back, but not another line chosen since. The selector is
// refilled only when the choice changes.
void fahrplan_gui_t::check_chosen_line() {
    const auto matches = [&](linehandle_t line) {
        return line.is_bound() && schedule->matches(welt, line->get_schedule());
    };
    if (matches(chosen_line)) {
        return;
    }
    const linehandle_t fallback = matches(starting_line) ? starting_line : linehandle_t();
    if (chosen_line != fallback) {
        chosen_line = fallback;
        fill_line_selector();
    }
}

void fahrplan_gui_t::draw(koord pos, koord size) {
    // The schedule tools change the copy without telling the window.
    check_chosen_line();
    refresh_stop_settings();
    gui_frame_t::draw(pos, size);
}

void fahrplan_gui_t::infowin_event(const ui_event_t* ev) {
    // The open list of lines can lie over the stops, and a press on it must not also select or
    // delete the stop beneath.
    const bool is_on_selector = cnv.is_bound() && line_selector.is_hit(ev->cx, ev->cy - TITLE_BAR_HEIGHT);
    if (ev->kind == EV_PRESS && !ev->is_wheel() && !is_on_selector) {
        click_stop_list(*ev);
    } else if (ev->is_window_opened() || ev->is_window_raised()) {
        select_schedule_tool(true);
    }
    gui_frame_t::infowin_event(ev);

    if (ev->is_window_closing()) {
        select_schedule_tool(false);
        // A tool may have changed the stops since the last draw, so the line is settled once more
        // before write_back relies on it.
        check_chosen_line();
        schedule->cleanup();
        schedule->set_finished(true);
        write_back(*schedule);
    }
}

void fahrplan_gui_t::write_back(const schedule_t& edited) {
    // The convoy may be gone or have been given another schedule while the window was open. Then
    // `source` may no longer exist, so it is only compared here and not followed.
    if (!cnv.is_bound() || cnv->get_schedule() != source) {
        return;
    }
    source->set_finished(true);
    // The edited stops need no copying in this case, because check_chosen_line has just found them
    // equal to those of the line.
    if (chosen_line.is_bound() && chosen_line != cnv->get_line()) {
        cnv->set_line(chosen_line);
        return;
    }
    if (!chosen_line.is_bound()) {
        cnv->unset_line();
        // This comparison must come before copy_to, which overwrites the old stops.
        if (edited.get_count() != source->get_count() || !source->matches(welt, &edited)) {
            welt->increment_schedule_change_counter();
        }
    }
    edited.copy_to(*source);
    cnv->apply_schedule();
}

// The unbound convoy leaves out the line controls, and it would make the write_back of the base
// return at once, so this class needs its own.
line_management_gui_t::line_management_gui_t(linehandle_t line)
    : fahrplan_gui_t(line->get_schedule(), line->get_owner(), convoihandle_t()), line(line) {
    set_name("Line Management");
    line->keep_old_schedule();
}

void line_management_gui_t::open(linehandle_t line) {
    if (line.is_bound() && open_window<line_management_gui_t>(magic_of(line.get()), line) == nullptr) {
        line->get_schedule()->set_finished(true);
    }
}

void line_management_gui_t::write_back(const schedule_t& edited) {
    // The handle is tested because the line can be deleted while its editor is open.
    if (line.is_bound()) {
        line->set_schedule(edited);
        line->get_owner()->get_lines().update_line(line);
    }
}

void open_schedule_window(schedule_t* schedule, spieler_t* owner, convoihandle_t cnv) {
    if (open_window<fahrplan_gui_t>(magic_of(schedule), schedule, owner, cnv) == nullptr) {
        // With no editor to finish it, the convoy would wait for ever.
        schedule->set_finished(true);
    }
}
