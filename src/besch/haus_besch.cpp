/*
 * Finds a building's tiles and the images of each tile by arithmetic on child positions. Tiles are
 * stored layout by layout and row by row, and a tile works out its layout and offset from its
 * index and its building's size. link_tiles must therefore run before either is asked for.
 */
#include "besch/haus_besch.h"

#include "besch/bildliste2d_besch.h"
#include "besch/skin_besch.h"
#include "construction/bauer/hausbauer.h"
#include "foundation/utils/log.h"

uint8_t haus_tile_besch_t::get_layout() const {
    const koord size = building->get_groesse();
    return static_cast<uint8_t>(index / (size.x * size.y));
}

// In a building of 2 by 3, index 8 is in layout 1, whose size is 3 by 2, and so lies at (2, 0).
koord haus_tile_besch_t::get_offset() const {
    const koord size = building->get_size(get_layout());
    return koord(static_cast<int16_t>(index % size.x), static_cast<int16_t>(index / size.x % size.y));
}

// Backgrounds are the even children, each followed by its foreground. The mask wraps the season
// correctly only if the count is a power of two: with 4 seasons, season 5 becomes 1 and gives
// child 2.
size_t haus_tile_besch_t::background_child(int season) const {
    return 2 * static_cast<size_t>(season & (season_count - 1));
}

image_id_t haus_tile_besch_t::get_phase_image(size_t child, int phase, int height) const {
    const bildliste2d_besch_t* const images = get_child<bildliste2d_besch_t>(child);
    if (images == nullptr) {
        return NO_IMAGE;
    }
    // Parts that do not move are stored for the first phase only.
    const bild_besch_t* const moved = 0 < phase && phase < phases ? images->get_bild(height, phase) : nullptr;
    return moved != nullptr ? moved->get_number() : images->get_image_nr(height, 0);
}

image_id_t haus_tile_besch_t::get_background(int season, int phase, int height) const {
    return get_phase_image(background_child(season), phase, height);
}

image_id_t haus_tile_besch_t::get_foreground(int season, int phase) const {
    return get_phase_image(background_child(season) + 1, phase, 0);
}

bool haus_tile_besch_t::has_image() const {
    return get_background(0, 0, 0) != NO_IMAGE || get_foreground(0, 0) != NO_IMAGE;
}

// Looks at the background's lowest level only; a moving foreground does not count.
bool haus_tile_besch_t::is_animated(int season) const {
    const bildliste2d_besch_t* const images = get_child<bildliste2d_besch_t>(background_child(season));
    for (int phase = 1; images != nullptr && phase < phases; ++phase) {
        if (images->get_bild(0, phase) != nullptr) {
            return true;
        }
    }
    return false;
}

bool haus_besch_t::is_city_type() const {
    using enum building_subtype_t;
    return subtype == NONE || subtype == MONUMENT || subtype == TOWNHALL || subtype == HEADQUARTERS;
}

uint32_t haus_besch_t::get_weighted_level() const {
    switch (type) {
    case building_type_t::COMMERCIAL:
        return level * 2u;
    case building_type_t::INDUSTRIAL:
        return level / 2u;
    default:
        return level;
    }
}

bool haus_besch_t::can_rotate() const {
    if (groesse.x != groesse.y && layouts == 1) {
        return false;
    }
    for (int16_t x = 0; x < groesse.x; ++x) {
        for (int16_t y = 0; y < groesse.y; ++y) {
            // A quarter turn takes (x, y) to (height - 1 - y, x): with 2 by 3 squares, (0, 0)
            // lands on (2, 0).
            const haus_tile_besch_t* const turned = hausbauer_t::get_tile(this, 1, get_x(1) - 1 - y, x);
            if (hausbauer_t::get_tile(this, 0, x, y)->has_image() != turned->has_image()) {
                return false;
            }
        }
    }
    return true;
}

const haus_tile_besch_t* haus_besch_t::get_tile(int index) const {
    KRV_ASSERT(0 <= index && index < layouts * groesse.x * groesse.y);
    return get_child<haus_tile_besch_t>(FIRST_TILE_CHILD + index);
}

// Each tile slot must hold a tile, as the result is used unchecked.
void haus_besch_t::link_tiles() {
    for (int index = 0; index < get_tile_count(); ++index) {
        child_as<haus_tile_besch_t>(FIRST_TILE_CHILD + index)->building = this;
    }
}

// The skin follows the last tile: 12 tiles fill children 2 to 13, so it is child 14.
const skin_besch_t* haus_besch_t::get_cursor_skin() const {
    return (flags & HAS_CURSOR) != 0 ? get_child<skin_besch_t>(FIRST_TILE_CHILD + get_tile_count()) : nullptr;
}
