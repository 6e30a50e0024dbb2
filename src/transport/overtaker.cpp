/*
 * Checks whether one road user has room to pass another, and keeps the signed tile counters of
 * both. The passing stretch is read tile by tile from a road_ahead_t, and the same object is then
 * read on for oncoming traffic beyond that stretch. The counters are set after both checks have
 * succeeded; a refused attempt leaves them as they were. From then on advance_overtaking() moves a
 * counter toward zero.
 */
#include "transport/overtaker.h"

#include "foundation/dataobj/loadsave.h"
#include "foundation/version.h"
#include "map/boden/grund.h"
#include "transport/speed.h"
#include "transport/vehicle/vehikel_basis.h"

#include <algorithm>

namespace {

/// Times are steps divided by speeds; this many fraction bits keep them exact enough.
constexpr int TIME_SHIFT = 16;

int steps_on(const weg_t& road, int diagonal_length) {
    return ribi_is_straight(road.get_ribi_unmasked()) ? STEPS_PER_TILE : diagonal_length;
}

vehikel_basis_t* as_mover(ding_t* object) {
    return object->is_moving() ? static_cast<vehikel_basis_t*>(object) : nullptr;
}

bool has_oncoming_traffic(const road_ahead_t::tile_t& tile) {
    return std::ranges::any_of(tile.ground->get_objects(), [&](ding_t* object) {
        vehikel_basis_t* mover = as_mover(object);
        return mover && mover->overtaker_part() && mover->get_direction() == ribi_backward[tile.direction];
    });
}

/// Looks as far ahead as somebody at the speed limit comes in `time`.
bool is_oncoming_lane_free(road_ahead_t& road, int64_t time, int diagonal_length) {
    while (time > 0) {
        const auto tile = road.next_tile();
        if (!tile) {
            // An unknown continuation counts as occupied, while a road that ends brings nobody.
            return false;
        }
        const weg_t* way = tile->ground ? tile->ground->get_way(waytype_t::ROAD) : nullptr;
        if (!way) {
            return true;
        }
        if (ribi_is_junction(way->get_ribi()) || has_oncoming_traffic(*tile)) {
            return false;
        }
        const int32_t speed_limit = std::max(1, kmh_to_speed(way->get_max_speed()));
        // At least 1 is taken off, so the loop ends even if the quotient is zero. 180 steps at
        // speed 90 take (180 << 16) / 90 = 131072.
        time -= std::max<int64_t>(1, (int64_t{steps_on(*way, diagonal_length)} << TIME_SHIFT) / speed_limit);
    }
    return true;
}

} // namespace

void overtaker_t::set_overtaking_tiles(int tiles) {
    overtaking_tiles = static_cast<int8_t>(std::clamp(tiles, INT8_MIN, INT8_MAX));
    // The step points toward zero: 3 runs 3, 2, 1, 0 and stays there, because a count of 0 has
    // step 0.
    overtaking_step = tiles > 0 ? -1 : tiles < 0 ? 1 : 0;
}

void overtaker_t::advance_overtaking() {
    set_overtaking_tiles(overtaking_tiles + overtaking_step);
}

bool overtaker_t::is_clear_for_passing(const grund_t* ground, const road_ahead_t& road,
                                       const overtaker_t& other) const {
    const weg_t* way = ground ? ground->get_way(waytype_t::ROAD) : nullptr;
    if (!way || way->is_crossing() || ribi_is_junction(way->get_ribi()) || !road.permits_overtaking(*ground, *way)) {
        return false;
    }
    return std::ranges::none_of(ground->get_objects(), [&](ding_t* object) {
        vehikel_basis_t* mover = as_mover(object);
        if (!mover) {
            return false;
        }
        if (const overtaker_t* party = mover->overtaker_part()) {
            // The two parties may stand on the tiles being tested, so neither of them blocks the
            // manoeuvre.
            return party != this && party != &other;
        }
        return mover->get_waytype() == waytype_t::ROAD && mover->get_typ() != ding_t::typ::PEDESTRIAN;
    });
}

bool overtaker_t::try_overtaking(overtaker_t& other, road_ahead_t& road, int64_t needed_steps, int32_t speed,
                                 int diagonal_length) {
    int tiles = 0;
    int64_t steps = 0;
    for (; steps < needed_steps; ++tiles) {
        const auto tile = road.next_tile();
        if (!tile || !is_clear_for_passing(tile->ground, road, other)) {
            return false;
        }
        steps += steps_on(*tile->ground->get_way(waytype_t::ROAD), diagonal_length);
    }
    // The time is that of the whole tiles covered, which can exceed `needed_steps`.
    if (!is_oncoming_lane_free(road, (steps << TIME_SHIFT) / std::max(1, speed), diagonal_length)) {
        return false;
    }
    // Three tiles set 4 here and -1 - 3 / 2 = -2 for the other.
    set_overtaking_tiles(tiles + 1);
    other.set_overtaking_tiles(-1 - tiles / 2);
    return true;
}

void overtaker_t::rdwr_overtaking(loadsave_t& file) {
    if (file.get_version() >= save_version(0, 100, 1)) {
        file.rdwr_i8(overtaking_tiles);
        // The step is not stored; setting the count again derives it.
        set_overtaking_tiles(overtaking_tiles);
    }
}
