/*
 * Turns the platform layer's pending raw event into a ui_event_t. Waiting and polling share one
 * path: fetch, translate, then clear, so that a raw event is not delivered twice. The held
 * buttons, the last press position, the modifiers and the repeat timer outlive each call, because
 * a drag or a repeat can only be told from earlier events.
 */
#include "display/events.h"

namespace {

constexpr int32_t FIRST_REPEAT_MS = 400;
constexpr int32_t NEXT_REPEAT_MS = 100;

int32_t buttons_held = 0;
int32_t press_x = -1;
int32_t press_y = -1;
int32_t modifiers = 0;
uint32_t repeat_stamp = 0;
int32_t repeat_interval = FIRST_REPEAT_MS;

void translate_button(const system_event_t& raw, ui_event_t& ev) {
    buttons_held = raw.mb;
    if (raw.code >= SYSTEM_LEFT_UP && raw.code <= SYSTEM_MIDDLE_UP) {
        ev.kind = EV_RELEASE;
        // The shift needs the system's button codes and the MOUSE_ bits to run in the same order.
        ev.code = MOUSE_LEFT << (raw.code - SYSTEM_LEFT_UP);
        buttons_held &= ~ev.code;
        return;
    }

    ev.kind = EV_PRESS;
    ev.cx = press_x = raw.mx;
    ev.cy = press_y = raw.my;
    // Wheel turns return before buttons_held is touched, so they never count as a held button or
    // start a repeat.
    if (raw.code == SYSTEM_WHEEL_UP || raw.code == SYSTEM_WHEEL_DOWN) {
        ev.code = raw.code == SYSTEM_WHEEL_UP ? MOUSE_WHEEL_UP : MOUSE_WHEEL_DOWN;
        return;
    }
    ev.code = MOUSE_LEFT << (raw.code - SYSTEM_LEFT_DOWN);
    buttons_held |= ev.code;
    if (ev.code == MOUSE_LEFT) {
        repeat_stamp = dr_time();
        repeat_interval = FIRST_REPEAT_MS;
    }
}

/// A repeat only takes the place of events that the next one makes good.
void repeat_when_due(ui_event_t& ev) {
    if (buttons_held != MOUSE_LEFT || (ev.kind != EV_NONE && ev.kind != EV_MOVE && ev.kind != EV_DRAG)) {
        return;
    }
    const uint32_t now = dr_time();
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (static_cast<int32_t>(now - repeat_stamp) > repeat_interval) {
        repeat_stamp = now;
        repeat_interval = NEXT_REPEAT_MS;
        ev.kind = EV_REPEAT;
        ev.code = MOUSE_LEFT;
    }
}

} // namespace

void fill_event_from_system(ui_event_t* ev) {
    const system_event_t& raw = dr_pending_event();
    modifiers = raw.key_mod;
    *ev = {.mx = raw.mx, .my = raw.my, .cx = press_x, .cy = press_y, .key_mod = modifiers};

    switch (raw.type) {
    case system_event_type_t::BUTTON:
        translate_button(raw, *ev);
        break;
    case system_event_type_t::KEY:
        ev->kind = EV_KEY;
        ev->code = raw.code;
        break;
    case system_event_type_t::MOVE:
        ev->kind = buttons_held != 0 ? EV_DRAG : EV_MOVE;
        ev->code = buttons_held;
        break;
    case system_event_type_t::SYSTEM:
        ev->kind = EV_SYSTEM;
        ev->code = raw.code;
        break;
    case system_event_type_t::NONE:
        break;
    }
    repeat_when_due(*ev);
    // Filled in last, since translate_button may just have changed the buttons.
    ev->button_state = buttons_held;
}

void wait_for_event(ui_event_t* ev) {
    dr_wait_events();
    fill_event_from_system(ev);
    dr_clear_event();
}

void poll_for_event(ui_event_t* ev) {
    dr_poll_events();
    fill_event_from_system(ev);
    dr_clear_event();
}

void change_drag_start(int dx, int dy) {
    press_x += dx;
    press_y += dy;
}

int32_t get_modifier_state() {
    return modifiers;
}
