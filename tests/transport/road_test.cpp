/*
 * Lets road traffic run on a small map and checks how buses, coaches, city cars and pedestrians
 * treat each other, the signs and the ends of the road. The tests set vehicles down in a chosen
 * order, since that order decides who is in front, and then advance the game until a condition
 * holds or a time limit is reached. A check that something happens can therefore end early, while
 * a check that it does not happen runs for its full time. After a save and reload the tests look
 * objects up again on the map instead of using earlier pointers and handles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

#include "map/dings/roadsign.h"
#include "support/game_test.h"
#include "support/traffic.h"
#include "transport/vehicle/fussgaenger.h"
#include "transport/vehicle/stadtauto.h"

using enum convoi_state_t;

namespace {

constexpr int ROW = 30;

/// One straight road with a depot at its western end.
class Road : public FlatWorld {
protected:
    Road() {
        build_road({5, ROW}, {58, ROW}, "Highway");
        depot = build_depot({5, ROW});
    }

    /// Whether a coach gets past a slow bus before the bus reaches column 50.
    bool coach_overtakes_bus() {
        // The bus gets a head start of 15 seconds, so the coach can only be in front later if it
        // has overtaken.
        const convoihandle_t bus = start_bus(depot, {{58, ROW}, {8, ROW}});
        run_for(15s);
        const convoihandle_t coach = start_convoy(depot, {"Coach"}, {{58, ROW}, {8, ROW}});
        run_until([&] { return bus->get_pos().x == 50; }, 200s);
        // A coach that has already turned at column 58 may be back at a column below 50, so
        // driving west counts as being ahead too.
        return coach->get_pos().x > 50 || coach->front()->get_direction() == RIBI_WEST;
    }

    // Only tiles with a way are searched, which is enough for cars and pedestrians that keep to
    // the road.
    int count_on_map(ding_t::typ type) const {
        int count = 0;
        for (const weg_t* way : weg_t::get_alle_wege()) {
            count += std::ranges::count(way->get_ground()->get_objects(), type, &ding_t::get_typ);
        }
        return count;
    }

    depot_t* depot;
};

TEST_F(Road, FastCoachOvertakesOnAClearRoad) {
    EXPECT_TRUE(coach_overtakes_bus());
}

TEST_F(Road, OvertakingMovesBothPartiesAsideForAWhile) {
    const convoihandle_t bus = start_bus(depot, {{58, ROW}, {8, ROW}});
    run_for(15s);
    const convoihandle_t coach = start_convoy(depot, {"Coach"}, {{58, ROW}, {8, ROW}});
    // Gives the shift that overtaking adds to the normal drawing position. The qualified call
    // skips the override and yields the plain offset; its negative is the start value to which the
    // override adds its own. With a plain offset of (5, 3) and a full one of (17, -3), the result
    // is (12, -6).
    const auto lane_offset = [](convoihandle_t cnv) {
        int x = 0;
        int y = 0;
        cnv->front()->vehikel_basis_t::pixel_offset(x, y);
        x = -x;
        y = -y;
        cnv->front()->pixel_offset(x, y);
        return koord(x, y);
    };

    ASSERT_TRUE(run_until([&] { return coach->is_overtaking(); }, 60s));
    // The two move to opposite sides, the overtaking coach much further than the bus.
    EXPECT_EQ(lane_offset(coach), koord(12, -6));
    EXPECT_EQ(lane_offset(bus), koord(-2, 1));
    ASSERT_TRUE(run_until([&] { return !coach->is_overtaking(); }, 60s));
    EXPECT_GT(coach->get_pos().x, bus->get_pos().x);
    EXPECT_EQ(lane_offset(coach), koord(0, 0));
    EXPECT_EQ(lane_offset(bus), koord(0, 0));
}

TEST_F(Road, NobodyOvertakesTowardsOncomingTraffic) {
    // Buses that wait for ever in the other lane.
    for (int x = 12; x < 56; x += 4) {
        build_stop({x, ROW});
        // The bus visits the eastern end first, so it comes to its stop in the westbound lane, and
        // the minimum load keeps it there. Stops are handed out from west to east: an earlier bus
        // goes further west and does not get stuck behind a later one.
        start_bus(depot, {{58, ROW}, {x, ROW}})->get_schedule()->get_entry(1).minimum_load = 100;
        run_for(10s);
    }
    run_for(300s);
    EXPECT_FALSE(coach_overtakes_bus());
}

TEST_F(Road, FastCityCarOvertakesASlowBus) {
    const convoihandle_t bus = start_bus(depot, {{58, ROW}, {8, ROW}});
    // The cars are set down at column 5, so the bus has to be some way ahead for them to come up
    // from behind.
    ASSERT_TRUE(run_until([&] { return bus->get_pos().x == 12; }, 60s));
    for (int i = 0; i < 6; ++i) {
        stadtauto_t::create_on(welt, *welt->top_ground_at(5, ROW));
    }
    // The bus is asked, not the cars, because it does not matter which of the six gets past.
    EXPECT_TRUE(run_until([&] { return bus->is_overtaken(); }, 60s));
}

TEST_F(Road, NobodyOvertakesAmongJunctions) {
    // The side roads leave at most two plain tiles between junctions, too few to overtake on.
    for (int x = 8; x < 56; x += 3) {
        build_road({x, ROW}, {x, ROW + 1});
    }
    EXPECT_FALSE(coach_overtakes_bus());
}

TEST_F(Road, BusEntersTrafficLightsOnlyOnGreen) {
    build_road({20, ROW - 1}, {20, ROW + 1});
    build_with(TOOL_ROADSIGN, "Traffic Light", {20, ROW});
    const roadsign_t& lights = *welt->top_ground_at(20, ROW)->find<roadsign_t>();
    const convoihandle_t bus = start_bus(depot, {{23, ROW}, {17, ROW}});

    bool has_waited = false;
    for (int passage = 0; passage < 10; ++passage) {
        bool was_green = false;
        ASSERT_TRUE(run_until(
            [&] {
                has_waited |= bus->is_waiting_for_clearance();
                // The lights may change between the bus entering the tile and this look at it.
                // Green seen at the previous look therefore still counts once the bus is on column
                // 20, but is forgotten if the bus is still outside when the lights change.
                was_green = lights.get_dir() == RIBI_EAST_WEST || (was_green && bus->get_pos().x == 20);
                return bus->get_pos().x == 20;
            },
            120s));
        EXPECT_TRUE(was_green);
        // The bus has to leave the tile first, or the next round would count the same passage
        // again.
        ASSERT_TRUE(run_until([&] { return bus->get_pos().x != 20; }, 20s));
    }
    // Without at least one wait at red, the ten passages would prove nothing.
    EXPECT_TRUE(has_waited);
}

TEST_F(Road, ChooseSignSendsBusesToFreeBaysAndTheChoiceSurvivesSaving) {
    // A side road leads to a second bay right beside the first. Both buses have only the bay at
    // (40, ROW) in their schedule, so the second can reach the other one only through the sign.
    build_road({30, ROW}, {30, ROW + 1});
    build_road({30, ROW + 1}, {40, ROW + 1});
    build_stop({40, ROW});
    build_stop({40, ROW + 1});
    build_with(TOOL_ROADSIGN, "Choose Stop Sign", {25, ROW});
    const auto start_waiting_bus = [&] {
        const convoihandle_t bus = start_bus(depot, {{40, ROW}, {10, ROW}});
        bus->get_schedule()->get_entry(0).minimum_load = 100;
        run_for(8s);
        return bus;
    };
    const convoihandle_t first = start_waiting_bus();
    start_waiting_bus();
    // At column 26 the bus has just passed the sign at 25 and is still on its way, so the game is
    // saved between the choice and the arrival.
    ASSERT_TRUE(run_until([&] { return first->get_pos().x == 26; }, 120s));

    ASSERT_TRUE(save_and_reload());
    run_for(120s);
    EXPECT_EQ(welt->get_convoys()[0]->get_pos().get_2d(), koord(40, ROW));
    EXPECT_EQ(welt->get_convoys()[1]->get_pos().get_2d(), koord(40, ROW + 1));
    EXPECT_EQ(welt->get_convoys()[1]->get_state(), LOADING);
}

TEST_F(Road, RoutesNeedWireForTrolleybusesAndSpeedForMinimumSpeedSigns) {
    // Buys a new convoy for each attempt. Its only stop lies at column 40, so the way there needs
    // the wire along its whole length and leads past the sign at column 20.
    const auto can_start = [&](const char* vehicle) {
        const convoihandle_t cnv = buy_convoy(depot, {vehicle});
        add_stops(*cnv->create_schedule(), {{40, ROW}});
        return depot->start_convoi(cnv);
    };
    EXPECT_FALSE(can_start("Trolleybus"));
    build_with(TOOL_WAYOBJ, "Trolleybus Wire", {5, ROW}, {40, ROW});
    EXPECT_TRUE(can_start("Trolleybus"));

    build_with(TOOL_ROADSIGN, "Minimum Speed Sign", {20, ROW});
    EXPECT_FALSE(can_start("Motor Bus"));
    EXPECT_TRUE(can_start("Coach"));
}

TEST_F(Road, CityCarTurnsAtDeadEndsKeepsOffPrivateRoadsAndLivesItsTime) {
    build_with(TOOL_ROADSIGN, "Private Road Sign", {48, ROW});
    // This has to be set before the car is created, which takes its lifetime from it: one month in
    // ticks.
    welt->get_settings().default_citycar_life = 1;
    const stadtauto_t* car = stadtauto_t::create_on(welt, *welt->top_ground_at(53, ROW));
    ASSERT_EQ(car->get_lifetime(), int32_t(welt->get_month_length_ticks()));

    // The car can turn back at the end of the road in the east and at the private road in the
    // west, so two full rounds show both.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(run_until([&] { return car->get_direction() == RIBI_EAST; }, 60s));
        EXPECT_TRUE(run_until([&] { return car->get_direction() == RIBI_WEST; }, 60s));
    }
    EXPECT_FALSE(run_until([&] { return car->get_pos().x <= 48; }, 100s));

    welt->rotate90();
    ASSERT_TRUE(save_and_reload());
    run_for(600s);
    EXPECT_EQ(count_on_map(ding_t::typ::CITY_CAR), 1);
    // The car is alive 600 seconds after loading and gone 400 seconds later, so the time it had
    // left was saved with it.
    run_for(400s);
    EXPECT_EQ(count_on_map(ding_t::typ::CITY_CAR), 0);
}

TEST_F(Road, CityCarBehindAParkedBusReportsTheJamAfterAMonth) {
    build_stop({12, ROW});
    build_road({13, ROW}, {13, ROW + 1}); // no overtaking at a junction
    const convoihandle_t bus = start_bus(depot, {{12, ROW}, {20, ROW}});
    bus->get_schedule()->get_entry(0).minimum_load = 100;
    ASSERT_TRUE(run_until_state(bus, LOADING));
    const stadtauto_t* car = stadtauto_t::create_on(welt, *welt->top_ground_at(8, ROW));
    ASSERT_TRUE(run_until([&] { return car->is_held_up(); }, 60s));

    const std::chrono::milliseconds month(welt->get_month_length_ticks());
    // The two looks at the news lie one second before and one second after a full month of
    // waiting.
    run_for(month - 1s);
    EXPECT_FALSE(has_news("jam"));
    run_for(2s);
    EXPECT_TRUE(has_news("jam"));

    bus->self_destruct();
    EXPECT_TRUE(run_until([&] { return car->get_pos().x > 12; }, 20s));
}

TEST_F(Road, CityCarThatWaitsToTurnAtADeadEndDoesNotStop) {
    build_stop({57, ROW});
    const convoihandle_t bus = start_bus(depot, {{58, ROW}, {57, ROW}});
    // The bus comes back from column 58, so it waits at 57 in the westbound lane and closes the
    // way out of the dead end.
    bus->get_schedule()->get_entry(1).minimum_load = 100;
    ASSERT_TRUE(run_until_state(bus, LOADING));
    // It faces west, and cannot leave the end of the road.
    const stadtauto_t* in_the_way = stadtauto_t::create_on(welt, *welt->top_ground_at(58, ROW));
    const stadtauto_t* car = stadtauto_t::create_on(welt, *welt->top_ground_at(50, ROW));
    ASSERT_TRUE(run_until([&] { return car->get_pos().x == 57 && car->get_direction() == RIBI_EAST; }, 300s));

    run_for(5s);
    EXPECT_TRUE(in_the_way->is_held_up());
    EXPECT_EQ(car->get_pos().x, 57);
    EXPECT_FALSE(car->is_held_up()) << "it has chosen to turn, and waits for the way back with its speed";
    // With the bus gone the car at the end can leave, and that makes room for the other one to
    // turn.
    bus->self_destruct();
    EXPECT_TRUE(run_until([&] { return car->get_direction() == RIBI_WEST; }, 30s));
}

TEST_F(Road, PedestriansAppearOnStraightRoadsAndVanishAgain) {
    int count = 6;
    fussgaenger_t::generate_pedestrians_at(welt, {58, ROW, FLAT_HEIGHT}, count);
    // The count is what is still to be placed. The end of the road takes nobody and leaves it at
    // 6, while the straight tile next to it takes four.
    EXPECT_EQ(count, 6);
    fussgaenger_t::generate_pedestrians_at(welt, {57, ROW, FLAT_HEIGHT}, count);
    EXPECT_EQ(count, 2);

    ASSERT_TRUE(save_and_reload());
    EXPECT_EQ(count_on_map(ding_t::typ::PEDESTRIAN), 4);
    run_for(36s);
    EXPECT_EQ(count_on_map(ding_t::typ::PEDESTRIAN), 0);
}

TEST_F(FlatWorld, PedestriansGoOnRoundTheCornersOfARing) {
    build_road({10, 10}, {14, 10});
    build_road({14, 10}, {14, 14});
    build_road({14, 14}, {10, 14});
    build_road({10, 14}, {10, 10});
    const std::array<koord, 4> square_corners{{{10, 10}, {14, 10}, {14, 14}, {10, 14}}};
    // A narrow one, whose corners come in pairs.
    build_road({20, 10}, {24, 10});
    build_road({24, 10}, {24, 11});
    build_road({24, 11}, {20, 11});
    build_road({20, 11}, {20, 10});
    const std::array<koord, 4> narrow_corners{{{20, 10}, {24, 10}, {24, 11}, {20, 11}}};
    // These are straight tiles, since pedestrians do not appear elsewhere. The short sides of the
    // narrow ring consist of corners only and are left out.
    for (const koord side :
         {koord(12, 10), koord(14, 12), koord(12, 14), koord(10, 12), koord(22, 10), koord(22, 11)}) {
        int count = 4;
        fussgaenger_t::generate_pedestrians_at(welt, place_t(side).pos, count);
    }
    // Each walker's square, and the one before.
    std::map<const ding_t*, std::pair<koord, koord>> walks;
    int turns = 0;
    // Walkers that came onto a corner from one side and left it on the other.
    int round_square = 0;
    int round_narrow = 0;
    // 400 looks at 100 ms cover 40 seconds, longer than the walkers live in the test above. The
    // looks are close together so that no step from tile to tile is missed.
    for (int look = 0; look < 400; ++look) {
        run_for(100ms);
        for (int y = 10; y <= 14; ++y) {
            for (int x = 10; x <= 24; ++x) {
                const koord here(x, y);
                for (const ding_t* object : welt->top_ground_at(here)->get_objects()) {
                    if (object->get_typ() != ding_t::typ::PEDESTRIAN) {
                        continue;
                    }
                    auto [walk, is_new] = walks.try_emplace(object, here, koord::invalid);
                    // These are copies, so they keep their values when the entry is overwritten
                    // below.
                    const auto [before, earlier] = walk->second;
                    if (is_new || before == here) {
                        continue;
                    }
                    // Back on the square before last means the walker has turned round. Otherwise
                    // it has passed through the square between: (13, 10), (14, 10), (14, 11)
                    // counts as one corner of the square ring.
                    if (here == earlier) {
                        ++turns;
                    } else if (earlier != koord::invalid) {
                        // Where a walker first seen on the corner came from is not known.
                        round_square += std::ranges::count(square_corners, before);
                        round_narrow += std::ranges::count(narrow_corners, before);
                    }
                    walk->second = {here, before};
                }
            }
        }
    }
    EXPECT_EQ(turns, 0) << "a ring has no end to turn at";
    // Walkers are slow and short-lived: not every corner sees one go round, but each ring does.
    EXPECT_GT(round_square, 0);
    EXPECT_GT(round_narrow, 0);
}

} // namespace
