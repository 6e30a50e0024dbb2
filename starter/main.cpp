/*
 * Generates the data files of the starter set into a game folder. generate() builds each pak file
 * in a thread of its own, and meanwhile writes the font, sounds, music and height maps itself.
 * Then it collects the threads' results, and main() turns an exception from either side into a
 * message and an exit code.
 */
#include "audio/audio.h"
#include "set/catalogue.h"
#include "set/font.h"
#include "set/height_maps.h"

#include <future>
#include <iostream>

namespace {

// `make` runs in a thread beside the others, and make_window_skin is listed twice, so these
// functions must not change shared state without a lock.
struct pak_file_t {
    const char* path;
    nodes_t (*make)();
};

// The game looks for the first two by name, and reads skin/ before a set is chosen.
constexpr pak_file_t PAK_FILES[] = {
    {"starter/ground.Outside.pak", make_outside},
    {"starter/symbol.BigLogo.pak", make_big_logo},
    {"skin/menu.WindowSkin.pak", make_window_skin},
    {"starter/menu.WindowSkin.pak", make_window_skin},
    {"starter/symbols.pak", make_symbols},
    {"starter/tools.pak", make_tool_icons},
    {"starter/grounds.pak", make_grounds},
    {"starter/nature.pak", make_nature},
    {"starter/ways.pak", make_ways},
    {"starter/bridges_and_tunnels.pak", make_bridges_and_tunnels},
    {"starter/way_fittings.pak", make_way_fittings},
    {"starter/signs.pak", make_signs},
    {"starter/stations.pak", make_stations},
    {"starter/goods.pak", make_goods},
    {"starter/vehicles.pak", make_vehicles},
    {"starter/street_life.pak", make_street_life},
    {"starter/houses.pak", make_houses},
    {"starter/landmarks.pak", make_landmarks},
    {"starter/factories.pak", make_factories},
};

void generate(const std::filesystem::path& game_folder, const std::filesystem::path& font_source) {
    std::vector<std::future<void>> jobs;
    for (const pak_file_t& file : PAK_FILES) {
        // The references stay valid: PAK_FILES is static, and if a later step throws, the futures'
        // destructors wait for their threads before generate() is left.
        jobs.push_back(std::async(std::launch::async, [&] { write_pak(game_folder / file.path, file.make()); }));
    }
    write_file(game_folder / "font/prop.fnt", make_font(font_source));
    write_sounds(game_folder / "starter/sound");
    write_music(game_folder);
    write_height_maps(game_folder / "maps");
    for (std::future<void>& job : jobs) {
        // Rethrows what the job threw, so a pak file that fails ends the program with an error.
        job.get();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: starter_generator GAME_FOLDER FONT.bdf\n";
        return 2;
    }
    try {
        generate(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "starter_generator: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
