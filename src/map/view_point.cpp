/*
 * Projects a map position to screen pixels, relative to the view's position and offsets.
 */
#include "map/view_point.h"

#include "world/krvworld.h"

screen_point_t main_view_point(const karte_t& welt, koord3d pos, int raster) {
    const koord d = pos.get_2d() - welt.get_view_position() - welt.get_view_centre_offset();
    // An odd number of raster columns adds one row: width 1000 at raster 64 gives 15.
    const int row = d.x + d.y + (display_get_width() / raster & 1);
    return {(d.x - d.y) * (raster / 2) + welt.get_view_x_offset(),
            row * (raster / 4) - levels_to_pixels(pos.z, raster) + welt.get_view_y_offset()};
}
