#pragma once

#include <string>

#include "display/krvgraph16.h"
#include "gui/widgets/action_listener.h"
#include "gui/widgets/gui_komponente.h"

/// A one-line field that edits its owner's string in place. Reports 0 when Return is pressed.
class gui_textinput_t : public gui_action_creator_t, public gui_komponente_t {
public:
    gui_textinput_t() { set_takes_focus(); }

    /// The text stays below `max_size` bytes. It must outlive the field or be replaced; null edits nothing.
    void set_text(std::string* new_text, size_t max_size);
    const std::string* get_text() const { return text; }
    void set_color(color_t color) { textcol = color; }
    /// TEXT_LEFT or TEXT_RIGHT.
    void set_align(text_flags_t new_align) { align = new_align; }

    void infowin_event(const ui_event_t* ev) override;
    void draw(koord offset) override;

private:
    /// Whether the key means anything to a field.
    bool handle_key(int32_t code);
    void insert(const std::string& bytes);
    void place_cursor(int x);

    std::string* text = nullptr;
    size_t max = 0;
    size_t cursor_pos = 0;
    int text_x_offset = 0;
    text_flags_t align = TEXT_LEFT;
    color_t textcol = COLOR_TEXT;
};
