/*
 * Draws tunnel portals and lets the tunnel's speed limit and upkeep stand in for those of the way
 * inside. laden_abschliessen makes that exchange once the ground and its way exist, and cleanup
 * reverses it, so the two must stay mirror images. Only tunnel pieces on the map surface have
 * pictures.
 */
#include "map/dings/tunnel.h"

#include "besch/tunnel_besch.h"
#include "besch/weg_besch.h"
#include "construction/bauer/tunnelbauer.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/utils/log.h"
#include "map/boden/grund.h"

namespace {

// Reads the tunnel's description, so callers must have checked that there is one.
weg_t* way_in(const tunnel_t& tunnel) {
    const grund_t* ground = tunnel.get_ground();
    return ground ? ground->get_way(waytype_on_map(tunnel.get_besch()->get_waytype())) : nullptr;
}

} // namespace

const tunnel_besch_t* tunnel_t::find_default_besch(waytype_t waytype) {
    constexpr uint32_t FAST_ENOUGH_FOR_ANYTHING = 450;
    return tunnelbauer_t::find_tunnel_desc(waytype, FAST_ENOUGH_FOR_ANYTHING, 0);
}

tunnel_t::tunnel_t(karte_t* welt, koord3d pos, spieler_t* owner, const tunnel_besch_t* besch)
    : ding_t(welt, pos), besch(besch) {
    // Only a loaded tunnel may lack a description, until laden_abschliessen finds one.
    KRV_ASSERT(besch);
    set_owner(owner);
}

tunnel_t::tunnel_t(karte_t* welt, loadsave_t& file) : ding_t(welt) {
    rdwr(file);
}

void tunnel_t::exchange_image(image_id_t& slot, image_id_t new_image) {
    // Old and new image may cover different areas, so both need redrawing.
    mark_image_dirty(slot);
    mark_image_dirty(new_image);
    slot = new_image;
}

void tunnel_t::calc_bild() {
    const grund_t* ground = get_ground();
    if (!ground) {
        return;
    }
    // Pieces inside the mountain get no image in either slot.
    const bool is_portal = besch && ground->ist_karten_boden();
    set_image(is_portal ? besch->get_background_nr(ground->get_slope(), is_above_snowline()) : NO_IMAGE);
    set_front_image(is_portal ? besch->get_foreground_nr(ground->get_slope(), is_above_snowline()) : NO_IMAGE);
}

bool tunnel_t::check_season(int32_t /*month*/) {
    // The snowline may have moved, and the portal images depend on it.
    calc_bild();
    return true;
}

void tunnel_t::cleanup(spieler_t* player) {
    if (!player || !besch) {
        return;
    }
    // Without an owner laden_abschliessen booked no upkeep, so there is none to take back.
    if (get_owner() && get_ground()) {
        if (weg_t* way = way_in(*this)) {
            way->set_max_speed(way->get_besch()->get_topspeed());
            // If the way costs 30 and the tunnel 100, loading added 70 to the owner's upkeep; this
            // pair of calls takes the 70 off again.
            change_owner_maintenance(way->get_besch()->get_maintenance());
        }
        change_owner_maintenance(-besch->get_maintenance());
    }
    charge(player, -money_t{besch->get_price()});
}

void tunnel_t::laden_abschliessen() {
    const grund_t* ground = get_ground();
    // Must come before way_in, which needs the description. It covers old files without a name as
    // well as names that are no longer known.
    if (const weg_t* way = ground ? ground->get_way_nr(0) : nullptr; way && !besch) {
        besch = find_default_besch(way->get_waytype());
    }
    if (!besch || !get_owner()) {
        return;
    }
    if (weg_t* way = way_in(*this)) {
        way->set_max_speed(besch->get_topspeed());
        change_owner_maintenance(-way->get_besch()->get_maintenance());
    }
    change_owner_maintenance(besch->get_maintenance());
}

void tunnel_t::rdwr(loadsave_t& file) {
    constexpr size_t NAME_SIZE = 255;
    xml_tag_t tag(file, "tunnel_t");
    ding_t::rdwr(file);
    // Version 0.99.0 itself still has no name in the file, so the comparison is strict.
    if (file.get_version() > save_version(0, 99, 0)) {
        std::string name = besch ? besch->get_name() : "";
        file.rdwr_str(name, NAME_SIZE);
        if (file.is_loading()) {
            besch = tunnelbauer_t::get_desc(name.c_str());
        }
    }
}
