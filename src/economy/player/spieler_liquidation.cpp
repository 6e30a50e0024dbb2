/*
 * Winds up a bankrupt player and clears the map of what belonged to it. liquidate() takes the
 * convoys with their emptied lines first, then the halts, and then visits the grounds of the whole
 * map. For each ground remove_property_from() tries to take down a bridge or tunnel as a whole
 * before it hands the remaining objects one by one to remove_object(). That method demolishes what
 * nobody else can use and gives the rest a new owner or none.
 */
#include "besch/weg_besch.h"
#include "construction/bauer/brueckenbauer.h"
#include "construction/bauer/ground_work.h"
#include "construction/bauer/hausbauer.h"
#include "construction/bauer/tunnelbauer.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "economy/square_range.h"
#include "foundation/dataobj/translator.h"
#include "map/boden/grund.h"
#include "map/dings/gebaeude.h"
#include "transport/krvconvoi.h"
#include "transport/krvline.h"
#include "transport/krvlinemgmt.h"
#include "world/krvworld.h"

namespace {

/// What is of no use to anybody without its owner.
bool is_fitting(ding_t::typ type) {
    using enum ding_t::typ;
    return is_depot_type(type) || is_power_type(type) || type == SIGNAL || type == SIGN || type == WAY_OBJECT ||
           type == CURSOR;
}

} // namespace

void spieler_t::scrap_convoy(convoihandle_t cnv) {
    cnv->self_destruct();
    // The handle may still be bound after self_destruct(); the convoy then gets one more step at
    // once.
    if (cnv.is_bound()) {
        cnv->step();
    }
}

void spieler_t::liquidate() {
    // This is a copy, so the indices hold while scrapping changes the world's own list.
    const vector_tpl<convoihandle_t> convoys = welt->get_convoys();
    for (uint32_t i = convoys.get_count(); i-- > 0;) {
        if (convoys[i]->get_owner() != this) {
            continue;
        }
        // The line has to be fetched before scrapping, as the convoy may be gone afterwards. It is
        // deleted when its last convoy has left it.
        const linehandle_t line = convoys[i]->get_line();
        scrap_convoy(convoys[i]);
        if (line.is_bound() && line->get_convoy_count() == 0) {
            lines->delete_line(line);
        }
    }

    hq_pos = koord::invalid;
    while (!halts.empty()) {
        // The halt leaves the list before it is deleted, so the loop comes to an end in any case.
        haltestelle_t::delete_halt(halts.remove_first());
    }
    welt->increment_schedule_change_counter();

    for (const koord square : square_range_t::of_size({0, 0}, welt->get_size())) {
        // Taking down a bridge or a tunnel takes grounds away.
        const planquadrat_t* plan = welt->tile_at(square);
        // Counting down and testing for null copes with grounds that vanish during the walk.
        for (unsigned i = plan->get_ground_count(); i-- > 0;) {
            if (grund_t* gr = plan->get_ground_at_index(i)) {
                remove_property_from(gr);
            }
        }
    }

    // From here on handle_debt() passes this player over.
    ai_active = false;
    welt->get_news().post_message(message_t::NEWS_COMPETITOR, translator::format("%s\nwas liquidated.", get_name()),
                                  koord::invalid, get_message_color());
}

void spieler_t::remove_property_from(grund_t* gr) {
    const koord3d pos = gr->get_pos();
    // The first object on the ground stands for the owner of the whole structure.
    if ((gr->is_bridge() || gr->is_tunnel()) && gr->get_object_count() > 0 && gr->object_at(0)->get_owner() == this) {
        // A bridge or tunnel without ways is taken to carry a power line.
        const waytype_t waytype = gr->has_ways() ? gr->get_way_nr(0)->get_waytype() : waytype_t::POWERLINE;
        // When that is refused, as under somebody's vehicle, the pieces are handed over below.
        (gr->is_bridge() ? brueckenbauer_t::remove : tunnelbauer_t::remove)(welt, this, pos, waytype);
        // The old pointer may dangle after the removal, so the ground is looked up again; a null
        // result skips the loop below.
        gr = welt->ground_at(pos);
    }
    // Removing a building may replace the ground.
    for (unsigned i = gr != nullptr ? gr->get_object_count() : 0; gr != nullptr && i-- > 0; gr = welt->ground_at(pos)) {
        // One removal can take several objects away, so the index may no longer have an object
        // behind it.
        if (ding_t* object = gr->object_at(i); object != nullptr && object->get_owner() == this) {
            remove_object(gr, object);
        }
    }
}

void spieler_t::remove_object(grund_t* gr, ding_t* object) {
    if (object->get_typ() == ding_t::typ::BUILDING) {
        hausbauer_t::remove(welt, this, static_cast<gebaeude_t*>(object));
    } else if (is_fitting(object->get_typ())) {
        demolish(object, this);
    } else if (weg_t* way = ding_cast<weg_t>(object)) {
        // Others may have come to rely on roads and canals.
        const waytype_t waytype = way->get_waytype();
        // Tracks and the like on plain surface ground are torn up. Roads, canals and ways on any
        // other ground stay without an owner, and their upkeep is taken off this player's sum
        // first.
        if (gr->ist_karten_boden() && gr->get_typ() == grund_t::typ::PLAIN && waytype != waytype_t::ROAD &&
            waytype != waytype_t::WATER) {
            gr->remove_way(waytype);
        } else {
            change_maintenance(this, -way->get_besch()->get_maintenance());
            way->set_owner(nullptr);
        }
    } else {
        object->set_owner(welt->get_public_player());
    }
}
