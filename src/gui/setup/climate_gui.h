#pragma once

#include <array>

#include "foundation/types.h"
#include "gui/setup/setup_frame.h"

class einstellungen_t;

/// Edits the landscape part of a settings record in place: water, mountains, climates, trees and rivers.
/// The record is the one for the next new world, or the running world's own; it must outlive the window.
class climate_gui_t : public setup_frame_t {
public:
    static constexpr koord WINDOW_SIZE{196, 223};

    /// Opens the window at the right edge of the screen.
    static void open_beside_new_world(einstellungen_t& settings);

    explicit climate_gui_t(einstellungen_t& settings);

    void draw(koord pos, koord size) override;

private:
    void add_row(gui_numberinput_t& input, int y, value_action_t action);
    void add_terrain_inputs();
    void add_climate_inputs();
    void add_river_inputs();
    int16_t highest_climate_top() const;
    void set_climate_top(int climate, int32_t height);

    einstellungen_t& settings;
    gui_numberinput_t water_level;
    gui_numberinput_t mountain_height;
    gui_numberinput_t roughness;
    gui_numberinput_t winter_snowline;
    std::array<gui_numberinput_t, CLIMATE_ARCTIC - CLIMATE_DESERT> climate_tops;
    button_t no_tree;
    gui_numberinput_t river_number;
    gui_numberinput_t river_min_length;
    gui_numberinput_t river_max_length;
};
