#pragma once

// Walking and scaling run-length images. The form is described at image_source_t.

#include <cstdint>
#include <span>
#include <vector>

#include "display/krvgraph16.h"

namespace renderer {

/// Calls `visit(column, pixels, count)` for each run of one row; returns the start of the next row.
template <class word_t, class visitor_t>
inline word_t* walk_row(word_t* row, visitor_t&& visit) {
    int column = *row++;
    while (true) {
        const int count = *row++;
        visit(column, row, count);
        row += count;
        const int gap = *row++;
        if (gap == 0) {
            return row;
        }
        column += count + gap;
    }
}

/// Whether all rows lie within the data and all pixels within the width, so that they can be walked untested.
bool is_well_formed(const image_source_t& image);

struct zoom_factor_t {
    int numerator;
    int denominator;

    constexpr int apply(int length) const { return length * numerator / denominator; }
};

struct scaled_image_t {
    int w;
    int h;
    std::vector<uint16_t> data;
};

/// Averages the source pixels under each new one. Player colours and lights are kept pure.
scaled_image_t scale_image(const uint16_t* data, int w, int h, zoom_factor_t zoom);

} // namespace renderer
