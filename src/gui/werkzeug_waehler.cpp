/*
 * Lays a toolbar's tools out in rows and turns a click on one into the active player's choice of
 * tool. add_tool appends to the list and works out the number of columns anew. The window's size,
 * the drawing and the search for the tool under a point all derive from that number and the cell
 * size, which keeps them in agreement. reset empties the palette before it is filled again.
 */
#include "gui/werkzeug_waehler.h"

#include "display/events.h"
#include "display/krvgraph16.h"
#include "gui/krvwin.h"
#include "world/krvworld.h"

#include <algorithm>

namespace {

/// Cells that a palette leaves free across the screen before it breaks into rows.
constexpr int SPARE_COLUMNS = 2;

int divide_rounding_up(int value, int divisor) {
    return (value + divisor - 1) / divisor;
}

} // namespace

std::unique_ptr<tool_palette_t> create_tool_palette(karte_t* welt, const std::string& title,
                                                    const std::string& help_file, koord icon_size, bool allow_break,
                                                    magic_t magic) {
    return std::make_unique<werkzeug_waehler_t>(welt, title, help_file, icon_size, allow_break, magic);
}

werkzeug_waehler_t::werkzeug_waehler_t(karte_t* welt, std::string title, std::string help_file, koord grid,
                                       bool allow_break, magic_t magic)
    : welt(welt), title(std::move(title)), help_file(std::move(help_file)), grid(grid), allow_break(allow_break),
      magic(magic) {}

void werkzeug_waehler_t::reset(karte_t* world) {
    welt = world;
    tools.clear();
    // Without columns tool_at finds nothing and get_windowsize skips its division.
    columns = 0;
    welt->set_dirty();
}

void werkzeug_waehler_t::add_tool(werkzeug_t* tool) {
    // A separator stays in even without an icon; other tools are left out if they have none for
    // the player active at this moment.
    if (tool != werkzeug_t::separator() && tool->icon_for_player(welt->get_active_player()) == NO_IMAGE) {
        return;
    }
    tools.push_back(tool);
    const int count = static_cast<int>(tools.size());
    const int max_columns = std::max(1, display_get_width() / grid.x - SPARE_COLUMNS);
    // With a screen of 1024 and cells of 32, max_columns is 30. 45 tools then take 45 / 30 + 1 = 2
    // rows, which gives 23 columns, so the rows are nearly even instead of 30 and 15.
    columns = allow_break && count > max_columns ? divide_rounding_up(count, count / max_columns + 1) : count;
}

bool werkzeug_waehler_t::is_open() const {
    return is_window_open(magic);
}

void werkzeug_waehler_t::show() {
    create_window_default_pos(*this, WINDOW_PLAIN | WINDOW_STACK_LEFT, magic);
}

void werkzeug_waehler_t::close() {
    destroy_window_by_magic(magic);
}

koord werkzeug_waehler_t::get_windowsize() const {
    const int rows = columns > 0 ? divide_rounding_up(static_cast<int>(tools.size()), columns) : 0;
    return {grid.x * std::max(1, columns), grid.y * rows + TITLE_BAR_HEIGHT};
}

werkzeug_t* werkzeug_waehler_t::tool_at(int x, int y) const {
    // Negative x is caught first, because division rounds towards zero and would put -5 into
    // column 0.
    if (x < 0 || x / grid.x >= columns || y < TITLE_BAR_HEIGHT) {
        return nullptr;
    }
    // With 10 columns, column 2 of row 1 is index 12. The last row may be short, hence the check
    // against the size.
    const size_t index = x / grid.x + (y - TITLE_BAR_HEIGHT) / grid.y * columns;
    return index < tools.size() ? tools[index] : nullptr;
}

// The free cells after the last tool do not count as part of the window.
bool werkzeug_waehler_t::is_hit(int x, int y) {
    const bool is_on_title_bar = x >= 0 && x < get_windowsize().x && y >= 0 && y < TITLE_BAR_HEIGHT;
    return is_on_title_bar || tool_at(x, y) != nullptr;
}

void werkzeug_waehler_t::infowin_event(const ui_event_t* ev) {
    werkzeug_t* tool = nullptr;
    if (ev->is_left_release()) {
        tool = tool_at(ev->mx, ev->my);
    } else if (ev->is_window_closing()) {
        // Closing the palette selects the query tool in place of the one chosen before.
        tool = werkzeug_t::general_tools[TOOL_QUERY];
    }
    if (tool != nullptr && welt->get_active_player() != nullptr) {
        welt->set_tool(tool, welt->get_active_player());
    }
}

void werkzeug_waehler_t::draw_cell(const werkzeug_t* tool, koord at) const {
    const image_id_t icon = tool->icon_for_player(welt->get_active_player());
    if (icon == NO_IMAGE) {
        display_fill_rect_clip(at.x, at.y, grid.x, grid.y, COLOR_BAR);
        display_bevel_box_clip(at.x, at.y, grid.x, grid.y, COLOR_HIGHLIGHT, COLOR_SHADOW);
    } else {
        display_gui_image(icon, at.x, at.y);
        tool->paint_over_icon(welt, at);
    }
}

void werkzeug_waehler_t::draw(koord pos, koord) {
    if (welt->get_active_player() == nullptr) {
        return;
    }
    for (int i = 0; i < static_cast<int>(tools.size()); ++i) {
        // columns is at least 1 here, since add_tool set it when the list got its first entry.
        draw_cell(tools[i], pos + koord(i % columns * grid.x, TITLE_BAR_HEIGHT + i / columns * grid.y));
    }
    const koord pointer(display_get_pointer_x(), display_get_pointer_y());
    if (const werkzeug_t* const tool = tool_at(pointer.x - pos.x, pointer.y - pos.y)) {
        set_tooltip_at_pointer(tool->tooltip_text(welt->get_active_player()));
    }
}
