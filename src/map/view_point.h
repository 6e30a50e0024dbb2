#pragma once

#include "display/krvgraph16.h"
#include "foundation/dataobj/koord3d.h"
#include "map/krvdings.h"

class karte_t;

struct screen_point_t {
    int x;
    int y;
};

/// How much higher on the screen something is drawn that lies `levels` higher, with squares `raster` pixels wide.
constexpr int levels_to_pixels(int levels, int raster) {
    return scale_to_raster(levels * ding_t::HEIGHT_STEP_OFFSET, raster);
}

/// Where the main view draws the ground at `pos`, with squares that are `raster` pixels wide.
screen_point_t main_view_point(const karte_t& welt, koord3d pos, int raster);
