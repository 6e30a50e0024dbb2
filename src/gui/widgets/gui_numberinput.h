#pragma once

#include <string>

#include "gui/widgets/gui_button.h"
#include "gui/widgets/gui_textinput.h"

/// Edits an integer between two limits by typing, two arrows or the wheel. Reports each new value within the limits.
class gui_numberinput_t : public gui_action_creator_t, public gui_komponente_t {
public:
    /// Besides these, any positive step mode is a fixed step.
    enum step_mode_t : int32_t { STEP_PERCENTAGES = -2, STEP_POWERS_OF_TWO = -1, STEP_HUNDREDTH = 0 };

    gui_numberinput_t();

    void init(int32_t new_value, int32_t new_min, int32_t new_max, int32_t new_step_mode = 1, bool wrap = true);
    /// Where the two contradict each other the minimum holds.
    void set_limits(int32_t new_min, int32_t new_max);
    void set_step_mode(int32_t mode) { step_mode = mode; }
    void set_wrapping(bool wrap) { wrapping = wrap; }
    bool check_value(int32_t candidate) const { return min <= candidate && candidate <= max; }

    /// Does not tell the listeners.
    void set_value(int32_t new_value);
    /// Always within the limits.
    int32_t get_value() const;

    void set_size(koord size) override;
    void infowin_event(const ui_event_t* ev) override;
    void draw(koord offset) override;

private:
    int32_t next_value() const;
    int32_t previous_value() const;
    int32_t limited(int64_t candidate) const;
    int32_t typed_value() const;
    bool accepts_key(int32_t code) const;
    void change_to(int32_t new_value);
    void step_to(int32_t new_value);

    std::string textbuffer;
    gui_textinput_t textinput;
    button_t bt_left;
    button_t bt_right;
    int32_t value = 0; // may lie outside the limits while it is being typed
    int32_t min = 0;
    int32_t max = 9999;
    int32_t step_mode = 1;
    bool wrapping = true;
};
