#include "besch/crossing_besch.h"

namespace {

/// Each is followed by its variant for the north-south direction.
enum child_t : size_t { OPEN = 2, OPEN_FRONT = 4, CLOSED = 6, CLOSED_FRONT = 8 };

} // namespace

image_id_t crossing_besch_t::get_image(bool ns, bool closed) const {
    return get_listed_image((closed ? CLOSED : OPEN) + ns, 0);
}

image_id_t crossing_besch_t::get_front_image(bool ns, bool closed) const {
    return get_listed_image((closed ? CLOSED_FRONT : OPEN_FRONT) + ns, 0);
}
