/*
 * Draws lists of equally high rows, turns mouse positions into row numbers, and sets up the window
 * that scrolls and sorts such a list. Drawing and clicking both drop removed rows first, so that
 * no row is used whose object is gone.
 */
#include "gui/info/place_list.h"

#include "display/krvgraph16.h"
#include "gui/info/info_helpers.h"

namespace {

constexpr int LIST_WIDTH = 210;
/// Sizes on the screen have 16 bits.
constexpr int MAX_LIST_HEIGHT = 32000;

} // namespace

void text_list_t::draw(koord offset) {
    drop_removed_rows();
    const int count = std::min(static_cast<int>(get_row_count()), MAX_LIST_HEIGHT / ROW_HEIGHT);
    set_size({LIST_WIDTH, count * ROW_HEIGHT});

    const koord top = offset + get_pos();
    const clip_rect_t clip = display_clip_rect_get();
    // Starts at the first row that reaches into the clip area: with the list's top 30 above it, 30
    // / 12 gives row 2. A list that begins lower down starts at row 0.
    for (int row = std::max((clip.y - top.y) / ROW_HEIGHT, 0); row < count && top.y + row * ROW_HEIGHT < clip.yy;
         ++row) {
        draw_row(row, top + koord(0, row * ROW_HEIGHT));
    }
}

void place_list_t::draw_row(size_t row, koord at) const {
    draw_position_arrow(at + koord(2, 0), row == pressed_row);
    draw_entry(row, at);
}

void place_list_t::infowin_event(const ui_event_t* ev) {
    // Any event releases the arrow; only a button held on it presses it again below.
    pressed_row = NO_ROW;
    if (ev->kind == EV_WINDOW || ev->cy < 0) {
        return;
    }
    drop_removed_rows();
    const size_t row = ev->cy / ROW_HEIGHT;
    if (row >= get_row_count()) {
        return;
    }
    const bool is_on_arrow = 0 < ev->cx && ev->cx <= TEXT_X;
    if (ev->is_right_release() || (ev->is_left_release() && is_on_arrow)) {
        show_place(row);
    } else if (ev->is_left_release()) {
        open_info(row);
    } else if (ev->button_state != 0 && is_on_arrow) {
        pressed_row = row;
    }
}

sorted_list_frame_t::sorted_list_frame_t(const char* title, std::unique_ptr<text_list_t> rows, list_order_t& order,
                                         std::span<const char* const> sort_keys, koord list_pos)
    : gui_frame_t(title), list(std::move(rows)), pane(list.get()),
      sort_buttons(*this, order, {sort_keys}, buttons_y(list_pos), [this] { list->rebuild(); }) {
    list->rebuild();
    pane.set_pos(list_pos);
    pane.set_show_scroll_x(false);
    add_komponente(&pane);

    set_min_windowsize(USUAL_SIZE);
    set_resizemode(resize_mode_t::BOTH);
    set_windowsize(USUAL_SIZE);
    // Gives the pane its first size, without any change to the window.
    sorted_list_frame_t::resize({0, 0});
}

void sorted_list_frame_t::resize(koord delta) {
    gui_frame_t::resize(delta);
    fill_rest_of_window(*this, pane);
}
