/*
 * Draws and measures text in the one loaded font, straight into the frame buffer. Measuring and
 * drawing share one walk over the characters, so a width always agrees with the pixels that follow
 * from it. The encoding flag decides how that walk and the cursor steps at the end split a text
 * into characters. A font must be loaded before the widths and heights mean anything.
 */
#include <bit>

#include "display/font.h"
#include "display/screen.h"
#include "foundation/utils/utf8.h"

using renderer::screen;

namespace {

constexpr int GLYPH_COLUMNS = 16;

font_t font;
bool texts_are_utf8 = false;

/// Calls `visit` with the glyph of each character, up to the end of the text or a character 0.
template <class visitor_t>
void for_each_glyph(std::string_view text, visitor_t visit) {
    for (size_t position = 0; position < text.size();) {
        // The cast keeps bytes from 128 up positive: 0xE4 becomes code 228, where a signed char
        // would turn into 65508.
        const uint16_t code = texts_are_utf8 && !utf8_is_ascii(text[position]) ? utf8_decode(text, position)
                                                                               : static_cast<uint8_t>(text[position++]);
        if (code == 0) {
            break;
        }
        visit(font.glyph(code));
    }
}

// Each row of a glyph is a 16-bit word whose highest bit is the leftmost pixel. Clipping narrows
// the column mask and the row range first, so the inner loop needs no bounds test.
void draw_glyph(const glyph_t& glyph, int x, int y, PIXVAL pixel, const clip_rect_t& limits) {
    const int first_column = std::max(limits.x - x, 0);
    const int end_column = std::min(limits.xx - x, GLYPH_COLUMNS);
    if (first_column >= end_column) {
        return;
    }
    // With first_column 2 and end_column 5 this is 0x3FFF & ~0x07FF = 0x3800, the bits of columns
    // 2, 3 and 4. The early return above keeps both shifts within 0 to 16.
    const unsigned visible_columns = (0xFFFFU >> first_column) & ~(0xFFFFU >> end_column);
    const int end_row = std::min({limits.yy - y, int{font.height}, glyph_t::MAX_ROWS});
    for (int row = std::max<int>(glyph.first_row, limits.y - y); row < end_row; ++row) {
        PIXVAL* const line = screen.at(0, y + row);
        // Visits set bits only, from right to left; `bits & (bits - 1)` clears the lowest one. Bit
        // 11 lands on column 15 - 11 = 4.
        for (unsigned bits = glyph.rows[row] & visible_columns; bits != 0; bits &= bits - 1) {
            line[x + GLYPH_COLUMNS - 1 - std::countr_zero(bits)] = pixel;
        }
    }
}

} // namespace

bool display_load_font(const std::string& file_name) {
    return load_font_file(file_name, font);
}

int display_font_height() {
    return font.height;
}

void display_set_unicode(bool utf8) {
    texts_are_utf8 = utf8;
}

bool display_is_unicode() {
    return texts_are_utf8;
}

int display_char_width(uint32_t code) {
    return font.glyph(code).advance;
}

int display_text_width(std::string_view text) {
    int width = 0;
    for_each_glyph(text, [&](const glyph_t& glyph) { width += glyph.advance; });
    return width;
}

// Returns the advance in pixels, or 0 when the text starts right of the limits or lies wholly
// above or below them. Centring wins when both alignment flags are set.
int display_text(int x, int y, std::string_view text, int flags, color_t color) {
    const clip_rect_t limits = (flags & TEXT_CLIP) != 0 ? screen.clip : screen.bounds();
    if ((flags & TEXT_CENTER) != 0) {
        x -= display_text_width(text) / 2;
    } else if ((flags & TEXT_RIGHT) != 0) {
        x -= display_text_width(text);
    }
    if (x >= limits.xx || y >= limits.yy || y + font.height <= limits.y) {
        return 0;
    }

    const PIXVAL pixel = display_color_to_pixel(color);
    const int start = x;
    for_each_glyph(text, [&](const glyph_t& glyph) {
        draw_glyph(glyph, x, y, pixel, limits);
        x += glyph.advance;
    });
    if ((flags & TEXT_DIRTY) != 0) {
        // After the loop x is one past the text, hence the - 1 for the last column.
        display_mark_rect_dirty(start, y, x - 1, y + font.height - 1);
    }
    return x - start;
}

void display_multiline_text(int x, int y, std::string_view text, color_t color) {
    for_each_line(
        text, [&](std::string_view line, int index) { display_text_clip(x, y + index * LINE_HEIGHT, line, color); });
}

size_t utf8_prev_pos(std::string_view text, size_t pos) {
    // Raising pos to 1 first keeps the unsigned subtraction from wrapping at the start of the
    // text.
    return texts_are_utf8 ? utf8_prev_char(text, pos) : std::max<size_t>(pos, 1) - 1;
}

size_t utf8_next_pos(std::string_view text, size_t pos) {
    return texts_are_utf8 ? utf8_next_char(text, pos) : std::min(pos + 1, text.size());
}
