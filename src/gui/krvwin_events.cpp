// Decides which window an event belongs to, and what its title bar and corner make of it.

#include <ranges>

#include "display/krvgraph16.h"
#include "gui/ticker.h"
#include "gui/window_list.h"
#include "world/krvworld.h"

using namespace window_layer;

namespace {

constexpr int RESIZE_CORNER_SIZE = 12;

/// From the press on a window's corner to the next release, wherever the pointer goes meanwhile.
bool resizing = false;

ui_event_t retyped(ui_event_t ev, event_kind_t kind, int32_t code) {
    ev.kind = kind;
    ev.code = code;
    return ev;
}

bool is_on_title_bar(const window_entry_t& entry, int y) {
    return y >= entry.pos.y && y < entry.pos.y + TITLE_BAR_HEIGHT;
}

void press_gadget(window_entry_t& entry, gadget_t gadget, const ui_event_t& ev) {
    switch (gadget) {
    case gadget_t::CLOSE:
        entry.close_pressed = true;
        break;
    case gadget_t::HELP:
        open_help_window(entry.gui->get_help_file());
        break;
    case gadget_t::MIN_SIZE:
        entry.send(retyped(ev, EV_MIN_SIZE, 0));
        break;
    case gadget_t::PREVIOUS:
        entry.send(retyped(ev, EV_NEXT_PREV, PREVIOUS_WINDOW));
        break;
    case gadget_t::NEXT:
        entry.send(retyped(ev, EV_NEXT_PREV, NEXT_WINDOW));
        break;
    case gadget_t::NONE:
        break;
    }
}

void handle_title_bar(const entry_ptr& entry, const ui_event_t& ev) {
    const gadget_t gadget = gadget_at(*entry, ev.cx);
    if (ev.is_left_press()) {
        press_gadget(*entry, gadget, ev);
    } else if (gadget == gadget_t::CLOSE && ev.is_left_release()) {
        entry->close_pressed = false;
        if (is_on_title_bar(*entry, ev.my) && gadget_at(*entry, ev.mx) == gadget_t::CLOSE) {
            destroy_window(entry->gui);
        }
    } else if (gadget == gadget_t::NONE && ev.is_left_drag()) {
        raise_window_at(entry);
        drag_window(*entry, ev);
    } else if (gadget == gadget_t::NONE && ev.is_right_press()) {
        entry->rolled_up = !entry->rolled_up;
        entry->mark_dirty();
    }
}

void handle_body(window_entry_t& entry, const ui_event_t& screen_event) {
    const ui_event_t ev = screen_event.relative_to(entry.pos);
    const koord size = entry.gui->get_windowsize();
    const bool in_corner = ev.mx > size.x - RESIZE_CORNER_SIZE && ev.my > size.y - RESIZE_CORNER_SIZE;
    // A drag that began elsewhere, on a scrollbar for one, may pass through the corner without resizing.
    const bool resizes = ev.is_left_press() ? in_corner : resizing && ev.is_left_drag();
    if (resizes && entry.gui->get_resizemode() != resize_mode_t::FIXED) {
        resizing = true;
        entry.mark_dirty();
        entry.send(retyped(ev, EV_RESIZE, 0));
    } else {
        entry.send(ev);
    }
}

/// Events belong to the window under the last press, so a drag and its release end up where they began.
bool offer_to_window(const entry_ptr& entry, const ui_event_t& ev) {
    if (entry->closing || !entry->gui->is_hit(ev.cx - entry->pos.x, ev.cy - entry->pos.y)) {
        return false;
    }
    const bool on_title_bar = is_on_title_bar(*entry, ev.cy);
    if (entry->rolled_up && !on_title_bar) {
        return false;
    }

    const window_entry_t::busy_scope_t scope(*entry);
    if (ev.is_left_press()) {
        raise_window_at(entry);
    }
    if (on_title_bar) {
        handle_title_bar(entry, ev);
    } else if (!entry->closing) {
        handle_body(*entry, ev);
    }
    return true;
}

/// The topmost window that takes the event; null when none does.
entry_ptr offer_to_windows(const ui_event_t& ev) {
    const std::vector<entry_ptr> windows = open_windows();
    for (const entry_ptr& entry : std::views::reverse(windows)) {
        if (offer_to_window(entry, ev)) {
            return entry;
        }
    }
    return nullptr;
}

/// Only a key that a field acts on is kept from the world.
bool offer_key(const ui_event_t& ev) {
    take_key_kept();
    const std::vector<entry_ptr> windows = open_windows();
    // A dialog that a shortcut has opened does not lie under the last press.
    if (ev.code != KEY_ESCAPE && is_text_focus_held() && !windows.empty() && windows.back()->awaits_typing) {
        windows.back()->send(ev);
    } else {
        offer_to_windows(ev);
    }
    return take_key_kept();
}

bool offer_to_ticker(const ui_event_t& ev) {
    const int bottom = display_get_height() - STATUS_BAR_HEIGHT;
    const auto is_on_strip = [bottom](int y) { return y > bottom - TICKER_HEIGHT && y <= bottom; };
    if (!is_ticker_shown() || !ev.is_left_release() || !is_on_strip(ev.my) || !is_on_strip(ev.cy)) {
        return false;
    }
    karte_t* const welt = get_window_world();
    const koord pos = ticker_get_pos();
    if (welt != nullptr && welt->ist_in_kartengrenzen(pos)) {
        welt->show_square(pos);
    }
    return true;
}

bool offer_to_menu_bar(const ui_event_t& ev) {
    gui_fenster_t* const menu = main_menu_window();
    if (menu == nullptr || ev.my >= main_menu_height()) {
        return false;
    }
    // The palette's title bar lies above the screen.
    const ui_event_t own = ev.relative_to({0, -TITLE_BAR_HEIGHT});
    menu->infowin_event(&own);
    return true;
}

/// Who took the last press. What follows it up to the release is theirs alone, even once they have closed: it reaches
/// neither what lies below nor the world. Whoever drags a window or the map too far up does not mean the tool that the
/// pointer ends on, and a release on a close box whose window has timed out meanwhile does not click the map.
struct press_taker_t {
    bool menu_bar = false;
    entry_ptr window;
};
press_taker_t press_taker;

bool follows_press(const ui_event_t& ev) {
    return ev.kind == EV_DRAG || ev.kind == EV_REPEAT || ev.kind == EV_RELEASE;
}

bool offer_to_press_taker(const ui_event_t& ev) {
    if (press_taker.menu_bar) {
        offer_to_menu_bar(ev);
        return true;
    }
    if (press_taker.window) {
        offer_to_window(press_taker.window, ev);
        return true;
    }
    return false;
}

bool offer_press(const ui_event_t& ev) {
    std::ranges::for_each(open_windows(), [](const entry_ptr& entry) { entry->awaits_typing = false; });
    if (ev.is_wheel()) {
        return offer_to_menu_bar(ev) || offer_to_windows(ev) != nullptr;
    }
    press_taker = {};
    press_taker.menu_bar = offer_to_menu_bar(ev);
    if (!press_taker.menu_bar) {
        press_taker.window = offer_to_windows(ev);
    }
    return press_taker.menu_bar || press_taker.window != nullptr;
}

bool offer_pointer_event(const ui_event_t& ev) {
    if (ev.kind == EV_PRESS) {
        return offer_press(ev);
    }
    if (follows_press(ev)) {
        return offer_to_press_taker(ev) || offer_to_ticker(ev);
    }
    return offer_to_menu_bar(ev) || offer_to_windows(ev) != nullptr;
}

} // namespace

void poll_window_event(ui_event_t* ev) {
    poll_for_event(ev);
    if (ev->is(EV_SYSTEM, SYSTEM_RESIZE)) {
        display_resize(ev->mx, ev->my);
        ticker_redraw();
        ev->kind = EV_NONE;
    }
}

bool dispatch_window_event(ui_event_t* ev) {
    if (ev->is_left_release()) {
        resizing = false;
    }
    bool taken = false;
    if (ev->kind == EV_KEY) {
        taken = offer_key(*ev);
    } else if (ev->kind != EV_NONE && ev->kind != EV_SYSTEM) {
        taken = offer_pointer_event(*ev);
    }
    process_kill_list();
    return taken;
}
