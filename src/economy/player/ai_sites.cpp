/*
 * Picks places on the map for a computer player's buildings, freight stops and docks, and marks
 * planned areas with pointers. The stop and dock searches walk a range of squares, test the ground
 * and a straight strip for each candidate, and let a nearest_square_t keep the closest. They
 * answer through their reference parameters, which keep their values when nothing fits. The
 * searches only read the world; placing and removing markers changes it.
 */
#include <algorithm>
#include <cstdlib>

#include "besch/skin_besch.h"
#include "besch/skinverwaltung.h"
#include "economy/krvhalt.h"
#include "economy/player/ai.h"
#include "economy/player/nearest_square.h"
#include "economy/square_range.h"
#include "map/boden/grund.h"
#include "map/dings/zeiger.h"
#include "world/krvworld.h"

namespace {

constexpr int COAST_SEARCH_RADIUS = 5;
constexpr int FIXED_POINT_BITS = 16;

// A size may be negative, so the corners are sorted: pos (10,10) with size (-3,2) gives (7,10) and
// (10,12). Placing and removing markers both use this, so equal arguments cover the same squares.
square_range_t marker_area(koord pos, koord size) {
    const koord end = pos + size;
    return {{std::min(pos.x, end.x), std::min(pos.y, end.y)}, {std::max(pos.x, end.x), std::max(pos.y, end.y)}};
}

/// The unit step along the longer side of a difference.
koord main_direction(koord difference) {
    // The comparison is strict, so a tie goes along x: (4,4) is reduced to (4,0), while (3,-7)
    // becomes (0,-7).
    return koord_from_ribi(ribi_from_koord(std::abs(difference.y) > std::abs(difference.x) ? koord(0, difference.y)
                                                                                           : koord(difference.x, 0)));
}

} // namespace

bool ai_bauplatz_mit_strasse_sucher_t::has_road_at(int x, int y) const {
    const grund_t* gr = welt->top_ground_at(x, y);
    return gr != nullptr && gr->has_way(waytype_t::ROAD);
}

bool ai_bauplatz_mit_strasse_sucher_t::is_site_ok(koord pos, int16_t width, int16_t height, uint16_t climates) const {
    if (!welt->is_area_buildable(pos, width, height, climates)) {
        return false;
    }
    for (const koord square : square_range_t::of_size(pos, {width, height})) {
        if (has_road_at(square.x, square.y)) {
            return false;
        }
    }
    return road_borders(welt, pos, width, height);
}

// ---- Plan markers

void ai_t::place_plan_markers(koord pos, koord size) {
    for (const koord square : marker_area(pos, size)) {
        grund_t* gr = welt->top_ground_at(square);
        if (gr != nullptr && !gr->is_full()) {
            auto* marker = new zeiger_t(welt, gr->get_pos(), this);
            marker->set_image(skin_image(skinverwaltung_t::marked_cursor));
            gr->add_object(marker);
        }
    }
}

void ai_t::remove_plan_markers(koord pos, koord size) {
    for (const koord square : marker_area(pos, size)) {
        const grund_t* gr = welt->top_ground_at(square);
        zeiger_t* marker = gr != nullptr ? gr->find<zeiger_t>() : nullptr;
        // Other players' pointers and the world's cursor can be found here too and must survive.
        // The image is marked dirty before the delete, while the marker can still be asked for it.
        if (marker != nullptr && marker->get_owner() == this && marker != welt->get_cursor()) {
            marker->mark_image_dirty(marker->get_image());
            delete marker;
        }
    }
}

// ---- Site finders

koord ai_t::last_land_tile_on_line(koord from, koord to) const {
    // At least 1, so that the division below also works when both ends are the same square.
    const int steps = std::max({std::abs(to.x - from.x), std::abs(to.y - from.y), 1});
    // Interpolates one coordinate in fixed point. From 10 to 13 in 6 steps the stride is 32768;
    // step 4 gives 131072 >> 16 = 2, hence 12.
    const auto along = [steps](int start, int end, int step) {
        const int64_t stride = (int64_t{end - start} << FIXED_POINT_BITS) / steps;
        return start + static_cast<int>(stride * step >> FIXED_POINT_BITS);
    };
    koord last_land = from;
    // Does not stop at the first water, so a line across a lake yields land on the far side.
    // Without any land the answer is `from`.
    for (int step = 0; step <= steps; ++step) {
        const grund_t* gr = welt->top_ground_at(along(from.x, to.x, step), along(from.y, to.y, step));
        if (gr != nullptr && !gr->is_water()) {
            last_land = gr->get_pos().get_2d();
        }
    }
    return last_land;
}

// Tests the start and as many further squares as `length` spans. Only success rewrites `length`,
// turning it to `direction`: (0,3) with direction (-1,0) checks four squares and becomes (-3,0).
bool ai_t::check_straight_strip(koord start, koord& length, koord direction) const {
    const int squares = std::abs(length.x + length.y);
    for (int i = 0; i <= squares; ++i) {
        const koord pos = start + direction * i;
        const grund_t* gr = welt->top_ground_at(pos);
        // The null test must come first, as a strip may run off the map. Every square must also be
        // levellable to the height of the start.
        if (gr == nullptr || welt->tile_at(pos)->get_halt().is_bound() || !gr->is_natural() ||
            gr->check_all_removable(this) != nullptr || gr->get_height() < welt->get_water_level() ||
            !welt->can_level_tile(pos, surface_pos(start).z)) {
            return false;
        }
    }
    length = direction * squares;
    return true;
}

bool ai_t::is_dock_slope(const grund_t* gr) const {
    if (gr == nullptr || !slope_is_single(gr->get_slope()) || !gr->is_natural() || gr->is_halt() ||
        gr->get_height() != welt->get_water_level()) {
        return false;
    }
    // Subtracting the uphill step gives the square at the foot of the slope, which must be
    // navigable.
    const grund_t* front = welt->top_ground_at(gr->get_pos().get_2d() - koord_from_slope(gr->get_slope()));
    return front != nullptr && front->get_way_ribi(waytype_t::WATER) != RIBI_NONE;
}

bool ai_t::search_dock_slope(koord& target, koord& length, koord start) const {
    const square_range_t inner_map({1, 1}, welt->get_size() - koord(3, 3));
    nearest_square_t best;
    for (const koord pos : square_range_t::around(last_land_tile_on_line(start, target), COAST_SEARCH_RADIUS)) {
        const grund_t* gr = welt->top_ground_at(pos);
        const int distance = koord::manhattan_distance(pos, start);
        // Only a site nearer to `start` than the best so far reaches the strip test. As that test
        // rewrites `length`, this order keeps `length` matched to the remembered site.
        if (!inner_map.contains(pos) || !is_dock_slope(gr) || !best.is_beaten_by(distance)) {
            continue;
        }
        const koord uphill = koord_from_slope(gr->get_slope());
        if (check_straight_strip(pos + uphill, length, uphill)) {
            best.offer(pos, distance);
        }
    }
    return best.store_in(target);
}

bool ai_t::search_freight_stop_site(koord& pos, koord& length, koord target, koord size) const {
    const koord direction = main_direction(target - pos);
    nearest_square_t best;
    const auto try_site = [&](koord site) {
        const int distance = koord::manhattan_distance(site, target);
        const grund_t* gr = welt->top_ground_at(site);
        const bool fits = gr != nullptr && gr->get_height() > welt->get_water_level() && best.is_beaten_by(distance) &&
                          check_straight_strip(site, length, direction);
        if (fits) {
            best.offer(site, distance);
        }
        return fits;
    };

    // Widens the area by the coverage on each side: with coverage 2, a 3x2 area at (20,20) is
    // searched from (18,18) as 7x6.
    const koord reach(get_coverage(), get_coverage());
    for (const koord site : square_range_t::of_size(pos - reach, size + reach * 2)) {
        // A stop beside an existing halt joins it, and so reaches the factory too.
        if (!try_site(site) && usable_halt_at(site).is_bound() && welt->top_ground_at(site)->is_halt()) {
            for (const koord step : {koord::west, koord::north, koord::east, koord::south}) {
                try_site(site + step);
            }
        }
    }
    return best.store_in(pos);
}

koord ai_t::find_ship_stop(halthandle_t dock, koord first_choice, koord heading) const {
    nearest_square_t best;
    // Offered first, so the answer falls back to it, and another square wins only by being
    // strictly nearer to `heading`.
    best.offer(first_choice, koord::manhattan_distance(first_choice, heading));
    for (const koord pos : square_range_t::around(first_choice, get_coverage())) {
        const grund_t* gr = welt->top_ground_at(pos);
        if (gr != nullptr && gr->is_water() && !gr->is_halt() && usable_halt_at(pos) == dock) {
            best.offer(pos, koord::manhattan_distance(pos, heading));
        }
    }
    return best.get_pos();
}
