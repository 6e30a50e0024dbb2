#pragma once

#include "gui/widgets/gui_button.h"
#include "gui/widgets/gui_chart.h"
#include "gui/widgets/gui_tab_panel.h"

#include <functional>
#include <span>
#include <vector>

class gui_frame_t;

/// One column of a history table as a curve, and the button that shows it.
struct curve_def_t {
    const char* name;
    color_t color;
    int column;
    gui_chart_t::value_type_t type = gui_chart_t::value_type_t::PLAIN;
    int decimals = 0;
};

constexpr curve_def_t money_curve(const char* name, color_t color, int column) {
    return {name, color, column, gui_chart_t::value_type_t::MONEY, 2};
}

/// A chart of twelve months or years.
class history_chart_t : public gui_chart_t {
public:
    history_chart_t();
};

/// A chart of the years and one of the months, each behind its tab.
class year_month_charts_t : public gui_tab_panel_t {
public:
    year_month_charts_t(koord pos, koord size);

    history_chart_t years;
    history_chart_t months;
};

/// The coloured buttons that switch the curves of a window's charts on and off. A member of that window.
class curve_selector_t {
public:
    /// Adds one button for each curve to the window. `curves` must outlive the selector.
    curve_selector_t(gui_frame_t& window, std::span<const curve_def_t> curves, int button_width = BUTTON_WIDTH);

    /// Replaces the chart's curves by those of a table with `columns` values in a row.
    void attach(gui_chart_t& chart, const int64_t* history, int columns);
    /// Empties the chart. Without any chart the buttons do nothing.
    void detach(gui_chart_t& chart);

    /// Places the buttons row by row.
    void arrange(koord origin, int columns = 4, koord spacing = {BUTTON_WIDTH + 2, BUTTON_HEIGHT + 2});
    button_t& get_button(size_t curve) { return buttons[curve]; }
    void set_visible(bool visible);

    /// Bit i shows curve i.
    void set_mask(uint32_t new_mask);
    /// For windows that remember the player's choice elsewhere.
    void on_change(std::function<void(uint32_t mask)> handler) { changed = std::move(handler); }

private:
    bool is_shown(size_t curve) const { return ((mask >> curve) & 1) != 0; }
    void toggle(size_t curve);

    std::span<const curve_def_t> curves;
    std::vector<button_t> buttons;
    std::vector<gui_chart_t*> charts;
    uint32_t mask = 0;
    std::function<void(uint32_t)> changed;
};
