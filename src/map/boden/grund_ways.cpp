// Laying, extending and removing the ways of a ground.

#include <optional>

#include "besch/crossing_besch.h"
#include "besch/groundobj_besch.h"
#include "besch/roadsign_besch.h"
#include "besch/tunnel_besch.h"
#include "besch/way_obj_besch.h"
#include "besch/weg_besch.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "foundation/utils/log.h"
#include "gui/windows.h"
#include "map/boden/boden.h"
#include "map/dings/crossing.h"
#include "map/dings/groundobj.h"
#include "map/dings/roadsign.h"
#include "map/dings/tunnel.h"
#include "map/dings/wayobj.h"
#include "world/krvworld.h"

namespace {

/// What it costs to remove an object that cannot stay when a way keeps only some directions; none when it stays.
std::optional<money_t> price_of_obsolete(const ding_t& object, waytype_t waytype, ribi_t keep) {
    // An empty result and a price of 0 differ: the first leaves the object in place, the second
    // removes it free of charge. A signal goes whatever directions remain, another sign only if it
    // faces a direction outside keep, and both only if they belong to this way type.
    if (const roadsign_t* sign = ding_cast<roadsign_t>(&object)) {
        const bool is_obsolete = object.get_typ() == ding_t::typ::SIGNAL || (sign->get_dir() & ~keep) != 0;
        if (is_obsolete && waytype_on_map(sign->get_besch()->get_waytype()) == waytype) {
            return sign->get_besch()->get_price();
        }
    } else if (const wayobj_t* wayobj = ding_cast<wayobj_t>(&object)) {
        // Way objects stay as long as any direction of the way is left.
        if (keep == RIBI_NONE && waytype_on_map(wayobj->get_besch()->get_waytype()) == waytype) {
            return wayobj->get_besch()->get_price();
        }
    } else if (object.get_typ() == ding_t::typ::CITY_CAR || object.get_typ() == ding_t::typ::PEDESTRIAN) {
        if (waytype == waytype_t::ROAD) {
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace

// Returns only the cost of clearing the ground, not the price of the way. If the type is already
// present nothing happens, and the new way is neither inserted nor deleted.
money_t grund_t::neuen_weg_bauen(weg_t* way, ribi_t ribi, spieler_t* player) {
    const waytype_t waytype = way->get_waytype();
    if (has_way(waytype)) {
        return 0;
    }
    if (has_two_ways()) {
        dbg->fatal("grund_t::neuen_weg_bauen()", "cannot built more than two ways on %i,%i,%i!", pos.x, pos.y, pos.z);
    }

    // Must be fetched before the insertion, while index 0 can only be the earlier way. If there is
    // one, clearing is skipped.
    const weg_t* other = get_way_nr(0);
    const money_t cost = other ? 0 : clear_for_way();
    way->set_ribi(ribi);
    insert_way(way);
    if (is_crossing()) {
        add_crossing(waytype, other->get_waytype())->laden_abschliessen();
    }

    // On water, or without a player, no maintenance is booked and no owner is set here.
    if (player && !is_water()) {
        spieler_t::change_maintenance(player, way->get_besch()->get_maintenance());
        way->set_owner(player);
    }
    way->calc_bild();
    return cost;
}

money_t grund_t::get_clearing_cost() const {
    // The sum is positive: two trees at a setting of -50 and an obstacle priced 200 give 50 + 50 +
    // 200 = 300.
    money_t cost = 0;
    for (const ding_t* object : get_objects()) {
        if (object->get_typ() == ding_t::typ::TREE) {
            // The settings keep their costs negated.
            cost -= welt->get_settings().cost_remove_tree;
        } else if (const auto* obstacle = ding_cast<groundobj_t>(object)) {
            cost += obstacle->get_besch()->get_price();
        }
    }
    return cost;
}

money_t grund_t::clear_for_way() {
    // The cost must be taken first, as the objects it is based on are gone afterwards.
    const money_t cost = get_clearing_cost();
    // Runs backwards so that a deletion does not shift the objects still to be visited.
    for (unsigned index = get_object_count(); index-- > 0;) {
        ding_t* object = object_at(index);
        if (object->get_typ() == ding_t::typ::TREE || object->get_typ() == ding_t::typ::GROUND_OBJECT) {
            object->cleanup(nullptr);
            delete object;
        }
    }
    return cost;
}

void grund_t::insert_way(weg_t* way) {
    KRV_ASSERT(!has_two_ways());
    way->set_pos(pos);
    // The call stands outside the assertion, so it runs whatever KRV_ASSERT expands to.
    const bool has_room = objlist.add(way);
    KRV_ASSERT(has_room);
    update_way_flags();
    set_flag(DIRTY);
}

// Both ways must already be on the ground: the direction is read from the way of the description's
// second type, and the owner is taken from the first object.
crossing_t* grund_t::add_crossing(waytype_t first, waytype_t second) {
    const crossing_besch_t* besch = crossing_logic_t::require_crossing(first, second);
    const bool ns = ribi_is_north_south(get_way_ribi_unmasked(besch->get_waytype2()));
    auto* crossing = new crossing_t(object_at(0)->get_owner(), welt, pos, besch, ns);
    const bool has_room = objlist.add(crossing);
    KRV_ASSERT(has_room);
    return crossing;
}

// Returns the price of the removed way as a positive amount and charges nobody; the caller does
// the booking. Without such a way it returns 0.
money_t grund_t::remove_way(waytype_t waytype) {
    weg_t* way = get_way(waytype);
    if (!way) {
        return 0;
    }
    for (const ribi_t direction : ribi_nsow) {
        grund_t* neighbour = way->get_ribi() & direction ? get_neighbour(waytype, koord_from_ribi(direction)) : nullptr;
        if (weg_t* continuation = neighbour ? neighbour->get_way(waytype) : nullptr) {
            // The neighbour's way loses the opposite direction, so that it no longer points at a
            // way that is gone.
            continuation->remove_ribi(ribi_backward[direction]);
            neighbour->calc_bild();
        }
    }

    // The price has to be read before the way is deleted.
    const money_t price = way->get_besch()->get_price();
    way->cleanup(nullptr);
    delete way;
    update_way_flags();

    if (weg_t* remaining = get_way_nr(0)) {
        // A crossing makes no sense with a single way, and the remaining way gets its own speed
        // limit back.
        if (crossing_t* crossing = find<crossing_t>()) {
            crossing->cleanup(nullptr);
            delete crossing;
        }
        remaining->reset_max_speed();
    }
    calc_bild();
    minimap_square_changed(pos.get_2d());
    return price;
}

// Cuts a way down to the directions in keep, or removes it when none are left. False means that
// the stop could not be removed, and the way is then still untouched.
bool grund_t::remove_way_and_objects(waytype_t waytype, ribi_t keep, spieler_t* player) {
    if (!has_way(waytype)) {
        return true;
    }
    if (const halthandle_t halt = get_halt(); halt.is_bound() && !has_two_ways()) {
        const char* error = nullptr;
        const bool may_remove = halt->get_owner() == player || player == welt->get_public_player();
        if (may_remove && !haltestelle_t::remove(welt, player, pos, error)) {
            return false;
        }
    }

    weg_t* way = get_way(waytype);
    // A copy is needed because this ground may be deleted below, while the charge at the end still
    // needs the square.
    const koord square = pos.get_2d();
    keep &= way->get_ribi_unmasked();
    // May add directions to keep for a tunnel, so the choice between shortening and removing has
    // to come after it.
    money_t cost = remove_way_fittings(*way, keep, player);
    if (keep != RIBI_NONE) {
        way->set_ribi(keep);
        calc_bild();
    } else {
        // Costs are negative here: a sign for 30 and a way for 100 add up to -130.
        cost -= remove_way(waytype);
        if (is_tunnel_mouth() && !has_ways()) {
            delete_all_objects(player);
            // Deletes this ground.
            welt->tile_at(square)->set_karten_boden(new boden_t(welt, pos, slope));
        }
    }
    if (cost != 0) {
        spieler_t::charge_construction(player, cost, square);
    }
    return true;
}

money_t grund_t::remove_way_fittings(const weg_t& way, ribi_t& keep, spieler_t* player) {
    money_t cost = 0;
    // The ways hold the lowest indices, so stopping at their count leaves them alone, and running
    // backwards allows deletion on the way.
    for (unsigned index = get_object_count(); index-- > get_way_count();) {
        ding_t* object = object_at(index);
        if (const std::optional<money_t> price = price_of_obsolete(*object, way.get_waytype(), keep)) {
            cost -= *price;
            delete object;
            continue;
        }
        tunnel_t* tunnel = ding_cast<tunnel_t>(object);
        if (!tunnel || !tunnel->get_besch() || tunnel->get_besch()->get_waytype() != way.get_waytype()) {
            continue;
        }
        // The tunnel's own way must stay wherever another way still runs through it.
        if (has_two_ways()) {
            // If nothing was to be kept but the way at index 1 runs east-west, keep becomes east
            // and west, and the caller shortens the way instead of removing it.
            keep |= get_way_nr(1)->get_ribi_unmasked();
        } else if (keep == RIBI_NONE) {
            tunnel->cleanup(player);
            delete tunnel;
        }
    }
    return cost;
}

// False means that there is no way of this type to extend. The overhead wire is extended before
// the images are calculated.
bool grund_t::extend_way_ribi(waytype_t waytype, ribi_t ribi) {
    weg_t* way = get_way(waytype);
    if (!way) {
        return false;
    }
    way->add_ribi(ribi);
    way->update_sign_flags();
    if (way->is_electrified()) {
        extend_catenary(waytype, ribi);
    }
    calc_bild();
    set_flag(DIRTY);
    return true;
}

void grund_t::extend_catenary(waytype_t waytype, ribi_t ribi) {
    wayobj_t* wire = get_wayobj(waytype);
    // A wire that already has one of the new directions is left as it is.
    if (!wire || (wire->get_dir() & ribi) != 0) {
        return;
    }
    for (const ribi_t direction : ribi_nsow) {
        const grund_t* neighbour = ribi & direction ? get_neighbour(waytype, koord_from_ribi(direction)) : nullptr;
        if (wayobj_t* next_wire = neighbour ? neighbour->get_wayobj(waytype) : nullptr) {
            // Both ends are joined together: if this wire gains east, the neighbour's gains west.
            // Without a wire on the neighbour neither side changes.
            wire->set_dir(wire->get_dir() | direction);
            next_wire->set_dir(next_wire->get_dir() | ribi_backward[direction]);
        }
    }
}
