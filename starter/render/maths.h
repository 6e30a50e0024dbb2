#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

constexpr float PI = 3.14159265F;

/// Half the side of a map square in model units. Heights are in pixels.
constexpr float HALF_TILE = 16;
constexpr float TILE = 2 * HALF_TILE;
constexpr float HEIGHT_STEP = 16;

/// A point or direction: x runs east, y south, z up. The origin is the middle of a square.
struct vec3_t {
    float x = 0;
    float y = 0;
    float z = 0;
};

inline vec3_t operator+(vec3_t a, vec3_t b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline vec3_t operator-(vec3_t a, vec3_t b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline vec3_t operator*(vec3_t a, float factor) {
    return {a.x * factor, a.y * factor, a.z * factor};
}
inline float dot(vec3_t a, vec3_t b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline vec3_t cross(vec3_t a, vec3_t b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(vec3_t a) {
    return std::sqrt(dot(a, a));
}
inline vec3_t unit(vec3_t a) {
    return a * (1 / std::max(length(a), 1e-6F));
}
inline float radians(float degrees) {
    return degrees * PI / 180;
}

/// The remainder of value / period, never negative.
inline float wrap(float value, float period) {
    return value - period * std::floor(value / period);
}
inline bool between(float value, float low, float high) {
    return value >= low && value < high;
}

/// Rises smoothly from 0 at `low` to 1 at `high`.
inline float ramp(float value, float low, float high) {
    const float t = std::clamp((value - low) / (high - low), 0.0F, 1.0F);
    return t * t * (3 - 2 * t);
}

/// A fixed pseudo-random number in [0, 1) for a lattice point. The mixing wraps around on purpose.
inline float scatter(int a, int b = 0, int c = 0) {
    uint32_t bits = uint32_t(a) * 0x9E3779B1U + uint32_t(b) * 0x85EBCA77U + uint32_t(c) * 0xC2B2AE3DU + 0x27D4EB2FU;
    bits = (bits ^ (bits >> 15)) * 0x2C1B3C6DU;
    bits = (bits ^ (bits >> 12)) * 0x297A2D39U;
    return float((bits ^ (bits >> 15)) >> 8) / float(1 << 24);
}

inline int cell(float value) {
    return int(std::floor(value));
}

/// One value in [0, 1) for each cube of the given size.
inline float grain(vec3_t at, float size) {
    return scatter(cell(at.x / size), cell(at.y / size), cell(at.z / size));
}

/// Smooth noise in [0, 1) that repeats after `period` lattice cells, so that squares join without a seam.
inline float tiling_noise(float x, float y, int period, int seed) {
    const auto corner = [&](int dx, int dy) {
        return scatter(int(wrap(float(cell(x) + dx), float(period))), int(wrap(float(cell(y) + dy), float(period))),
                       seed);
    };
    const float across = ramp(wrap(x, 1), 0, 1);
    return std::lerp(std::lerp(corner(0, 0), corner(1, 0), across), std::lerp(corner(0, 1), corner(1, 1), across),
                     ramp(wrap(y, 1), 0, 1));
}

/// A colour with channels from 0 to 255.
struct rgb_t {
    float r = 0;
    float g = 0;
    float b = 0;

    constexpr rgb_t() = default;
    constexpr rgb_t(float red, float green, float blue) : r(red), g(green), b(blue) {}
    /// From 0xRRGGBB.
    constexpr rgb_t(int hex) : r(float(hex >> 16 & 255)), g(float(hex >> 8 & 255)), b(float(hex & 255)) {}
};

inline rgb_t operator+(rgb_t a, rgb_t b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline rgb_t operator*(rgb_t a, float factor) {
    return {a.r * factor, a.g * factor, a.b * factor};
}
inline rgb_t mix(rgb_t from, rgb_t to, float share) {
    return from * (1 - share) + to * share;
}
