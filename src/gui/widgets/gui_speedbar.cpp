/*
 * Every segment is measured from the bar's start, not from the previous one, so one that reaches
 * no further than those before it is left out.
 */
#include "gui/widgets/gui_speedbar.h"

#include <algorithm>

#include "display/krvgraph16.h"

/// `from` and `to` count from the end at which the bar starts.
void gui_speedbar_t::fill(koord at, int from, int to, color_t color) const {
    if (vertical) {
        display_fill_rect_clip(at.x, at.y + get_size().y - to, get_size().x, to - from, color);
    } else {
        display_fill_rect_clip(at.x + from, at.y, to - from, get_size().y, color);
    }
}

void gui_speedbar_t::draw(koord offset) {
    const koord at = offset + get_pos();
    const int length = vertical ? get_size().y : get_size().x;
    int filled = 0;
    for (const info_t& segment : values) {
        // At length 100 and base 50, a value of 20 ends at 40, and values above 50 end at 100.
        const int64_t end = int64_t{length} * std::min(*segment.value, base) / base;
        if (end > filled && end <= length) {
            fill(at, filled, static_cast<int>(end), segment.color);
            filled = static_cast<int>(end) + 1;
        }
    }
    fill(at, filled, length, COLOR_SHADOW);
}
