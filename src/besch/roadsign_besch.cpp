/*
 * Looks up a sign's images and cursor by child position and infers traffic lights from the image
 * count.
 */
#include "besch/roadsign_besch.h"

#include "besch/skin_besch.h"

namespace {

enum child_t : size_t { IMAGES = 2, CURSOR };

constexpr uint16_t IMAGES_OF_PLAIN_SIGN = 4;

} // namespace

bool roadsign_besch_t::is_traffic_light() const {
    // Four road images make a plain sign, five a light.
    return waytype == waytype_t::ROAD && get_image_count() > IMAGES_OF_PLAIN_SIGN;
}

image_id_t roadsign_besch_t::get_image_nr(size_t i) const {
    return get_listed_image(IMAGES, i);
}

uint16_t roadsign_besch_t::get_image_count() const {
    return get_list_length(IMAGES);
}

const skin_besch_t* roadsign_besch_t::get_cursor_skin() const {
    return get_child<skin_besch_t>(CURSOR);
}
