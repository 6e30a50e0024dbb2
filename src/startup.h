#pragma once

#include <cstdint>
#include <string>

#include "command_line.h"
#include "world/kervconf.h"

/// The stages that bring the program from its command line to the point where a world can be made, in the order in
/// which they must run. None of them waits for the user.
class startup_t {
public:
    explicit startup_t(command_line_t command_line) : options(std::move(command_line)) {}

    /// Sets the program folder and the user folder.
    void find_folders() const;
    /// Sets the environment and the default settings from "settings.xml" and the configuration files.
    void read_configuration();
    void start_logging() const;
    /// False, with the reason on the error stream, when an option is invalid.
    bool read_display_options();
    /// Also loads the skins, which the pak-set chooser needs.
    void open_display();

    // From here on the pak set must be known.

    void read_pak_configuration();
    /// Sounds, translations, rules, tools, pak files and menus.
    void load_game_data() const;
    /// The options that shape a game: its date and its frame rate.
    void read_game_options() const;
    void start_sound_and_music() const;

    const display_request_t& get_display_request() const { return display; }
    /// What "-load" names; empty without that option.
    std::string get_requested_game() const;

private:
    void load_translations() const;

    command_line_t options;
    display_request_t display;
    bool has_settings_file = false;
    /// Belongs to the pak set's images, so no other file may change it.
    uint16_t diagonal_multiplier = 0;
};
