#pragma once

#include "render/model.h"

/// A line across a square, along which vehicles travel.
using path_t = std::vector<vec3_t>;

enum direction_bit_t { NORTH = 1, EAST = 2, SOUTH = 4, WEST = 8 };
constexpr int DIRECTION_SETS = 16;
constexpr int BENDS[] = {NORTH | EAST, EAST | SOUTH, NORTH | WEST, SOUTH | WEST};
/// The direction sets that have switch pictures, in the order of the picture list.
constexpr int JUNCTIONS[] = {7, 11, 13, 14, 15};
/// Quarter turns that make a way climbing south fit the slopes in the order of the picture lists.
constexpr int SLOPE_TURNS[] = {0, 1, 3, 2};

/// The course of a way on one square.
struct way_shape_t {
    std::vector<path_t> paths;
    bool is_dead_end = false; ///< its only path stops inside the square
    bool is_diagonal = false;
    std::vector<size_t> idle_paths = {}; ///< the curves for which a switch is not set
};

/// Joins every pair of the given directions.
way_shape_t junction_shape(int directions);
/// A junction that is set for the curves on which trains head north-east or south-west, or else for the others.
way_shape_t switch_shape(int directions, bool is_set_north_east);
/// A bend that is part of a diagonal run.
way_shape_t diagonal_shape(int directions);
inline way_shape_t straight_shape() {
    return junction_shape(NORTH | SOUTH);
}

/// The middle of the square's edge in one direction.
vec3_t edge_middle(int direction);

/// A point of the ground, seen from one path.
struct way_spot_t {
    vec3_t at;
    float distance = 0; ///< from the path
    float along = 0;    ///< stretched so that a pattern of 4 units fits the path
    float beyond = 0;   ///< past a dead end
    bool is_junction = false;
    bool is_idle = false;
    bool snow = false;
};

/// Where paths overlap, the coat of the highest layer shows.
struct coat_t {
    int layer = 0;
    surface_t surface = NO_SURFACE;
};

/// A level square on which `coat_at` paints the way.
model_t painted_way(const way_shape_t& shape, const std::function<coat_t(const way_spot_t&)>& coat_at);

/// A bar of rectangular section along every path, from `low` to `high` in (distance to the right, height).
model_t swept_along(const way_shape_t& shape, point_t low, point_t high, const paint_t& sides, const paint_t& top);
