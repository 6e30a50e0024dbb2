/*
 * Checks how trains share track through block reservations and signals, and how crossings keep
 * vehicles of different ways apart. The railway fixture has one line on row 30 with its depot at x
 * = 5, so trains leave it in the order they are started. Typically a parked train holds a block, a
 * second one comes up to a signal, and the tests look at who holds which tile before and after the
 * first is removed. Convoys are fetched from the world again after each reload, in their starting
 * order.
 */
#include <gtest/gtest.h>

#include "map/boden/wege/schiene.h"
#include "map/dings/crossing.h"
#include "map/dings/signal.h"
#include "support/game_test.h"
#include "support/traffic.h"

using enum convoi_state_t;

namespace {

constexpr int ROW = 30;

/// One straight track with a depot at its western end.
class Railway : public FlatWorld {
protected:
    Railway() {
        build_track({5, ROW}, {55, ROW});
        depot = build_depot({5, ROW}, "Train Depot");
    }

    /// A train that waits at a platform for passengers who never come.
    convoihandle_t park_train(koord pos) {
        // The platform covers `pos` and the tile west of it.
        build_platform(pos + koord::west, pos);
        const convoihandle_t train = start_train(depot, {pos, {55, ROW}});
        train->get_schedule()->get_entry(0).minimum_load = 100;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(run_until_state(train, LOADING));
        return train;
    }

    // There must be a track on the tile. The handle is unbound when no train has reserved it.
    convoihandle_t holder(int x, int y = ROW) const {
        return as_track(welt->top_ground_at(x, y)->get_way(waytype_t::TRACK))->get_reserved_by();
    }
    // There must be a signal on the tile, as the result of the search is used unchecked.
    bool shows_go(int x) const { return welt->top_ground_at(x, ROW)->find<signal_t>()->get_state() == signal_t::GO; }

    depot_t* depot;
};

TEST_F(Railway, TrainBrakesForASignalAndWaitsOnItUntilTheBlockIsFree) {
    build_signal({25, ROW});
    convoihandle_t ahead = park_train({40, ROW});
    convoihandle_t behind = start_train(depot, {{50, ROW}, {10, ROW}});

    ASSERT_TRUE(run_until([&] { return behind->get_pos().x == 25; }, 120s));
    // The train must have slowed down by the time it reaches the signal's tile.
    EXPECT_EQ(behind->get_akt_speed_soll(), kmh_to_speed(50));
    ASSERT_TRUE(run_until_state(behind, WAITING_FOR_CLEARANCE));

    ASSERT_TRUE(save_and_reload());
    ahead = welt->get_convoys()[0];
    behind = welt->get_convoys()[1];
    run_for(20s);
    EXPECT_EQ(behind->get_pos().x, 25);
    EXPECT_FALSE(shows_go(25));
    // A waiting train may not hold part of the block ahead: it gets the whole block or nothing.
    EXPECT_FALSE(holder(26).is_bound());

    // Removing the parked train has to release its tiles, the last obstacle in the block.
    ahead->self_destruct();
    ASSERT_TRUE(run_until([&] { return behind->get_pos().x == 26; }, 20s));
    EXPECT_TRUE(shows_go(25));
    // No signal follows, so the block reaches to the stop at x = 50.
    EXPECT_EQ(holder(50), behind);
    run_for(10s);
    // Once the whole train has passed, the signal falls back and the tile under it is released.
    EXPECT_FALSE(shows_go(25));
    EXPECT_FALSE(holder(25).is_bound());
}

TEST_F(Railway, StuckTrainIsReportedAtTheSecondMonthChangeOnly) {
    build_signal({25, ROW});
    park_train({40, ROW});
    const convoihandle_t behind = start_train(depot, {{50, ROW}, {10, ROW}});
    ASSERT_TRUE(run_until_state(behind, WAITING_FOR_CLEARANCE));

    for (const bool is_reported : {false, true, false}) {
        // Without this, the message from the second month would still be found in the third.
        welt->get_news().clear();
        welt->new_month();
        EXPECT_EQ(has_news("is stuck"), is_reported);
    }
    EXPECT_EQ(behind->get_state(), WAITING_FOR_CLEARANCE_TWO_MONTHS);
}

TEST_F(Railway, WaitingTrainWhoseTrackIsTakenAwayLooksForAnotherRoute) {
    build_signal({25, ROW});
    park_train({40, ROW});
    const convoihandle_t behind = start_train(depot, {{50, ROW}, {10, ROW}});
    ASSERT_TRUE(run_until_state(behind, WAITING_FOR_CLEARANCE));

    // The tile right behind the signal, so the route held by the waiting train breaks at its next
    // step. The train has to notice this while waiting, and it keeps the tile it stands on.
    build_with(TOOL_REMOVER, "", {26, ROW});
    EXPECT_TRUE(run_until_state(behind, NO_ROUTE, 5s));
    EXPECT_EQ(holder(25), behind);
}

TEST_F(Railway, TrainThatLosesItsBlockInLoadingWaitsForIt) {
    build_signal({25, ROW});
    // A second line on row 33 runs from its own depot at x = 25 to x = 40 and joins the main line
    // there. Both trains therefore need the main line east of x = 40.
    build_track({25, ROW + 3}, {40, ROW + 3});
    build_track({40, ROW + 3}, {40, ROW});
    start_train(depot, {{50, ROW}, {10, ROW}});
    ASSERT_TRUE(run_until([&] { return welt->get_convoys()[0]->get_pos().x == 20; }, 60s));
    // Started while the first train is still short of the signal, so the second one gets the
    // shared stretch first.
    start_train(build_depot({25, ROW + 3}, "Train Depot"), {{52, ROW}, {30, ROW + 3}});

    // The first train rolls over its red signal's tile, and is the first to reserve when the game is loaded.
    ASSERT_TRUE(run_until([&] { return welt->get_convoys()[0]->get_pos().x == 25; }, 60s));
    ASSERT_EQ(holder(45), welt->get_convoys()[1]);
    ASSERT_TRUE(save_and_reload());

    // Which train wins the stretch after loading is left open; the loser is the one that does not
    // hold x = 45.
    const convoihandle_t loser = welt->get_convoys()[holder(45) == welt->get_convoys()[0] ? 1 : 0];
    const koord3d pos = loser->get_pos();
    run_for(10s);
    // The loser has to stand still rather than drive on without a reservation, and must get
    // through once the other train has cleared the stretch.
    EXPECT_EQ(loser->get_pos(), pos);
    EXPECT_TRUE(run_until([&] { return loser->get_pos().x == 45; }, 300s));
}

TEST_F(Railway, PreSignalReservesTwoBlocks) {
    build_signal({15, ROW}, "Pre-Signal");
    build_signal({25, ROW});
    build_signal({35, ROW});
    const convoihandle_t train = start_train(depot, {{50, ROW}, {10, ROW}});

    ASSERT_TRUE(run_until([&] { return train->get_pos().x == 16; }, 60s));
    // Passing the pre-signal has set the signal at x = 25 as well. The reservation ends with the
    // tile of the signal at x = 35, which stays red, and the tile behind it is free.
    EXPECT_TRUE(shows_go(25));
    EXPECT_EQ(holder(35), train);
    EXPECT_FALSE(shows_go(35));
    EXPECT_FALSE(holder(36).is_bound());
}

TEST_F(Railway, ChooseSignalFindsAFreePlatformThatIsLongEnough) {
    build_signal({25, ROW}, "Choose Signal");
    const convoihandle_t ahead = park_train({40, ROW});
    // The nearer siding has room for one tile of train only.
    for (const auto& [y, platform_start] : {std::pair{ROW - 1, 39}, {ROW + 1, 38}}) {
        build_track({30, ROW}, {30, y});
        build_track({30, y}, {y < ROW ? 39 : 41, y});
        build_platform({y < ROW ? 39 : 41, y}, {platform_start, y});
    }
    const convoihandle_t behind = start_train(depot, {{40, ROW}, {10, ROW}});

    // The platform named in the schedule is taken by the parked train, so the second train stops
    // at the signal first and is then sent to another platform.
    ASSERT_TRUE(run_until_state(behind, WAITING_FOR_CLEARANCE));
    EXPECT_EQ(behind->get_pos().x, 25);
    ASSERT_TRUE(run_until_state(behind, LOADING));
    // The far end of the southern platform, not the scheduled (40, 30).
    EXPECT_EQ(behind->get_pos().get_2d(), koord(41, ROW + 1));
    EXPECT_EQ(holder(40), ahead);
}

TEST_F(Railway, LongBlockSignalLooksPastTheNextStop) {
    const convoihandle_t ahead = park_train({40, ROW});
    build_signal({15, ROW}, "Long-Block Signal");
    build_signal({48, ROW});
    // This stop is free and lies before the parked train. An ordinary signal would let the train
    // in; this one wants the track clear as far as the signal at x = 48.
    build_platform({24, ROW}, {25, ROW});
    const convoihandle_t behind = start_train(depot, {{25, ROW}, {52, ROW}});

    run_for(60s);
    // Still at the signal after a minute, because the parked train stands at x = 40 inside the
    // long block.
    EXPECT_EQ(behind->get_pos().x, 15);
    ahead->self_destruct();
    EXPECT_TRUE(run_until_state(behind, LOADING));
}

TEST_F(Railway, LongBlockSignalOnTheLastTileOfARouteDoesNoHarm) {
    build_platform({24, ROW}, {25, ROW});
    // The route to the first stop ends on this very tile, so it holds no further tile behind the
    // signal to look at. Reaching x = 52 shows that the train also gets away again.
    build_signal({25, ROW}, "Long-Block Signal");
    const convoihandle_t train = start_train(depot, {{25, ROW}, {52, ROW}});
    EXPECT_TRUE(run_until([&] { return train->get_pos().x == 52; }, 200s));
}

TEST_F(Railway, BlockedDepotExitRefusesTheStartAndHoldsNothing) {
    // The platform covers x = 6 and x = 7, so the parked train stands right in front of the depot.
    const convoihandle_t ahead = park_train({7, ROW});
    const convoihandle_t behind = buy_convoy(depot, {"Diesel Shunter", "Railbus", "Railbus"});
    add_stops(*behind->create_schedule(), {{50, ROW}});

    EXPECT_FALSE(depot->start_convoi(behind));
    EXPECT_TRUE(behind->in_depot());
    // A refused start must not leave the depot's own tile reserved, or it would stay blocked.
    EXPECT_FALSE(holder(5).is_bound());
    EXPECT_EQ(holder(6), ahead);
}

TEST_F(Railway, AskingForAnotherRouteLeavesTheReservationAlone) {
    const convoihandle_t train = start_train(depot, {{50, ROW}, {10, ROW}});
    ASSERT_TRUE(run_until([&] { return train->get_pos().x == 20; }, 60s));

    route_t way_home;
    // The route goes into a separate object. Searching the way back must not touch the reservation
    // ahead, which without signals extends past x = 40.
    EXPECT_TRUE(train->front()->calc_route(train->get_pos(), depot->get_pos(), 80, way_home));
    EXPECT_EQ(holder(40), train);
}

/// A straight line longer than the test maps.
using LongLine = GameTest;

TEST_F(LongLine, TrainThatHadChosenItsPlatformTakesBackAThousandAndOneSignalsOnLoading) {
    constexpr int Y = 4;
    constexpr int FIRST_SIGNAL = 20;
    constexpr int SIGNALS = 1010;
    // 20 + 1010 + 30 = 1060, which makes the map 1070 tiles long.
    constexpr int END = FIRST_SIGNAL + SIGNALS + 30;
    new_flat_world(END + 10, 8);
    // Laid in pieces of 200 tiles that share their end tiles, so the line has no gap; the last
    // piece runs from 1005 to 1060.
    for (int x = 5; x < END; x += 200) {
        build_track({x, Y}, {std::min(x + 200, END), Y});
    }
    build_platform({END - 5, Y}, {END, Y});
    build_signal({10, Y}, "Choose Signal");
    for (int x = FIRST_SIGNAL; x < FIRST_SIGNAL + SIGNALS; ++x) {
        build_signal({x, Y});
    }
    convoihandle_t train = start_train(build_depot({5, Y}, "Train Depot"), {{END, Y}, {6, Y}});
    // Just past the choose signal at x = 10, so the train has its platform and a reservation
    // across the following signals.
    ASSERT_TRUE(run_until([&] { return train->get_pos().x == 12; }, 60s));
    ASSERT_EQ(train->get_state(), DRIVING);

    ASSERT_TRUE(save_and_reload());
    train = welt->get_convoys()[0];
    // The index points to the tile after the reserved stretch, hence the 1. The signals at x = 20
    // to 1020 are 1001, so the stretch ends on the next one, at x = 1021.
    const koord3d block_end = train->get_route()[train->get_next_reservation_index() - 1];
    EXPECT_EQ(block_end.x, FIRST_SIGNAL + 1001) << "on the signal after the 1001st";
    // Getting past that tile shows that the train reserves further track by itself and is not
    // stranded there.
    EXPECT_TRUE(run_until([&] { return train->get_pos().x > FIRST_SIGNAL + 1001; }, 3000s));
}

TEST_F(FlatWorld, FerriesAndBusesTakeTurnsWhereARoadCrossesTheCanal) {
    const service_t service = build_service(waytype_t::WATER, 20);
    build_road({30, 14}, {30, 26});
    const koord crossing(30, 20);
    ASSERT_TRUE(welt->top_ground_at(crossing)->is_crossing());
    const convoihandle_t ferry = service.start();
    // The stops lie on both sides of the canal at y = 20, so the bus has to use the crossing on
    // each leg.
    const convoihandle_t bus = start_bus(build_depot({30, 14}), {{30, 23}, {30, 17}});
    const auto is_on_crossing = [&](convoihandle_t cnv) { return cnv->get_pos().get_2d() == crossing; };

    for (int passage = 0; passage < 8; ++passage) {
        ASSERT_TRUE(run_until([&] { return is_on_crossing(ferry); }, 600s));
        // Ends when the ferry has left or the bus has joined it. The result is ignored because the
        // check below covers both failures: the ferry is still there only if they met or it did
        // not move on for 60 s.
        run_until([&] { return !is_on_crossing(ferry) || is_on_crossing(bus); }, 60s);
        ASSERT_FALSE(is_on_crossing(ferry)) << "it met the bus, or is stuck";
        ASSERT_TRUE(run_until([&] { return is_on_crossing(bus); }, 60s));
    }
}

TEST_F(Railway, TrainsAndBusesTakeTurnsAtALevelCrossing) {
    build_road({30, ROW - 8}, {30, ROW + 8});
    depot_t* garage = build_depot({30, ROW - 8});
    const convoihandle_t train = start_train(depot, {{38, ROW}, {22, ROW}});
    const std::array buses{start_bus(garage, {{30, ROW + 3}, {30, ROW - 4}}),
                           start_bus(garage, {{30, ROW + 6}, {30, ROW - 6}})};
    const koord crossing(30, ROW);
    // Looks at the whole convoy, since the tail of a train can still be on the crossing when its
    // engine has left.
    const auto is_on_crossing = [&](convoihandle_t cnv) {
        return std::ranges::any_of(cnv->get_vehicles(),
                                   [&](auto& part) { return part->get_pos().get_2d() == crossing; });
    };

    // The condition is the collision itself, so running out of time is the success here.
    EXPECT_FALSE(run_until([&] { return is_on_crossing(train) && std::ranges::any_of(buses, is_on_crossing); }, 600s));
    // Shows that both sides do get across; if one of them were blocked for good, the check above
    // would pass without meaning anything.
    EXPECT_TRUE(run_until([&] { return is_on_crossing(buses[0]); }, 120s));
    ASSERT_TRUE(run_until([&] { return is_on_crossing(train); }, 120s));

    // The train vanishes while on the crossing and cannot report leaving it, so its removal has to
    // open the crossing for the road.
    train->self_destruct();
    run_for(1s);
    EXPECT_EQ(welt->top_ground_at(crossing)->find<crossing_t>()->get_logic()->get_state(),
              crossing_logic_t::state_t::OPEN);
}

} // namespace
