/*
 * Picks way images by direction, slope and season from child lists. Summer and winter have
 * separate lists, and the winter ones are used only with snow and a season_count of 1. Switch
 * images follow the plain ones in the flat list.
 */
#include "besch/weg_besch.h"

#include "besch/skin_besch.h"
#include "besch/way_images.h"

#include <algorithm>
#include <array>

namespace {

enum child_t : size_t { FLAT = 2, SLOPE, DIAGONAL, CURSOR, WINTER_FLAT, WINTER_SLOPE, WINTER_DIAGONAL };

// Four direction bits give 16 combinations.
constexpr size_t DIRECTION_SETS = 16;
/// The direction sets with three or four ends, in the order of their switch images.
constexpr std::array<ribi_t, 5> JUNCTIONS = {7, 11, 13, 14, 15};

size_t switch_list_entry(size_t list_length, ribi_t ribi, uint8_t state) {
    // A list this short holds no switches, so the plain image of the direction is used.
    if (list_length <= DIRECTION_SETS) {
        return ribi;
    }
    const size_t junction = std::ranges::find(JUNCTIONS, ribi) - JUNCTIONS.begin();
    // Each state has a block of five images: direction 13 in state 1 gives 16 + 5 + 2 = 23.
    return junction < JUNCTIONS.size() ? DIRECTION_SETS + state * JUNCTIONS.size() + junction : NO_LIST_ENTRY;
}

} // namespace

image_id_t weg_besch_t::get_image_nr(ribi_t ribi, bool snow) const {
    return get_seasonal_image(FLAT, WINTER_FLAT, ribi, snow && season_count == 1);
}

image_id_t weg_besch_t::get_slope_image_nr(slope_t slope, bool snow) const {
    return get_seasonal_image(SLOPE, WINTER_SLOPE, slope_list_entry(slope), snow && season_count == 1);
}

image_id_t weg_besch_t::get_diagonal_image_nr(ribi_t ribi, bool snow) const {
    return get_seasonal_image(DIAGONAL, WINTER_DIAGONAL, diagonal_list_entry(ribi), snow && season_count == 1);
}

image_id_t weg_besch_t::get_switch_image_nr(ribi_t ribi, bool snow, uint8_t state) const {
    // The two lists need not agree on whether they hold switches.
    const auto image_of = [&](child_t list) {
        return get_listed_image(list, switch_list_entry(get_list_length(list), ribi, state));
    };
    const image_id_t winter_image = snow && season_count == 1 ? image_of(WINTER_FLAT) : NO_IMAGE;
    // A switch absent from the winter list falls back to its summer image.
    return winter_image != NO_IMAGE ? winter_image : image_of(FLAT);
}

bool weg_besch_t::has_diagonal_images() const {
    // The first curve stands for the whole list.
    return get_listed_image(DIAGONAL, 0) != NO_IMAGE;
}

uint16_t weg_besch_t::get_image_count() const {
    return get_list_length(FLAT);
}

const skin_besch_t* weg_besch_t::get_cursor_skin() const {
    return get_child<skin_besch_t>(CURSOR);
}
