/*
 * Saves running worlds, loads them again and compares the new world with figures noted before the
 * save. Other tests splice or cut the saved bytes to make files that must be refused, and check
 * that a refusal leaves the running game in place. The rest cover what saving may do to the game
 * itself: its ticks, its rotation and its autosaves.
 */
#include <filesystem>

#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "gui/windows.h"
#include "scenes.h"
#include "support/fatal_error.h"
#include "support/test_clock.h"
#include "world/umgebung.h"

using ::testing::StartsWith;

namespace {

class SavedGame : public GameTest {
protected:
    // Sets the global save mode to BINARY and leaves it so, which gives bytes that the tests can
    // cut and splice as they stand.
    std::string saved_bytes() {
        umgebung_t::save_mode = loadsave_t::BINARY;
        EXPECT_TRUE(welt->speichern("save/plain.sve", true));
        return user_folder().read("save/plain.sve");
    }

    bool load(const std::string& bytes) { return welt->laden(user_folder().write("save/changed.sve", bytes)); }
};

TEST_F(SavedGame, BusyWorldComesBackInEveryFormat) {
    einstellungen_t settings = empty_map_settings(96, 80);
    settings.city_count = 2;
    settings.factory_chain_count = 2;
    settings.attraction_count = 2;
    settings.bits_per_month = 14;
    settings.water_level = -3;
    new_world(settings);
    welt->new_spieler(4, player_type_t::GOODS_AI);
    run_months(3);
    welt->set_view_position({17, 23}, 0);

    // The file holds the height of a foundation, but not that of the land beneath it.
    std::vector<int> grid = grid_of(*welt);
    for (size_t i = 0; i < grid.size(); ++i) {
        const int columns = welt->get_width() + 1;
        // A map 96 wide has 97 points in a row, so i = 100 is point (3, 1). Points on the far edge
        // belong to no square of their own, hence the check for null.
        const grund_t* ground = welt->top_ground_at(i % columns, i / columns);
        if (ground != nullptr && ground->get_typ() == grund_t::typ::FOUNDATION) {
            grid[i] = ground->get_height();
        }
    }
    const world_history_t history = welt->get_month_history();
    const uint32_t factories = welt->get_factories().get_count();
    const uint32_t ticks = welt->get_ticks();
    // Each format saves the world that the one before it loaded, while the expected values stay
    // those of the first world, so losses cannot hide by adding up.
    for (const auto mode : {loadsave_t::BINARY, loadsave_t::ZIPPED, loadsave_t::XML, loadsave_t::XML_ZIPPED}) {
        ASSERT_TRUE(save_and_reload(mode));
        EXPECT_EQ(grid_of(*welt), grid);
        EXPECT_EQ(welt->get_month_history(), history);
        EXPECT_EQ(welt->get_factories().get_count(), factories);
        EXPECT_EQ(welt->get_cities().get_count(), 2U);
        EXPECT_EQ(welt->get_ticks(), ticks);
        EXPECT_EQ(welt->get_absolute_month(), 1930 * 12 + 3);
        EXPECT_EQ(welt->get_view_position(), koord(17, 23));
        EXPECT_NE(welt->get_player(4), nullptr);
        EXPECT_EQ(welt->get_player(3), nullptr) << "the settings name a player there, but none was made";
    }
    run_months(1);
}

TEST_F(SavedGame, CompetitorsPlayOnThroughTurnsGrowthAndReloads) {
    einstellungen_t settings = umgebung_t::default_settings;
    settings.size_x = 128;
    settings.size_y = 96;
    settings.map_number = 7;
    settings.city_count = 5;
    settings.bits_per_month = 17;
    new_world(settings);
    welt->new_spieler(2, player_type_t::GOODS_AI);
    welt->new_spieler(3, player_type_t::PASSENGER_AI);
    welt->get_player(2)->enable_ai(true);
    welt->get_player(3)->enable_ai(true);

    for (int round = 0; round < 4; ++round) {
        run_months(4);
        welt->rotate90();
        draw_frame();
        run_months(1);
        einstellungen_t larger = welt->get_settings();
        larger.size_x += 24;
        larger.size_y += 16;
        larger.city_count = 1;
        welt->enlarge_map(larger, nullptr);

        const auto census = [&] {
            return std::array{welt->get_convoys().get_count(), welt->get_cities().get_count(),
                              welt->get_factories().get_count(), haltestelle_t::get_alle_haltestellen().get_count()};
        };
        const auto before = census();
        ASSERT_TRUE(save_and_reload());
        EXPECT_EQ(census(), before);
    }
    // Four rounds of 4 + 1 months make 20 months. The test itself buys no vehicles, so these
    // convoys are the competitors' own.
    EXPECT_FALSE(welt->get_convoys().empty());
}

TEST_F(SavedGame, HeightGridIsRebuiltFromTheGrounds) {
    new_world(empty_map_settings(80, 64));
    const std::vector<int> grid = grid_of(*welt);
    // Nothing separates the version number from the text after it;
    // FailuresLeaveTheRunningGameAsItWas relies on this start when it swaps the version.
    EXPECT_THAT(saved_bytes(), StartsWith("Kervaline 0.102.2binstarter\n"));
    // As the climate dialog does; the sea must not follow.
    welt->get_settings().water_level -= 3;
    ASSERT_TRUE(save_and_reload());
    EXPECT_EQ(grid_of(*welt), grid);
}

TEST_F(SavedGame, ConvoysDriveOnOrWaitInTheirDepot) {
    new_flat_world(32, 32);
    start_bus_line(5);
    // This second convoy is not started, so the file holds one on the road and one in the depot.
    buy_convoy(welt->top_ground_at(4, 5)->get_depot(), {"Motor Bus"});
    run_for(20s);
    const koord3d pos = welt->get_convoys()[0]->get_pos();
    const money_t money = cash();

    ASSERT_TRUE(save_and_reload());
    ASSERT_EQ(welt->get_convoys().get_count(), 2U);
    EXPECT_EQ(welt->get_convoys()[0]->get_pos(), pos);
    EXPECT_EQ(cash(), money);
    EXPECT_EQ(player()->get_halts().get_count(), 2U);
    EXPECT_EQ(welt->top_ground_at(4, 5)->get_depot()->get_convois().size(), 1U);
    EXPECT_TRUE(keeps_driving(welt->get_convoys()[0]));
}

TEST_F(SavedGame, NoTimePassesWhileItIsWritten) {
    new_flat_world(32, 32);
    const uint32_t ticks = welt->get_ticks();
    // The clock runs ahead of the world before the save; if saving made the world catch up, the
    // ticks would change.
    advance_test_clock(1000);
    saved_bytes();
    EXPECT_EQ(welt->get_ticks(), ticks);
}

TEST_F(SavedGame, BlockedRotationIsSavedTurnedAndTurnedBack) {
    // The sides differ so that a quarter turn can be seen: the file holds 16 x 32 while the
    // running world is back at 32 x 16.
    new_flat_world(32, 16);
    welt->set_save_rotation_blocked();
    const std::string bytes = saved_bytes();
    EXPECT_EQ(welt->get_size(), koord(32, 16));
    ASSERT_TRUE(load(bytes));
    EXPECT_EQ(welt->get_size(), koord(16, 32));
}

TEST_F(SavedGame, FailuresLeaveTheRunningGameAsItWas) {
    new_flat_world(16, 16);
    ASSERT_TRUE(welt->speichern("save/mine.sve", false));
    // Everything after the version number, so that another number can be put before contents that
    // are otherwise good. 0.84.5 lies just below 84006, the oldest version OldGame loads, and
    // 0.110.0 lies above the current 0.102.2.
    const std::string body = saved_bytes().substr(std::string_view("Kervaline 0.102.2").size());
    // The same pointer afterwards shows that the grounds were not deleted and built anew.
    const grund_t* ground = welt->top_ground_at(5, 5);

    const std::function<bool()> failures[] = {
        [&] { return load("Kervaline 0.84.5" + body); },
        [&] { return load("Kervaline 0.110.0" + body); },
        [&] { return load("not a game"); },
        [&] { return welt->laden("save/missing.sve"); },
        [&] { return welt->speichern("no such folder/game.sve", false); },
    };
    for (const auto& fails : failures) {
        // Without this the windows of earlier failures would add up, and a count of 1 could not
        // show that this failure opened its own.
        destroy_all_windows();
        EXPECT_FALSE(fails());
        EXPECT_EQ(window_count(), 1);
        EXPECT_EQ(welt->top_ground_at(5, 5), ground);
        EXPECT_EQ(welt->get_settings().game_file_name, "save/mine.sve");
    }
}

TEST_F(SavedGame, FileCutInTheSquaresIsFatal) {
    new_flat_world(64, 64);
    const std::string bytes = saved_bytes();
    // The header is whole here, so the load gets past the version check and must end in the fatal
    // error instead of returning false.
    EXPECT_FATAL(load(bytes.substr(0, bytes.size() / 2)), "Savegame file mangled (too short)!");
}

TEST_F(SavedGame, AutosaveFollowsItsInterval) {
    new_flat_world(16, 16);
    umgebung_t::autosave = 3;
    welt->advance_months(12);
    for (int month = 1; month <= 12; ++month) {
        const std::string name = (month < 10 ? "save/autosave0" : "save/autosave") + std::to_string(month) + ".sve";
        // With an interval of 3 the files are those of months 1, 4, 7 and 10, where month % 3 is
        // 1; a single digit is padded with 0.
        EXPECT_EQ(std::filesystem::exists(user_folder().path(name)), month % 3 == 1) << name;
    }
    EXPECT_EQ(welt->get_settings().game_file_name, "");
}

} // namespace
