// Turning a route into ways, and estimating what that costs.

#include "construction/bauer/wegbauer.h"

#include "besch/bruecke_besch.h"
#include "besch/tunnel_besch.h"
#include "construction/bauer/brueckenbauer.h"
#include "construction/bauer/ground_work.h"
#include "construction/bauer/tunnelbauer.h"
#include "economy/player/spieler.h"
#include "gui/windows.h"
#include "map/boden/monorailboden.h"
#include "map/boden/wege/strasse.h"
#include "map/dings/leitung.h"
#include "map/dings/tunnel.h"
#include "transport/fahrer.h"
#include "transport/route.h"
#include "world/interrupt.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

#include <algorithm>

namespace {

// build_each_tile() checks for a frame interrupt at indices 0, 4, 8 and so on, so a long route
// does not hold up the display.
constexpr uint32_t TILES_PER_FRAME_CHECK = 4;
// build_road() looks this name up and compares the description with way_desc; a match makes the
// job ownerless and gives new roads a sidewalk.
constexpr const char* CITY_ROAD_NAME = "city_road";

/// Neither a ramp nor a portal yet.
bool is_unspanned(const grund_t* ground) {
    // The slope of a way differs from that of its ground once a ramp or portal stands there, so
    // equal slopes mean the place is still open. A missing ground counts as not open, which lets
    // callers use the ground without a null test of their own.
    return ground != nullptr && ground->get_way_slope() == ground->get_slope();
}

// The two positions may lie several squares apart, as at the ends of a jump; the result is still a
// step of one square.
koord unit_step(koord3d from, koord3d to) {
    return koord_from_ribi(ribi_between(from, to));
}

// Height is ignored. 1 means neighbouring squares, and more than 1 means that the search jumped
// and a bridge or tunnel has to fill the gap.
int distance(koord3d a, koord3d b) {
    return koord::manhattan_distance(a.get_2d(), b.get_2d());
}

bool starts_tunnel(const grund_t* ground, koord step) {
    // Decides between the two ways of spanning: flat ground and the slope for `-step` call for a
    // bridge, any other slope for a tunnel. jump_cost() asks the same question, so estimate and
    // construction choose alike.
    return ground->get_slope() != SLOPE_FLAT && ground->get_slope() != slope_from_koord(-step);
}

/// Plain track leaves the tram track in a road alone.
bool is_street_tram_under_track(const weg_t* way, const grund_t* ground, const weg_besch_t* desc) {
    // A tram track that is not the first way on its ground shares it with another way. One that
    // lies alone is the first way and can be replaced by plain track.
    return desc->get_system_type() == system_type_t::NORMAL && way->is_tram() && ground->get_way_nr(0) != way;
}

/// The river type one size above this one; null for the largest and for a canal.
const weg_besch_t* next_larger_river(const weg_besch_t* desc) {
    // The list runs from the largest river to the smallest. With {A, B, C}, C gives B and B gives
    // A; A stands at index 0, which the loop leaves out, so it gives null.
    const std::vector<std::string>& types = umgebung_t::river_type;
    for (size_t size = 1; size < types.size(); ++size) {
        if (types[size] == desc->get_name()) {
            return wegbauer_t::get_desc(types[size - 1].c_str());
        }
    }
    return nullptr;
}

} // namespace

// A route that is too short or longer than `maximum` builds nothing and reports nothing. The order
// matters: the route is lifted first because all later steps look up grounds by its positions, and
// spans come last because span_ridge_or_valley() needs the ways on both sides.
void wegbauer_t::build() {
    if (!has_route() || route.get_count() > maximum) {
        return;
    }
    if (has_flag(UNDERGROUND)) {
        build_tunnel_route();
        return;
    }
    if (has_flag(ELEVATED)) {
        build_elevated();
    }
    frame_interrupt_check();
    switch (code()) {
    case ROAD:
        build_road();
        break;
    case TRACK:
    case CANAL:
    case MONORAIL:
    case MAGLEV:
    case TRAM:
    case NARROWGAUGE:
    case AIR:
        build_track();
        break;
    case RIVER:
        build_river();
        break;
    case POWER_LINE:
        build_power_line();
        break;
    default:
        break;
    }
    frame_interrupt_check();
    baue_tunnel_und_bruecken();
    frame_interrupt_check();
}

/// Lifts the route by one level, onto elevated grounds that are made where there are none.
void wegbauer_t::build_elevated() {
    // The route itself is changed, so it describes the upper level from here on. calc_costs() adds
    // the same lift on its own and therefore expects a route that has not been lifted yet.
    for (koord3d& pos : route) {
        const grund_t* const below = welt->ground_at(pos);
        pos += ONE_LEVEL;
        if (welt->ground_at(pos) == nullptr) {
            // The new ground copies the slope below it, so an elevated way climbs along with the
            // terrain; with nothing below it is flat.
            auto* const ground = new monorailboden_t(welt, pos, below != nullptr ? below->get_slope() : SLOPE_FLAT);
            welt->tile_at(pos.get_2d())->add_ground(ground);
            ground->calc_bild();
        }
    }
}

/// `build_tile` gets each ground with the route's directions there, and answers the (negative) cost.
template <class visitor_type>
void wegbauer_t::build_each_tile(waytype_t undo_waytype, visitor_type build_tile) {
    // Undo is recorded only for a player; jobs without one, such as city roads, cannot be undone
    // through this path.
    if (player != nullptr) {
        player->start_undo_recording(undo_waytype, route.get_count());
    }
    for (uint32_t i = 0; i < route.get_count(); ++i) {
        if (i % TILES_PER_FRAME_CHECK == 0) {
            frame_interrupt_check();
        }
        grund_t* const ground = welt->ground_at(route[i]);
        // Open water gets no way and costs nothing; tile_cost() answers 0 for it as well.
        if (ground == nullptr || ground->is_water()) {
            continue;
        }
        const money_t cost = build_tile(ground, route.get_ribi(i));
        ground->calc_bild();
        minimap_square_changed(route[i].get_2d());
        spieler_t::charge_construction(player, cost, route[i].get_2d());
    }
}

// The clearing cost comes back as a positive amount and is added to the price before the sign is
// turned: price 100 and clearing 30 give -130. Only newly laid ways are recorded for undo here,
// not replaced ones.
money_t wegbauer_t::lay_way(grund_t* ground, weg_t* way, ribi_t directions) {
    const money_t clearing = ground->neuen_weg_bauen(way, directions, player);
    if (player != nullptr) {
        player->record_undo_tile(ground->get_pos());
    }
    return -(way_desc->get_price() + clearing);
}

bool wegbauer_t::must_keep(const weg_t* way, const grund_t* ground) const {
    // An existing way of equal speed is not protected by no_speed_downgrade: against a new way of
    // 80, one of 100 stays and one of 80 is replaced. Elevated ways are changed only by an
    // elevated job, even if the route crosses their ground.
    return way->get_besch() == way_desc || no_way_replacement ||
           (no_speed_downgrade && way->get_besch()->get_topspeed() > way_desc->get_topspeed()) ||
           (ground->get_typ() == grund_t::typ::MONORAIL && !has_flag(ELEVATED));
}

// The old upkeep must be taken off before set_owner(), while the way still names the owner who has
// been paying it. The price is the higher of the two: replacing a way of 300 by one of 200 costs
// 300.
money_t wegbauer_t::replace_way(weg_t* way) {
    const weg_besch_t* const old_desc = way->get_besch();
    spieler_t::change_maintenance(way->get_owner(), -old_desc->get_maintenance());
    spieler_t::change_maintenance(player, way_desc->get_maintenance());
    way->set_besch(way_desc);
    way->set_owner(player);
    way->reset_max_speed();
    return -money_t{std::max(old_desc->get_price(), way_desc->get_price())};
}

void wegbauer_t::build_road() {
    // Clearing `player` lasts for the rest of the job. The roads are laid without owner, undo or
    // charge to a player, the owner test below is skipped, and the spans built afterwards get no
    // player either.
    const bool is_city_road = way_desc == get_desc(CITY_ROAD_NAME);
    if (is_city_road) {
        player = nullptr;
    }
    build_each_tile(waytype_t::ROAD, [&](grund_t* ground, ribi_t directions) -> money_t {
        // When a road is already there, this call adds the route's directions to it, so even a
        // road that stays unchanged below is joined to the route.
        if (!ground->extend_way_ribi(waytype_t::ROAD, directions)) {
            auto* const road = new strasse_t(welt);
            road->set_gehweg(is_city_road);
            road->set_besch(way_desc);
            return lay_way(ground, road, directions);
        }
        weg_t* const road = ground->get_way(waytype_t::ROAD);
        // Roads on bridges and in tunnels keep their description. Another player's road is
        // connected but never replaced, unless the job has no player.
        const bool stays = ground->is_bridge() || ground->is_tunnel() || must_keep(road, ground) ||
                           (spare_city_roads && road->has_sidewalk()) ||
                           (player != nullptr && !spieler_t::is_owner_or_public(road->get_owner(), player));
        return stays ? 0 : replace_way(road);
    });
}

void wegbauer_t::build_track() {
    const waytype_t waytype = way_desc->get_waytype();
    build_each_tile(waytype, [&](grund_t* ground, ribi_t directions) -> money_t {
        if (!ground->extend_way_ribi(waytype, directions)) {
            // A canal at sea level runs straight on into the sea.
            if (waytype == waytype_t::WATER && ground->get_height() == welt->get_water_level()) {
                // build_each_tile() skips water squares, so the link to the sea has to be set on
                // the land tile: a canal that ends here with one direction also gets the opposite
                // one.
                directions |= ribi_doubled[directions];
            }
            return lay_way(ground, create_way(way_desc), directions);
        }
        weg_t* const way = ground->get_way(waytype);
        // Only the first way on a bridge or in a tunnel is protected. A second one beside it, such
        // as a tram track on a road bridge, can still be replaced.
        const bool carries_structure = (ground->is_bridge() || ground->is_tunnel()) && ground->get_way_nr(0) == way;
        const bool stays =
            carries_structure || must_keep(way, ground) || is_street_tram_under_track(way, ground, way_desc);
        return stays ? 0 : replace_way(way);
    });
}

// The price comes from the default power line rather than from way_desc. Without such a
// description nothing is built.
void wegbauer_t::build_power_line() {
    const weg_besch_t* const line_desc = get_default_desc(waytype_t::POWERLINE);
    if (line_desc == nullptr) {
        return;
    }
    build_each_tile(waytype_t::POWERLINE, [&](grund_t* ground, ribi_t) -> money_t {
        leitung_t* line = ground->find_power_line();
        const bool is_new = line == nullptr;
        // A line that already stands is used again at no cost, whoever owns it; only a new one is
        // paid for and recorded for undo.
        if (is_new) {
            if (ground->is_natural()) {
                ground->delete_all_objects(player);
            }
            line = new leitung_t(welt, ground->get_pos(), player);
            ground->add_object(line);
            if (player != nullptr) {
                player->record_undo_tile(ground->get_pos());
            }
        }
        line->laden_abschliessen();
        return is_new ? -line_desc->get_price() : 0;
    });
}

/// The route runs uphill. The new river begins where it leaves the sea or an older river for the last time.
void wegbauer_t::build_river() {
    // If tiles 0 to 3 of the route are sea or older river, `start` becomes 3 and the new river is
    // laid from there. If no tile is, it stays 0.
    uint32_t start = 0;
    for (uint32_t i = 0; i < route.get_count(); ++i) {
        if (route[i].z == welt->get_water_level() ||
            welt->top_ground_at(route[i].get_2d())->has_way(waytype_t::WATER)) {
            start = i;
        }
    }
    // The last tile already lies in water, so there is no new stretch to build.
    if (start + 1 == route.get_count()) {
        return;
    }
    // The bed has to sink before the ways are laid on it. The heights in the route are out of date
    // afterwards, which is why the loop below asks for the top ground of each square instead of
    // looking up the position.
    lower_river_bed(start);
    // Starts at the junction itself, so that an older river there gets the direction towards the
    // new one.
    for (uint32_t i = start; i < route.get_count(); ++i) {
        grund_t* const ground = welt->top_ground_at(route[i].get_2d());
        if (!ground->is_water() && !ground->extend_way_ribi(waytype_t::WATER, route.get_ribi(i))) {
            ground->neuen_weg_bauen(create_way(way_desc), route.get_ribi(i), nullptr);
        }
    }
    if (umgebung_t::river_type.size() > 1) {
        widen_river_downstream(route[start].get_2d());
    }
}

/// Sinks the river by one level, a level stretch at a time; a stretch that cannot sink as a whole stays.
void wegbauer_t::lower_river_bed(uint32_t start) {
    // One level below the route, but never below the junction, so that the river does not run
    // uphill towards it. Route heights 2, 2, 3, 4 from a junction at 2 give beds at 2, 2, 2, 3.
    const auto bed_height = [&](uint32_t i) { return std::max<int>(route[start].z, route[i].z - 1); };
    const auto can_level = [&](uint32_t i) {
        const koord square = route[i].get_2d();
        const int height = bed_height(i);
        const corner_heights_t corners{height, height, height, height};
        return welt->top_ground_at(square)->get_height() < height ? welt->test_raise_corners(square, corners)
                                                                  : welt->test_lower_corners(square, corners);
    };

    for (uint32_t first = start; first < route.get_count();) {
        uint32_t end = first;
        bool is_possible = true;
        // A stretch goes on until the route climbs above its first tile: of heights 3, 3, 4 it
        // takes the first two.
        for (; is_possible && end < route.get_count() && route[end].z <= route[first].z; ++end) {
            is_possible = can_level(end);
        }
        // Runs only when every tile of the stretch passed the test, so a refusal never leaves it
        // half levelled.
        for (uint32_t i = first; is_possible && i < end; ++i) {
            welt->level_tile(route[i].get_2d(), bed_height(i), nullptr);
        }
        first = is_possible ? end : end + 1;
    }
}

// Follows the river from the junction and raises each river tile by one size, since it now carries
// a tributary. Tiles of the largest type and tiles without a water way stay, and if no route is
// found nothing is widened.
void wegbauer_t::widen_river_downstream(koord junction) {
    route_t to_the_sea;
    if (!to_the_sea.find_route(welt, welt->top_ground_at(junction)->get_pos(), fluss_fahrer_t(), RIBI_ALL,
                               UINT32_MAX)) {
        return;
    }
    for (const koord3d pos : to_the_sea) {
        weg_t* const river = welt->ground_at(pos)->get_way(waytype_t::WATER);
        if (const weg_besch_t* const wider = river != nullptr ? next_larger_river(river->get_besch()) : nullptr) {
            river->set_besch(wider);
            river->calc_bild();
        }
    }
}

void wegbauer_t::build_tunnel_route() {
    // An UNDERGROUND job needs the tunnel description from route_fuer(); the inner way is derived
    // from it, and way_desc is not used here.
    const weg_besch_t* const inner_way = tunnelbauer_t::way_desc_for(welt, tunnel_desc);
    if (inner_way == nullptr) {
        return;
    }
    money_t cost = 0;
    for (uint32_t i = 0; i < route.get_count(); ++i) {
        grund_t* const ground = welt->ground_at(route[i]);
        if (ground == nullptr) {
            tunnelbauer_t::build_inner_tile(welt, player, route[i], route.get_ribi(i), tunnel_desc, inner_way);
            // build_inner_tile() books no price, so it is collected here. `cost` stays positive
            // through the loop and is charged once, with its sign turned, at the first square of
            // the route.
            cost += tunnel_desc->get_price();
        } else if (ground->is_tunnel() && ground->extend_way_ribi(tunnel_desc->get_waytype(), route.get_ribi(i))) {
            cost += upgrade_tunnel(ground, inner_way);
        }
    }
    spieler_t::charge_construction(player, -cost, route[0].get_2d());
}

/// Answers the price, or 0 when the old tunnel stays.
money_t wegbauer_t::upgrade_tunnel(grund_t* ground, const weg_besch_t* inner_way) const {
    // The caller has checked is_tunnel(), so a tunnel object is expected here.
    tunnel_t* const tunnel = ground->find<tunnel_t>();
    KRV_ASSERT(tunnel);
    const tunnel_besch_t* const old_desc = tunnel->get_besch();
    // With no_speed_downgrade, equal speed is enough to stay: an old tunnel of 120 is not replaced
    // by a new one of 120.
    if (old_desc == nullptr || old_desc == tunnel_desc ||
        (no_speed_downgrade && old_desc->get_topspeed() >= tunnel_desc->get_topspeed())) {
        return 0;
    }
    // The tunnel keeps its owner, who pays the difference in upkeep, while the returned price is
    // charged to the builder's player.
    spieler_t::change_maintenance(tunnel->get_owner(), tunnel_desc->get_maintenance() - old_desc->get_maintenance());
    tunnel->set_besch(tunnel_desc);
    weg_t* const way = ground->get_way(tunnel_desc->get_waytype());
    way->set_besch(inner_way);
    // The limit comes from the tunnel description, not from the way laid inside it.
    way->set_max_speed(tunnel_desc->get_topspeed());
    ground->calc_bild();
    return tunnel_desc->get_price();
}

/// Spans the jumps of the search, and the sharp ridges and dips that the way has just been laid over.
void wegbauer_t::baue_tunnel_und_bruecken() {
    if (bridge_desc == nullptr && tunnel_desc == nullptr) {
        return;
    }
    // A span needs a tile before and behind it, so it never begins at the first tile or ends at
    // the last. A route of 5 tiles is tried at i = 1 and i = 2. The check for open ends also
    // passes over places that an earlier turn has spanned.
    for (uint32_t i = 1; i + 2 < route.get_count(); ++i) {
        if (!is_unspanned(welt->ground_at(route[i])) || !is_unspanned(welt->ground_at(route[i + 1]))) {
            continue;
        }
        if (distance(route[i], route[i + 1]) > 1) {
            span_jump(i);
        } else if (builder_type != POWER_LINE && distance(route[i + 1], route[i + 2]) == 1) {
            span_ridge_or_valley(i);
        }
    }
}

void wegbauer_t::span_jump(uint32_t index) {
    // The slope on the near side decides. Where it calls for a tunnel and no description was
    // given, the jump stays open.
    if (!starts_tunnel(welt->ground_at(route[index]), unit_step(route[index], route[index + 1]))) {
        brueckenbauer_t::build(welt, player, route[index + 1].get_2d(), bridge_desc);
    } else if (tunnel_desc != nullptr) {
        tunnelbauer_t::build(welt, player, route[index].get_2d(), tunnel_desc);
    }
    frame_interrupt_check();
}

void wegbauer_t::span_ridge_or_valley(uint32_t index) {
    const grund_t* const near_side = welt->ground_at(route[index]);
    const grund_t* const far_side = welt->ground_at(route[index + 1]);
    weg_t* const near_way = near_side->get_way(way_desc->get_waytype());
    weg_t* const far_way = far_side->get_way(way_desc->get_waytype());
    // Only two facing single slopes form a sharp ridge or dip. Both ways must belong to the
    // player, since their directions are about to be changed.
    if (!slope_is_single(near_side->get_slope()) || far_side->get_slope() != opposite_slope(near_side->get_slope()) ||
        near_way == nullptr || far_way == nullptr || near_way->get_owner() != player ||
        far_way->get_owner() != player) {
        return;
    }
    const koord step = unit_step(route[index], route[index + 1]);
    const bool is_ridge = starts_tunnel(near_side, step);
    if (is_ridge ? tunnel_desc == nullptr : bridge_desc == nullptr) {
        return;
    }

    // Both builders start from dead ends.
    near_way->set_ribi(ribi_from_koord(-step));
    // With a step to the east, the near way now leads only west and the far way only east, so the
    // link between them is cut.
    far_way->set_ribi(ribi_from_koord(step));
    const koord square = route[index].get_2d();
    const char* const error = is_ridge ? tunnelbauer_t::build(welt, player, square, tunnel_desc)
                                       : brueckenbauer_t::build(welt, player, square, bridge_desc);
    // On refusal the cut is undone: both ways lead west and east again, and the route runs over
    // the ridge or through the dip as it was laid.
    if (error != nullptr) {
        near_way->add_ribi(ribi_from_koord(step));
        far_way->add_ribi(ribi_from_koord(-step));
    }
    frame_interrupt_check();
}

money_t wegbauer_t::calc_costs() const {
    // The route is still at ground level before build(), while the ways of an elevated job will
    // lie one level higher, so that is where existing ways are looked for.
    const koord3d lift = has_flag(ELEVATED) ? ONE_LEVEL : koord3d();
    money_t total = 0;
    for (uint32_t i = 0; i < route.get_count(); ++i) {
        total += tile_cost(welt->ground_at(route[i] + lift));
        if (i + 1 < route.get_count() && distance(route[i], route[i + 1]) > 1) {
            total += jump_cost(i);
        }
    }
    return total;
}

money_t wegbauer_t::tile_cost(const grund_t* ground) const {
    const infrastructure_besch_t* desc = way_desc;
    if (has_flag(UNDERGROUND)) {
        desc = tunnel_desc;
    }
    // The ground has yet to be made, so there is nothing to clear and the full price applies.
    if (ground == nullptr) {
        return desc->get_price();
    }
    if (ground->is_water()) {
        return 0;
    }

    const infrastructure_besch_t* old_desc = nullptr;
    if (has_flag(UNDERGROUND)) {
        const tunnel_t* const tunnel = ground->find<tunnel_t>();
        old_desc = tunnel != nullptr ? tunnel->get_besch() : nullptr;
    } else if (desc->get_waytype() == waytype_t::POWERLINE) {
        old_desc = ground->find_power_line() != nullptr ? desc : nullptr;
    } else if (const weg_t* const way = ground->get_way(desc->get_waytype())) {
        // build_track() leaves such a tram track alone, so it is treated as already matching and
        // costs nothing.
        old_desc = is_street_tram_under_track(way, ground, way_desc) ? desc : way->get_besch();
    }
    if (old_desc == desc) {
        return 0;
    }
    const bool stays = no_speed_downgrade && old_desc != nullptr && old_desc->get_topspeed() >= desc->get_topspeed();
    // A tile without such a way pays both parts: clearing 20 and price 100 give 120.
    return ground->get_clearing_cost() + (stays ? 0 : desc->get_price());
}

money_t wegbauer_t::jump_cost(uint32_t index) const {
    const grund_t* const start = welt->ground_at(route[index]);
    // An end that already has a ramp or portal means that no new span is due, so none is charged.
    // This also covers a missing ground, before `start` is used below.
    if (!is_unspanned(start) || !is_unspanned(welt->ground_at(route[index + 1]))) {
        return 0;
    }
    const infrastructure_besch_t* desc = bridge_desc;
    if (starts_tunnel(start, unit_step(route[index], route[index + 1]))) {
        desc = tunnel_desc;
    }
    // Both ends count: a jump over a distance of 3 is paid as 4 tiles, on top of the way cost that
    // tile_cost() gives for its two ends. Without a fitting description it adds nothing.
    return desc != nullptr ? money_t{desc->get_price()} * (distance(route[index], route[index + 1]) + 1) : 0;
}
