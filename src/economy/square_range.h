#pragma once

#include <algorithm>

#include "foundation/dataobj/koord.h"

/// The squares of a rectangle, row by row, for range-for. Both corners belong to it; it may reach off the map.
class square_range_t {
public:
    class iterator_t {
    public:
        iterator_t(const square_range_t& range, int row) : left(range.left), right(range.right), x(left), y(row) {}

        koord operator*() const { return {x, y}; }
        bool operator!=(const iterator_t& other) const { return y != other.y; }
        iterator_t& operator++() {
            if (++x > right) {
                x = left;
                ++y;
            }
            return *this;
        }

    private:
        int left;
        int right;
        int x;
        int y;
    };

    square_range_t(koord from, koord to) : left(from.x), top(from.y), right(to.x), bottom(to.y) {}

    /// Every square at most `radius` away from `centre` along both axes.
    static square_range_t around(koord centre, int radius) {
        return {centre - koord(radius, radius), centre + koord(radius, radius)};
    }
    static square_range_t of_size(koord origin, koord size) { return {origin, origin + size - koord(1, 1)}; }

    iterator_t begin() const { return {*this, top}; }
    iterator_t end() const { return {*this, left <= right && top <= bottom ? bottom + 1 : top}; }

    /// Grows just enough to take in the other range too.
    void extend(const square_range_t& other) {
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
    }

    bool contains(koord pos) const { return pos.x >= left && pos.x <= right && pos.y >= top && pos.y <= bottom; }
    bool is_on_border(koord pos) const { return pos.x == left || pos.x == right || pos.y == top || pos.y == bottom; }

private:
    int left;
    int top;
    int right;
    int bottom;
};
