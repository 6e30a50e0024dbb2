#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/dataobj/koord.h"
#include "foundation/utils/log.h"

/// A matrix in compressed rows that stores only its cells other than 0, at most 65535 of them.
template <typename T = uint8_t>
class sparse_matrix_tpl {
public:
    struct cell_t {
        koord pos;
        T value;
    };

    explicit sparse_matrix_tpl(koord size) : size(size), row_ptr(size.y + 1) {}

    koord get_size() const { return size; }
    uint16_t get_nonzero_count() const { return row_ptr.back(); }

    /// 0 for a position outside the matrix.
    T get(koord pos) const {
        if (!is_inside(pos)) {
            return 0;
        }
        const uint16_t index = place_of(pos);
        return holds(index, pos) ? data[index] : 0;
    }

    /// Storing 0 removes the cell.
    void set(koord pos, T value) {
        KRV_ASSERT(is_inside(pos));
        const uint16_t index = place_of(pos);
        if (!holds(index, pos)) {
            if (value != 0) {
                data.insert(data.begin() + index, value);
                col_ind.insert(col_ind.begin() + index, pos.x);
                shift_rows_after(pos.y, +1);
            }
        } else if (value != 0) {
            data[index] = value;
        } else {
            data.erase(data.begin() + index);
            col_ind.erase(col_ind.begin() + index);
            shift_rows_after(pos.y, -1);
        }
    }

    /// The n-th stored cell in row order; 0 at the invalid position when there are not so many.
    cell_t get_nonzero(uint16_t n) const {
        if (n >= get_nonzero_count()) {
            return {koord::invalid, 0};
        }
        const auto row = std::upper_bound(row_ptr.begin(), row_ptr.end(), n) - row_ptr.begin() - 1;
        return {koord(col_ind[n], static_cast<int>(row)), data[n]};
    }

    /// Also releases the memory of the cells.
    void clear() { *this = sparse_matrix_tpl(size); }

    /// Makes room for `capacity` cells.
    void resize(uint16_t capacity) {
        data.reserve(capacity);
        col_ind.reserve(capacity);
    }

private:
    bool is_inside(koord pos) const { return pos.x >= 0 && pos.y >= 0 && pos.x < size.x && pos.y < size.y; }

    /// The index at which the cell is stored, or would be.
    uint16_t place_of(koord pos) const {
        const auto first = col_ind.begin();
        return static_cast<uint16_t>(std::lower_bound(first + row_ptr[pos.y], first + row_ptr[pos.y + 1], pos.x) -
                                     first);
    }

    bool holds(uint16_t index, koord pos) const { return index < row_ptr[pos.y + 1] && col_ind[index] == pos.x; }

    void shift_rows_after(int row, int cells) {
        for (int later = row + 1; later <= size.y; ++later) {
            row_ptr[later] += cells;
        }
    }

    koord size;
    std::vector<T> data;
    std::vector<uint16_t> col_ind;
    /// Row r holds the stored cells from `row_ptr[r]` up to `row_ptr[r + 1]`.
    std::vector<uint16_t> row_ptr;
};
