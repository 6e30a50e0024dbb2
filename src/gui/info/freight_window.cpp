/*
 * Lays out a freight list with its sort, chart and details buttons, and unfolds a history chart
 * above it. The position of the list pane governs the layout: resize derives the caption and the
 * button row from it, so moving the pane and resizing moves them all. Derived classes fill
 * freight_text and then call show_freight_text before each draw.
 */
#include "gui/info/freight_window.h"

#include "display/krvgraph16.h"
#include "economy/freight_list_sorter.h"
#include "gui/info/info_helpers.h"
#include "world/umgebung.h"

namespace {

constexpr int MIN_HEIGHT = 194;

} // namespace

freight_window_t::freight_window_t(const char* title, const spieler_t* owner, const design_t& design,
                                   const int64_t* history, int history_columns)
    : gui_frame_t(title, owner), freight_text(design.text_capacity), design(design), list_caption(design.list_caption),
      curves(*this, design.curves) {
    list_pane.set_pos(design.list_pos);
    add_komponente(&list_pane);
    add_komponente(&list_caption);
    add_push_button(*this, sort_button, freight_list_sorter::get_mode_name(umgebung_t::default_goods_order), {},
                    design.sort_tooltip, [this] { cycle_sort_mode(); });
    add_state_button(*this, chart_button, "Chart", {}, "Show/hide statistics", [this] { toggle_chart(); });
    add_state_button(*this, details_button, "Details", {}, design.details_tooltip, [this] { open_details(); });

    chart.set_pos(design.chart_pos);
    chart.set_size(design.chart_size);
    chart.set_visible(false);
    add_komponente(&chart);
    curves.attach(chart, history, history_columns);
    curves.arrange({2, design.curve_buttons_y});
    curves.set_visible(false);

    set_min_windowsize({design.size.x, MIN_HEIGHT});
    set_resizemode(resize_mode_t::BOTH);
    set_windowsize(design.size);
}

void freight_window_t::resize(koord delta) {
    gui_frame_t::resize(delta);
    fill_rest_of_window(*this, list_pane);
    const int row_y = list_pane.get_pos().y - 16;
    list_caption.set_pos({2, row_y - LINE_HEIGHT});
    sort_button.set_pos({2, row_y});
    chart_button.set_pos({190, row_y});
    details_button.set_pos({284, row_y});
}

void freight_window_t::show_freight_text() {
    details_button.set_pressed(is_details_open());
    // The text is set and measured again only when it has changed.
    if (list.get_text() != freight_text.str()) {
        list.set_text(freight_text.str());
        list.recalc_size();
    }
}

void freight_window_t::cycle_sort_mode() {
    // The next mode follows from the one this convoy or halt uses, which can differ from the
    // default. The default must be stored first, because adopt_default_sort_mode reads it.
    umgebung_t::default_goods_order = (get_sort_mode() + 1) % FREIGHT_SORT_MODE_COUNT;
    adopt_default_sort_mode();
    sort_button.set_text(freight_list_sorter::get_mode_name(umgebung_t::default_goods_order));
}

void freight_window_t::toggle_chart() {
    const bool shown = !chart_button.is_pressed();
    // The list moves down by as much as the window grows, so it keeps its height; folding the
    // chart applies the same amount with a minus sign.
    const koord growth(0, shown ? design.chart_height : -design.chart_height);
    chart_button.set_pressed(shown);
    chart.set_visible(shown);
    curves.set_visible(shown);
    list_pane.set_pos(list_pane.get_pos() + growth);
    set_min_windowsize({design.size.x, shown ? design.min_height_with_chart : MIN_HEIGHT});
    set_windowsize(get_windowsize() + growth);
    resize({0, 0});
}
