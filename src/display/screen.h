#pragma once

// What the renderer's own files share. Everything else draws through krvgraph16.h.

#include <algorithm>
#include <cstddef>

#include "display/krvgraph16.h"

namespace renderer {

/// Changes are tracked in tiles of 16 x 16 pixels.
inline constexpr int TILE_SHIFT = 4;

/// The frame buffer as every drawing operation sees it.
struct screen_t {
    PIXVAL* pixels = nullptr; // the platform's buffer; null while the display is closed
    int width = 640;
    int height = 480;
    clip_rect_t clip;

    PIXVAL* at(int x, int y) const { return pixels + static_cast<ptrdiff_t>(y) * width + x; }
    /// Empty while the display is closed.
    clip_rect_t bounds() const { return pixels != nullptr ? clip_rect_t{0, width, width, 0, height, height} : clip; }
};

inline screen_t screen;

/// The part of a rectangle that lies within `bounds`; it may have no width or no height.
inline clip_rect_t cut(int x, int y, int w, int h, const clip_rect_t& bounds) {
    const int left = std::clamp(x, bounds.x, bounds.xx);
    const int right = std::clamp(x + w, left, bounds.xx);
    const int top = std::clamp(y, bounds.y, bounds.yy);
    const int bottom = std::clamp(y + h, top, bounds.yy);
    return {left, right, right - left, top, bottom, bottom - top};
}

inline bool is_empty(const clip_rect_t& area) {
    return area.w == 0 || area.h == 0;
}

/// For a non-empty area on the screen.
inline void mark_dirty(const clip_rect_t& area) {
    display_mark_tiles_dirty(area.x, area.xx - 1, area.y, area.yy - 1);
}

/// Everything below the menu bar.
void mark_view_dirty();

/// Builds the tables for daylight and gives every player the default colours.
void reset_colours();
bool is_daylight();
/// The screen pixel of every possible image word, with that player's shades. Valid until the next call.
const PIXVAL* select_recolour_table(int player_nr, bool day_night);

/// The colour tables have changed: every image is recoloured when it is next drawn.
void invalidate_image_colours();

} // namespace renderer
