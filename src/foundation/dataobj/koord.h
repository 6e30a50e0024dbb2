#pragma once

#include <array>
#include <cstdint>

class loadsave_t;
template <typename T>
class vector_tpl;

/// The position of a map square, a difference of two positions, or a point or size on the screen.
/// Arithmetic wraps around at 16 bits.
struct koord {
    int16_t x = 0;
    int16_t y = 0;

    static const koord invalid;
    static const koord north;
    static const koord south;
    static const koord east;
    static const koord west;
    /// The steps to the four neighbours, in the order of `ribi_nsow`.
    static const std::array<koord, 4> nsow;
    /// The steps to all eight neighbours, the four sides first.
    static const std::array<koord, 8> neighbours;

    constexpr koord() = default;
    constexpr koord(int x, int y) : x(static_cast<int16_t>(x)), y(static_cast<int16_t>(y)) {}

    constexpr bool operator==(const koord&) const = default;
    constexpr koord operator+(koord other) const { return {x + other.x, y + other.y}; }
    constexpr koord operator-(koord other) const { return {x - other.x, y - other.y}; }
    constexpr koord operator-() const { return {-x, -y}; }
    constexpr koord operator*(int factor) const { return {x * factor, y * factor}; }
    constexpr koord operator/(int divisor) const { return {x / divisor, y / divisor}; }
    constexpr koord& operator+=(koord other) { return *this = *this + other; }
    constexpr koord& operator-=(koord other) { return *this = *this - other; }

    constexpr bool is_valid() const { return x != -1 || y != -1; }

    static constexpr int manhattan_distance(koord a, koord b) {
        return (a.x > b.x ? a.x - b.x : b.x - a.x) + (a.y > b.y ? a.y - b.y : b.y - a.y);
    }

    /// A quarter turn of a map whose last row was `y_max`. The invalid position is turned like any other.
    constexpr void rotate90(int y_max) { *this = {y_max - y, x}; }

    /// For log lines: the text lasts only for the next few calls.
    const char* to_text() const;

    void rdwr(loadsave_t& file);
};

inline constexpr koord koord::invalid{-1, -1};
inline constexpr koord koord::north{0, -1};
inline constexpr koord koord::south{0, 1};
inline constexpr koord koord::east{1, 0};
inline constexpr koord koord::west{-1, 0};
inline constexpr std::array<koord, 4> koord::nsow{north, south, east, west};
inline constexpr std::array<koord, 8> koord::neighbours{{south, east, north, west, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};

/// Adds `pos`, unless it is there, to positions that are kept in order of their distance from `reference`.
void insert_koord_by_distance(vector_tpl<koord>& positions, koord pos, koord reference);
