#pragma once

#include <cstdint>

#include "foundation/dataobj/koord.h"

/// A map square and a height level: the position of a ground and of everything on it.
struct koord3d {
    int16_t x = 0;
    int16_t y = 0;
    int8_t z = 0;

    static const koord3d invalid;

    constexpr koord3d() = default;
    constexpr koord3d(int x, int y, int z)
        : x(static_cast<int16_t>(x)), y(static_cast<int16_t>(y)), z(static_cast<int8_t>(z)) {}
    constexpr koord3d(koord square, int z) : koord3d(square.x, square.y, z) {}

    constexpr koord get_2d() const { return {x, y}; }
    constexpr bool is_valid() const { return x != -1 || y != -1 || z != -1; }

    constexpr bool operator==(const koord3d&) const = default;
    constexpr koord3d operator+(koord3d other) const { return {x + other.x, y + other.y, z + other.z}; }
    constexpr koord3d operator-(koord3d other) const { return {x - other.x, y - other.y, z - other.z}; }
    constexpr koord3d operator+(koord step) const { return {get_2d() + step, z}; }
    constexpr koord3d operator-(koord step) const { return {get_2d() - step, z}; }
    constexpr koord3d& operator+=(koord3d other) { return *this = *this + other; }
    constexpr koord3d& operator-=(koord3d other) { return *this = *this - other; }
    constexpr koord3d& operator+=(koord step) { return *this = *this + step; }
    constexpr koord3d& operator-=(koord step) { return *this = *this - step; }

    /// A quarter turn of a map whose last row was `y_max`. The invalid position is turned like any other.
    constexpr void rotate90(int y_max) { *this = {y_max - y, x, z}; }

    /// The position as one number, for use as a table key; wraps around on very wide maps.
    constexpr uint32_t pack_key() const {
        constexpr uint32_t ROWS = 8192;
        constexpr uint32_t LEVELS = 64;
        constexpr int LEVEL_ORIGIN = -16;
        const uint32_t level = static_cast<uint32_t>(LEVEL_ORIGIN - z) % LEVELS;
        return (static_cast<uint32_t>(x) * ROWS + static_cast<uint32_t>(y)) * LEVELS + level;
    }

    /// For log lines: the text lasts only for the next few calls.
    const char* to_text() const;

    void rdwr(loadsave_t& file);
};

inline constexpr koord3d koord3d::invalid{-1, -1, -1};
