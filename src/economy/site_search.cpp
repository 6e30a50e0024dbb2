/*
 * Searches outward from a wished square for a rectangle that meets the rules of a particular
 * finder. find_site() tries the start itself and then walks one offset list for each orientation,
 * and each candidate goes through fits() to the virtual is_site_ok(). The default version of that
 * method asks is_tile_ok() square by square, so a subclass can override the test of the site or
 * that of a square. The size under test is shared through b and h, which the tests of edges and
 * rows read.
 */
#include "economy/site_search.h"

#include <algorithm>

#include "economy/pos_liste.h"
#include "economy/square_range.h"
#include "map/boden/grund.h"
#include "map/dings/gebaeude.h"
#include "world/interrupt.h"
#include "world/krvworld.h"

namespace {

/// Plain ground that is empty or carries a road.
bool can_take_road(const grund_t& gr) {
    return gr.get_typ() == grund_t::typ::PLAIN && (!gr.has_ways() || gr.has_way(waytype_t::ROAD));
}

bool is_clearable(const grund_t& gr) {
    return gr.check_all_removable(nullptr) == nullptr;
}

} // namespace

bool platzsucher_t::fits(koord pos, int16_t width, int16_t height, uint16_t climates) {
    // The size is noted before the test because a turned try swaps it. A direct call of
    // is_site_ok() does not set it, so is_edge_tile() would judge by the size tried last.
    b = width;
    h = height;
    return is_site_ok(pos, width, height, climates);
}

koord platzsucher_t::find_site(koord start, int16_t width, int16_t height, uint16_t climates, bool* turned) {
    // Turning needs a place to report it, and a square site would gain nothing from it.
    const bool may_turn = turned != nullptr && width != height;
    koord site = koord::invalid;
    const auto try_site = [&](koord pos, bool turn) {
        if (!(turn ? may_turn && fits(pos, height, width, climates) : fits(pos, width, height, climates))) {
            return false;
        }
        site = pos;
        if (turned != nullptr) {
            *turned = turn;
        }
        return true;
    };
    if (fits(start, width, height, climates)) {
        // Only a site that may turn tells which way it fits at the wished square.
        if (may_turn) {
            *turned = false;
        }
        return start;
    }
    if (try_site(start, true)) {
        return site;
    }

    // No two squares of the map are further apart along an axis than its larger side, so this
    // radius reaches all of it from a start on the map.
    pos_liste_wh_t upright_list(welt->get_larger_side(), width, height);
    pos_liste_wh_t turned_list(welt->get_larger_side(), height, width);
    koord upright_offset;
    koord turned_offset;
    // Both lists advance in step, and at each step the upright site is tried first, so it wins
    // when both would fit.
    while (upright_list.next_offset(upright_offset) && (!may_turn || turned_list.next_offset(turned_offset))) {
        if (try_site(start + upright_offset, false) || try_site(start + turned_offset, true)) {
            break;
        }
        // Most offsets of a failing search lie off the map and take no time.
        if (welt->ist_in_kartengrenzen(start + upright_offset)) {
            frame_interrupt_check();
        }
    }
    return site;
}

bool platzsucher_t::is_site_ok(koord pos, int16_t width, int16_t height, uint16_t climates) const {
    // Just the origin is checked against the map here; the other squares are left to is_tile_ok().
    if (!welt->ist_in_kartengrenzen(pos)) {
        return false;
    }
    for (int y = height - 1; y >= 0; --y) {
        for (int x = width - 1; x >= 0; --x) {
            if (!is_tile_ok(pos, koord(x, y), climates)) {
                return false;
            }
        }
    }
    return true;
}

bool platzsucher_t::is_tile_ok(koord, koord, uint16_t) const {
    return true;
}

bool platzsucher_t::is_edge_tile(koord offset) const {
    // The offset counts from the site's origin. In a 3 x 3 site all squares but (1, 1) are on the
    // edge.
    return square_range_t::of_size({0, 0}, {b, h}).is_on_border(offset);
}

const grund_t* platzsucher_t::flat_ground_in_climate(koord square, uint16_t climates) const {
    const grund_t* gr = welt->top_ground_at(square);
    // The climate follows from the ground's height and must have its bit set in the mask.
    const bool suits = gr != nullptr && gr->get_slope() == SLOPE_FLAT &&
                       (climates & climate_bit(welt->get_climate(gr->get_height()))) != 0;
    return suits ? gr : nullptr;
}

// The squares that touch the rectangle only at a corner are not looked at: a 2 x 2 site has 8
// neighbours that count. Squares without ground count as having no road.
bool platzsucher_t::road_borders(const karte_t* world, koord pos, int16_t width, int16_t height) {
    const auto has_road = [&](int x, int y) {
        const grund_t* gr = world->top_ground_at(pos + koord(x, y));
        return gr != nullptr && gr->has_way(waytype_t::ROAD);
    };
    for (int y = 0; y < height; ++y) {
        if (has_road(-1, y) || has_road(width, y)) {
            return true;
        }
    }
    for (int x = 0; x < width; ++x) {
        if (has_road(x, -1) || has_road(x, height)) {
            return true;
        }
    }
    return false;
}

bool bauplatz_mit_strasse_sucher_t::is_site_ok(koord pos, int16_t width, int16_t height, uint16_t climates) const {
    // The loop below uses the top ground without a test for null, so it depends on this check
    // having passed.
    if (!welt->is_area_buildable(pos, width, height, climates) || !road_borders(welt, pos, width, height)) {
        return false;
    }
    for (const koord square : square_range_t::of_size(pos, {width, height})) {
        const grund_t* gr = welt->top_ground_at(square);
        // Ground one level above the surface, such as a bridge, rules the square out just like a
        // power line.
        if (gr->find_power_line() != nullptr || welt->ground_at(koord3d(square, gr->get_height() + 1)) != nullptr) {
            return false;
        }
    }
    return std::ranges::none_of(welt->get_attractions(), [&](const gebaeude_t* attraction) {
        // The distance runs from the attraction's position to the site's origin, so a 2 x 3 site
        // needs more than 5 squares.
        return koord::manhattan_distance(attraction->get_pos().get_2d(), pos) <= width + height;
    });
}

bool denkmal_platz_sucher_t::is_tile_ok(koord pos, koord offset, uint16_t climates) const {
    const grund_t* gr = flat_ground_in_climate(pos + offset, climates);
    // A road is accepted on the edge, where the ring will run, while the inside has to be natural
    // ground.
    return gr != nullptr && can_take_road(*gr) && (is_edge_tile(offset) || gr->is_natural()) && is_clearable(*gr);
}

bool rathausplatz_sucher_t::is_tile_ok(koord pos, koord offset, uint16_t climates) const {
    const grund_t* gr = flat_ground_in_climate(pos + offset, climates);
    // All squares must be level with the origin, as flat ground alone could still lie on different
    // terraces.
    if (gr == nullptr || welt->max_corner_height(pos + offset) != welt->max_corner_height(pos)) {
        return false;
    }
    // The height is that of the orientation under test, so the road row is the last one in a
    // turned site too. It may already carry a road but no halt, while the other rows may also hold
    // buildings if these can be cleared.
    const bool is_road_row = offset.y == h - 1;
    const bool suits = is_road_row ? can_take_road(*gr) && !gr->is_halt()
                                   : gr->is_natural() || gr->get_typ() == grund_t::typ::FOUNDATION;
    return suits && is_clearable(*gr);
}
