// Choosing vehicles for the computer players, and for saved games whose vehicles are not installed.

#include "besch/vehikelbauer.h"

#include "foundation/utils/random.h"

#include <algorithm>

namespace {

// A random number below this must exceed the current best's lead before a rival replaces it, so a
// lead of 24 or more is never overturned.
constexpr uint32_t CARRIER_NOISE = 25;
constexpr uint32_t ENGINE_NOISE = 100;
constexpr int RETIRED_PENALTY = 5;
constexpr int64_t TOO_SLOW_PENALTY = 250;
// An engine has to score above this to be chosen at all.
constexpr int64_t LOWEST_ENGINE_SCORE = -100000;

/// A vehicle that runs for nothing is scored as if it cost the least possible.
int64_t scored_running_cost(const vehikel_besch_t& besch) {
    // The minimum of 1 also keeps the divisions by this value valid.
    return std::max<int64_t>(besch.get_running_cost(), 1);
}

bool carries(const vehikel_besch_t& besch, const ware_besch_t& good) {
    return besch.get_capacity() > 0 && besch.get_good()->is_interchangeable(&good);
}

/// How far `best` is ahead of `rival` as a carrier; negative when it is behind.
int carrier_lead(const vehikel_besch_t& best, const vehikel_besch_t& rival, bool power_counts) {
    const auto economy = [](const vehikel_besch_t& besch) {
        return besch.get_capacity() * 1000 / scored_running_cost(besch);
    };
    // Each criterion counts for or against `best` and a tie counts for it, so an equal rival
    // yields the full lead of 35, or 45 with power. A best that wins on economy and price but is
    // slower leads by 20 - 10 + 5 = 15.
    int lead = economy(best) >= economy(rival) ? 20 : -20;
    if (power_counts) {
        lead += best.get_geared_power() < rival.get_geared_power() ? -10 : 10;
    }
    lead += best.get_speed() < rival.get_speed() ? -10 : 10;
    lead += rival.get_price() < best.get_price() ? -5 : 5;
    return lead;
}

int64_t engine_score(const vehikel_besch_t& engine, uint32_t load_weight, uint32_t wanted_speed) {
    const int64_t power = engine.get_geared_power();
    const int64_t speed = engine.get_speed();
    const int64_t own_weight = static_cast<int16_t>(engine.get_weight());

    // Power 1000, speed 100, running cost 100, price 1000000 and weight 80 give 100 + 1000 - 40 -
    // 80 = 980.
    int64_t score = speed + power * 100 / scored_running_cost(engine) - engine.get_price() / 25000 - own_weight;
    if (speed < wanted_speed) {
        score -= TOO_SLOW_PENALTY;
    }
    // The divisor grows with the square of the speed, and the 1 keeps it above zero for slow
    // engines. The engine above pulls 1000 / 5 = 200.
    const int64_t pulled_at_top_speed = power / (speed * speed / 2500 + 1);
    // Only a shortfall changes the score; spare power earns nothing. With a load of 150 the same
    // engine lacks 30 and ends at 950.
    return score + std::min<int64_t>(pulled_at_top_speed - own_weight - load_weight, 0);
}

/// Keeps the first of the engines with the highest score.
struct best_engine_t {
    void offer(const vehikel_besch_t* engine, int64_t engine_score) {
        if (engine_score > score) {
            besch = engine;
            score = engine_score;
        }
    }

    const vehikel_besch_t* besch = nullptr;
    int64_t score = LOWEST_ENGINE_SCORE;
};

/// The computer players string identical wagons together, and run road vehicles alone.
bool suits_simple_convoy(const vehikel_besch_t& besch) {
    // Rail vehicles qualify only with an empty trailer list, road vehicles only with a filled one
    // that lets them be last. Other waytypes, trams included, are not filtered.
    switch (besch.get_waytype()) {
    case waytype_t::TRACK:
        return besch.get_trailer_count() == 0;
    case waytype_t::ROAD:
        return besch.get_trailer_count() > 0 && besch.can_be_last();
    default:
        return true;
    }
}

bool fits_place_in_convoy(const vehikel_besch_t& besch, const vehikel_besch_t* predecessor, bool is_last) {
    if (!besch.accepts_predecessor(predecessor)) {
        return false;
    }
    // A null trailer stands for the end of the convoy. The last vehicle needs it in first place;
    // an inner vehicle is ruled out only when it is the sole entry, since nothing could then
    // follow.
    const bool first_trailer_is_none = besch.get_trailer(0) == nullptr;
    return is_last ? first_trailer_is_none : !(besch.get_trailer_count() == 1 && first_trailer_is_none);
}

} // namespace

const vehikel_besch_t* vehikelbauer_t::find_best_vehicle(waytype_t waytype, uint32_t month, uint32_t power,
                                                         uint32_t speed, const ware_besch_t* good,
                                                         bool include_electric, bool not_obsolete) {
    // Without a good and without a load there is nothing to judge a vehicle by.
    if (good == nullptr && power == 0) {
        return nullptr;
    }
    const vehikel_besch_t* best_carrier = nullptr;
    best_engine_t best_engine;
    for (const vehikel_besch_t* besch : get_info(waytype)) {
        // This matters only when `power` is above 0; a search for plain wagons ignores it.
        const bool can_pull =
            besch->get_power() > 0 && besch->can_be_first() && (include_electric || !besch->is_electric());
        if (!suits_simple_convoy(*besch) || (power > 0 && !can_pull) || besch->is_future(month) ||
            (not_obsolete && besch->is_retired(month))) {
            continue;
        }
        if (good == nullptr) {
            if (besch->get_capacity() == 0) {
                // Fresh noise for each engine varies the choice between calls, while clearly
                // better engines still win.
                best_engine.offer(besch, engine_score(*besch, power, speed) + random_below(ENGINE_NOISE));
            }
        } else if (carries(*besch, *good)) {
            const int penalty = besch->is_retired(month) ? RETIRED_PENALTY : 0;
            // The first carrier is taken without a draw. Later ones meet only the current best, so
            // the order of the list can influence the result. The penalty is added to the best's
            // lead, which makes it harder for a retired rival to take over.
            if (best_carrier == nullptr || carrier_lead(*best_carrier, *besch, power > 0) + penalty <
                                               static_cast<int>(random_below(CARRIER_NOISE))) {
                best_carrier = besch;
            }
        }
    }
    return good != nullptr ? best_carrier : best_engine.besch;
}

const vehikel_besch_t* vehikelbauer_t::find_replacement(waytype_t waytype, uint32_t power, uint32_t need_power,
                                                        uint32_t speed, const ware_besch_t* good,
                                                        const vehikel_besch_t* predecessor, bool is_last) {
    // Loading must not draw random numbers, so the mean of the noise stands in for it.
    const vehikel_besch_t* best_carrier = nullptr;
    best_engine_t best_engine;
    for (const vehikel_besch_t* besch : get_info(waytype)) {
        // Neither the timeline nor electrification is considered here, unlike in
        // find_best_vehicle(); the place in the convoy decides instead.
        if ((need_power > 0 && besch->get_power() == 0) || !fits_place_in_convoy(*besch, predecessor, is_last)) {
            continue;
        }
        if (good == nullptr) {
            if (power > 0 || besch->get_capacity() == 0) {
                // The constant raises all scores alike, so it does not change their order.
                best_engine.offer(besch, engine_score(*besch, power, speed) + ENGINE_NOISE / 2);
            }
        } else if (carries(*besch, *good)) {
            if (best_carrier == nullptr ||
                carrier_lead(*best_carrier, *besch, power > 0) < static_cast<int>(CARRIER_NOISE / 2)) {
                best_carrier = besch;
            }
        }
    }
    return good != nullptr ? best_carrier : best_engine.besch;
}
