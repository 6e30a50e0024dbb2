#pragma once

#include "foundation/dataobj/ribi.h"

#include <optional>

// Platforms and harbours with 8 or 16 layouts draw their ends and their side to suit their neighbours.
// Their layout number is made of these bits.

inline constexpr int LAYOUT_EAST_WEST = 1;
/// Nothing adjoins in the south or east; for a harbour, along the shore.
inline constexpr int LAYOUT_FREE_PLUS_END = 2;
/// Nothing adjoins in the north or west.
inline constexpr int LAYOUT_FREE_MINUS_END = 4;
inline constexpr int LAYOUT_OTHER_SIDE = 8;

/// Up to this many layouts are plain rotations. A stop with exactly as many is a terminus.
inline constexpr int ROTATION_LAYOUTS = 4;
inline constexpr int ALL_VARIANT_LAYOUTS = 16;

/// The rotation of a terminal or depot whose way leaves in that one direction; none for any other set.
constexpr std::optional<int> layout_of_dead_end(ribi_t directions) {
    for (int layout = 0; layout < ROTATION_LAYOUTS; ++layout) {
        if (layout_to_ribi[layout] == directions) {
            return layout;
        }
    }
    return std::nullopt;
}
