#pragma once

#include "foundation/dataobj/koord3d.h"
#include "foundation/dataobj/ribi.h"
#include "foundation/tpl/vector_tpl.h"

/// The path of a route or of a way builder.
class position_list_t : public vector_tpl<koord3d> {
public:
    using vector_tpl::vector_tpl;

    void rotate90(int y_max);

    /// The directions from a position towards its predecessor and successor, where those are adjacent squares.
    ribi_t get_ribi(uint32_t index) const;
    /// The same, however far away they are.
    ribi_t get_short_ribi(uint32_t index) const;

private:
    ribi_t directions_within(uint32_t index, int max_distance) const;
};
