#pragma once

#include <optional>

#include "foundation/dataobj/koord3d.h"
#include "foundation/dataobj/ribi.h"

class karte_t;

struct picked_ground_t {
    koord3d pos;
    /// The side of the square that the pointer is on.
    ribi_t side;
};

/// What the main view shows at a point of the screen, for a cursor with that y offset.
std::optional<picked_ground_t> pick_ground(const karte_t& welt, koord pointer, int cursor_y_offset);
