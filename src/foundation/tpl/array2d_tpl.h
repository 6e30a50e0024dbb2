/*
 * Keeps a grid in one flat vector: access by coordinates goes through a single bounds check that
 * also computes the index, while iteration and filling run straight over the storage.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/utils/log.h"

/// A two-dimensional array of a fixed size, stored row by row, whose every access is checked.
template <typename T>
class array2d_tpl {
public:
    array2d_tpl() = default;
    // Widening `width` first makes the product a `size_t` instead of a 32-bit value. The cells
    // start value-initialised.
    array2d_tpl(uint32_t width, uint32_t height) : data(size_t{width} * height), width(width), height(height) {}

    uint32_t get_width() const { return width; }
    uint32_t get_height() const { return height; }

    T& at(uint32_t x, uint32_t y) { return data[checked(x, y)]; }
    const T& at(uint32_t x, uint32_t y) const { return data[checked(x, y)]; }

    T* begin() { return data.data(); }
    T* end() { return data.data() + data.size(); }
    const T* begin() const { return data.data(); }
    const T* end() const { return data.data() + data.size(); }

    void fill(const T& value) { std::fill(data.begin(), data.end(), value); }

private:
    size_t checked(uint32_t x, uint32_t y) const {
        if (x >= width || y >= height) [[unlikely]] {
            dbg->fatal("array2d_tpl<T>::at()", "index out of bounds: (%d,%d) not in (0..%d, 0..%d)", x, y, width - 1,
                       height - 1);
        }
        // With a width of 10, (3, 2) gives 3 + 2 * 10 = 23.
        return x + size_t{y} * width;
    }

    std::vector<T> data;
    uint32_t width = 0;
    uint32_t height = 0;
};
