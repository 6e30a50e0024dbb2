#include "besch/ground_texture.h"

#include "display/image_runs.h"

#include <algorithm>

namespace {

constexpr int BLUE_SHIFT = 0;
constexpr int GREEN_SHIFT = 5;
constexpr int RED_SHIFT = 10;
constexpr int CHANNEL_MAX = 31;
/// The light value that leaves a colour as it is.
constexpr int NEUTRAL_LIGHT = 16;

int channel(uint16_t pixel, int shift) {
    return (pixel >> shift) & CHANNEL_MAX;
}

template <class channel_function>
uint16_t compose_pixel(channel_function value_at) {
    return static_cast<uint16_t>(value_at(RED_SHIFT) << RED_SHIFT | value_at(GREEN_SHIFT) << GREEN_SHIFT |
                                 value_at(BLUE_SHIFT) << BLUE_SHIFT);
}

uint16_t shade(uint16_t colour, uint16_t light) {
    return compose_pixel([&](int shift) {
        return std::min(CHANNEL_MAX, channel(colour, shift) * channel(light, shift) / NEUTRAL_LIGHT);
    });
}

/// A pixel of a full square. Places outside it take the nearest edge.
uint16_t square_pixel(const bild_besch_t& square, int row, int column) {
    const int last = square.pic.w - 1;
    return square.pic.data[square.square_index(std::clamp(row, 0, last), std::clamp(column, 0, last))];
}

/// `row` counts from the top of the tile picture.
uint16_t texture_pixel(const bild_besch_t& texture, int row, int column) {
    return square_pixel(texture, row - texture.pic.y, column);
}

/// A copy of `light` whose pixels shade the colour that `colour_at(row, column)` gives for their place.
template <class colour_function>
std::unique_ptr<bild_besch_t> paint_light_map(const bild_besch_t& light, colour_function colour_at) {
    std::unique_ptr<bild_besch_t> image = light.copy_rotate(0);
    bild_t& pic = image->pic;
    uint16_t* words = pic.data.data();
    for (int row = pic.y; row < pic.y + pic.h; ++row) {
        words = renderer::walk_row(words, [&](int column, uint16_t* pixels, int count) {
            for (int i = 0; i < count; ++i) {
                pixels[i] = shade(colour_at(row, column + i), pixels[i]);
            }
        });
    }
    return image;
}

/// The outline of a sloped tile on the screen: the rows of its four corners within a picture `width` pixels wide.
class tile_outline_t {
public:
    tile_outline_t(int width, slope_t slope)
        : width(width), half(std::max(width / 2, 1)), left(3 * width / 4 - lift(slope, 0)),
          bottom(width - lift(slope, 1)), right(3 * width / 4 - lift(slope, 2)), top(half - lift(slope, 3)) {}

    /// How far a pixel lies below the tile's left-right diagonal, stretched so that the edges of any slope meet
    /// those of an undistorted diamond.
    int depth_at(int row, int column) const {
        const int diagonal = line_through((top + bottom) / 2, column);
        const int reach = column < half ? column : width - column;
        if (row < diagonal) {
            const int edge = line_through(top, column);
            return edge < row ? -(reach * (diagonal - row) / (diagonal - edge)) : -reach;
        }
        if (row > diagonal) {
            const int edge = line_through(bottom, column);
            return row < edge ? reach * (row - diagonal) / (edge - diagonal) : reach;
        }
        return 0;
    }

private:
    int lift(slope_t slope, int corner) const { return ((slope >> corner) & 1) * (width / 4); }

    /// The row at `column` of the line from the left corner through `middle_row` to the right corner.
    int line_through(int middle_row, int column) const {
        return column < half ? left + column * (middle_row - left) / half
                             : middle_row + (right - middle_row) * (column - half) / half;
    }

    int width;
    int half;
    int left;
    int bottom;
    int right;
    int top;
};

uint16_t mix(uint16_t weights, uint16_t for_blue, uint16_t for_red, uint16_t for_green) {
    const int blue = channel(weights, BLUE_SHIFT);
    const int red = channel(weights, RED_SHIFT);
    const int green = channel(weights, GREEN_SHIFT);
    const int total = blue + red + green;
    if (total == 0) {
        return 0;
    }
    return compose_pixel([&](int shift) {
        return (blue * channel(for_blue, shift) + red * channel(for_red, shift) + green * channel(for_green, shift)) /
               total;
    });
}

} // namespace

std::unique_ptr<bild_besch_t> light_texture_tile(const bild_besch_t& light, const bild_besch_t& texture) {
    return paint_light_map(light, [&](int row, int column) { return texture_pixel(texture, row, column); });
}

std::unique_ptr<bild_besch_t> blend_texture_tile(const bild_besch_t& light, const blend_textures_t& textures,
                                                 slope_t slope, const bild_besch_t& mask) {
    const int width = textures.red.pic.w;
    const tile_outline_t outline(width, slope);
    const auto to_mask = [&](int place) { return mask.pic.w * std::min(place, width - 1) / width; };

    return paint_light_map(light, [&](int row, int column) {
        const int depth = outline.depth_at(row, column);
        return mix(square_pixel(mask, to_mask(column + depth), to_mask(column - depth)),
                   texture_pixel(textures.blue, row, column), texture_pixel(textures.red, row, column),
                   texture_pixel(textures.green, row, column));
    });
}
