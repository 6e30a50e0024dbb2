/*
 * Bookings, month changes and liquidation of a company are played through in a small world, and
 * the result is read back from cash, account tables, news and windows. Figures are booked first,
 * and new_month then closes the month and judges debts. The tests go through player(), which
 * stands for whichever company is active, so a company that is to be watched after a switch has to
 * be kept in a pointer.
 */
#include "economy/economy_fixture.h"
#include "economy/square_range.h"
#include "foundation/utils/krvstring.h"
#include "gui/windows.h"

namespace {

TEST_F(FlatWorld, TheBooksBalance) {
    const money_t start = cash();
    EXPECT_EQ(start, 20000000);
    player()->add_to_account(20000, COST_REVENUE);
    player()->add_to_account(-15000, COST_OPERATION);
    // A transported amount is a count and not money: cash grows by 20000 - 15000 - 1000 = 4000,
    // without the 99.
    player()->add_to_account(99, COST_TRANSPORTED);
    spieler_t::charge_construction(player(), -1000, {5, 5});
    player()->update_derived_finances();

    const spieler_t::account_t& month = player()->get_account_month();
    EXPECT_EQ(cash(), start + 4000);
    EXPECT_EQ(month[COST_GROSS_PROFIT], 4000);
    // The margin is in hundredths of a percent and leaves construction out: (20000 - 15000) /
    // 20000 is 25 %, hence 2500.
    EXPECT_EQ(month[COST_MARGIN], 2500);

    player()->new_month();
    // Row 0 is the running month and row 1 the one just closed. The reference taken before
    // new_month still shows the current table.
    EXPECT_EQ(month.at(1, COST_TRANSPORTED), 99);
    EXPECT_EQ(month[COST_REVENUE], 0);
    EXPECT_EQ(month[COST_NET_WEALTH], cash());

    // Construction costs the public player nothing, so its cash stays at the starting sum.
    spieler_t::charge_construction(welt->get_public_player(), -1000, {5, 5});
    EXPECT_EQ(welt->get_public_player()->get_cash(), start);
}

TEST_F(GameTest, MaintenanceScalesWithTheLengthOfTheMonth) {
    // The charge doubles with each further bit, and 18 bits is the length at which it equals the
    // maintenance: 1000 * 4 at 20 bits, 1000 / 4 at 16.
    for (const auto& [bits, charge] : {std::pair{20, 4000}, {18, 1000}, {16, 250}}) {
        einstellungen_t settings = empty_map_settings(32, 32);
        settings.bits_per_month = static_cast<int16_t>(bits);
        new_flat_world(settings);
        spieler_t::change_maintenance(player(), 1000);
        player()->new_month();
        EXPECT_EQ(player()->get_account_month()[COST_MAINTENANCE], -charge);
    }
}

TEST_F(FlatWorld, FreshMoneyTextsOnOneSquareAreAddedUp) {
    // Too large for 32 bits, so the sum shows that texts are added up in full width. Amounts are
    // in hundredths: 5000123450 becomes 50001234.5.
    const money_t large = 5'000'000'000;
    player()->add_money_text({5, 5}, 123450);
    player()->add_money_text({5, 5}, large);
    ASSERT_EQ(player()->get_money_texts().size(), 1U);
    EXPECT_EQ(player()->get_money_texts().front().text, money_to_text(50001234.5));

    // One fading step is enough to close a text to further sums, so the next amount on the same
    // square starts a second one.
    player()->fade_money_texts();
    player()->add_money_text({5, 5}, 1);
    EXPECT_EQ(player()->get_money_texts().size(), 2U);
    for (int frame = 0; frame < 50; ++frame) {
        player()->fade_money_texts();
        draw_frame();
    }
    EXPECT_TRUE(player()->get_money_texts().empty());
}

TEST_F(RoadWorld, DebtIsALoanWhileThereAreAssetsAndBankruptcyAfter) {
    buy_convoy(depot, {"Low-Floor Bus"});
    // Leaves cash at exactly -1, which the value of the bus outweighs: a month in debt and a news
    // item, but no window.
    player()->add_to_account(-cash() - 1, COST_OPERATION);
    player()->new_month();
    EXPECT_EQ(player()->get_months_in_debt(), 1);
    EXPECT_EQ(welt->get_news().get_count(), 1U);
    EXPECT_EQ(window_count(), 0);

    player()->add_to_account(-10000000, COST_OPERATION);
    // The debt now exceeds the assets. Free play holds the bankruptcy window back, and the same
    // debt opens it once free play is off.
    welt->get_settings().freeplay = true;
    player()->new_month();
    EXPECT_EQ(window_count(), 0);
    welt->get_settings().freeplay = false;
    player()->new_month();
    EXPECT_EQ(window_count(), 1);
}

TEST_F(FlatWorld, LiquidationLeavesOnlyOwnerlessRoads) {
    welt->new_spieler(9, player_type_t::HUMAN);
    welt->change_active_player(9);
    // Fetched while player 9 is active, because player() returns the human again after the switch
    // back below.
    spieler_t* rival = player();
    rival->enable_ai(true);
    const service_t buses = build_service(waytype_t::ROAD, 10);
    buses.start();
    buy_convoy(buses.depot, buses.vehicles);
    build_with(TOOL_WAY, "Power Line", {5, 50}, {15, 50});
    build_service(waytype_t::TRAM, 20).start();
    build_service(waytype_t::TRACK, 30).start();
    build_signal({30, 30});
    build_track({20, 5}, {20, 9});
    build_track({20, 11}, {20, 15});
    // Closes the gap that the two tracks leave at y = 10, where the bus road runs, so that
    // liquidation also has a bridge to take down.
    build_with(TOOL_BRIDGE, "Stone Rail Bridge", {20, 9});
    build_with(TOOL_HEADQUARTER, "", {40, 40});
    run_for(20s);
    welt->change_active_player(PLAYER_HUMAN);

    rival->add_to_account(-1000000000, COST_OPERATION);
    rival->new_month();
    EXPECT_FALSE(rival->is_ai_active());
    EXPECT_TRUE(has_news(rival->get_name()));
    EXPECT_EQ(rival->get_monthly_maintenance(), 0);
    EXPECT_TRUE(welt->get_convoys().empty());
    EXPECT_TRUE(haltestelle_t::get_alle_haltestellen().empty());
    for (const koord pos : square_range_t::of_size({0, 0}, welt->get_size())) {
        // A bridge deck would be a second ground above the square, so a count of 1 shows that none
        // is left.
        ASSERT_EQ(welt->tile_at(pos)->get_ground_count(), 1) << pos.to_text();
        for (const ding_t* object : welt->top_ground_at(pos)->get_objects()) {
            EXPECT_NE(object->get_owner(), rival) << pos.to_text();
        }
        EXPECT_FALSE(welt->top_ground_at(pos)->has_way(waytype_t::TRACK)) << pos.to_text();
    }
    EXPECT_TRUE(welt->top_ground_at(30, 10)->has_way(waytype_t::ROAD));
}

TEST_F(FlatWorld, UndoFollowsATurnOfTheMapAndStopsAtAnythingBuiltSince) {
    build_road({10, 10}, {20, 10});
    welt->rotate90();
    EXPECT_TRUE(player()->undo_last_construction());
    // A quarter turn takes (x, y) to (SIZE - 1 - y, x), so the road square (15, 10) is now found
    // at (SIZE - 1 - 10, 15).
    EXPECT_FALSE(welt->top_ground_at(SIZE - 1 - 10, 15)->has_ways());
    EXPECT_EQ(player()->get_monthly_maintenance(), 0);
    // An undo uses up its record, so a second one finds nothing to take back.
    EXPECT_FALSE(player()->undo_last_construction());

    build_road({10, 10}, {20, 10});
    build_stop({15, 10});
    EXPECT_FALSE(player()->undo_last_construction());
    EXPECT_TRUE(welt->top_ground_at(10, 10)->has_ways());
}

} // namespace
