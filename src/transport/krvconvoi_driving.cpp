// The convoy in the sync step: power and weight become speed, and speed becomes distance.

#include "transport/krvconvoi.h"

#include "besch/roadsign_besch.h"
#include "besch/vehikel_besch.h"
#include "foundation/utils/log.h"
#include "map/boden/grund.h"
#include "map/dings/roadsign.h"
#include "transport/vehicle/automobil.h"
#include "world/krvworld.h"

#include <algorithm>
#include <utility>

using enum convoi_state_t;

namespace {

// Turns elapsed time into movement. Each sync step first runs down wait_lock, and a convoy that
// still has to wait does nothing else. A moving one works out akt_speed from power, weight and
// friction, adds the distance for it to sp_soll and lets the lead vehicle spend that; the others
// then repeat what the lead vehicle managed. While the convoy leaves a depot this happens in
// single steps, so that the vehicles come out one behind another. The overtaking test uses the
// same speed, together with the route ahead.
constexpr int32_t MIN_DEPOT_EXIT_SPEED = kmh_to_speed(30);
constexpr uint32_t SMOKE_INTERVAL_MS = 500;

constexpr int SPEED_FRACTION_BITS = 12;
constexpr int32_t WEIGHTLESS_ACCELERATION = 16;
constexpr int32_t BRAKING_PER_SYNC_STEP = 24;
constexpr int32_t MAX_OVERSPEED = 256;
/// A convoy never falls below this fraction of its target speed, as a shift.
constexpr int CRAWL_SHIFT = 4;

/// The product wraps around at 32 bits, and how heavy trains drive depends on it.
int32_t wrapping_product(int32_t a, int32_t b) {
    // Signed overflow would be undefined behaviour, so the product is taken unsigned and converted
    // back.
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Drag grows with the square of the speed. For speed 1024, friction_weight 100 and weight 100 it
// is (102400 >> 6) * 256 / 25 = 16384, and the weight itself adds 6400.
int32_t deceleration(int32_t speed, int32_t friction_weight, int32_t weight) {
    const int32_t drag = wrapping_product(wrapping_product(speed, friction_weight) >> 6, speed >> 2) / 25;
    return drag + weight * 64;
}

/// The lead vehicle's own tile, then its route from the tile beyond the road user that it wants to pass.
class route_ahead_t final : public road_ahead_t {
public:
    route_ahead_t(const karte_t& welt, const convoi_t& cnv)
        : welt(welt), cnv(cnv), index(cnv.front()->get_route_index()) {}

    std::optional<tile_t> next_tile() override {
        if (std::exchange(is_at_start, false)) {
            return tile_t{cnv.front()->get_ground(), cnv.front()->get_direction()};
        }
        const route_t& route = cnv.get_route();
        // The index moves on before it is used: with the lead vehicle at route index 5, the first
        // tile taken from the route is 6.
        if (++index >= route.get_count()) {
            return std::nullopt;
        }
        return tile_t{welt.ground_at(route[index]), route.direction_through(index)};
    }

    bool permits_overtaking(const grund_t& ground, const weg_t& road) const override {
        const roadsign_t* sign = find_road_sign(ground, road);
        return ground.get_way_slope() == SLOPE_FLAT && cnv.get_akt_speed() <= kmh_to_speed(road.get_max_speed()) &&
               !(sign && (sign->get_besch()->is_choose() || sign->get_besch()->is_traffic_light()));
    }

private:
    const karte_t& welt;
    const convoi_t& cnv;
    uint32_t index;
    bool is_at_start = true;
};

} // namespace

bool convoi_t::sync_step(uint32_t delta_ms) {
    // Computed in 64 bits because the elapsed time may exceed the lock. A lock of 30 ms ends
    // within a step of 50 ms, and the convoy then drives for the full 50.
    wait_lock = static_cast<int32_t>(std::max<int64_t>(0, int64_t{wait_lock} - delta_ms));
    if (wait_lock > 0) {
        return true;
    }
    if (state == DRIVING) {
        drive(delta_ms);
    } else if (state == LEAVING_DEPOT) {
        pull_out_of_depot(delta_ms);
    } else if (state > ENTERING_DEPOT || state < INITIAL) {
        dbg->fatal("convoi_t::sync_step", "Wrong state %d!\n", to_underlying(state));
    }
    return true;
}

void convoi_t::drive(uint32_t delta_ms) {
    gain_distance(delta_ms);
    const uint32_t driven = vehicles.front()->do_drive(static_cast<uint32_t>(sp_soll));
    // enter_depot() sets INITIAL and takes all vehicles off the map, so after an arrival the
    // others must not be driven any more.
    if (in_depot()) {
        return;
    }
    for (size_t i = 1; i < vehicles.size(); ++i) {
        // Driving exactly as far as the lead vehicle did keeps the gaps between the vehicles
        // constant.
        vehicles[i]->do_drive(driven);
    }
    // Whole steps that the lead vehicle was refused are lost.
    sp_soll %= DISTANCE_PER_STEP;
    offer_smoke(delta_ms);
}

void convoi_t::pull_out_of_depot(uint32_t delta_ms) {
    akt_speed_soll = std::max(akt_speed_soll, MIN_DEPOT_EXIT_SPEED);
    gain_distance(delta_ms);
    // One step at a time, because each step can bring another vehicle out, which must then move
    // along from that step on.
    for (; sp_soll >= int32_t{DISTANCE_PER_STEP}; sp_soll -= DISTANCE_PER_STEP) {
        const uint32_t driven = vehicles.front()->do_drive(DISTANCE_PER_STEP);
        const unsigned vehicles_out = count_vehicles_out(++depot_exit_steps / STEPS_PER_LENGTH_UNIT);
        if (driven == 0 || vehicles_out == vehicles.size() || state != LEAVING_DEPOT) {
            depot_exit_steps = NOT_LEAVING_DEPOT;
            // The lead vehicle may have found the way taken, or its stop, already.
            if (state == LEAVING_DEPOT) {
                state = DRIVING;
            }
            return;
        }
        // The vehicle that is still partly inside moves with those in front of it.
        for (unsigned i = 1; i <= vehicles_out; ++i) {
            // vehicles_out is a valid index here, since the case where it equals the vehicle count
            // has returned above.
            vehicles[i]->do_drive(driven);
        }
    }
    offer_smoke(delta_ms);
}

unsigned convoi_t::count_vehicles_out(int length_units) const {
    unsigned count = 0;
    // Takes vehicle lengths off the distance until it runs out: 20 units and lengths of 8, 8 and 8
    // leave 12, 4 and -4, so two vehicles are out.
    while (count < vehicles.size() && (length_units -= vehicles[count]->get_besch()->get_length()) >= 0) {
        ++count;
    }
    return count;
}

void convoi_t::gain_distance(uint32_t delta_ms) {
    accelerate(delta_ms);
    // The distance not yet driven is kept and added to; the 64-bit sum is clamped before it goes
    // back into 32 bits.
    sp_soll = static_cast<int32_t>(std::clamp<int64_t>(sp_soll + int64_t{akt_speed} * delta_ms, 0, INT32_MAX));
}

void convoi_t::accelerate(uint32_t delta_ms) {
    int64_t friction_weight = 0;
    // Summed afresh in each call, which replaces the empty weight that recalc_vehicle_sums()
    // stored here.
    sum_total_weight = 0;
    for (const auto& vehicle : vehicles) {
        sum_total_weight += vehicle->get_total_weight();
        friction_weight += int64_t{vehicle->get_friction()} * vehicle->get_total_weight();
    }

    int64_t speed = akt_speed;
    // Without weight the division below would be by zero, so the speed rises by a fixed amount
    // instead.
    if (sum_total_weight == 0) {
        speed += WEIGHTLESS_ACCELERATION;
    } else {
        // Above the target speed the engines give nothing, and resistance alone acts.
        const double power = akt_speed > akt_speed_soll ? 0 : sum_gear_power;
        const double force = power - deceleration(akt_speed, static_cast<int32_t>(friction_weight), sum_total_weight);
        const int64_t change = static_cast<int64_t>(force * delta_ms / sum_total_weight) + speed_fraction;
        // The low 12 bits wait for the next call, or small forces would be rounded away. A change
        // of 5000 gives 1 and keeps 904; a change of -1 gives -1 and keeps 4095.
        speed_fraction = static_cast<int32_t>(change & ((1 << SPEED_FRACTION_BITS) - 1));
        speed = std::max<int64_t>(speed + (change >> SPEED_FRACTION_BITS), akt_speed_soll >> CRAWL_SHIFT);
    }
    if (speed > akt_speed_soll) {
        // With a target of 1000, a speed of 1400 drops to 1256 at once, while 1010 drops to 986
        // and so ends below the target.
        speed = std::min(speed - BRAKING_PER_SYNC_STEP, int64_t{akt_speed_soll} + MAX_OVERSPEED);
    }
    akt_speed = static_cast<int32_t>(speed);

    if (akt_speed > max_speed_reached) {
        max_speed_reached = akt_speed;
        max_speed_pos = vehicles.front()->get_pos().get_2d();
    }
}

void convoi_t::offer_smoke(uint32_t delta_ms) {
    smoke_timer += delta_ms;
    if (smoke_timer > SMOKE_INTERVAL_MS) {
        smoke_timer = 0;
        for (const auto& vehicle : vehicles) {
            vehicle->make_smoke();
        }
    }
}

bool convoi_t::can_overtake(overtaker_t& other, int32_t other_speed, int other_steps, int diagonal_length) {
    const int32_t gain = akt_speed - other_speed;
    if (front()->get_waytype() != waytype_t::ROAD || other.get_overtaking_tiles() != 0 ||
        gain < MIN_OVERTAKING_SPEED_GAIN) {
        return false;
    }
    // The tile on which the other stands adds nothing to the distance, but must be as fit as the rest.
    route_ahead_t road(*welt, *this);
    const int64_t own_steps = int64_t{get_length()} * STEPS_PER_LENGTH_UNIT;
    // While this convoy gains both lengths on the other, it drives further by the ratio of its
    // speed to the gain. 256 steps at speed 400 and gain 100 need 1024 steps, plus one tile.
    const int64_t needed_steps = (own_steps + other_steps) * akt_speed / gain + STEPS_PER_TILE;
    // Both calls draw on the same road object, which only moves forward, so the second goes on
    // where the first stopped.
    return is_clear_for_passing(welt->ground_at(front()->get_next_pos()), road, other) &&
           try_overtaking(other, road, needed_steps, akt_speed, diagonal_length);
}
