/*
 * Looks the line up anew at each call; once it is gone, the text is empty and renaming does
 * nothing.
 */
#include "gui/widgets/line_scrollitem.h"

#include "transport/krvline.h"

color_t line_scrollitem_t::get_color() const {
    return is_valid() ? line->get_state_color() : COLOR_TEXT;
}

const char* line_scrollitem_t::get_text() const {
    return is_valid() ? line->get_name() : "";
}

void line_scrollitem_t::set_text(const std::string& text) {
    if (is_valid()) {
        line->set_name(text);
    }
}
