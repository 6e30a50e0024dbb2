#pragma once

#include "render/maths.h"

#include <functional>
#include <vector>

/// The side of a square's picture. Its ground diamond fills the lower half.
constexpr int RASTER = 64;

/// Colours that the game substitutes while it draws.
enum special_colour_t : int8_t {
    NOT_SPECIAL = -1,
    OWNER_FIRST_SHADES = 0,
    OWNER_SECOND_SHADES = 8,
    LAMP_WINDOW = 16, ///< slate by day, warm at night
    LAMP_GLASS = 17,  ///< blue by day, cold light at night
    LAMP_YELLOW = 18,
    LAMP_RED = 19,
    LAMP_GREEN = 20,
    LAMP_WHITE = 26,
    LAMP_DARK_WINDOW = 28, ///< charcoal by day, warm at night
};
constexpr int OWNER_SHADE_COUNT = 8;

struct pixel_t {
    rgb_t colour;
    float cover = 0;
    int8_t special = NOT_SPECIAL;

    /// The game knows no partial transparency.
    bool is_visible() const { return cover >= 0.5F; }
};

struct area_t {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool contains(int x, int y) const { return x >= left && x < right() && y >= top && y < bottom(); }
};

/// A rectangle of pixels placed relative to the point at which the game draws it.
class picture_t {
public:
    picture_t() = default;
    explicit picture_t(area_t area);
    /// An opaque picture whose colours come from a function of the position.
    picture_t(area_t area, const std::function<rgb_t(int x, int y)>& colour_at);

    const area_t& get_area() const { return area; }
    pixel_t& at(int x, int y) { return pixels[index_of(x, y)]; }
    /// Transparent outside the picture.
    pixel_t get(int x, int y) const { return area.contains(x, y) ? pixels[index_of(x, y)] : pixel_t{}; }
    size_t index_of(int x, int y) const { return size_t((y - area.top) * area.width + x - area.left); }

    /// The smallest rectangle around the visible pixels.
    area_t visible_area() const;
    bool is_empty() const { return visible_area().width == 0; }

    /// Lays another picture over this one, growing as needed.
    picture_t& draw(const picture_t& other);
    picture_t moved(int dx, int dy) const;
    picture_t cropped(area_t keep) const;
    /// With a one-pixel rim around the visible pixels.
    picture_t rimmed(rgb_t colour, float cover = 1) const;

    void for_each(const std::function<void(int x, int y, pixel_t& pixel)>& visit);

private:
    area_t area;
    std::vector<pixel_t> pixels;
};

using pictures_t = std::vector<picture_t>;
