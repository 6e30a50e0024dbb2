/*
 * Answers a route search's questions for two drivers: one follows the power line found on the
 * ground, the other follows water ways until it meets flat open water.
 */
#include "transport/fahrer.h"

#include "map/boden/grund.h"
#include "map/dings/leitung.h"

bool electron_t::is_passable(const grund_t* ground) const {
    return ground->find_power_line() != nullptr;
}

ribi_t electron_t::allowed_directions(const grund_t* ground) const {
    const leitung_t* line = ground->find_power_line();
    // Ground without a line offers no direction to leave by.
    return line ? line->get_ribi() : RIBI_NONE;
}

bool fluss_fahrer_t::is_passable(const grund_t* ground) const {
    return allowed_directions(ground) != RIBI_NONE;
}

ribi_t fluss_fahrer_t::allowed_directions(const grund_t* ground) const {
    return ground->get_way_ribi_unmasked(waytype_t::WATER);
}

bool fluss_fahrer_t::is_target(const grund_t* ground, const grund_t*) const {
    return ground->is_water() && ground->get_slope() == SLOPE_FLAT;
}
