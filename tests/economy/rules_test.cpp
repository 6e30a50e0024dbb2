// The settings that change the rules of the game, all of which are off by default.

#include "economy_fixture.h"

namespace {

class Rules : public RoadWorld {
protected:
    // A reference into the running world, so a rule set through it takes effect at once. It is
    // bound right after the base class is constructed, so the world has to exist by then.
    einstellungen_t& settings = welt->get_settings();
};

TEST_F(Rules, SeparateCapacitiesCountEachBuildingOnlyForWhatItServes) {
    // Builds a bus stop and a loading bay side by side and returns the capacities of their common
    // halt for passengers, mail and goods. Each call needs its own stretch of road, far enough
    // away to get a new halt.
    const auto capacities_of_stop_with_bay = [](int x) {
        build_stop({x, ROW});
        const halthandle_t halt = build_stop({x + 1, ROW}, "Loading Bay");
        return std::array{halt->get_capacity(0), halt->get_capacity(1), halt->get_capacity(2)};
    };
    const auto shared = capacities_of_stop_with_bay(10);
    EXPECT_THAT(shared, testing::Each(shared[0]));

    settings.seperate_halt_capacities = true;
    const auto [passengers, mail, goods] = capacities_of_stop_with_bay(30);
    // The stop now counts for passengers and the bay for goods, so the two add up to what each
    // kind had when both buildings counted for everything.
    EXPECT_EQ(passengers + goods, shared[0]);
    EXPECT_LT(mail, shared[0]);

    ASSERT_TRUE(save_and_reload());
    // The halt is looked up afresh, as the handle from before belongs to the world that was
    // replaced.
    EXPECT_EQ(welt->tile_at(30, ROW)->get_halt()->get_capacity(2), goods);
}

TEST_F(Rules, AnOvercrowdedStopGetsNoTransfersButItsOwnPassengers) {
    settings.avoid_overcrowding = true;
    const halthandle_t west = build_stop({10, ROW});
    const halthandle_t middle = build_stop({30, ROW});
    const halthandle_t east = build_stop({50, ROW});
    const linehandle_t feeder = open_line(depot, {{10, ROW}, {30, ROW}});
    open_line(depot, {{30, ROW}, {50, ROW}});
    // The crowd has to be waiting at the middle stop before the bus loads in the west, or the
    // seven with a transfer there would be let on.
    send_passengers(middle, east, 1000);
    send_passengers(west, east, 7);
    send_passengers(west, middle, 5);

    const convoihandle_t bus = feeder->get_convoys()[0];
    // Halfway between the stops the load is settled: the five bound for the middle are aboard, the
    // seven for the east still wait.
    ASSERT_TRUE(run_until([&] { return bus->get_pos().x == 20; }, 120s));
    EXPECT_EQ(bus->front()->get_load(), 5);
    EXPECT_EQ(west->get_ware_summe(warenbauer_t::passengers), 7);
}

TEST_F(Rules, NobodySetsOutOverAnOvercrowdedStop) {
    const halthandle_t west = build_stop({10, ROW});
    const halthandle_t middle = build_stop({30, ROW});
    const halthandle_t east = build_stop({50, ROW});
    found_city({10, ROW + 4}, 1500);
    found_city({50, ROW + 4}, 1500);
    open_line(depot, {{10, ROW}, {30, ROW}});
    open_line(depot, {{30, ROW}, {50, ROW}});
    send_passengers(middle, east, 20000);
    const auto someone_sets_out = [&] { return west->get_ware_summe(warenbauer_t::passengers) > 0; };

    settings.no_routing_over_overcrowded = true;
    EXPECT_FALSE(run_until(someone_sets_out, 1000s));
    // Shows that people did want to travel. Without this, a city that sends nobody at all would
    // pass the check above.
    EXPECT_GT(west->get_unhappy_count(), 0);
    settings.no_routing_over_overcrowded = false;
    EXPECT_TRUE(run_until(someone_sets_out, 1000s));
}

/// What twenty passengers pay for a ride to a stop twenty squares away, by way of a stop ten squares beyond it.
money_t fare_with_detour(einstellungen_t settings, bool reload = false) {
    new_flat_world(settings);
    // Done before anything is built, so the fare is worked out with settings that have been
    // through a saved game.
    if (reload) {
        save_and_reload();
    }
    build_road({4, 10}, {44, 10});
    const halthandle_t start = build_stop({10, 10});
    const halthandle_t goal = build_stop({30, 10});
    build_stop({40, 10});
    // The bus passes the goal and comes back to it: 30 squares out and 10 back make a ride of 40,
    // against 20 in a straight line.
    open_line(build_depot({4, 10}), {{10, 10}, {40, 10}, {30, 10}});
    send_passengers(start, goal, 20);
    const auto& account = the_world().get_active_player()->get_account_year();
    EXPECT_TRUE(run_until([&] { return account[COST_PAX_DELIVERED] == 20; }, 300s));
    return account[COST_REVENUE];
}

TEST_F(GameTest, FaresFollowThePaymentModeAndBeginnerMode) {
    einstellungen_t settings = empty_map_settings(48, 24);
    const money_t for_every_square = fare_with_detour(settings);
    // Keeps the tolerance of 5 small beside the fare, so the comparisons below mean something.
    ASSERT_GT(for_every_square, 1000);

    for (const uint8_t mode : {1, 2}) {
        settings.pay_for_total_distance = mode;
        // Both modes pay for the 20 squares between start and goal and not for the 40 driven,
        // hence half.
        EXPECT_NEAR(fare_with_detour(settings), for_every_square / 2, 5)
            << "the detour earns nothing in mode " << +mode;
    }

    settings.pay_for_total_distance = 0;
    settings.first_beginner = true;
    settings.beginner_price_factor = 2000;
    // The factor is in thousandths, so 2000 doubles the fare. The reload shows that it is saved
    // with the game.
    EXPECT_NEAR(fare_with_detour(settings, true), 2 * for_every_square, 5);
}

} // namespace
