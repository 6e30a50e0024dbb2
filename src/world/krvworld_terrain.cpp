#include <unordered_set>

#include "economy/player/spieler.h"
#include "foundation/utils/log.h"
#include "world/krvworld.h"

// Raising and lowering are mirror images of each other, and are written once, for a direction of +1 or -1.

namespace {

constexpr int UP = 1;
constexpr int DOWN = -1;
constexpr int CORNERS_PER_SQUARE = 4;

/// Water lies flat at the water level, so the shape of the sea bed is known to the grid alone.
corner_heights_t current_corners(const karte_t& welt, const grund_t& ground) {
    return ground.is_water() ? welt.get_grid_corners(ground.get_pos().get_2d())
                             : corner_heights_t::of_slope(ground.get_height(), ground.get_slope());
}

/// The corners that have yet to move to reach their targets.
template <int DIRECTION>
slope_t corners_to_move(const corner_heights_t& current, const corner_heights_t& target) {
    const corner_heights_t way{(target.sw - current.sw) * DIRECTION, (target.se - current.se) * DIRECTION,
                               (target.ne - current.ne) * DIRECTION, (target.nw - current.nw) * DIRECTION};
    return way.slope_above(0);
}

template <int DIRECTION>
int further_of(int a, int b) {
    return DIRECTION == UP ? std::max(a, b) : std::min(a, b);
}

template <int DIRECTION>
bool can_take(const karte_t& welt, koord pos, const corner_heights_t& target) {
    return DIRECTION == UP ? welt.can_raise_square_to(pos, target.highest())
                           : welt.can_lower_square_to(pos, target.lowest());
}

/// What a change of one square asks of a neighbour.
struct follower_t {
    koord offset;
    /// The corners that the two squares share, as the changing square names them.
    slope_t shared;
    corner_heights_t target;
    /// The neighbour's corners that no other square tests.
    uint8_t mask;
};

/// Shared corners keep their targets; the others follow by one step less.
template <int DIRECTION>
std::array<follower_t, 8> followers_of(const corner_heights_t& t) {
    const auto [sw, se, ne, nw] =
        corner_heights_t{t.sw - DIRECTION, t.se - DIRECTION, t.ne - DIRECTION, t.nw - DIRECTION};
    const int south = further_of<DIRECTION>(sw, se);
    const int east = further_of<DIRECTION>(se, ne);
    const int north = further_of<DIRECTION>(ne, nw);
    const int west = further_of<DIRECTION>(nw, sw);
    return {{
        {{-1, 1}, SLOPE_CORNER_SW, {sw, sw, t.sw, sw}, SLOPE_SOUTH | SLOPE_WEST},
        {{0, 1}, SLOPE_SOUTH, {south, south, t.se, t.sw}, SLOPE_SOUTH},
        {{1, 1}, SLOPE_CORNER_SE, {se, se, se, t.se}, SLOPE_SOUTH | SLOPE_EAST},
        {{1, 0}, SLOPE_EAST, {t.se, east, east, t.ne}, SLOPE_EAST},
        {{1, -1}, SLOPE_CORNER_NE, {t.ne, ne, ne, ne}, SLOPE_NORTH | SLOPE_EAST},
        {{0, -1}, SLOPE_NORTH, {t.nw, t.ne, north, north}, SLOPE_NORTH},
        {{-1, -1}, SLOPE_CORNER_NW, {nw, t.nw, nw, nw}, SLOPE_NORTH | SLOPE_WEST},
        {{-1, 0}, SLOPE_WEST, {west, t.sw, t.nw, west}, SLOPE_WEST},
    }};
}

/// One question of whether a change is allowed, with everything that it draws after it.
template <int DIRECTION>
class corner_test_t {
public:
    explicit corner_test_t(const karte_t& welt) : welt(welt) {}

    bool passes(koord pos, const corner_heights_t& target, uint8_t mask, int depth = 0) {
        const grund_t* ground = welt.top_ground_at(pos);
        if (ground == nullptr) {
            return leaves_border_alone(pos, target);
        }
        if (depth > UNREMEMBERED_DEPTH && !asked.insert(key_of(pos, target, mask)).second) {
            return true;
        }
        if (!can_take<DIRECTION>(welt, pos, target)) {
            return false;
        }
        const slope_t moving = corners_to_move<DIRECTION>(current_corners(welt, *ground), target) & mask;
        return moving == 0 || std::ranges::all_of(followers_of<DIRECTION>(target), [&](const follower_t& follower) {
                   const bool follows = (moving & follower.shared) != 0 && (mask & follower.shared) == follower.shared;
                   return !follows || passes(pos + follower.offset, follower.target, follower.mask, depth + 1);
               });
    }

private:
    /// Further out, many paths lead to the same question; near the start it is cheaper to ask again.
    static constexpr int UNREMEMBERED_DEPTH = 2;

    static uint64_t key_of(koord pos, const corner_heights_t& target, uint8_t mask) {
        constexpr int HEIGHT_BITS = 7;
        uint64_t key = (uint64_t{mask} << 32) | (static_cast<uint64_t>(pos.x) << 16) | static_cast<uint64_t>(pos.y);
        for (const int h : {target.sw, target.se, target.ne, target.nw}) {
            key = key << HEIGHT_BITS | (static_cast<unsigned>(h) % (1U << HEIGHT_BITS));
        }
        return key;
    }

    /// For a square off the map: the corners that it shares with the map have to stay at the water level.
    bool leaves_border_alone(koord pos, const corner_heights_t& target) const {
        const auto stays = [&](int dx, int dy, int h) {
            return !welt.is_on_grid(pos.x + dx, pos.y + dy) || (h - welt.get_water_level()) * DIRECTION <= 0;
        };
        return stays(0, 1, target.sw) && stays(1, 1, target.se) && stays(1, 0, target.ne) && stays(0, 0, target.nw);
    }

    const karte_t& welt;
    std::unordered_set<uint64_t> asked;
};

template <int DIRECTION>
void reshape_ground(karte_t& welt, planquadrat_t& square, const corner_heights_t& corners) {
    grund_t& ground = *square.get_karten_boden();
    if (ground.is_water() && (DIRECTION == DOWN || corners.highest() <= welt.get_water_level())) {
        return;
    }
    KRV_ASSERT(ground.is_water() || corners.highest() - corners.lowest() <= 1);
    ground.set_height(corners.lowest());
    ground.set_slope(corners.slope_above(corners.lowest()));
    if (DIRECTION == UP) {
        square.make_land(&welt);
    } else {
        square.make_water(&welt);
    }
}

template <int DIRECTION>
int change_corners(karte_t& welt, koord pos, const corner_heights_t& target) {
    planquadrat_t* square = welt.tile_at(pos);
    if (square == nullptr) {
        return 0;
    }
    const corner_heights_t old = current_corners(welt, *square->get_karten_boden());
    const slope_t moving = corners_to_move<DIRECTION>(old, target);
    // Water goes on even so: the grid that gives its corners may have been changed by a neighbour already.
    if (moving == 0 && !square->get_karten_boden()->is_water()) {
        // Beside a cliff the grid may lag behind the square; water that reads it would ask for this change forever.
        if ((target.nw - welt.get_grid_height(pos)) * DIRECTION > 0) {
            welt.set_grid_height(pos, old.nw);
        }
        return 0;
    }
    // Round a cliff the change can reach a square that the test never asked. What stands there stays, on a new cliff.
    if (!can_take<DIRECTION>(welt, pos, target)) {
        welt.set_grid_height(pos, further_of<DIRECTION>(welt.get_grid_height(pos), target.nw));
        return 0;
    }
    const corner_heights_t corners{further_of<DIRECTION>(old.sw, target.sw), further_of<DIRECTION>(old.se, target.se),
                                   further_of<DIRECTION>(old.ne, target.ne), further_of<DIRECTION>(old.nw, target.nw)};
    reshape_ground<DIRECTION>(welt, *square, corners);
    welt.set_grid_height(pos, corners.nw);

    int steps = (corners.sw - old.sw + corners.se - old.se + corners.ne - old.ne + corners.nw - old.nw) * DIRECTION;
    for (const follower_t& follower : followers_of<DIRECTION>(target)) {
        if ((moving & follower.shared) != 0) {
            steps += change_corners<DIRECTION>(welt, pos + follower.offset, follower.target);
        }
    }
    // The back walls of the squares to the east and the south depend on this one.
    for (const koord changed : {pos, pos + koord::east, pos + koord::south}) {
        if (grund_t* ground = welt.top_ground_at(changed)) {
            ground->calc_bild();
        }
    }
    return steps;
}

/// The targets that move the north-west corner of a square by one step.
template <int DIRECTION>
corner_heights_t grid_point_target(const karte_t& welt, const grund_t& ground) {
    // Raising the sea makes land at once; lowering it deepens its bed.
    const int h = DIRECTION == UP ? corner_heights_t::of_slope(ground.get_height(), ground.get_slope()).nw
                                  : current_corners(welt, ground).nw;
    return {h, h, h, h + DIRECTION};
}

template <int DIRECTION>
bool can_move_grid_point(const karte_t& welt, koord point) {
    const grund_t* ground = welt.top_ground_at(point);
    return ground == nullptr || corner_test_t<DIRECTION>(welt).passes(
                                    point, grid_point_target<DIRECTION>(welt, *ground), karte_t::ALL_CORNERS);
}

template <int DIRECTION>
int move_grid_point(karte_t& welt, koord point) {
    const grund_t* ground = welt.top_ground_at(point);
    if (ground == nullptr || !can_move_grid_point<DIRECTION>(welt, point)) {
        return 0;
    }
    const int steps = change_corners<DIRECTION>(welt, point, grid_point_target<DIRECTION>(welt, *ground));
    return (steps + CORNERS_PER_SQUARE - 1) / CORNERS_PER_SQUARE;
}

bool gives_way_to_terraforming(const ding_t* object) {
    using enum ding_t::typ;
    const ding_t::typ type = object->get_typ();
    return type == TREE || type == CURSOR || type == OLD_CLOUD || type == SMOKE || type == ASYNC_SMOKE ||
           type == GROUND_OBJECT;
}

/// Whether the square has a ground other than its surface at a height from `lowest` to `highest`.
bool has_other_ground_between(const planquadrat_t& square, int lowest, int highest) {
    return std::ranges::any_of(square.get_grounds().subspan(1), [&](const grund_t* ground) {
        return ground->get_height() >= lowest && ground->get_height() <= highest;
    });
}

int rounded_mean(int a, int b, int c) {
    // The bias keeps the dividend positive, so that the division rounds down.
    constexpr int BIAS = 128;
    return (2 * (a + b + c + 3 * BIAS) + 3) / 6 - BIAS;
}

} // namespace

bool karte_t::is_square_changeable(koord pos) const {
    const grund_t* ground = top_ground_at(pos);
    return ground == nullptr || ((ground->is_natural() || ground->is_water()) && !ground->has_ways() &&
                                 std::ranges::all_of(ground->get_objects(), gives_way_to_terraforming));
}

bool karte_t::can_raise_square_to(koord pos, int h) const {
    const planquadrat_t* square = tile_at(pos);
    return square != nullptr && is_square_changeable(pos) &&
           !has_other_ground_between(*square, square->get_karten_boden()->get_height() + 1, h);
}

bool karte_t::can_lower_square_to(koord pos, int h) const {
    const grund_t* surface = top_ground_at(pos);
    if (surface == nullptr) {
        return false;
    }
    if (surface->get_height() == h) {
        // A slope at that height still has corners to lose.
        return surface->get_slope() == SLOPE_FLAT || is_square_changeable(pos);
    }
    const grund_t* below = ground_at(koord3d(pos, h - 1));
    return is_square_changeable(pos) && (below == nullptr || below->get_slope() == SLOPE_FLAT) &&
           !has_other_ground_between(*tile_at(pos), h, surface->get_height() - 1);
}

bool karte_t::test_raise_corners(koord pos, corner_heights_t target, uint8_t mask) const {
    return corner_test_t<UP>(*this).passes(pos, target, mask);
}

bool karte_t::test_lower_corners(koord pos, corner_heights_t target, uint8_t mask) const {
    return corner_test_t<DOWN>(*this).passes(pos, target, mask);
}

int karte_t::raise_corners(koord pos, corner_heights_t target) {
    return change_corners<UP>(*this, pos, target);
}

int karte_t::lower_corners(koord pos, corner_heights_t target) {
    return change_corners<DOWN>(*this, pos, target);
}

bool karte_t::can_raise_grid_point(koord point) const {
    return can_move_grid_point<UP>(*this, point);
}

bool karte_t::can_lower_grid_point(koord point) const {
    return can_move_grid_point<DOWN>(*this, point);
}

int karte_t::raise_grid_point(koord point) {
    return move_grid_point<UP>(*this, point);
}

int karte_t::lower_grid_point(koord point) {
    return move_grid_point<DOWN>(*this, point);
}

bool karte_t::can_level_tile(koord pos, int h) const {
    const grund_t* ground = top_ground_at(pos);
    return ground != nullptr &&
           (ground->get_height() >= h ? test_lower_corners(pos, {h, h, h, h}) : test_raise_corners(pos, {h, h, h, h}));
}

bool karte_t::level_tile(koord pos, int h, spieler_t* sp) {
    if (!can_level_tile(pos, h)) {
        return false;
    }
    const corner_heights_t flat{h, h, h, h};
    const int steps = top_ground_at(pos)->get_height() >= h ? lower_corners(pos, flat) : raise_corners(pos, flat);
    if (steps > 0) {
        spieler_t::charge_construction(sp, settings.cost_alter_land * steps, pos);
    }
    return true;
}

bool karte_t::is_area_buildable(koord pos, int w, int h, uint16_t climates, int* blocking_row) const {
    if (pos.x < 0 || pos.y < 0 || pos.x + w >= width || pos.y + h >= height) {
        return false;
    }
    const int level = top_ground_at(pos)->get_top_height();
    for (int y = pos.y + h - 1; y >= pos.y; --y) {
        for (int x = pos.x; x < pos.x + w; ++x) {
            const grund_t& ground = *top_ground_at(x, y);
            // On a slope the foundation would rise into a bridge or an elevated way just above it.
            const bool has_headroom = ground.get_slope() == SLOPE_FLAT || ground_at({x, y, level}) == nullptr;
            if (ground.get_top_height() == level && has_headroom && ground.is_natural() && !ground.is_halt() &&
                (climates & climate_bit(get_climate(ground.get_height()))) != 0 &&
                ground.check_all_removable(nullptr) == nullptr) {
                continue;
            }
            if (blocking_row != nullptr) {
                *blocking_row = y;
            }
            return false;
        }
    }
    return true;
}

bool karte_t::is_water_area(koord pos, koord size) const {
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            if (max_corner_height(pos + koord(x, y)) > water_level) {
                return false;
            }
        }
    }
    return true;
}

void karte_t::set_area_marking(koord3d pos, koord size, bool on) {
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            grund_t* ground = ground_at(pos + koord(x, y));
            ground = ground != nullptr ? ground : top_ground_at(pos.x + x, pos.y + y);
            if (ground != nullptr) {
                ground->set_flag(grund_t::MARKED, on);
                ground->set_flag(grund_t::DIRTY);
            }
        }
    }
}

slope_t karte_t::fit_slope_to_neighbours(koord pos, int8_t& new_height) const {
    constexpr int TOO_STEEP = 3;

    const grund_t* surface = top_ground_at(pos);
    if (surface == nullptr) {
        new_height = water_level;
        return SLOPE_FLAT;
    }
    const auto at = [&](int dx, int dy) {
        const grund_t* ground = top_ground_at(pos.x + dx, pos.y + dy);
        return ground != nullptr ? corner_heights_t::of_slope(ground->get_height(), ground->get_slope())
                                 : corner_heights_t::of_slope(water_level, SLOPE_FLAT);
    };
    const corner_heights_t fit{
        .sw = rounded_mean(at(-1, 0).se, at(-1, 1).ne, at(0, 1).nw),
        .se = rounded_mean(at(0, 1).ne, at(1, 1).nw, at(1, 0).sw),
        .ne = rounded_mean(at(1, 0).nw, at(1, -1).sw, at(0, -1).se),
        .nw = rounded_mean(at(0, -1).sw, at(-1, -1).se, at(-1, 0).ne),
    };
    const int lowest = fit.lowest();
    const slope_t slope = fit.slope_above(lowest);
    const int top = lowest + (slope != SLOPE_FLAT);
    const int now = surface->get_height();
    if (fit.highest() - lowest >= TOO_STEEP || lowest == INT8_MIN ||
        has_other_ground_between(*tile_at(pos), std::min(lowest, now), std::max(top, now))) {
        new_height = surface->get_height();
        return surface->get_slope();
    }
    new_height = static_cast<int8_t>(lowest);
    return slope;
}
