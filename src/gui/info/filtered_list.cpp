/*
 * Shows a list of rows that can be sorted, filtered and scrolled, while derived classes supply the
 * rows and the filter window. Sorting or switching the filter goes through sort_list, which
 * replaces the rows and then fits the scrollbar to their new number. The scrollbar counts in whole
 * rows, and both drawing and clicks add its offset to find the row in question. A derived class
 * must call sort_list once it is constructed, because the constructor here cannot reach its
 * make_rows.
 */
#include "gui/info/filtered_list.h"

#include "display/krvgraph16.h"
#include "gui/info/info_helpers.h"

namespace {

constexpr koord MIN_SIZE(378, 223);
/// From the top of the window.
constexpr int ROWS_Y = 47;

} // namespace

filtered_list_frame_t::filtered_list_frame_t(const spieler_t* owner, const design_t& design, list_order_t& order,
                                             list_filter_t& filter)
    : gui_frame_t(design.title, owner), design(design), filter(filter),
      sort_buttons(*this, order, design.sort_texts, sort_buttons_t::USUAL_Y, [this] { sort_list(); }) {
    filter_caption.init(design.filter_caption, {190, 4});
    add_komponente(&filter_caption);
    add_push_button(*this, filter_button, "", {190, sort_buttons_t::USUAL_Y}, nullptr, [this] {
        // Only the ENABLED bit flips, so the chosen filter settings survive switching the filter
        // off and on.
        this->filter.filter_flags ^= list_filter_t::ENABLED;
        sort_list();
    });
    add_state_button(*this, settings_button, design.filter_settings, {284, sort_buttons_t::USUAL_Y}, nullptr,
                     [this] { toggle_filter_window(); });
    scrollbar.set_scroll_amount(1);
    add_komponente(&scrollbar);

    set_min_windowsize(MIN_SIZE);
    set_resizemode(resize_mode_t::BOTH);
    set_windowsize(MIN_SIZE);
}

filtered_list_frame_t::~filtered_list_frame_t() {
    destroy_window_by_magic(magic_of(this));
}

void filtered_list_frame_t::sort_list() {
    rows = make_rows();
    filter_button.set_text(filter.has(list_filter_t::ENABLED) ? design.filter_on : design.filter_off);
    resize({0, 0});
}

void filtered_list_frame_t::toggle_filter_window() {
    if (is_window_open(magic_of(this))) {
        destroy_window_by_magic(magic_of(this));
    } else {
        open_filter_window(magic_of(this));
    }
}

int filtered_list_frame_t::get_visible_rows() const {
    // A row cut off at the bottom does not count: at the minimum height, rows of 50 pixels give
    // (223 - 47) / 50 = 3.
    return std::max((get_windowsize().y - ROWS_Y) / design.row_height, 1);
}

void filtered_list_frame_t::resize(koord delta) {
    gui_frame_t::resize(delta);
    const koord size = get_windowsize();
    const int count = static_cast<int>(rows.size());
    scrollbar.set_visible(count > get_visible_rows());
    scrollbar.set_pos({size.x - SCROLLBAR_WIDTH, ROWS_Y - TITLE_BAR_HEIGHT});
    scrollbar.set_size({SCROLLBAR_WIDTH - 1, size.y - ROWS_Y - SCROLLBAR_WIDTH});
    scrollbar.set_knob(get_visible_rows(), std::max(count, get_visible_rows()));
    // Once all rows fit, the offset must return to 0, or the first rows would stay out of reach
    // with the scrollbar hidden.
    scrollbar.set_knob_offset(scrollbar.is_visible() ? scrollbar.get_knob_offset() : 0);
}

void filtered_list_frame_t::infowin_event(const ui_event_t* ev) {
    if (ev->is_wheel()) {
        scrollbar.infowin_event(ev);
        return;
    }
    // The press counts too, so that letting go of the scrollbar over a row opens nothing.
    const auto is_on_rows = [&](int x, int y) { return y > ROWS_Y && x + SCROLLBAR_WIDTH < get_windowsize().x; };
    if ((ev->is_left_release() || ev->is_right_release()) && is_on_rows(ev->mx, ev->my) && is_on_rows(ev->cx, ev->cy)) {
        // With an offset of 5 and rows of 50 pixels, a click 120 pixels below ROWS_Y gives 5 + 2 =
        // row 7. Below the last row the index is too large and the click is ignored.
        const size_t row = scrollbar.get_knob_offset() + (ev->my - ROWS_Y) / design.row_height;
        if (row < rows.size()) {
            rows[row]->infowin_event(ev);
        }
    }
    gui_frame_t::infowin_event(ev);
}

void filtered_list_frame_t::draw(koord pos, koord size) {
    // Read anew on each draw, since the filter window can also be closed by itself.
    settings_button.set_pressed(is_window_open(magic_of(this)));
    gui_frame_t::draw(pos, size);

    // Set after the frame is drawn and in force until the method ends, it cuts off a last row that
    // fits only in part.
    const clip_scope_t clip(pos.x, pos.y + ROWS_Y, size.x - SCROLLBAR_WIDTH, size.y - ROWS_Y - 1);
    size_t row = scrollbar.get_knob_offset();
    for (int y = ROWS_Y; y < size.y && row < rows.size(); y += design.row_height) {
        rows[row++]->draw(pos + koord(0, y));
    }
}
