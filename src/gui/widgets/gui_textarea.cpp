/*
 * Splits the text into lines twice over, once to measure it and again at each drawing, which also
 * corrects the size.
 */
#include "gui/widgets/gui_textarea.h"

#include <algorithm>

#include "display/krvgraph16.h"

namespace {

/// Above the first line, and to the right of the widest.
constexpr int MARGIN = 10;

} // namespace

gui_textarea_t::gui_textarea_t(std::string_view text) : text(text) {
    recalc_size();
}

void gui_textarea_t::recalc_size() {
    int widest = 1;
    const int lines =
        for_each_line(text, [&](std::string_view line, int) { widest = std::max(widest, display_text_width(line)); });
    set_size({widest + MARGIN, std::min(lines * LINE_HEIGHT, INT16_MAX)});
}

void gui_textarea_t::draw(koord offset) {
    const koord at = offset + get_pos();
    int widest = 0;
    const int lines = for_each_line(text, [&](std::string_view line, int index) {
        // Lines that begin above the parent's top edge are neither drawn nor measured.
        if (get_pos().y + index * LINE_HEIGHT >= 0) {
            widest = std::max(widest, display_text_clip(at.x, at.y + MARGIN + index * LINE_HEIGHT, line, COLOR_TEXT));
        }
    });
    // As skipped lines are not measured, the width may only grow here; the height follows the line
    // count in both directions.
    const koord needed(std::max<int>(get_size().x, widest + MARGIN), std::min(lines * LINE_HEIGHT, INT16_MAX));
    if (needed != get_size()) {
        set_size(needed);
    }
}
