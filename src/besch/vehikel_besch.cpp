/*
 * Answers what a vehicle may be coupled to and which image shows it, both from its child records.
 * Leaders, trailers and freight goods sit one after another behind the fixed children, so the
 * position of each group depends on the counts of those before it. Image lookup tries the freight
 * image first, then the empty one, and each lookup may use the opposite direction.
 */
#include "besch/vehikel_besch.h"

#include "besch/bildliste2d_besch.h"
#include "besch/warenbauer.h"

namespace {

/// The leaders are followed by the trailers, and those by the goods that have freight images of their own.
enum child_t : size_t { GOOD = 2, SMOKE, EMPTY_IMAGES, FREIGHT_IMAGES, FIRST_LEADER };

/// A vehicle that looks the same from both ends needs only the first four directions.
template <class lookup_type>
const bild_besch_t* image_or_opposite(uint8_t direction, lookup_type lookup) {
    constexpr uint8_t HALF_TURN = vehikel_besch_t::DIRECTION_COUNT / 2;
    const bild_besch_t* const image = lookup(direction);
    // If direction 6 has no image, 2 is tried; a missing 2 stays null, as there is nothing lower
    // to turn to.
    return image == nullptr && direction >= HALF_TURN ? lookup(direction - HALF_TURN) : image;
}

} // namespace

vehikel_besch_t::vehikel_besch_t(waytype_t waytype, uint16_t speed)
    : named_besch_t(KIND), speed(speed), weight(1), power(1), waytype(waytype) {
    intro_date = 0;
}

const ware_besch_t* vehikel_besch_t::get_good() const {
    return warenbauer_t::or_nothing(get_child<ware_besch_t>(GOOD));
}

const skin_besch_t* vehikel_besch_t::get_smoke() const {
    return get_child<skin_besch_t>(SMOKE);
}

const vehikel_besch_t* vehikel_besch_t::get_leader(size_t i) const {
    // Without the bound, an index past the leaders would reach into the trailers.
    return i < leader_count ? get_child<vehikel_besch_t>(FIRST_LEADER + i) : nullptr;
}

const vehikel_besch_t* vehikel_besch_t::get_trailer(size_t i) const {
    // With two leaders, trailer 0 is child 6 + 2 = 8.
    return i < trailer_count ? get_child<vehikel_besch_t>(FIRST_LEADER + leader_count + i) : nullptr;
}

bool vehikel_besch_t::lists(size_t first_child, size_t count, const vehikel_besch_t* other) const {
    for (size_t i = 0; i < count; ++i) {
        // A null `other` matches a null entry, which is how "no vehicle" gets found.
        if (get_child<vehikel_besch_t>(first_child + i) == other) {
            return true;
        }
    }
    return false;
}

bool vehikel_besch_t::accepts_predecessor(const vehikel_besch_t* other) const {
    return leader_count == 0 ? other != nullptr : lists(FIRST_LEADER, leader_count, other);
}

bool vehikel_besch_t::accepts_successor(const vehikel_besch_t* other) const {
    return trailer_count == 0 || lists(FIRST_LEADER + leader_count, trailer_count, other);
}

bool vehikel_besch_t::can_be_first() const {
    // The empty list needs its own test because accepts_predecessor() refuses null in that case.
    return leader_count == 0 || accepts_predecessor(nullptr);
}

const bild_besch_t* vehikel_besch_t::get_empty_image(uint8_t direction) const {
    return image_or_opposite(direction, [this](size_t entry) { return get_listed_bild(EMPTY_IMAGES, entry); });
}

const bild_besch_t* vehikel_besch_t::get_freight_image(uint8_t direction, size_t column) const {
    if (const bildliste2d_besch_t* const table = get_child<bildliste2d_besch_t>(FREIGHT_IMAGES)) {
        return image_or_opposite(direction, [&](size_t row) { return table->get_bild(row, column); });
    }
    // Without a two-dimensional table there is one freight image for each direction, and the
    // column has no effect.
    return image_or_opposite(direction, [this](size_t entry) { return get_listed_bild(FREIGHT_IMAGES, entry); });
}

size_t vehikel_besch_t::get_freight_column(const ware_besch_t& good) const {
    for (size_t column = 0; column < freight_image_type; ++column) {
        // With two leaders and one trailer, column 1 is child 6 + 2 + 1 + 1 = 10.
        const auto* const shown = get_child<ware_besch_t>(FIRST_LEADER + leader_count + trailer_count + column);
        if (shown != nullptr && shown->get_index() == good.get_index()) {
            return column;
        }
    }
    // A good without images of its own is shown with the first column.
    return 0;
}

image_id_t vehikel_besch_t::get_image_nr(uint8_t direction, const ware_besch_t* good) const {
    // No good, or no freight image in either direction, leads to the empty vehicle's image.
    const bild_besch_t* const loaded =
        good != nullptr ? get_freight_image(direction, get_freight_column(*good)) : nullptr;
    return image_number_of(loaded != nullptr ? loaded : get_empty_image(direction));
}
