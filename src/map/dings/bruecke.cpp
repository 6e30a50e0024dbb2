/*
 * Represents the piece of a bridge on one square. It shows the front image itself and lends the
 * back image to the way on the same square, whose speed and upkeep it also takes over while it
 * stands. Loading takes two steps: rdwr reads the part and looks for the description, and
 * laden_abschliessen later settles an unknown bridge and the bookkeeping, for which the way must
 * be in place. cleanup undoes those bookings.
 */
#include "map/dings/bruecke.h"

#include <array>

#include "besch/bruecke_besch.h"
#include "besch/weg_besch.h"
#include "construction/bauer/brueckenbauer.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "world/krvworld.h"

bruecke_t::bruecke_t(karte_t* welt, koord3d pos, spieler_t* owner, const bruecke_besch_t* besch, int img)
    : ding_t(welt, pos), img(static_cast<uint8_t>(img)), besch(besch) {
    set_owner(owner);
    charge(owner, -money_t{besch->get_price()});
}

bruecke_t::bruecke_t(karte_t* welt, loadsave_t& file) : ding_t(welt) {
    rdwr(file);
}

bool bruecke_t::is_in_snow() const {
    // A start carries its way one level above its ground.
    const bool is_start = img >= BRIDGE_START_NORTH && img <= BRIDGE_START_WEST;
    // With the snowline at 5, a start at height 4 already shows snow, while other parts need
    // height 5.
    return get_pos().z + (is_start ? 1 : 0) >= welt->get_snowline();
}

image_id_t bruecke_t::get_front_image() const {
    // The description can be missing between the two steps of loading.
    return besch ? besch->get_foreground(img, is_in_snow()) : NO_IMAGE;
}

void bruecke_t::calc_bild() {
    const grund_t* ground = get_ground();
    if (!ground || !besch) {
        return;
    }
    if (weg_t* way = ground->get_way_nr(0)) {
        way->set_image(besch->get_background(img, is_in_snow()));
    }
    set_yoff(-ground->get_way_yoff());
}

bool bruecke_t::check_season(int32_t /*month*/) {
    calc_bild();
    return true;
}

void bruecke_t::rotate90() {
    // Indexed by the present part, so the entries must keep the order of bridge_part_t. Four turns
    // lead back to the first part.
    constexpr std::array<bridge_part_t, BRIDGE_PART_COUNT> TURNED{
        BRIDGE_SEGMENT_EW,  BRIDGE_SEGMENT_NS,  BRIDGE_START_EAST, BRIDGE_START_WEST,
        BRIDGE_START_SOUTH, BRIDGE_START_NORTH, BRIDGE_RAMP_EAST,  BRIDGE_RAMP_WEST,
        BRIDGE_RAMP_SOUTH,  BRIDGE_RAMP_NORTH,  BRIDGE_PILLAR_EW,  BRIDGE_PILLAR_NS,
    };
    // The lift of a level start stays: the turns that a save makes are undone without recalculating any image.
    ding_t::rotate90();
    img = TURNED[img];
}

void bruecke_t::cleanup(spieler_t* player) {
    if (!besch) {
        return;
    }
    if (get_owner()) {
        const grund_t* ground = get_ground();
        if (weg_t* way = ground ? ground->get_way(waytype_on_map(besch->get_waytype())) : nullptr) {
            // Gives the way its own speed limit back and books its upkeep to the owner again, the
            // reverse of take_over_way.
            way->set_max_speed(way->get_besch()->get_topspeed());
            change_owner_maintenance(way->get_besch()->get_maintenance());
        }
        change_owner_maintenance(-besch->get_maintenance());
    }
    mark_image_dirty(get_front_image());
    // Taking a bridge down costs its price once more.
    charge(player, -money_t{besch->get_price()});
}

void bruecke_t::laden_abschliessen() {
    grund_t* ground = get_ground();
    if (const weg_t* way = ground ? ground->get_way_nr(0) : nullptr; way && !besch) {
        // Picks a substitute by the kind and speed of the way, which is why this cannot happen in
        // rdwr.
        besch = brueckenbauer_t::find_bridge_desc(way->get_waytype(), way->get_max_speed(), 0);
    }
    if (!besch) {
        dbg->fatal("bruecke_t::rdwr()", "Unknown bridge type at (%i,%i)", get_pos().x, get_pos().y);
    }
    if (get_owner()) {
        // Power lines are no ways, so there is nothing to take over under their bridges.
        if (ground && besch->get_waytype() != waytype_t::POWERLINE) {
            take_over_way(*ground);
        }
        change_owner_maintenance(besch->get_maintenance());
    }
}

void bruecke_t::take_over_way(grund_t& ground) {
    weg_t* way = ground.get_way(waytype_on_map(besch->get_waytype()));
    if (!way) {
        dbg->error("bruecke_t::laden_abschliessen()", "Bridge without way at(%s)!", get_pos().to_text());
        way = weg_t::create_for_waytype(besch->get_waytype());
        if (!way->get_besch()) {
            // The ground has not received the way yet, so it has to be freed here.
            delete way;
            return;
        }
        ground.neuen_weg_bauen(way, RIBI_NONE, welt->get_public_player());
    }
    // The way's maintenance is taken from whoever it was booked to.
    spieler_t::change_maintenance(way->get_owner(), -way->get_besch()->get_maintenance());
    // The owner changes only after the upkeep has been taken off, or the wrong player would be
    // relieved.
    way->set_owner_nr(get_owner_nr());
    way->set_max_speed(besch->get_topspeed());
}

void bruecke_t::rdwr(loadsave_t& file) {
    xml_tag_t tag(file, "bruecke_t");
    ding_t::rdwr(file);
    std::string name = besch ? besch->get_name() : "";
    // The record holds 32 bits, while the field has only eight.
    uint32_t part = img;
    file.rdwr_str(name);
    file.rdwr_i32(part);
    if (file.is_saving()) {
        return;
    }

    // A part out of range becomes a plain segment, which also keeps the table lookup in rotate90
    // within bounds.
    img = part < BRIDGE_PART_COUNT ? static_cast<uint8_t>(part) : uint8_t{BRIDGE_SEGMENT_NS};
    besch = brueckenbauer_t::get_besch(name.c_str());
    if (!besch) {
        // A second try under the name that translator::compat_name gives for the old one.
        besch = brueckenbauer_t::get_besch(translator::compat_name(name.c_str()));
    }
    if (!besch) {
        dbg->warning("bruecke_t::rdwr()", "unknown bridge \"%s\" at (%i,%i) will be replaced with best match!",
                     name.c_str(), get_pos().x, get_pos().y);
    }
}
