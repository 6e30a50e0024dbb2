#pragma once

#include <cstdint>

#include "foundation/dataobj/koord.h"
#include "platform/krvsys.h"

enum event_kind_t : int32_t {
    EV_NONE = 0,
    EV_KEY = 1,     // code: key_code_t or a character
    EV_PRESS = 2,   // code: mouse_button_t
    EV_RELEASE = 3, // code: mouse_button_t
    EV_MOVE = 4,
    EV_DRAG = 5,   // code: the buttons held
    EV_REPEAT = 6, // the left button is still held
    EV_WINDOW = 7, // code: window_code_t
    EV_RESIZE = 8,
    EV_MIN_SIZE = 9,
    EV_NEXT_PREV = 10, // code: gadget_code_t
    EV_ZOOM = 11,      // code: the new raster width
    EV_SYSTEM = 254,   // code: system_code_t
};

enum window_code_t : int32_t { WINDOW_OPENED = 1, WINDOW_CLOSING = 2, WINDOW_RAISED = 3 };
enum gadget_code_t : int32_t { NEXT_WINDOW = 1, PREVIOUS_WINDOW = 2 };

/// One input or one notice of the window manager, as windows, widgets and the world receive it.
struct ui_event_t {
    event_kind_t kind = EV_NONE;
    int32_t code = 0;
    int32_t mx = 0; // the pointer
    int32_t my = 0;
    int32_t cx = 0; // the pointer at the last button press
    int32_t cy = 0;
    int32_t button_state = 0;
    int32_t key_mod = 0;

    bool is(event_kind_t wanted_kind, int32_t wanted_code) const { return kind == wanted_kind && code == wanted_code; }
    bool is_left_press() const { return is(EV_PRESS, MOUSE_LEFT); }
    bool is_left_release() const { return is(EV_RELEASE, MOUSE_LEFT); }
    bool is_left_drag() const { return is(EV_DRAG, MOUSE_LEFT); }
    bool is_left_repeat() const { return is(EV_REPEAT, MOUSE_LEFT); }
    bool is_right_press() const { return is(EV_PRESS, MOUSE_RIGHT); }
    bool is_right_release() const { return is(EV_RELEASE, MOUSE_RIGHT); }
    bool is_right_drag() const { return is(EV_DRAG, MOUSE_RIGHT); }
    bool is_wheel_up() const { return is(EV_PRESS, MOUSE_WHEEL_UP); }
    bool is_wheel_down() const { return is(EV_PRESS, MOUSE_WHEEL_DOWN); }
    bool is_wheel() const { return is_wheel_up() || is_wheel_down(); }
    bool is_window_opened() const { return is(EV_WINDOW, WINDOW_OPENED); }
    bool is_window_closing() const { return is(EV_WINDOW, WINDOW_CLOSING); }
    bool is_window_raised() const { return is(EV_WINDOW, WINDOW_RAISED); }
    /// Meant for a whole window rather than for what lies under the pointer.
    bool is_notice() const { return kind == EV_WINDOW || kind == EV_RESIZE || kind == EV_MIN_SIZE; }
    bool is_quit() const { return is(EV_SYSTEM, SYSTEM_QUIT); }

    /// The same event as seen by something whose top-left corner lies at `origin`.
    ui_event_t relative_to(koord origin) const {
        return {kind, code, mx - origin.x, my - origin.y, cx - origin.x, cy - origin.y, button_state, key_mod};
    }
};

void wait_for_event(ui_event_t* ev);
/// Never waits: with no input the event is EV_NONE or a repeat.
void poll_for_event(ui_event_t* ev);
/// Translates the pending system event and leaves it pending.
void fill_event_from_system(ui_event_t* ev);

/// Moves the remembered press position, so that a drag keeps its reference point on something that has moved.
void change_drag_start(int dx, int dy);
/// The key_modifier_t bits of the last event.
int32_t get_modifier_state();
