/*
 * Works through the dialogs for new worlds, settings, saved games, scenarios, editors and players
 * by clicking at fixed window coordinates, then checks the settings, files, tools or world they
 * leave behind. Several dialogs keep referring to the settings object handed to them, so they have
 * to be closed before it goes away. The quit flag and the paths are global, and tests that change
 * them put them back.
 */
#include <SDL2/SDL_keycode.h>

#include <csignal>
#include <filesystem>

#include "construction/tools/krvmenu.h"
#include "economy/krvcity.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/utils/format.h"
#include "foundation/utils/paths.h"
#include "gui/krvwin.h"
#include "gui/setup/banner.h"
#include "gui/setup/enlarge_map_frame.h"
#include "gui/setup/file_dialogs.h"
#include "gui/setup/settings_frame.h"
#include "gui/setup/start_dialogs.h"
#include "gui/setup/welt_gui.h"
#include "map/boden/grund.h"
#include "map/dings/gebaeude.h"
#include "support/fatal_error.h"
#include "support/game_test.h"
#include "support/user_input.h"
#include "world/scenario.h"
#include "world/umgebung.h"

namespace {

using namespace user_input;

class SetupWindows : public FlatWorld {
protected:
    // Runs before the member settings is destroyed, so a window that still refers to it is closed
    // in time. Dialogs that are locals of a test are gone by then, so such tests have to close the
    // windows themselves.
    ~SetupWindows() override { destroy_all_windows(); }

    /// Replaces the contents of the field at that place of the top window.
    static void fill_in(int x, int y, std::string_view text) {
        constexpr int LONGEST_CONTENTS = 12;
        click(in_window(x, y));
        hit_key(SDLK_END);
        for (int i = 0; i < LONGEST_CONTENTS; ++i) {
            hit_key(SDLK_BACKSPACE);
        }
        type(text);
        dispatch();
    }

    std::string tool_parameter() const { return welt->get_selected_tool(0)->get_parameter(); }

    einstellungen_t settings;
};

TEST_F(SetupWindows, NewWorldDialogEditsInPlaceAndTakesTheSizeOfAHeightMap) {
    EXPECT_EQ(map_form_t::memory_estimate(settings), "Size (7 MB)");
    user_folder().write("maps/hills.ppm", "P6\n100 40\n255\n" + std::string(100 * 40 * 3, '\xA0'));
    settings.map_number = 10000;
    welt_gui_t dialog(welt, settings);
    create_window(dialog, 200, 100, WINDOW_PLAIN, MAGIC_NEW_WORLD);

    // The field is in per cent while the settings count in thousandths, so 33 becomes 330. The map
    // number 10000 does not survive the dialog either and is expected to be 1.
    fill_in(215, 170, "33");
    EXPECT_EQ(settings.electric_promille, 330);
    EXPECT_EQ(settings.map_number, 1);

    click(in_window(190, 88)); // load a height map
    click(in_window(60, 36));  // its only row
    draw_frame();
    EXPECT_EQ(koord(settings.size_x, settings.size_y), koord(100, 40));

    click(in_window(50, 275)); // start
    destroy_all_windows();
    EXPECT_EQ(dialog.get_result(), welt_gui_t::result_t::LOAD_HEIGHTFIELD);
}

TEST_F(SetupWindows, SnowlinesFollowTheClimateBorders) {
    open_climate_window(&settings);
    for (int row = 0; row < 6; ++row) {
        fill_in(160, 80 + 12 * row, "5");
    }
    EXPECT_EQ(settings.climate_tops[CLIMATE_ARCTIC], 5);
    EXPECT_EQ(settings.winter_snowline, 5);
}

TEST_F(SetupWindows, SettingsAreWrittenBackOnlyOnClosing) {
    open_window<settings_frame_t>(MAGIC_SETTINGS, settings);
    click(in_window(6, 90));   // numbered stations
    click(in_window(166, 24)); // the page of the costs
    // Amounts are typed in whole units and stored in hundredths: this entry is cut to 21474836,
    // the largest whose hundredfold still fits 32 bits, which gives 2147483600. The 0 typed next
    // is raised to 1 and stored as a cost of -100.
    fill_in(50, 43, "99999999");
    fill_in(50, 57, "0");
    EXPECT_FALSE(settings.numbered_stations);

    destroy_all_windows();
    EXPECT_TRUE(settings.numbered_stations);
    EXPECT_EQ(settings.maintenance_building, 2147483600);
    EXPECT_EQ(settings.cost_multiply_dock, -100);
    EXPECT_EQ(settings.cost_found_city, einstellungen_t().cost_found_city);
}

TEST_F(SetupWindows, SettingsWindowAndNewWorldDialogKeepEachOthersEntries) {
    welt_gui_t dialog(welt, settings);
    create_window(dialog, 340, 100, WINDOW_PLAIN, MAGIC_NEW_WORLD);
    click(in_window(50, 234)); // opens the settings
    fill_in(30, 168, "1950");  // their starting year
    raise_window(&dialog);
    fill_in(215, 170, "50");   // the dialog's electricity
    // Closing writes the window's own copy of the settings back, with the year 1950, and must not
    // undo the 500 entered in the dialog meanwhile.
    click(in_window(50, 234)); // closes the settings
    EXPECT_EQ(settings.electric_promille, 500);

    click(in_window(240, 198)); // one step on from the year shown
    EXPECT_EQ(settings.starting_year, 1960);
    destroy_all_windows();
}

TEST_F(SetupWindows, EnlargingKeepsTheDensityOfTownsAndFollowsAMapTurn) {
    new_flat_world(64, 32);
    build_with(TOOL_ADD_CITY, "", {20, 16});
    const auto* dialog = open_window<enlarge_map_frame_t>(MAGIC_ENLARGE_MAP, welt);
    fill_in(140, 30, "192");
    // From 64 to 192 squares the area triples, so two more towns beside the one there keep the
    // density.
    EXPECT_EQ(dialog->get_settings().city_count, 2);

    welt->rotate90();
    click(in_window(100, 115));
    // The length typed as x before the turn belongs to y after it, so the open dialog has to turn
    // its sizes along with the map.
    EXPECT_EQ(welt->get_size(), koord(32, 192));
    EXPECT_EQ(window_count(), 0);
}

TEST_F(SetupWindows, GamesAreSavedListedNewestFirstLoadedAndDeleted) {
    const auto save_as = [this](const char* name) {
        open_save_window(welt);
        fill_in(150, 14, name);
        hit_key(SDLK_RETURN);
        dispatch();
        destroy_all_windows();
    };
    const std::filesystem::path folder = user_folder().path("save");
    std::filesystem::remove_all(folder);
    save_as("a older");
    // Both games are saved within moments, so the file time is set back two days to make the order
    // certain.
    std::filesystem::last_write_time(folder / "a older.sve", std::filesystem::file_time_type::clock::now() - 48h);
    build_road({10, 10}, {14, 10});
    save_as("net:b");
    // Written last, yet no saved game, so it must not take the top row that the click below
    // deletes.
    user_folder().write("save/zz.sve", "no saved game");

    open_load_window(welt);
    click(in_window(10, 36)); // deletes the newest, after which the older one is on top
    EXPECT_FALSE(std::filesystem::exists(folder / "net:b.sve"));
    click(in_window(60, 36));
    EXPECT_EQ(welt->get_settings().game_file_name, "save/a older.sve");
    EXPECT_EQ(welt->top_ground_at(12, 10)->get_way(waytype_t::ROAD), nullptr);
}

TEST_F(SetupWindows, LongFileListFitsTheScreenAndKeepsWhatCannotBeDeleted) {
    std::filesystem::remove_all(user_folder().path("save"));
    for (int i = 0; i < 40; ++i) {
        // A folder with something in it bears the name of a saved game. Deleting it like a file
        // cannot work, so all 40 rows have to stay and a message has to appear.
        user_folder().write(format_text("save/%i.sve/full folder", i), "");
    }
    const auto* dialog = open_window<loadsave_frame_t>(MAGIC_LOAD, loadsave_frame_t::purpose_t::LOAD, welt);
    EXPECT_EQ(dialog->get_windowsize(), koord(396, display_get_height() - 64));

    click(in_window(10, 36));
    EXPECT_EQ(dialog->get_row_count(), 40U);
    EXPECT_NE(top_window(), dialog) << "no message";
}

TEST_F(SetupWindows, DamagedFilesAreListedAndLeaveTheSettingsAsTheyWere) {
    std::filesystem::remove_all(user_folder().path("save"));
    std::filesystem::create_directory(user_folder().path("save"));
    welt->speichern("save/whole.sve", true);
    // One file ends right after its version line, the next after its opening tag, so both get a
    // row in the list but cannot be read to the end.
    user_folder().write("save/broken.sve", "Kervaline 0.102bin\n");
    user_folder().write("save/cut.sve", "<?xml version=\"1.0\"?>\n<Kervaline version=\"0.102\" pak=\"pak\">\n");
    const auto* dialog = open_window<loadsave_frame_t>(MAGIC_LOAD, loadsave_frame_t::purpose_t::LOAD, welt);
    EXPECT_EQ(dialog->get_row_count(), 3U);
    // The game of this pak set comes first; the other two cannot be loaded.
    EXPECT_FATAL(click(in_window(60, 50)), "Really broken version string!");
    click(in_window(60, 36));
    EXPECT_EQ(welt->get_settings().game_file_name, "save/whole.sve");

    loadsave_t file;
    einstellungen_t last_new_world;
    last_new_world.map_number = 4711;
    ASSERT_TRUE(file.wr_open(user_folder().path("default.sve"), loadsave_t::BINARY, umgebung_t::SETTINGS_ONLY_PAK));
    last_new_world.rdwr(file);
    file.close();
    // Only the first 60 bytes remain, so loading the defaults can start but not finish; neither
    // 4711 nor a half-read value may replace 1234.
    user_folder().write("default.sve", user_folder().read("default.sve").substr(0, 60));
    settings.map_number = 1234;
    open_window<settings_frame_t>(MAGIC_SETTINGS, settings);
    click(in_window(130, 7)); // "Default.sve"
    destroy_all_windows();
    EXPECT_EQ(settings.map_number, 1234);
}

TEST_F(SetupWindows, ScenarioGetsItsGoalOnlyWithItsSavedGame) {
    user_folder().write("pak/scenario/rich.tab", "");
    welt->speichern("pak/scenario/start.sve", true);
    welt->speichern("pak/outside.sve", true);
    const std::string program_dir = std::exchange(paths::program_dir, paths::user_dir);
    const std::string pak_folder = std::exchange(paths::pak_folder, "pak/");

    // The game outside the folder exists and is refused all the same. The valid one comes last,
    // because the scenario is active from then on and would spoil the checks of the other two.
    for (const std::string savegame : {"../outside.sve", "missing.sve", "start.sve"}) {
        user_folder().write("pak/scenario/rich.tab", "type=4\nfactor=500000\nsavegame=" + savegame + "\n");
        open_window<scenario_frame_t>(MAGIC_LOAD, welt);
        click(in_window(60, 36));
        destroy_all_windows();
        EXPECT_EQ(welt->get_scenario()->is_active(), savegame == "start.sve") << savegame;
        EXPECT_EQ(welt->get_settings().game_file_name == "rich.sve", savegame == "start.sve") << savegame;
    }
    paths::program_dir = program_dir;
    paths::pak_folder = pak_folder;
}

TEST_F(SetupWindows, ALonePakSetIsTakenUnasked) {
    const std::string configured = std::exchange(paths::pak_folder, "");
    pakselector_t().fill_list();
    EXPECT_EQ(std::exchange(paths::pak_folder, configured), "starter/");
}

TEST_F(SetupWindows, EditorsLendTheirToolUntilTheyClose) {
    open_city_building_editor(welt, player());
    click(in_window(40, 36));
    click(in_window(375, 98)); // the next rotation
    // The first character follows the climates box and changes from 0 to 1 below, while the second
    // stays 0.
    EXPECT_THAT(tool_parameter(), testing::MatchesRegex("00.+"));
    click(in_window(222, 14)); // ignore climates
    EXPECT_THAT(tool_parameter(), testing::StartsWith("10"));
    destroy_all_windows();
    EXPECT_EQ(welt->get_selected_tool(0), werkzeug_t::general_tools[TOOL_QUERY]);

    open_factory_editor(welt, player());
    click(in_window(40, 36));
    EXPECT_THAT(tool_parameter(), testing::MatchesRegex("0#[0-9]+,.+"));
    EXPECT_EQ(welt->get_selected_tool(0)->work(welt, player(), {30, 30, FLAT_HEIGHT}), nullptr);
    EXPECT_EQ(welt->get_factories().get_count(), 1U);

    open_tree_editor(welt, player());
    click(in_window(40, 36));
    EXPECT_EQ(tool_parameter(), "00,Birch");
}

TEST_F(SetupWindows, HouseEditorLetsGoOfItsChoiceOnlyWhileItsToolIsInUse) {
    constexpr std::array GROUP_BOXES{koord(222, 56), koord(222, 70), koord(222, 84)};
    const auto flip_all_groups = [&] {
        for (const koord box : GROUP_BOXES) {
            click(in_window(box.x, box.y));
        }
    };
    open_city_building_editor(welt, player());
    click(in_window(40, 36));
    werkzeug_t* const editor_tool = welt->get_selected_tool(0);
    const std::string chosen = tool_parameter();

    // With another tool in use, emptying the list does not cost the editor its choice: once the
    // groups are back, its tool returns with the same parameter.
    welt->set_tool(werkzeug_t::general_tools[TOOL_REMOVER], player());
    flip_all_groups(); // the list is empty now
    flip_all_groups();
    EXPECT_EQ(welt->get_selected_tool(0), editor_tool);
    EXPECT_EQ(tool_parameter(), chosen);

    // Now the editor's tool is the one in use, so the empty list drops the choice for good and
    // refilling it brings nothing back.
    flip_all_groups();
    EXPECT_EQ(welt->get_selected_tool(0), werkzeug_t::general_tools[TOOL_QUERY]);
    flip_all_groups();
    EXPECT_EQ(welt->get_selected_tool(0), werkzeug_t::general_tools[TOOL_QUERY]);
}

TEST_F(SetupWindows, PlayerListPutsAComputerPlayerIntoAnEmptySlot) {
    constexpr int SLOT = 2;
    constexpr int ROW_Y = 10 + 22 * SLOT;
    open_player_list(welt);
    click(in_window(150, ROW_Y)); // human
    click(in_window(150, ROW_Y)); // goods
    // Creates a player of the kind chosen by the two clicks before; a single click would have
    // stopped at a human.
    click(in_window(8, ROW_Y));
    ASSERT_NE(welt->get_player(SLOT), nullptr);
    EXPECT_EQ(welt->get_player(SLOT)->get_player_kind(), player_type_t::GOODS_AI);
    EXPECT_TRUE(welt->get_settings().player_active[SLOT]);

    click(in_window(24, ROW_Y));
    EXPECT_EQ(welt->get_active_player_slot(), SLOT);
}

TEST_F(SetupWindows, ScrollSpeedKeepsItsDirection) {
    open_display_options(welt);
    click(in_window(14, 75));
    // The field holds only the amount, and the box decides the sign: 5 is stored as -5 here, and
    // the second click on the box turns it into 5.
    fill_in(190, 90, "5");
    EXPECT_EQ(umgebung_t::scroll_speed, -5);
    click(in_window(14, 75));
    EXPECT_EQ(umgebung_t::scroll_speed, 5);
}

TEST_F(SetupWindows, AQuitSignalEndsTheDialogsOfTheStartAndTheGame) {
    // The signal arrives before the banner opens and is merely remembered, so show_banner has to
    // notice it and return instead of waiting. Each exchange clears the flag, or the next part
    // would end because of the previous signal.
    std::raise(SIGTERM);
    show_banner(*welt);
    EXPECT_TRUE(std::exchange(umgebung_t::quit, false));

    std::raise(SIGINT);
    run_new_world_dialogs(*welt);
    EXPECT_TRUE(std::exchange(umgebung_t::quit, false));
    EXPECT_EQ(window_count(), 0);

    std::raise(SIGHUP);
    EXPECT_FALSE(welt->interactive_loop());
    EXPECT_TRUE(std::exchange(umgebung_t::quit, false));
}

TEST_F(SetupWindows, BannerScrollsWithoutEndUntilAButtonIsReleased) {
    create_window(std::make_unique<banner_t>(), 0, -banner_t::OVERHANG, WINDOW_PLAIN, MAGIC_NONE);
    for (int step = 0; step < 1000; ++step) {
        // A thousand steps of 71 ms come to 71 seconds, during which the banner must not close by
        // itself.
        dr_sleep(71);
        draw_all_windows();
    }
    EXPECT_EQ(window_count(), 1);
    click({300, 300}, MOUSE_RIGHT);
    EXPECT_EQ(window_count(), 0);
}

} // namespace
