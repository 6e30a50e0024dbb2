/*
 * Produces offsets from near to far for a search around a square, without storing or sorting them.
 * The base class remembers for each column how far it has got, lets best_column() choose the
 * nearest open point and emits its mirror images through the phases. The rectangle version takes
 * these points as a base and shifts them by the rectangle's size, sliding along an edge when the
 * point lies on an axis. Both keep their place between calls, so a new search needs reset() or a
 * new object.
 */
#include "economy/pos_liste.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int16_t EXHAUSTED = -1;
constexpr int16_t LAST_PHASE = 4;
constexpr int16_t FIRST_WESTERN_PHASE = 3;

} // namespace

// The sum is formed as int, so a radius of 32767 is clamped instead of overflowing. A negative
// radius still gives one column, which reset() and the first step need.
pos_liste_t::pos_liste_t(int16_t radius)
    : max_columns(static_cast<int16_t>(std::clamp(radius + 1, 1, int{std::numeric_limits<int16_t>::max()}))),
      columns(max_columns) {}

void pos_liste_t::reset() {
    used_columns = 1;
    // Further columns are set to 0 when they are opened, so clearing the first one is enough.
    columns[0] = 0;
    current = 0;
    phase = 0;
}

// EXHAUSTED means either that no open column has a point left or that a new column should be
// opened first; next_offset() tells the two apart by used_columns.
int16_t pos_liste_t::best_column() const {
    int16_t best = EXHAUSTED;
    int32_t best_distance = std::numeric_limits<int32_t>::max();
    for (int16_t i = 0; i < used_columns; ++i) {
        const int32_t distance = columns[i] * columns[i] + i * i;
        if (columns[i] < used_columns && distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    // The first point of a new column lies used_columns away. With four columns open and (3, 3)
    // next, 18 is more than 16, so column 4 is opened first if the radius allows it.
    const bool new_column_is_nearer = used_columns < max_columns && best_distance > used_columns * used_columns;
    return new_column_is_nearer ? EXHAUSTED : best;
}

bool pos_liste_t::next_offset(koord& offset) {
    if (current == EXHAUSTED) {
        return false;
    }
    // Phases 1 to 4 stand for (x, y), (x, -y), (-x, y) and (-x, -y). After the fourth the column
    // moves on by one. The list starts with (0, 0), (0, 1), (0, -1), (1, 0), (-1, 0).
    if (phase++ == LAST_PHASE) {
        phase = 1;
        ++columns[current];
        current = best_column();
        if (current == EXHAUSTED && used_columns < max_columns) {
            columns[used_columns++] = 0;
            current = best_column();
        }
        if (current == EXHAUSTED) {
            return false;
        }
    }

    // A point on an axis is its own mirror image.
    if (phase == 1 && current == 0) {
        phase = FIRST_WESTERN_PHASE;
    }
    if (phase % 2 == 1 && columns[current] == 0) {
        ++phase;
    }
    current_offset(offset);
    return true;
}

void pos_liste_t::current_offset(koord& offset) const {
    if (current == EXHAUSTED || phase == 0) {
        return;
    }
    offset.x = phase < FIRST_WESTERN_PHASE ? current : -current;
    offset.y = phase % 2 == 1 ? columns[current] : -columns[current];
}

pos_liste_wh_t::pos_liste_wh_t(int16_t radius, int16_t width, int16_t height)
    : pos_liste_t(radius), b(width), h(height) {}

void pos_liste_wh_t::reset(int16_t width, int16_t height) {
    pos_liste_t::reset();
    b = width;
    h = height;
    dx = 0;
    dy = 0;
}

bool pos_liste_wh_t::next_offset(koord& offset) {
    // Each call starts from the unshifted base point again, as the offset handed out last already
    // contains a shift.
    current_offset(offset);

    // For a 2 x 3 rectangle the first call gives (-1, -2); this branch goes on with (0, -2), (-1,
    // -1), (0, -1), (-1, 0) and (0, 0), which makes all six placements.
    if (offset == koord(0, 0) && (dx > 0 || dy > 0)) {
        // The placements that hold the start square.
        if (dx > 0) {
            --dx;
        } else {
            --dy;
            dx = b - 1;
        }
        offset = koord(-dx, -dy);
    } else if (dx > 0) {
        --dx;
        offset.x -= dx;
        offset.y -= offset.y <= 0 ? h - 1 : 0;
    } else if (dy > 0) {
        --dy;
        offset.y -= dy;
        offset.x -= offset.x <= 0 ? b - 1 : 0;
    } else if (pos_liste_t::next_offset(offset)) {
        // A point on an axis starts a slide along that edge.
        dy = offset.y == 0 ? h - 1 : 0;
        dx = offset.x == 0 ? b - 1 : 0;
        offset.y -= offset.y <= 0 ? h - 1 : 0;
        offset.x -= offset.x <= 0 ? b - 1 : 0;
    } else {
        return false;
    }
    return true;
}
