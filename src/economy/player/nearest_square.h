#pragma once

#include <limits>

#include "foundation/dataobj/koord.h"

/// Remembers the nearest of the squares that a search offers; of equally near ones, the first.
class nearest_square_t {
public:
    bool is_beaten_by(int other_distance) const { return other_distance < distance; }

    void offer(koord square, int its_distance) {
        if (is_beaten_by(its_distance)) {
            pos = square;
            distance = its_distance;
        }
    }

    /// Invalid when nothing was offered.
    koord get_pos() const { return pos; }

    /// Leaves `result` alone, and answers false, when nothing was offered.
    bool store_in(koord& result) const {
        result = pos.is_valid() ? pos : result;
        return pos.is_valid();
    }

private:
    koord pos = koord::invalid;
    int distance = std::numeric_limits<int>::max();
};
