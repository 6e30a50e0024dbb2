// Where factories and attractions may stand.

#include "construction/bauer/fabrikbauer.h"

#include "besch/fabrik_besch.h"
#include "construction/bauer/factory_sites.h"
#include "construction/bauer/hausbauer.h"
#include "economy/krvfab.h"
#include "economy/square_range.h"
#include "foundation/utils/random.h"
#include "gui/windows.h"
#include "map/boden/grund.h"
#include "world/krvworld.h"

#include <algorithm>
#include <cstdio>

namespace {

// Bounds the candidate list. Once it is full, the remaining rows are passed over without testing a
// square.
constexpr size_t MAX_SITES = 10000;
// Comes on top of the loop's own step: after a site at x = 10 the next column tested is 15. This
// thins out candidates that would largely overlap.
constexpr int COLUMNS_SKIPPED_AFTER_A_SITE = 4;
/// Squares of open water on every side of a factory at sea.
constexpr int SEA_ROOM = 3;
// Reaches this far to both sides of the drawn square, so up to 41 by 41 squares are searched.
constexpr int ATTRACTION_SEARCH_RADIUS = 20;
// Multiplied by the wanted number, this gives the misses allowed in a row: 20 for 5 attractions.
constexpr int TRIES_PER_ATTRACTION = 4;

/// One bit for each square, row by row: too near to a factory for another one.
std::vector<bool> closed_squares;
// Serves as the row length of the bit map, and shows by comparison whether the bits still belong
// to the current map.
koord closed_map_size;

/// Kept between searches for its capacity.
std::vector<koord3d> site_list;

} // namespace

koord random_square(const karte_t* welt) {
    // Two statements fix the order of the draws, so the same state of the random generator leads
    // to the same square.
    const uint32_t y = random_below(welt->get_height());
    const uint32_t x = random_below(welt->get_width());
    return {static_cast<int>(x), static_cast<int>(y)};
}

int random_factory_rotation(const haus_besch_t* building) {
    // With 4 layouts the bound is 3 and the result 0, 1 or 2. The lower limit keeps a building
    // without layouts from turning -1 into a huge unsigned bound.
    return static_cast<int>(random_below(std::max(0, building->get_layouts() - 1)));
}

bool factory_bauplatz_mit_strasse_sucher_t::is_site_ok(koord pos, int16_t width, int16_t height,
                                                       uint16_t climates) const {
    if (!welt->is_area_buildable(pos, width, height, climates)) {
        return false;
    }
    for (const koord square : square_range_t::of_size(pos, {width, height})) {
        const grund_t* const ground = welt->top_ground_at(square);
        // Beyond the general test, a square fails if it is near another factory, carries a power
        // line or a road, or has a second ground one level above its surface, such as a bridge
        // deck.
        if (fabrikbauer_t::is_closed(square) || ground->find_power_line() != nullptr ||
            ground->has_way(waytype_t::ROAD) || welt->ground_at({square, ground->get_height() + 1}) != nullptr) {
            return false;
        }
    }
    return road_borders(welt, pos, width, height);
}

void fabrikbauer_t::build_spacing_map(const karte_t* welt) {
    // The size must be stored before the loop: close_factory_area() compares it with the world's
    // and would otherwise call back into this function without end.
    closed_map_size = welt->get_size();
    closed_squares.assign(static_cast<size_t>(closed_map_size.x) * closed_map_size.y, false);
    for (const fabrik_t* factory : welt->get_factories()) {
        close_factory_area(factory, welt);
    }
}

void fabrikbauer_t::close_factory_area(const fabrik_t* factory, const karte_t* welt) {
    // Bits of another map size cannot be indexed, so all factories are entered afresh before this
    // one is added.
    if (closed_map_size != welt->get_size()) {
        build_spacing_map(welt);
    }
    const int spacing = welt->get_settings().factory_spacing;
    const koord3d pos = factory->get_pos();
    const koord size = factory->get_size();
    // The end is exclusive. A factory 3 wide at x = 10 with a spacing of 2 closes columns 8 to 14.
    // Bits are just set here, so space freed by a removed factory shows only after
    // build_spacing_map().
    const int end_x = std::min<int>(welt->get_max_x(), pos.x + spacing + size.x);
    const int end_y = std::min<int>(welt->get_max_y(), pos.y + spacing + size.y);
    for (int y = std::max(0, pos.y - spacing); y < end_y; ++y) {
        for (int x = std::max(0, pos.x - spacing); x < end_x; ++x) {
            closed_squares[static_cast<size_t>(y) * closed_map_size.x + x] = true;
        }
    }
}

bool fabrikbauer_t::is_closed(koord pos) {
    // The bounds come first because an x beyond the row would read a bit of the next one. Squares
    // off the map count as open, so callers must check the map's edge themselves.
    return pos.x >= 0 && pos.y >= 0 && pos.x < closed_map_size.x && pos.y < closed_map_size.y &&
           closed_squares[static_cast<size_t>(pos.y) * closed_map_size.x + pos.x];
}

koord3d fabrikbauer_t::find_random_site(karte_t* welt, koord center, int radius, koord size, bool on_water,
                                        const haus_besch_t* building, bool ignore_climates) {
    // At sea the search looks for an area enlarged on all sides. A 2 by 2 building needs 8 by 8
    // squares; if that area starts at (10, 10), the margin added at the end puts the building at
    // (13, 13).
    const koord margin = on_water ? koord(SEA_ROOM, SEA_ROOM) : koord();
    const auto climates = ignore_climates ? ALL_CLIMATES : building->get_allowed_climates();
    const bool keeps_distance = building->get_subtype() == building_subtype_t::FACTORY;
    const int last_x = std::min<int>(center.x + radius, welt->get_max_x());
    const int last_y = std::min<int>(center.y + radius, welt->get_max_y());

    site_list.clear();
    for (int y = std::max(0, center.y - radius); y <= last_y; ++y) {
        for (int x = std::max(0, center.x - radius); x <= last_x && site_list.size() < MAX_SITES; ++x) {
            if (!(keeps_distance && is_closed({x, y})) &&
                fabrik_t::site_allowed(on_water, welt, {x, y}, size + margin * 2, climates)) {
                site_list.push_back(welt->top_ground_at(x, y)->get_pos());
                x += COLUMNS_SKIPPED_AFTER_A_SITE;
            }
        }
    }
    // The empty case must be caught first, as there is nothing to draw from and no margin may be
    // added to the invalid position.
    return site_list.empty() ? koord3d::invalid : site_list[random_below(site_list.size())] + margin;
}

void fabrikbauer_t::distribute_attractions(karte_t* welt, int count) {
    const auto pick_attraction = [welt](climate_t climate) {
        return hausbauer_t::pick_random_building(hausbauer_t::get_special_list(building_subtype_t::LAND_ATTRACTION),
                                                 welt->get_timeline_month(), true, climate);
    };
    // The temperate climate serves as a probe: if it has no attraction for the current month,
    // nothing is placed in any climate.
    if (pick_attraction(CLIMATE_TEMPERATE) == nullptr) {
        return;
    }
    std::printf("Distributing %i tourist attractions ...\n", count);

    const int64_t max_failures = int64_t{TRIES_PER_ATTRACTION} * count;
    int64_t failures = 0;
    for (int placed = 0; placed < count && failures < max_failures;) {
        // Counted in advance and reset on success, so the limit applies to misses in a row. A
        // climate without attractions uses up a try as well, which guarantees that the loop ends.
        ++failures;
        const koord square = random_square(welt);
        const haus_besch_t* const attraction = pick_attraction(static_cast<climate_t>(random_u32() % CLIMATE_COUNT));
        if (attraction == nullptr) {
            continue;
        }
        const int rotation = random_factory_rotation(attraction);
        // The size is taken for the drawn rotation, since a building that is not square swaps its
        // sides. The same rotation must go to build().
        const koord3d site = find_random_site(welt, square, ATTRACTION_SEARCH_RADIUS, attraction->get_size(rotation),
                                              false, attraction, false);
        if (site.is_valid()) {
            hausbauer_t::build(welt, welt->get_public_player(), site, rotation, attraction);
            ++placed;
            failures = 0;
        }
    }
    minimap_size_changed();
}
