/*
 * Names plain ground and picks its image from what lies on it. Both the image and the back walls
 * use the displayed height and slope, which can differ from the real ones in the underground view.
 */
#include "map/boden/boden.h"

#include "besch/grund_besch.h"
#include "besch/skinverwaltung.h"
#include "economy/krvhalt.h"

boden_t::boden_t(karte_t* welt, loadsave_t& file, koord pos) : boden_t(welt, koord3d(pos, 0)) {
    grund_t::rdwr(file);
}

// The halt's name wins, then a crossing, then the first way. A road shared with a tram track is no
// crossing and is named after the road.
const char* boden_t::get_name() const {
    if (const halthandle_t halt = get_halt(); halt.is_bound()) {
        return halt->get_name();
    }
    if (is_crossing()) {
        return "Kreuzung";
    }
    return has_ways() ? get_way_nr(0)->get_name() : "Boden";
}

image_id_t boden_t::sidewalk_image(slope_t slope) {
    return skin_image(skinverwaltung_t::sidewalk, slope);
}

void boden_t::calc_bild_internal() {
    const slope_t shown_slope = get_disp_slope();
    if (!is_visible()) {
        set_image(NO_IMAGE);
    } else if (const weg_t* road = get_way(waytype_t::ROAD); road && road->has_sidewalk()) {
        set_image(sidewalk_image(shown_slope));
    } else {
        set_image(grund_besch_t::get_ground_image(get_disp_height(), shown_slope));
    }
    calc_back_bild(get_disp_height(), shown_slope);
}
