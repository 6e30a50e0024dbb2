/*
 * Runs buses and trains between two halts and checks the states a convoy passes through, what it
 * earns and loads, how it waits, and how it copes with changed roads, schedules and orders. The
 * scenes come from build_service(), with the depot at x = 8 and stops at x = 15 and x = 50 on row
 * 30. Most tests start a convoy, run game time until a condition holds, and then compare the books
 * or the convoy with values worked out by hand.
 */
#include <gtest/gtest.h>

#include "besch/vehikel_besch.h"
#include "besch/warenbauer.h"
#include "display/colors.h"
#include "support/game_test.h"
#include "support/traffic.h"
#include "transport/krvline.h"

using enum convoi_state_t;
using ::testing::ElementsAre;

namespace {

class BusService : public FlatWorld {
protected:
    service_t service = build_service(waytype_t::ROAD, 30);
};

TEST_F(BusService, GoesThroughItsStatesToTheFirstStop) {
    const convoihandle_t bus = service.start();
    std::vector<convoi_state_t> states;
    run_until(
        [&] {
            // Stores a state only when it changes, so the list is the order of states, however
            // long each lasted. The result of run_until() is not needed: a timeout shows up as a
            // list that does not end in LOADING.
            if (states.empty() || states.back() != bus->get_state()) {
                states.push_back(bus->get_state());
            }
            return bus->get_state() == LOADING;
        },
        60s);

    EXPECT_THAT(states, ElementsAre(ROUTING_1, CAN_START, LEAVING_DEPOT, DRIVING, LOADING));
    EXPECT_EQ(bus->get_pos(), service.stops[0].pos);
    // From the depot at x = 8 to the stop at x = 15 are seven tiles, and nothing has been earned
    // yet.
    EXPECT_EQ(bus->get_jahresgewinn(), -7 * bus->get_running_cost());
}

TEST_F(BusService, FareFollowsPriceDistanceAndSpeedAndIsBookedOnceEverywhere) {
    const linehandle_t line = service.depot->create_line();
    // The line's schedule is filled before the convoy joins, as the bus gets no schedule of its
    // own here.
    add_stops(*line->get_schedule(), service.stops);
    const convoihandle_t bus = buy_convoy(service.depot, service.vehicles);
    bus->set_line(line);
    ASSERT_TRUE(service.depot->start_convoi(bus));
    send_passengers(service.first, service.second, 30);
    // Taken after the purchase, so the price of the bus stays out of the difference compared at
    // the end.
    const money_t cash_before = cash();
    ASSERT_TRUE(run_until([&] { return line->get_history(0, LINE_TRANSPORTED) > 0; }, 300s));

    const ware_besch_t& people = *warenbauer_t::passengers;
    // Integer arithmetic, in whole percent: against a reference speed of 60, 7000 / 60 - 100 gives
    // 16.
    const int percent_faster = 70 * 100 / welt->get_speedbonus_speed(waytype_t::ROAD) - 100;
    // Thirty passengers over 35 tiles, from x = 15 to x = 50. Adding 1500, half the divisor,
    // rounds to the nearest unit instead of down, and the LL suffix makes the product wide enough.
    const money_t fare =
        (30LL * 35 * people.get_price() * (1000 + people.get_speedbonus() * percent_faster) + 1500) / 3000;
    // The same fare has to appear once with the convoy and once with the line; the last check ties
    // both to the player's cash.
    EXPECT_EQ(bus->get_financial_history(0, CONVOI_REVENUE), fare);
    EXPECT_EQ(line->get_history(0, LINE_REVENUE), fare);
    EXPECT_EQ(line->get_history(0, LINE_TRANSPORTED), 30);
    EXPECT_EQ(line->get_history(0, LINE_FREE_CAPACITY), bus->get_financial_history(0, CONVOI_FREE_CAPACITY));
    EXPECT_EQ(player()->get_account_month()[COST_TRANSPORTED], 30);
    EXPECT_EQ(cash() - cash_before, bus->get_jahresgewinn());
}

TEST_F(BusService, RevenueFollowsTheCurrentPrice) {
    const convoihandle_t bus = service.start();
    send_passengers(service.first, service.second, 30);
    ASSERT_TRUE(run_until([&] { return bus->get_loading_level() > 0; }, 60s));

    const money_t normal = bus->front()->calc_revenue({0, 0}, {10, 0});
    warenbauer_t::set_price_multiplier(2000);
    const money_t doubled = bus->front()->calc_revenue({0, 0}, {10, 0});
    // The multiplier is static and would otherwise carry over into later tests. The tolerance of 1
    // allows for rounding in both amounts.
    warenbauer_t::set_price_multiplier(1000);
    EXPECT_NEAR(doubled, 2 * normal, 1);

    // Paid by the distance gained, a move away from the target costs money.
    welt->get_settings().pay_for_total_distance = 2;
    // The passengers aboard want to go to x = 50, and this move takes them ten tiles further west.
    // It is as long as the move measured above, so the amount is the same with its sign turned.
    EXPECT_NEAR(bus->front()->calc_revenue({20, 30}, {10, 30}), -normal, 1);
}

TEST_F(BusService, WaitsForItsMinimumLoadButNoLongerThanAllowed) {
    convoihandle_t bus = service.start();
    bus->get_schedule()->get_entry(0).minimum_load = 100;
    // Only the first entry gets a time limit; at the second stop the bus has to wait for its load.
    bus->get_schedule()->get_entry(0).waiting_time_shift = 10; // 16.4 s
    bus->get_schedule()->get_entry(1).minimum_load = 50;
    ASSERT_TRUE(run_until_state(bus, LOADING));

    run_for(10s);
    ASSERT_TRUE(save_and_reload());
    bus = welt->get_convoys()[0];
    // 10 s and 6 s make 16 s, just under the limit of 16.4 s, so the bus must still be there; the
    // next 4 s take it past the limit. The reload in between shows that the time already waited is
    // saved too.
    run_for(6s);
    EXPECT_EQ(bus->get_state(), LOADING);
    EXPECT_TRUE(run_until_state(bus, DRIVING, 4s));

    ASSERT_TRUE(run_until_state(bus, LOADING));
    // Far longer than the limit at the first stop, to show that it does not apply here.
    run_for(200s);
    EXPECT_EQ(bus->get_state(), LOADING);
    // The halts are looked up on the map, since the handles in `service` date from before the
    // reload.
    send_passengers(welt->tile_at(50, 30)->get_halt(), welt->tile_at(15, 30)->get_halt(), 26);
    EXPECT_TRUE(run_until_state(bus, DRIVING, 4s));
}

TEST_F(BusService, ReportsALostRouteAndGoesOnWhenTheRoadIsBack) {
    const convoihandle_t bus = service.start();
    // Past the first stop and ten tiles short of the gap, so the bus is under way when its route
    // breaks.
    ASSERT_TRUE(run_until([&] { return bus->get_pos().x == 20; }, 60s));
    build_with(TOOL_REMOVER, "", {30, 30});

    ASSERT_TRUE(run_until_state(bus, NO_ROUTE));
    EXPECT_TRUE(has_news("find a route"));
    EXPECT_EQ(bus->get_status_color(), COLOR_ORANGE);

    // Reaches one tile to either side of the gap, so that the new piece joins both ends of the
    // road.
    build_road({29, 30}, {31, 30});
    ASSERT_TRUE(run_until_state(bus, LOADING));
    EXPECT_EQ(bus->get_pos(), service.stops[1].pos);
}

TEST_F(BusService, WithdrawnBusDeliversFirstAndIsThenSold) {
    const convoihandle_t bus = service.start();
    send_passengers(service.first, service.second, 30);
    ASSERT_TRUE(run_until([&] { return bus->get_loading_level() > 0; }, 60s));
    bus->set_withdraw(true);
    bus->set_no_load(true);
    // Passengers are aboard, so this must not sell the bus yet; it goes when it has delivered
    // them.
    bus->withdraw_if_empty();

    ASSERT_TRUE(run_until([&] { return !bus.is_bound(); }, 300s));
    EXPECT_EQ(player()->get_account_month()[COST_PAX_DELIVERED], 30);
    // Purchase and sale fall in the same month and cancel out, so the bus is sold at its full
    // price.
    EXPECT_EQ(player()->get_account_month()[COST_NEW_VEHICLES], 0);
    // The sale happens at the second stop, and no vehicle may be left standing on the map there.
    EXPECT_EQ(welt->top_ground_at(50, 30)->find<vehikel_t>(), nullptr);
}

TEST_F(BusService, NewScheduleDropsFreightThatItNoLongerServes) {
    const convoihandle_t bus = service.start();
    send_passengers(service.first, service.second, 30);
    ASSERT_TRUE(run_until([&] { return bus->get_pos().x == 20; }, 60s));
    build_stop({30, 30});

    auto schedule = bus->front()->create_schedule();
    // The passengers are bound for x = 50, which the new schedule leaves out; they have to be gone
    // as soon as it is set.
    add_stops(*schedule, {{30, 30}, service.stops[0]});
    // The schedule is handed over here and must not be used through this variable afterwards.
    ASSERT_TRUE(bus->set_schedule(std::move(schedule)));

    EXPECT_EQ(bus->front()->get_load(), 0);
    ASSERT_TRUE(run_until_state(bus, LOADING));
    EXPECT_EQ(bus->get_pos().x, 30);
}

TEST_F(BusService, ScheduleThatNamesTheDepotUnderfootTakesTheConvoyIn) {
    const convoihandle_t bus = service.start();
    // In this state the bus has a route but has not left the depot's tile, so its new first stop
    // is where it already stands.
    ASSERT_TRUE(run_until_state(bus, CAN_START));
    auto schedule = bus->front()->create_schedule();
    add_stops(*schedule, {service.depot->get_pos(), service.stops[0]});
    bus->set_schedule(std::move(schedule));

    ASSERT_TRUE(run_until_state(bus, INITIAL, 1s));
    EXPECT_THAT(service.depot->get_convois(), ElementsAre(bus));
    // The vehicles must be off the map as well as listed in the depot, or the bus would exist in
    // two places.
    EXPECT_EQ(service.depot->get_ground()->find<vehikel_t>(), nullptr);
}

TEST_F(FlatWorld, WagonsBeyondThePlatformNeitherLoadNorEarn) {
    const service_t service = build_service(waytype_t::TRACK, 30);
    const convoihandle_t train = start_convoy(
        service.depot, {"Diesel Shunter", "Railbus", "Railbus", "Railbus", "Railbus", "Railbus"}, service.stops);
    // More than the train can hold, so an empty wagon means that it was not allowed to load. The
    // two platform tiles take the first four vehicles: the engine, which carries nobody, and three
    // railbuses with 56 each.
    send_passengers(service.first, service.second, 1000);
    ASSERT_TRUE(run_until([&] { return train->get_loading_level() > 0; }, 60s));

    std::vector<int> loads;
    for (const auto& vehicle : train->get_vehicles()) {
        loads.push_back(vehicle->get_load());
    }
    EXPECT_THAT(loads, ElementsAre(0, 56, 56, 56, 0, 0));
}

TEST_F(FlatWorld, TrainKeepsItsSpacingOutOfTheDepotAndRoundEveryTurnaround) {
    const convoihandle_t train = build_service(waytype_t::TRACK, 30).start();
    // Distance along the route in steps: whole tiles by route index, plus the steps made on the
    // current tile. A vehicle whose current and next position are equal counts as one tile
    // further. The difference between two neighbours is then their spacing.
    const auto progress = [&](unsigned index) {
        const vehikel_t& vehicle = *train->get_vehicle(index);
        return (vehicle.get_route_index() + (vehicle.get_pos() == vehicle.get_next_pos())) * STEPS_PER_TILE +
               vehicle.get_steps();
    };
    for (int leg = 0; leg < 4; ++leg) {
        ASSERT_TRUE(run_until_state(train, DRIVING));
        // Measured at the start of each leg, so the first pass covers leaving the depot and the
        // later ones a turnaround. A gap that grows or shrinks on each turn would leave the
        // tolerance of 2 steps.
        EXPECT_NEAR(progress(0) - progress(1), 128, 2) << leg;
        EXPECT_NEAR(progress(1) - progress(2), 128, 2) << leg;
        ASSERT_TRUE(run_until_state(train, LOADING));
    }
}

} // namespace
