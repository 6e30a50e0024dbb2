/*
 * Uses the building tools on a flat world and checks what stands afterwards, what it cost and
 * which message a refusal gives. The tests lay ways or shape land first, then apply a tool:
 * `build_with` and its relatives where it should succeed, `use_tool` where the answer matters. The
 * active player decides who builds and pays, so tests about ownership switch players on the way.
 * Many expected layouts are numbers whose parts stand for direction and for open or closed ends.
 */
#include "construction/building_site.h"

#include "construction/bauer/hausbauer.h"
#include "construction/control_key.h"
#include "construction/tools/tool_support.h"
#include "economy/krvcity.h"
#include "gui/krvwin.h"
#include "map/dings/gebaeude.h"
#include "map/dings/label.h"
#include "support/traffic.h"
#include "transport/krvline.h"
#include "transport/krvlinemgmt.h"

namespace {

using typ = ding_t::typ;

class Buildings : public BuildingSite {
protected:
    // The square must carry a building.
    int layout_at(int x, int y) const { return surface(x, y)->find<gebaeude_t>()->get_tile()->get_layout(); }
};

TEST_F(Buildings, HousePickTakesTheNextLevelUpOrElseTheHighest) {
    const auto houses = hausbauer_t::get_city_list(building_type_t::RESIDENTIAL);
    for (int level = 0; level <= houses.back()->get_level() + 1; ++level) {
        // The search needs the houses sorted by rising level. The last pass asks for one level
        // more than the highest house has, finds nothing and expects the highest.
        const auto next = std::ranges::lower_bound(houses, level, {}, &haus_besch_t::get_level);
        EXPECT_EQ(hausbauer_t::get_residential(level, 0, hausbauer_t::ANY_CLIMATE)->get_level(),
                  (next != houses.end() ? *next : houses.back())->get_level());
    }
}

TEST_F(Buildings, StopsNeedTheRightShapeOfWayAndAHigherLevelToUpgrade) {
    // The two roads meet in a bend at (10, 5). The terminus fails on the straight piece at (7, 5),
    // and the through stop fails on the bend.
    build_road({5, 5}, {10, 5});
    build_road({10, 5}, {10, 10});
    EXPECT_STREQ(use_tool(TOOL_STATION, "Bus Terminus", {7, 5}), "No terminal station here!");
    EXPECT_STREQ(use_tool(TOOL_STATION, "Bus Stop", {10, 5}), "No through station here!");

    // Costs are stored as negative numbers, while `price_of` gives what was paid as a positive
    // one.
    const money_t unit = -settings().cost_multiply_roadstop;
    EXPECT_EQ(price_of([] { build_stop({7, 5}); }), unit);
    EXPECT_STREQ(use_tool(TOOL_STATION, "Bus Stop", {7, 5}), "Upgrade must have\na higher level");
    EXPECT_EQ(build_stop({8, 5}), surface(7, 5)->get_halt());
    // The upgrade costs two units less half a unit for the old stop: with a unit of 600 that is
    // 1200 - 300 = 900.
    EXPECT_EQ(price_of([] { build_stop({7, 5}, "Bus Shelter"); }), 2 * unit - unit / 2);

    build_with(TOOL_MAKE_STOP_PUBLIC, "", {8, 5});
    // On a public stop the same upgrade costs extra, namely 60 times the upkeep of two levels,
    // scaled to the length of a month.
    EXPECT_EQ(price_of([] {
                  build_stop({8, 5}, "Bus Shelter");
              }),
              2 * unit - unit / 2 + welt->scale_to_month(60 * 2 * settings().maintenance_building));
}

TEST_F(Buildings, PlatformTilesCloseTheirEndsTowardsEachOther) {
    build_track({5, 5}, {15, 5});
    build_platform({8, 5}, {10, 5});
    // The middle tile has neighbours on both sides and layout 1. The ends add 4 or 2 to it, which
    // makes 5 and 3.
    EXPECT_THAT((std::array{layout_at(8, 5), layout_at(9, 5), layout_at(10, 5)}), testing::ElementsAre(5, 1, 3));
}

TEST_F(Buildings, HarbourCoversTheShoreAndTheWaterOnEverySide) {
    // The grid points 20 to 30 enclose the water squares 20 to 29. The slopes around them are
    // therefore at 19 and 30, which is where the piers go.
    shape_land({20, 20}, {30, 30}, welt->get_water_level());
    const std::pair<koord, koord> shores[] = {
        {{25, 30}, koord::north}, {{30, 25}, koord::west}, {{25, 19}, koord::south}, {{19, 25}, koord::east}};
    for (int layout = 0; const auto& [shore, seaward] : shores) {
        const halthandle_t halt = build_stop(shore, "Ferry Pier");
        EXPECT_EQ(halt->get_tiles().size(), 2U);
        EXPECT_EQ(welt->top_ground_at(shore + seaward)->get_halt(), halt);
        // The list is in the order of the layouts, 0 to 3.
        EXPECT_EQ(layout_at(shore.x, shore.y), layout++);
    }
    EXPECT_STREQ(use_tool(TOOL_STATION, "Ferry Pier", {10, 10}), "Dock must be built on single slope!");
    // The click hits the water half of the first pier, yet the whole pier has to go. Three piers
    // of two tiles leave six.
    build_with(TOOL_REMOVER, "", {25, 29});
    EXPECT_EQ(player()->get_halts().get_count(), 3U);
    EXPECT_EQ(count_with(typ::BUILDING), 6);
}

TEST_F(Buildings, QuayTilesJoinAlongTheShoreAndKeepTheirLookWhenTheMapTurns) {
    load_objects({building_node("Quay", building_subtype_t::HARBOUR, {1, 1}, 16)});
    shape_land({20, 20}, {30, 30}, welt->get_water_level());
    // The middle comes last, so it has to change the look of both neighbours that already stand.
    for (const int x : {24, 26, 25}) {
        build_stop({x, 30}, "Quay");
    }
    EXPECT_THAT((std::array{layout_at(24, 30), layout_at(25, 30), layout_at(26, 30)}), testing::ElementsAre(13, 9, 11));
    build_with(TOOL_REMOVER, "", {25, 30});
    // Without its neighbour the tile is closed at both ends: 9 + 4 + 2 = 15.
    EXPECT_EQ(layout_at(24, 30), 15);

    // A turned quay looks like one that has been built on that side.
    koord3d old_quay = surface(24, 30)->get_pos();
    // This square is two away from the old quay, so the new quay does not join it and both stand
    // alone.
    koord3d shore = surface(22, 30)->get_pos();
    // A quay that stands alone has 6 for its two closed ends, and the rest tells the side: 15 is 9
    // + 6, and the turns give 0 + 6, 1 + 6 and 8 + 6.
    for (const int layout : {6, 7, 14}) {
        welt->rotate90();
        old_quay.rotate90(SIZE - 1);
        shore.rotate90(SIZE - 1);
        build_stop(shore, "Quay");
        EXPECT_EQ(layout_at(shore.x, shore.y), layout);
        EXPECT_EQ(layout_at(old_quay.x, old_quay.y), layout);
        // The square has to be free again for the next turn.
        build_with(TOOL_REMOVER, "", shore);
    }
}

TEST_F(Buildings, LargeHarbourIsBuiltOnlyOnSquaresThatAreFree) {
    load_objects({building_node("Wharf", building_subtype_t::HARBOUR, {2, 3}, 16)});
    shape_land({20, 20}, {30, 30}, welt->get_water_level());
    build_depot({26, 28}, "Shipyard");
    // The wharf reaches from (25, 30) to (26, 28), where the shipyard stands. From (22, 30) it
    // reaches (23, 28) and meets nothing.
    EXPECT_STREQ(use_tool(TOOL_STATION, "Wharf", {25, 30}), refusal::TILE_NOT_EMPTY);
    const halthandle_t halt = build_stop({22, 30}, "Wharf");
    EXPECT_EQ(surface(23, 28)->get_halt(), halt);
}

TEST_F(Buildings, CtrlLetsThePlayerChooseTheDirectionOfAnExtension) {
    werkzeug_t* const tool = hausbauer_t::get_desc("Station Building")->get_tool();
    {
        const control_key_t ctrl;
        // False means that the tool is not taken in hand yet, as the window has to supply the
        // direction first. The key is held only within this block, so it does not affect the
        // clicks below.
        EXPECT_FALSE(tool->init(welt, player()));
    }
    ASSERT_TRUE(is_window_open(MAGIC_STATION_DIRECTION));
    // The starter set's tiles are 64 pixels wide, so this building of two squares shows in pictures of 96 by 80.
    // Two pictures side by side and the margin make 202; two rows of a picture, its button and a gap, 104 high each,
    // one row to spare and the margin make 322.
    EXPECT_EQ(top_window()->get_windowsize(), koord(202, 322));
    // The button of the fourth rotation, under the lower picture on the right.
    user_input::click(user_input::in_window(151, 201));
    // Rotations count from 0, so the fourth is 3.
    EXPECT_EQ(welt->get_selected_tool(0)->get_parameter(), "Station Building,3");
    EXPECT_EQ(window_count(), 0);
}

TEST_F(Buildings, TheUndergroundViewHoldsBackOnlyThePlayerAtTheScreen) {
    build_road({5, 5}, {10, 5});
    // Kept before the active player changes, so the calls below act for a company that is no
    // longer at the screen.
    spieler_t* const builder = player();
    grund_t::set_underground_mode(grund_t::underground_mode_t::ALL, 0);
    EXPECT_STREQ(use_tool(TOOL_STATION, "Bus Stop", {7, 5}), "No through station here!");
    become_rival();
    // The stop goes on the straight road and the depot on its end, since each needs that shape.
    for (const auto& [name, x] : {std::pair{"Bus Stop", 7}, {"Road Depot", 10}}) {
        EXPECT_STREQ(hausbauer_t::get_desc(name)->get_tool()->work(welt, builder, {x, 5, 0}), nullptr);
    }
}

TEST_F(Buildings, ExtensionTurnsToFaceThePlatform) {
    // There is no stop nearby yet, so the extension is refused.
    EXPECT_STREQ(use_tool(TOOL_STATION, "Station Building", {11, 10}), "Post muss neben\nHaltestelle\nliegen!\n");
    build_track({10, 5}, {10, 15});
    const halthandle_t halt = build_platform({10, 8}, {10, 12});
    build_with(TOOL_STATION, "Station Building", {11, 10});
    EXPECT_EQ(layout_at(11, 10), 1);
    build_with(TOOL_STATION, "Station Building", {9, 10});
    EXPECT_EQ(layout_at(9, 10), 3);
    // A number after the comma sets the rotation instead of leaving it to the platform.
    build_with(TOOL_STATION, "Station Building,2", {11, 13});
    EXPECT_EQ(layout_at(12, 13), 2);
    // Five platform tiles and three extensions of two tiles each make 11.
    EXPECT_EQ(halt->get_tiles().size(), 11U);
    EXPECT_STREQ(use_tool(TOOL_STATION, "Station Building,7", {11, 7}), refusal::SILENT);
}

TEST_F(Buildings, DepotNeedsALevelDeadEndAndAnElevatedOneGetsABase) {
    build_road({5, 5}, {10, 5});
    EXPECT_STREQ(use_tool(TOOL_DEPOT, "Road Depot", {7, 5}), "Cannot built depot here!");
    EXPECT_EQ(price_of([] { build_depot({10, 5}); }), -settings().cost_depot_road);
    EXPECT_STREQ(use_tool(TOOL_DEPOT, "Road Depot", {10, 5}), "Cannot built depot here!");

    build_with(TOOL_WAY, "Elevated Monorail", {5, 10}, {10, 10});
    // The depot stands on the way, one level up. The check below looks at the ground beneath it,
    // where the base has appeared.
    build_with(TOOL_DEPOT, "Monorail Depot", {5, 10, 1});
    EXPECT_EQ(surface(5, 10)->find<gebaeude_t>()->get_besch(), hausbauer_t::get_monorail_ground());
}

TEST_F(Buildings, HeadquartersSurvivesARefusedUpgradeAndUpgradesInPlace) {
    build_with(TOOL_HEADQUARTER, "", {10, 10});
    build_road({20, 20}, {25, 20});
    EXPECT_STREQ(use_tool(TOOL_HEADQUARTER, {21, 20}), refusal::UNSUITABLE_GROUND);
    // The old headquarters must not be given up before the new site has been accepted.
    EXPECT_EQ(player()->get_hq_pos(), koord(10, 10));

    build_with(TOOL_HEADQUARTER, "", {10, 10});
    EXPECT_EQ(player()->get_hq_level(), 2);
    build_with(TOOL_REMOVER, "", {10, 10});
    // Removal takes back one level, from 2 to 1, and leaves no tile standing.
    EXPECT_EQ(player()->get_hq_level(), 1);
    EXPECT_EQ(count_with(typ::BUILDING), 0);
}

TEST_F(Buildings, NoFoundationRisesIntoAnElevatedWay) {
    shape_land({10, 5}, {20, 15}, 1);
    build_with(TOOL_WAY, "Elevated Monorail", {5, 10}, {12, 10});
    // The square (9, 10) slopes up to the raised land, so a foundation would lift the house to
    // height 1, where the way runs. The next square has the same slope but no way above it.
    EXPECT_STREQ(use_tool(TOOL_BUILD_HOUSE, "10Cottage 1", {9, 10}), refusal::UNSUITABLE_GROUND);
    build_with(TOOL_BUILD_HOUSE, "10Cottage 1", {9, 11});
}

TEST_F(Buildings, CityIsFoundedAndGoesWithItsTownHall) {
    welt->change_active_player(PLAYER_PUBLIC);
    build_with(TOOL_ADD_CITY, "", {30, 30});
    ASSERT_EQ(welt->get_cities().get_count(), 1U);
    EXPECT_GE(welt->get_cities()[0]->get_citizens(), 144);
    // The position of a city is that of its town hall, so this removes the hall and the city with
    // it.
    build_with(TOOL_REMOVER, "", welt->get_cities()[0]->get_pos());
    EXPECT_TRUE(welt->get_cities().empty());
}

TEST_F(Buildings, HouseIsBoughtOnceAndOnlyFromNobody) {
    build_with(TOOL_BUILD_HOUSE, "10Cottage 1", {10, 10});
    build_with(TOOL_BUILD_HOUSE, "10Castle", {20, 20});
    const gebaeude_t* const house = surface(10, 10)->find<gebaeude_t>();
    // The price and the monthly upkeep that the buyer takes on are the same amount.
    const int32_t upkeep = house->get_besch()->get_level() * settings().maintenance_building;
    EXPECT_STREQ(use_tool(TOOL_BUY_HOUSE, {20, 20}), refusal::FOREIGN_PROPERTY);

    EXPECT_EQ(price_of([] { build_with(TOOL_BUY_HOUSE, "", {10, 10}); }), upkeep);
    // The purchase changes the owner of the same object, so the pointer taken before it still
    // holds.
    EXPECT_EQ(house->get_owner(), player());
    EXPECT_EQ(maintenance(), upkeep);
    EXPECT_STREQ(use_tool(TOOL_BUY_HOUSE, {10, 10}), refusal::SILENT);
    become_rival();
    EXPECT_STREQ(use_tool(TOOL_BUY_HOUSE, {10, 10}), refusal::FOREIGN_PROPERTY);
}

TEST_F(Buildings, MarkerNeedsASquareOfNobodyElseAndOpensTheWindowForItsText) {
    build_road({5, 5}, {10, 5});
    build_with(TOOL_BUILD_HOUSE, "10Cottage 1", {10, 10});
    EXPECT_EQ(price_of([] { use_tool(TOOL_MARKER, {7, 5}); }), -settings().cost_buy_land);
    // The marker tool has opened its window. The click puts the cursor in the text field, and the
    // return key confirms what was typed.
    user_input::click(user_input::in_window(50, 10));
    user_input::type("Depot site");
    user_input::hit_key(SDLK_RETURN);
    user_input::dispatch();
    EXPECT_STREQ(surface(7, 5)->get_text(), "Depot site");

    EXPECT_STREQ(use_tool(TOOL_MARKER, {7, 5}), refusal::FOREIGN_PROPERTY);
    // A house without an owner blocks the marker as well, and so does a marker of one's own, as
    // the line before shows.
    EXPECT_STREQ(use_tool(TOOL_MARKER, {10, 10}), refusal::FOREIGN_PROPERTY);
    become_rival();
    EXPECT_STREQ(use_tool(TOOL_MARKER, {8, 5}), refusal::FOREIGN_PROPERTY);
}

TEST_F(Buildings, MalformedParametersFailSilently) {
    const std::pair<general_tool_t, const char*> cases[] = {
        {TOOL_BUILD_HOUSE, "1"}, {TOOL_BUILD_HOUSE, "1!Castle"}, {TOOL_BUILD_HOUSE, "10Road Depot"},
        {TOOL_PLANT_TREE, "1"},  {TOOL_LAND_CHAIN, "1"},         {TOOL_BUILD_FACTORY, "10100"},
        {TOOL_SET_SLOPE, "19"},  {TOOL_SET_SLOPE, "-1"}};
    for (const auto& [index, parameter] : cases) {
        werkzeug_t& tool = *werkzeug_t::general_tools[index];
        // The general tools are shared by the whole program, so the parameter is only lent for one
        // pass. Calling `work` directly brings the malformed text straight to the tool.
        const parameter_loan_t loan(tool, parameter);
        EXPECT_STREQ(tool.work(welt, player(), {10, 10, 0}), refusal::SILENT) << parameter;
    }
}

TEST_F(Buildings, RemoverTakesOneThingAtATimeAndNothingOfARival) {
    build_road({5, 5}, {10, 5});
    build_with(TOOL_WAY, "Tram Track", {5, 5}, {10, 5});
    build_with(TOOL_ROADSIGN, "One-Way Sign", {7, 5});
    become_rival();
    EXPECT_THAT(use_tool(TOOL_REMOVER, {7, 5}), testing::NotNull());
    welt->change_active_player(PLAYER_HUMAN);
    // The square holds road, tram track and sign, and each click takes one of them. The rival's
    // attempt before must have left all three.
    for (const int left : {2, 1, 0}) {
        build_with(TOOL_REMOVER, "", {7, 5});
        EXPECT_EQ(surface(7, 5)->get_object_count(), left);
    }
    EXPECT_STREQ(use_tool(TOOL_REMOVER, {7, 5}), refusal::SILENT);
}

TEST_F(Buildings, RemoverClickedOffABuildingsOriginStartsAgainThere) {
    welt->change_active_player(PLAYER_PUBLIC);
    build_with(TOOL_BUILD_HOUSE, "10Castle", {20, 20});
    const koord3d origin = surface(20, 20)->find<gebaeude_t>()->get_origin();
    const koord3d far_corner = origin + koord(1, 1);
    ASSERT_EQ(surface(far_corner.x, far_corner.y)->find<gebaeude_t>()->get_origin(), origin);
    use_tool(TOOL_MARKER, origin);
    // Without a marker at the origin, the check after the first click would prove nothing.
    ASSERT_NE(surface(origin.x, origin.y)->find<label_t>(), nullptr);

    // The first click takes the marker at the origin, although it lands on the opposite corner.
    // The castle keeps its four tiles until the second click.
    build_with(TOOL_REMOVER, "", far_corner);
    EXPECT_EQ(surface(origin.x, origin.y)->find<label_t>(), nullptr);
    EXPECT_EQ(count_with(typ::BUILDING), 4);
    build_with(TOOL_REMOVER, "", far_corner);
    EXPECT_EQ(count_with(typ::BUILDING), 0);
}

TEST_F(Buildings, ReplacedStopMovesEntriesOnAnyTileOfADeadEndPlatform) {
    build_track({5, 5}, {30, 5});
    build_platform({28, 5}, {30, 5});
    build_platform({15, 5}, {16, 5});
    const convoihandle_t train = buy_convoy(build_depot({5, 5}, "Train Depot"), {"Diesel Shunter"});
    // The train stops at the last tile of the platform and the line at the first, while the tool
    // is used on the tile between them. Both entries have to move, in the convoy's own schedule as
    // well as in the line's.
    add_stops(*train->create_schedule(), {{8, 5}, {30, 5}});
    const linehandle_t line = player()->get_lines().create_line(line_type_t::RAIL);
    add_stops(*line->get_schedule(), {{8, 5}, {28, 5}});

    // The square (20, 5) is plain track, so a stop cannot be moved there.
    EXPECT_STREQ(use_tool(TOOL_STOP_MOVING, "", {29, 5}, {20, 5}),
                 "Can only move from halt to halt or waypoint to waypoint.");
    build_with(TOOL_STOP_MOVING, "", {29, 5}, {16, 5});
    EXPECT_EQ(train->get_schedule()->get_entry(1).pos, koord3d(16, 5, 0));
    EXPECT_EQ(line->get_schedule()->get_entry(1).pos, koord3d(16, 5, 0));
}

} // namespace
