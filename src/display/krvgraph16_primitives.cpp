/*
 * Paints plain shapes straight into the screen buffer: filled rectangles, bevelled boxes, lines,
 * arrays of colour indices and a scrolling band. Rectangles and boxes all end in
 * display_fill_rect_within, which limits them to the given bounds and to the screen before
 * writing. Functions with _clip in their name pass the current clip area as bounds, their plain
 * counterparts the whole screen. Lines go pixel by pixel through display_put_pixel, which does its
 * own clipping. Colour indices become day pixels, and changed areas are reported as dirty so that
 * they get shown.
 */
#include <cstdlib>

#include "display/screen.h"

using renderer::screen;

namespace {

void draw_bevel_box(int x, int y, int w, int h, color_t top_left, color_t bottom_right, const clip_rect_t& bounds) {
    display_fill_rect_within(x, y, w, 1, top_left, true, bounds);
    display_fill_rect_within(x, y + h - 1, w, 1, bottom_right, true, bounds);
    // The sides leave out the first and last row, which belong to the horizontal edges. The top
    // right corner thus has the colour of the top, the bottom left one that of the bottom.
    display_fill_rect_within(x, y + 1, 1, h - 2, top_left, true, bounds);
    display_fill_rect_within(x + w - 1, y + 1, 1, h - 2, bottom_right, true, bounds);
}

/// Returns half the height of the box's face.
int draw_text_box(int x, int y, int w, color_t color, bool dirty, const clip_rect_t& bounds) {
    // With a font height of 11 this is 6: the face covers y - 6 to y + 5, with the light line at y
    // - 7 and the dark one at y + 6.
    const int half = display_font_height() / 2 + 1;
    // The edges use the neighbouring indices, so the colour should lie inside its range of eight
    // shades. At either end, one edge would come from another range.
    const auto lighter = static_cast<color_t>(color + 1);
    const auto darker = static_cast<color_t>(color - 1);
    display_fill_rect_within(x - 2, y - half - 1, w, 1, lighter, dirty, bounds);
    display_fill_rect_within(x - 2, y - half, w, 2 * half, color, dirty, bounds);
    display_fill_rect_within(x - 2, y + half, w, 1, darker, dirty, bounds);
    // The sides start in the top row and stop above the bottom line, so the top right pixel ends
    // up dark.
    display_fill_rect_within(x - 2, y - half - 1, 1, 2 * half + 1, lighter, dirty, bounds);
    display_fill_rect_within(x + w - 3, y - half - 1, 1, 2 * half + 1, darker, dirty, bounds);
    return half;
}

} // namespace

void display_fill_rect_within(int x, int y, int w, int h, color_t color, bool dirty, const clip_rect_t& bounds) {
    const clip_rect_t wanted = renderer::cut(x, y, w, h, bounds);
    // The bounds come from the caller and may reach past the screen, while the fill below writes
    // without any check. The second cut keeps it inside the buffer.
    const clip_rect_t area = renderer::cut(wanted.x, wanted.y, wanted.w, wanted.h, screen.bounds());
    if (renderer::is_empty(area)) {
        return;
    }
    if (dirty) {
        renderer::mark_dirty(area);
    }
    const PIXVAL pixel = display_color_to_pixel(color);
    for (int row = area.y; row < area.yy; ++row) {
        std::fill_n(screen.at(area.x, row), area.w, pixel);
    }
}

void display_fill_rect_clip(int x, int y, int w, int h, color_t color, bool dirty) {
    display_fill_rect_within(x, y, w, h, color, dirty, screen.clip);
}

void display_fill_rect(int x, int y, int w, int h, color_t color, bool dirty) {
    display_fill_rect_within(x, y, w, h, color, dirty, screen.bounds());
}

void display_vline_clip(int x, int y, int h, color_t color, bool dirty) {
    display_fill_rect_clip(x, y, 1, h, color, dirty);
}

void display_vline(int x, int y, int h, color_t color, bool dirty) {
    display_fill_rect(x, y, 1, h, color, dirty);
}

void display_bevel_box_clip(int x, int y, int w, int h, color_t top_left, color_t bottom_right) {
    draw_bevel_box(x, y, w, h, top_left, bottom_right, screen.clip);
}

void display_bevel_box(int x, int y, int w, int h, color_t top_left, color_t bottom_right) {
    draw_bevel_box(x, y, w, h, top_left, bottom_right, screen.bounds());
}

void display_bevel_text_box_clip(int x, int y, int w, color_t box_color, color_t text_color, std::string_view text,
                                 bool dirty) {
    draw_text_box(x, y, w, box_color, dirty, screen.clip);
    // Centres the text for its font height: a height of 12 starts at y - 5, a height of 8 at y -
    // 3.
    display_text(x + 2, y - 5 + (12 - display_font_height()) / 2, text, TEXT_CLIP, text_color);
}

void display_bevel_text_box(int x, int y, int w, color_t box_color, color_t text_color, std::string_view text,
                            bool dirty) {
    const int half = draw_text_box(x, y, w, box_color, dirty, screen.bounds());
    display_text(x + 2, y - half + 1, text, TEXT_CLIP, text_color);
}

void display_put_pixel(int x, int y, PIXVAL pixel) {
    const clip_rect_t& clip = screen.clip;
    // The right and lower limits of a clip area are exclusive, so a pixel at xx or yy is already
    // outside.
    if (x >= clip.x && x < clip.xx && y >= clip.y && y < clip.yy) {
        *screen.at(x, y) = pixel;
        mark_tile_dirty(x >> renderer::TILE_SHIFT, y >> renderer::TILE_SHIFT);
    }
}

// Steps along the longer axis in fixed point with 16 fractional bits. From (0, 0) to (4, 2) there
// are 4 steps of half a row, which gives the rows 0, 0, 1, 1, 2.
void display_line(int x0, int y0, int x1, int y1, color_t color) {
    constexpr int FRACTION_BITS = 16;
    // The 64-bit type makes the products below 64 bits wide; in 32 bits a distance of 32768 would
    // already overflow.
    constexpr int64_t ONE = 1 << FRACTION_BITS;

    const PIXVAL pixel = display_color_to_pixel(color);
    // At least one step, so that a line whose ends coincide does not divide by zero.
    const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    const int64_t step_x = (x1 - x0) * ONE / steps;
    const int64_t step_y = (y1 - y0) * ONE / steps;
    for (int i = 0; i <= steps; ++i) {
        display_put_pixel(x0 + static_cast<int>((i * step_x) >> FRACTION_BITS),
                          y0 + static_cast<int>((i * step_y) >> FRACTION_BITS), pixel);
    }
}

void display_indexed_array(int x, int y, int w, int h, const color_t* indices) {
    const clip_rect_t area = renderer::cut(x, y, w, h, screen.clip);
    if (renderer::is_empty(area)) {
        return;
    }
    renderer::mark_dirty(area);
    for (int row = area.y; row < area.yy; ++row) {
        // Rows of the array are w apart even if fewer columns are visible. With x = -3 and the
        // clip area starting at 0, each row is read from its fourth entry.
        const color_t* const source = indices + static_cast<ptrdiff_t>(row - y) * w + (area.x - x);
        std::transform(source, source + area.w, screen.at(area.x, row), display_color_to_pixel);
    }
}

void display_scroll_band_left(int row) {
    constexpr int BAND_ROWS = 12;
    constexpr int DISTANCE = 2;

    const clip_rect_t band = renderer::cut(0, row, screen.width, BAND_ROWS, screen.bounds());
    if (!renderer::is_empty(band)) {
        // Shifts the band as one continuous stretch of memory, which relies on rows following each
        // other without gaps. Pixels leaving a row on the left enter the right end of the row
        // above, so the last two columns hold leftovers until they are painted again.
        std::shift_left(screen.at(0, band.y), screen.at(0, band.yy), DISTANCE);
        renderer::mark_dirty(band);
    }
}
