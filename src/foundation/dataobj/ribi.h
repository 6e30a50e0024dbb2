#pragma once

#include <array>
#include <cstdint>

#include "foundation/dataobj/koord3d.h"

/// A set of directions in the low four bits.
using ribi_t = uint8_t;

inline constexpr ribi_t RIBI_NONE = 0;
inline constexpr ribi_t RIBI_NORTH = 1;
inline constexpr ribi_t RIBI_EAST = 2;
inline constexpr ribi_t RIBI_SOUTH = 4;
inline constexpr ribi_t RIBI_WEST = 8;
inline constexpr ribi_t RIBI_NORTH_EAST = RIBI_NORTH | RIBI_EAST;
inline constexpr ribi_t RIBI_NORTH_SOUTH = RIBI_NORTH | RIBI_SOUTH;
inline constexpr ribi_t RIBI_SOUTH_EAST = RIBI_SOUTH | RIBI_EAST;
inline constexpr ribi_t RIBI_NORTH_WEST = RIBI_NORTH | RIBI_WEST;
inline constexpr ribi_t RIBI_EAST_WEST = RIBI_EAST | RIBI_WEST;
inline constexpr ribi_t RIBI_SOUTH_WEST = RIBI_SOUTH | RIBI_WEST;
inline constexpr ribi_t RIBI_ALL = 15;

/// The raised corners of a square in the low four bits.
using slope_t = uint8_t;

inline constexpr slope_t SLOPE_FLAT = 0;
inline constexpr slope_t SLOPE_CORNER_SW = 1;
inline constexpr slope_t SLOPE_CORNER_SE = 2;
inline constexpr slope_t SLOPE_CORNER_NE = 4;
inline constexpr slope_t SLOPE_CORNER_NW = 8;
/// The single slopes are named after the side that is raised.
inline constexpr slope_t SLOPE_SOUTH = SLOPE_CORNER_SW | SLOPE_CORNER_SE;
inline constexpr slope_t SLOPE_EAST = SLOPE_CORNER_SE | SLOPE_CORNER_NE;
inline constexpr slope_t SLOPE_WEST = SLOPE_CORNER_SW | SLOPE_CORNER_NW;
inline constexpr slope_t SLOPE_NORTH = SLOPE_CORNER_NE | SLOPE_CORNER_NW;
inline constexpr slope_t SLOPE_ALL_RAISED = 15;

/// One entry for each direction set or slope. Only the low four bits of an index count, so that a value from a damaged
/// file cannot reach outside the table.
struct nibble_table_t {
    std::array<uint8_t, 16> entries;

    constexpr uint8_t operator[](unsigned index) const { return entries[index % entries.size()]; }
};

/// The bits of `ribi_kind`. A single direction also carries the bit of its straight line.
inline constexpr uint8_t RIBI_KIND_SINGLE = 1;
inline constexpr uint8_t RIBI_KIND_NORTH_SOUTH = 2;
inline constexpr uint8_t RIBI_KIND_EAST_WEST = 4;
inline constexpr uint8_t RIBI_KIND_CURVE = 8;
inline constexpr uint8_t RIBI_KIND_TWO_WAY = 16;
inline constexpr uint8_t RIBI_KIND_JUNCTION = 32;

inline constexpr nibble_table_t ribi_kind{{0, 3, 5, 24, 3, 18, 24, 32, 5, 24, 20, 32, 24, 32, 32, 32}};
/// The opposite of one or two directions; the complement of any other set.
inline constexpr nibble_table_t ribi_backward{{15, 4, 8, 12, 1, 5, 9, 8, 2, 6, 10, 4, 3, 2, 1, 0}};
/// The whole straight line of a single direction or straight set; nothing for any other set.
inline constexpr nibble_table_t ribi_doubled{{0, 5, 10, 0, 5, 5, 0, 0, 10, 0, 10, 0, 0, 0, 0, 0}};
/// The directions that may stay beside a set.
inline constexpr nibble_table_t ribi_keep_mask{{15, 11, 7, 3, 14, 0, 6, 0, 13, 9, 0, 0, 12, 0, 0, 0}};
/// Both ways at once: the direction in which a single slope rises, and the slope that rises in a single direction.
inline constexpr nibble_table_t ribi_slope_table{{0, 12, 6, 4, 3, 15, 2, 6, 9, 8, 15, 12, 1, 9, 3, 0}};
/// The slope that falls in a single direction.
inline constexpr nibble_table_t slope_from_ribi_table{{0, 3, 9, 0, 12, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0}};
/// The vehicle image for a direction of travel; they come in the order S, W, SW, SE, N, E, NE, NW.
inline constexpr nibble_table_t ribi_to_dir{{0, 4, 5, 6, 0, 0, 3, 0, 1, 7, 0, 0, 2, 0, 0, 0}};

/// The order in which loops visit the neighbours of a square.
inline constexpr std::array<ribi_t, 4> ribi_nsow{RIBI_NORTH, RIBI_SOUTH, RIBI_EAST, RIBI_WEST};
inline constexpr std::array<ribi_t, 4> layout_to_ribi{RIBI_SOUTH, RIBI_EAST, RIBI_NORTH, RIBI_WEST};

constexpr bool ribi_is_single(ribi_t ribi) {
    return (ribi_kind[ribi] & RIBI_KIND_SINGLE) != 0;
}
/// North, south or both.
constexpr bool ribi_is_north_south(ribi_t ribi) {
    return (ribi_kind[ribi] & RIBI_KIND_NORTH_SOUTH) != 0;
}
/// East, west or both.
constexpr bool ribi_is_east_west(ribi_t ribi) {
    return (ribi_kind[ribi] & RIBI_KIND_EAST_WEST) != 0;
}
/// A single direction or two opposite ones.
constexpr bool ribi_is_straight(ribi_t ribi) {
    return ribi_doubled[ribi] != RIBI_NONE;
}
constexpr bool ribi_is_curve(ribi_t ribi) {
    return (ribi_kind[ribi] & RIBI_KIND_CURVE) != 0;
}
constexpr bool ribi_is_two_way(ribi_t ribi) {
    return (ribi_kind[ribi] & RIBI_KIND_TWO_WAY) != 0;
}
/// Three or four directions.
constexpr bool ribi_is_junction(ribi_t ribi) {
    return (ribi_kind[ribi] & RIBI_KIND_JUNCTION) != 0;
}

/// A quarter turn with the map: north becomes east.
constexpr ribi_t ribi_rotate90(ribi_t ribi) {
    return ((ribi << 1) | ((ribi & RIBI_WEST) >> 3)) & RIBI_ALL;
}

/// A diagonal difference gives two directions, none gives none.
constexpr ribi_t ribi_from_koord(koord difference) {
    const ribi_t along_x = difference.x < 0 ? RIBI_WEST : difference.x > 0 ? RIBI_EAST : RIBI_NONE;
    const ribi_t along_y = difference.y < 0 ? RIBI_NORTH : difference.y > 0 ? RIBI_SOUTH : RIBI_NONE;
    return along_x | along_y;
}

constexpr ribi_t ribi_between(koord from, koord to) {
    return ribi_from_koord(to - from);
}
constexpr ribi_t ribi_between(koord3d from, koord3d to) {
    return ribi_between(from.get_2d(), to.get_2d());
}

/// The sum of the unit steps of a set: opposite directions cancel.
constexpr koord koord_from_ribi(ribi_t ribi) {
    const auto step = [ribi](ribi_t direction) { return (ribi & direction) != 0 ? 1 : 0; };
    return {step(RIBI_EAST) - step(RIBI_WEST), step(RIBI_SOUTH) - step(RIBI_NORTH)};
}

/// Whether two directions of travel lie at right angles.
constexpr bool ribi_is_crossing_pair(ribi_t a, ribi_t b) {
    if (ribi_is_straight(b)) {
        return (ribi_doubled[a] | ribi_doubled[b]) == RIBI_ALL;
    }
    // The four diagonals are the multiples of three.
    return a != b && (b - a) % 3 == 0;
}

/// The bits of `slope_flags`.
inline constexpr uint8_t SLOPE_FLAG_NORTH_SOUTH = 1;
inline constexpr uint8_t SLOPE_FLAG_EAST_WEST = 2;
inline constexpr uint8_t SLOPE_FLAG_SINGLE = 4;

inline constexpr nibble_table_t slope_flags{{3, 0, 0, 5, 0, 0, 6, 0, 0, 6, 0, 0, 5, 0, 0, 3}};

/// Raised on exactly one side.
constexpr bool slope_is_single(slope_t slope) {
    return (slope_flags[slope] & SLOPE_FLAG_SINGLE) != 0;
}
constexpr bool slope_allows_north_south(slope_t slope) {
    return (slope_flags[slope] & SLOPE_FLAG_NORTH_SOUTH) != 0;
}
constexpr bool slope_allows_east_west(slope_t slope) {
    return (slope_flags[slope] & SLOPE_FLAG_EAST_WEST) != 0;
}
/// Level or a single slope: a way may run on it.
constexpr bool slope_is_buildable(slope_t slope) {
    return slope_allows_north_south(slope) || slope_allows_east_west(slope);
}

/// Flat for anything but a single slope.
constexpr slope_t opposite_slope(slope_t slope) {
    return slope_is_single(slope) ? SLOPE_ALL_RAISED - slope : SLOPE_FLAT;
}

/// The slope that rises along a difference on one axis; flat for any other difference.
constexpr slope_t slope_from_koord(koord difference) {
    const ribi_t direction = ribi_from_koord(difference);
    return ribi_is_single(direction) ? ribi_slope_table[direction] : SLOPE_FLAT;
}

/// The unit step up a single slope; none for any other slope.
constexpr koord koord_from_slope(slope_t slope) {
    return slope_is_single(slope) ? koord_from_ribi(ribi_slope_table[slope]) : koord();
}

/// A quarter turn with the map: the north-west corner becomes the north-east one.
constexpr slope_t slope_rotate90(slope_t slope) {
    return ((slope >> 1) | ((slope & SLOPE_CORNER_SW) << 3)) & SLOPE_ALL_RAISED;
}
