/*
 * Keeps a building's ground level: the slope is turned into height once, on construction, and
 * reset to flat after loading and before drawing.
 */
#include "map/boden/fundament.h"

#include "besch/grund_besch.h"

// A slope at height 3 gives flat ground at height 4, while flat land at 3 stays at 3.
fundament_t::fundament_t(karte_t* welt, koord3d pos, slope_t slope)
    : grund_t(welt, typ::FOUNDATION, koord3d(pos.get_2d(), pos.z + (slope != SLOPE_FLAT ? 1 : 0)), SLOPE_FLAT) {}

fundament_t::fundament_t(karte_t* welt, loadsave_t& file, koord pos) : fundament_t(welt, koord3d(pos, 0), SLOPE_FLAT) {
    grund_t::rdwr(file);
    set_slope(SLOPE_FLAT);
}

void fundament_t::calc_bild_internal() {
    set_slope(SLOPE_FLAT);
    set_image(is_visible() ? grund_besch_t::get_ground_image(get_height(), SLOPE_FLAT) : NO_IMAGE);
    calc_back_bild(get_disp_height(), SLOPE_FLAT);
}
