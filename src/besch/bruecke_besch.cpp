/*
 * Looks up a bridge's texts and images among its child records. The image and cursor lookups add
 * child_offset to a fixed position, so records whose lists start at different children share the
 * same code. The name, and the author's fallback, come from the cursor skin.
 */
#include "besch/bruecke_besch.h"

#include "besch/skin_besch.h"

namespace {

/// Counted from the bridge's child offset.
enum child_t : size_t { BACKGROUND, FOREGROUND, CURSOR, WINTER_BACKGROUND, WINTER_FOREGROUND };

} // namespace

const char* bruecke_besch_t::get_name() const {
    const skin_besch_t* const skin = get_cursor_skin();
    return skin != nullptr ? skin->get_name() : "";
}

const char* bruecke_besch_t::get_author() const {
    const skin_besch_t* const skin = get_cursor_skin();
    return get_text_child(1, skin != nullptr ? skin->get_author() : nullptr);
}

image_id_t bruecke_besch_t::get_background(int part, bool snow) const {
    // Snow counts only if season_count is exactly 1; with an offset of 2, the winter list is then
    // child 5.
    return get_seasonal_image(child_offset + BACKGROUND, child_offset + WINTER_BACKGROUND, part,
                              snow && season_count == 1);
}

image_id_t bruecke_besch_t::get_foreground(int part, bool snow) const {
    return get_seasonal_image(child_offset + FOREGROUND, child_offset + WINTER_FOREGROUND, part,
                              snow && season_count == 1);
}

bridge_part_t bruecke_besch_t::start_image_index(ribi_t ribi) {
    switch (ribi) {
    case RIBI_EAST:
        return BRIDGE_START_EAST;
    case RIBI_SOUTH:
        return BRIDGE_START_SOUTH;
    case RIBI_WEST:
        return BRIDGE_START_WEST;
    default:
        return BRIDGE_START_NORTH;
    }
}

bridge_part_t bruecke_besch_t::ramp_image_index(ribi_t ribi) {
    // Starts and ramps list their directions in the same order, so west gives 5 - 2 + 6 = 9.
    return static_cast<bridge_part_t>(start_image_index(ribi) - BRIDGE_START_NORTH + BRIDGE_RAMP_NORTH);
}

const skin_besch_t* bruecke_besch_t::get_cursor_skin() const {
    return get_child<skin_besch_t>(child_offset + CURSOR);
}
