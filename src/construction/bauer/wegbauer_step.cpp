// Whether a way may go from one ground to the next, and what that costs the search.

#include "construction/bauer/wegbauer.h"

#include "besch/haus_besch.h"
#include "construction/bauer/ground_work.h"
#include "construction/bauer/station_layout.h"
#include "economy/player/spieler.h"
#include "foundation/utils/random.h"
#include "map/boden/grund.h"
#include "map/crossing_logic.h"
#include "map/dings/crossing.h"
#include "map/dings/field.h"
#include "map/dings/gebaeude.h"
#include "map/dings/leitung.h"
#include "transport/krvdepot.h"
#include "world/krvworld.h"

namespace {

// The step from a ground to itself, which zero_step() asks about; tests that depend on a direction
// are passed over for it.
constexpr koord NO_STEP{0, 0};
constexpr int32_t SHARED_TILE_COST = 4;
constexpr int32_t NEW_PYLON_COST = 8;
constexpr int32_t CANAL_LOCK_FACTOR = 2;
constexpr int32_t RIVER_AT_SEA_COST = 1;
constexpr int32_t RIVER_BASE_COST = 10;
constexpr int32_t RIVER_SLOPE_FACTOR = 10;

bool is_foundation(const grund_t* ground) {
    return ground->get_typ() == grund_t::typ::FOUNDATION;
}

bool has_way_slope(const grund_t* ground) {
    return ground->get_way_slope() != SLOPE_FLAT;
}

bool follows_slope(const grund_t* ground, koord step) {
    const slope_t slope = ground->get_way_slope();
    return slope == SLOPE_FLAT ||
           (slope_is_single(slope) && (step.x != 0 ? slope_allows_east_west(slope) : slope_allows_north_south(slope)));
}

// The way may end here or pass straight through: a north-south way takes a step north, but a step
// east would give it a third direction.
bool runs_along(ribi_t directions, koord step) {
    return step == NO_STEP || ribi_is_straight(directions | ribi_from_koord(step));
}

// The way must run right through and lie across the step: an east-west way can be crossed going
// north, not going east, and a dead end or a curve not at all.
bool crosses_squarely(ribi_t directions, koord step) {
    return ribi_is_two_way(directions) && ribi_is_straight(directions) && (directions & ribi_from_koord(step)) == 0;
}

/// A ramp or a portal has a slope of its own for its way, and takes no other way.
bool fits_ramp_or_portal(const grund_t* ground, waytype_t waytype, koord step) {
    if (ground->get_slope() == ground->get_way_slope()) {
        return true;
    }
    const weg_t* const way = ground->get_way(waytype);
    return way != nullptr && runs_along(way->get_ribi_unmasked(), step);
}

bool fits_bridges_and_tunnels(const grund_t* from, const grund_t* to, koord step) {
    if (to->is_bridge() && !runs_along(all_way_directions(to), step)) {
        return false;
    }
    // Passing between a tunnel and the open is possible only where the tunnel square is itself the
    // map's surface, as at a portal.
    return from->is_tunnel() == to->is_tunnel() || (from->is_tunnel() ? from : to)->ist_karten_boden();
}

bool has_foreign_way(const grund_t* ground, waytype_t waytype) {
    // One way of our own type is allowed for: a lone track is foreign to a road (1 > 0) but not to
    // a track (1 > 1 fails).
    return ground->get_way_count() > (ground->has_way(waytype) ? 1U : 0U);
}

const grund_t* ground_above(const karte_t* welt, const grund_t* ground) {
    return welt->ground_at(ground->get_pos() + ONE_LEVEL);
}

} // namespace

// Ownerless and public things are open to everyone, and the public player may use everything. With
// a null player only the first two remain.
bool wegbauer_t::owner_compatible(const spieler_t* owner, const spieler_t* player) {
    return owner == nullptr || owner == player || owner->is_public() || (player != nullptr && player->is_public());
}

bool wegbauer_t::may_extend(const weg_t* way) const {
    return way == nullptr || owner_compatible(way->get_owner(), player);
}

/// Whether a route may begin or end on the ground.
bool wegbauer_t::zero_step(const grund_t* ground) const {
    int32_t cost = 0;
    return is_allowed_step(ground, ground, cost);
}

// Runs the checks common to several types, then the one for the type being built, which also sets
// the cost. With from and to the same ground it tests that ground alone. After a false answer the
// cost has no meaning.
bool wegbauer_t::is_allowed_step(const grund_t* from, const grund_t* to, int32_t& cost) const {
    const koord step = to->get_pos().get_2d() - from->get_pos().get_2d();
    if (!fits_terrain(from, to, step)) {
        return false;
    }
    if (has_flag(ELEVATED) && !can_build_above(from, to, step)) {
        return false;
    }
    if (!has_flag(UNDERGROUND) && !fits_bridges_and_tunnels(from, to, step)) {
        return false;
    }
    if (code() == POWER_LINE) {
        // power_line_step() does its own tests of the ways on the square; the checks below for
        // ways and buildings do not apply to it.
        return power_line_step(to, step, cost);
    }
    if (!has_flag(ELEVATED) && step != NO_STEP) {
        const waytype_t waytype = code() == RIVER ? waytype_t::WATER : static_cast<waytype_t>(code());
        if (!check_foreign_way(to, step, waytype) || !check_foreign_way(from, -step, waytype)) {
            return false;
        }
    }
    // Sea squares end the tests early, so neither power lines nor buildings nor height count
    // there.
    if (code() == RIVER && to->is_water()) {
        cost = RIVER_AT_SEA_COST;
        return true;
    }
    // An elevated way passes over what stands on these grounds.
    if (!has_flag(ELEVATED) && (!check_power_line(to, step) || !check_building_direction(from, step) ||
                                !check_building_direction(to, -step))) {
        return false;
    }

    switch (code()) {
    case ROAD:
        return road_step(to, step, cost);
    case CANAL:
        return canal_step(to, cost);
    case TRAM:
        return tram_step(from, to, step, cost);
    case AIR:
        return air_step(to, cost);
    case RIVER:
        return from->get_height() >= to->get_height() && river_step(to, cost);
    default:
        return rail_step(to, step, cost);
    }
}

bool wegbauer_t::fits_terrain(const grund_t* from, const grund_t* to, koord step) const {
    // Air ways need level ground on both sides. Foreign ways are refused on from here and on to in
    // air_step().
    if (builder_type == AIR && (from->get_slope() != SLOPE_FLAT || to->get_slope() != SLOPE_FLAT ||
                                (from->has_ways() && !from->has_way(waytype_t::AIR)))) {
        return false;
    }
    if (step == NO_STEP) {
        return !has_flag(UNDERGROUND) || slope_is_buildable(to->get_way_slope());
    }
    return follows_slope(from, step) && follows_slope(to, step);
}

bool wegbauer_t::can_build_above(const grund_t* from, const grund_t* to, koord step) const {
    if (to->has_way(waytype_t::AIR) || to->is_water() || to->is_bridge() || to->is_tunnel() ||
        !check_power_line(to, step)) {
        return false;
    }
    if (const grund_t* const left = ground_above(welt, from); left && !check_building_direction(left, step)) {
        return false;
    }
    if (const grund_t* const above = ground_above(welt, to)) {
        const weg_t* const way = above->get_way_nr(0);
        // A ground already above to must hold either no way and no power line, or a way of our
        // waytype on a MONORAIL ground that the player may extend.
        const bool is_usable = way == nullptr ? above->find_power_line() == nullptr
                                              : above->get_typ() == grund_t::typ::MONORAIL && may_extend(way) &&
                                                    way->get_waytype() == way_desc->get_waytype();
        if (!is_usable || !check_building_direction(above, -step)) {
            return false;
        }
    }
    const gebaeude_t* const building = to->find<gebaeude_t>();
    return building == nullptr || (owner_compatible(building->get_owner(), player) &&
                                   building->get_tile()->get_background(0, 0, 1) == NO_IMAGE);
}

/// Another kind of way on the ground must be one that ours can share the tile with, or cross.
bool wegbauer_t::check_foreign_way(const grund_t* ground, koord step, waytype_t waytype) const {
    // Trams are compared by the type they have on the map, while waytype keeps the difference for
    // the road test below.
    const waytype_t own_type = waytype_on_map(waytype);
    if (!has_foreign_way(ground, own_type)) {
        return true;
    }
    // Two ways fill a square, so a third type has no room.
    if (ground->has_two_ways() && !ground->has_way(own_type)) {
        return false;
    }
    // Picks the way that is not ours: with a road first and a track second, a road builder gets
    // way 1, a track builder way 0.
    const weg_t* const foreign = ground->get_way_nr(ground->get_way_nr(0)->get_waytype() == own_type ? 1 : 0);
    if (!may_extend(foreign)) {
        return false;
    }
    if ((waytype == waytype_t::ROAD && foreign->is_tram()) ||
        (waytype == waytype_t::TRAM && foreign->get_waytype() == waytype_t::ROAD)) {
        return true;
    }
    if (ground->find<crossing_t>() != nullptr) {
        // Doubling adds the opposite of each direction, so even a way that ends here blocks steps
        // along its axis, and only steps across pass.
        return (ribi_doubled[foreign->get_ribi_unmasked()] & ribi_from_koord(step)) == 0;
    }
    return !has_flag(UNDERGROUND) && crossing_logic_t::get_crossing(own_type, foreign->get_waytype()) != nullptr &&
           crosses_squarely(foreign->get_ribi_unmasked(), step);
}

bool wegbauer_t::check_power_line(const grund_t* ground, koord step) {
    const leitung_t* const line = step != NO_STEP ? ground->find_power_line() : nullptr;
    return line == nullptr || (line->get_typ() == ding_t::typ::POWER_LINE && crosses_squarely(line->get_ribi(), step));
}

/// Whether a way may leave the ground's stop or depot, if it has one, in that direction.
bool wegbauer_t::check_building_direction(const grund_t* ground, koord step) {
    // If the counts match, the square holds nothing but its ways and the search for a building can
    // be skipped.
    if (step == NO_STEP || ground->get_object_count() == ground->get_way_count()) {
        return true;
    }
    const gebaeude_t* building = ground->find<gebaeude_t>();
    if (building == nullptr) {
        building = ground->get_depot();
    }
    if (building == nullptr) {
        return true;
    }
    const int layouts = building->get_besch()->get_layouts();
    const int layout = building->get_tile()->get_layout();
    if (layouts == ROTATION_LAYOUTS) {
        return ribi_from_koord(step) == layout_to_ribi[layout % ROTATION_LAYOUTS];
    }
    // Other buildings can be left along one axis: an even layout lets out north and south, an odd
    // one east and west. An odd number of layouts lets out nowhere.
    return layouts % 2 == 0 && (layout % 2 == 0 ? step.x == 0 : step.y == 0);
}

int32_t wegbauer_t::slope_cost(const grund_t* ground) const {
    return has_way_slope(ground) ? welt->get_settings().way_slope : 0;
}

bool wegbauer_t::road_step(const grund_t* to, koord step, int32_t& cost) const {
    const bool has_road = to->has_way(waytype_t::ROAD);
    if (!has_flag(ELEVATED) && (to->is_water() || (!has_road && is_foundation(to)))) {
        return false;
    }
    // A level road that is there and shared with nothing costs 0, so routes are drawn along
    // existing roads.
    cost = (has_road ? 0 : welt->get_settings().way_straight) +
           (has_foreign_way(to, waytype_t::ROAD) ? SHARED_TILE_COST : 0) + slope_cost(to);
    return fits_ramp_or_portal(to, waytype_t::ROAD, step);
}

/// Track, monorail, maglev and narrow gauge.
bool wegbauer_t::rail_step(const grund_t* to, koord step, int32_t& cost) const {
    const waytype_t waytype = way_desc->get_waytype();
    const weg_t* const way = to->get_way(waytype);
    if (has_flag(NEW_TRACK_ONLY) && (way != nullptr || to->is_halt() || to->find<gebaeude_t>() != nullptr)) {
        return false;
    }
    if (!has_flag(ELEVATED) &&
        (is_foundation(to) || to->is_water() || !may_extend(way) || (code() != TRACK && to->get_depot() != nullptr))) {
        return false;
    }
    cost = welt->get_settings().way_straight;
    if (code() == TRACK) {
        // Taking way_straight as 1 and level ground, existing track costs 1 and new track 2, with
        // 4 more where another way shares the square.
        cost += (way != nullptr ? 0 : 1) + (has_foreign_way(to, waytype) ? SHARED_TILE_COST : 0);
    } else if (!to->has_ways()) {
        // The other rail types pay double on ground without any way.
        cost *= 2;
    }
    cost += slope_cost(to);
    return fits_ramp_or_portal(to, waytype, step);
}

bool wegbauer_t::canal_step(const grund_t* to, int32_t& cost) const {
    const einstellungen_t& settings = welt->get_settings();
    const weg_t* const canal = to->get_way(waytype_t::WATER);
    // Squares yet to be dug cost way_leaving_road instead of way_straight, so the gap between the
    // two settings decides how far a canal bends to follow water. Each slope counts twice.
    cost = (to->is_water() || canal != nullptr ? settings.way_straight : settings.way_leaving_road) +
           CANAL_LOCK_FACTOR * slope_cost(to);
    return has_flag(ELEVATED) || to->is_natural() || to->is_water() || (canal != nullptr && may_extend(canal));
}

bool wegbauer_t::tram_step(const grund_t* from, const grund_t* to, koord step, int32_t& cost) const {
    const weg_t* const track = to->get_way(waytype_t::TRACK);
    if (!may_extend(track) || is_foundation(to) || to->is_water()) {
        return false;
    }
    // In a tunnel a tram only follows the way that is there.
    if (step != NO_STEP) {
        // Adds both directions of the slope under from, so that a tunnel square on a slope can be
        // left along that slope even where its way does not point there.
        const ribi_t slope_axis = ribi_doubled[ribi_from_koord(koord_from_slope(from->get_slope()))];
        if ((from->is_tunnel() && ((all_way_directions(from) | slope_axis) & ribi_from_koord(step)) == 0) ||
            (to->is_tunnel() && (all_way_directions(to) & ribi_from_koord(-step)) == 0)) {
            return false;
        }
    }
    const int32_t straight = welt->get_settings().way_straight;
    // A square with a road pays way_straight once more: with 1, a new track on level ground costs
    // 2, in a road 3.
    cost = straight + (track != nullptr ? 0 : 1) + (to->has_way(waytype_t::ROAD) ? straight : 0) + slope_cost(to);
    return true;
}

bool wegbauer_t::air_step(const grund_t* to, int32_t& cost) const {
    // Slopes are not looked at here; fits_terrain() does that for the search, and
    // calc_runway_route(), which calls this directly, tests them itself.
    cost = welt->get_settings().way_straight;
    return !to->is_water() && !is_foundation(to) && !has_foreign_way(to, waytype_t::AIR) &&
           to->find_power_line() == nullptr;
}

bool wegbauer_t::river_step(const grund_t* to, int32_t& cost) const {
    const bool has_river = to->has_way(waytype_t::WATER);
    // When a map is enlarged, rivers meet land that has been built on.
    if (!has_river && (to->has_ways() || to->get_typ() != grund_t::typ::PLAIN)) {
        return false;
    }
    // The random share makes new rivers meander.
    const uint32_t meander = has_river ? 0 : random_below(std::max(0, welt->get_settings().way_90_curve));
    // The random share is drawn anew for each step tried, so two searches can price the same new
    // square differently. Squares with a river pay none of it, which draws the route to them.
    cost = RIVER_BASE_COST + static_cast<int32_t>(meander) + RIVER_SLOPE_FACTOR * slope_cost(to);
    return true;
}

bool wegbauer_t::power_line_step(const grund_t* to, koord step, int32_t& cost) const {
    const bool is_field = is_foundation(to) && to->find<field_t>() != nullptr;
    if ((to->get_typ() != grund_t::typ::PLAIN && !is_field) || to->has_way(waytype_t::AIR) ||
        ground_above(welt, to) != nullptr) {
        return false;
    }
    // Each way on the square must be crossed squarely, so a line cannot run along a road or over a
    // bend.
    for (unsigned i = 0; i < to->get_way_count(); ++i) {
        if (step != NO_STEP && !crosses_squarely(to->get_way_nr(i)->get_ribi_unmasked(), step)) {
            return false;
        }
    }
    const einstellungen_t& settings = welt->get_settings();
    cost = settings.way_straight;
    if (const leitung_t* const line = to->find_power_line()) {
        return owner_compatible(line->get_owner(), player);
    }
    if ((to->has_ways() ? 1 : 0) + settings.way_double_curve != 0) {
        cost += NEW_PYLON_COST;
    }
    return true;
}
