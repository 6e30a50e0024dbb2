#pragma once

#include "foundation/dataobj/koord.h"

/// Visits, row by row, every position from `first` up to but excluding `end` that lies outside the old land, which
/// reaches from the origin to `old_size`. A new world has an old size of 0 x 0.
template <typename visitor_t>
void for_each_new_position(koord first, koord end, koord old_size, visitor_t&& visit) {
    for (int y = first.y; y < end.y; ++y) {
        for (int x = y < old_size.y && first.x < old_size.x ? old_size.x : first.x; x < end.x; ++x) {
            visit(koord(x, y));
        }
    }
}

// The progress bar of map making counts so many parts for the terrain, then some for each town and factory chain.
inline constexpr int TERRAIN_PROGRESS_PARTS = 16;
inline constexpr int PROGRESS_PARTS_PER_TOWN = 4;
