/*
 * Tests the making and reshaping of the map: new worlds from settings, raising and lowering land,
 * turning the map and enlarging it. Most cases change the world and then compare the height grid
 * with an earlier copy or run the terrain rules over the whole map. The helpers here count squares
 * by a condition and follow roads between towns. Heights belong to grid points, which neighbouring
 * squares share, so many of the expected numbers follow from counting corners.
 */
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "map/dings/gebaeude.h"
#include "scenes.h"
#include "world/umgebung.h"

namespace {

using NewWorld = GameTest;
using Terraforming = FlatWorld;

int count_squares(const karte_t& welt, const std::function<bool(const grund_t&)>& matches) {
    int count = 0;
    for (int y = 0; y < welt.get_height(); ++y) {
        for (int x = 0; x < welt.get_width(); ++x) {
            count += matches(*welt.top_ground_at(x, y));
        }
    }
    return count;
}

// Counts squares, not objects: two trees on one square add one.
int count_objects(const karte_t& welt, ding_t::typ type) {
    return count_squares(welt, [&](const grund_t& ground) { return ground.get_objlist().find_type(type) != nullptr; });
}

/// Floods the roads from every road beside one town hall and looks for the other.
bool are_linked_by_road(const karte_t& welt, const stadt_t& from, const stadt_t& to) {
    tile_marker_t seen(welt.get_width(), welt.get_height());
    // The search starts on the two squares beyond the town hall in +y direction. They are not
    // marked at first and may be visited a second time, but every other square is marked when it
    // is added, so the search ends.
    std::vector<const grund_t*> open{welt.top_ground_at(from.get_pos() + koord(0, 1)),
                                     welt.top_ground_at(from.get_pos() + koord(0, 2))};
    while (!open.empty()) {
        const grund_t* ground = open.back();
        open.pop_back();
        // Being within two squares of the other hall is enough, as the road passes beside the hall
        // and not through it.
        if (koord::manhattan_distance(ground->get_pos().get_2d(), to.get_pos()) <= 2) {
            return true;
        }
        for (const koord step : koord::nsow) {
            if (const grund_t* next = ground->get_neighbour(waytype_t::ROAD, step); next && !seen.is_marked(next)) {
                seen.mark(next);
                open.push_back(next);
            }
        }
    }
    return false;
}

// The same settings must give the same heights twice, and a map number one higher must give
// others.
TEST_F(NewWorld, MapNumberDecidesTheTerrain) {
    einstellungen_t settings = empty_map_settings(96, 64);
    new_world(settings);
    const std::vector<int> first = grid_of(*welt);
    new_world(settings);
    EXPECT_EQ(grid_of(*welt), first);

    ++settings.map_number;
    new_world(settings);
    EXPECT_NE(grid_of(*welt), first);
}

TEST_F(NewWorld, EvenWildMountainsAndTinyMapsAreSmoothed) {
    // The smallest sizes are mostly coast: one square has no grid point inside the border, two by
    // two squares have a single one.
    for (const int size : {1, 2, 80}) {
        einstellungen_t settings = empty_map_settings(size, size);
        settings.mountain_height = 320;
        settings.roughness = 0.95;
        new_world(settings);
        EXPECT_TRUE(has_sound_terrain(*welt)) << size;
    }
}

TEST_F(NewWorld, ClimatesAndEdges) {
    new_flat_world(8, 8);
    const int sea = welt->get_water_level();
    EXPECT_EQ(welt->get_climate(sea - 1), CLIMATE_WATER);
    EXPECT_EQ(welt->get_climate(sea + 1), CLIMATE_MEDITERRAN);
    EXPECT_EQ(welt->get_climate(sea + 4), CLIMATE_TEMPERATE);
    EXPECT_EQ(welt->get_climate(sea + 11), CLIMATE_ARCTIC);
    EXPECT_EQ(welt->get_climate(sea + 32), CLIMATE_ARCTIC);
    for (const koord outside : {koord(-1, 0), koord(8, 0), koord(0, 8)}) {
        // Squares run from 0 to 7 on this map, so 8 is already outside and has no ground.
        EXPECT_EQ(welt->top_ground_at(outside), nullptr);
    }
    // The grid ends at 8; a point beyond it reads as sea level instead of failing.
    EXPECT_EQ(welt->get_grid_height(9, 4), sea);
}

TEST_F(NewWorld, HoldsEverythingThatTheSettingsAskFor) {
    umgebung_t::default_settings.city_count = 6;
    new_world(umgebung_t::default_settings);

    EXPECT_EQ(welt->get_cities().get_count(), 6U);
    EXPECT_EQ(welt->get_settings().city_count, 6);
    EXPECT_GE(welt->get_factories().get_count(), 4U);
    EXPECT_GT(welt->get_attractions().get_count(), 0U);
    EXPECT_GT(count_squares(*welt, [](const grund_t& ground) { return ground.has_way(waytype_t::WATER); }), 16);
    EXPECT_GT(count_objects(*welt, ding_t::typ::TREE), 100);
    EXPECT_GT(count_objects(*welt, ding_t::typ::GROUND_OBJECT), 100);
    EXPECT_GT(count_objects(*welt, ding_t::typ::MOVING_OBJECT), 0);
    EXPECT_FALSE(welt->uses_timeline());
}

TEST_F(NewWorld, TownsWithinReachAreLinkedByRoad) {
    einstellungen_t settings = empty_map_settings(96, 96);
    settings.city_count = 4;
    settings.mean_citizen_count = 200;
    // Longer than any way between two towns on a map of 96 by 96, so the limit keeps no pair
    // apart. The 5 further down does.
    umgebung_t::intercity_road_length = 1000;
    new_flat_world(settings);
    const auto& cities = welt->get_cities();
    for (uint32_t i = 1; i < cities.get_count(); ++i) {
        // Roads lead both ways, so a link from the first town to each of the others links them all
        // with one another.
        EXPECT_TRUE(are_linked_by_road(*welt, *cities[0], *cities[i])) << i;
    }

    umgebung_t::intercity_road_length = 5;
    new_flat_world(settings);
    EXPECT_FALSE(are_linked_by_road(*welt, *cities[0], *cities[1]));
}

TEST_F(Terraforming, RaisingTwiceBuildsAPyramidAndLoweringDigsDownToTheSea) {
    EXPECT_EQ(welt->raise_grid_point({20, 20}), 1);
    // The second step has to take the neighbours along, since corners of a square may differ by
    // one at most. That leaves the peak at +2 and the eight points around it at +1.
    EXPECT_GT(welt->raise_grid_point({20, 20}), 1);
    EXPECT_EQ(welt->get_grid_height(20, 20), FLAT_HEIGHT + 2);
    for (const koord step : koord::neighbours) {
        EXPECT_EQ(welt->get_grid_height(koord(20, 20) + step), FLAT_HEIGHT + 1);
    }
    for (int i = 0; i < 4; ++i) {
        welt->lower_grid_point({40, 40});
    }
    EXPECT_TRUE(welt->top_ground_at(40, 40)->is_water());
    EXPECT_TRUE(has_sound_terrain(*welt));

    // One step up is enough to end the water, because a square is water only while its highest
    // corner is not above the sea.
    welt->raise_grid_point({40, 40});
    EXPECT_FALSE(welt->top_ground_at(40, 40)->is_water());
    EXPECT_TRUE(has_sound_terrain(*welt));
}

TEST_F(Terraforming, LandRisesFromTheSea) {
    for (int i = 0; i < 4; ++i) {
        // The index walks over a block of two by two: (20,20), (21,20), (20,21), (21,21).
        welt->level_tile({20 + i % 2, 20 + i / 2}, welt->get_water_level(), nullptr);
    }
    ASSERT_TRUE(welt->is_water_area({20, 20}, {2, 2}));
    // This grid point is the corner that the four squares share, so raising it lifts all of them
    // out of the water.
    welt->raise_grid_point({21, 21});
    EXPECT_FALSE(welt->top_ground_at(20, 20)->is_water());
    EXPECT_TRUE(has_sound_terrain(*welt));
}

TEST_F(Terraforming, AHighMountainIsQuickToTestAndStopsAtTheCoast) {
    int height = 0;
    while (welt->raise_grid_point({32, 32}) > 0) {
        ++height;
    }
    // The border stays at sea level and neighbours differ by one at most, so the middle can rise
    // no further than half the map's side above the sea. raise_grid_point answers 0 when that is
    // reached, which ends the loop.
    EXPECT_EQ(height, SIZE / 2 + welt->get_water_level());
    EXPECT_TRUE(has_sound_terrain(*welt));
}

TEST_F(Terraforming, WaysAndTheBorderRefuse) {
    // The two raised points form a ridge between squares (10,10) and (11,10), so the road climbs
    // on one and descends on the other.
    welt->raise_grid_point({11, 10});
    welt->raise_grid_point({11, 11});
    build_road({8, 10}, {10, 10});
    build_road({10, 10}, {11, 10});
    const std::vector<int> before = grid_of(*welt);

    EXPECT_EQ(welt->raise_grid_point({9, 10}), 0);
    EXPECT_EQ(welt->lower_grid_point({9, 10}), 0);
    EXPECT_EQ(welt->lower_grid_point({11, 10}), 0) << "the road's ramps would lose a corner";
    EXPECT_EQ(welt->raise_grid_point({0, 30}), 0);
    EXPECT_EQ(welt->lower_grid_point({30, 0}), 0);
    // At the far border the test alone still answers yes, while raising itself changes nothing and
    // returns 0.
    EXPECT_TRUE(welt->can_raise_grid_point({SIZE, 30}));
    EXPECT_EQ(welt->raise_grid_point({SIZE, 30}), 0);
    // A refused call must not leave a part of its changes behind.
    EXPECT_EQ(grid_of(*welt), before);
}

TEST_F(Terraforming, LevellingIsChargedByTheCornerStep) {
    const money_t before = cash();
    EXPECT_TRUE(welt->level_tile({20, 20}, FLAT_HEIGHT, player()));
    EXPECT_EQ(cash(), before);

    // Each of the four grid points is a corner of four squares.
    EXPECT_TRUE(welt->level_tile({20, 20}, FLAT_HEIGHT + 1, player()));
    // Four grid points with four squares each make 16 corner steps, at 100000 apiece 1600000 in
    // all. Levelling to the height the square already has, as above, is free.
    EXPECT_EQ(cash(), before - 16 * 100000);
}

TEST_F(Terraforming, PlacementTests) {
    build_road({10, 12}, {14, 12});
    int row = -1;
    // Two squares wide and three deep from row 9 covers rows 9 to 11 and just misses the road in
    // row 12. Starting at row 11 takes the road in, and its row is reported.
    EXPECT_TRUE(welt->is_area_buildable({10, 9}, 2, 3, ALL_CLIMATES));
    EXPECT_FALSE(welt->is_area_buildable({10, 9}, 2, 3, climate_bit(CLIMATE_ARCTIC)));
    EXPECT_FALSE(welt->is_area_buildable({10, 11}, 2, 3, ALL_CLIMATES, &row));
    EXPECT_EQ(row, 12);
    // The two squares would reach the last column of the map, which may not be built on.
    EXPECT_FALSE(welt->is_area_buildable({SIZE - 2, 9}, 2, 1, ALL_CLIMATES));

    welt->raise_grid_point({30, 30});
    // Flattens the square against its neighbours; the slope then has to be found again from them.
    // The raised grid point is the square's north-west corner.
    welt->top_ground_at(30, 30)->set_slope(SLOPE_FLAT);
    int8_t height = 0;
    EXPECT_EQ(welt->fit_slope_to_neighbours({30, 30}, height), SLOPE_CORNER_NW);
    EXPECT_EQ(height, FLAT_HEIGHT);
}

using Turning = GameTest;

TEST_F(Turning, FourTurnsRestoreTheMapWhileTheBusDrivesOn) {
    new_flat_world(64, 32);
    // A hill off the centre and away from the bus's road makes a wrongly turned grid differ from
    // the right one.
    welt->raise_grid_point({40, 20});
    const convoihandle_t bus = start_bus_line(5);
    const halthandle_t stop = welt->tile_at(7, 5)->get_halt();
    const std::string name = stop->get_name();
    const std::vector<int> grid = grid_of(*welt);
    const grund_t* corner = welt->top_ground_at(0, 0);

    welt->rotate90();
    EXPECT_EQ(welt->get_size(), koord(32, 64));
    // A quarter turn takes (x, y) to (old height - 1 - y, x). With a height of 32, the corner
    // (0,0) goes to (31,0) and the stop at (7,5) to (26,7). The ground object itself is the same
    // one as before.
    EXPECT_EQ(welt->top_ground_at(31, 0), corner);
    EXPECT_EQ(stop->get_init_pos(), koord(26, 7));
    EXPECT_EQ(stop->get_name(), name);
    for (int turn = 1; turn < 4; ++turn) {
        EXPECT_TRUE(has_sound_terrain(*welt));
        EXPECT_TRUE(keeps_driving(bus));
        welt->rotate90();
    }
    EXPECT_EQ(grid_of(*welt), grid);
    // The count of turns starts again at zero after the fourth.
    EXPECT_EQ(welt->get_settings().map_turns, 0);
    EXPECT_TRUE(keeps_driving(bus));
}

using Enlarging = GameTest;

TEST_F(Enlarging, TurnedMapContinuesItsTerrain) {
    for (int turns = 0; turns < 4; ++turns) {
        new_world(empty_map_settings(64, 48));
        for (int i = 0; i < turns; ++i) {
            welt->rotate90();
        }
        const koord inland(20, 20);
        // The noise at a place inland must stay the same while the map grows, or the new land
        // would not continue the old. The turns matter because the place has other coordinates
        // after each of them.
        const int noise = karte_t::noise_height(welt->get_settings(), inland, welt->get_size());
        // The same map grows twice, first to 96 by 80 and then to 128 by 112, so the second step
        // starts from an enlarged map.
        for (const int size : {96, 128}) {
            einstellungen_t larger = welt->get_settings();
            larger.size_x = size;
            larger.size_y = size - 16;
            welt->enlarge_map(larger, nullptr);
            ASSERT_TRUE(has_sound_terrain(*welt)) << turns;
            EXPECT_EQ(karte_t::noise_height(welt->get_settings(), inland, welt->get_size()), noise) << turns;
        }
    }
}

TEST_F(Enlarging, LeavesACliffOnTheOldCoastAlone) {
    einstellungen_t settings = empty_map_settings(24, 24);
    settings.mountain_height = 0;
    new_flat_world(settings);
    // Sets the ground and the grid directly, without the smoothing that raise_grid_point does, so
    // a cliff six steps high is left standing.
    welt->top_ground_at(10, 20)->set_height(6);
    welt->set_grid_height({10, 20}, 6);

    settings.size_y = 48;
    welt->enlarge_map(settings, nullptr);
    EXPECT_EQ(welt->get_grid_height(10, 20), 6);
    // The neighbouring point must stay flat: enlarging smooths towards the new land but does not
    // level this cliff.
    EXPECT_EQ(welt->get_grid_height(11, 20), FLAT_HEIGHT);
}

TEST_F(Enlarging, KeepsTheOldTownLinksNewOnesAndExtendsCatchments) {
    einstellungen_t settings = empty_map_settings(48, 48);
    settings.city_count = 1;
    settings.mean_citizen_count = 100;
    settings.station_coverage = 5;
    settings.mountain_height = 0;
    umgebung_t::intercity_road_length = 1000;
    new_flat_world(settings);
    build_road({10, 43}, {10, 45});
    // With a coverage of 5, this stop in row 44 reaches down to row 49, past the old map's last
    // row 47.
    const halthandle_t stop = build_stop({10, 44});
    const stadt_t& old_town = *welt->get_cities()[0];
    const gebaeude_t* hall = welt->top_ground_at(old_town.get_pos())->find<gebaeude_t>();

    settings.size_x = settings.size_y = 96;
    settings.city_count = 2;
    welt->enlarge_map(settings, nullptr);

    EXPECT_EQ(welt->top_ground_at(old_town.get_pos())->find<gebaeude_t>(), hall);
    // The count in the settings given to enlarge_map is for additional towns, so one old and two
    // new make three.
    ASSERT_EQ(welt->get_settings().city_count, 3);
    EXPECT_TRUE(are_linked_by_road(*welt, old_town, *welt->get_cities()[2]));
    EXPECT_EQ(welt->get_grid_height(30, 48), 0) << "the old coast has become land";
    // (15,49) is five squares away in both directions and lies on new land, the very corner of the
    // catchment; (10,50) is six rows away and outside.
    EXPECT_TRUE(welt->tile_at(15, 49)->is_in_haltlist(stop));
    EXPECT_FALSE(welt->tile_at(10, 50)->is_in_haltlist(stop));
}

} // namespace
