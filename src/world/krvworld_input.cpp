/*
 * Turns keys, clicks, wheel turns and pointer moves into actions on the world.
 * handle_world_event() passes keys to handle_key() and left clicks to click_with_tool(), while
 * move_cursor() and scroll_by_drag() take pointer events on their own. Each player's tool sits in
 * selected_tool: set_tool() handles the wish of a user, activate_tool() makes the change. In a
 * network game both may end in ask_server() instead.
 */
#include <optional>

#include "besch/sound_besch.h"
#include "construction/tools/krvmenu.h"
#include "display/events.h"
#include "display/krvgraph16.h"
#include "gui/windows.h"
#include "map/dings/zeiger.h"
#include "world/cursor_picking.h"
#include "world/interrupt.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

namespace {

void play_slot_sound(sound_slot_t slot) {
    play_sound_effect(sound_besch_t::get_compatible_sound_id(slot));
}

/// The digits lie as on the number pad, and point in the directions of the screen.
std::optional<koord> view_step_for(int32_t key) {
    switch (key) {
    case '9':
        return koord::north;
    case '1':
        return koord::south;
    case '3':
        return koord::east;
    case '7':
        return koord::west;
    case '2':
    case KEY_DOWN:
        // Down on the screen is a diagonal on the map, so both coordinates change; the digits 1,
        // 3, 7 and 9 follow one map axis.
        return koord::south + koord::east;
    case '4':
    case KEY_LEFT:
        return koord::south + koord::west;
    case '6':
    case KEY_RIGHT:
        return koord::north + koord::east;
    case '8':
    case KEY_UP:
        return koord::north + koord::west;
    default:
        return std::nullopt;
    }
}

} // namespace

void karte_t::handle_world_event(const ui_event_t& event) {
    if (event.kind == EV_KEY) {
        handle_key(event);
    } else if (event.is_left_release()) {
        click_with_tool();
    } else if (event.is_wheel() && step_zoom(event.is_wheel_up())) {
        set_dirty();
    }
    frame_interrupt_check();
}

void karte_t::handle_key(const ui_event_t& event) {
    const int32_t key = event.code;
    // With the control key, backspace and return are the shortcuts control-H and control-M.
    const bool control = (event.key_mod & MODIFIER_CONTROL) != 0;
    // A key that gets past this point and matches nothing below opens the key help, so these must
    // end here.
    if (key == 0 || (key == KEY_RETURN && !control)) {
        return;
    }
    if (key == KEY_BACKSPACE && !control) {
        play_slot_sound(SOUND_SLOT_CLICK);
        destroy_all_windows();
    } else if (key == KEY_ESCAPE || key == KEY_DELETE) {
        destroy_top_window();
    } else if (const std::optional<koord> view_step = view_step_for(key)) {
        // Digits and arrows are tried before the tools, so a tool bound to one of them is not
        // reached; 5 gives no step and goes on.
        view_position += *view_step;
        set_dirty();
    } else if (key == KEY_F1) {
        set_tool(werkzeug_t::dialog_tools[DIALOG_HELP], get_active_player());
    } else if (werkzeug_t* tool = werkzeug_t::find_by_key(static_cast<uint16_t>(key))) {
        set_tool(tool, get_active_player());
    } else {
        open_help_window("keys.txt", MAGIC_KEY_HELP);
    }
}

void karte_t::click_with_tool() {
    const koord3d pos = cursor->get_pos();
    if (!pos.is_valid()) {
        return;
    }
    werkzeug_t& tool = *selected_tool[active_player_slot];
    // In a network game the tools ignore the view, so a click on what it hides must end here. Only a tunnel is dug
    // towards such a place.
    const grund_t* const ground = ground_at(pos);
    if (umgebung_t::network_mode && ground != nullptr && !ground->is_visible() &&
        tool.get_tool_id() != (GENERAL_TOOL_BIT | TOOL_TUNNEL)) {
        return;
    }
    // Null means success, and an empty string is a refusal without sound or message. A request to
    // the server leaves it null, so the success sound comes with the click, before any answer.
    const char* refusal = nullptr;
    if (umgebung_t::network_mode && !tool.work_runs_local()) {
        ask_server(tool, tool_command_t::action_t::WORK);
    } else {
        refusal = tool.work(this, get_active_player(), pos);
    }
    if (refusal == nullptr) {
        play_sound_effect(tool.get_success_sound());
    } else if (*refusal != '\0') {
        play_slot_sound(SOUND_SLOT_ERROR);
        show_symbol_message(refusal, WINDOW_TIMED);
    }
}

// When the start of a tool must go through the server, selected_tool stays as it is here; it
// changes once run_command() calls activate_tool().
void karte_t::set_tool(werkzeug_t* tool, spieler_t* sp) {
    if (umgebung_t::network_mode && !tool->init_runs_local()) {
        ask_server(*tool, tool_command_t::action_t::INIT);
        return;
    }
    // Read before activate_tool() overwrites the slot, so that choosing the same tool again makes
    // no click.
    const werkzeug_t* former_tool = selected_tool[sp2num(sp)];
    if (activate_tool(*tool, sp) && tool != former_tool) {
        play_slot_sound(SOUND_SLOT_CLICK);
    }
}

// The new tool starts before the former one ends, so a failed init() leaves the former selected
// and without exit(). Starting the selected tool again skips exit().
bool karte_t::activate_tool(werkzeug_t& tool, spieler_t* sp) {
    if (!tool.init(this, sp)) {
        return false;
    }
    set_dirty();
    werkzeug_t*& selected = selected_tool[sp2num(sp)];
    if (selected != &tool) {
        selected->exit(this, sp);
    }
    if (sp == get_active_player()) {
        show_tool_at_cursor(tool);
    }
    selected = &tool;
    return true;
}

void karte_t::show_tool_at_cursor(const werkzeug_t& tool) {
    // Lifting the cursor off the map and putting it back renews its marks.
    const koord3d pos = cursor->get_pos();
    cursor->change_pos(koord3d::invalid);
    cursor->set_image(tool.get_cursor());
    cursor->set_yoff(tool.get_cursor_lift());
    if (!cursor->take_area_kept()) {
        cursor->set_area(koord(1, 1), false);
        cursor->take_area_kept();
    }
    cursor->change_pos(pos);
    drag_state = false;
}

void karte_t::move_cursor(const ui_event_t& event) {
    if (!cursor) {
        return;
    }
    const std::optional<picked_ground_t> picked = pick_ground(*this, koord(event.mx, event.my), cursor->get_yoff());
    if (!picked) {
        return;
    }
    cursor->set_side(picked->side);
    const koord3d previous_pos = cursor->get_pos();
    // A press or release on the same square still goes on to the tool; a small move within the
    // square does not.
    if (picked->pos == previous_pos && event.button_state == last_button_state) {
        return;
    }
    last_button_state = event.button_state;
    cursor->change_pos(picked->pos);
    if (!umgebung_t::network_mode) {
        tell_tool_of_move(event, previous_pos);
    }
    if (event.button_state == 0) {
        restart_ambient_sound();
    }
}

// A drag from (4,4) to (5,4) first reports (4,4), then (5,4); later events of that drag report
// just the new place.
void karte_t::tell_tool_of_move(const ui_event_t& event, koord3d previous_pos) {
    werkzeug_t& tool = *selected_tool[active_player_slot];
    if (event.button_state == 0) {
        drag_state = false;
        tool.move(this, get_active_player(), 0, cursor->get_pos());
    } else if (event.kind == EV_DRAG) {
        // The drag began where the cursor stood before.
        if (!drag_state && ist_in_kartengrenzen(previous_pos.get_2d())) {
            tool.move(this, get_active_player(), MOUSE_LEFT, previous_pos);
        }
        drag_state = true;
        tool.move(this, get_active_player(), MOUSE_LEFT, cursor->get_pos());
    }
}

// With a raster of 64, a speed of 1 and no offsets, dragging 70 right and 20 down gives x = -70
// and y = -20, so columns = -1 and rows = (-20 - 16) / 32 = -1. The view moves by (2,0) and keeps
// the offsets -6 and 12.
void karte_t::scroll_by_drag(const ui_event_t& event) {
    const int raster = display_get_raster_width();

    // Whole squares move the view position; the rest stays in the pixel offsets.
    const int x = view_x_offset - (event.mx - event.cx) * umgebung_t::scroll_speed;
    const int columns = x / raster;
    const int y = view_y_offset - (event.my - event.cy) * umgebung_t::scroll_speed;
    const int rows = (y + (view_y_offset > 0 ? raster / 4 : -raster / 4)) / (raster / 2);
    set_view_offset(view_position + koord(-columns - rows, columns - rows), x % raster, y - rows * (raster / 2));

    // The pointer goes back to the point from which the distance is measured, so the next event
    // does not count the same movement twice.
    if (event.mx != event.cx || event.my != event.cy) {
        display_move_pointer(event.cx, event.cy);
    }
}
