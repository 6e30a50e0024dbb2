/*
 * Draws a small map picture by walking a list of square offsets from back to front, built for one
 * component size and one zoom. Each drawing reads the shown position afresh, aims a camera at it,
 * and paints the ground of the squares before their objects. The centre is either a fixed position
 * or a followed object, and setting one clears the other.
 */
#include "gui/widgets/world_view.h"

#include <algorithm>

#include "display/krvgraph16.h"
#include "map/view_point.h"
#include "transport/vehicle/aircraft.h"
#include "world/krvworld.h"

namespace {

constexpr koord DEFAULT_SIZE{64, 56};
/// An object lifted by this much lies over the square diagonally behind its own.
constexpr int SQUARE_DEPTH = 32;

} // namespace

/// Where the shown square is drawn, at height 0 and relative to the picture's corner.
struct world_view_t::camera_t {
    int x = 0;
    int y = 0;
    int square_shift = 0;
};

world_view_t::world_view_t(const ding_t* ding) : location(koord3d::invalid), ding(ding), welt(ding_t::get_welt()) {
    world_view_t::set_size(DEFAULT_SIZE);
}

world_view_t::world_view_t(karte_t* welt, koord3d location) : location(location), ding(nullptr), welt(welt) {
    world_view_t::set_size(DEFAULT_SIZE);
}

koord world_view_t::square_size() {
    return {display_get_raster_width(), display_get_raster_width() * 5 / 6};
}

void world_view_t::set_location(koord3d new_location) {
    location = new_location;
    ding = nullptr;
}

koord3d world_view_t::get_location() const {
    return ding != nullptr ? ding->get_pos() : location;
}

void world_view_t::set_object(const ding_t* new_ding) {
    location = koord3d::invalid;
    ding = new_ding;
}

void world_view_t::map_rotated(int32_t new_max_x) {
    // A followed object has no fixed position here; its own is read whenever it is needed.
    if (location.is_valid()) {
        location.rotate90(new_max_x);
    }
}

void world_view_t::set_size(koord size) {
    gui_komponente_t::set_size(size);
    build_offsets();
}

void world_view_t::build_offsets() {
    raster = display_get_raster_width();
    const int half = raster / 2;
    // Two spare half squares cover the edges. At size 64 by 56 and raster 64, across is 4 and
    // depth runs from -3 to 1, which makes five rounds of 3 + 3 offsets.
    const int across = get_size().x / half + 2;
    offsets.clear();
    // Each round adds two rows of the screen, the second one shifted by half a square.
    for (int depth = -((get_size().y / half + 5) / 2); depth <= 1; ++depth) {
        for (int i = 0; i <= (across + 1) / 2; ++i) {
            // x + y is the same along a row, which puts it at one screen height on level ground; x
            // - y starts at -2, one square left of the centre.
            offsets.emplace_back(depth - 1 + i, depth + 1 - i);
        }
        for (int i = 0; i <= across / 2; ++i) {
            offsets.emplace_back(depth + i, depth + 1 - i);
        }
    }
}

void world_view_t::infowin_event(const ui_event_t* ev) {
    if (ev->is_left_release() && welt->ist_in_kartengrenzen(get_location().get_2d())) {
        welt->set_view_position(get_location());
    }
}

world_view_t::camera_t world_view_t::aim(koord inner_size) const {
    // The limit keeps the left edge covered, because the offsets reach only one square to the
    // left. At raster 64 and an inner width of 200, centring would give 68 and leave the first 4
    // pixels empty; the limit gives 32.
    camera_t camera{std::min((inner_size.x - raster) / 2, raster / 2), inner_size.y - raster};
    if (ding == nullptr) {
        // Cancels the height that draw_squares takes off, so the square stays in place however
        // high its ground lies.
        camera.y += levels_to_pixels(welt->top_ground_at(location.get_2d())->get_height(), raster);
        return camera;
    }

    camera.x += scale_to_raster(-ding->get_xoff(), raster);
    // Whole squares of lift go into square_shift and only the rest moves the camera: an offset of
    // -40 gives a shift of -1 and a rest of 8.
    camera.y += scale_to_raster(-ding->get_yoff() % SQUARE_DEPTH, raster) + levels_to_pixels(ding->get_pos().z, raster);
    camera.square_shift = ding->get_yoff() / SQUARE_DEPTH;
    if (ding->is_moving()) {
        int x = 0;
        int y = 0;
        // Taking off the vehicle's progress within its square keeps it still while the map glides
        // past. The cast is unchecked, so only vehicles may report that they are moving.
        static_cast<const vehikel_basis_t*>(ding)->pixel_offset(x, y);
        camera.x -= x;
        camera.y -= y;
    }
    if (ding->get_typ() == ding_t::typ::AIRCRAFT) {
        const auto* const aircraft = static_cast<const aircraft_t*>(ding);
        camera.y += scale_to_raster(aircraft->get_altitude() - aircraft->get_height_offset() - 2, raster);
    }
    return camera;
}

void world_view_t::draw_squares(koord corner, koord inner_size, const camera_t& camera) const {
    const koord centre = get_location().get_2d() + koord(camera.square_shift, camera.square_shift);
    const auto for_each_square = [&](int lowest_y, auto draw_square) {
        for (const koord offset : offsets) {
            const grund_t* const ground = welt->top_ground_at(centre + offset);
            const int x = (offset.x - offset.y) * raster / 2 + camera.x;
            if (ground == nullptr || x < -raster || x > inner_size.x) {
                continue;
            }
            const int y =
                (offset.x + offset.y) * raster / 4 - levels_to_pixels(ground->get_height(), raster) + camera.y;
            if (y >= -raster && y <= lowest_y) {
                draw_square(*welt->tile_at(centre + offset), *ground, corner.x + x, corner.y + y);
            }
        }
    };

    // The ground is finished first, so that a nearer square's ground cannot cover objects that
    // reach over it.
    for_each_square(inner_size.y - raster / 4,
                    [](const planquadrat_t& square, const grund_t&, int x, int y) { square.display_ground(x, y); });
    // Tall objects can rise into the picture from squares below its lower edge, so this pass
    // reaches two raster widths further down.
    for_each_square(inner_size.y + 2 * raster, [&](const planquadrat_t& square, const grund_t& ground, int x, int y) {
        const int height = ground.get_height();
        const int slice = grund_t::underground_level;
        const int below_surface = ground.is_tunnel() ? height : height - 1;
        const bool all_underground = grund_t::underground_mode == grund_t::underground_mode_t::ALL;
        square.display_objects(x, y, raster, false, std::min(height, slice), all_underground ? below_surface : slice);
    });

    // The squares were taken from further back, so the object's own may have been missed.
    const grund_t* const own_ground = camera.square_shift != 0 ? welt->ground_at(get_location()) : nullptr;
    if (own_ground != nullptr) {
        // Takes the shift back: at -1 the object's own square lies at offset 1, 1 from the drawn
        // centre, which is 32 pixels lower at raster 64.
        const int y = camera.y - scale_to_raster(camera.square_shift * SQUARE_DEPTH, raster) -
                      levels_to_pixels(own_ground->get_height(), raster);
        own_ground->display_objects(corner.x + camera.x, corner.y + y, false);
    }
}

void world_view_t::draw(koord offset) {
    // The aim at a fixed position reads this ground's height without a check of its own.
    if (welt->top_ground_at(get_location().get_2d()) == nullptr) {
        return;
    }
    // The zoom can change without a call to set_size, so the offsets are checked against it at
    // each drawing.
    if (raster != display_get_raster_width()) {
        build_offsets();
    }
    const koord at = offset + get_pos();
    const koord corner = at + koord(1, 1);
    const koord inner_size = get_size() - koord(2, 2);
    {
        const clip_scope_t inside(corner.x, corner.y, inner_size.x, inner_size.y);
        if (inside.is_empty()) {
            return;
        }
        display_mark_rect_dirty(corner.x, corner.y, corner.x + inner_size.x, corner.y + inner_size.y);
        if (grund_t::underground_mode != grund_t::underground_mode_t::NORMAL) {
            display_fill_rect_clip(corner.x, corner.y, inner_size.x, inner_size.y, COLOR_BLACK);
        }
        draw_squares(corner, inner_size, aim(inner_size));
    }
    // The border lies one pixel outside the inner area, so it has to wait until that clipping has
    // ended.
    display_bevel_box_clip(at.x, at.y, get_size().x, get_size().y, COLOR_SHADOW, COLOR_HIGHLIGHT);
}
