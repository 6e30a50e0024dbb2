#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "map/boden/grund.h"

/// Remembers which grounds a search has visited: one bit per square for surface grounds, a set for the rare others.
/// The world owns the one that the route searches share. A null ground is never marked.
class tile_marker_t {
public:
    tile_marker_t() = default;
    tile_marker_t(int width, int height) { init(width, height); }

    /// Sizes the marker for a map and leaves it clear.
    void init(int map_width, int map_height);
    void clear();

    void mark(const grund_t* ground) {
        if (ground && ground->ist_karten_boden()) {
            const size_t bit = bit_of(*ground);
            bits[bit / 8] |= static_cast<uint8_t>(1 << bit % 8);
        } else if (ground) {
            others.insert(ground);
        }
    }

    bool is_marked(const grund_t* ground) const {
        if (ground && ground->ist_karten_boden()) {
            const size_t bit = bit_of(*ground);
            return bits[bit / 8] >> bit % 8 & 1;
        }
        return others.contains(ground);
    }

private:
    size_t bit_of(const grund_t& ground) const { return ground.get_pos().y * width + ground.get_pos().x; }

    std::vector<uint8_t> bits;
    size_t width = 0;
    std::unordered_set<const grund_t*> others;
};
