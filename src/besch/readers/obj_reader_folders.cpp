// Finding the pak files of a folder or a list file, and the loading screen.

#include "besch/grund_besch.h"
#include "besch/readers/obj_reader.h"
#include "besch/skinverwaltung.h"
#include "display/krvgraph16.h"
#include "foundation/dataobj/tabfile.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/directory_lister.h"
#include "foundation/utils/log.h"
#include "foundation/utils/paths.h"
#include "gui/widgets/gui_button.h"

#include <algorithm>
#include <bit>
#include <filesystem>

namespace {

constexpr size_t MAX_LIST_LINE = 254;
/// However many files there are, the progress bar is drawn no more often than this.
constexpr uint32_t MAX_PROGRESS_STEPS = 64;

// Each line of the list is a search pattern for pak files, relative to the program folder. The
// result is false only when the list itself cannot be opened; patterns that match nothing still
// count as success.
bool load_list_file(const std::string& path) {
    text_file_t file(path);
    if (!file.is_open()) {
        return false;
    }
    while (std::optional<std::string> pattern = read_line(file, MAX_LIST_LINE)) {
        // Strips line-end leftovers: a carriage return (13) goes, a space (32) stays. As the cast
        // is signed, bytes from 0x80 up turn negative and are stripped as well.
        while (!pattern->empty() && static_cast<int8_t>(pattern->back()) < ' ') {
            pattern->pop_back();
        }
        if (pattern->empty()) {
            continue;
        }
        directory_lister_t files;
        // With operator/ an absolute pattern replaces the program folder instead of being appended
        // to it.
        files.search((std::filesystem::path(paths::program_dir) / *pattern).string(), "pak");
        for (const std::string& pak_file : files) {
            obj_reader_t::read_file(pak_file);
        }
    }
    return true;
}

/// The logo comes in four quarters.
void draw_logo(const skin_besch_t& logo) {
    const bild_besch_t* const first = logo.get_bild(0);
    if (first == nullptr) {
        return;
    }
    const int w = first->pic.w;
    const int h = first->pic.h;
    // The logo is two quarters wide, so one quarter's width left of the middle puts the seam at
    // the centre of the screen.
    const int left = display_get_width() / 2 - w;
    const int centred_top = display_get_height() / 4 - w;
    const int top = centred_top < 0 ? 1 : centred_top;
    for (int quarter = 0; quarter < 4; ++quarter) {
        // The quarters run row by row: quarter 3 has column 3 % 2 = 1 and row 3 / 2 = 1, the lower
        // right.
        display_player_image(logo.get_image_nr(quarter), left + quarter % 2 * w, top + quarter / 2 * h, PLAYER_HUMAN,
                             false, true);
    }
}

void show_loading_screen(const std::string& folder, const char* message) {
    display_set_progress_text(message);
    // The black background and the early read happen only while no logo is known; a later folder
    // goes straight to drawing. The pointer is tested again below because the file may be absent.
    if (skinverwaltung_t::big_logo == nullptr) {
        display_fill_rect(0, 0, display_get_width(), display_get_height(), COLOR_BLACK);
        const std::string logo_file = folder + "symbol.BigLogo.pak";
        if (std::error_code ignored; std::filesystem::exists(logo_file, ignored)) {
            obj_reader_t::read_file(logo_file);
        }
    }
    if (skinverwaltung_t::big_logo != nullptr) {
        draw_logo(*skinverwaltung_t::big_logo);
    }
}

/// Road vehicles are shifted by a part of the tile width as they are read, so that must be known first.
void read_tile_size(const std::string& folder) {
    // Reading the file here does not take it out of the list that load_folder has already
    // gathered.
    if (grund_besch_t::ausserhalb == nullptr) {
        obj_reader_t::read_file(folder + "ground.Outside.pak");
    }
    if (grund_besch_t::ausserhalb == nullptr) {
        dbg->error("obj_reader_t::load()",
                   "ground.Outside.pak not found, cannot guess tile size! (driving on left will not work!)");
    }
}

enum class folder_contents_t : uint8_t { SKINS, PAK_SET };

// The logo and the tile size come before the main loop because the files are read in the order of
// the search. False means that the folder held no pak files.
bool load_folder(const std::string& folder, const char* message, folder_contents_t contents) {
    directory_lister_t files;
    const uint32_t count = files.search(folder, "pak");
    const bool display_on = display_is_ready();
    if (display_on) {
        show_loading_screen(folder, message);
    }

    if (contents == folder_contents_t::PAK_SET) {
        read_tile_size(folder);
    }

    // 1000 files round up to 1024, and 1024 / 64 gives a redraw every 16 files. For 30 files 32 /
    // 64 is 0, so the minimum of 2 also keeps the modulo below from dividing by zero.
    const uint32_t files_per_step = std::max(std::bit_ceil(count) / MAX_PROGRESS_STEPS, 2u);
    for (uint32_t i = 0; i < count; ++i) {
        obj_reader_t::read_file(files[i]);
        if (display_on && i % files_per_step == 0) {
            display_progress(i, count);
        }
    }
    return count > 0;
}

} // namespace

bool obj_reader_t::load(const std::string& name, const char* message) {
    const std::string path = directory_lister_t::add_extension(name, "dat");
    return path.ends_with('/') ? load_folder(path, message, folder_contents_t::PAK_SET) : load_list_file(path);
}

bool obj_reader_t::load_skins() {
    const char* const message = translator::translate("Loading skins ...");
    load_folder(paths::program_dir + "skin/", message, folder_contents_t::SKINS);
    // Skipped when both folders are the same, so that no skin is read twice. The user's skins come
    // second.
    if (paths::user_dir != paths::program_dir) {
        load_folder(paths::user_dir + "skin/", message, folder_contents_t::SKINS);
    }
    // Has to follow both folders, so that the skins are already read. Missing skins do not change
    // the result, which is true in any case.
    button_t::init_button_images();
    return true;
}
