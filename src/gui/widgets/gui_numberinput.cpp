/*
 * Keeps a number and the text of its input field in step while the user types, presses the arrows
 * or turns the wheel. These inputs go through step_to, which drops unchanged numbers, and
 * change_to, which stores the number with set_value and tells the listeners if it is within the
 * limits. The text focus decides how strict set_value is: with it, an out-of-range number may
 * stand; without it, the number is clamped.
 */
#include "gui/widgets/gui_numberinput.h"

#include <algorithm>
#include <array>
#include <bit>
#include <ranges>

#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "gui/krvwin.h"

namespace {

constexpr size_t TEXT_SIZE = 20;
constexpr int FIELD_INSET = 14;
constexpr std::array<int64_t, 7> PERCENTAGE_STOPS = {0, 1, 5, 10, 20, 50, 100};

} // namespace

gui_numberinput_t::gui_numberinput_t() {
    set_takes_focus();
    textinput.set_pos({FIELD_INSET, -2});
    textinput.set_align(TEXT_RIGHT);
    textinput.set_color(COLOR_WHITE);
    textinput.set_text(&textbuffer, TEXT_SIZE);
    textinput.on_action([this] { change_to(typed_value()); });
    bt_left.init(button_t::REPEAT_ARROW_LEFT, "", {0, -1});
    bt_left.on_action([this] { step_to(previous_value()); });
    bt_right.init(button_t::REPEAT_ARROW_RIGHT, "", {0, -1});
    bt_right.on_action([this] { step_to(next_value()); });
}

void gui_numberinput_t::init(int32_t new_value, int32_t new_min, int32_t new_max, int32_t new_step_mode, bool wrap) {
    // The limits come first, because set_value clamps against them.
    set_limits(new_min, new_max);
    set_value(new_value);
    step_mode = new_step_mode;
    wrapping = wrap;
}

void gui_numberinput_t::set_limits(int32_t new_min, int32_t new_max) {
    min = new_min;
    max = std::max(new_min, new_max);
}

void gui_numberinput_t::set_size(koord size) {
    gui_komponente_t::set_size(size);
    textinput.set_size({size.x - 2 * FIELD_INSET, size.y});
    bt_right.set_pos({size.x - ARROW_SIZE, -1});
}

int32_t gui_numberinput_t::limited(int64_t candidate) const {
    return static_cast<int32_t>(std::clamp<int64_t>(candidate, min, max));
}

int32_t gui_numberinput_t::typed_value() const {
    return leading_int(textbuffer);
}

int32_t gui_numberinput_t::get_value() const {
    return limited(value);
}

void gui_numberinput_t::set_value(int32_t new_value) {
    // On the way to a valid number the user may well pass through invalid ones.
    value = has_focus(&textinput) ? new_value : limited(new_value);
    // Text that already reads as this number is left alone, so that typing is not disturbed.
    if (textbuffer.empty() || typed_value() != value) {
        textbuffer = std::to_string(value);
        textinput.set_text(&textbuffer, TEXT_SIZE);
    }
    textinput.set_color(check_value(value) ? COLOR_WHITE : COLOR_RED);
}

void gui_numberinput_t::change_to(int32_t new_value) {
    set_value(new_value);
    if (check_value(value)) {
        call_listeners(value);
    }
}

void gui_numberinput_t::step_to(int32_t new_value) {
    if (new_value != value) {
        change_to(new_value);
    }
}

int32_t gui_numberinput_t::next_value() const {
    if (value >= max) {
        // Only a value exactly at the limit wraps; one typed beyond it returns to the limit first.
        return wrapping && value == max ? min : max;
    }
    // 64 bits, since the span between the limits or a step past them can exceed 32 bits; limited
    // then brings the result back into range.
    const int64_t current = value;
    const int64_t range = int64_t{max} - min;
    switch (step_mode) {
    case STEP_PERCENTAGES:
        // With limits 0 and 200 the stops are 0, 2, 10, 20, 40, 100 and 200, so 10 goes to 20.
        // Stops that coincide in a narrow range are passed over by the strict comparison.
        for (const int64_t percent : PERCENTAGE_STOPS) {
            if (const int64_t stop = min + range * percent / 100; stop > current) {
                return limited(stop);
            }
        }
        return max;
    case STEP_POWERS_OF_TWO:
        // The next power above the value: 5 gives 8, and 8 gives bit_ceil(9) = 16. Zero and
        // negative values give 1 before limiting.
        return limited(static_cast<int64_t>(std::bit_ceil<uint64_t>(std::max<int64_t>(current + 1, 1))));
    case STEP_HUNDREDTH:
        return limited(current + std::max<int64_t>(range / 100, 1));
    default:
        // Goes up to a multiple of the step: with a step of 25, 30 gives 55 / 25 * 25 = 50.
        return limited((current + step_mode) / step_mode * step_mode);
    }
}

int32_t gui_numberinput_t::previous_value() const {
    if (value <= min) {
        return wrapping && value == min ? max : min;
    }
    const int64_t current = value;
    const int64_t range = int64_t{max} - min;
    switch (step_mode) {
    case STEP_PERCENTAGES:
        for (const int64_t percent : std::views::reverse(PERCENTAGE_STOPS)) {
            if (const int64_t stop = min + range * percent / 100; stop < current) {
                return limited(stop);
            }
        }
        return min;
    case STEP_POWERS_OF_TWO:
        // Both 5 and 8 give 4. From 1 downwards there is no lower power, and the unsigned
        // conversion needs a positive number, hence the minimum.
        return current > 1 ? limited(static_cast<int64_t>(std::bit_floor<uint64_t>(current - 1))) : min;
    case STEP_HUNDREDTH:
        return limited(current - std::max<int64_t>(range / 100, 1));
    default:
        return limited(current - step_mode);
    }
}

bool gui_numberinput_t::accepts_key(int32_t code) const {
    static constexpr std::array<int32_t, 8> EDITING_KEYS = {KEY_BACKSPACE, KEY_RETURN, KEY_ESCAPE, KEY_DELETE,
                                                            KEY_RIGHT,     KEY_LEFT,   KEY_HOME,   KEY_END};
    return (code >= '0' && code <= '9') || (code == '-' && min < 0) || std::ranges::count(EDITING_KEYS, code) > 0;
}

void gui_numberinput_t::infowin_event(const ui_event_t* ev) {
    if (ev->is_left_press() || ev->is_left_drag() || ev->is_left_repeat() || ev->is_left_release()) {
        for (button_t* const arrow : {&bt_left, &bt_right}) {
            // Tests where the button went down, so a drag or release still reaches its arrow after
            // the pointer has left it.
            if (arrow->is_hit(ev->cx, ev->cy)) {
                request_focus(&textinput);
                arrow->deliver(*ev);
                return;
            }
        }
    }
    if (ev->is_wheel()) {
        request_focus(&textinput);
        step_to(ev->is_wheel_up() ? next_value() : previous_value());
    } else if (ev->kind != EV_KEY) {
        textinput.deliver(*ev);
    } else if (accepts_key(ev->code)) {
        // The field handles the key first, because typed_value reads the text that it edits.
        textinput.deliver(*ev);
        step_to(typed_value());
    }
}

void gui_numberinput_t::draw(koord offset) {
    // Once the focus is gone, a number left out of range is clamped and an empty field filled
    // again, without telling the listeners.
    if (!has_focus(&textinput) && (!check_value(value) || textbuffer.empty())) {
        set_value(value);
    }
    const koord at = offset + get_pos();
    bt_left.draw(at);
    textinput.draw(at);
    bt_right.draw(at);
    if (is_under_pointer(offset)) {
        set_tooltip_at_pointer(translator::format("enter a value between %i and %i", min, max));
    }
}
