#include "world/cursor_picking.h"

#include <cmath>

#include "display/krvgraph16.h"
#include "map/dings/zeiger.h"
#include "map/view_point.h"
#include "world/krvworld.h"

namespace {

constexpr int HIGHEST_PICKED_LEVEL = 32;
constexpr int PICKED_DEPTH_BELOW_WATER = 10;

/// The line of sight through one point of the screen, which crosses another square at every height.
class view_ray_t {
public:
    view_ray_t(const karte_t& welt, koord pointer, int cursor_y_offset)
        : raster(display_get_raster_width()), base(welt.get_view_position() + welt.get_view_centre_offset()),
          pointer_x(pointer.x - welt.get_view_x_offset()) {
        // Columns are twice as wide as rows are high, but at some zoom steps the two are rounded differently.
        screen_x = (pointer_x - raster / 2) * (raster / 4) / (raster / 2);
        screen_y = pointer.y - welt.get_view_y_offset() - raster / 2;
        if (display_get_width() / raster % 2 == 1) {
            screen_y -= raster / 4;
        }
        // A cursor for corners snaps to the nearest one.
        if (cursor_y_offset != zeiger_t::SQUARE_YOFF) {
            screen_y += raster / 4;
        }
    }

    koord square_at(int h) const {
        const int y = screen_y + levels_to_pixels(h, raster);
        return base + koord(to_squares(y + screen_x), to_squares(y - screen_x));
    }

    ribi_t side_of(koord square) const {
        const koord from_base = square - base;
        const int middle = (from_base.x - from_base.y + 1) * (raster / 2);
        return pointer_x < middle ? RIBI_WEST : RIBI_NORTH;
    }

private:
    int to_squares(int pixels) const {
        return static_cast<int>(std::floor(pixels / 2 / static_cast<double>(raster / 4)));
    }

    int raster;
    koord base;
    int pointer_x;
    int screen_x;
    int screen_y;
};

/// Tunnel and elevated grounds that exist only to carry a tool's preview must not catch the cursor.
bool catches_cursor(const grund_t& ground) {
    const bool needs_way = ground.is_tunnel() || ground.get_typ() == grund_t::typ::MONORAIL;
    return ground.is_visible() && (!needs_way || ground.has_ways());
}

/// The ground that the ray meets on its way down; no higher than `slice`.
const grund_t* first_ground_on(const view_ray_t& ray, const karte_t& welt, int slice) {
    const bool underground = grund_t::underground_mode == grund_t::underground_mode_t::ALL;
    const bool sliced = grund_t::underground_mode == grund_t::underground_mode_t::SLICED;
    const int top = std::min(slice, HIGHEST_PICKED_LEVEL);
    const int bottom = std::min(slice, welt.get_water_level() - (underground ? PICKED_DEPTH_BELOW_WATER : 0));

    const grund_t* hidden_surface = nullptr;
    const grund_t* surface_below = nullptr;
    for (int h = top; h >= bottom; --h) {
        const koord square = ray.square_at(h);
        const grund_t* surface = welt.top_ground_at(square);
        const grund_t* ground = welt.ground_at(koord3d(square, h));
        if (ground != nullptr && catches_cursor(*ground)) {
            return ground;
        }
        // Between two levels the ray has entered the land, through the upper part of a slope or through a wall.
        if (!underground && surface_below != nullptr && surface != nullptr && surface->get_height() > h) {
            return surface_below;
        }
        surface_below = surface != nullptr && surface->get_height() < h ? surface : nullptr;

        // Failing all else, the first hidden surface will do: one that the ray meets, or one that the slice cuts.
        if (hidden_surface == nullptr && (ground == surface || (ground == nullptr && sliced && h == top))) {
            hidden_surface = surface;
        }
    }
    return hidden_surface;
}

} // namespace

std::optional<picked_ground_t> pick_ground(const karte_t& welt, koord pointer, int cursor_y_offset) {
    const view_ray_t ray(welt, pointer, cursor_y_offset);
    const bool sliced = grund_t::underground_mode == grund_t::underground_mode_t::SLICED;
    const int slice = sliced ? grund_t::underground_level : INT8_MAX;
    const grund_t* found = first_ground_on(ray, welt, slice);
    if (found == nullptr) {
        return std::nullopt;
    }
    const koord square = found->get_pos().get_2d();
    int h = std::min<int>(found->get_height(), slice);
    if (cursor_y_offset == 0 && found->is_visible() && (found->get_slope() & SLOPE_CORNER_NW) != 0) {
        ++h;
    }
    return picked_ground_t{koord3d(square, h), ray.side_of(square)};
}
