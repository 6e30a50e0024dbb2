/*
 * Flies aircraft between two airports built on row 30 and checks taxiing, flight phases, queueing
 * for a stand, holding circles and the room a landing needs. The fixture builds both airports
 * before each test, and the tests then run game time until a convoy reaches a state or a square.
 * Where a game is saved and reloaded, the convoys are fetched from the world again before they are
 * looked at.
 */
#include <gtest/gtest.h>

#include "map/map_fixture.h"
#include "support/traffic.h"
#include "transport/vehicle/aircraft.h"

using enum flight_state_t;
using ::testing::ElementsAre;

namespace {

// The cast is unchecked, so the convoy must be bound and have an aircraft at its front.
const aircraft_t& aircraft_of(convoihandle_t cnv) {
    return static_cast<const aircraft_t&>(*cnv->front());
}

class Airline : public MapTest {
protected:
    // The runways cover x = 10 to 19 and x = 42 to 51 on row 30; the stands are (15, 32) and (47,
    // 32).
    service_t service = build_service(waytype_t::AIR, 30);
};

TEST_F(Airline, TaxisAtHomeAndFliesToTheOtherAirport) {
    const convoihandle_t plane = service.start();
    // The first stop is the stand at home, so the plane gets there by taxiing from the hangar
    // without a flight.
    ASSERT_TRUE(run_until([&] { return plane->get_state() == convoi_state_t::LOADING; }, 60s));
    EXPECT_EQ(plane->get_pos(), service.stops[0].pos);
    EXPECT_EQ(plane->get_akt_speed_soll(), kmh_to_speed(60));
    ASSERT_TRUE(run_until([&] { return aircraft_of(plane).get_flight_state() == TAKEOFF_RUN; }, 60s));
    // A vehicle loaded on a square that the route holds twice in a row would take it for the route's end.
    EXPECT_EQ(std::ranges::adjacent_find(plane->get_route()), plane->get_route().end());

    // Seeded with GROUND, although the take-off run has begun: the first check below then adds
    // TAKEOFF_RUN. Later checks add a phase only when it differs from the last one, so the list
    // holds the changes and not one entry per check.
    std::vector<flight_state_t> phases{GROUND};
    int highest = 0;
    ASSERT_TRUE(run_until(
        [&] {
            if (phases.back() != aircraft_of(plane).get_flight_state()) {
                phases.push_back(aircraft_of(plane).get_flight_state());
            }
            highest = std::max<int>(highest, aircraft_of(plane).get_altitude());
            return plane->get_pos() == service.stops[1].pos;
        },
        300s));
    EXPECT_THAT(phases, ElementsAre(GROUND, TAKEOFF_RUN, AIRBORNE, DESCENT, GROUND));
    EXPECT_EQ(highest, 48);
    EXPECT_EQ(aircraft_of(plane).get_altitude(), 0);
    EXPECT_EQ(aircraft_of(plane).get_outline_colour(), 0x68F0);
}

// Three planes head for the one stand at the second airport. The first occupies it, the second
// waits on the runway at (50, 30) and the third has to stay in the air.
TEST_F(Airline, CirclesWhileAnotherAircraftWaitsOnTheRunwayForAStand) {
    for (int i = 0; i < 3; ++i) {
        const convoihandle_t plane =
            start_convoy(service.depot, service.vehicles, {service.stops[1], service.stops[0]});
        // No passengers are sent, so the first plane keeps the stand. Entry 0 is the far airport
        // because the stops are given in reverse.
        plane->get_schedule()->get_entry(0).minimum_load = 100;
        run_for(60s);
    }
    run_for(120s);
    // Saving in the middle of the queue checks that the stand, the runway and the circling plane
    // keep their parts after loading.
    ASSERT_TRUE(save_and_reload());
    run_for(120s);

    const auto planes = welt->get_convoys();
    EXPECT_EQ(planes[0]->get_state(), convoi_state_t::LOADING);
    EXPECT_EQ(planes[1]->get_pos().get_2d(), koord(50, 30));
    EXPECT_EQ(planes[2]->get_state(), convoi_state_t::DRIVING);
    EXPECT_GT(aircraft_of(planes[2]).get_altitude(), 0);

    // Frees the stand, and the queue moves up by one: the second plane loads, and the third takes
    // its place on the runway.
    planes[0]->self_destruct();
    EXPECT_TRUE(run_until_state(planes[1], convoi_state_t::LOADING));
    EXPECT_TRUE(run_until([&] { return planes[2]->get_pos().get_2d() == koord(50, 30); }, 120s));
}

TEST_F(Airline, FliesOnToItsDestinationWhenLoadedWhereTheHoldingCircleBegins) {
    // The holding circle begins and ends three squares west of the destination's runway.
    const koord circle_start(39, 30);
    const convoihandle_t plane = service.start();
    ASSERT_TRUE(run_until([&] { return plane->get_pos().get_2d() == circle_start; }, 300s));
    ASSERT_GT(aircraft_of(plane).get_altitude(), 0);
    ASSERT_TRUE(save_and_reload());

    const convoihandle_t loaded = welt->get_convoys()[0];
    ASSERT_TRUE(run_until_state(loaded, convoi_state_t::LOADING));
    EXPECT_EQ(loaded->get_pos(), service.stops[1].pos);
}

TEST_F(Airline, FliesOverAWaypointWithoutLanding) {
    // A bare square on row 10, away from both airports, so passing it in the air is the only way
    // to serve it.
    const koord waypoint(30, 10);
    const convoihandle_t plane = start_convoy(service.depot, service.vehicles, {waypoint, service.stops[1]});

    ASSERT_TRUE(run_until([&] { return plane->get_pos().get_2d() == waypoint; }, 200s));
    EXPECT_GT(aircraft_of(plane).get_altitude(), 0);
    ASSERT_TRUE(run_until_state(plane, convoi_state_t::LOADING));
    EXPECT_EQ(plane->get_pos(), service.stops[1].pos);
}

TEST_F(Airline, CannotLandWhereTheCircleWouldLeaveTheMap) {
    const convoihandle_t plane = buy_convoy(service.depot, service.vehicles);
    // The way tool keeps runways further from the edge than this.
    const auto can_land_in_row = [&](int y) {
        lay({20, y}, "Runway", RIBI_EAST);
        lay({21, y}, "Runway", RIBI_EAST_WEST);
        lay({22, y}, "Runway", RIBI_WEST);
        route_t route;
        // The goal is the middle of the three runway tiles, and the route goes into a local
        // object, so the plane itself stays in its depot.
        return plane->front()->calc_route(service.stops[0].pos, on_surface({21, y}), 300, route);
    };
    // Row 4 has four rows north of it, 0 to 3, which is just enough for the circle; row 3 has one
    // too few.
    EXPECT_TRUE(can_land_in_row(4));
    EXPECT_FALSE(can_land_in_row(3));
}

} // namespace
