#pragma once

#include <string>

#include "gui/setup/map_form.h"

class karte_t;

/// The new-world dialog. It edits the given settings in place and ends with a request to the main program, which owns
/// the dialog, lends it to the window manager under MAGIC_NEW_WORLD and asks for the result after every event.
class welt_gui_t : public map_form_t {
public:
    enum class result_t : uint8_t { NONE, START, LOAD_HEIGHTFIELD, LOAD, LOAD_SCENARIO, CLOSE, QUIT };

    /// Null while the dialog is closed.
    static welt_gui_t* find_open();

    welt_gui_t(karte_t* welt, einstellungen_t& settings);

    result_t get_result() const { return result; }

    /// Fills every control and the preview from the settings.
    void show_settings();
    void update_preview();
    /// Takes the size and the preview from a height map; false, and no change, when it cannot be read.
    bool update_from_heightfield(const std::string& file_name);

    void infowin_event(const ui_event_t* ev) override;
    void draw(koord pos, koord size) override;

private:
    void add_map_controls();
    void add_content_inputs();
    void add_game_options();
    void add_commands();
    void after_action() override;
    void forget_heightfield();
    void follow_outside_changes();

    karte_t* welt;
    einstellungen_t& settings;
    result_t result = result_t::NONE;
    bool loaded_heightfield = false;
    bool keeps_map_number = false; ///< for the action in progress
    int language_shown = -1;

    gui_numberinput_t map_number_input;
    gui_numberinput_t road_length_input;
    gui_numberinput_t traffic_input;
    gui_numberinput_t chains_input;
    gui_numberinput_t electricity_input;
    gui_numberinput_t attractions_input;
    gui_numberinput_t year_input;
    button_t random_map;
    button_t load_relief;
    button_t use_timeline;
    button_t allow_player_change;
    button_t open_settings;
    button_t open_climate;
    button_t load;
    button_t load_scenario;
    button_t start;
    button_t quit;
};
