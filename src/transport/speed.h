#pragma once

#include <cstdint>

// Speeds and distances of everything that moves. Descriptions and ways speak km/h; vehicles use a finer unit in
// which speed times milliseconds gives a distance in 1/4096 of a step.

constexpr int32_t SPEED_UNLIMITED = (1 << 27) - 1;

/// A step, the smallest visible move, is 1 << DISTANCE_SHIFT distance units.
constexpr int DISTANCE_SHIFT = 12;
constexpr uint32_t DISTANCE_PER_STEP = 1u << DISTANCE_SHIFT;
constexpr int STEPS_PER_TILE = 256;

/// Vehicle lengths are counted in sixteenths of a tile.
constexpr int LENGTH_UNITS_PER_TILE = 16;
constexpr int STEPS_PER_LENGTH_UNIT = STEPS_PER_TILE / LENGTH_UNITS_PER_TILE;

constexpr int32_t speed_to_kmh(int32_t speed) {
    return static_cast<int32_t>((int64_t{speed} * 80 + 511) >> 10);
}

constexpr int32_t kmh_to_speed(int32_t kmh) {
    return static_cast<int32_t>(int64_t{kmh} * 1024 / 80);
}
