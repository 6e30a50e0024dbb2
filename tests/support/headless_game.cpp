/*
 * Runs the game inside a test or benchmark process, without a real screen or sound device. The
 * first call of the_game boots it, and the same instance then serves until the process ends. Since
 * state outlives a test, reset_game puts options, screen and files back, while start_world
 * replaces the map and restarts the random sequence. Time passes only through run_frame, which
 * moves the test clock and the world together, so that a run does not depend on the speed of the
 * machine.
 */
#include "support/headless_game.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "display/events.h"
#include "display/krvgraph16.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/paths.h"
#include "foundation/utils/random.h"
#include "gui/ticker.h"
#include "gui/windows.h"
#include "platform/krvsys.h"
#include "running_game.h"
#include "startup.h"
#include "support/test_clock.h"
#include "world/interrupt.h"
#include "world/network.h"
#include "world/umgebung.h"

namespace {

constexpr uint32_t RANDOM_SEED = 4711;
constexpr uint32_t FRAME_MS = 40;
constexpr uint32_t FRAMES_PER_STEP = 5;

constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;

// Shared by run_frame and start_world, which clears it so that the first step of a new world comes
// after its fifth frame.
uint32_t frames_since_step = 0;
std::string program_folder = KERVALINE_GAME_DIR;

// Sets the paths before the startup object is made. Both boot and reset_game come through here, so
// they work with the same folders and options.
startup_t make_startup() {
    paths::program_dir = program_folder;
    paths::user_dir = user_folder().path();
    return startup_t(command_line_t({"-objects", "starter", "-noaddons", "-nosound", "-debug", "1", "-screensize",
                                     std::to_string(SCREEN_WIDTH) + "x" + std::to_string(SCREEN_HEIGHT)}));
}

running_game_t* boot() {
    // SDL reads these when it starts, so they must be set before the display is opened.
    setenv("SDL_VIDEODRIVER", "dummy", true);
    setenv("SDL_AUDIODRIVER", "dummy", true);
    startup_t startup = make_startup();
    dr_create_user_subfolders(paths::user_dir);
    startup.read_configuration();
    startup.start_logging();
    startup.read_display_options();
    startup.open_display();
    startup.read_pak_configuration();
    startup.load_game_data();
    translator::set_language_by_iso();
    return new running_game_t;
}

void start_world(einstellungen_t& settings, const int8_t* heights) {
    karte_t& welt = the_world();
    destroy_all_windows();
    welt.get_news().set_type_masks({});
    // Seeded directly before init, so that draws made by an earlier world cannot change this one.
    mt_seed(RANDOM_SEED);
    welt.init(settings, heights);
    the_game().attach_world();
    welt.toggle_pause(false);
    // Takes a difference, not a speed, hence the subtraction of the current value.
    welt.adjust_time_multiplier(karte_t::REAL_TIME - welt.get_time_multiplier());
    frames_since_step = 0;
}

// The clock moves first, so that the frame timer and the world see the new time. With 40 ms a
// frame and a step after every fifth, a second of game time has 25 frames and 5 steps.
void run_frame(karte_t& welt) {
    advance_test_clock(FRAME_MS);
    frame_timer_set_last(dr_time());
    welt.sync_step(FRAME_MS, true, false);
    if (++frames_since_step == FRAMES_PER_STEP) {
        frames_since_step = 0;
        welt.step();
    }
}

/// A process keeps the screen, the pointer, the ticker and the user's files from one world to the next, as a player
/// expects, and a test whose clicks met them would play differently after another test.
void put_back_screen_and_files() {
    display_resize(SCREEN_WIDTH, SCREEN_HEIGHT);
    set_zoom_factor(DEFAULT_ZOOM_INDEX);
    display_move_pointer(0, 0);
    ui_event_t event;
    // Empties the queue, so that input left by one test does not reach the next.
    for (poll_window_event(&event); event.kind != EV_NONE; poll_window_event(&event)) {
    }
    // Until a frame is drawn, the pointer finds its square through the offset of the last frame.
    the_world().set_view_centre_offset({0, 0});
    while (!ticker_is_empty()) {
        ticker_draw();
    }
    // Removing a folder that does not exist is no error. The call after the loop makes the folders
    // again, as later saves need them.
    for (const char* folder : {"save", "maps", "screenshot"}) {
        std::filesystem::remove_all(user_folder().path(folder));
    }
    dr_create_user_subfolders(user_folder().path());
}

} // namespace

/// Now and then the D-Bus library, which SDL calls on its own, loses a block that the game cannot free.
extern "C" const char* __lsan_default_suppressions() {
    // The leak sanitizer finds this function by its name, so the spelling and the C linkage must
    // stay. It ignores leaks with a matching name in their stack.
    return "leak:libdbus-1";
}

void use_program_folder(const std::string& folder) {
    program_folder = folder;
}

// The static is set while boot runs, so nothing that boot calls may come back to this function or
// to the_world.
running_game_t& the_game() {
    // Never deleted: tearing a world down at exit would only cost time.
    static running_game_t* const booted = boot();
    return *booted;
}

karte_t& the_world() {
    return the_game().get_world();
}

// Does not need the game, which lets make_startup call it in the middle of booting.
const scratch_folder_t& user_folder() {
    static const scratch_folder_t folder;
    return folder;
}

void reset_game() {
    the_game();
    destroy_all_windows();
    put_back_screen_and_files();
    network_shutdown();
    grund_t::set_underground_mode(grund_t::underground_mode_t::NORMAL, 0);
    umgebung_t::quit = false;
    umgebung_t::drive_left = false;
    umgebung_t::scroll_speed = 1;
    // The defaults go in before the configuration is read; the other way round they would wipe out
    // what the files set.
    umgebung_t::default_settings = einstellungen_t();

    startup_t startup = make_startup();
    startup.read_configuration();
    startup.read_pak_configuration();
}

einstellungen_t empty_map_settings(int width, int height) {
    // Booting reads the configuration, so it must come before the defaults are copied. The caller
    // gets a copy and may change it freely.
    the_game();
    einstellungen_t settings = umgebung_t::default_settings;
    settings.size_x = width;
    settings.size_y = height;
    settings.city_count = 0;
    settings.factory_chain_count = 0;
    settings.attraction_count = 0;
    settings.river_number = 0;
    settings.use_timeline = 0;
    return settings;
}

void new_world(einstellungen_t settings) {
    start_world(settings, nullptr);
}

void new_flat_world(einstellungen_t settings) {
    // Boots first, so that reading the configuration cannot undo the options set below.
    the_game();
    umgebung_t::no_tree = true;
    const int32_t ground_objects = std::exchange(umgebung_t::random_grounds_probability, 0);
    const int32_t wildlife = std::exchange(umgebung_t::random_wildlife_probability, 0);
    // A world lies one step above its height map.
    const std::vector<int8_t> heights(static_cast<size_t>(settings.size_x) * settings.size_y, FLAT_HEIGHT - 1);
    start_world(settings, heights.data());
    umgebung_t::random_grounds_probability = ground_objects;
    umgebung_t::random_wildlife_probability = wildlife;
}

void new_flat_world(int width, int height) {
    new_flat_world(empty_map_settings(width, height));
}

void run_for(std::chrono::milliseconds duration) {
    // The condition is never true, so the limit ends the run. It is rounded up to whole frames:
    // 100 ms takes three frames, which is 120 ms.
    run_until([] { return false; }, duration);
}

bool run_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    karte_t& welt = the_world();
    // The condition is looked at before the first frame and again after the last one, ahead of the
    // limit. If it holds at the start, no time passes.
    for (int64_t elapsed = 0; !done(); elapsed += FRAME_MS) {
        if (elapsed >= limit.count()) {
            return false;
        }
        run_frame(welt);
    }
    return true;
}

void run_months(int count) {
    karte_t& welt = the_world();
    // Counts turns of the month, so a start in mid-month makes the first one shorter.
    for (const int32_t last = welt.get_absolute_month() + count; welt.get_absolute_month() < last;) {
        run_frame(welt);
    }
}

void draw_frame() {
    refresh_world_display(true);
}

bool save_and_reload(loadsave_t::mode_t mode) {
    constexpr const char* FILE_NAME = "save/reloaded.sve";
    const uint8_t usual_mode = std::exchange(umgebung_t::save_mode, mode);
    // A failed save skips the loading. The usual mode is put back in either case.
    const bool reloaded = the_world().speichern(FILE_NAME, true) && the_world().laden(FILE_NAME);
    umgebung_t::save_mode = usual_mode;
    destroy_all_windows();
    return reloaded;
}
