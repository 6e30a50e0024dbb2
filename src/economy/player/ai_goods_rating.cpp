/*
 * Chooses vehicles and ways for the planned link and estimates what rail and road would cost, so
 * that the two can be compared. The supplier, consumer and good must be set first. Choosing the
 * carriers clears the engine and the ways left from an earlier link; each rating then fills in its
 * own way and its vehicle count, and rail its engine too. A lower rating is better, and a negative
 * one promises a profit. The lighter engine is a later step, for when the wagon count has shrunk.
 */
#include <algorithm>
#include <limits>

#include "besch/fabrik_besch.h"
#include "besch/vehikel_besch.h"
#include "besch/vehikelbauer.h"
#include "besch/ware_besch.h"
#include "besch/weg_besch.h"
#include "economy/krvfab.h"
#include "economy/player/ai_goods.h"
#include "foundation/utils/random.h"
#include "map/dings/wayobj.h"
#include "transport/speed.h"
#include "world/krvworld.h"

// The estimates in this file are rules of thumb. They only have to rank rail against road and size a fleet.

namespace {

// Larger than any real estimate, so a mode that cannot be built loses the comparison. Nothing may
// be added to it, as the sum would overflow.
constexpr int64_t UNAFFORDABLE = std::numeric_limits<int64_t>::max();

constexpr int32_t FREIGHT_TRAIN_SPEED = 51;
constexpr int64_t MAX_WAGONS = 22;
/// The power, times the gear in 1/64, that one wagon calls for.
constexpr int64_t POWER_PER_WAGON = 5120;
constexpr int64_t ENGINE_TONNES = 100;
constexpr double DRAG_SPEED_SQUARED = 2500;
constexpr int64_t KG_PER_TONNE = 1000;

constexpr uint32_t TRUCK_WEIGHT = 10;
constexpr int MAX_TRUCK_SPEED = 130;
constexpr int64_t MIN_TRUCKS = 2;
// One below `IMPOSSIBLE`, so that a real fleet can never be taken for a mode that cannot serve the
// link.
constexpr int64_t MAX_TRUCKS = 254;
constexpr int64_t TRUCKS_PER_SQUARE_AND_KMH = 15;
constexpr int64_t TRUCK_TURNAROUND_SQUARES = 5;

constexpr int64_t STOP_UPKEEP = 300;
constexpr uint32_t CHOICE_NOISE = 25;

/// A pak set may give 0 for anything that the estimates divide by.
int64_t at_least_1(int64_t value) {
    return std::max<int64_t>(value, 1);
}

/// How much is to be said for keeping `best`.
int preference(const vehikel_besch_t& best, const vehikel_besch_t& rival, uint16_t date) {
    // Economy weighs more than speed and price together. A `best` that wins on economy and speed
    // scores at least 20 + 10 - 5 = 25, which no draw below `CHOICE_NOISE` exceeds, so it stays.
    // One that loses both scores below zero and is replaced.
    const auto economy = [](const vehikel_besch_t& vehicle) {
        return vehicle.get_capacity() * int64_t{1000} / at_least_1(vehicle.get_running_cost());
    };
    return (economy(best) >= economy(rival) ? 20 : -20) + (best.get_speed() < rival.get_speed() ? -10 : 10) +
           (rival.get_price() < best.get_price() ? -5 : 5) + (best.is_retired(date) ? 5 : 0);
}

const vehikel_besch_t* engine_for(int64_t tonnes, int32_t speed, uint16_t date) {
    // Electric engines are considered only if there is a catenary at this date, because the train
    // cannot be started without one.
    const bool can_electrify = wayobj_t::find_default_catenary(date) != nullptr;
    // The clamp keeps the cast from wrapping when the estimate is negative or very large.
    const auto load = static_cast<uint32_t>(std::clamp<int64_t>(tonnes, 1, std::numeric_limits<int32_t>::max()));
    return vehikelbauer_t::find_best_vehicle(waytype_t::TRACK, date, load, speed, nullptr, can_electrify, false);
}

} // namespace

bool ai_goods_t::is_supplier_at_sea() const {
    return supplier->get_besch()->get_placement() == factory_placement_t::WATER;
}

int32_t ai_goods_t::get_link_distance() const {
    // Never 0, because the ratings divide by the distance.
    return std::max(koord::manhattan_distance(supplier->get_pos().get_2d(), consumer->get_pos().get_2d()), 1);
}

/// A wagon or a ship for the link's good; null when there is none.
const vehikel_besch_t* ai_goods_t::pick_carrier(waytype_t waytype) const {
    const vehikel_besch_t* best = nullptr;
    for (const vehikel_besch_t* vehicle : vehikelbauer_t::get_info(waytype)) {
        // A train repeats one wagon type, so wagons that name particular trailers are passed over.
        const bool couples_freely = waytype != waytype_t::TRACK || vehicle->get_trailer_count() == 0;
        if (vehicle->get_capacity() == 0 || !vehicle->get_good()->is_interchangeable(link_good) ||
            vehicle->is_future(get_date()) || !couples_freely) {
            continue;
        }
        // The random draw lets a slightly worse vehicle win at times: a score of 15 is beaten by
        // the draws 16 to 24. Two calls for the same good may therefore answer differently.
        if (best == nullptr || preference(*best, *vehicle, get_date()) < static_cast<int>(random_below(CHOICE_NOISE))) {
            best = vehicle;
        }
    }
    return best;
}

// Must run before the ratings, which take the wagon and the truck from here. A speed bonus of 0
// asks for a truck speed of 60, a bonus of 8 for 100, and from 14 on the limit of 130 applies.
void ai_goods_t::choose_carriers() {
    // Goods with a high speed bonus pay for fast trucks.
    const auto truck_speed = static_cast<uint32_t>(std::min((link_good->get_speedbonus() + 12) * 5, MAX_TRUCK_SPEED));
    wagon_desc = rail_links_allowed ? pick_carrier(waytype_t::TRACK) : nullptr;
    truck_desc = road_links_allowed ? vehikelbauer_t::find_best_vehicle(waytype_t::ROAD, get_date(), TRUCK_WEIGHT,
                                                                        truck_speed, link_good, false, false)
                                    : nullptr;
    // Stays null for a supplier on land. `start_trucks` relies on this, since a ship there means
    // that the goods are waiting at the dock.
    ship_desc = is_supplier_at_sea() ? pick_carrier(waytype_t::WATER) : nullptr;
    engine_desc = nullptr;
    track_desc = nullptr;
    truck_road_desc = nullptr;
}

/// What the supplier has to spare, as far as the consumer can use it.
int64_t ai_goods_t::expected_production(int64_t factor_divisor) const {
    const factory_stock_t* output = supplier->find_output(link_good);
    // The position of the stock among the outputs is also the index of its product. The supplier
    // must make the link's good, or there is no stock to point to.
    const int64_t factor = supplier->get_besch()->get_product(output - supplier->get_outputs().data())->get_factor();
    // With a factor of 512, a divisor of 256 and a base of 100, the supplier makes 200; less 50
    // from last month leaves 150, and a consumer base of 120 limits that to 120. The result may be
    // negative, which the ratings treat as 0.
    return std::min<int64_t>(consumer->get_base_production(),
                             factor * supplier->get_base_production() / factor_divisor - output->last_month);
}

int64_t ai_goods_t::income_per_trip(int64_t capacity, int64_t speed) const {
    // At speed 80 this is 8 for every good. A speed bonus of 20 makes it 9 at speed 130 and 7 at
    // speed 30, as the division drops the fraction.
    const int64_t bonus = (link_good->get_speedbonus() * (speed - 80) + 8000) / 1000;
    return link_good->get_price() * capacity / 24 * bonus;
}

int32_t ai_goods_t::planned_train_speed() const {
    return std::clamp<int32_t>(wagon_desc->get_speed(), 1, FREIGHT_TRAIN_SPEED);
}

/// In squares.
int32_t ai_goods_t::train_length(int32_t wagons) const {
    const int32_t length = wagon_desc->get_length() * wagons + engine_desc->get_length();
    // Rounds up, so a square that is only partly filled counts in full.
    return std::max((length + LENGTH_UNITS_PER_TILE - 1) / LENGTH_UNITS_PER_TILE, 1);
}

/// Chooses the engine, the track and the number of wagons; answers the monthly cost less the income.
int64_t ai_goods_t::rate_rail(int64_t production) {
    // Set first, so that each early return leaves rail marked as unable to serve the link.
    wagon_count = IMPOSSIBLE;
    if (wagon_desc == nullptr) {
        return UNAFFORDABLE;
    }
    const int64_t distance = get_link_distance();
    const int64_t capacity = wagon_desc->get_capacity();
    const int64_t work = std::max<int64_t>(production, 0) * distance;

    const int64_t wagon_tonnes = link_good->get_weight_per_unit() * capacity / KG_PER_TONNE + wagon_desc->get_weight();
    // The added 1 makes sure that an engine is sought for at least one wagon. The capacity is not
    // 0, because `pick_carrier` skips such vehicles.
    const int64_t first_guess = work / (capacity * planned_train_speed()) + 1;
    engine_desc = engine_for(wagon_tonnes * first_guess, planned_train_speed(), get_date());
    int64_t speed = engine_desc != nullptr ? std::min(engine_desc->get_speed(), wagon_desc->get_speed()) : 0;
    track_desc = engine_desc != nullptr ? find_way(waytype_t::TRACK, static_cast<uint32_t>(speed)) : nullptr;
    if (track_desc == nullptr) {
        wagon_desc = nullptr;
        return UNAFFORDABLE;
    }
    speed = at_least_1(std::min<int64_t>(speed, track_desc->get_topspeed()));

    // An engine with power 800 and gear 64 can pull 51200 / 5120 = 10 wagons.
    const int64_t can_pull = int64_t{engine_desc->get_power()} * engine_desc->get_gear() / POWER_PER_WAGON;
    // An odd number of wagons and the engine fill whole squares.
    int64_t wagons = std::min({3 * work / (2 * capacity * speed), MAX_WAGONS, can_pull});
    // Always ends on an odd number above the one before: 4 becomes 5, 5 becomes 7, and the limit
    // of 22 becomes 23.
    wagons = (wagons + 1) / 2 * 2 + 1;
    // The income is taken before the minimum is applied, so wagons added only to reach three raise
    // the cost but earn nothing.
    const int64_t income = income_per_trip(capacity * wagons, speed);
    wagons = std::max<int64_t>(wagons, MIN_WAGONS);
    wagon_count = static_cast<int32_t>(wagons);

    const int64_t round_trip = wagons + 2 * distance;
    const int64_t running_cost = wagon_desc->get_running_cost() * wagons + engine_desc->get_running_cost();
    // Costs and income are spread over the squares of the round trip to match the upkeep of the
    // track. Five wagons and the engine take three platform squares, so over a distance of 30 the
    // stop adds 900 / 30 = 30.
    return running_cost * speed / round_trip - income * speed / round_trip + (wagons + 1) / 2 * STOP_UPKEEP / distance +
           track_desc->get_maintenance();
}

/// Chooses the road and the number of trucks; answers the monthly cost less the income.
int64_t ai_goods_t::rate_road(int64_t production) {
    truck_count = IMPOSSIBLE;
    truck_road_desc = truck_desc != nullptr ? find_way(waytype_t::ROAD, truck_desc->get_speed()) : nullptr;
    if (truck_road_desc == nullptr) {
        return UNAFFORDABLE;
    }
    const int64_t distance = get_link_distance();
    const int64_t capacity = truck_desc->get_capacity();
    const int64_t speed = at_least_1(std::min<int64_t>(truck_desc->get_speed(), truck_road_desc->get_topspeed()));

    // For a production of 100 over 40 squares, with a capacity of 20 and speed 80, this is 4000 /
    // 3200 + 2 = 3 trucks. The road would take 15 * 40 / 80 = 7, so 3 are planned. Neither figure
    // falls below two.
    const int64_t needed = std::max<int64_t>(production, 0) * distance / (2 * capacity * speed) + MIN_TRUCKS;
    const int64_t road_takes = std::max(TRUCKS_PER_SQUARE_AND_KMH * distance / speed, MIN_TRUCKS);
    const int64_t trucks = std::min({needed, road_takes, MAX_TRUCKS});
    truck_count = static_cast<int32_t>(trucks);

    const int64_t round_trip = 2 * distance + TRUCK_TURNAROUND_SQUARES;
    const int64_t income = income_per_trip(capacity * trucks, speed) * speed / round_trip;
    return truck_desc->get_running_cost() * trucks * speed / round_trip - income + truck_road_desc->get_maintenance() +
           STOP_UPKEEP / distance;
}

/// For a train that its platforms have made shorter than planned.
void ai_goods_t::try_lighter_engine() {
    const int32_t speed = planned_train_speed();
    const double wagon_tonnes =
        static_cast<double>(link_good->get_weight_per_unit()) * wagon_desc->get_capacity() / KG_PER_TONNE +
        wagon_desc->get_weight();
    // The load grows with the square of the speed: at 50 it is doubled, so four wagons of 30
    // tonnes count as (120 + 100) * 2 = 440.
    const double load = (wagon_tonnes * wagon_count + ENGINE_TONNES) * (speed * speed / DRAG_SPEED_SQUARED + 1);
    const vehikel_besch_t* engine = engine_for(static_cast<int64_t>(load), speed, get_date());
    // The present engine stays unless the new one is cheaper to run.
    if (engine != nullptr && engine->get_running_cost() < engine_desc->get_running_cost()) {
        engine_desc = engine;
    }
}
