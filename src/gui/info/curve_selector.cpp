/*
 * Connects a row of toggle buttons with the curves of one or more charts. Button i, bit i of the
 * mask and curve i of each attached chart belong together, so attach adds the curves in the order
 * of the definitions. A click goes through toggle to set_mask, which updates the buttons and all
 * attached charts, and then to the change handler.
 */
#include "gui/info/curve_selector.h"

#include "foundation/dataobj/translator.h"
#include "gui/gui_frame.h"

#include <algorithm>

history_chart_t::history_chart_t() {
    set_dimension(DEFAULT_ELEMENTS);
    set_background(COLOR_WINDOW);
}

year_month_charts_t::year_month_charts_t(koord pos, koord size) {
    set_pos(pos);
    set_size(size);
    add_tab(&years, translator::translate("Years"));
    add_tab(&months, translator::translate("Months"));
}

// The buttons are created once at their final number, because the window is given their addresses.
// Their handlers capture this, so the selector must stay where it was built.
curve_selector_t::curve_selector_t(gui_frame_t& window, std::span<const curve_def_t> curves, int button_width)
    : curves(curves), buttons(curves.size()) {
    for (size_t i = 0; i < curves.size(); ++i) {
        buttons[i].init(button_t::BOX | button_t::STATE, curves[i].name, {0, 0}, {button_width, BUTTON_HEIGHT});
        buttons[i].set_background_color(curves[i].color);
        buttons[i].on_action([this, i] { toggle(i); });
        window.add_komponente(&buttons[i]);
    }
}

void curve_selector_t::attach(gui_chart_t& chart, const int64_t* history, int columns) {
    chart.remove_curves();
    for (size_t i = 0; i < curves.size(); ++i) {
        const curve_def_t& curve = curves[i];
        chart.add_curve(curve.color, history, columns, curve.column, is_shown(i), curve.type, curve.decimals);
    }
    // A chart can be attached again with another table; it must still be listed only once.
    if (std::ranges::find(charts, &chart) == charts.end()) {
        charts.push_back(&chart);
    }
}

void curve_selector_t::detach(gui_chart_t& chart) {
    chart.remove_curves();
    std::erase(charts, &chart);
}

void curve_selector_t::arrange(koord origin, int columns, koord spacing) {
    for (int i = 0; i < std::ssize(buttons); ++i) {
        buttons[i].set_pos(origin + koord(i % columns * spacing.x, i / columns * spacing.y));
    }
}

void curve_selector_t::set_visible(bool visible) {
    for (button_t& button : buttons) {
        button.set_visible(visible);
        // A hidden button would still take the clicks meant for what is shown in its place.
        button.enable(visible);
    }
}

void curve_selector_t::set_mask(uint32_t new_mask) {
    mask = new_mask;
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i].set_pressed(is_shown(i));
        for (gui_chart_t* chart : charts) {
            chart->show_curve(static_cast<int>(i), is_shown(i));
        }
    }
}

void curve_selector_t::toggle(size_t curve) {
    if (charts.empty()) {
        return;
    }
    // The XOR flips one bit: mask 0b101 and curve 2 give 0b001. Only clicks reach the handler, as
    // set_mask itself does not call it.
    set_mask(mask ^ (1u << curve));
    if (changed) {
        changed(mask);
    }
}
