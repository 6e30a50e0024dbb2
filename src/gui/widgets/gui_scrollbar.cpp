/*
 * Maps an offset into a longer content onto a knob on a track, and pointer movement back onto the
 * offset. User scrolling ends in scroll_by, which clamps the offset, tells the listeners and then
 * places the knob. The setters go straight to reposition_knob, which tells the listeners only when
 * it had to cut the offset. Offsets and sizes of the content are in its own units; reposition_knob
 * turns them into pixels and drag_knob does the reverse.
 */
#include "gui/widgets/gui_scrollbar.h"

#include <algorithm>

#include "display/krvgraph16.h"

namespace {

constexpr int THICKNESS = 10;
/// An arrow and the gap between it and the track.
constexpr int TRACK_INSET = 12;
/// A very long content must still leave something to take hold of.
constexpr int MIN_KNOB_LENGTH = 6;

} // namespace

scrollbar_t::scrollbar_t(orientation_t orientation) : horizontal(orientation == orientation_t::HORIZONTAL) {
    back_arrow.set_typ(horizontal ? button_t::ARROW_LEFT : button_t::ARROW_UP);
    forward_arrow.set_typ(horizontal ? button_t::ARROW_RIGHT : button_t::ARROW_DOWN);
    knob.set_typ(button_t::SCROLLBAR_KNOB);
    scrollbar_t::set_size(oriented(40, THICKNESS));
}

koord scrollbar_t::oriented(int along_bar, int across_bar) const {
    return horizontal ? koord(along_bar, across_bar) : koord(across_bar, along_bar);
}

int scrollbar_t::track_length() const {
    return std::max(along(get_size().x, get_size().y) - 2 * TRACK_INSET, 0);
}

int32_t scrollbar_t::max_offset() const {
    // 0 when everything fits; 50 visible out of 200 leaves 150.
    return std::max(knob_area - knob_size, 0);
}

void scrollbar_t::set_size(koord size) {
    gui_komponente_t::set_size(size);
    reposition_knob();
}

void scrollbar_t::set_knob(int32_t size, int32_t area) {
    // At least 1 each, which keeps the divisor in reposition_knob above zero.
    knob_size = std::max(size, 1);
    knob_area = std::max(area, 1);
    reposition_knob();
}

void scrollbar_t::set_knob_offset(int32_t offset) {
    knob_offset = std::max(offset, 0);
    reposition_knob();
}

void scrollbar_t::reposition_knob() {
    if (knob_offset > max_offset()) {
        // Reached when the content shrinks or the visible part grows, for instance, so listeners
        // learn of a change that no scrolling caused.
        knob_offset = max_offset();
        call_listeners(knob_offset);
    }
    // A track of 76 pixels for 200 units gives 0.38: a visible 50 makes a knob of 19 pixels, and
    // offset 100 puts it 38 pixels along.
    const float ratio = static_cast<float>(track_length()) / static_cast<float>(std::max(knob_area, knob_size));
    const auto to_pixels = [ratio](int32_t amount) { return static_cast<int>(amount * ratio + 0.5F); };
    const int length = std::min(std::max(to_pixels(knob_size), MIN_KNOB_LENGTH), track_length());

    forward_arrow.set_pos(oriented(along(get_size().x, get_size().y) - ARROW_SIZE, 0));
    // Without the inner min, a knob lengthened to the minimum could stick out past the end of the
    // track.
    knob.set_pos(oriented(TRACK_INSET + std::min(to_pixels(knob_offset), track_length() - length), 0));
    knob.set_size(oriented(length, THICKNESS));
}

void scrollbar_t::scroll_by(int32_t amount) {
    knob_offset = std::clamp(knob_offset + amount, 0, max_offset());
    call_listeners(knob_offset);
    reposition_knob();
}

void scrollbar_t::drag_knob(int pixels) {
    // On a 76-pixel track for 200 units, 10 pixels are 26 units. The product is formed in 64 bits
    // so that a long content does not overflow it.
    const auto amount = static_cast<int32_t>(int64_t{pixels} * knob_area / std::max(track_length(), 1));
    // Returning with the press position unchanged lets movements too small for one unit add up.
    if (std::clamp(knob_offset + amount, 0, max_offset()) == knob_offset) {
        return;
    }
    const koord old_pos = knob.get_pos();
    scroll_by(amount);
    // The press position moves with the knob, which so stays under the pointer.
    const koord moved = knob.get_pos() - old_pos;
    change_drag_start(moved.x, moved.y);
}

void scrollbar_t::press(const ui_event_t& ev) {
    for (button_t* const button : {&back_arrow, &forward_arrow, &knob}) {
        button->set_pressed(button->is_hit(ev.cx, ev.cy));
    }
    if (back_arrow.is_pressed()) {
        scroll_by(-knob_scroll_amount);
    } else if (forward_arrow.is_pressed()) {
        scroll_by(knob_scroll_amount);
    } else if (!knob.is_pressed() && ev.is_left_press()) {
        // Only the first press on the bare track pages by the visible amount; repeats there do
        // nothing.
        const bool before_knob = along(ev.cx, ev.cy) < along(knob.get_pos().x, knob.get_pos().y);
        scroll_by(before_knob ? -knob_size : knob_size);
    }
}

void scrollbar_t::infowin_event(const ui_event_t* ev) {
    if (ev->is_wheel() && !horizontal) {
        scroll_by(ev->is_wheel_up() ? -knob_scroll_amount : knob_scroll_amount);
    } else if (ev->is_left_press() || ev->is_left_repeat()) {
        press(*ev);
    } else if (ev->is_left_drag() && knob.is_hit(ev->cx, ev->cy)) {
        // Measured from the press position, which drag_knob shifts along with the knob so that the
        // hit test holds for the next drag event too.
        drag_knob(along(ev->mx - ev->cx, ev->my - ev->cy));
    } else if (ev->is_left_release()) {
        for (button_t* const button : {&back_arrow, &forward_arrow, &knob}) {
            button->set_pressed(false);
        }
    }
}

void scrollbar_t::draw(koord offset) {
    const koord at = offset + get_pos();
    const koord track_pos = at + oriented(TRACK_INSET, 0);
    const koord track_size = oriented(track_length(), THICKNESS);
    display_fill_rect_clip(track_pos.x, track_pos.y, track_size.x, track_size.y, COLOR_WINDOW);
    back_arrow.draw(at);
    forward_arrow.draw(at);
    if (track_length() >= MIN_KNOB_LENGTH) {
        knob.draw(at);
    }
}
