#pragma once

// The software renderer: one 16-bit frame buffer, the table of all images, and text in one bitmap font.
// Whatever is drawn "dirty" is copied to the screen at the next flush.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "display/colors.h"
#include "foundation/types.h"

// ---- The display

/// Opens the window and loads the default font. Ends the program when there is no display.
void display_init(int width, int height, bool full_screen);
void display_resize(int width, int height);
void display_exit();
/// The frame buffer exists and a font is loaded.
bool display_is_ready();

int display_get_width();
int display_get_height();
/// The frame buffer's width is rounded up, so the window may show a few columns less.
int display_get_visible_width();
/// Pretends that the screen ends higher up; returns the old height, which the caller restores.
int display_set_height(int height);
PIXVAL display_get_pixel(int x, int y);
/// The screen pixel of a colour index by day.
PIXVAL display_color_to_pixel(color_t color);

void display_set_pointer_visible(bool visible);
void display_set_busy_pointer(bool busy);
void display_move_pointer(int x, int y);
int display_get_pointer_x();
int display_get_pointer_y();

/// Draws and shows the bar of a long operation.
void display_progress(int64_t part, int64_t total);
/// Copied; null for none.
void display_set_progress_text(const char* text);
/// Writes the next free file of the user's screenshot folder; false when that fails.
bool display_screenshot();

// ---- Clipping and dirty tiles

/// The columns [x, xx) of the rows [y, yy).
struct clip_rect_t {
    int32_t x = 0;
    int32_t xx = 0;
    int32_t w = 0;
    int32_t y = 0;
    int32_t yy = 0;
    int32_t h = 0;
};

void display_clip_rect_set(int x, int y, int w, int h);
clip_rect_t display_clip_rect_get();

/// Narrows the clip rectangle to its overlap with another one for as long as it lives.
class clip_scope_t {
public:
    clip_scope_t(int x, int y, int w, int h);
    ~clip_scope_t();
    clip_scope_t(const clip_scope_t&) = delete;
    clip_scope_t& operator=(const clip_scope_t&) = delete;

    /// Nothing can be drawn.
    bool is_empty() const;

private:
    clip_rect_t outer;
};

/// Both corners belong to the rectangle, which is cut to the screen.
void display_mark_rect_dirty(int x1, int y1, int x2, int y2);
void display_mark_screen_dirty();
/// For pixel ranges known to lie on the screen.
void display_mark_tiles_dirty(int x1, int x2, int y1, int y2);
void mark_tile_dirty(int column, int row);
/// Whether the next flush copies that 16 x 16 tile.
bool is_tile_dirty(int column, int row);
/// The renderer's half of `dr_flush_frame`, which is what callers want.
void display_flush_dirty_tiles();

// ---- Primitives. The "_clip" forms are cut to the clip rectangle, their twins only to the screen.

void display_fill_rect_within(int x, int y, int w, int h, color_t color, bool dirty, const clip_rect_t& bounds);
void display_fill_rect_clip(int x, int y, int w, int h, color_t color, bool dirty = true);
void display_fill_rect(int x, int y, int w, int h, color_t color, bool dirty = true);
void display_vline_clip(int x, int y, int h, color_t color, bool dirty = true);
void display_vline(int x, int y, int h, color_t color, bool dirty = true);
void display_bevel_box_clip(int x, int y, int w, int h, color_t top_left, color_t bottom_right);
void display_bevel_box(int x, int y, int w, int h, color_t top_left, color_t bottom_right);
/// A raised box around a text; `y` is its middle row.
void display_bevel_text_box_clip(int x, int y, int w, color_t box_color, color_t text_color, std::string_view text,
                                 bool dirty = true);
void display_bevel_text_box(int x, int y, int w, color_t box_color, color_t text_color, std::string_view text,
                            bool dirty = true);

// These are always clipped and dirty.
void display_line(int x0, int y0, int x1, int y1, color_t color);
void display_put_pixel(int x, int y, PIXVAL pixel);
void display_indexed_array(int x, int y, int w, int h, const color_t* indices);

/// Moves the 12 rows from `row` on two pixels to the left.
void display_scroll_band_left(int row);

// ---- Text

enum text_flags_t : uint8_t {
    TEXT_LEFT = 0,
    TEXT_CENTER = 1,
    TEXT_RIGHT = 2,
    TEXT_DIRTY = 4,
    TEXT_CLIP = 8,
};

/// The distance between two lines of text.
inline constexpr int LINE_HEIGHT = 11;

/// Makes a font file the current font; false leaves the old one in place.
bool display_load_font(const std::string& file_name);
int display_font_height();
void display_set_unicode(bool utf8);
bool display_is_unicode();

/// Returns the width drawn. `y` is the text's top row.
int display_text(int x, int y, std::string_view text, int flags, color_t color);

/// Clipped and dirty, as windows draw their texts.
inline int display_text_clip(int x, int y, std::string_view text, color_t color, text_flags_t align = TEXT_LEFT) {
    return display_text(x, y, text, align | TEXT_DIRTY | TEXT_CLIP, color);
}

/// Calls `visit(line, index)` for each piece between line feeds and returns their number; an empty text has none.
template <class visitor_t>
int for_each_line(std::string_view text, visitor_t visit) {
    int count = 0;
    for (size_t start = 0; !text.empty() && start <= text.size(); ++count) {
        const std::string_view line = text.substr(start, text.find('\n', start) - start);
        visit(line, count);
        start += line.size() + 1;
    }
    return count;
}

void display_multiline_text(int x, int y, std::string_view text, color_t color);
int display_text_width(std::string_view text);
int display_char_width(uint32_t code);

/// The start of the character before or after the one at `pos`; single bytes while texts are not UTF-8.
size_t utf8_prev_pos(std::string_view text, size_t pos);
size_t utf8_next_pos(std::string_view text, size_t pos);

// ---- Images

/// An image in run-length form. Each row is runs of (transparent count, pixel count, pixels) and a closing 0.
struct image_source_t {
    int16_t x = 0;
    int16_t y = 0;
    uint8_t w = 0;
    uint8_t h = 0;
    bool zoomable = false;
    std::span<const uint16_t> data; // not copied: must stay in place while the image is registered
};

// Pixel words from here on are no 5-5-5 colours: 8 + 8 shades of the owner's two colours, then the lights.
inline constexpr uint16_t FIRST_PLAYER_WORD = 0x8000;
inline constexpr uint16_t FIRST_LIGHT_WORD = 0x8010;
inline constexpr int LIGHT_COUNT = 15;

/// Where an image lies relative to its drawing position.
struct image_rect_t {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

/// The image's number, or NO_IMAGE when it is empty or malformed.
image_id_t display_register_image(const image_source_t& image);
int display_image_count();
void display_free_images_from(image_id_t first);

/// At the pak's size and at the current zoom; all 0 for an unknown number.
image_rect_t display_get_base_image_offset(image_id_t n);
image_rect_t display_get_image_offset(image_id_t n);
/// Moves an image for the rest of the run. Only the first call for an image counts.
void display_set_base_image_offset(image_id_t n, int dx, int dy);

// Unknown image numbers, NO_IMAGE among them, draw nothing.
void display_image(image_id_t n, int x, int y, bool dirty);
/// With `day_night` false the image keeps its day colours.
void display_player_image(image_id_t n, int x, int y, int player_nr, bool day_night, bool dirty);
/// Unzoomed, in day colours and dirty.
void display_gui_image(image_id_t n, int x, int y, int player_nr = 0);
/// `color` holds one of the BLEND_ strengths and, with BLEND_OUTLINE, the colour to paint in.
void display_image_blended(image_id_t n, int x, int y, flagged_color_t color, bool dirty);
void display_mark_image_dirty(image_id_t n, int x, int y);

// ---- Zoom

inline constexpr int DEFAULT_ZOOM_INDEX = 2;

void set_zoom_factor(int index);
bool display_zoom_in();
bool display_zoom_out();
/// Returns the old width.
int display_set_base_raster_width(int width);
/// The width of a map square in the pak's images, and on the screen.
int display_get_base_raster_width();
int display_get_raster_width();

/// Map objects give their offsets in pixels of a square 64 wide; this is the distance on the screen.
constexpr int scale_to_raster(int offset, int raster_width) {
    return (offset * raster_width) >> 6;
}

// ---- Colours that change

/// `first` and `second` are the darkest shades of the player's two ranges.
void display_set_player_colors(color_t first, color_t second, int player_nr);
/// 0 is day and 4 night; further levels are darker still, negative ones brighter.
void display_set_night_level(int level);
