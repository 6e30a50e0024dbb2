/*
 * Builds tunnels as a straight row of grounds at one height, and takes them down again. build()
 * checks the start and looks for the far end before build_body() changes the map: a portal, the
 * inner tiles, then a second portal or a blind end. Each tile gets its ground first, then its way,
 * then the tunnel object, which sets the speed limit of the way already there. remove() gathers
 * the connected grounds and touches none until all have passed its checks. The descriptions are
 * kept in one table by name, from which a tunnel is also chosen by way type, speed and date.
 */
#include "construction/bauer/tunnelbauer.h"

#include "besch/tunnel_besch.h"
#include "construction/bauer/ground_work.h"
#include "construction/bauer/registry.h"
#include "construction/bauer/wegbauer.h"
#include "economy/player/spieler.h"
#include "gui/windows.h"
#include "map/boden/tunnelboden.h"
#include "map/dings/tunnel.h"
#include "world/krvworld.h"

namespace {

constexpr const char* NO_WAY_END = "Tunnel must start on single way!";
constexpr const char* NO_SINGLE_SLOPE = "Tunnel muss an\neinfachem\nHang beginnen!\n";
constexpr const char* TUNNEL_IN_USE = "Der Tunnel ist nicht frei!\n";

string_hashmap_tpl<tunnel_besch_t*> tunnels_by_name;

/// Only a road tunnel has room for a second way, its tram track.
bool can_carry_ways(const grund_t* ground, waytype_t waytype) {
    // A rail track crossed by a road is refused, for instance, while a road with a tram track
    // passes.
    return !ground->has_ways() || (ground->has_way(waytype) && (!ground->has_two_ways() || waytype == waytype_t::ROAD));
}

/// Whether the ground can become a portal whose way comes out in the direction `outwards`.
bool leads_only_outwards(const grund_t* ground, waytype_t waytype, koord outwards) {
    // The mask strikes out the outward direction, and nothing may remain. A way without any
    // direction therefore passes too.
    return can_carry_ways(ground, waytype) && !ground->is_halt() &&
           (ground->get_way_ribi_unmasked(waytype) & ~ribi_from_koord(outwards)) == 0;
}

// A stub is one tile long. The next square must exist, its surface must lie above the tunnel's
// height, and nothing may occupy that height yet.
koord3d find_stub_end(const karte_t* welt, koord3d start, koord step) {
    const koord3d end = start + step;
    const grund_t* const surface = welt->top_ground_at(end.get_2d());
    return surface != nullptr && surface->get_height() > end.z && welt->ground_at(end) == nullptr ? end
                                                                                                  : koord3d::invalid;
}

/// The tunnel object takes over the upkeep and the speed limit of the way in it.
void add_tunnel_object(karte_t* welt, spieler_t* player, grund_t* ground, const tunnel_besch_t* desc) {
    auto* const tunnel = new tunnel_t(welt, ground->get_pos(), player, desc);
    ground->add_object(tunnel);
    tunnel->laden_abschliessen();
    // The way must be laid before this function is called, as the result of get_way() is used
    // without a check.
    ground->get_way(desc->get_waytype())->set_max_speed(desc->get_topspeed());
    ground->calc_bild();
    ground->set_flag(grund_t::DIRTY);
    minimap_square_changed(ground->get_pos().get_2d());
}

/// The next ground of the same tunnel, or null.
grund_t* next_tunnel_ground(const grund_t* ground, waytype_t waytype, koord step) {
    // From a portal, only the step into the hill is followed. Otherwise the search could run on
    // from the portal into another tunnel that adjoins it outside.
    if (ground->ist_karten_boden() && step != koord_from_slope(ground->get_slope())) {
        return nullptr;
    }
    grund_t* const next = ground->get_neighbour(waytype, step);
    return next != nullptr && next->is_tunnel() ? next : nullptr;
}

void remove_inner_tile(karte_t* welt, spieler_t* player, grund_t* ground) {
    vacate_halt(welt, ground, player);
    // Counts down so that removing a way does not shift one still to be visited: of two ways,
    // number 1 goes first, then number 0. The ground itself is deleted last, once it is empty.
    for (unsigned i = ground->get_way_count(); i > 0; --i) {
        ground->remove_way_and_objects(ground->get_way_nr(i - 1)->get_waytype(), RIBI_NONE, player);
    }
    delete_ground(welt, ground, player);
}

void remove_portal(karte_t* welt, spieler_t* player, grund_t* portal) {
    // The tunnel object goes first, while the portal ground that holds it is still there.
    demolish(portal->find<tunnel_t>(), player);
    revert_entrance(welt, portal, koord_from_slope(portal->get_slope()));
}

} // namespace

bool tunnelbauer_t::register_besch(tunnel_besch_t* desc) {
    enter_description(tunnels_by_name, desc, "tunnelbauer_t::register_besch()");
    give_tool(*desc, TOOL_TUNNEL);
    return true;
}

bool tunnelbauer_t::alles_geladen() {
    for (const auto& [name, desc] : tunnels_by_name) {
        // A top speed of 0 marks a description that still has to be completed. This must happen
        // before find_tunnel_desc(), which compares speeds.
        if (desc->get_topspeed() == 0) {
            desc->complete_old_format();
        }
    }
    return true;
}

const tunnel_besch_t* tunnelbauer_t::get_desc(const char* name) {
    return tunnels_by_name.get(name);
}

// For a speed of 100, with tunnels of 80, 120 at an upkeep of 20, and 160 at an upkeep of 10, the
// 80 gives way to the 120 and that to the cheaper 160. If none reaches the speed, the fastest is
// taken; null if none of this way type is available.
const tunnel_besch_t* tunnelbauer_t::find_tunnel_desc(waytype_t waytype, uint32_t speed, uint16_t date) {
    return find_fast_enough(tunnels_by_name, waytype, speed, date);
}

void tunnelbauer_t::fill_menu(const karte_t* welt, tool_palette_t& palette, waytype_t waytype) {
    fill_palette(palette, tunnels_by_name, welt->get_timeline_month(),
                 [=](const tunnel_besch_t& desc) { return desc.get_waytype() == waytype; });
}

const weg_besch_t* tunnelbauer_t::way_desc_for(const karte_t* welt, const tunnel_besch_t* desc) {
    // The tunnel's own way counts only if it is of the tunnel's way type; otherwise a way is
    // looked up by speed and date. That search may find nothing, which build() provides for.
    if (const weg_besch_t* const own = desc->get_own_way();
        own != nullptr && own->get_waytype() == desc->get_waytype()) {
        return own;
    }
    return wegbauer_t::find_way_desc(desc->get_waytype(), desc->get_topspeed(), welt->get_timeline_month(),
                                     system_type_t::NORMAL);
}

// Walks from the start at constant height until something decides the matter. The first ground met
// at exactly that height is either a proper exit or an obstacle, and leaving the map also ends in
// an invalid position.
koord3d tunnelbauer_t::find_end(karte_t* welt, koord3d start, koord step, waytype_t waytype) {
    for (koord3d pos = start + step; welt->ist_in_kartengrenzen(pos.get_2d()); pos += step) {
        if (const grund_t* const ground = welt->ground_at(pos)) {
            // The exit must slope up towards the start, hence -step, and a way on it may lead only
            // onwards, away from the hill.
            const bool is_exit = ground->get_typ() == grund_t::typ::PLAIN &&
                                 ground->get_slope() == slope_from_koord(-step) &&
                                 leads_only_outwards(ground, waytype, step);
            return is_exit ? pos : koord3d::invalid;
        }
        const grund_t* const below = welt->ground_at(pos - ONE_LEVEL);
        // An artificial cliff has no slope that would stop the walk.
        const bool is_in_the_open = welt->top_ground_at(pos.get_2d())->get_height() < pos.z;
        // With the tunnel at height 3, a surface at 2 means that the walk has come out of the
        // hill, while one at 5 lets it go on. A sloping ground one level below rises into the
        // tunnel's height and blocks it.
        if (is_in_the_open || (below != nullptr && below->get_slope() != SLOPE_FLAT)) {
            break;
        }
    }
    return koord3d::invalid;
}

const char* tunnelbauer_t::build(karte_t* welt, spieler_t* player, koord square, const tunnel_besch_t* desc,
                                 reach_t reach) {
    KRV_ASSERT(desc);
    const waytype_t waytype = desc->get_waytype();
    const grund_t* const ground = welt->top_ground_at(square);
    if (ground == nullptr || !ground->has_way(waytype) || ground->get_typ() != grund_t::typ::PLAIN) {
        return NO_WAY_END;
    }
    // Only a single slope has one clear direction into the hill, which the next step derives from
    // it.
    if (!slope_is_single(ground->get_slope())) {
        return NO_SINGLE_SLOPE;
    }
    const koord step = koord_from_slope(ground->get_slope());
    if (!leads_only_outwards(ground, waytype, -step)) {
        return NO_WAY_END;
    }
    const koord3d start = ground->get_pos();
    const koord3d end =
        reach == reach_t::STUB ? find_stub_end(welt, start, step) : find_end(welt, start, step, waytype);
    if (!end.is_valid()) {
        return NO_WAY_END;
    }
    const weg_besch_t* const inner_way = way_desc_for(welt, desc);
    // If no way description is found, the tunnel continues the way at its start, which was checked
    // to exist above.
    build_body(welt, player, start, end, step, desc, inner_way ? inner_way : ground->get_way(waytype)->get_besch());
    return nullptr;
}

void tunnelbauer_t::build_body(karte_t* welt, spieler_t* player, koord3d start, koord3d end, koord step,
                               const tunnel_besch_t* desc, const weg_besch_t* way_desc) {
    build_portal(welt, player, start, step, desc, way_desc);
    for (koord3d pos = start + step; pos != end; pos += step) {
        // Start and end must share one height and lie in line with `step`. Reaching the end's
        // square at another height would mean that `pos` never equals `end`, and the loop would
        // run on.
        KRV_ASSERT(pos.get_2d() != end.get_2d());
        build_inner_tile(welt, player, pos, ribi_doubled[ribi_from_koord(step)], desc, way_desc);
    }
    // An end at the height of the surface is the exit found by find_end() and becomes a portal. A
    // stub ends below the surface, so it gets an inner tile whose way leads only back.
    if (welt->top_ground_at(end.get_2d())->get_height() == end.z) {
        build_portal(welt, player, end, -step, desc, way_desc);
    } else {
        build_inner_tile(welt, player, end, ribi_from_koord(-step), desc, way_desc);
    }
    // The distance leaves out one of the two ends, hence the 1: from x=3 to x=7 is a distance of 4
    // but 5 tiles to pay for. A stub costs 2.
    const int length = koord::manhattan_distance(start.get_2d(), end.get_2d()) + 1;
    spieler_t::charge_construction(player, -money_t{desc->get_price()} * length, start.get_2d());
}

void tunnelbauer_t::build_portal(karte_t* welt, spieler_t* player, koord3d pos, koord step, const tunnel_besch_t* desc,
                                 const weg_besch_t* way_desc) {
    // The old surface must still be in place here, as the new ground takes over its slope. `step`
    // points into the hill, so the far portal is built with the opposite one.
    grund_t* const portal = replace_surface(welt, new tunnelboden_t(welt, pos, welt->ground_at(pos)->get_slope()));
    if (weg_t* const way = portal->get_way(desc->get_waytype())) {
        way->add_ribi(ribi_from_koord(step));
    } else {
        portal->neuen_weg_bauen(create_way(way_desc), ribi_from_koord(step), player);
    }
    add_tunnel_object(welt, player, portal, desc);
}

void tunnelbauer_t::build_inner_tile(karte_t* welt, spieler_t* player, koord3d pos, ribi_t directions,
                                     const tunnel_besch_t* desc, const weg_besch_t* way_desc) {
    auto* const tunnel = new tunnelboden_t(welt, pos, SLOPE_FLAT);
    // The tile joins the square as an additional ground below the surface, which stays as it is;
    // the assertion makes sure of that.
    welt->tile_at(pos.get_2d())->add_ground(tunnel);
    KRV_ASSERT(!tunnel->ist_karten_boden());
    tunnel->neuen_weg_bauen(create_way(way_desc), directions, player);
    add_tunnel_object(welt, player, tunnel, desc);
}

const char* tunnelbauer_t::remove(karte_t* welt, spieler_t* player, koord3d pos, waytype_t waytype) {
    grund_t* const start = welt->ground_at(pos);
    KRV_ASSERT(start != nullptr && start->is_tunnel());
    const std::vector<grund_t*> grounds = collect_structure(welt, start, [waytype](const grund_t* ground, koord step) {
        return next_tunnel_ground(ground, waytype, step);
    });
    // All grounds are checked before the first is changed, so a refusal leaves the tunnel whole.
    for (const grund_t* ground : grounds) {
        if (ground->check_all_removable(player) != nullptr || !may_vacate_halt(ground, player)) {
            return TUNNEL_IN_USE;
        }
    }
    for (grund_t* ground : grounds) {
        // A portal is part of the surface and has to be turned back into ordinary ground, whereas
        // an inner tile can be deleted outright.
        if (ground->ist_karten_boden()) {
            remove_portal(welt, player, ground);
        } else {
            remove_inner_tile(welt, player, ground);
        }
    }
    welt->set_dirty();
    return nullptr;
}
