/*
 * Builds cities in small test worlds and checks how they grow, lay roads, attract passengers and
 * private cars, and are saved and removed. City rules are parsed from records made in memory,
 * without a file. The worlds, roads, stops and lines come from the shared economy fixtures.
 * Loading a game replaces the world's objects, so tests fetch cities and buildings again after it.
 */
#include <set>

#include "besch/haus_besch.h"
#include "construction/bauer/hausbauer.h"
#include "display/colors.h"
#include "economy/economy_fixture.h"
#include "economy/square_range.h"
#include "foundation/dataobj/tabfile.h"
#include "support/fatal_error.h"
#include "transport/vehicle/stadtauto.h"

namespace {

using testing::AllOf;
using testing::ElementsAre;

city_rules_t parse(std::initializer_list<std::pair<const char*, const char*>> values) {
    tab_record_t record;
    for (const auto& [key, value] : values) {
        record.put(key, value);
    }
    return city_rules_t::parse(record);
}

bool has_road(koord pos) {
    return the_world().top_ground_at(pos)->has_way(waytype_t::ROAD);
}

// A city lists its buildings tile by tile. Counting only the tile at offset 0,0 makes a building
// of several tiles count once.
int count_buildings(const stadt_t* city, building_subtype_t kind) {
    return static_cast<int>(std::ranges::count_if(city->get_building_list(), [kind](const gebaeude_t* gb) {
        return gb->get_besch()->get_subtype() == kind && gb->get_tile()->get_offset() == koord(0, 0);
    }));
}

TEST(CityRules, ValuesAndPatternsAreRead) {
    const city_rules_t rules = parse({{"minimum_building_desity", "10"},
                                      {"industry_increase_every", "1000"},
                                      {"house_1", "  .s. ?hH ..."},
                                      {"house_1.chance", "-7"},
                                      {"house_3", "... ... ..."}});
    EXPECT_EQ(rules.minimum_building_density, 10);
    // Industry comes at doublings of the given number: 128000 is 1000 * 128, a power of two, while
    // 3000 is only a multiple.
    EXPECT_TRUE(rules.is_industry_threshold(128000));
    EXPECT_FALSE(rules.is_industry_threshold(3000));
    ASSERT_EQ(rules.house_rules.size(), 1U);
    EXPECT_EQ(rules.house_rules[0].chance, -7);
    // A pattern of 3 x 3 is centred in a larger grid with its middle at 3,3. The s above the
    // middle lands at 3,2 and the H to its right at 4,3. Dots, the question mark and the h in the
    // middle leave no cell.
    EXPECT_THAT(rules.house_rules[0].cells, ElementsAre(testing::FieldsAre(3, 2, 's'), testing::FieldsAre(4, 3, 'H')));

    // Two by two cells have no middle, the second pattern has a short row, and the third has nine
    // cells without the spaces between rows.
    for (const char* pattern : {"ss ss", "sss sss ss", "sssssssss"}) {
        EXPECT_FATAL(parse({{"road_1", pattern}}), "road rule 1 has bad format!");
    }
}

TEST_F(RoadWorld, RulesMatchInEveryRotationButNotMirrored) {
    const stadt_t* city = found_city({30, 45}, 0);
    build_road({20, 20}, {20, 25});
    // s asks for a road and S for none. At 21,20 the tiles to the west, read from south to north,
    // are road, road, none, which is the pattern turned to the left. At 21,25 the same reading
    // gives none, road, road, which only a mirror image would match. At 19,25 the tiles to the
    // east, read southwards, fit again.
    const city_rules_t rules = parse({{"road_1", "ssS ... ..."}});
    EXPECT_TRUE(city->rule_matches({21, 20}, rules.road_rules[0]));
    EXPECT_FALSE(city->rule_matches({21, 25}, rules.road_rules[0]));
    EXPECT_TRUE(city->rule_matches({19, 25}, rules.road_rules[0]));
}

TEST_F(FlatWorld, ACityGrowsStreetsHousesMonumentsAndALargerTownhall) {
    stadt_t* city = found_city({32, 32}, 400);
    EXPECT_EQ(count_buildings(city, building_subtype_t::MONUMENT), 0);
    EXPECT_FALSE(has_news(city->get_name()));

    city->change_size(2600);
    EXPECT_EQ(city->get_citizens(), 3000);
    // Each citizen needs a home and a job, so 3000 of them call for about 6000 places.
    EXPECT_NEAR(city->get_jobs() + city->get_homes(), 2 * 3000, 200);
    EXPECT_GT(count_buildings(city, building_subtype_t::MONUMENT), 0);
    EXPECT_EQ(count_buildings(city, building_subtype_t::TOWNHALL), 1);
    const grund_t* centre = welt->top_ground_at(city->get_pos());
    EXPECT_STREQ(centre->find<gebaeude_t>()->get_besch()->get_name(), "Town Hall");
    EXPECT_STREQ(centre->get_text(), city->get_name());
    EXPECT_TRUE(has_news(city->get_name()));

    uint32_t on_a_street = 0;
    for (const gebaeude_t* gb : city->get_building_list()) {
        const koord pos = gb->get_pos().get_2d();
        on_a_street += std::ranges::any_of(koord::nsow, [pos](koord step) { return has_road(pos + step); });
    }
    EXPECT_GT(city->get_building_list().get_count(), 100U);
    // More than 8 of 10 building tiles must touch a road on one of their four sides. Multiplying
    // both sides avoids a division that cuts off fractions.
    EXPECT_GT(on_a_street * 10, city->get_building_list().get_count() * 8);

    const int32_t inhabitants = city->get_inhabitants();
    ASSERT_TRUE(save_and_reload());
    // The old pointer to the city is not used after loading; the city is taken from the world
    // again.
    EXPECT_EQ(welt->get_cities()[0]->get_inhabitants(), inhabitants);

    welt->remove_city(welt->get_cities()[0]);
    // Removing the city must clear its buildings from the whole map and its name from the ground.
    for (const koord pos : square_range_t::of_size({0, 0}, welt->get_size())) {
        const gebaeude_t* gb = welt->top_ground_at(pos)->find<gebaeude_t>();
        EXPECT_TRUE(gb == nullptr || !gb->get_besch()->is_city_type()) << pos.to_text();
        EXPECT_EQ(welt->top_ground_at(pos)->get_text(), nullptr);
    }
}

TEST_F(RoadWorld, CityRoadsJoinOthersAndOnlyCrossRailways) {
    stadt_t* city = found_city({30, 45}, 0);
    build_track({15, ROW + 2}, {25, ROW + 2});
    // No road lies next to this tile, so there is nothing to join. The next two calls build on
    // each other: the first joins the road at ROW, the second goes on from it across the track.
    EXPECT_FALSE(city->baue_strasse({20, 20}, false));
    EXPECT_TRUE(city->baue_strasse({20, ROW + 1}, false));
    EXPECT_TRUE(city->baue_strasse({20, ROW + 2}, false));
    EXPECT_EQ(welt->top_ground_at(20, ROW + 1)->get_way_ribi(waytype_t::ROAD), RIBI_NORTH_SOUTH);
    // A road from the new crossing to this tile would run along the railway instead of crossing
    // it.
    EXPECT_FALSE(city->baue_strasse({21, ROW + 2}, false));
    // The track ends here, so it cannot be crossed.
    EXPECT_FALSE(city->baue_strasse({25, ROW + 2}, true));
}

TEST_F(RoadWorld, AHouseTakesOverTheRoadInFrontButNotUnderAStop) {
    stadt_t* city = found_city({30, 45}, 200);
    city->change_size(-100);
    build_stop({21, ROW});
    city->build_city_building({20, ROW + 1});
    ASSERT_NE(welt->top_ground_at(20, ROW + 1)->find<gebaeude_t>(), nullptr);
    // The road in front now belongs to nobody, while the tile under the stop stays with the
    // player.
    EXPECT_EQ(welt->top_ground_at(20, ROW)->get_way_nr(0)->get_owner(), nullptr);
    EXPECT_EQ(welt->top_ground_at(21, ROW)->get_way_nr(0)->get_owner(), player());

    // Loading adds the maintenance up afresh.
    const int32_t maintenance = player()->get_monthly_maintenance();
    ASSERT_TRUE(save_and_reload());
    // The road that was taken over must have left the player's running total at once, otherwise
    // the sum made on loading would be lower.
    EXPECT_EQ(player()->get_monthly_maintenance(), maintenance);
}

TEST_F(FlatWorld, ServedCitiesSendReturnTripsAndGrowWhileOthersStandStill) {
    stadt_t* west = found_city({15, 20}, 150);
    stadt_t* east = found_city({45, 20}, 150);
    const stadt_t* unserved = found_city({30, 50}, 150);
    // Tries the road tiles within two tiles of the town hall until the tool reports no error,
    // which is a null result. If none will do, the result is koord::invalid.
    const auto stop_in = [](const stadt_t* city) {
        for (const koord pos : square_range_t::around(city->get_pos(), 2)) {
            if (has_road(pos) && use_tool(TOOL_STATION, "Bus Stop", pos) == nullptr) {
                return pos;
            }
        }
        return koord::invalid;
    };
    const koord west_stop = stop_in(west);
    const koord east_stop = stop_in(east);
    build_road(west_stop, east_stop);
    build_road({30, 8}, west_stop);
    open_line(build_depot({30, 8}), {west_stop, east_stop}, "Low-Floor Bus");

    const auto waiting_at = [&](koord stop) {
        return haltestelle_t::halt_at(welt, stop, player())->get_ware_summe(warenbauer_t::passengers);
    };
    // Only the western city is stepped, so no bus takes passengers away. The limit ends the loop
    // if nobody turns up.
    for (int second = 0; second < 3000 && waiting_at(west_stop) < 10; ++second) {
        west->step(1000);
    }
    EXPECT_GE(waiting_at(west_stop), 10);
    // The eastern city has not been stepped, so everyone waiting there is on the return trip of
    // someone from the west.
    EXPECT_EQ(waiting_at(east_stop), waiting_at(west_stop));
    std::set<color_t> marks;
    for (uint16_t i = 0; i < west->get_destinations_new().get_nonzero_count(); ++i) {
        marks.insert(west->get_destinations_new().get_nonzero(i).value);
    }
    EXPECT_EQ(marks, (std::set{COLOR_YELLOW, COLOR_DARK_ORANGE}));

    east->set_allow_growth(false);
    // All three cities start with 150. The eastern one is served but not allowed to grow, and the
    // third has no stop, so only the western one may change.
    run_months(3);
    EXPECT_GT(west->get_citizens(), 150);
    EXPECT_EQ(east->get_citizens(), 150);
    EXPECT_EQ(unserved->get_citizens(), 150);
    // The unserved city did produce passengers in the past month, so it stands still for want of
    // service and not of demand.
    EXPECT_GT(unserved->get_history_month().at(1, CITY_PAX_GENERATED), 0);
}

TEST_F(FlatWorld, AnUnservedCityPutsPrivateCarsOnItsStreets) {
    stadt_t* city = found_city({32, 32}, 1000);
    // Runs ten months for the city alone, then counts the road tiles with a car on them. Several
    // cars on one tile count as one.
    const auto cars_after_months = [&](int32_t level) {
        welt->get_settings().citycar_level = level;
        for (int month = 0; month < 10; ++month) {
            city->new_month();
        }
        int cars = 0;
        for (const koord pos : square_range_t::of_size({0, 0}, welt->get_size())) {
            if (welt->top_ground_at(pos)->find<stadtauto_t>() != nullptr) {
                EXPECT_TRUE(has_road(pos)) << pos.to_text();
                ++cars;
            }
        }
        return cars;
    };
    // Level 0 goes first, while no car can be left over from another level.
    EXPECT_EQ(cars_after_months(0), 0);
    EXPECT_GT(cars_after_months(16), 0);
}

/// An old or damaged game may have a tile of another building inside a building's footprint.
TEST_F(FlatWorld, AForeignTileInsideABuildingKeepsItsOwnCityOrFactory) {
    for (const char* stranger : {"Cottage 1", "Filling Station"}) {
        // Each round needs a fresh world, as the last one still has its park and cities.
        new_flat_world(SIZE, SIZE);
        stadt_t* west = found_city({10, 50}, 0);
        stadt_t* east = found_city({50, 50}, 0);
        const koord corner(31, 31);
        const koord3d origin = welt->top_ground_at(30, 30)->get_pos();
        gebaeude_t* park = hausbauer_t::build(welt, nullptr, origin, 0, hausbauer_t::get_desc("Town Park"));
        // The park covers 2 x 2 tiles. Its corner tile is removed to make room for the stranger, a
        // house of the eastern city or a factory without a city.
        delete welt->top_ground_at(corner)->find<gebaeude_t>();
        const fabrik_t* factory = nullptr;
        if (const haus_besch_t* house = hausbauer_t::get_desc(stranger); house->is_city_type()) {
            east->add_gebaeude_to_stadt(hausbauer_t::build(welt, nullptr, origin + koord(1, 1), 0, house));
        } else {
            factory = build_factory(stranger, corner);
        }
        gebaeude_t* tile = welt->top_ground_at(corner)->find<gebaeude_t>();
        ASSERT_STREQ(tile->get_besch()->get_name(), stranger);

        west->add_gebaeude_to_stadt(park);
        // Adding the park walks its whole footprint but may take only the three tiles that are
        // still park.
        EXPECT_EQ(std::ranges::count(west->get_building_list(), park->get_besch(), &gebaeude_t::get_besch), 3)
            << stranger;
        EXPECT_FALSE(west->get_building_list().contains(tile)) << stranger;
        EXPECT_EQ(east->get_building_list().contains(tile), factory == nullptr) << stranger;
        EXPECT_EQ(tile->get_stadt(), factory == nullptr ? east : nullptr) << stranger;
        EXPECT_EQ(tile->get_fab(), factory) << stranger;

        // Nothing of the tile points at the city that goes.
        welt->remove_city(west);
        // Had the stranger been entered in the western city as well, it would have been torn down
        // with it.
        EXPECT_EQ(welt->top_ground_at(corner)->find<gebaeude_t>(), tile) << stranger;
    }
}

TEST_F(FlatWorld, CitySitesKeepTheirDistance) {
    const std::vector<koord> sites = stadt_t::random_place(welt, 100, 0, 0);
    // Some sites are found but not all 100, because the required distance leaves no room for them.
    EXPECT_THAT(sites.size(), AllOf(testing::Gt(5U), testing::Lt(100U)));
    for (const koord site : sites) {
        // The count includes the site itself at distance 0, so 1 means that no other is nearer
        // than 16.
        EXPECT_EQ(
            std::ranges::count_if(sites, [site](koord other) { return koord::manhattan_distance(site, other) < 16; }),
            1);
    }
    stadt_t::set_minimum_city_distance(1);
    EXPECT_EQ(stadt_t::random_place(welt, 100, 0, 0).size(), 100U);
    // The distance is set for the class and not for one city, so it would carry over into later
    // tests.
    stadt_t::cityrules_init();
}

} // namespace
