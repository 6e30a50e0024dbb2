/*
 * Searches for routes on small road and rail layouts and checks which tiles they take.
 * calc_route() looks for a given tile, find_route() for the nearest one that the driver accepts as
 * a target, here a halt. The fixture has a single route that each search overwrites, so a result
 * has to be checked before the next search.
 */
#include <gtest/gtest.h>

#include "support/game_test.h"
#include "support/traffic.h"

namespace {

/// Drives on one kind of way at no extra cost, and looks for halts.
class plain_driver_t final : public fahrer_t {
public:
    explicit plain_driver_t(waytype_t waytype) : waytype(waytype) {}
    bool is_passable(const grund_t* ground) const override { return ground->has_way(waytype); }
    ribi_t allowed_directions(const grund_t* ground) const override { return ground->get_way_ribi(waytype); }
    waytype_t driver_waytype() const override { return waytype; }
    // At a cost of 1 for each step, a cost limit is simply a number of steps.
    int step_cost(const grund_t*, int32_t) const override { return 1; }
    bool is_target(const grund_t* ground, const grund_t*) const override { return ground->is_halt(); }

private:
    waytype_t waytype;
};

class RouteSearch : public FlatWorld {
protected:
    bool search(place_t from, place_t to, uint32_t max_cost = route_t::NO_COST_LIMIT) {
        return route.calc_route(welt, from.pos, to.pos, driver, 50, max_cost);
    }
    bool passes(place_t place) const { return std::ranges::count(route, place.pos) > 0; }

    plain_driver_t driver{waytype_t::ROAD};
    route_t route;
};

TEST_F(RouteSearch, TakesTheFewestTurnsThroughAGrid) {
    for (int i = 10; i <= 16; i += 2) {
        build_road({10, i}, {16, i});
        build_road({i, 10}, {i, 16});
    }
    ASSERT_TRUE(search({10, 10}, {16, 14}));
    // Six steps east and four south make ten, and the starting tile is counted too.
    EXPECT_EQ(route.get_count(), 11U);
    // A way with a single turn has to pass one of these two corners.
    EXPECT_TRUE(passes({16, 10}) || passes({10, 14}));
}

TEST_F(RouteSearch, GoesRoundAOneWayStreet) {
    build_road({10, 10}, {20, 10});
    build_road({10, 10}, {10, 14});
    build_road({10, 14}, {20, 14});
    build_road({20, 14}, {20, 10});
    build_with(TOOL_ROADSIGN, "One-Way Sign", {15, 10});

    ASSERT_TRUE(search({11, 10}, {19, 10}));
    const bool eastward_is_direct = passes({15, 10});
    ASSERT_TRUE(search({19, 10}, {11, 10}));
    // The test does not assume which way the sign points, only that one direction goes straight
    // and the other takes the detour.
    EXPECT_NE(passes({15, 10}), eastward_is_direct);
}

TEST_F(RouteSearch, FailureLeavesOnlyTheTarget) {
    build_road({10, 10}, {20, 10});
    // The three failures are a start that is also the target, a start off the road, and a cost
    // limit of 5 for ten steps.
    EXPECT_FALSE(search({10, 10}, {10, 10}));
    EXPECT_FALSE(search({9, 10}, {20, 10}));
    EXPECT_FALSE(search({10, 10}, {20, 10}, 5));
    EXPECT_THAT(std::vector(route.begin(), route.end()), ::testing::ElementsAre(place_t(20, 10).pos));
}

TEST_F(RouteSearch, OnlyRailRoutesRunOnToThePlatformEnd) {
    build_road({10, 10}, {20, 10});
    build_platform({14, 10}, {17, 10}, "Bus Stop");
    ASSERT_TRUE(search({10, 10}, {15, 10}));
    EXPECT_EQ(route.back().x, 15);

    build_track({10, 20}, {20, 20});
    build_platform({14, 20}, {17, 20});
    driver = plain_driver_t(waytype_t::TRACK);
    ASSERT_TRUE(search({10, 20}, {15, 20}));
    // The train runs on to the far end as seen from its side: 17 coming from the west, 14 from the
    // east.
    EXPECT_EQ(route.back().x, 17);
    ASSERT_TRUE(search({20, 20}, {15, 20}));
    EXPECT_EQ(route.back().x, 14);
}

TEST_F(RouteSearch, NearestGoalRespectsFirstDirectionAndDepth) {
    build_road({10, 10}, {30, 10});
    build_stop({17, 10});
    build_stop({26, 10});
    const koord3d start = place_t(20, 10).pos;

    ASSERT_TRUE(route.find_route(welt, start, driver, RIBI_ALL, 50));
    EXPECT_EQ(route.back().x, 17);
    ASSERT_TRUE(route.find_route(welt, start, driver, RIBI_EAST, 7));
    // The halt at 26 is six steps away, seven tiles with the start. The depth limit counts tiles,
    // so 7 is just enough and 6 is not.
    EXPECT_EQ(route.get_count(), 7U);
    EXPECT_FALSE(route.find_route(welt, start, driver, RIBI_EAST, 6));
    EXPECT_TRUE(route.empty());
}

} // namespace
