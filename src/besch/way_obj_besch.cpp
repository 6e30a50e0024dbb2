/*
 * Finds the images of a way object in its child lists, one front and one back list each for flat,
 * sloped and diagonal ways. Flat lists are indexed by the direction bits themselves, the others by
 * a position computed from slope or direction.
 */
#include "besch/way_obj_besch.h"

#include "besch/skin_besch.h"
#include "besch/way_images.h"

namespace {

// These are child positions, so their order must match the order in which the children are stored.
enum child_t : size_t { FRONT = 2, BACK, FRONT_SLOPE, BACK_SLOPE, FRONT_DIAGONAL, BACK_DIAGONAL, CURSOR };

} // namespace

image_id_t way_obj_besch_t::get_front_image(ribi_t ribi) const {
    return get_listed_image(FRONT, ribi);
}

image_id_t way_obj_besch_t::get_back_image(ribi_t ribi) const {
    return get_listed_image(BACK, ribi);
}

image_id_t way_obj_besch_t::get_front_slope_image(slope_t slope) const {
    return get_listed_image(FRONT_SLOPE, slope_list_entry(slope));
}

image_id_t way_obj_besch_t::get_back_slope_image(slope_t slope) const {
    return get_listed_image(BACK_SLOPE, slope_list_entry(slope));
}

image_id_t way_obj_besch_t::get_front_diagonal_image(ribi_t ribi) const {
    return get_listed_image(FRONT_DIAGONAL, diagonal_list_entry(ribi));
}

image_id_t way_obj_besch_t::get_back_diagonal_image(ribi_t ribi) const {
    return get_listed_image(BACK_DIAGONAL, diagonal_list_entry(ribi));
}

bool way_obj_besch_t::has_slope_images() const {
    // Only the first slope of each list is tested; it stands for the whole set.
    return get_listed_image(FRONT_SLOPE, 0) != NO_IMAGE || get_listed_image(BACK_SLOPE, 0) != NO_IMAGE;
}

const skin_besch_t* way_obj_besch_t::get_cursor_skin() const {
    return get_child<skin_besch_t>(CURSOR);
}
