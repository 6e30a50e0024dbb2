#pragma once

#include "foundation/dataobj/ribi.h"

/// Whether a curve is one step of a staircase, which is drawn as a diagonal: a neighbour bends the opposite way, and
/// neither bends back into a hairpin. `ribi_towards(direction)` gives the directions of the neighbour on that side.
template <class NeighbourRibi>
bool is_part_of_diagonal(ribi_t curve, NeighbourRibi ribi_towards) {
    const ribi_t beside = ribi_towards(static_cast<ribi_t>(curve & RIBI_EAST_WEST));
    const ribi_t ahead = ribi_towards(static_cast<ribi_t>(curve & RIBI_NORTH_SOUTH));
    const ribi_t opposite = ribi_backward[curve];
    return (beside == opposite || ahead == opposite) && beside != (curve ^ RIBI_EAST_WEST) &&
           ahead != (curve ^ RIBI_NORTH_SOUTH);
}
