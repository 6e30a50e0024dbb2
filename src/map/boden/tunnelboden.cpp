/*
 * Loads tunnel floors and picks their image, which depends on whether the floor is also the
 * surface ground of its square. A mouth is first drawn as ordinary land and then adjusted to the
 * underground view; other floors show a sidewalk image or nothing. Loading gives a floor with a
 * way its tunnel object, if a description is found and there is room.
 */
#include "map/boden/tunnelboden.h"

#include "besch/weg_besch.h"
#include "construction/bauer/tunnelbauer.h"
#include "foundation/dataobj/loadsave.h"
#include "map/dings/tunnel.h"

tunnelboden_t::tunnelboden_t(karte_t* welt, loadsave_t& file, koord pos)
    : tunnelboden_t(welt, koord3d(pos, 0), SLOPE_FLAT) {
    rdwr(file);
    // Runs after rdwr, which may already have added the tunnel; the search keeps a second one from
    // being added.
    if (const weg_t* way = get_way_nr(0); way && !find<tunnel_t>()) {
        add_missing_tunnel(tunnel_t::find_default_besch(way->get_besch()->get_waytype()));
    }
}

void tunnelboden_t::add_missing_tunnel(const tunnel_besch_t* besch) {
    if (besch && !find<tunnel_t>() && !is_full()) {
        add_object(new tunnel_t(welt, get_pos(), object_at(0) ? object_at(0)->get_owner() : nullptr, besch));
    }
}

void tunnelboden_t::calc_bild_internal() {
    if (ist_karten_boden()) {
        calc_mouth_image();
    } else {
        clear_back_image();
        set_image(is_visible() ? sidewalk_image(get_disp_slope()) : NO_IMAGE);
    }
}

void tunnelboden_t::calc_mouth_image() {
    boden_t::calc_bild_internal();
    // A sliced view lays the mouth open only at exactly its own height.
    const bool is_laid_open =
        underground_mode == underground_mode_t::ALL || (is_sliced() && get_height() == underground_level);
    set_flag(DRAW_AS_DING, !is_laid_open);
    if (is_laid_open) {
        set_image(sidewalk_image(SLOPE_FLAT));
    } else if (underground_mode == underground_mode_t::NORMAL) {
        draw_uphill_neighbour_late();
    }
}

void tunnelboden_t::rdwr(loadsave_t& file) {
    xml_tag_t tag(file, "tunnelboden_t");
    grund_t::rdwr(file);
    if (file.get_version() < save_version(0, 88, 9)) {
        int32_t old_slope = get_slope();
        file.rdwr_i32(old_slope);
        set_slope(static_cast<slope_t>(old_slope));
    }
    // One version kept the description here instead of in a tunnel object.
    if (file.get_version() == save_version(0, 99, 3)) {
        constexpr size_t NAME_SIZE = 256;
        std::string name;
        file.rdwr_str(name, NAME_SIZE);
        add_missing_tunnel(tunnelbauer_t::get_desc(name.c_str()));
    }
}
