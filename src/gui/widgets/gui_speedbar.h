#pragma once

#include <cstdint>
#include <vector>

#include "gui/widgets/gui_komponente.h"

/// A bar that shows live values side by side against one full value.
class gui_speedbar_t : public gui_komponente_t {
public:
    /// The value is read at every drawing and stays its owner's. The segment added last is drawn first.
    void add_color_value(const int32_t* value, color_t color) { values.insert(values.begin(), {color, value}); }
    void set_base(int32_t full_value) { base = full_value != 0 ? full_value : 1; }
    void set_vertical(bool grows_upwards) { vertical = grows_upwards; }

    void draw(koord offset) override;

private:
    struct info_t {
        color_t color;
        const int32_t* value;
    };

    void fill(koord at, int from, int to, color_t color) const;

    std::vector<info_t> values;
    int32_t base = 100;
    bool vertical = false;
};
