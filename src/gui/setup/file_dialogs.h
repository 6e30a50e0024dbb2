#pragma once

#include "gui/setup/savegame_frame.h"

class karte_t;
class einstellungen_t;

/// Loads the world from, or saves it into, the player's folder of saved games.
class loadsave_frame_t : public savegame_frame_t {
public:
    enum class purpose_t : uint8_t { LOAD, SAVE };

    loadsave_frame_t(purpose_t purpose, karte_t* welt);

private:
    void choose_file(const std::string& name) override;
    std::string file_info(const std::string& name) const override;

    purpose_t purpose;
    karte_t* welt;
};

/// Chooses among the pak sets of the program folder by setting `paths::pak_folder`.
/// The main program fills it before opening it: a lone pak set without add-ons is chosen then and there.
class pakselector_t : public savegame_frame_t {
public:
    pakselector_t();

    void fill_list() override;
    void draw(koord pos, koord size) override;

private:
    void choose_file(const std::string& name) override;
    /// The small button chooses the pak set with its add-ons; nothing is deleted.
    deletion_t delete_file(const std::string& name) override;
    std::string file_info(const std::string&) const override { return ""; }
    bool accepts_file(const std::string& name) const override;
};

/// Chooses the height map of a new world by writing its name into the settings, which must outlive the window.
class load_relief_frame_t : public savegame_frame_t {
public:
    explicit load_relief_frame_t(einstellungen_t& settings);

private:
    void choose_file(const std::string& name) override;
    std::string file_info(const std::string& name) const override;
    bool accepts_file(const std::string& name) const override { return !file_info(name).empty(); }

    einstellungen_t& settings;
};

/// Loads one of the pak set's scenarios: its saved game, with its goal attached.
class scenario_frame_t : public savegame_frame_t {
public:
    explicit scenario_frame_t(karte_t* welt);

private:
    void choose_file(const std::string& name) override;
    /// Scenarios are not the player's to delete: the small button loads too.
    deletion_t delete_file(const std::string& name) override;
    std::string file_info(const std::string& name) const override;

    karte_t* welt;
};
