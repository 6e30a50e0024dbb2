#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "gui/gui_frame.h"
#include "gui/widgets/gui_button.h"
#include "gui/widgets/gui_numberinput.h"

/// The base of the set-up and option windows: a fixed form of controls, each with the action it stands for.
/// Positions are those of the window's body.
class setup_frame_t : public gui_frame_t {
public:
    const char* get_help_file() const override { return help_file; }

protected:
    using action_t = std::function<void()>;
    using value_action_t = std::function<void(int32_t)>;

    /// A translation key at the form's left margin.
    struct caption_t {
        int y;
        const char* key;
    };

    static constexpr int MARGIN = 10;
    static constexpr koord INPUT_SIZE{60, 12};

    setup_frame_t(const char* title, const char* help_file, koord size, const spieler_t* owner = nullptr);

    void add_button(button_t& button, int type, const char* key, koord pos, koord size, action_t action);
    /// The box is pressed only by `set_pressed`, not by the click itself.
    void add_checkbox(button_t& box, const char* key, koord pos, action_t action);
    void add_input(gui_numberinput_t& input, koord pos, koord size, value_action_t action);

    /// Runs after the action of any control added above.
    virtual void after_action() {}

    // `window_pos` is the position that `draw` was given.
    static koord body_origin(koord window_pos) { return window_pos + koord(0, TITLE_BAR_HEIGHT); }
    static void draw_captions(koord window_pos, std::initializer_list<caption_t> captions);
    static void draw_rule(koord window_pos, int y, int width);

private:
    const char* help_file;
};
