/*
 * Turns a path along with the map and tells from neighbouring entries which way it runs at a
 * position; both queries share one helper and differ only in the distance they accept.
 */
#include "foundation/dataobj/position_list.h"

#include <limits>

void position_list_t::rotate90(int y_max) {
    for (koord3d& pos : *this) {
        pos.rotate90(y_max);
    }
}

ribi_t position_list_t::get_ribi(uint32_t index) const {
    return directions_within(index, 1);
}

ribi_t position_list_t::get_short_ribi(uint32_t index) const {
    return directions_within(index, std::numeric_limits<int>::max());
}

ribi_t position_list_t::directions_within(uint32_t index, int max_distance) const {
    // Height plays no part: a neighbour straight above or below adds no direction.
    const koord here = (*this)[index].get_2d();
    ribi_t directions = RIBI_NONE;
    // Before the first position the index wraps around, to beyond the count.
    for (const uint32_t neighbour : {index - 1, index + 1}) {
        if (neighbour < get_count()) {
            const koord there = (*this)[neighbour].get_2d();
            if (koord::manhattan_distance(here, there) <= max_distance) {
                directions |= ribi_between(here, there);
            }
        }
    }
    return directions;
}
