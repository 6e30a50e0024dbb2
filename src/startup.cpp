/*
 * Carries the program from its command line to loaded game data. Each stage leaves its results in
 * the global paths and default settings, where later stages pick them up: folders first, then
 * configuration, display and pak set. Settings are layered, so whatever is read later overrules
 * what came before, and command-line options are applied after the files they compete with. The
 * display request and the diagonal multiplier are kept in the object between stages.
 */
#include "startup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "besch/readers/obj_reader.h"
#include "besch/sound_besch.h"
#include "besch/vehikelbauer.h"
#include "construction/tools/krvmenu.h"
#include "display/krvgraph16.h"
#include "display/music.h"
#include "economy/krvcity.h"
#include "foundation/dataobj/tabfile.h"
#include "foundation/dataobj/translator.h"
#include "foundation/handles.h"
#include "foundation/utils/directory_lister.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/log.h"
#include "foundation/utils/paths.h"
#include "gui/setup/sprachengui.h"
#include "map/dings/baum.h"
#include "platform/krvsys.h"
#include "transport/vehicle/vehikel_basis.h"
#include "world/network.h"
#include "world/umgebung.h"

namespace {

constexpr const char* CONFIG_FILE = "config/kervconf.tab";
constexpr const char* USER_CONFIG_FILE = "kervconf.tab";

constexpr display_request_t DEFAULT_WINDOW{704, 560, false};
/// What "-res 1" to "-res 5" stand for.
constexpr std::array<display_request_t, 5> RESOLUTIONS{
    {{640, 480, true}, {800, 600, true}, {1024, 768, true}, {1280, 1024, true}, DEFAULT_WINDOW}};

// find_folders() makes the two paths equal for a single-user install or when no home folder is
// found.
bool has_own_user_folder() {
    return paths::user_dir != paths::program_dir;
}

// A missing or unreadable file counts as "no". It reads from the program folder, which must
// therefore be set already.
bool is_configured_for_single_user() {
    tab_reader_t file;
    tab_record_t keys;
    return file.open(paths::program_dir + CONFIG_FILE) && file.read(keys) && keys.get_int("singleuser_install", 0) == 1;
}

/// Nothing happens when there is no such file. A relative `path` starts in the program folder.
/// `outputs` are the display request and the pak path, or nothing.
void read_config_file(const std::string& path, auto&... outputs) {
    tab_reader_t file;
    // An absolute `path` replaces the program folder in this join, so the full path of a user's
    // file passes through unchanged.
    if (file.open((std::filesystem::path(paths::program_dir) / path).string())) {
        std::printf("parse_kervconf() at %s: ", path.c_str());
        parse_kervconf(umgebung_t::default_settings, file, outputs...);
    }
}

void load_rules() {
    std::printf("Reading city configuration ...\n");
    stadt_t::cityrules_init();
    std::printf("Reading speedbonus configuration ...\n");
    vehikelbauer_t::speedbonus_init(paths::pak_dir());
    std::printf("Reading forest configuration ...\n");
    baum_t::forestrules_init();
}

// Needs the translations for its progress texts. The closing steps run once, after the addon
// folder has been read too.
void load_pak_files() {
    std::printf("Reading object data from %s...\n", paths::pak_folder.c_str());
    obj_reader_t::load(paths::pak_dir(), translator::translate("Loading paks ..."));
    // A reference, so a failed addon load also switches the addons off in the default settings.
    bool& with_addons = umgebung_t::default_settings.with_private_paks;
    if (with_addons &&
        !obj_reader_t::load(paths::user_dir + paths::pak_folder, translator::translate("Loading addon paks ..."))) {
        std::fputs("reading addon object data failed (disabling).\n", stderr);
        with_addons = false;
    }
    obj_reader_t::laden_abschliessen();
    vehikel_basis_t::set_driving_side_offsets();
}

} // namespace

void startup_t::find_folders() const {
    paths::program_dir = options.has("-use_workdir") ? dr_working_folder() : dr_program_folder();

    std::printf("Reading low level config data ...\n");
    const bool single_user = options.has("-singleuser") || is_configured_for_single_user();
    const char* home = single_user ? nullptr : dr_home_folder();
    // Without a home folder the program folder serves as the user folder too.
    paths::user_dir = home != nullptr ? home : paths::program_dir;
    dr_create_user_subfolders(paths::user_dir);
}

void startup_t::read_configuration() {
    umgebung_t::init_defaults();
    has_settings_file = umgebung_t::load_settings_file();
    // Taken before the configuration files are read. Whatever they put into this setting is
    // dropped again in read_pak_configuration().
    diagonal_multiplier = umgebung_t::default_settings.diagonal_multiplier;

    // The user's file comes second and so wins over the program's.
    read_config_file(CONFIG_FILE, display, paths::pak_folder);
    if (has_own_user_folder()) {
        read_config_file(paths::user_dir + USER_CONFIG_FILE, display, paths::pak_folder);
    }

    if (options.has("-freeplay")) {
        umgebung_t::default_settings.freeplay = true;
    }
    if (options.has("-debug")) {
        const std::string level = options.value_of("-debug").value_or("");
        // "-debug 3" sets level 3. Without a number the level is LEVEL_DEBUG; an empty string is
        // fine here, as its element 0 is the null character.
        const bool is_number = std::isdigit(static_cast<unsigned char>(level[0])) != 0;
        log_t::log_level = is_number ? static_cast<uint8_t>(leading_int(level)) : uint8_t{log_t::LEVEL_DEBUG};
    }
    paths::pak_folder = options.value_of("-objects").value_or(paths::pak_folder);
    // Paths are joined by plain concatenation, so "pak" must become "pak/". An empty name stays
    // empty instead of turning into "/".
    if (!paths::pak_folder.empty() && !paths::pak_folder.ends_with('/')) {
        paths::pak_folder += '/';
    }
}

// With both options "-log" wins. The log lies in the user folder, so find_folders() must have run.
void startup_t::start_logging() const {
    if (options.has("-log")) {
        init_logging((paths::user_dir + "kerv.log").c_str(), true, true);
    } else if (options.has("-debug")) {
        init_logging("stderr", true, true);
    }
}

// "-res" replaces the whole request, "-fullscreen" can only switch full screen on, and
// "-screensize" changes just the size. So "-res 2 -screensize 1000x700" gives 1000x700 in full
// screen.
bool startup_t::read_display_options() {
    if (options.has("-res")) {
        // Only the first character counts. Anything below '1', the end of an empty string
        // included, wraps to a huge unsigned index and fails the same range check as '6'.
        const size_t index = options.value_of("-res").value_or("")[0] - '1';
        if (index >= RESOLUTIONS.size()) {
            std::fputs("invalid resolution, argument must be 1,2,3 or 4\n"
                       "1=640x480, 2=800x600, 3=1024x768, 4=1280x1024, 5=windowed\n",
                       stderr);
            return false;
        }
        display = RESOLUTIONS[index];
    }
    display.fullscreen |= options.has("-fullscreen");
    if (options.has("-screensize")) {
        int width = 0;
        int height = 0;
        const int fields =
            std::sscanf(options.value_of("-screensize").value_or("").c_str(), "%5dx%5d", &width, &height);
        // Five characters for each number cannot overflow an int, but can exceed the int16_t
        // fields: 40000x600 is refused. Zero passes and leaves the size to open_display().
        if (fields != 2 || std::min(width, height) < 0 || std::max(width, height) > INT16_MAX) {
            std::fputs("invalid argument for -screensize option\nargument must be of format like 800x600\n", stderr);
            return false;
        }
        display.width = static_cast<int16_t>(width);
        display.height = static_cast<int16_t>(height);
    }
    return true;
}

void startup_t::open_display() {
    obj_reader_t::load_skins();
    int width = display.width;
    int height = display.height;
    // One missing dimension replaces both. On a 1920x1080 desktop a window gets 704x560 and a full
    // screen 1920x1080; on a 640x480 desktop the window shrinks to 640x480.
    if (width <= 0 || height <= 0) {
        width = std::min<int>(dr_screen_width(), display.fullscreen ? INT16_MAX : DEFAULT_WINDOW.width);
        height = std::min<int>(dr_screen_height(), display.fullscreen ? INT16_MAX : DEFAULT_WINDOW.height);
    }
    std::printf("Preparing display ...\n");
    display_init(width, height, display.fullscreen);
}

// Only the pak set's file may move the diagonal multiplier. With 700 remembered, 1000 in the pak's
// file and 800 in the user's, the setting goes 700, 1000, 800 and is put back to 1000.
void startup_t::read_pak_configuration() {
    einstellungen_t& settings = umgebung_t::default_settings;
    settings.diagonal_multiplier = diagonal_multiplier;
    read_config_file(paths::pak_dir() + CONFIG_FILE);
    diagonal_multiplier = settings.diagonal_multiplier;

    if (has_own_user_folder()) {
        // Read a second time, so that the user's values also overrule those of the pak set.
        // Display and pak folder are settled by now and are not passed.
        read_config_file(paths::user_dir + USER_CONFIG_FILE);
        if (options.has("-objects")) {
            // "-noaddons" beats both "-addons" and the configured value. Without "-objects"
            // neither option is looked at here.
            settings.with_private_paks =
                (settings.with_private_paks || options.has("-addons")) && !options.has("-noaddons");
        }
    } else {
        // The user folder is the program folder here, so there is no separate place for addons.
        settings.with_private_paks = false;
    }
    settings.diagonal_multiplier = diagonal_multiplier;
    vehikel_basis_t::set_diagonal_length(diagonal_multiplier, diagonal_multiplier);
}

void startup_t::load_game_data() const {
    convoihandle_t::init();
    linehandle_t::init();
    halthandle_t::init();

    if (options.has("-nosound")) {
        umgebung_t::effects_off = true;
    } else {
        std::printf("Reading compatibility sound data ...\n");
        dr_init_sound();
        sound_besch_t::init();
    }
    // Comes before the pak files, whose progress texts are translated.
    load_translations();
    load_rules();

    // The descriptions add their tools to the fixed ones, and the menus need both.
    std::printf("Reading menu configuration ...\n");
    werkzeug_t::create_tools();
    load_pak_files();
    std::printf("Reading menu configuration ...\n");
    werkzeug_t::init_menu(paths::pak_dir());
}

void startup_t::load_translations() const {
    if (!translator::load(paths::pak_dir())) {
        dbg->fatal("krvmain::main()", "Unable to load any language files\n*** PLEASE INSTALL PROPER BASE FILES ***\n");
    }
    if (has_settings_file) {
        translator::set_language_by_iso();
    }
    // The font depends on the language, so this must follow the choice above.
    sprachengui_t::init_font_from_lang();
}

// An absent option leaves the configured value alone. Numbers out of range are moved to the
// nearest limit: "-startyear 5000" gives 2999 and "-fps 200" gives 100. The year is clamped before
// the cast, so it fits in 16 bits.
void startup_t::read_game_options() const {
    constexpr int32_t FIRST_YEAR = 1;
    constexpr int32_t LAST_YEAR = 2999;
    constexpr int32_t LOWEST_FRAME_RATE = 5;
    constexpr int32_t HIGHEST_FRAME_RATE = 100;

    einstellungen_t& settings = umgebung_t::default_settings;
    if (const auto timeline = options.value_of("-timeline")) {
        settings.use_timeline = static_cast<uint8_t>(leading_int(*timeline));
    }
    if (const auto year = options.value_of("-startyear")) {
        settings.starting_year = static_cast<int16_t>(std::clamp(leading_int(*year), FIRST_YEAR, LAST_YEAR));
    }
    if (const auto rate = options.value_of("-fps")) {
        umgebung_t::frames_per_second = std::clamp(leading_int(*rate), LOWEST_FRAME_RATE, HIGHEST_FRAME_RATE);
    }
}

void startup_t::start_sound_and_music() const {
    const bool has_device = dr_midi_probe();
    if (has_device) {
        std::printf("Reading midi data ...\n");
    }
    // The user's own music data is tried before the program's; without a device neither is read.
    if (!has_device || !(midi_init(paths::user_dir) || midi_init(paths::program_dir))) {
        std::printf("Midi disabled ...\n");
    }
    umgebung_t::effects_off = sound_effects_off();
    midi_set_mute(!has_device || options.has("-nomidi") || midi_is_off());
    midi_set_volume(umgebung_t::music_volume);
    if (!midi_is_off()) {
        midi_play(0);
    }
}

// An empty name stays empty, which open_first_world() takes as no request. A network name is
// passed on as it is, since it is no file in the save folder.
std::string startup_t::get_requested_game() const {
    const std::string name = options.value_of("-load").value_or("");
    if (name.empty() || name.starts_with(NETWORK_NAME_PREFIX)) {
        return name;
    }
    return "save/" + directory_lister_t::add_extension(name, "sve");
}
