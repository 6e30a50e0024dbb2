/*
 * Changes the land with the raise, lower, slope and forest tools and checks heights, refusals and
 * prices. Raising and lowering work on grid corners, whereas the slope tool works on a tile and
 * takes its action as a number in the parameter. A tile's height is that of its lowest corner,
 * which explains the heights expected when a tile tips downwards.
 */
#include "construction/building_site.h"
#include "foundation/utils/krvstring.h"

namespace {

using Terrain = BuildingSite;
constexpr const char* HEIGHT_LIMIT = "Maximum tile height difference reached.";

TEST_F(Terrain, DraggingLevelsEveryCornerAndTheReleaseAddsNothing) {
    // One corner starts at 2, so the raise tool has to bring it down: the first corner goes from 0
    // to 1, and that becomes the height for the whole drag.
    shape_land({13, 10}, {13, 10}, 2);
    werkzeug_t& tool = *werkzeug_t::general_tools[TOOL_RAISE_LAND];
    tool.init(welt, player());
    for (int x = 10; x <= 14; ++x) {
        tool.move(welt, player(), 1, {x, 10, 0});
    }
    // The release is on the last corner dragged over. If it counted as a click of its own, that
    // corner would end at 2.
    EXPECT_STREQ(tool.work(welt, player(), {14, 10, 0}), nullptr);
    for (int x = 10; x <= 14; ++x) {
        EXPECT_EQ(welt->get_grid_height(x, 10), 1) << x;
    }
}

TEST_F(Terrain, CornersArePaidForAndHeldByWays) {
    EXPECT_EQ(price_of([] { build_with(TOOL_RAISE_LAND, "", {10, 10}); }), -settings().cost_alter_land);
    build_road({20, 20}, {25, 20});
    EXPECT_STREQ(use_tool(TOOL_LOWER_LAND, {22, 20}), refusal::TILE_NOT_EMPTY);
    EXPECT_STREQ(use_tool(TOOL_RAISE_LAND, {0, 20}), refusal::NEAR_MAP_EDGE);
}

TEST_F(Terrain, TheEndOfAWayPivotsOnItsConnectedEdge) {
    struct step_t {
        const char* request;
        const char* result;
        int height;
        slope_t slope;
    };
    // The steps build on one another. The road comes from the west, so the west edge stays at 0:
    // "16" lifts the east edge, and "17" lowers it, first to flat and then to -1, where the tile's
    // height becomes -1 too. A refused step must leave height and slope as they were.
    const step_t steps[] = {{"16", nullptr, 0, SLOPE_EAST},
                            {"16", HEIGHT_LIMIT, 0, SLOPE_EAST},
                            {"17", nullptr, 0, SLOPE_FLAT},
                            {"17", nullptr, -1, SLOPE_WEST},
                            {"17", HEIGHT_LIMIT, -1, SLOPE_WEST},
                            {"6", nullptr, 0, SLOPE_EAST},
                            {"3", refusal::TILE_NOT_EMPTY, 0, SLOPE_EAST}};
    build_road({5, 10}, {10, 10});
    for (const step_t& step : steps) {
        EXPECT_STREQ(use_tool(TOOL_SET_SLOPE, step.request, {10, 10}), step.result);
        EXPECT_EQ(surface(10, 10)->get_height(), step.height);
        EXPECT_EQ(surface(10, 10)->get_slope(), step.slope);
        // The road has to stay joined to the tile before it after a refused step as well.
        EXPECT_EQ(surface(9, 10)->get_neighbour(waytype_t::ROAD, koord::east), surface(10, 10));
    }
}

TEST_F(Terrain, ATileSinksIntoWaterAndIsRestoredToLand) {
    build_with(TOOL_SET_SLOPE, "17", {10, 10});
    // One lowering only tilts or drops the tile; it takes the second to reach water, and a third
    // is refused.
    build_with(TOOL_SET_SLOPE, "17", {10, 10});
    EXPECT_TRUE(surface(10, 10)->is_water());
    EXPECT_STREQ(use_tool(TOOL_SET_SLOPE, "17", {10, 10}), HEIGHT_LIMIT);
    build_with(TOOL_RESTORE_SLOPE, "", {10, 10});
    EXPECT_EQ(surface(10, 10)->get_pos(), koord3d(10, 10, FLAT_HEIGHT));
    EXPECT_FALSE(surface(10, 10)->is_water());
}

TEST_F(Terrain, SlopeToolsChargeWhatTheirTooltipsShow) {
    // The second restores the slope that the first has changed.
    for (const general_tool_t tool : {TOOL_SET_SLOPE, TOOL_RESTORE_SLOPE}) {
        const money_t price = price_of([=] { build_with(tool, tool == TOOL_SET_SLOPE ? "16" : "", {10, 10}); });
        EXPECT_GT(price, 0);
        // The tooltip shows whole money units, while price counts hundredths.
        EXPECT_THAT(werkzeug_t::general_tools[tool]->tooltip_text(player()),
                    testing::EndsWith(", " + money_to_text(static_cast<double>(price) / 100)));
    }
}

TEST_F(Terrain, ForestStaysInItsRectangleAndIsPaidByTheTree) {
    // The drag runs from the larger corner to the smaller, so the tool has to put the corners in
    // order itself.
    const money_t price = price_of([] { build_with(TOOL_FOREST, "", {29, 25}, {10, 10}); });
    money_t trees = 0;
    // The predicate does two jobs: it adds up the objects on the whole map in trees, and it
    // returns true just for planted squares outside the rectangle, of which there must be none.
    EXPECT_EQ(0, count_grounds([&](const grund_t* ground) {
                  const koord3d pos = ground->get_pos();
                  trees += ground->get_object_count();
                  return ground->get_object_count() > 0 && (pos.x < 10 || pos.x > 29 || pos.y < 10 || pos.y > 25);
              }));
    EXPECT_GT(trees, 0);
    EXPECT_EQ(price, -trees * settings().cost_remove_tree);
}

} // namespace
