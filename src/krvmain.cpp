/*
 * Takes the program from its command line to its exit code. After the check for help,
 * krvmain::main sets up folders, configuration, logging and display through one startup_t. Then
 * run settles the pak set, loads it and hands over to play, which owns the game and alternates
 * between dialogs and world. Quitting travels through the shared flag umgebung_t::quit, which is
 * tested again before each further stage. The shutdown calls follow run whatever its result.
 */
#include "krvmain.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "display/krvgraph16.h"
#include "display/music.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/freelist.h"
#include "foundation/utils/paths.h"
#include "foundation/utils/random.h"
#include "foundation/version.h"
#include "gui/setup/sprachengui.h"
#include "gui/setup/start_dialogs.h"
#include "gui/windows.h"
#include "platform/krvsys.h"
#include "running_game.h"
#include "startup.h"
#include "world/interrupt.h"
#include "world/network.h"
#include "world/umgebung.h"

namespace {

bool asks_for_help(const command_line_t& options) {
    return options.has("-h") || options.has("-?") || options.has("-help") || options.has("--help");
}

void print_version_banner() {
    std::printf("\n"
                "---------------------------------------\n"
                "  %s %s\n"
                "  released %s\n"
                "  a transport-economy game\n"
                "---------------------------------------\n",
                PRODUCT_NAME, PRODUCT_VERSION, RELEASE_DATE);
}

void report_missing_pak_set() {
    std::fputs("*** No pak set found ***\n\nMost likely, you have no pak set installed.\n"
               "Please download and install also graphics (pak).\n",
               stderr);
    dr_fatal_box("*** No pak set found ***\n\nMost likely, you have no pak set installed.\n"
                 "Please download and install also graphcis (pak).\n");
}

// Called before the first world and after each game, so that the next world does not repeat the
// last one's random numbers. The clock is read twice, and both readings may be equal.
void seed_from_clock() {
    const uint32_t seed = dr_time();
    set_random_seeds(seed, dr_time());
}

void greet(karte_t& welt) {
    constexpr flagged_color_t WELCOME_COLOR = PLAYER_COLOR_FLAG | 1;

    display_set_pointer_visible(true);
    display_set_busy_pointer(false);
    sprachengui_t::init_font_from_lang();
    welt.set_dirty();
    // Old news goes first, since the welcome line is queued after it. In network mode neither the
    // welcome nor the banner appears.
    welt.get_news().clear();
    if (!umgebung_t::network_mode) {
        refresh_world_display(true);
        ticker_add_message(translator::translate("Welcome to Kervaline, a game by the Kervaline developers."),
                           koord::invalid, WELCOME_COLOR);
        show_banner(welt);
    }
}

/// Alternates between the new-world dialogs and the game until the user quits.
void run_top_level_loop(karte_t& welt, bool wants_new_world) {
    while (!umgebung_t::quit) {
        midi_check_next_track();
        welt.get_news().set_type_masks(umgebung_t::news_masks);
        if (!umgebung_t::network_mode) {
            welt.toggle_pause(false);
        }
        if (wants_new_world) {
            run_new_world_dialogs(welt);
        }
        // The dialogs may have set the quit flag, so it is tested again before the game starts.
        if (!umgebung_t::quit) {
            welt.interactive_loop();
        }

        // The masks are handed back to the news at the top of the next pass, so the player's
        // choice outlasts this game.
        umgebung_t::news_masks = welt.get_news().get_type_masks();
        wants_new_world = true;
        welt.toggle_fast_forward(false);
        seed_from_clock();
    }
}

void play(const startup_t& startup) {
    startup.read_game_options();
    startup.start_sound_and_music();

    running_game_t game;
    seed_from_clock();
    // Without a world of its own to start from, the first pass of the loop opens the new-world
    // dialogs. Later passes open them regardless.
    const bool has_own_game = game.open_first_world(startup.get_requested_game());
    greet(game.get_world());
    run_top_level_loop(game.get_world(), !has_own_game);
    // The timer stops while the world still exists, because `game` is destroyed when this function
    // returns.
    frame_timer_disable();
}

/// Loads the pak set and the translations, and asks for a language when none is set yet.
void prepare_game(startup_t& startup) {
    display_set_busy_pointer(true);
    startup.read_pak_configuration();
    startup.load_game_data();
    display_set_busy_pointer(false);
    // The language can be judged only after the game data is loaded, and the busy pointer is off
    // again before the dialog asks.
    if (translator::get_language_index() == translator::NO_LANGUAGE) {
        choose_language();
    }
}

/// Everything that needs the display. The user may quit in any of the start's dialogs, and keeps the settings.
int run(startup_t& startup) {
    if (paths::pak_folder.empty()) {
        choose_pak_set();
    }
    // An empty folder is an error only when the user did not quit the chooser. This exit leaves
    // the settings unsaved.
    if (paths::pak_folder.empty() && !umgebung_t::quit) {
        report_missing_pak_set();
        return EXIT_FAILURE;
    }

    if (!umgebung_t::quit) {
        prepare_game(startup);
    }
    if (!umgebung_t::quit) {
        play(startup);
    }
    umgebung_t::save_settings_file();
    return EXIT_SUCCESS;
}

} // namespace

int krvmain::main(int argc, char** argv) {
    std::set_new_handler(krv_new_handler);
    install_fatal_window();

    // The program's own name is skipped. With argc 3 the range holds argv[1] and argv[2], and with
    // argc 0 it is empty instead of starting past its end.
    const command_line_t options({argv + std::min(argc, 1), argv + argc});
    if (asks_for_help(options)) {
        print_version_banner();
        return EXIT_SUCCESS;
    }

    startup_t startup(options);
    startup.find_folders();
    startup.read_configuration();
    startup.start_logging();
    // Failure here returns before the display is opened, so none of the shutdown calls below is
    // due yet.
    if (!startup.read_display_options()) {
        return EXIT_FAILURE;
    }
    startup.open_display();

    const int result = run(startup);

    network_shutdown();
    midi_shutdown();
    display_exit();
    return result;
}
