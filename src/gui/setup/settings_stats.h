#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "gui/widgets/gui_container.h"
#include "gui/widgets/gui_label.h"
#include "gui/widgets/gui_numberinput.h"

class einstellungen_t;

/// One page of the settings window: rows named by their configuration keys. It owns its widgets, and what the player
/// enters stays in them until `read`.
class settings_stats_t : public gui_container_t {
public:
    /// Builds the rows afresh from the record and the environment. The record must outlive them.
    void init(einstellungen_t& settings);
    /// Writes every row back to where its value came from.
    void read() const;

protected:
    struct limits_t {
        int32_t min;
        int32_t max;
        int32_t step = gui_numberinput_t::STEP_HUNDREDTH;
        bool wraps = false;
    };

    virtual void add_rows(einstellungen_t& settings) = 0;

    /// The variable holds `scale` times the number shown.
    template <typename T>
    void add_number(const char* key, T& variable, limits_t limits, int64_t scale = 1) {
        const int64_t shown = std::clamp<int64_t>(variable / scale, limits.min, limits.max);
        add_number(key, shown, limits, [&variable, scale, shown, before = variable](int32_t value) {
            // An untouched row must not undo what has meanwhile been entered in the new-world dialog.
            if (value != shown || variable == before) {
                variable = static_cast<T>(value * scale);
            }
        });
    }
    void add_number(const char* key, int64_t value, limits_t limits, std::function<void(int32_t)> store);

    template <typename T>
    void add_flag(const char* key, T& variable) {
        const button_t& box = add_checkbox(key, variable != 0);
        write_backs.emplace_back([&variable, &box] { variable = box.is_pressed(); });
    }

    void add_separator();

private:
    const button_t& add_checkbox(const char* key, bool pressed);
    /// Gives the y of a new row that is `width` pixels wide.
    int next_row(int width);

    std::deque<gui_label_t> labels;
    std::deque<gui_numberinput_t> number_inputs;
    std::deque<button_t> checkboxes;
    std::vector<std::function<void()>> write_backs;
    koord used;
};

/// Timing, the calendar and the look of the interface.
class settings_general_stats_t : public settings_stats_t {
    void add_rows(einstellungen_t& settings) override;
};

/// Starting money, industry, passengers and the growth of cities.
class settings_economy_stats_t : public settings_stats_t {
    void add_rows(einstellungen_t& settings) override;
};

/// Halts, and the limits and weights of the route searches.
class settings_routing_stats_t : public settings_stats_t {
    void add_rows(einstellungen_t& settings) override;
};

/// What building and upkeep cost.
class settings_costs_stats_t : public settings_stats_t {
    void add_rows(einstellungen_t& settings) override;
};
