/*
 * Gives a test a copy of the built game whose files it can spoil. Originals are read from the
 * build folder and replacements go only into the copy, so a spoilt file can be put back at any
 * time. The copy lies in the user folder and has to be made before the game boots, which is why
 * copy_and_boot_game() resets the game last.
 */
#include "broken/game_copy.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "construction/tools/krvmenu.h"
#include "foundation/utils/directory_lister.h"
#include "world/umgebung.h"

namespace {

constexpr std::string_view BUILT_GAME = KERVALINE_GAME_DIR;

std::string name_in_user_folder(std::string_view name) {
    return std::string("program/").append(name);
}

} // namespace

void copy_game() {
    const std::string folder = user_folder().path(name_in_user_folder(""));
    std::filesystem::copy(BUILT_GAME, folder, std::filesystem::copy_options::recursive);
    use_program_folder(folder);
}

void copy_and_boot_game() {
    copy_game();
    reset_game();
}

std::string original_file(std::string_view name) {
    std::ifstream file(std::string(BUILT_GAME).append(name), std::ios::binary);
    // The file was opened one line earlier. If that failed, this call throws at once, so a missing
    // file is not mistaken for an empty one.
    file.exceptions(std::ios::failbit);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::vector<std::string> original_files(const std::string& folder, std::string_view extension) {
    directory_lister_t files;
    files.search(std::string(BUILT_GAME) + folder, extension);
    std::vector<std::string> names;
    for (const std::string& path : files) {
        // Cuts off the build folder, so that the names suit original_file() and replace_file().
        names.push_back(path.substr(BUILT_GAME.size()));
    }
    return names;
}

std::string replace_file(std::string_view name, std::string_view bytes) {
    return user_folder().write(name_in_user_folder(name), bytes);
}

einstellungen_t small_world_settings() {
    constexpr int SIZE = 48;
    // Called for its effect alone, before the default settings are copied.
    the_world();
    einstellungen_t settings = umgebung_t::default_settings;
    settings.size_x = SIZE;
    settings.size_y = SIZE;
    settings.city_count = 2;
    settings.mean_citizen_count = 400;
    settings.factory_chain_count = 2;
    settings.attraction_count = 1;
    return settings;
}

void play_a_little() {
    run_for(2s);
    the_world().advance_months(1);
    run_for(1s);
    draw_frame();
}

void show_toolbars() {
    karte_t& welt = the_world();
    for (toolbar_t* toolbar : werkzeug_t::toolbar_list) {
        toolbar->init(&welt, welt.get_active_player());
    }
    draw_frame();
}
