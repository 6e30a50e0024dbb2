/*
 * Sizes and empties the marks of visited grounds.
 */
#include "map/tile_marker.h"

#include <algorithm>

void tile_marker_t::init(int map_width, int map_height) {
    width = static_cast<size_t>(map_width);
    // Rounded up to whole bytes: 10 by 10 squares take 13.
    bits = std::vector<uint8_t>((width * map_height + 7) / 8);
    others.clear();
}

void tile_marker_t::clear() {
    std::ranges::fill(bits, 0);
    others.clear();
}
