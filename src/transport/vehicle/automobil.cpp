/*
 * Drives road vehicles of convoys along their routes and answers the route search's questions
 * about roads and stops. The leading vehicle alone decides in check_way_free whether the convoy
 * may enter the next tile: signs come first, then traffic, then a level crossing. A choose sign
 * can start a search for another free stop. That search calls back into is_passable and is_target,
 * which read target_halt, so target_halt has to be set before the search starts. Look-ahead along
 * the route counts from route_index, the entry of the next tile.
 */
#include "transport/vehicle/automobil.h"

#include "besch/roadsign_besch.h"
#include "besch/stadtauto_besch.h"
#include "besch/vehikel_besch.h"
#include "besch/vehikelbauer.h"
#include "besch/warenbauer.h"
#include "economy/krvhalt.h"
#include "map/boden/grund.h"
#include "map/dings/roadsign.h"
#include "transport/krvconvoi.h"
#include "transport/vehicle/stadtauto.h"
#include "world/krvworld.h"

#include <algorithm>

namespace {

constexpr int NO_ROAD_COST = 0xFFFF;
constexpr int SLOPE_COST = 15;
constexpr int32_t SPEED_AFTER_RED_LIGHT = 16;
constexpr uint32_t FREE_STOP_SEARCH_DEPTH = 33;

} // namespace

const roadsign_t* find_road_sign(const grund_t& ground, const weg_t& road) {
    return road.has_sign() ? ground.find<roadsign_t>() : nullptr;
}

vehikel_basis_t* find_blocking_vehicle(const grund_t& ground, const convoi_t* cnv, ribi_t heading, ribi_t second,
                                       ribi_t third) {
    for (ding_t* object : ground.get_objects()) {
        if (!object->is_moving()) {
            continue;
        }
        auto* mover = static_cast<vehikel_basis_t*>(object);
        const ribi_t direction = mover->get_direction();
        // Traffic on the crossing axis counts whichever way it drives: northbound and eastbound
        // together cover all four directions. An oncoming vehicle on the same axis covers only two
        // and is passed over, unless its direction was given as second or third.
        const bool crosses = (ribi_doubled[direction] | ribi_doubled[heading]) == RIBI_ALL;
        if (direction != heading && direction != second && direction != third && !crosses) {
            continue;
        }
        const ding_t::typ type = mover->get_typ();
        // With a null cnv, as city cars pass it, no convoy is exempt.
        if (type == ding_t::typ::ROAD_VEHICLE
                ? static_cast<automobil_t*>(mover)->get_convoi() != cnv
                : type != ding_t::typ::PEDESTRIAN && mover->get_waytype() == waytype_t::ROAD) {
            return mover;
        }
    }
    return nullptr;
}

const vehikel_besch_t* automobil_t::find_replacement(const vehikel_besch_t* previous, bool is_first,
                                                     bool is_last) const {
    constexpr uint32_t LOAD_TONNES = 50;
    constexpr uint32_t POWER = 50;
    const ware_besch_t* good = saved_good_or(warenbauer_t::passengers);
    report_replacement_search("automobil_t::automobil_t()", good->get_name());
    // Load capacity is asked for only if freight is aboard, and power only for the first vehicle,
    // since those behind it may be trailers. The stored speed limit is converted to km/h for the
    // search.
    return vehikelbauer_t::find_replacement(waytype_t::ROAD, get_freight().empty() ? 0 : LOAD_TONNES,
                                            is_first ? POWER : 0, speed_to_kmh(speed_limit), good, previous, is_last);
}

overtaker_t* automobil_t::overtaker_part() {
    return cnv;
}

void automobil_t::pixel_offset(int& x, int& y) const {
    vehikel_t::pixel_offset(x, y);
    if (cnv) {
        add_lane_offset(*cnv, x, y);
    }
}

void automobil_t::betrete_feld() {
    vehikel_t::betrete_feld();
    count_on_way();
    if (is_first()) {
        cnv->advance_overtaking();
    }
}

void automobil_t::set_convoi(convoi_t* convoi) {
    if (cnv && !convoi) {
        // This must come before the base class call, while cnv still names the convoy that is
        // being left.
        release_target_halt();
    }
    vehikel_t::set_convoi(convoi);
    if (cnv) {
        restore_target_halt();
    }
}

// ---- Route searches

bool automobil_t::is_passable(const grund_t* ground) const {
    const weg_t* road = ground->get_way(waytype_t::ROAD);
    if (!road || (needs_overhead_wire() && !road->is_electrified())) {
        return false;
    }
    const roadsign_t* sign = find_road_sign(*ground, *road);
    if (!sign) {
        return true;
    }
    // Only while a waiting convoy looks for a free stop does an end-of-choose sign close the road.
    // In other searches target_halt is unbound or the convoy is not waiting, and the sign has no
    // effect.
    const bool is_choosing_a_stop = target_halt.is_bound() && cnv->is_waiting();
    return sign->get_besch()->get_min_speed() <= kmh_to_speed(besch->get_speed()) &&
           !(is_choosing_a_stop && sign->get_besch()->is_end_of_choose());
}

int automobil_t::step_cost(const grund_t* ground, int32_t max_speed) const {
    const weg_t* road = ground->get_way(waytype_t::ROAD);
    if (!road) {
        return NO_ROAD_COST;
    }
    // Each object on the tile adds 1, so a search prefers empty roads. With two objects on a
    // slope, 2 + 15 = 17 is added to the slowdown cost.
    return slowdown_cost(max_speed, road->get_max_speed()) + ground->get_object_count() +
           (ground->get_way_slope() != SLOPE_FLAT ? SLOPE_COST : 0);
}

bool automobil_t::is_target(const grund_t* ground, const grund_t* previous) const {
    const auto is_free_stop = [this](const grund_t* tile) {
        return tile && tile->is_halt() && tile->get_halt() == target_halt &&
               target_halt->can_reserve_tile(tile, cnv->get_handle());
    };
    // Without a previous tile there is no direction of entry, so the start of a search is never a
    // target.
    if (!previous || !is_free_stop(ground)) {
        return false;
    }
    // Drive as far into the stop as possible, so that others can use the tiles behind.
    const koord step = ground->get_pos().get_2d() - previous->get_pos().get_2d();
    // Of three free tiles in a row, the first two are refused because the next one is free too,
    // and the third is taken. If the third is reserved by another convoy, the second becomes the
    // target. The platform behind must also suit the length of the convoy.
    return !is_free_stop(ground->get_neighbour(waytype_t::ROAD, step)) &&
           has_platform_behind(ground, step, cnv->get_tile_length());
}

// ---- The road ahead

bool automobil_t::check_way_free(int32_t& restart_speed) {
    if (!is_first()) {
        return true;
    }
    const grund_t* next = next_ground_or_reroute(true);
    if (!next || next->is_full()) {
        return false;
    }
    const weg_t& road = *next->get_way(waytype_t::ROAD);
    if (const roadsign_t* sign = find_road_sign(*next, road); sign && !may_pass_sign(*sign, restart_speed)) {
        return false;
    }

    // An overtaking convoy skips the check for traffic on the next tile, but a crossing is still
    // requested and its far side examined.
    vehikel_basis_t* blocker = cnv->is_overtaking() ? nullptr : find_blocker_ahead(*next, road);
    if (!blocker && road.is_crossing()) {
        if (!request_crossing(next)) {
            return stop(restart_speed);
        }
        // Enter a crossing only when it can be left; once on it, keep going.
        const grund_t* here = get_ground();
        blocker = here && here->is_crossing() ? nullptr : find_blocker_beyond_crossing();
    }
    if (!blocker || may_follow_or_overtake(*blocker)) {
        return true;
    }
    // The order matters: overtaking is given up first, then the convoy joins the queue if the
    // blocker itself is held up, and only then does it stop.
    cnv->cancel_overtaking();
    if (blocker->is_held_up()) {
        cnv->join_queue();
    }
    return stop(restart_speed);
}

bool automobil_t::may_pass_sign(const roadsign_t& sign, int32_t& restart_speed) {
    const ribi_t entry_direction = ribi_between(get_pos(), next_pos);
    if (sign.shows_red_to(entry_direction)) {
        // The vehicle is turned towards the light and redrawn, as it may still show the direction
        // of the tile before.
        direction = entry_direction;
        calc_bild();
        restart_speed = SPEED_AFTER_RED_LIGHT;
        return false;
    }
    if (sign.get_besch()->is_choose() && sign.get_dir() == entry_direction) {
        return choose_free_stop(entry_direction, restart_speed);
    }
    return true;
}

bool automobil_t::choose_free_stop(ribi_t entry_direction, int32_t& restart_speed) {
    const grund_t* end = route_end_ground();
    if (!end) {
        return true;
    }
    const convoihandle_t convoi = cnv->get_handle();
    target_halt = end->get_halt();
    // The planned end is tried first. If it can be reserved, or is no stop at all, the route stays
    // as it is.
    if (!target_halt.is_bound() || target_halt->reserve_tile(end, convoi)) {
        return true;
    }

    // No search may run in a sync step: the convoy stops first, and its step asks again.
    route_t detour;
    // The cheap tests come before the search. A convoy that is still driving is refused with
    // KEEP_SPEED and searches only once it is waiting; a waiting one that finds nothing gets
    // restart speed 0.
    if (!cnv->is_waiting() || !target_halt->has_free_tile(waytype_t::ROAD, convoi, to_underlying(get_typ())) ||
        !detour.find_route(welt, next_pos, *this, entry_direction, FREE_STOP_SEARCH_DEPTH)) {
        restart_speed = cnv->is_waiting() ? 0 : KEEP_SPEED;
        // Left set, target_halt would make is_passable treat later searches of a waiting convoy as
        // a choice of stop.
        target_halt = {};
        return false;
    }
    target_halt->reserve_tile(welt->ground_at(detour.back()), convoi);
    // The detour begins at next_pos, which is the route entry at route_index, so the old route is
    // cut there before the new part is joined on.
    cnv->get_route().truncate_after(route_index);
    cnv->get_route().append_route(detour);
    return true;
}

ribi_t automobil_t::direction_after_next_tile() const {
    const route_t& route = convoy_route();
    // At the end of the route next_pos stands in for the missing entry. Measuring across two tiles
    // yields a diagonal where the route bends: from (5,5) over (5,4) to (6,4) the difference is
    // (1,-1).
    const koord3d after_next = route_index + 1U < route.get_count() ? route[route_index + 1] : next_pos;
    return direction_between(get_pos().get_2d(), after_next.get_2d());
}

vehikel_basis_t* automobil_t::find_blocker_ahead(const grund_t& next, const weg_t& road) const {
    const ribi_t onward = direction_after_next_tile();
    if (vehikel_basis_t* blocker = find_blocking_vehicle(next, cnv, direction, onward, onward)) {
        return blocker;
    }
    // Do not drive into a junction whose exit is taken.
    if (ribi_is_junction(road.get_ribi_unmasked()) && route_index + 2U < convoy_route().get_count()) {
        return find_blocker_on_route(route_index + 1U);
    }
    return nullptr;
}

// Needs a route entry on both sides of index, as it reads index - 1 and index + 1; the callers
// check the upper end.
vehikel_basis_t* automobil_t::find_blocker_on_route(uint32_t index) const {
    const route_t& route = convoy_route();
    const grund_t* ground = welt->ground_at(route[index]);
    if (!ground) {
        return nullptr;
    }
    const koord after = route[index + 1].get_2d();
    return find_blocking_vehicle(*ground, cnv, direction_after_next_tile(),
                                 direction_between(route[index - 1].get_2d(), after),
                                 direction_between(route[index].get_2d(), after));
}

vehikel_basis_t* automobil_t::find_blocker_beyond_crossing() const {
    const route_t& route = convoy_route();
    for (uint32_t i = route_index + 1U; i + 2 < route.get_count(); ++i) {
        if (vehikel_basis_t* blocker = find_blocker_on_route(i)) {
            return blocker;
        }
        // The test follows the traffic check, so the first tile after a row of crossings is
        // examined as well before the loop ends.
        if (const grund_t* ground = welt->ground_at(route[i]); !ground || !ground->is_crossing()) {
            break;
        }
    }
    return nullptr;
}

bool automobil_t::may_follow_or_overtake(vehikel_basis_t& blocker) {
    overtaker_t* other = blocker.overtaker_part();
    if (blocker.is_held_up() || !other || other->is_overtaken()) {
        return false;
    }
    if (other->is_overtaking()) {
        return true;
    }
    if (const automobil_t* vehicle = ding_cast<automobil_t>(&blocker)) {
        const convoi_t& ahead = *vehicle->get_convoi();
        return cnv->can_overtake(*other, ahead.get_min_top_speed(), ahead.get_length() * STEPS_PER_LENGTH_UNIT,
                                 get_diagonal_steps());
    }
    const stadtauto_t* car = ding_cast<stadtauto_t>(&blocker);
    // A blocker that is neither a convoy vehicle nor a city car cannot be overtaken here, so the
    // convoy stops behind it.
    return car && cnv->can_overtake(*other, car->get_besch()->get_speed(), STEPS_PER_TILE, get_diagonal_steps());
}
