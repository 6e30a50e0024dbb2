/*
 * Builds, replaces, crosses and removes ways, bridges, tunnels, wires and signals, then checks the
 * map, the upkeep and the price. Player tools take a start and an end, by two clicks or a drag,
 * and leave a marker on the map in between. The way builder is also driven directly: route_fuer()
 * sets the kind of way, a calc call finds the route, and build() lays it. Several tests change
 * global state, such as network mode or the underground view, and have to put it back.
 */
#include "construction/building_site.h"

#include "besch/bruecke_besch.h"
#include "besch/tunnel_besch.h"
#include "construction/bauer/brueckenbauer.h"
#include "construction/bauer/tunnelbauer.h"
#include "construction/bauer/wegbauer.h"
#include "construction/control_key.h"
#include "map/boden/wege/schiene.h"
#include "map/dings/signal.h"
#include "support/traffic.h"
#include "world/umgebung.h"

namespace {

using enum waytype_t;
using typ = ding_t::typ;

class Ways : public BuildingSite {
protected:
    static money_t price(const char* way) { return wegbauer_t::get_desc(way)->get_price(); }

    /// Builds as a computer player would, with bridges and tunnels where they pay.
    void plan_road(koord from, koord to) const {
        wegbauer_t builder(welt, player());
        builder.route_fuer(wegbauer_t::ROAD, wegbauer_t::get_desc("Asphalt Road"),
                           tunnelbauer_t::get_desc("Road Tunnel"), brueckenbauer_t::get_besch("Steel Road Bridge"));
        builder.calc_route(place_t(from).pos, place_t(to).pos);
        // An ASSERT in a helper returns from the helper alone. It keeps build() from running
        // without a route, and the caller goes on to its own checks.
        ASSERT_GE(builder.get_count(), 2U);
        builder.build();
    }
};

TEST_F(Ways, RegistryPicksTheFastestWayThatIsNotTooFast) {
    const auto pick = [](waytype_t waytype, uint32_t speed, int year) {
        // The registry counts dates in months, so 1930 becomes 23160. A date of 0 turns the date
        // check off, which is why a limit of 200 gives Highway there but Asphalt Road in 1930.
        return std::string(wegbauer_t::find_way_desc(waytype, speed, year * 12, system_type_t::NORMAL)->get_name());
    };
    EXPECT_EQ(pick(ROAD, 79, 0), "Gravel Road");
    // No road is as slow as 10, and the search then settles for the slowest instead of finding
    // nothing.
    EXPECT_EQ(pick(ROAD, 10, 0), "Gravel Road");
    EXPECT_EQ(pick(ROAD, 200, 0), "Highway");
    EXPECT_EQ(pick(ROAD, 200, 1930), "Asphalt Road");
    EXPECT_EQ(pick(MAGLEV, 200, 1930), "Maglev Track");
    EXPECT_EQ(pick(TRAM, 200, 0), "Tram Track");
}

TEST_F(Ways, ReplacingCostsTheDearerPriceAndNeverSlowsAWayDown) {
    EXPECT_EQ(price_of([] { build_road({5, 5}, {14, 5}, "Gravel Road"); }), 10 * price("Gravel Road"));
    // Laying asphalt over gravel costs the full asphalt price for the ten squares from 5 to 14,
    // with nothing given back for the gravel.
    EXPECT_EQ(price_of([] { build_road({5, 5}, {14, 5}); }), 10 * price("Asphalt Road"));
    EXPECT_EQ(price_of([] { build_road({5, 5}, {14, 5}, "Gravel Road"); }), 0);
    // The upkeep shows that the gravel order, which cost nothing, left the asphalt in place.
    EXPECT_EQ(maintenance(), 10 * wegbauer_t::get_desc("Asphalt Road")->get_maintenance());
}

TEST_F(Ways, CtrlBuildsStraightAndSlowsAWayDownButNotInANetworkGame) {
    build_road({5, 5}, {14, 5});
    build_with(TOOL_BUILD_HOUSE, "10Cottage 1", {9, 10});
    // From here to the end of the test Ctrl is down; the road and the house above were built
    // without it.
    const control_key_t ctrl;
    // The house at (9, 10) is in the line. Without Ctrl the road would go round it, but a straight
    // route has to fail.
    EXPECT_STREQ(use_tool(TOOL_WAY, "Gravel Road", {5, 10}, {14, 10}), refusal::SILENT);

    umgebung_t::network_mode = true;
    // Ctrl is ignored in network mode, so gravel does not replace the faster asphalt.
    EXPECT_EQ(price_of([] { build_road({5, 5}, {14, 5}, "Gravel Road"); }), 0);
    umgebung_t::network_mode = false;
    // With Ctrl the downgrade goes through, and it is charged at the dearer of the two prices,
    // that of the asphalt being replaced.
    EXPECT_EQ(price_of([] { build_road({5, 5}, {14, 5}, "Gravel Road"); }), 10 * price("Asphalt Road"));
}

TEST_F(Ways, CtrlDigsAStubForTheToolButNotForAPlannedRoad) {
    // Raising the corners at x = 30 tilts the tiles on both sides, 29 and 30, so a tunnel through
    // this ridge is two mouths with nothing between.
    shape_land({30, 3}, {30, 61}, 1);
    shape_land({45, 10}, {50, 20}, 1);
    build_track({40, 15}, {44, 15});
    const control_key_t ctrl;
    build_with(TOOL_TUNNEL, "Rail Tunnel", {44, 15});
    // The stub is the mouth at (44, 15) and one square under the hill, which is the single tile
    // off the surface.
    EXPECT_EQ(count_with(typ::TUNNEL), 2);
    EXPECT_EQ(count_off_surface(), 1);

    plan_road({20, 30}, {40, 30});
    // The far mouth exists, so the builder ignored the key and dug right through.
    EXPECT_TRUE(surface(30, 30)->is_tunnel_mouth());
}

TEST_F(Ways, AFirstClickCountsEvenIfThePointerTrembles) {
    werkzeug_t& tool = *wegbauer_t::get_desc("Asphalt Road")->get_tool();
    // Plays one press of the button: a move for each column, then the release on the last of them.
    const auto drag = [&](std::initializer_list<int> columns) {
        for (const int x : columns) {
            tool.move(welt, player(), 1, {x, 5, 0});
        }
        return tool.work(welt, player(), {std::data(columns)[columns.size() - 1], 5, 0});
    };
    tool.init(welt, player());
    // The pointer stays on one tile, so this is a click that sets the start, and the next call is
    // the click that ends the road.
    drag({5, 5});
    EXPECT_STREQ(drag({9, 9}), nullptr);
    EXPECT_EQ(directions(5, 5), RIBI_EAST);

    // Dragging away and back again still calls the whole thing off.
    drag({20, 21, 20});
    EXPECT_EQ(count_with(typ::CURSOR), 0);
}

TEST_F(Ways, EstimateIsWhatIsPaidTreesIncluded) {
    build_with(TOOL_PLANT_TREE, "10,Oak", {8, 5});
    wegbauer_t builder(welt, player());
    builder.route_fuer(wegbauer_t::TRACK, wegbauer_t::get_desc("Light Track"));
    builder.calc_straight_route({5, 5, 0}, {14, 5, 0});
    // The estimate has to be taken before build(), which clears the tree it includes. The removal
    // cost is negative, so subtracting it raises the sum.
    const money_t estimate = builder.calc_costs();
    EXPECT_EQ(estimate, 10 * price("Light Track") - settings().cost_remove_tree);
    EXPECT_EQ(price_of([&] { builder.build(); }), estimate);
}

TEST_F(Ways, CityRoadsAreFreeOwnerlessAndSlow) {
    EXPECT_EQ(price_of([] { build_road({5, 5}, {9, 5}, "city_road"); }), 0);
    const weg_t* const road = surface(7, 5)->get_way(ROAD);
    EXPECT_EQ(road->get_owner(), nullptr);
    EXPECT_TRUE(road->has_sidewalk());
    EXPECT_LE(road->get_max_speed(), 50);
}

TEST_F(Ways, OtherWaysAreCrossedSquarelyAndOnlyWithTheOwnersConsent) {
    build_track({10, 2}, {10, 61});
    build_with(TOOL_WAY, "Power Line", {14, 2}, {14, 61});
    build_road({5, 20}, {20, 20});
    EXPECT_TRUE(surface(10, 20)->is_crossing());
    // The power line passes overhead: the road joins its neighbours as if nothing were there and
    // needs no crossing.
    EXPECT_EQ(directions(14, 20), RIBI_EAST_WEST);
    build_with(TOOL_WAY, "Tram Track", {15, 20}, {20, 20});
    EXPECT_TRUE(surface(17, 20)->has_two_ways());

    become_rival();
    wegbauer_t builder(welt, player());
    builder.route_fuer(wegbauer_t::ROAD, wegbauer_t::get_desc("Asphalt Road"));
    builder.calc_straight_route({5, 30, 0}, {12, 30, 0});
    // The route would meet the first player's track at (10, 30). A rival may not cross it, so the
    // route comes back empty.
    EXPECT_EQ(builder.get_count(), 0U);
}

TEST_F(Ways, DraggingAnElevatedWayLeavesNothingBehind) {
    werkzeug_t& tool = *wegbauer_t::get_desc("Elevated Monorail")->get_tool();
    const auto drag = [&] {
        tool.init(welt, player());
        for (int x = 5; x <= 12; ++x) {
            tool.move(welt, player(), 1, {x, 5, 0});
        }
    };
    drag();
    // The preview puts real elevated tiles on the map, eight for x = 5 to 12, and exit() has to
    // take them away again.
    EXPECT_EQ(count_off_surface(), 8);
    EXPECT_EQ(count_with(typ::CURSOR), 9);
    tool.exit(welt, player());
    EXPECT_EQ(count_off_surface() + count_with(typ::CURSOR), 0);

    drag();
    // The release is at 9 although the drag went to 12, so tiles 10 to 12 of the preview must go,
    // and the five from 5 to 9 stay.
    EXPECT_STREQ(tool.work(welt, player(), {9, 5, 0}), nullptr);
    EXPECT_EQ(count_off_surface(), 5);
    EXPECT_EQ(count_with(typ::CURSOR), 0);
}

TEST_F(Ways, AStartSurvivesATurnOfTheMapAndTheLossOfItsMarker) {
    werkzeug_t& tool = *wegbauer_t::get_desc("Asphalt Road")->get_tool();
    tool.init(welt, player());
    tool.work(welt, player(), {5, 10, 0});
    // On this map of 64 by 64 a turn takes (x, y) to (63 - y, x), so the start at (5, 10) is now
    // at (53, 5). The second click at (53, 9) then builds southwards from there.
    welt->rotate90();
    EXPECT_STREQ(tool.work(welt, player(), {53, 9, 0}), nullptr);
    EXPECT_EQ(directions(53, 5), RIBI_SOUTH);

    tool.work(welt, player(), {20, 20, 0});
    // This deletes the start marker along with everything else on the tile; the tool has to
    // remember the start without it.
    surface(20, 20)->delete_all_objects(nullptr);
    EXPECT_STREQ(tool.work(welt, player(), {24, 20, 0}), nullptr);
}

TEST_F(Ways, SavingForgetsAFirstClickUnlessEveryMachineKeepsIt) {
    werkzeug_t* const tool = wegbauer_t::get_desc("Asphalt Road")->get_tool();
    welt->set_tool(tool, player());
    const auto click = [&](int x, int y) { return tool->work(welt, player(), surface(x, y)->get_pos()); };

    // The old value is kept so that it can be put back; an interval of 1 makes the next month's
    // end save the game.
    const int32_t autosave = std::exchange(umgebung_t::autosave, 1);
    click(5, 10);
    welt->advance_months(1);
    umgebung_t::autosave = autosave;
    EXPECT_EQ(count_with(typ::CURSOR), 0);
    // The save cancelled the click at (5, 10), so this one is a first click again and builds
    // nothing.
    EXPECT_STREQ(click(9, 10), refusal::SILENT) << "a new start";
    EXPECT_EQ(directions(5, 10), RIBI_NONE);
    EXPECT_STREQ(click(9, 13), nullptr);
    EXPECT_EQ(directions(9, 10), RIBI_SOUTH);

    // A save runs on one machine only, and the others would build from that click.
    umgebung_t::network_mode = true;
    click(5, 20);
    // The result is checked only after network mode is off again, because an ASSERT here would
    // leave the test with the mode still on.
    const bool saved = welt->speichern("save/network.sve", true);
    EXPECT_EQ(count_with(typ::CURSOR), 1);
    // The start was kept, so this second click completes the road.
    EXPECT_STREQ(click(9, 20), nullptr);
    EXPECT_EQ(directions(5, 20), RIBI_EAST);
    umgebung_t::network_mode = false;
    ASSERT_TRUE(saved && welt->laden("save/network.sve"));
    EXPECT_EQ(count_with(typ::CURSOR), 0) << "the start marker is not in the file";
}

TEST_F(Ways, PlannedRoadBridgesAValleyAndTunnelsARidgeAndABusDrivesIt) {
    shape_land({20, 3}, {20, 61}, -1);
    shape_land({30, 3}, {30, 61}, 1);
    plan_road({10, 30}, {40, 30});
    // Lowering the corners at x = 20 makes slopes of tiles 19 and 20, and these carry the two ends
    // of the bridge.
    ASSERT_TRUE(surface(19, 30)->is_bridge() && surface(20, 30)->is_bridge());
    ASSERT_TRUE(surface(29, 30)->is_tunnel() && surface(30, 30)->is_tunnel());

    const convoihandle_t bus = start_bus(build_depot({10, 30}), {{12, 30}, {39, 30}});
    // The bus is stopped in the tunnel mouth at x = 29, so that the removal below meets a vehicle
    // and is refused.
    ASSERT_TRUE(run_until([&] { return bus->get_pos().x == 29; }, 300s));
    EXPECT_STREQ(tunnelbauer_t::remove(welt, welt->get_player(0), place_t(29, 30).pos, ROAD),
                 "Der Tunnel ist nicht frei!\n");
    // The refused removal must have left the tunnel fit to drive through.
    EXPECT_TRUE(run_until([&] { return bus->get_pos().x == 39; }, 300s));
}

TEST_F(Ways, PlannedRoadJumpsOverARivalsTrack) {
    build_track({20, 2}, {20, 61});
    become_rival();
    plan_road({10, 30}, {30, 30});
    // A rival's track may not be crossed on the level, so the planner goes over it with three
    // bridge pieces.
    EXPECT_EQ(count_with(typ::BRIDGE), 3);
    EXPECT_EQ(count_with(typ::CROSSING), 0);
}

TEST_F(Ways, BridgeHasItsLimitsItsPillarsAndGoesWithoutATrace) {
    const bruecke_besch_t* const desc = brueckenbauer_t::get_besch("Stone Road Bridge");
    // A bridge from x = 10 can reach this square at the furthest. The far road starts one square
    // beyond it at first, which makes the span too long by one.
    const int end = 10 + desc->get_max_length();
    ASSERT_GT(desc->get_max_length(), 2);
    build_road({5, 5}, {10, 5});
    build_road({end + 1, 5}, {end + 3, 5});
    EXPECT_STREQ(use_tool(TOOL_BRIDGE, desc->get_name(), {7, 5}), "A bridge must start on a way!");
    EXPECT_STREQ(use_tool(TOOL_BRIDGE, desc->get_name(), {10, 5}), "Bridge is too long for this type!\n");

    build_road({end, 5}, {end + 1, 5});
    const int32_t upkeep = maintenance();
    // The bridge covers x = 10 to end, both included, which is end - 9 squares: for a length of 3,
    // end is 13 and there are four.
    EXPECT_EQ(price_of([&] { build_with(TOOL_BRIDGE, desc->get_name(), {10, 5}); }), (end - 9) * desc->get_price());
    for (int x = 11; x < end; ++x) {
        // Pillars stand where the map coordinate divides evenly, not at a distance counted from
        // the start of the bridge.
        EXPECT_EQ(surface(x, 5)->get_object_count(), x % desc->get_pillars_every() == 0 ? 1 : 0) << x;
    }
    // The middle of a bridge cannot be taken out by itself; the remover has to be used on an end.
    EXPECT_STREQ(use_tool(TOOL_REMOVER, {11, 5, 1}), refusal::SILENT);

    build_with(TOOL_REMOVER, "", {end, 5});
    EXPECT_EQ(count_off_surface() + count_with(typ::PILLAR) + count_with(typ::BRIDGE), 0);
    EXPECT_EQ(directions(10, 5), RIBI_WEST);
    // The upkeep was noted after the road reached the far side, so it has to come back to exactly
    // that value.
    EXPECT_EQ(maintenance(), upkeep);
}

TEST_F(Ways, PowerLineBridgeCarriesTheLineAndNoOtherBridgeDoes) {
    build_with(TOOL_WAY, "Power Line", {5, 5}, {8, 5});
    build_with(TOOL_WAY, "Power Line", {11, 5}, {14, 5});
    const int32_t upkeep = maintenance();
    EXPECT_STREQ(use_tool(TOOL_BRIDGE, "Steel Road Bridge", {8, 5}), "A bridge must start on a way!");
    build_with(TOOL_BRIDGE, "Power Line Span", {8, 5});
    // Four squares of line on each side and two over the gap make ten.
    EXPECT_EQ(count_with(typ::POWER_LINE), 10);
    build_with(TOOL_REMOVER, "", {8, 5});
    EXPECT_EQ(maintenance(), upkeep);
    build_with(TOOL_WAY_REMOVER, "128", {5, 5}, {8, 5});
    // What remains is the line from x = 11 to 14. The two squares over the gap went with the
    // bridge.
    EXPECT_EQ(count_with(typ::POWER_LINE), 4);
}

TEST_F(Ways, TunnelIsDugBranchedUndergroundAndRemovedAsAWhole) {
    shape_land({20, 10}, {26, 20}, 1);
    build_track({15, 15}, {19, 15});
    const int32_t upkeep = maintenance();
    // The track at x = 17 is on flat ground, and a tunnel has to start on a slope.
    EXPECT_STREQ(use_tool(TOOL_TUNNEL, "Rail Tunnel", {17, 15}), "Tunnel muss an\neinfachem\nHang beginnen!\n");
    EXPECT_EQ(price_of([] {
                  build_with(TOOL_TUNNEL, "Rail Tunnel", {19, 15});
              }),
              8 * tunnelbauer_t::get_desc("Rail Tunnel")->get_price());
    EXPECT_TRUE(surface(26, 15)->is_tunnel_mouth());

    // In this view the tunnel tool works below ground, so a branch can start from a tile inside
    // the hill.
    grund_t::set_underground_mode(grund_t::underground_mode_t::ALL, 0);
    // The hill ends at y = 20, so a branch to y = 30 would leave it and is refused.
    EXPECT_STREQ(use_tool(TOOL_TUNNEL, "Rail Tunnel", {22, 15, 0}, {22, 30}), refusal::SILENT);
    build_with(TOOL_TUNNEL, "Rail Tunnel", {22, 15, 0}, {22, 18});
    build_with(TOOL_STATION, "Platform", {22, 17, 0});
    // Six squares between the mouths, x = 20 to 25, and three of the branch, y = 16 to 18.
    EXPECT_EQ(count_off_surface(), 9);
    grund_t::set_underground_mode(grund_t::underground_mode_t::NORMAL, 0);

    build_with(TOOL_REMOVER, "", {26, 15});
    // After the second click on the same square nothing may be left: the branch, the platform and
    // its halt go too, and the upkeep returns to that of the track alone.
    build_with(TOOL_REMOVER, "", {26, 15});
    EXPECT_EQ(count_off_surface(), 0);
    EXPECT_TRUE(player()->get_halts().empty());
    EXPECT_EQ(maintenance(), upkeep);
}

TEST_F(Ways, RemoverKeepsSideBranchesAndStopsShortOfDepots) {
    build_road({5, 10}, {15, 10});
    build_road({10, 10}, {10, 14});
    build_depot({10, 14});
    // The depot stands at (10, 14), where this removal would begin, so it is refused.
    EXPECT_STREQ(use_tool(TOOL_WAY_REMOVER, "1", {10, 14}, {10, 12}), refusal::UNSUITABLE_GROUND);
    build_with(TOOL_WAY_REMOVER, "1", {5, 10}, {15, 10});
    EXPECT_FALSE(surface(9, 10)->has_ways());
    // The branch to the south still needs this square, so it loses its links to the west and east
    // but is not removed.
    EXPECT_EQ(directions(10, 10), RIBI_SOUTH);

    build_road({20, 10}, {25, 10});
    EXPECT_STREQ(use_tool(TOOL_WAY_REMOVER, "1", {10, 11}, {22, 10}), "Ways not connected");
}

TEST_F(Ways, RemoverTakesABridgeWholeOrLeavesEverything) {
    build_road({5, 5}, {10, 5});
    build_road({13, 5}, {20, 5});
    build_with(TOOL_BRIDGE, "Steel Road Bridge", {10, 5});
    build_stop({12, 5, 1});
    // The stop on the bridge now belongs to the public, which is what keeps the player from
    // removing the bridge under it.
    build_with(TOOL_MAKE_STOP_PUBLIC, "", {12, 5});
    EXPECT_STREQ(use_tool(TOOL_WAY_REMOVER, "1", {5, 5}, {10, 5}), "Die Bruecke ist nicht frei!\n");
    // The bridge is checked before the first square is taken, so the road in front of it must
    // still be there.
    EXPECT_TRUE(surface(5, 5)->has_ways());

    welt->change_active_player(PLAYER_PUBLIC);
    build_with(TOOL_WAY_REMOVER, "1", {5, 5}, {20, 5});
    EXPECT_EQ(count_grounds(std::mem_fn(&grund_t::has_ways)), 0);
}

TEST_F(Ways, WireRemoverTakesOnlyTheWireOfItsWaytype) {
    build_road({5, 5}, {10, 5});
    build_with(TOOL_WAY, "Tram Track", {5, 5}, {10, 5});
    build_with(TOOL_WAYOBJ, "Trolleybus Wire", {5, 5}, {10, 5});
    build_with(TOOL_WAYOBJ, "Tram Wire", {5, 5}, {10, 5});
    // The tram track is found under TRACK. Its wire goes first, and the ASSERT in the second round
    // then proves that the road's wire was not taken with it.
    for (const waytype_t waytype : {TRACK, ROAD}) {
        ASSERT_TRUE(surface(7, 5)->get_way(waytype)->is_electrified());
        build_with(TOOL_WAYOBJ_REMOVER, std::to_string(to_underlying(waytype)), {5, 5}, {10, 5});
        EXPECT_FALSE(surface(7, 5)->get_way(waytype)->is_electrified());
    }
}

TEST_F(Ways, SignalClicksCycleThroughItsDirectionsForFree) {
    build_track({5, 5}, {5, 10});
    build_signal({5, 7});
    // Clicking an existing signal turns it instead of building: north, then south, then both ways.
    for (const ribi_t direction : {RIBI_NORTH, RIBI_SOUTH, RIBI_NORTH_SOUTH}) {
        EXPECT_EQ(price_of([] { build_signal({5, 7}); }), 0);
        EXPECT_EQ(surface(5, 7)->find<signal_t>()->get_dir(), direction);
    }
    const char* const no_place = "Hier kann kein\nSignal aufge-\nstellt werden!\n";
    // The square already has a signal of another kind; the next check is refused because (5, 10)
    // is the end of the track.
    EXPECT_STREQ(use_tool(TOOL_ROADSIGN, "Pre-Signal", {5, 7}), no_place);
    EXPECT_STREQ(use_tool(TOOL_ROADSIGN, "Signal", {5, 10}), no_place);
}

TEST_F(Ways, ClearingReservationsFreesTheTrackAheadUnlessTheTrainItselfIsClicked) {
    build_track({5, 5}, {50, 5});
    const convoihandle_t train = start_train(build_depot({5, 5}, "Train Depot"), {{48, 5}, {8, 5}});
    ASSERT_TRUE(run_until([&] { return train->get_pos().x == 15; }, 300s));
    // This square lies far ahead of the train at x = 15 but before its stop at 48, so it is
    // reserved while the train runs.
    const schiene_t* const ahead = as_track(surface(40, 5)->get_way(TRACK));

    build_with(TOOL_CLEAR_RESERVATION, "", {15, 5});
    // A click on the train makes it look for its route again, and the track ahead stays reserved.
    EXPECT_EQ(train->get_state(), convoi_state_t::ROUTING_1);
    EXPECT_TRUE(ahead->is_reserved());
    build_with(TOOL_CLEAR_RESERVATION, "", {30, 5});
    EXPECT_FALSE(ahead->is_reserved());
    // Having lost its reservation, the train must be able to get a new one and reach its stop.
    EXPECT_TRUE(run_until([&] { return train->get_pos().x == 48; }, 300s));
}

TEST_F(Ways, RunwayNeedsAStraightFreeStripAwayFromTheEdge) {
    // The end is one row off, and a runway may not bend. The next start fails because x = 3 is too
    // close to the edge.
    EXPECT_STREQ(use_tool(TOOL_WAY, "Runway", {10, 10}, {20, 11}), refusal::SILENT);
    EXPECT_STREQ(use_tool(TOOL_WAY, "Runway", {3, 10}, {20, 10}), refusal::SILENT);
    build_with(TOOL_BUILD_HOUSE, "10Cottage 1", {15, 20});
    EXPECT_STREQ(use_tool(TOOL_WAY, "Runway", {10, 20}, {20, 20}), refusal::SILENT);
    build_with(TOOL_WAY, "Runway", {10, 10}, {20, 10});
    EXPECT_EQ(directions(15, 10, AIR), RIBI_EAST_WEST);
}

TEST_F(Ways, RiverSinksIntoTheLandAndIsWidenedByItsTributary) {
    // Digs for the public player, from a spring on the raised land to a mouth at the map's edge.
    const auto dig = [&](koord3d spring, koord3d mouth) {
        wegbauer_t builder(welt, welt->get_public_player());
        builder.route_fuer(wegbauer_t::RIVER, wegbauer_t::get_desc("Stream"));
        builder.calc_route(spring, mouth);
        builder.build();
    };
    const auto count_of = [&](std::string_view name) {
        return count_grounds([=](const grund_t* ground) {
            return ground->has_way(WATER) && ground->get_way(WATER)->get_besch()->get_name() == name;
        });
    };
    shape_land({30, 26}, {40, 36}, 2);
    dig(place_t(32, 30).pos, place_t(0, 30).pos);
    const int length = count_grounds([](const grund_t* ground) { return ground->has_way(WATER); });
    // From x = 32 to 0 there are at least 33 squares, so a count above 25 shows that the river was
    // really built.
    ASSERT_GT(length, 25);
    EXPECT_GT(count_grounds([](const grund_t* ground) { return ground->has_way(WATER) && ground->get_height() < 0; }),
              10);

    // One stream alone stays a Stream along its whole length; the second, which ends at the same
    // mouth, turns the part they share into the wider way.
    EXPECT_EQ(count_of("River"), 0);
    dig(place_t(33, 33).pos, place_t(0, 30).pos);
    EXPECT_GT(count_of("River"), 10);
}

TEST(WaySearchDeathTest, AFullNodePoolFailsTheSearchAndLeavesTheNextOneSound) {
    // The first search of a run fixes the size of the pool, so this needs a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto play = [] {
        einstellungen_t settings = empty_map_settings(64, 64);
        // The first road needs at least 50 + 45 = 95 steps, far more than 40, so its search has to
        // give up.
        settings.max_route_steps = 40;
        new_flat_world(settings);
        const auto has_road = [](int x, int y) { return the_world().top_ground_at(x, y)->has_ways(); };
        use_tool(TOOL_WAY, "Asphalt Road", {5, 5}, {55, 50});
        const bool gave_up = !has_road(5, 5) && !has_road(55, 50);
        // A short road after the failure shows that the search gave its nodes back and can be used
        // again.
        build_road({5, 5}, {8, 5});
        // std::_Exit runs no destructors or exit handlers, so the child has to delete its folder
        // itself.
        std::filesystem::remove_all(user_folder().path());
        return gave_up && has_road(6, 5);
    };
    EXPECT_EXIT(std::_Exit(play() ? EXIT_SUCCESS : EXIT_FAILURE), testing::ExitedWithCode(EXIT_SUCCESS), "");
}

} // namespace
