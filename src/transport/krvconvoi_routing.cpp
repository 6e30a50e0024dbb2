// Finding the route to the next stop, and putting the vehicles on it.

#include "transport/krvconvoi.h"

#include "besch/vehikel_besch.h"
#include "foundation/utils/log.h"
#include "map/boden/grund.h"
#include "transport/vehicle/vehikel.h"
#include "world/interrupt.h"
#include "world/krvworld.h"

#include <algorithm>
#include <cstdlib>

using enum convoi_state_t;

namespace {

constexpr const char* WHO = "convoi_t::go_alte_richtung";

constexpr int HALF_TILE_LENGTH = LENGTH_UNITS_PER_TILE / 2;
/// The speed of a convoy that had to be put on its route anew.
constexpr int32_t RESTART_SPEED = 8;

/// Moves a vehicle that is only being put in its place: it asks nobody and does not smoke.
void shunt(vehikel_t& vehicle, int length_units) {
    // The flag is put back at the end, because the same vehicle must lead the convoy again once it
    // is in its place.
    const bool was_first = vehicle.is_first();
    vehicle.set_first(false);
    vehicle.set_emits_smoke(false);
    vehicle.do_drive(static_cast<uint32_t>(length_units * STEPS_PER_LENGTH_UNIT) << DISTANCE_SHIFT);
    vehicle.set_emits_smoke(true);
    vehicle.set_first(was_first);
}

/// How many length units fit on a tile with these way directions.
int tile_length(ribi_t way) {
    constexpr int DIAGONAL_LENGTH_DIVIDEND = 8192;
    // A diagonal tile holds fewer units the longer the diagonal length is set: a value of 1024
    // would give 8192 / 1024 = 8 units.
    return ribi_is_straight(way) ? LENGTH_UNITS_PER_TILE
                                 : DIAGONAL_LENGTH_DIVIDEND / vehikel_basis_t::get_diagonal_length();
}

} // namespace

// Returns true when a route was found and the vehicles are ready on it. Without vehicles nothing
// changes. Without a route the state becomes NO_ROUTE and the convoy waits before it is looked at
// again.
bool convoi_t::routing_step() {
    if (vehicles.empty()) {
        return false;
    }
    const koord3d start = front()->get_pos();
    koord3d target = fpl->get_current_entry().pos;
    // The convoy already stands at its stop, so it drives on to the far end of the platform. This
    // still reads the old route and must come before calc_route fills in the new one.
    if (start == target) {
        target = platform_end_along_route(start);
    }
    if (front()->calc_route(start, target, speed_to_kmh(min_top_speed), route)) {
        prepare_to_drive();
        return true;
    }
    // The search has given up the old reservation, but the train stays where it is.
    reserve_track_under_vehicles();
    state = NO_ROUTE;
    wait_lock = IDLE_WAIT_MS;
    report_problem(target);
    return false;
}

// Follows the route from the given tile as long as the ground belongs to the same halt. If the
// tile is not on the route, or has no halt, the answer is the tile itself.
koord3d convoi_t::platform_end_along_route(koord3d start) const {
    const halthandle_t halt = halt_at(start);
    koord3d end = start;
    for (auto pos = std::ranges::find(route, start); halt.is_bound() && pos != route.end(); ++pos) {
        const grund_t* ground = welt->ground_at(*pos);
        if (!ground || ground->get_halt() != halt) {
            break;
        }
        end = *pos;
    }
    return end;
}

// Puts the vehicles on the new route in one of three ways: lined up in a depot, left where they
// stand, or gathered and spread anew from the start of the route. The state stays CAN_START unless
// the way ahead is free at once.
void convoi_t::prepare_to_drive() {
    sp_soll = 0;
    cancel_overtaking();
    set_akt_speed_soll(SPEED_UNLIMITED);
    state = CAN_START;

    if (depot_at(route.front())) {
        line_up_in_depot();
    } else {
        // The order of the test matters, since go_alte_richtung may change the route and the
        // speed. A convoy that is still leaving a depot must not get that far.
        const bool stays = depot_exit_steps <= 0 && go_alte_richtung();
        // When the vehicles stay, the route has been extended backward and its front may lie under
        // the last vehicle. The departure is then the tile of the lead vehicle.
        const koord3d departure = stays ? front()->get_pos() : route.front();
        if (!stays) {
            line_up_at_route_start();
        }
        int32_t unused_restart_speed = vehikel_t::KEEP_SPEED;
        if (front()->check_way_free(unused_restart_speed)) {
            if (halt_at(departure).is_bound()) {
                front()->play_sound();
            }
            state = DRIVING;
        }
    }
    reserve_track_under_vehicles();
    wait_lock = 0;
    frame_interrupt_check();
}

void convoi_t::line_up_in_depot() {
    gather_vehicles_at(0);
    // This must come after gather_vehicles_at, which marks the convoy as not leaving a depot.
    depot_exit_steps = 0;
    for (const auto& vehicle : vehicles) {
        shunt(*vehicle, HALF_TILE_LENGTH);
    }
}

void convoi_t::line_up_at_route_start() {
    gather_vehicles_at(0);
    // Heading north or west, a vehicle's picture lies behind the point that it has driven to.
    const ribi_t heading = front()->get_direction();
    spread_vehicles(heading == RIBI_SOUTH || heading == RIBI_EAST ? back()->get_besch()->get_length() : 1);
}

// Takes the whole convoy off the map before the first vehicle enters again, then sets all vehicles
// on the same tile of the route. The caller has to spread them afterwards.
void convoi_t::gather_vehicles_at(uint16_t route_index) {
    depot_exit_steps = NOT_LEAVING_DEPOT;
    for (const auto& vehicle : vehicles) {
        vehicle->leave_map();
    }
    for (const auto& vehicle : vehicles) {
        vehicle->start_on_route(route_index, true);
        vehicle->betrete_feld();
    }
}

// The front vehicle drives farthest, and each one behind it less by the length of the vehicle
// ahead. For lengths 8, 6 and 4 and a tail of 1, the start is 18 - 4 + 1 = 15, so the vehicles
// drive 15, 7 and 1 units.
void convoi_t::spread_vehicles(int tail_length) {
    int length = std::max(1, get_length() - back()->get_besch()->get_length() + tail_length);
    for (const auto& vehicle : vehicles) {
        shunt(*vehicle, length);
        length = std::max(0, length - vehicle->get_besch()->get_length());
    }
}

void convoi_t::reserve_track_under_vehicles() {
    for (const auto& vehicle : vehicles) {
        vehicle->reserve_own_tile(self);
    }
}

// Tries to let the convoy go on without moving any vehicle. On false the caller lines it up anew
// from the start of the route.
bool convoi_t::go_alte_richtung() {
    if (!route.is_drivable()) {
        return false;
    }
    // The heading is taken over the first two steps, or over one step if the route has just two
    // tiles.
    const ribi_t new_heading = ribi_between(route[0], route[std::min(2U, route.get_count() - 1)]);
    // If the convoy was heading north and the route leads south, the backward direction is north
    // again and the bits overlap, so it has to turn. A diagonal heading counts as turning as soon
    // as one of its two parts points back.
    if ((ribi_backward[new_heading] & alte_richtung) != 0 || !is_formation_sound() || does_route_cross_convoy()) {
        akt_speed = RESTART_SPEED;
        return false;
    }
    KRV_ASSERT(front()->get_pos() == route.front());
    return place_vehicles_where_they_stand();
}

// Checks that neighbouring vehicles are at most one tile apart, that their directions fit the way,
// and that the tiles they cover have room for the whole length.
bool convoi_t::is_formation_sound() const {
    // The lead vehicle may be anywhere on its tile, and the last one may stick out of its own.
    int room = LENGTH_UNITS_PER_TILE + HALF_TILE_LENGTH;
    koord ahead = front()->get_pos().get_2d();
    ribi_t way_ahead = RIBI_NONE;
    for (const auto& vehicle : vehicles) {
        const grund_t* ground = vehicle->get_ground();
        const koord pos = vehicle->get_pos().get_2d();
        if (!ground || std::abs(pos.x - ahead.x) > 1 || std::abs(pos.y - ahead.y) > 1) {
            dbg->warning(WHO, "broken convoy (id %i) found => fixing!", self.get_id());
            return false;
        }
        const ribi_t way = ground->get_way_ribi_unmasked(vehicle->get_waytype());
        if (ribi_is_straight(way) && ribi_is_two_way(way) && (vehicle->get_direction() & ~way) != 0) {
            dbg->warning(WHO, "convoy with wrong vehicle directions (id %i) found => fixing!", self.get_id());
            return false;
        }
        // A tile adds room when the next vehicle stands on another one. With vehicles on straight
        // tiles A, A and B, the sum is 1.5 tiles at the start, 0 for the second vehicle and 1 for
        // the third. The last tile is added below, which makes 3.5.
        room += tile_length(way_ahead) * koord::manhattan_distance(pos, ahead);
        ahead = pos;
        way_ahead = way;
    }
    if (get_padded_length() > room + tile_length(way_ahead)) {
        dbg->warning(WHO, "convoy too short (id %i) => fixing!", self.get_id());
        return false;
    }
    return true;
}

bool convoi_t::does_route_cross_convoy() const {
    constexpr int EXTRA_TILES = 4;
    const auto end = std::min<uint32_t>(get_tile_length() + EXTRA_TILES, route.get_count());
    // Index 0 is left out because the lead vehicle stands there. A convoy three tiles long looks
    // at indexes 1 to 6.
    for (uint32_t i = 1; i < end; ++i) {
        if (std::ranges::find(vehicles, route[i], &vehikel_t::get_pos) != vehicles.end()) {
            return true;
        }
    }
    return false;
}

// Needs a route that begins under the lead vehicle. Tiles put in front of it stay there even if
// the answer is false, so the convoy is then lined up from the extended start.
bool convoi_t::place_vehicles_where_they_stand() {
    // The route is extended backward, so that every vehicle stands on it.
    const auto cover = [this](koord3d pos) {
        // Two tiles are compared because a long vehicle may have added the tile behind it. If the
        // lead stands on A and B was added, the route begins B, A, and a second vehicle on either
        // of them adds nothing. This works only from front to back.
        if (pos != route[0] && pos != route[1]) {
            route.prepend(pos);
        }
    };
    for (const auto& vehicle : vehicles) {
        cover(vehicle->get_pos());
        if (vehicle->get_besch()->get_length() > HALF_TILE_LENGTH && !vehicle->is_last()) {
            cover(vehicle->get_pos_prev());
        }
    }

    // The search is kept to the part that the convoy can cover, so a tile that the route passes
    // again later is not taken by mistake. A padded length of five half tiles gives six tiles to
    // search.
    const auto search_end =
        route.begin() + std::min<uint32_t>(get_padded_length() / HALF_TILE_LENGTH + 1, route.get_count());
    for (const auto& vehicle : vehicles) {
        const auto place = std::find(route.begin(), search_end, vehicle->get_pos());
        if (place == search_end || !vehicle->is_on_map()) {
            return false;
        }
        vehicle->start_on_route(static_cast<uint16_t>(place - route.begin()), false);
    }

    // Each vehicle must already point the way that its neighbouring tiles on the route demand. The
    // lead of a longer convoy may differ as long as no curve is needed; a single vehicle has no
    // such freedom.
    return std::ranges::all_of(vehicles, [this](const auto& vehicle) {
        const ribi_t needed =
            vehikel_t::direction_between(vehicle->get_pos_prev().get_2d(), vehicle->get_next_pos().get_2d());
        return needed == vehicle->get_direction() ||
               (vehicle->is_first() && vehicles.size() > 1 && !ribi_is_curve(needed));
    });
}
