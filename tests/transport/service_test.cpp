// The main road for every waytype: a convoy is bought, leaves its depot, loads, delivers and is paid.

#include <gtest/gtest.h>

#include "map/boden/wege/schiene.h"
#include "support/game_test.h"
#include "support/traffic.h"

namespace {

constexpr uint32_t PASSENGERS = 20;

// The constructor already starts the service and sends the first passengers, so a test body begins
// with the outward journey under way.
class Service : public FlatWorld, public ::testing::WithParamInterface<waytype_t> {
protected:
    Service() {
        const service_t service = build_service(GetParam(), 30);
        service.start();
        send_passengers(service.first, service.second, PASSENGERS);
    }

    // Handles do not outlive a reload, so everything is looked up afresh.
    convoihandle_t convoy() const { return welt->get_convoys()[0]; }
    // Goes by the position in the current schedule, so it still finds the stop after a reload or a
    // map turn.
    halthandle_t halt(int stop) const {
        return haltestelle_t::halt_at(welt, convoy()->get_schedule()->get_entry(stop).pos, player());
    }
    int64_t delivered() const { return player()->get_account_year()[COST_PAX_DELIVERED]; }
    money_t revenue() const { return player()->get_account_year()[COST_REVENUE]; }

    /// Lets the passengers arrive, calling `interrupt` every few seconds of their journey, then takes some back.
    void expect_paid_both_ways(const std::function<void()>& interrupt) {
        const auto run_until_delivered = [&](int64_t total) {
            // Waits in slices of 2500 ms and calls interrupt after each one that ends short of the
            // total, so 200 slices bound a journey at 500 seconds.
            for (int i = 0; i < 200 && !run_until([&] { return delivered() == total; }, 2500ms); ++i) {
                interrupt();
            }
            ASSERT_EQ(delivered(), total) << convoy()->get_state_name() << " at " << convoy()->get_pos().to_text();
        };
        run_until_delivered(PASSENGERS);
        const money_t fare = revenue();
        EXPECT_GT(fare, 0);
        // With a single convoy its own books must agree with the player's; running costs are
        // booked as negative amounts.
        EXPECT_EQ(convoy()->get_financial_history(0, CONVOI_REVENUE), fare);
        EXPECT_EQ(convoy()->get_financial_history(0, CONVOI_TRANSPORTED), PASSENGERS);
        EXPECT_LT(convoy()->get_financial_history(0, CONVOI_OPERATION), 0);

        // Swapped stops make the return journey. They are looked up now because interrupt may have
        // replaced the world.
        send_passengers(halt(1), halt(0), PASSENGERS);
        run_until_delivered(2 * PASSENGERS);
        // The tolerance is a tenth of one fare: after 1000 for the way out, 1900 to 2100 in all
        // will pass.
        EXPECT_NEAR(revenue(), 2 * fare, fare / 10);
    }
};

TEST_P(Service, EarnsMoney) {
    expect_paid_both_ways(draw_frame);
}

TEST_P(Service, EarnsMoneyAcrossSavingAndLoading) {
    int reloads = 0;
    expect_paid_both_ways([&] {
        const koord3d pos = convoy()->get_pos();
        const koord3d next = convoy()->front()->get_next_pos();
        // The 8th, 16th and every further eighth reload goes through XML, the others through the
        // binary format.
        ASSERT_TRUE(save_and_reload(++reloads % 8 == 0 ? loadsave_t::XML : loadsave_t::BINARY));
        ASSERT_EQ(convoy()->get_pos(), pos);
        ASSERT_EQ(convoy()->front()->get_next_pos(), next);
    });
}

TEST_P(Service, EarnsMoneyAcrossMapTurns) {
    expect_paid_both_ways([&] { welt->rotate90(); });
}

TEST_P(Service, GoesHomeAndSetsOutAgain) {
    ASSERT_TRUE(run_until_state(convoy(), convoi_state_t::LOADING));
    schedule_t& schedule = *convoy()->get_schedule();
    const koord3d home = convoy()->get_home_depot();
    ASSERT_TRUE(schedule.insert(welt->ground_at(home)));
    // The entry just inserted lies one before the current index, so stepping back makes the depot
    // the next destination.
    schedule.set_aktuell(schedule.get_aktuell() - 1);
    convoy()->apply_schedule();

    ASSERT_TRUE(run_until_state(convoy(), convoi_state_t::INITIAL));
    // The depot entry must be gone again once the convoy is home, leaving the two stops.
    EXPECT_EQ(schedule.get_count(), 2);
    // A train in its depot may hold no track. For ways that are not tracks as_track gives null,
    // and they pass.
    for (weg_t* way : weg_t::get_alle_wege()) {
        EXPECT_FALSE(as_track(way) && as_track(way)->is_reserved()) << way->get_pos().to_text();
    }

    // This reload catches the convoy inside its depot, the second one just after it has set out.
    // The depot is found by its position, since pointers from before are stale.
    ASSERT_TRUE(save_and_reload());
    depot_t* depot = welt->ground_at(home)->get_depot();
    ASSERT_THAT(depot->get_convois(), ::testing::ElementsAre(convoy()));
    ASSERT_TRUE(depot->start_convoi(convoy()));
    ASSERT_TRUE(save_and_reload());
    EXPECT_TRUE(run_until_state(convoy(), convoi_state_t::LOADING));
}

INSTANTIATE_TEST_SUITE_P(EveryWaytype, Service,
                         ::testing::Values(waytype_t::ROAD, waytype_t::TRACK, waytype_t::TRAM, waytype_t::MONORAIL,
                                           waytype_t::MAGLEV, waytype_t::NARROWGAUGE, waytype_t::WATER, waytype_t::AIR),
                         [](const auto& test) { return weg_t::waytype_to_string(test.param); });

// The piers stand one row outside the water, at y 19 and 27, while the ferry calls at the water
// squares diagonally next to them.
TEST_F(FlatWorld, FerryCrossesOpenWaterBetweenPiers) {
    for (int x = 12; x <= 40; ++x) {
        for (int y = 20; y <= 26; ++y) {
            ASSERT_TRUE(welt->level_tile({x, y}, welt->get_water_level(), nullptr));
        }
    }
    const halthandle_t north = build_stop({14, 19}, "Ferry Pier");
    const halthandle_t south = build_stop({38, 27}, "Ferry Pier");
    const convoihandle_t ferry = start_convoy(build_depot({20, 23}, "Shipyard"), {"Motor Ferry"}, {{15, 20}, {37, 26}});
    send_passengers(north, south, PASSENGERS);

    EXPECT_TRUE(run_until([&] { return ferry->get_financial_history(0, CONVOI_REVENUE) > 0; }, 300s));
}

} // namespace
