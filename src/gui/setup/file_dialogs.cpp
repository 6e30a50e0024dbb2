/*
 * Implements four dialogs on top of the file list of savegame_frame_t: saved games, pak sets,
 * height maps and scenarios. The base class supplies the rows and buttons; the overrides here
 * decide which names are listed, what is written beside them and what a click does. The results go
 * to different places: saved games and scenarios act on the world at once, a pak set is stored in
 * global paths and default settings, and a height map is just a name written into the settings.
 */
#include "gui/setup/file_dialogs.h"

#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <vector>

#include "display/krvgraph16.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/tabfile.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/paths.h"
#include "gui/krvwin.h"
#include "world/krvworld.h"
#include "world/scenario.h"
#include "world/umgebung.h"

namespace {

constexpr const char* SAVE_FOLDER = "save/";
constexpr const char* SAVE_SUFFIX = ".sve";

std::string local_time_text(std::filesystem::file_time_type time) {
    using std::chrono::system_clock;
    // The file clock may count from another epoch and in finer units than the system clock, so the
    // time is converted first and then cast to the system clock's duration.
    const std::time_t seconds = system_clock::to_time_t(
        std::chrono::time_point_cast<system_clock::duration>(std::chrono::file_clock::to_sys(time)));
    const std::tm* local = std::localtime(&seconds);
    // The sample text sets the size: 16 characters and the terminating zero make 17. A longer
    // result, such as one with a five-digit year, makes strftime return 0 and leads to the
    // placeholder below.
    std::array<char, sizeof("2000-12-31 23:59")> text{};
    if (local == nullptr || std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M", local) == 0) {
        return "??.??.???? ??:??";
    }
    return text.data();
}

// Sets both values together, so that a choice without add-ons also resets the flag. The folder is
// stored with its slash: "pak" becomes "pak/".
void choose_pak(const std::string& name, bool with_addons) {
    paths::pak_folder = name + '/';
    umgebung_t::default_settings.with_private_paks = with_addons;
}

std::string scenario_folder() {
    return paths::pak_dir() + "scenario/";
}

} // namespace

// ---- Saved games

void open_load_window(karte_t* welt) {
    open_window<loadsave_frame_t>(MAGIC_LOAD, loadsave_frame_t::purpose_t::LOAD, welt);
}

void open_save_window(karte_t* welt) {
    open_window<loadsave_frame_t>(MAGIC_SAVE, loadsave_frame_t::purpose_t::SAVE, welt);
}

loadsave_frame_t::loadsave_frame_t(purpose_t purpose, karte_t* welt)
    : savegame_frame_t(purpose == purpose_t::LOAD ? "Laden" : "Speichern",
                       purpose == purpose_t::LOAD ? "load.txt" : "save.txt", paths::user_dir + SAVE_FOLDER,
                       SAVE_SUFFIX),
      purpose(purpose), welt(welt) {
    std::error_code reported_by_the_listing;
    // The overload with an error code does not throw, and a folder that exists already is no
    // error. It creates one level, so the user folder itself has to exist.
    std::filesystem::create_directory(paths::user_dir + SAVE_FOLDER, reported_by_the_listing);
    if (purpose == purpose_t::SAVE) {
        preset_name(welt->get_settings().game_file_name);
    }
    // The minimum is taken before the window is widened to 396, so the player can shrink it back
    // to the narrower width.
    set_min_windowsize(get_windowsize());
    set_resizemode(resize_mode_t::BOTH);
    set_windowsize({396, get_windowsize().y});
}

void loadsave_frame_t::choose_file(const std::string& name) {
    const std::string file_name = SAVE_FOLDER + name + SAVE_SUFFIX;
    if (purpose == purpose_t::LOAD) {
        // A name starting with "net:" is passed on as it stands. Others become a relative path:
        // "town" turns into "save/town.sve".
        welt->laden(name.starts_with("net:") ? name : file_name);
    } else {
        welt->speichern(file_name, false);
        welt->set_dirty();
    }
}

std::string loadsave_frame_t::file_info(const std::string& name) const {
    std::error_code error;
    // Without a readable time the entry gets no info, and the file is not opened at all.
    const auto modified = std::filesystem::last_write_time(path_of(name), error);
    if (error) {
        return "";
    }
    // A damaged header names no pak set either; only loading such a file ends the game.
    loadsave_t file;
    bool has_header = false;
    try {
        // THROW lets a damaged file be caught here, so that it merely loses the pak name in the
        // list and still shows its date.
        has_header = file.rd_open(path_of(name), loadsave_t::on_damage_t::THROW);
    } catch (const loadsave_t::damaged_file_t&) {
    }
    return (has_header ? file.get_pak_name() + " - " : "") + local_time_text(modified);
}

// ---- Pak sets

pakselector_t::pakselector_t() : savegame_frame_t("Load/Save", "", paths::program_dir, "") {
    remove_name_controls("Choose one graphics set for playing:");
}

// A folder counts as a pak set if the file ground.Outside.pak in it can be opened.
bool pakselector_t::accepts_file(const std::string& name) const {
    return text_file_t(path_of(name) + "/ground.Outside.pak").is_open();
}

void pakselector_t::fill_list() {
    constexpr koord WIDENING{150, 0};
    // The base class has to build the rows first, since the changes below are relative to its
    // layout: the small button grows by 150 to hold its new text and the name button moves right
    // by the same amount.
    savegame_frame_t::fill_list();
    for (row_t& row : rows) {
        row.delete_button.set_size(row.delete_button.get_size() + WIDENING);
        row.delete_button.set_text("Load with addons");
        row.delete_button.set_tooltip(nullptr);
        row.name_button.set_pos(row.name_button.get_pos() + WIDENING);

        std::error_code error;
        // Add-ons are a folder of the same name in the user folder. If both folders are the same
        // place, the pak set would be taken for its own add-ons.
        if (paths::user_dir == paths::program_dir ||
            !std::filesystem::is_directory(paths::user_dir + row.name, error)) {
            row.delete_button.set_visible(false);
            row.delete_button.disable();
            // Without add-ons and without a second pak set nothing is left to choose. A lone pak
            // set with add-ons still leaves the question whether to load them.
            if (rows.size() == 1) {
                paths::pak_folder = row.name + '/';
            }
        }
    }
}

void pakselector_t::choose_file(const std::string& name) {
    choose_pak(name, false);
}

savegame_frame_t::deletion_t pakselector_t::delete_file(const std::string& name) {
    choose_pak(name, true);
    return deletion_t::CLOSE_WINDOW;
}

void pakselector_t::draw(koord pos, koord size) {
    // The frame is drawn first, or it would cover the hint at its lower edge.
    gui_frame_t::draw(pos, size);
    display_multiline_text(pos.x + 6, pos.y + size.y - 38,
                           "To avoid seeing this dialogue define a path by:\n"
                           " - adding 'pak_file_path = pak/' to your kervconf.tab\n"
                           " - using '-objects pakxyz/' on the command line",
                           COLOR_TEXT);
}

// ---- Height maps

load_relief_frame_t::load_relief_frame_t(einstellungen_t& settings)
    : savegame_frame_t("Laden", "load_relief.txt", paths::user_dir + "maps/", ""), settings(settings) {
    // Drops the name of an earlier choice, so the field stays empty if the window is closed
    // without choosing a file.
    settings.heightfield_name.clear();
}

void load_relief_frame_t::choose_file(const std::string& name) {
    settings.heightfield_name = "maps/" + name;
}

// Also serves as the filter: accepts_file lists a name only if this text is not empty. A readable
// map of 256 by 128 gives "256 x 128"; an unreadable one, or one with a side of 0, gives nothing
// and is not listed.
std::string load_relief_frame_t::file_info(const std::string& name) const {
    std::vector<int8_t> no_heights;
    koord size;
    const bool readable = karte_t::get_height_data_from_file("maps/" + name, static_cast<int8_t>(settings.water_level),
                                                             no_heights, size.x, size.y, true);
    return readable && size.x > 0 && size.y > 0 ? format_text("%i x %i", size.x, size.y) : "";
}

// ---- Scenarios

scenario_frame_t::scenario_frame_t(karte_t* welt)
    : savegame_frame_t("Load scenario", "scenario.txt", scenario_folder(), ".tab"), welt(welt) {}

void scenario_frame_t::choose_file(const std::string& name) {
    // A first reading without a world yields the name of the saved game. The world's own scenario
    // is set up after loading.
    scenario_t scenario(nullptr);
    scenario.init(path_of(name), nullptr);
    const std::string& savegame = scenario.get_savegame_name();
    if (savegame.empty() || !paths::stays_inside(savegame)) {
        show_message("Kann Spielstand\nnicht laden.\n", WINDOW_PLAIN);
    } else if (welt->laden(scenario_folder() + savegame)) {
        // Only now are the town and the factory that the goal names on the map.
        welt->get_scenario()->init(path_of(name), welt);
        // Names the game after the scenario: "x" becomes "x.sve", which the save dialog then
        // proposes.
        welt->get_settings().game_file_name = name + SAVE_SUFFIX;
    }
}

savegame_frame_t::deletion_t scenario_frame_t::delete_file(const std::string& name) {
    // The window closes afterwards even if choose_file merely showed its message.
    choose_file(name);
    return deletion_t::CLOSE_WINDOW;
}

std::string scenario_frame_t::file_info(const std::string& name) const {
    scenario_t scenario(nullptr);
    scenario.init(path_of(name), nullptr);
    return scenario.get_goal_text();
}
