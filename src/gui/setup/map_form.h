#pragma once

#include <array>
#include <string>

#include "gui/setup/setup_frame.h"

class einstellungen_t;

/// What the dialogs that make a new map and enlarge an old one share: the inputs for the size and the towns, the memory
/// estimate and a small picture of the landscape.
class map_form_t : public setup_frame_t {
public:
    /// The text "3WORLD_CHOOSE" with the megabytes that such a world will need.
    static std::string memory_estimate(const einstellungen_t& settings);

protected:
    static constexpr int PREVIEW_SIZE = 64;
    static constexpr int LEFT_INPUT_X = 110;
    static constexpr int RIGHT_INPUT_X = 185;
    static constexpr int RULE_WIDTH = 240;

    using setup_frame_t::setup_frame_t;

    /// The width, and below it the height. `on_change` runs when either has been written into the settings.
    void add_size_inputs(einstellungen_t& settings, int y, action_t on_change);
    /// Shows the size that the settings hold, and lets neither side be made smaller than `smallest`.
    void show_size(const einstellungen_t& settings, koord smallest);
    /// The number of towns, and below it their size.
    void add_town_inputs(einstellungen_t& settings, int y);
    void show_towns(const einstellungen_t& settings);

    /// The colour of land that lies `steps` above the lowest height of the scale.
    static color_t height_color(int steps);
    /// The colour of a grid height.
    static color_t land_color(int height, const einstellungen_t& settings);
    void set_preview_pixel(int x, int y, color_t color) { preview[y * PREVIEW_SIZE + x] = color; }
    void draw_preview(koord window_pos, int y) const;

private:
    gui_numberinput_t width_input;
    gui_numberinput_t height_input;
    gui_numberinput_t town_input;
    gui_numberinput_t citizens_input;
    koord smallest_size;
    std::array<color_t, PREVIEW_SIZE * PREVIEW_SIZE> preview{};
};
