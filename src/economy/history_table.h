#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

/// The figures of the last twelve months or years, one row per period; row 0 is the running one.
/// The rows lie back to back, so a chart reads a column from data() with a stride of COLUMNS.
template <size_t COLUMNS>
class history_table_t {
public:
    static constexpr size_t ROWS = 12;

    int64_t& at(size_t row, size_t column) { return values[row * COLUMNS + column]; }
    int64_t at(size_t row, size_t column) const { return values[row * COLUMNS + column]; }

    /// A figure of the running period.
    int64_t& operator[](size_t column) { return values[column]; }
    int64_t operator[](size_t column) const { return values[column]; }

    const int64_t* data() const { return values.data(); }

    /// Starts a new, empty period and drops the oldest.
    void roll() {
        std::shift_right(values.begin(), values.end(), COLUMNS);
        std::fill_n(values.begin(), COLUMNS, 0);
    }

    void clear() { values.fill(0); }

    /// Saves or loads column by column, the oldest period first.
    template <class stream_t>
    void rdwr_columns(stream_t& file, size_t first = 0, size_t last = COLUMNS - 1) {
        for (size_t column = first; column <= last; ++column) {
            for (size_t row = ROWS; row-- > 0;) {
                file.rdwr_amount(at(row, column));
            }
        }
    }

private:
    std::array<int64_t, ROWS * COLUMNS> values{};
};
