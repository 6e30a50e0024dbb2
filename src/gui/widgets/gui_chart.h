#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gui/widgets/gui_komponente.h"

/// Line graphs of history tables. Curves read their owner's table in place, so it must outlive them.
class gui_chart_t : public gui_komponente_t {
public:
    enum class value_type_t : uint8_t { PLAIN = 0, MONEY = 1 };

    static constexpr int DEFAULT_ELEMENTS = 12;

    /// Point i is `values[i * size + offset]`. Returns the number of curves.
    int add_curve(color_t color, const int64_t* values, int size, int offset, bool show, value_type_t type,
                  int precision, int elements = DEFAULT_ELEMENTS, bool show_value = true);
    void remove_curves() { curves.clear(); }
    void show_curve(int n, bool show = true);
    void hide_curve(int n) { show_curve(n, false); }

    void set_dimension(int columns) { x_elements = columns; }
    /// Column i is labelled |seed - i|.
    void set_seed(int new_seed) { seed = new_seed; }
    void set_background(color_t color) { background = color; }
    void set_show_x_axis(bool show) { show_x_axis = show; }
    void set_show_y_axis(bool show) { show_y_axis = show; }

    void infowin_event(const ui_event_t* ev) override;
    void draw(koord offset) override;

private:
    struct curve_t {
        color_t color;
        const int64_t* values;
        int size;
        int offset;
        int elements;
        bool show;
        bool show_value; // label the newest point
        value_type_t type;
        int precision;

        int64_t value(int i) const;
    };
    struct layout_t;

    layout_t lay_out(koord offset) const;
    void draw_y_axis(const layout_t& layout) const;
    void draw_columns(const layout_t& layout) const;
    void draw_curve(const layout_t& layout, const curve_t& curve) const;
    void draw_newest_value(const layout_t& layout, const curve_t& curve) const;
    int held_column() const;

    std::vector<curve_t> curves;
    int x_elements = 0;
    int seed = 0;
    koord tooltipkoord = koord::invalid; // where the left button is held
    bool show_x_axis = true;
    bool show_y_axis = true;
    std::optional<color_t> background;
};
