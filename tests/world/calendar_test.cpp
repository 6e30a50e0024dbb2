/*
 * Moves the game clock and checks what depends on it: months and years, the rows of the
 * statistics, speed records, the news and the goals of scenarios. Time passes either by running
 * the game or through advance_months, and the results are read back from welt, the news and the
 * number of open windows. The scenario tests write a goal file, hand it to the world's scenario
 * and compare its completion in per cent. A reload replaces the world's contents, so the scenario
 * is then asked for again.
 */
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "foundation/utils/paths.h"
#include "gui/krvwin.h"
#include "gui/setup/file_dialogs.h"
#include "gui/windows.h"
#include "scenes.h"
#include "support/user_input.h"
#include "world/scenario.h"

namespace {

using Calendar = FlatWorld;

// Months count from zero. The first one ends between 1048 and 1049 seconds; five more lead to
// month 6, another five to month 11, still in 1930, and only the next one brings the new year.
TEST_F(Calendar, MonthsSeasonsAndTheSnowline) {
    EXPECT_EQ(welt->get_snowline(), 6);
    run_for(1048000ms);
    EXPECT_EQ(welt->get_month(), 0);
    run_for(1s);
    EXPECT_EQ(welt->get_month(), 1);

    run_months(5);
    EXPECT_EQ(welt->get_snowline(), 9);
    EXPECT_EQ(welt->get_season(), 0);

    welt->advance_months(5);
    EXPECT_FALSE(has_news("Year"));
    welt->advance_months(1);
    EXPECT_EQ(welt->get_year(), 1931);
    EXPECT_TRUE(has_news("Year 1931 has started."));
}

TEST_F(GameTest, MonthsGoOnWhenTheTicksWrapAround) {
    constexpr int STEPS_PER_MONTH = 64;
    for (const int16_t bits : {30, 31}) {
        einstellungen_t settings = empty_map_settings(8, 8);
        settings.bits_per_month = bits;
        new_flat_world(settings);
        // Runs 672 steps of a 64th of a month, which is ten and a half months. Ending in the
        // middle of a month keeps rounding in the division from shifting the result.
        for (int step = 0; step < STEPS_PER_MONTH * 21 / 2; ++step) {
            welt->sync_step(welt->get_month_length_ticks() / STEPS_PER_MONTH, true, false);
            welt->step();
        }
        EXPECT_EQ(welt->get_absolute_month(), 1930 * 12 + 10) << bits;
    }
}

TEST_F(GameTest, TimelineAnnouncesVehiclesAndStatisticsMoveDown) {
    einstellungen_t settings = empty_map_settings(48, 48);
    settings.use_timeline = 1;
    settings.starting_year = 1957;
    settings.city_count = 1;
    new_flat_world(settings);
    // Fills the current row at once; otherwise the number of citizens would only be there after a
    // later update.
    welt->compute_current_statistics();
    const int64_t citizens = welt->get_month_history()[0][WORLD_CITIZENS];
    EXPECT_GT(citizens, 0);
    EXPECT_FALSE(has_news("City Bus"));

    welt->advance_months(2);
    // Row 0 is the current month, so after two months the first figures are in row 2, and row 3
    // lies before the start of the game.
    EXPECT_EQ(welt->get_month_history()[2][WORLD_CITIZENS], citizens);
    EXPECT_EQ(welt->get_month_history()[3][WORLD_CITIZENS], 0);
    welt->advance_months(22);
    EXPECT_TRUE(has_news("City Bus"));
    // 24 months have now passed, so two year ends have moved the row of 1957 down to index 2.
    EXPECT_EQ(welt->get_year_history()[2][WORLD_CITY_COUNT], 1);
}

TEST_F(Calendar, SpeedRecordCountsWhenRepeatedInALaterMonth) {
    // A speed of 1025 leaves a record of 1024, kept for roads only. Repeating it within the month
    // makes no news; the first repeat in a later month does.
    const convoihandle_t bus = start_bus_line(5);
    welt->check_speed_record(bus, 1025, {9, 5});
    welt->check_speed_record(bus, 1025, {9, 5});
    EXPECT_EQ(welt->current_speed_record(waytype_t::ROAD), 1024);
    EXPECT_EQ(welt->current_speed_record(waytype_t::TRACK), 0);
    EXPECT_FALSE(has_news("record"));

    welt->advance_months(1);
    welt->check_speed_record(bus, 1025, {9, 5});
    EXPECT_TRUE(has_news("80.0 km/h"));
}

using News = FlatWorld;

TEST_F(News, RecentRepeatsInTheSameBlockAreDropped) {
    message_t& news = welt->get_news();
    // A dropped message is recognised by the count, which does not grow.
    const auto is_stored = [&](const std::string& text, koord pos) {
        const size_t before = news.get_count();
        news.post_message(message_t::NEWS_CITY, text, pos, COLOR_BLACK);
        return news.get_count() > before;
    };
    EXPECT_TRUE(is_stored("fair", {17, 5}));
    // (17, 5) and (30, 14) fall into one block, while (15, 5) belongs to its neighbour. A repeat
    // is still dropped after two months and accepted after three.
    EXPECT_FALSE(is_stored("fair", {30, 14}));
    EXPECT_TRUE(is_stored("fair", {15, 5}));
    welt->advance_months(2);
    EXPECT_FALSE(is_stored("fair", {17, 5}));
    welt->advance_months(1);
    EXPECT_TRUE(is_stored("fair", {17, 5}));

    // Texts are cut to 255 characters. The repeat must be recognised all the same, although the
    // 300 characters passed in differ from what is stored.
    EXPECT_TRUE(is_stored(std::string(300, 'x'), koord::invalid));
    EXPECT_EQ(news.get_messages().front().text.size(), 255U);
    EXPECT_FALSE(is_stored(std::string(300, 'x'), koord::invalid));
}

TEST_F(News, MasksDecideWhereAMessageGoes) {
    message_t& news = welt->get_news();
    // Each bit stands for one type of message. The general type has its bit in both window and
    // ignore, and ignore wins; the competitor type is in window and auto_window, so one message
    // opens two windows but is stored once.
    news.set_type_masks({.window = 0b11, .auto_window = 0b10, .ignore = 0b01});
    news.post_message(message_t::NEWS_GENERAL, "ignored", koord::invalid, COLOR_BLACK);
    news.post_message(message_t::NEWS_COMPETITOR, "shown twice", {5, 5}, message_t::player_colour(1));
    EXPECT_EQ(window_count(), 2);
    ASSERT_EQ(news.get_count(), 1U);
    EXPECT_EQ(news.get_messages()[0].colour, PLAYER_COLOR_FLAG | (welt->get_public_player()->get_color_1() + 1));
}

class Scenario : public FlatWorld {
protected:
    // Starting again replaces the previous goal. The reference belongs to the present world and
    // must not be used after a reload.
    scenario_t& start(const std::string& keys) {
        welt->get_scenario()->init(user_folder().write("goal.tab", keys), welt);
        return *welt->get_scenario();
    }
};

TEST_F(Scenario, GoalsAreMeasuredAndSaved) {
    // A goal of zero counts as not begun instead of dividing by zero. The 25 per cent of 800000
    // further down mean an amount of about 200000, so against a goal of 1000 the result is capped
    // at 100.
    EXPECT_EQ(start("type=4\nfactor=0\n").completion_percent(0), 0);
    EXPECT_EQ(start("type=4\nfactor=1000\n").completion_percent(0), 100);
    EXPECT_THAT(start("type=6\nfactor=750\n").get_goal_text(), ::testing::HasSubstr("750"));

    start("savegame=start.sve\ntype=4\nfactor=800000\n");
    EXPECT_EQ(welt->get_scenario()->get_savegame_name(), "start.sve");
    ASSERT_TRUE(save_and_reload());
    EXPECT_EQ(welt->get_scenario()->completion_percent(0), 25);

    // A won scenario ends so; only a file that cannot be read is an error.
    for (const auto& [name, error] : {std::pair{std::string(), false}, {user_folder().path("none.tab"), true}}) {
        // A scenario must be running first, so that its end can be put down to the call of init.
        start("type=4\n");
        ::testing::internal::CaptureStderr();
        welt->get_scenario()->init(name, welt);
        EXPECT_EQ(::testing::internal::GetCapturedStderr().find("Can't read") != std::string::npos, error) << name;
        EXPECT_FALSE(welt->get_scenario()->is_active()) << name;
    }
}

TEST_F(Scenario, TheChooserLoadsItsGameAndFindsItsFactoryThere) {
    const scratch_folder_t program;
    program.write("starter/scenario/coal.tab", "savegame=start.sve\ntype=3\nfactorypos=30,10\n");
    build_with(TOOL_BUILD_FACTORY, "1020,Coal Power Plant", {30, 10});
    ASSERT_TRUE(welt->speichern(program.path("starter/scenario/start.sve"), true));
    // The new world is too small to contain (30, 10), so the factory can only come from the saved
    // game.
    new_flat_world(16, 16);

    // The folder is global, so it is put back before any check could end the test.
    const std::string program_dir = std::exchange(paths::program_dir, program.path());
    open_window<scenario_frame_t>(MAGIC_LOAD, welt);
    user_input::click(user_input::in_window(60, 36)); // its only row
    paths::program_dir = program_dir;
    // The game is named after the scenario's file and not after the saved game it starts from.
    EXPECT_EQ(welt->get_settings().game_file_name, "coal.sve");

    ASSERT_TRUE(save_and_reload());
    EXPECT_THAT(welt->get_scenario()->get_goal_text(), ::testing::HasSubstr("Coal Power Plant"));
}

TEST_F(Scenario, OnlyProfitableTrainsCountAndThereIsNoLimit) {
    for (const int y : {5, 8, 11, 14}) {
        build_track({4, y}, {24, y});
        start_train(build_depot({4, y}, "Train Depot"), {{8, y}, {22, y}});
    }
    run_for(2s);
    // Only three of the four trains are given a profit. With a goal of 2 the result goes beyond
    // 100, so this type is not capped.
    for (uint32_t i = 0; i < 3; ++i) {
        // A cost below nothing is a profit.
        welt->get_convoys()[i]->add_running_cost(100000);
    }
    player()->set_headquarter(1, {40, 40});
    EXPECT_EQ(start("type=5\nfactor=2\n").completion_percent(0), 145);
}

TEST_F(Scenario, PassengersDeliveredWithinOneMonthWinItOnce) {
    const service_t service = build_service(waytype_t::ROAD, 20);
    start("type=6\nfactor=40\n");
    service.start();
    // With a goal of 40, twenty passengers are 50 per cent and forty are 100. Two waits of at most
    // 300 seconds fit into one month of about 1048.
    const auto carry_twenty_to_reach = [&](int percent) {
        send_passengers(service.first, service.second, 20);
        return run_until([&] { return welt->get_scenario()->completion_percent(0) == percent; }, 300s);
    };
    ASSERT_TRUE(carry_twenty_to_reach(50));
    ASSERT_TRUE(carry_twenty_to_reach(100));

    run_months(1);
    EXPECT_FALSE(welt->get_scenario()->is_active());
    EXPECT_EQ(window_count(), 1) << "the congratulation";
}

TEST_F(Scenario, RemovedFactoryIsForgottenByEverything) {
    build_with(TOOL_BUILD_FACTORY, "1020,Coal Mine", {10, 10});
    build_with(TOOL_BUILD_FACTORY, "1020,Coal Power Plant", {30, 10});
    fabrik_t* mine = fabrik_t::get_fab(welt, {10, 10});
    ASSERT_TRUE(fabrik_t::get_fab(welt, {30, 10})->link_supplier(mine));
    // The bay reaches the plant's far corner, but not its first square.
    build_road({33, 13}, {35, 13});
    const halthandle_t bay = build_stop({33, 13}, "Loading Bay");
    ASSERT_EQ(bay->get_fab_list().get_count(), 1U);

    const scenario_t& scenario = start("type=3\nfactorypos=30,10\n");
    EXPECT_EQ(scenario.completion_percent(0), 0);
    fabrik_t* plant = fabrik_t::get_fab(welt, {30, 10});
    // A single delivery to the plant fulfils this goal at once.
    plant->liefere_an(plant->get_inputs()[0].type, 5);
    EXPECT_EQ(scenario.completion_percent(0), 100);

    welt->change_active_player(PLAYER_PUBLIC);
    build_with(TOOL_REMOVER, "", {30, 10});
    // The mine is the only factory left, and it, the stop and the scenario must all have dropped
    // the plant. From here on the plant pointer is stale.
    EXPECT_EQ(welt->get_factories().get_count(), 1U);
    EXPECT_TRUE(mine->get_consumers().empty());
    EXPECT_TRUE(bay->get_fab_list().empty());
    // Completion falls back from 100 to 0 because it is measured anew on each call.
    EXPECT_EQ(scenario.completion_percent(0), 0);
}

} // namespace
