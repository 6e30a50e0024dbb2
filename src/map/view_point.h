#pragma once

#include "foundation/dataobj/koord3d.h"

class karte_t;

struct screen_point_t {
    int x;
    int y;
};

/// Where the main view draws the ground at `pos`, with squares that are `raster` pixels wide.
screen_point_t main_view_point(const karte_t& welt, koord3d pos, int raster);
