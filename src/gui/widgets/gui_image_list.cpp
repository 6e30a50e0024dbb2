/*
 * Lays cells out in a grid and turns pointer positions back into cell indices. The column and row
 * counts follow from the component's size and the cell size; draw and index_at both use them, so
 * their formulas must stay inverses of each other. The cell vector is only referred to and is read
 * afresh at each call: it must outlive the list, and when its length changes, recalc_size has to
 * be called to fit the height.
 */
#include "gui/widgets/gui_image_list.h"

#include <algorithm>
#include <string>

#include "display/krvgraph16.h"

namespace {

constexpr int BAR_HEIGHT = 4;

void draw_outlined_number(int x, int y, int number) {
    const std::string text = std::to_string(number);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            display_text_clip(x + dx, y + dy, text, COLOR_BLACK);
        }
    }
    display_text_clip(x, y, text, COLOR_WHITE);
}

// At least 1, so that callers can divide by it. A length of 200 with cells of 60 gives (200 - 8) /
// 60 = 3.
int cells_within(int length, int cell_length) {
    return std::max((length - 2 * gui_image_list_t::BORDER) / std::max(cell_length, 1), 1);
}

} // namespace

int gui_image_list_t::columns() const {
    return cells_within(get_size().x, grid.x);
}

int gui_image_list_t::rows() const {
    return cells_within(get_size().y, grid.y);
}

void gui_image_list_t::recalc_size() {
    // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows. An empty list keeps one row.
    const int needed_rows = std::max((static_cast<int>(images->size()) + columns() - 1) / columns(), 1);
    set_size({get_size().x, needed_rows * grid.y + 2 * BORDER});
}

int gui_image_list_t::index_at(koord offset, int x, int y) const {
    x -= offset.x + get_pos().x + BORDER;
    y -= offset.y + get_pos().y + BORDER;
    if (grid.x <= 0 || grid.y <= 0 || x < 0 || y < 0 || x >= get_size().x - 2 * BORDER ||
        y >= get_size().y - 2 * BORDER) {
        return -1;
    }
    const int column = x / grid.x;
    const int row = y / grid.y;
    // The space left over after the last whole cell of a line is not the start of the next line.
    if (use_rows ? column >= columns() : row >= rows()) {
        return -1;
    }
    // With 3 columns, column 1 of row 2 is cell 7 when filling by rows.
    const int index = use_rows ? column + row * columns() : row + column * rows();
    return static_cast<size_t>(index) < images->size() && (*images)[index].image != NO_IMAGE ? index : -1;
}

void gui_image_list_t::infowin_event(const ui_event_t* ev) {
    if (ev->is_left_press()) {
        // The event is already relative to the list's corner, so the negated position cancels the
        // one that index_at takes off.
        if (const int index = index_at(-get_pos(), ev->mx, ev->my); index >= 0) {
            call_listeners(index);
        }
    }
}

void gui_image_list_t::draw_cell(const cell_t& cell, int x, int y, bool highlighted) const {
    const int half = grid.x / 2;
    const int bar_y = y + grid.y - BAR_HEIGHT - 1;
    if (cell.left_color != NO_BAR) {
        display_fill_rect_clip(x + 1, bar_y, half - 1, BAR_HEIGHT, cell.left_color);
    }
    if (cell.right_color != NO_BAR) {
        display_fill_rect_clip(x + half, bar_y, grid.x - half - 1, BAR_HEIGHT, cell.right_color);
    }
    if (highlighted) {
        display_bevel_box_clip(x, y, grid.x, grid.y, COLOR_HIGHLIGHT, COLOR_SHADOW);
    }
    display_gui_image(cell.image, x + placement.x, y + placement.y, player_nr);
    if (cell.count > 0) {
        draw_outlined_number(x + 2, y - 2, cell.count);
    }
}

void gui_image_list_t::draw(koord offset) {
    const koord corner = offset + get_pos() + koord(BORDER, BORDER);
    const int pointed = index_at(offset, display_get_pointer_x(), display_get_pointer_y());
    for (int i = 0; i < static_cast<int>(images->size()); ++i) {
        const int column = use_rows ? i % columns() : i / rows();
        const int row = use_rows ? i / columns() : i % rows();
        // A skipped cell still takes up its place, so the others keep their positions.
        if (const cell_t& cell = (*images)[i]; cell.count >= 0) {
            draw_cell(cell, corner.x + column * grid.x, corner.y + row * grid.y, i == pointed);
        }
    }
}
