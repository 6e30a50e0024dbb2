/*
 * Shows a column of equally high text rows, of which a scrollbar picks the visible part. Row
 * positions are not stored: set_selection, infowin_event and draw work them out from the index,
 * LINE_HEIGHT and the scrollbar's offset, so the small pixel offsets in the last two must agree.
 * The list owns its items, and a change to their number or to the list's size goes through
 * adjust_scrollbar to keep the scrollbar in step.
 */
#include "gui/widgets/gui_scrolled_list.h"

#include <algorithm>

#include "display/krvgraph16.h"

namespace {

constexpr int BORDER = 2;
constexpr int SCROLLBAR_SPACE = 13;
constexpr int MIN_HEIGHT = 35;

} // namespace

gui_scrolled_list_t::gui_scrolled_list_t(type_t type) : type(type) {
    adjust_scrollbar();
}

void gui_scrolled_list_t::append_element(std::unique_ptr<scrollitem_t> item) {
    item_list.push_back(std::move(item));
    adjust_scrollbar();
}

void gui_scrolled_list_t::append_text(std::string text, color_t color) {
    append_element(std::make_unique<const_text_scrollitem_t>(std::move(text), color));
}

void gui_scrolled_list_t::clear_elements() {
    item_list.clear();
    adjust_scrollbar();
}

gui_scrolled_list_t::scrollitem_t* gui_scrolled_list_t::get_element(int index) const {
    return index >= 0 && index < get_count() ? item_list[index].get() : nullptr;
}

void gui_scrolled_list_t::remove_invalid_elements() {
    // Runs backwards so that erasing does not shift the items still to be checked.
    for (int i = get_count() - 1; i >= 0; --i) {
        if (item_list[i]->is_valid()) {
            continue;
        }
        item_list.erase(item_list.begin() + i);
        if (i <= selection) {
            // Keeps the selection on the same item: with 5 selected, removing 2 makes it 4, and
            // removing 5 itself clears it.
            selection = i == selection ? -1 : selection - 1;
        }
        adjust_scrollbar();
    }
}

void gui_scrolled_list_t::set_selection(int index) {
    selection = get_element(index) != nullptr ? index : -1;
    const int top = selection * LINE_HEIGHT;
    const int scrolled = sb.get_knob_offset();
    if (selection >= 0 && (top < scrolled || top + LINE_HEIGHT > scrolled + get_size().y)) {
        // Reached only when the row is not fully in view; it then moves to about half height, or
        // less far where the scrollbar cuts the offset.
        sb.set_knob_offset(top - get_size().y / 2);
    }
}

int gui_scrolled_list_t::content_height() const {
    return get_count() * LINE_HEIGHT + BORDER;
}

void gui_scrolled_list_t::adjust_scrollbar() {
    const auto [w, h] = get_size();
    sb.set_visible(h - BORDER < content_height());
    sb.set_pos({w - SCROLLBAR_SPACE + 1, 0});
    sb.set_size({ARROW_SIZE, h + BORDER});
    sb.set_knob(h - BORDER, content_height());
}

void gui_scrolled_list_t::set_size(koord size) {
    gui_komponente_t::set_size(size);
    adjust_scrollbar();
}

koord gui_scrolled_list_t::request_size(koord wanted) {
    // With 200 wanted, a content of 80 gives 82, just enough for adjust_scrollbar to hide the
    // scrollbar. The result is at least 37.
    set_size({wanted.x, std::max(std::min<int>(wanted.y, content_height()), MIN_HEIGHT) + BORDER});
    return get_size();
}

void gui_scrolled_list_t::infowin_event(const ui_event_t* ev) {
    constexpr int EDGE = BORDER / 2;

    const bool on_rows = ev->cx >= EDGE && ev->cx < get_size().x - EDGE - SCROLLBAR_SPACE && ev->cy >= EDGE &&
                         ev->cy < get_size().y - EDGE;
    if (ev->is_left_press() && type == type_t::SELECTABLE && on_rows) {
        const int y = sb.get_knob_offset() + ev->cy - EDGE - 2;
        // A y just above the first row would also divide to 0, hence the sign check. A press below
        // the last row deselects, and the listeners receive -1.
        selection = y >= 0 && y / LINE_HEIGHT < get_count() ? y / LINE_HEIGHT : -1;
        call_listeners(selection);
    } else if (sb.is_hit(ev->cx, ev->cy) || ev->is_wheel()) {
        sb.deliver(*ev);
    }
}

void gui_scrolled_list_t::draw(koord offset) {
    // Comes first, so that the loop below meets neither invalid items nor an outdated selection.
    remove_invalid_elements();

    const koord at = offset + get_pos();
    const int w = get_size().x - SCROLLBAR_SPACE;
    const int h = get_size().y;
    display_fill_rect_clip(at.x, at.y, w, h, COLOR_FACE);
    display_bevel_box_clip(at.x, at.y - 1, w, h + 2, COLOR_BLACK, COLOR_WHITE);
    if (sb.is_visible()) {
        sb.draw(at);
    }

    // Set after the frame and the scrollbar are drawn, since both reach outside it; it trims rows
    // that are only partly in view.
    const clip_scope_t inside(at.x + 1, at.y + 1, w - 2, h - 2);
    const int scrolled = sb.get_knob_offset();
    const int end = std::min(get_count(), (scrolled + h) / LINE_HEIGHT + 1);
    // Starts one row early, because rows are drawn a few pixels lower than their offset and the
    // previous one may still show.
    for (int i = std::max(scrolled / LINE_HEIGHT - 1, 0); i < end; ++i) {
        const int y = at.y - scrolled + 4 + i * LINE_HEIGHT;
        if (i == selection) {
            display_fill_rect_clip(at.x + 3, y - 1, w - 5, LINE_HEIGHT, highlight_color);
        }
        const scrollitem_t& item = *item_list[i];
        display_text_clip(at.x + 7, y, item.get_text(), i == selection ? COLOR_FACE : item.get_color());
    }
}
