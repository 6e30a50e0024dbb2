/*
 * Keeps bridge grounds drawable, loadable and clickable. A bridge ground has two slopes, the
 * land's and the way's, and many choices depend on whether it is the surface of its square or a
 * deck above it. Loading also makes sure that a bridge object is present.
 */
#include "map/boden/brueckenboden.h"

#include "besch/bruecke_besch.h"
#include "besch/grund_besch.h"
#include "construction/bauer/brueckenbauer.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/utils/log.h"
#include "map/dings/bruecke.h"
#include "world/krvworld.h"

brueckenboden_t::brueckenboden_t(karte_t* welt, koord3d pos, slope_t slope, slope_t slope_of_way)
    : grund_t(welt, typ::BRIDGE, pos, slope) {
    way_slope = slope_of_way & SLOPE_ALL_RAISED;
}

brueckenboden_t::brueckenboden_t(karte_t* welt, loadsave_t& file, koord pos)
    : brueckenboden_t(welt, koord3d(pos, 0), SLOPE_FLAT, SLOPE_FLAT) {
    // Within the constructor this call reaches the class's own rdwr, which reads the way's slope
    // too. The search for a bridge needs the loaded objects.
    rdwr(file);
    if (!find<bruecke_t>()) {
        replace_missing_bridge();
    }
}

void brueckenboden_t::replace_missing_bridge() {
    dbg->error("brueckenboden_t::rdwr()", "no bridge on bridge ground at (%s); try replacement", pos.to_text());
    const weg_t* way = get_way_nr(0);
    // The way supplies the type and speed for the new bridge, and a full ground could not take it
    // over.
    if (!way || is_full()) {
        return;
    }

    // The first ground that a square loads becomes its surface.
    const bool is_surface = !welt->top_ground_at(pos.get_2d());
    // A deck gets a straight segment along its way. On the surface, sloped land takes a start
    // image and flat land a ramp that follows the way's slope.
    bridge_part_t part = way->get_ribi_unmasked() & RIBI_NORTH_SOUTH ? BRIDGE_SEGMENT_NS : BRIDGE_SEGMENT_EW;
    if (is_surface) {
        part = slope != SLOPE_FLAT ? bruecke_besch_t::start_image_index(ribi_slope_table[slope])
                                   : bruecke_besch_t::ramp_image_index(ribi_slope_table[way_slope]);
    }
    if (const auto* besch = brueckenbauer_t::find_bridge_desc(way->get_waytype(), way->get_max_speed(), 0)) {
        add_object(new bruecke_t(welt, pos, welt->get_public_player(), besch, part));
    }
}

void brueckenboden_t::calc_bild_internal() {
    if (!ist_karten_boden()) {
        set_image(NO_IMAGE);
        clear_back_image();
    } else if (is_visible()) {
        set_image(grund_besch_t::get_ground_image(get_height(), slope));
        calc_back_bild(get_height(), slope);
        // Set after calc_back_bild, which makes its own decision about drawing with the objects.
        set_flag(DRAW_AS_DING);
        draw_uphill_neighbour_late();
    } else {
        set_image(NO_IMAGE);
        calc_back_bild(get_disp_height(), SLOPE_FLAT);
    }
}

void brueckenboden_t::rdwr(loadsave_t& file) {
    xml_tag_t tag(file, "brueckenboden_t");
    grund_t::rdwr(file);
    // Saves below version 0.88.9 hold the ground's slope at this point, ahead of the way's slope,
    // so the order of both calls matters.
    if (file.get_version() < save_version(0, 88, 9)) {
        rdwr_slope(file, slope);
    }
    rdwr_slope(file, way_slope);
}

bool brueckenboden_t::zeige_info() {
    if (!open_halt_window()) {
        open_own_window();
    }
    return true;
}
