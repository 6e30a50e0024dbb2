/*
 * Joins each control of a form to its action and appends the virtual `after_action`, so a subclass
 * has one place for work that has to follow any click or entry. Captions and rules are not
 * controls: they keep no state, and `draw` paints them anew from the window position it was given.
 */
#include "gui/setup/setup_frame.h"

#include <utility>

#include "display/krvgraph16.h"
#include "foundation/dataobj/translator.h"

setup_frame_t::setup_frame_t(const char* title, const char* help_file, koord size, const spieler_t* owner)
    : gui_frame_t(title, owner), help_file(help_file) {
    gui_frame_t::set_windowsize(size);
}

void setup_frame_t::add_button(button_t& button, int type, const char* key, koord pos, koord size, action_t action) {
    button.init(type, key, pos, size);
    // The callback holds `this`, so the frame must stay at one address for as long as the button
    // can fire. `after_action` is virtual and is looked up at the click, which lets a subclass's
    // version run although the button was set up during construction.
    button.on_action([this, action = std::move(action)] {
        action();
        after_action();
    });
    add_komponente(&button);
}

void setup_frame_t::add_checkbox(button_t& box, const char* key, koord pos, action_t action) {
    add_button(box, button_t::SQUARE | button_t::STATE, key, pos, koord::invalid, std::move(action));
}

void setup_frame_t::add_input(gui_numberinput_t& input, koord pos, koord size, value_action_t action) {
    input.set_pos(pos);
    input.set_size(size);
    input.on_action([this, action = std::move(action)](action_value_t value) {
        action(value.number);
        after_action();
    });
    add_komponente(&input);
}

void setup_frame_t::draw_captions(koord window_pos, std::initializer_list<caption_t> captions) {
    const koord origin = body_origin(window_pos);
    for (const caption_t& caption : captions) {
        display_text_clip(origin.x + MARGIN, origin.y + caption.y, translator::translate(caption.key), COLOR_TEXT);
    }
}

void setup_frame_t::draw_rule(koord window_pos, int y, int width) {
    const koord origin = body_origin(window_pos);
    display_bevel_box_clip(origin.x + MARGIN, origin.y + y, width, 0, COLOR_SHADOW, COLOR_HIGHLIGHT);
}
