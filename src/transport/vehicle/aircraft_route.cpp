// Planning a flight, and finding a stand at its end.

#include "transport/vehicle/aircraft.h"

#include "besch/weg_besch.h"
#include "economy/krvhalt.h"
#include "foundation/utils/log.h"
#include "map/boden/grund.h"
#include "transport/krvconvoi.h"
#include "world/krvworld.h"

#include <array>
#include <utility>

using enum flight_state_t;

namespace {

// Plans a whole flight and, after the landing, the way to a stand. plan_route() first tries to
// taxi all the way; failing that, it joins taxiway, takeoff run, straight flight, holding circle,
// landing run and the taxiway to the target, and notes in three indices where phases begin. The
// searches use the aircraft itself as their driver: flight_state, runway_end_mask and target_halt
// decide what is_passable(), allowed_directions() and is_target() answer, so they have to be set
// before a search starts.
constexpr const char* WHO = "aircraft_t::calc_route()";

/// Up to this cost an aircraft taxis rather than flies.
constexpr uint32_t MAX_TAXI_COST = 600;

/// Aircraft take off and land towards the north and the east. A runway end's direction points into the runway.
constexpr ribi_t TAKEOFF_RUNWAY_ENDS = RIBI_NORTH_EAST;
constexpr ribi_t LANDING_RUNWAY_ENDS = RIBI_SOUTH_WEST;

// The steps add up to zero, so the circle closes on its first tile whichever step it begins with.
// Their number has to equal CIRCLE_LENGTH, by which ask_for_landing() moves the route index.
constexpr std::array<koord, 16> CIRCLE_STEPS{{{0, 1},
                                              {0, 1},
                                              {1, 0},
                                              {0, 1},
                                              {1, 0},
                                              {1, 0},
                                              {0, -1},
                                              {1, 0},
                                              {0, -1},
                                              {0, -1},
                                              {-1, 0},
                                              {0, -1},
                                              {-1, 0},
                                              {-1, 0},
                                              {0, 1},
                                              {-1, 0}}};

/// Where in the circle an aircraft joins it, by the direction of the landing runway's end.
size_t circle_phase(ribi_t runway_direction) {
    // Each quarter begins with two steps in the landing direction, which is opposite to the
    // direction of the runway end. A west end gives phase 4, beginning with (1, 0) twice; a south
    // end gives 8, with (0, -1) twice.
    constexpr size_t QUARTER = CIRCLE_STEPS.size() / 4;
    switch (runway_direction) {
    case RIBI_WEST:
        return QUARTER;
    case RIBI_SOUTH:
        return 2 * QUARTER;
    case RIBI_EAST:
        return 3 * QUARTER;
    default:
        return 0;
    }
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

ribi_t airway_directions_at(const karte_t& welt, koord3d pos) {
    return welt.ground_at(pos)->get_way_ribi(waytype_t::AIR);
}

/// The squares from a runway end along the runway, and `overrun` more beyond it, as far as the map goes.
route_t path_along_runway(const karte_t& welt, koord3d runway_end, int overrun) {
    route_t path;
    const koord step = koord_from_ribi(airway_directions_at(welt, runway_end));
    if (step == koord()) {
        return path;
    }
    const ribi_t back = ribi_backward[ribi_from_koord(step)];
    int beyond = 0;
    for (koord pos = runway_end.get_2d() + step; beyond < overrun && welt.ist_in_kartengrenzen(pos); pos += step) {
        const grund_t* ground = welt.top_ground_at(pos);
        path.append(ground->get_pos());
        // A runway tile is linked back to the one before it. The first tile that is not counts as
        // 1 beyond, and so does each one after it. From the end of a runway of 5 tiles, an overrun
        // of 3 gives 4 + 3 = 7 tiles, without the end itself.
        if (beyond > 0 || !(ground->get_way_ribi(waytype_t::AIR) & back)) {
            ++beyond;
        }
    }
    return path;
}

/// After the takeoff, two squares to the side on which the destination lies.
void append_turn_out(const karte_t& welt, koord runway_step, koord to_destination, route_t& route) {
    koord side;
    // Turns only if the takeoff already heads towards the destination along the runway's axis.
    // Taking off to the east with the destination 30 tiles east and 5 north, the side is north;
    // with the destination behind, no turn is added.
    if (runway_step.x != 0 && sign(runway_step.x) == sign(to_destination.x)) {
        side = to_destination.y > 0 ? koord::south : koord::north;
    } else if (runway_step.y != 0 && sign(runway_step.y) == sign(to_destination.y)) {
        side = to_destination.x > 0 ? koord::east : koord::west;
    } else {
        return;
    }
    const koord end = route.back().get_2d();
    for (const koord pos : {end + side, end + side * 2}) {
        if (const grund_t* ground = welt.top_ground_at(pos)) {
            route.append(ground->get_pos());
        }
    }
}

bool append_holding_circle(const karte_t& welt, ribi_t runway_direction, route_t& route) {
    koord pos = route.back().get_2d();
    for (size_t i = 0; i < CIRCLE_STEPS.size(); ++i) {
        pos += CIRCLE_STEPS[(circle_phase(runway_direction) + i) % CIRCLE_STEPS.size()];
        const grund_t* ground = welt.top_ground_at(pos);
        if (!ground) {
            // ask_for_landing() counts on all 16 tiles, so a circle cut off by the map's edge
            // discards the whole route.
            route.clear();
            dbg->error(WHO, "airport too close to the edge! (Cannot go to %i,%i!)", pos.x, pos.y);
            return false;
        }
        route.append(ground->get_pos());
    }
    return true;
}

bool fly_straight_to(karte_t* welt, koord3d target, route_t& route) {
    const bool found = route.extend_straight_to(welt, target);
    if (!found) {
        dbg->error(WHO, "No straight route found!");
    }
    return found;
}

} // namespace

bool aircraft_t::is_runway(const grund_t* ground) {
    const weg_t* airway = ground ? ground->get_way(waytype_t::AIR) : nullptr;
    return airway && airway->get_besch()->get_system_type() == system_type_t::RUNWAY;
}

// ---- As the driver of a search

bool aircraft_t::is_passable(const grund_t* ground) const {
    const bool needs_airway = flight_state == GROUND || flight_state == STAND_SEARCH || flight_state == RUNWAY_SEARCH;
    return !needs_airway || ground->has_way(waytype_t::AIR);
}

ribi_t aircraft_t::allowed_directions(const grund_t* ground) const {
    const weg_t* airway = ground->get_way(waytype_t::AIR);
    const ribi_t open = airway ? airway->get_ribi() : RIBI_NONE;
    switch (flight_state) {
    case AIRBORNE:
    case FINAL_APPROACH:
        return RIBI_ALL;
    case TAKEOFF_RUN:
    case DESCENT:
        return open != RIBI_NONE ? open : RIBI_ALL;
    // The mask is turned by 180 degrees before it is taken away: one that holds north removes
    // south here.
    case RUNWAY_SEARCH:
        // This search runs from the stand to the runway, against the direction of travel.
        return airway ? airway->get_ribi_unmasked() & ~ribi_rotate90(ribi_rotate90(airway->get_ribi_maske()))
                      : RIBI_NONE;
    default:
        return open;
    }
}

int aircraft_t::step_cost(const grund_t* ground, int32_t) const {
    constexpr int OVER_TAXIWAY_COST = 25;
    constexpr int TAXIWAY_COST = 3;
    constexpr int RUNWAY_COST = 2;
    const bool has_airway = ground->has_way(waytype_t::AIR);
    if (flight_state == AIRBORNE) {
        // In the air one taxiway tile costs as much as 25 free tiles, while runways cost nothing.
        return is_runway(ground) ? 0 : has_airway ? OVER_TAXIWAY_COST : 1;
    }
    // Holds because the searches here run in states for which is_passable() demands an airway.
    KRV_ASSERT(has_airway);
    return is_runway(ground) ? RUNWAY_COST : TAXIWAY_COST;
}

bool aircraft_t::is_target(const grund_t* ground, const grund_t*) const {
    if (flight_state == STAND_SEARCH) {
        return ground->get_halt() == target_halt && target_halt->can_reserve_tile(ground, cnv->get_handle());
    }
    const ribi_t directions = ground->get_way_ribi_unmasked(waytype_t::AIR);
    return is_runway(ground) && ribi_is_single(directions) && (directions & runway_end_mask) != 0;
}

// ---- The flight plan

bool aircraft_t::calc_route(koord3d start, koord3d target, int32_t max_speed, route_t& route) {
    if (!is_convoy_route(route)) {
        // Planning changes the flight state, so a stand-in answers a mere question.
        return aircraft_t(start, besch, get_owner()).plan_route(start, target, max_speed, route);
    }
    // Must come first: the releases find their tiles through the old route and the indices that
    // plan_route() resets.
    release_reservations();
    return plan_route(start, target, max_speed, route);
}

bool aircraft_t::plan_route(koord3d start, koord3d target, int32_t max_speed, route_t& route) {
    touchdown_index = takeoff_index = stand_search_index = NO_INDEX;

    const grund_t* start_ground = welt->ground_at(start);
    bool taxis_out = start_ground && start_ground->has_way(waytype_t::AIR);
    if (taxis_out) {
        flight_state = GROUND;
        if (route.calc_route(welt, start, target, *this, max_speed, MAX_TAXI_COST)) {
            return true;
        }
        // A start on a runway tile with a single direction needs no taxiway and is planned like a
        // start in the air.
        taxis_out = !is_runway(start_ground) || !ribi_is_single(start_ground->get_way_ribi(waytype_t::AIR));
        if (taxis_out && !find_runway_end(start, TAKEOFF_RUNWAY_ENDS, route)) {
            return false;
        }
    }

    route_t stand_to_runway;
    // The search runs from the target, so its path ends at the runway and plan_landing() appends
    // it in reverse. Planning the start then replaces this state.
    flight_state = RUNWAY_SEARCH;
    const bool lands = find_runway_end(target, LANDING_RUNWAY_ENDS, stand_to_runway);
    if (!taxis_out) {
        plan_start_in_the_air(start, route);
    } else if (!plan_takeoff(start, lands ? stand_to_runway.back() : target, route)) {
        return false;
    }
    return lands ? plan_landing(stand_to_runway, route) : fly_straight_to(welt, target, route);
}

bool aircraft_t::find_runway_end(koord3d from, ribi_t accepted_ends, route_t& path) {
    // is_target() reads this mask during the search. The path ends on the runway end, which
    // callers therefore take from back().
    runway_end_mask = accepted_ends;
    return path.find_route(welt, from, *this, RIBI_ALL, AIRPORT_SEARCH_DEPTH);
}

bool aircraft_t::plan_takeoff(koord3d start, koord3d landing_pos, route_t& route) {
    flight_state = GROUND;
    altitude = 0;
    target_altitude = static_cast<int16_t>(start.z * ALTITUDE_STEP);
    // The taxiway's last tile is the runway end: a path of 12 tiles gives index 11.
    takeoff_index = static_cast<int32_t>(route.get_count()) - 1;

    const koord3d takeoff_pos = route.back();
    const koord runway_step = koord_from_ribi(airway_directions_at(*welt, takeoff_pos));
    if (runway_step == koord()) {
        dbg->error(WHO, "Invalid route calculation: start is on a single direction field ...");
        return true;
    }
    const route_t run = path_along_runway(*welt, takeoff_pos, APPROACH_LENGTH);
    if (run.empty()) {
        dbg->error(WHO, "out of map!");
        return false;
    }
    route.append_route(run);
    append_turn_out(*welt, runway_step, landing_pos.get_2d() - takeoff_pos.get_2d(), route);
    return true;
}

void aircraft_t::plan_start_in_the_air(koord3d start, route_t& route) {
    route.clear();
    route.append(start);
    flight_state = AIRBORNE;
    takeoff_index = 0;
    // An aircraft already in flight keeps its altitude when its route is planned anew.
    if (altitude == 0) {
        altitude = CRUISE_ALTITUDE;
    }
    target_altitude = static_cast<int16_t>(start.z * ALTITUDE_STEP + CRUISE_ALTITUDE);
    if (cnv) {
        cnv->set_akt_speed_soll(SPEED_UNLIMITED);
    }
}

bool aircraft_t::plan_landing(const route_t& stand_to_runway, route_t& route) {
    const koord3d landing_pos = stand_to_runway.back();
    const route_t approach = path_along_runway(*welt, landing_pos, APPROACH_LENGTH);
    if (!fly_straight_to(welt, approach.empty() ? landing_pos : approach.back(), route) ||
        !append_holding_circle(*welt, airway_directions_at(*welt, landing_pos), route)) {
        return false;
    }
    // The circle ends APPROACH_LENGTH tiles before the runway. If that is index 56, the touchdown
    // is at 59, and on a runway of 10 tiles stand_search_index becomes 68.
    touchdown_index = static_cast<int32_t>(route.get_count()) - 1 + APPROACH_LENGTH;
    route.extend_straight_to(welt, landing_pos);
    stand_search_index = static_cast<int32_t>(route.get_count()) - 1;
    // Begins with the second to last tile, as the last one, landing_pos, is already on the route.
    for (uint32_t i = stand_to_runway.get_count() - 1; i-- > 0;) {
        route.append(stand_to_runway[i]);
    }
    return true;
}

bool aircraft_t::route_to_stand() {
    route_t& route = cnv->get_route();
    const grund_t* end = route_end_ground();
    const halthandle_t halt = end ? end->get_halt() : halthandle_t();
    // Without a halt at the end there is no stand to choose, and the aircraft follows the planned
    // taxiway.
    if (!halt.is_bound() || !airway_on_route(stand_search_index)) {
        return true;
    }
    if (!halt->has_free_tile(waytype_t::AIR, cnv->get_handle(), to_underlying(get_typ()))) {
        return false;
    }

    route_t taxi_path;
    // is_target() compares tiles with this halt, so it has to be set before the search, like the
    // state.
    target_halt = halt;
    const flight_state_t state_before = std::exchange(flight_state, STAND_SEARCH);
    const bool found = taxi_path.find_route(welt, route[stand_search_index], *this, RIBI_ALL, AIRPORT_SEARCH_DEPTH);
    flight_state = state_before;
    if (!found) {
        // check_way_free() asks for a stand only while target_halt is unbound; left set, it would
        // end the attempts.
        target_halt = {};
        return false;
    }
    halt->reserve_tile(welt->ground_at(taxi_path.back()), cnv->get_handle());
    // Replaces the planned taxiway only behind the runway, so the indices stay valid and
    // may_leave_runway() can still release the landing tiles.
    route.truncate_after(stand_search_index);
    route.append_route(taxi_path);
    return true;
}
