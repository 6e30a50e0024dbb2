/*
 * Scales curves of numbers to a box and draws them with axes, column lines and labels. Each
 * drawing first builds a fresh layout from the present values, size and visible curves, and the
 * drawing helpers share it, so that lines, markers and labels agree. Mouse events only store where
 * the left button is held; the next drawing turns that place into a column and shows the tooltip.
 */
#include "gui/widgets/gui_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "display/krvgraph16.h"
#include "foundation/utils/krvstring.h"
#include "gui/krvwin.h"
#include "world/umgebung.h"

namespace {

constexpr int LABEL_GAP = 4;

std::string value_text(int64_t value, int precision) {
    return number_to_text(static_cast<double>(value), precision);
}

} // namespace

/// Where values lie on the screen in one drawing. The range covers every curve shown, and always 0.
struct gui_chart_t::layout_t {
    koord origin;
    int first_x = 0;
    int step = 0; // negative when the newest value is at the right
    int64_t min = 0;
    int64_t max = 0;
    int precision = 0;
    float scale = 1; // values per pixel
    int baseline = 0;

    int x_of(int column) const { return first_x + column * step; }
    int pixels_of(int64_t value) const { return static_cast<int>(static_cast<float>(value) / scale); }
    /// Relative to the chart's top.
    int row_of(int64_t value) const { return baseline - pixels_of(value); }
};

// The division drops the remainder of a money value towards zero. With size 3 and offset 1, point
// 2 is values[7].
int64_t gui_chart_t::curve_t::value(int i) const {
    const int64_t stored = values[i * size + offset];
    return type == value_type_t::MONEY ? stored / CENTS_PER_UNIT : stored;
}

int gui_chart_t::add_curve(color_t color, const int64_t* values, int size, int offset, bool show, value_type_t type,
                           int precision, int elements, bool show_value) {
    curves.push_back({color, values, size, offset, elements, show, show_value, type, precision});
    return static_cast<int>(curves.size());
}

void gui_chart_t::show_curve(int n, bool show) {
    // A negative n turns into a huge unsigned number, so one comparison rejects both ends.
    if (static_cast<size_t>(n) < curves.size()) {
        curves[n].show = show;
    }
}

void gui_chart_t::infowin_event(const ui_event_t* ev) {
    tooltipkoord = ev->is_left_press() || ev->is_left_repeat() ? koord(ev->mx, ev->my) : koord::invalid;
}

gui_chart_t::layout_t gui_chart_t::lay_out(koord offset) const {
    const auto [w, h] = get_size();
    layout_t layout{.origin = offset + get_pos()};

    // Twelve columns have eleven gaps; the lower bound keeps a single column from dividing by
    // zero.
    const int gaps = std::max(x_elements - 1, 1);
    layout.step = umgebung_t::left_to_right_graphs ? -(w / gaps) : w / gaps;
    // With the newest value at the right, the pixels left over by the division are taken off, so
    // that the last column falls on the left edge: for w = 100 and 12 columns the step is -9,
    // column 0 lies at 99 and column 11 at 0.
    layout.first_x = layout.origin.x + (umgebung_t::left_to_right_graphs ? w - w % gaps : 0);

    for (const curve_t& curve : curves) {
        for (int i = 0; curve.show && i < curve.elements; ++i) {
            // As min is never above 0 and max never below it, the sign of a value outside the
            // range tells which end it moves. The precision follows the curve that moved an end
            // last.
            if (const int64_t value = curve.value(i); value < layout.min || value > layout.max) {
                (value < 0 ? layout.min : layout.max) = value;
                layout.precision = curve.precision;
            }
        }
    }
    // With nothing but zeros the scale stays 1, so that pixels_of never divides by zero. A range
    // of -50 to 150 at height 102 gives 200 / 100 = 2 values per pixel, the baseline at 102 - 25 =
    // 77 and the highest point at row 77 - 75 = 2.
    if (layout.min != layout.max) {
        layout.scale = (static_cast<float>(layout.max) - static_cast<float>(layout.min)) / std::max(h - 2, 1);
    }
    layout.baseline = h - std::abs(layout.pixels_of(layout.min));
    return layout;
}

void gui_chart_t::draw_y_axis(const layout_t& layout) const {
    constexpr int ROOM_FOR_LABEL = 18;

    const int x = layout.origin.x - LABEL_GAP;
    const int y = layout.origin.y;
    const int h = get_size().y;
    // Close to either edge the zero would run into the label of the largest or smallest value.
    if (layout.baseline > ROOM_FOR_LABEL && layout.baseline < h - ROOM_FOR_LABEL) {
        display_text_clip(x, y + layout.baseline - 3, "0", COLOR_WHITE, TEXT_RIGHT);
    }
    display_text_clip(x, y - 5, value_text(layout.max, layout.precision), COLOR_WHITE, TEXT_RIGHT);
    display_text_clip(x, y + h - 5, value_text(layout.min, layout.precision), COLOR_WHITE, TEXT_RIGHT);
}

void gui_chart_t::draw_columns(const layout_t& layout) const {
    const int h = get_size().y;
    for (int i = 0; i < x_elements; ++i) {
        if (show_x_axis) {
            const int label = std::abs(seed - i);
            // Longer numbers move further left, 2 pixels for 10 and 4 for 100. Zero has no finite
            // logarithm.
            const int shift = label > 0 ? static_cast<int>(2 * std::log10(label)) : 0;
            display_text_clip(layout.x_of(i) - shift, layout.origin.y + h + 6, std::to_string(label), COLOR_HIGHLIGHT);
        }
        display_vline_clip(layout.x_of(i), layout.origin.y + 1, h - 2, COLOR_HIGHLIGHT);
    }
}

int gui_chart_t::held_column() const {
    if (tooltipkoord == koord::invalid) {
        return -1;
    }
    // The lowest bit is set so that the divisor can't be zero. At width 100 with 12 columns, x =
    // 50 gives 604 / 101 = 5, or column 6 when the newest value is at the right.
    const int column = (tooltipkoord.x * x_elements + 4) / (get_size().x | 1);
    return umgebung_t::left_to_right_graphs ? x_elements - column - 1 : column;
}

void gui_chart_t::draw_newest_value(const layout_t& layout, const curve_t& curve) const {
    const int64_t value = curve.value(0);
    const int row = layout.row_of(value);
    const int y = layout.origin.y + row - 4;
    const std::string text = value_text(value, curve.precision);
    if (umgebung_t::left_to_right_graphs) {
        display_bevel_text_box_clip(layout.first_x + 8, y, display_text_width(text) + 7, COLOR_GREY, curve.color, text);
    } else if (row > 8 && row < get_size().y - 8 && std::abs(layout.pixels_of(value)) > 9) {
        // Anywhere else it would collide with the labels of the axis.
        display_text_clip(layout.first_x - LABEL_GAP, y, text, curve.color, TEXT_RIGHT);
    }
}

void gui_chart_t::draw_curve(const layout_t& layout, const curve_t& curve) const {
    constexpr int TOOLTIP_REACH = 10;

    const auto point = [&](int i) { return koord(layout.x_of(i), layout.origin.y + layout.row_of(curve.value(i))); };
    for (int i = 0; i < curve.elements; ++i) {
        const koord at = point(i);
        display_fill_rect_clip(at.x - 2, at.y - 2, 5, 5, curve.color);
        // The column picks a point on each curve, and the distance in rows then picks the curve.
        if (i == held_column() && std::abs(at.y - layout.origin.y - tooltipkoord.y) < TOOLTIP_REACH) {
            set_tooltip_at_pointer(value_text(curve.value(i), curve.precision));
        }
        if (i > 0) {
            display_line(point(i - 1).x, point(i - 1).y, at.x, at.y, curve.color);
        } else if (curve.show_value) {
            draw_newest_value(layout, curve);
        }
    }
}

void gui_chart_t::draw(koord offset) {
    const layout_t layout = lay_out(offset);
    const auto [x, y] = layout.origin;
    const auto [w, h] = get_size();

    if (background) {
        display_fill_rect_clip(x, y, w, h, *background);
    }
    display_fill_rect_clip(x + 1, y + layout.baseline, w - 2, 1, COLOR_HIGHLIGHT);
    if (show_y_axis) {
        draw_y_axis(layout);
    }
    display_bevel_box_clip(x, y, w, h, COLOR_CHARCOAL, COLOR_WHITE);
    draw_columns(layout);
    for (const curve_t& curve : curves) {
        if (curve.show) {
            draw_curve(layout, curve);
        }
    }
}
