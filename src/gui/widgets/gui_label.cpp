/*
 * Draws a translated or ready-made text with its position as the anchor. MONEY takes two calls,
 * for two parts that meet at the position; the other alignments need one.
 */
#include "gui/widgets/gui_label.h"

#include <algorithm>

#include "display/krvgraph16.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"

gui_label_t::gui_label_t(const char* key, color_t color, align_t align) : color(color), align(align) {
    set_text(key);
}

void gui_label_t::init(const char* key, koord pos, color_t new_color, align_t new_align) {
    set_text(key);
    set_pos(pos);
    color = new_color;
    align = new_align;
}

void gui_label_t::set_text(const char* key) {
    text = translator::translate(key);
}

void gui_label_t::draw(koord offset) {
    const auto [x, y] = offset + get_pos();
    if (align != align_t::MONEY) {
        const text_flags_t flags = align == align_t::LEFT    ? TEXT_LEFT
                                   : align == align_t::RIGHT ? TEXT_RIGHT
                                                             : TEXT_CENTER;
        display_text_clip(x, y, text, color, flags);
        return;
    }
    const std::string_view amount = text;
    // Without a separator rfind returns npos, which min turns into the length, so the whole amount
    // lands in the left part. With a point as separator, "12.50" splits into "12" and ".50".
    const size_t split = std::min(amount.rfind(get_decimal_separator()), amount.size());
    display_text_clip(x, y, amount.substr(0, split), color, TEXT_RIGHT);
    display_text_clip(x, y, amount.substr(split), color);
}
