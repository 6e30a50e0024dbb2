/*
 * Moves ships over water tiles and canals, asking only for level crossings on the way. The leading
 * ship looks at the next tile in check_way_free, while calc_drive_limits sets the friction and the
 * convoy's target speed for a tile.
 */
#include "transport/vehicle/schiff.h"

#include "besch/vehikelbauer.h"
#include "besch/warenbauer.h"
#include "map/boden/grund.h"
#include "transport/krvconvoi.h"

const vehikel_besch_t* schiff_t::find_replacement(const vehikel_besch_t* previous, bool, bool is_last) const {
    constexpr uint32_t LOAD_TONNES = 30;
    constexpr uint32_t POWER = 100;
    constexpr uint32_t SPEED_KMH = 40;
    const ware_besch_t* good = saved_good_or(warenbauer_t::passengers);
    const bool is_empty = get_freight().empty();
    report_replacement_search("schiff_t::schiff_t()", is_empty ? "passagiere" : good->get_name());
    // An empty ship asks for no load capacity. Power is asked for whatever the ship's place in the
    // convoy.
    return vehikelbauer_t::find_replacement(waytype_t::WATER, is_empty ? 0 : LOAD_TONNES, POWER, SPEED_KMH, good,
                                            previous, is_last);
}

bool schiff_t::is_passable(const grund_t* ground) const {
    if (ground->is_water()) {
        return true;
    }
    // Brooks are waterways without a speed.
    const weg_t* waterway = ground->get_way(waytype_t::WATER);
    return waterway && waterway->get_max_speed() > 0;
}

bool schiff_t::check_way_free(int32_t& restart_speed) {
    // Set first, so that a ship which may go on leaves the caller with KEEP_SPEED.
    restart_speed = KEEP_SPEED;
    if (!is_first()) {
        return true;
    }
    const grund_t* next = next_ground_or_reroute(false);
    return next && (request_crossing(next) || stop(restart_speed));
}

void schiff_t::calc_drive_limits(const grund_t& ground) {
    constexpr int LOCK_FRICTION = 16;
    friction = ground.get_way_slope() != SLOPE_FLAT ? LOCK_FRICTION : 1;
    // Turning doubles the friction: 1 becomes 2 on level water, and 16 becomes 32 on a slope.
    if (previous_direction != direction) {
        friction *= 2;
    }
    if (is_first()) {
        cnv->set_akt_speed_soll(speed_limit);
    }
}
