/*
 * Checks that the starter set can be played and won. Some tests look through its data for
 * producers, carriers, shared keys and the share of land; others build a bus line or a coal
 * railway and let game time show whether it pays or fulfils a scenario. The fixture finds its
 * building sites by trying a tool on squares from the nearest outward until one accepts, so the
 * tests do not depend on the layout of a town. A second fixture loads scenarios through their
 * window and waits for the win. Stops and depots have to stand before convoys start, and convoys
 * before the months run.
 */
#include <map>
#include <set>

#include "besch/fabrik_besch.h"
#include "besch/haus_besch.h"
#include "besch/vehikel_besch.h"
#include "besch/vehikelbauer.h"
#include "besch/warenbauer.h"
#include "construction/bauer/fabrikbauer.h"
#include "construction/tools/krvmenu.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "economy/square_range.h"
#include "gui/krvwin.h"
#include "gui/setup/file_dialogs.h"
#include "map/dings/gebaeude.h"
#include "running_game.h"
#include "support/game_test.h"
#include "support/traffic.h"
#include "support/user_input.h"
#include "world/scenario.h"
#include "world/umgebung.h"

namespace {

constexpr int YEARS[] = {1930, 1960, 1975, 2010};

class StarterSet : public GameTest {
protected:
    /// Runs through the first two years and gives what the second earned after running costs and upkeep.
    money_t profit_of_second_year() {
        run_months(24);
        // After 24 months the third year has begun at index 0, so index 1 holds the second.
        return player()->get_account_year().at(1, COST_OPS_PROFIT);
    }

    fabrik_t* build_factory(const char* name, koord square, koord supplied = koord::invalid) {
        return fabrikbauer_t::build_factory(welt, supplied, fabrikbauer_t::get_fabesch(name), 0, place_t(square).pos,
                                            welt->get_player(PLAYER_PUBLIC));
    }

    /// The top two of the town list sorted by citizens, the larger first: the list counts inhabitants.
    std::pair<const stadt_t*, const stadt_t*> two_largest_towns() const {
        // Copied, so that sorting leaves the world's own list alone. Only the first two places are
        // put in order, and the world must have at least two towns.
        std::vector<const stadt_t*> towns(welt->get_cities().begin(), welt->get_cities().end());
        std::ranges::partial_sort(towns, towns.begin() + 2, std::ranges::greater{}, &stadt_t::get_inhabitants);
        return {towns[0], towns[1]};
    }

    /// The squares around the centre, nearest first.
    std::vector<koord> squares_around(koord centre) const {
        constexpr int REACH = 12;
        std::vector<koord> squares;
        for (const koord pos : square_range_t(centre - koord(REACH, REACH), centre + koord(REACH, REACH))) {
            if (welt->ist_in_kartengrenzen(pos)) {
                squares.push_back(pos);
            }
        }
        // A stable sort keeps squares of equal distance in the order of the range, so the same
        // town gives the same candidates in the same order.
        std::ranges::stable_sort(squares, {}, [&](koord pos) { return koord::manhattan_distance(pos, centre); });
        return squares;
    }

    /// As near to the town hall as it can be without sharing the catchment of another stop.
    void build_central_stop(const stadt_t& town, stops_t& stops) const {
        // Two catchments overlap while the stops are within twice the coverage in both directions.
        // With a coverage of 2, a stop 4 columns away in the same row is too near and one 5
        // columns away is not.
        const int spacing = 2 * welt->get_settings().station_coverage;
        for (const koord pos : squares_around(town.get_pos())) {
            const auto is_near = [&](place_t stop) {
                return std::abs(stop.pos.x - pos.x) <= spacing && std::abs(stop.pos.y - pos.y) <= spacing;
            };
            // The tool is tried only where the spacing fits, and null means that it built. If no
            // square will do, the list stays as it was, which a caller can tell only from its
            // size.
            if (std::ranges::none_of(stops, is_near) && use_tool(TOOL_STATION, "Bus Stop", pos) == nullptr) {
                stops.push_back(pos);
                return;
            }
        }
    }

    depot_t* build_depot_near(koord centre) const {
        for (const koord pos : squares_around(centre)) {
            // The tool's own refusal sorts out unsuitable squares, so there is no test for a dead
            // end here.
            if (use_tool(TOOL_DEPOT, "Road Depot", pos) == nullptr) {
                return welt->top_ground_at(pos)->get_depot();
            }
        }
        throw std::runtime_error("The town has no dead end for a depot");
    }

    /// A road from the street nearest to the centre onto the level, free land beside it, and the depot on that end.
    depot_t* build_dead_end_with_depot(koord centre) const {
        for (const koord street : squares_around(centre)) {
            // squares_around gives only squares on the map, so this ground needs no null check.
            // The neighbour below may lie beyond the edge and does.
            if (!welt->top_ground_at(street)->has_way(waytype_t::ROAD)) {
                continue;
            }
            for (const koord step : koord::nsow) {
                const grund_t* land = welt->top_ground_at(street + step);
                // The order matters: nothing is built until the land is known to be free and flat,
                // and the depot needs the new road under it. If only the depot fails, the road
                // stays and the search goes on.
                if (land != nullptr && land->is_natural() && land->get_slope() == SLOPE_FLAT &&
                    use_tool(TOOL_WAY, "Gravel Road", street, street + step) == nullptr &&
                    use_tool(TOOL_DEPOT, "Road Depot", street + step) == nullptr) {
                    return welt->top_ground_at(street + step)->get_depot();
                }
            }
        }
        throw std::runtime_error("The town has no free land beside its streets");
    }

    static einstellungen_t settings_of_1930() {
        einstellungen_t settings = empty_map_settings(64, 64);
        settings.use_timeline = 1;
        settings.starting_year = 1930;
        return settings;
    }
};

TEST_F(StarterSet, EveryInputHasAProducerAndEveryGoodACarrierInEveryEra) {
    for (const int year : YEARS) {
        // Months are counted from year 0: 1930 gives 23160 and 2010 gives 24120, both well within
        // 16 bits.
        const auto month = static_cast<uint16_t>(year * 12);
        for (const fabrik_besch_t* factory : fabrikbauer_t::get_descriptions()) {
            for (size_t i = 0; i < factory->get_supplier_count(); ++i) {
                EXPECT_GT(fabrikbauer_t::count_producers(month, factory->get_supplier(i)->get_good()), 0u)
                    << factory->get_name() << " in " << year;
            }
        }
        for (const ware_besch_t* good : warenbauer_t::get_goods()) {
            for (const waytype_t waytype : {waytype_t::ROAD, waytype_t::TRACK, waytype_t::WATER}) {
                // A wagon on the track is hauled and needs no power of its own, while road
                // vehicles and ships have to move themselves. The engine for the track is asked
                // for separately, once per year, after the goods.
                const uint32_t power = waytype == waytype_t::TRACK ? 0 : 1;
                // The entry that stands for no good needs no carrier, so it passes before any
                // vehicle is looked for.
                EXPECT_TRUE(good == warenbauer_t::nothing ||
                            vehikelbauer_t::find_best_vehicle(waytype, month, power, 20, good, false, true))
                    << good->get_name() << " on waytype " << static_cast<int>(waytype) << " in " << year;
            }
        }
        EXPECT_TRUE(vehikelbauer_t::find_best_vehicle(waytype_t::TRACK, month, 200, 60, nullptr, false, true)) << year;
    }
}

TEST_F(StarterSet, NoTwoToolsShareAKey) {
    std::set<uint16_t> keys;
    for (const werkzeug_t* tool : werkzeug_t::shortcut_list) {
        // The second part of the result is false when the key is in the set already.
        EXPECT_TRUE(keys.insert(tool->get_shortcut_key()).second) << "key " << tool->get_shortcut_key();
    }
}

TEST_F(StarterSet, TheFirstWorldHasATownAWholeFactoryChainAndAnAttraction) {
    the_game().open_first_world("");
    EXPECT_EQ(welt->get_cities().get_count(), 1U);
    EXPECT_TRUE(std::ranges::any_of(welt->get_attractions(), [](const gebaeude_t* building) {
        return building->get_besch()->get_subtype() == building_subtype_t::LAND_ATTRACTION;
    }));
    EXPECT_GE(welt->get_factories().get_count(), 2U);
    for (const fabrik_t* factory : welt->get_factories()) {
        // Comparing the two answers catches both a factory that needs goods and has no supplier,
        // and one that has a supplier but needs nothing.
        EXPECT_EQ(factory->get_suppliers().empty(), factory->get_inputs().empty()) << factory->get_name();
    }
}

TEST_F(StarterSet, SampleHeightMapsHaveLandAndSea) {
    for (const char* name : {"Islands.ppm", "Lake Valley.ppm"}) {
        std::vector<int8_t> heights;
        koord size;
        // The test stops here if the file cannot be read, since the share below is divided by the
        // number of heights.
        ASSERT_TRUE(karte_t::get_height_data_from_file(std::string(KERVALINE_GAME_DIR "maps/") + name, 0, heights,
                                                       size.x, size.y, false));
        const int sea = umgebung_t::default_settings.water_level;
        const auto land = std::ranges::count_if(heights, [&](int height) { return height >= sea; });
        // Whole percent, rounded down, so shares from 26 to 94 pass.
        EXPECT_THAT(land * 100 / std::ssize(heights), ::testing::AllOf(::testing::Gt(25), ::testing::Lt(95))) << name;
    }
}

/// The first line of the help, built as it says on the world that a new game makes. The year in which it is built
/// is not a full one: upkeep is first charged when the second month begins.
TEST_F(StarterSet, FirstBusLineOfTheHelpEarnsInItsFirstFullYear) {
    constexpr size_t STOPS_IN_EACH_TOWN = 3;
    new_world(umgebung_t::default_settings);
    const auto [larger, smaller] = two_largest_towns();
    stops_t stops;
    for (const stadt_t* town : {larger, smaller}) {
        for (size_t i = 0; i < STOPS_IN_EACH_TOWN; ++i) {
            build_central_stop(*town, stops);
        }
    }
    // build_central_stop gives up silently, so this count is what shows that all six stops stand
    // before the bus sets out.
    ASSERT_EQ(stops.size(), 2 * STOPS_IN_EACH_TOWN);
    start_bus(build_dead_end_with_depot(larger->get_pos()), stops);

    EXPECT_GT(profit_of_second_year(), 0);
}

TEST_F(StarterSet, CoalRailwayMakesAProfit) {
    new_flat_world(settings_of_1930());
    const fabrik_t* const plant = build_factory("Coal Power Plant", {44, 30});
    // The plant has to exist first, because the mine is built as the supplier of the factory at
    // that position.
    build_factory("Coal Mine", {14, 30}, plant->get_pos().get_2d());
    // The track runs two rows south of the factories' positions. The depot takes its western end,
    // and the train calls at 13 and 46, the outer ends of the two platforms.
    build_track({10, 32}, {47, 32}, "Light Track");
    build_platform({13, 32}, {15, 32}, "Freight Platform");
    build_platform({44, 32}, {46, 32}, "Freight Platform");
    // Filled with wagons before the first is replaced, which makes one engine and five wagons.
    vehicle_names_t train(6, "Light Hopper Wagon");
    train[0] = "Tank Engine";
    start_convoy(build_depot({10, 32}, "Train Depot"), train, {{13, 32}, {46, 32}});

    EXPECT_GT(profit_of_second_year(), 0);
}

/// A new player who starts from one of the scenarios of the starter set.
class StarterScenario : public StarterSet {
protected:
    static constexpr int SCENARIO_COUNT = 2;

    /// Chooses a row of the list that "Load scenario" opens, and gives the name under which the game now runs.
    std::string choose_scenario(int row) const {
        constexpr int NAME_X = 60;
        constexpr int FIRST_ROW_Y = 36;
        constexpr int ROW_HEIGHT = 14;
        open_window<scenario_frame_t>(MAGIC_LOAD, welt);
        // Row 0 is clicked at a height of 36 and row 1 at 50. The click itself loads the scenario,
        // so the settings read next are those of the new world.
        user_input::click(user_input::in_window(NAME_X, FIRST_ROW_Y + row * ROW_HEIGHT));
        return welt->get_settings().game_file_name;
    }

    void load_scenario(const std::string& name) const {
        // A name is known only once its row has been loaded, so another scenario may run briefly
        // on the way. The loop ends with the wanted one in place.
        for (int row = 0; choose_scenario(row) != name + ".sve"; ++row) {
            if (row == SCENARIO_COUNT) {
                throw std::runtime_error("No scenario " + name);
            }
        }
    }

    int completion() const { return welt->get_scenario()->completion_percent(PLAYER_HUMAN); }

    std::chrono::milliseconds months(int count) const {
        // A month lasts a power of two in milliseconds: with 18 bits, two months are 524288. The
        // count is widened before the shift, so that long spans do not overflow an int.
        return std::chrono::milliseconds(int64_t{count} << welt->get_settings().bits_per_month);
    }

    /// The month ends with the goal reached, and the game congratulates.
    void expect_won_at_the_end_of_the_month() {
        run_months(1);
        EXPECT_FALSE(welt->get_scenario()->is_active());
        EXPECT_EQ(window_count(), 1) << "the congratulation";
    }
};

TEST_F(StarterScenario, BothAreOfferedAndLoadWithTheirGoals) {
    // The map sorts by name, so the expectation below holds in whatever order the window lists the
    // scenarios.
    std::map<std::string, std::string> goals;
    for (int row = 0; row < SCENARIO_COUNT; ++row) {
        const std::string name = choose_scenario(row);
        goals[name] = welt->get_scenario()->get_goal_text();
        EXPECT_EQ(completion(), 0) << name;
        EXPECT_EQ(welt->get_settings().starting_year, 1930) << name;
    }
    using ::testing::HasSubstr;
    using ::testing::Pair;
    EXPECT_THAT(goals, ::testing::ElementsAre(Pair("Buses for the valley.sve", HasSubstr("600 passengers")),
                                              Pair("Keep the lights on.sve", HasSubstr("Coal Power Plant"))));
}

TEST_F(StarterScenario, BusesThroughTheValleyTownsWinTheirScenario) {
    load_scenario("Buses for the valley");
    const weighted_vector_tpl<stadt_t*>& towns = welt->get_cities();
    ASSERT_EQ(towns.get_count(), 3U);
    stops_t stops;
    for (const stadt_t* town : towns) {
        for (int i = 0; i < 4; ++i) {
            build_central_stop(*town, stops);
        }
    }
    depot_t* const depot = build_depot_near(towns[1]->get_pos());
    for (int bus = 0; bus < 6; ++bus) {
        start_bus(depot, stops);
        // Spreads the buses along the line, where six started at once would run in a bunch.
        run_for(20s);
    }

    ASSERT_TRUE(run_until([&] { return completion() == 100; }, months(6)));
    expect_won_at_the_end_of_the_month();
}

TEST_F(StarterScenario, CoalTrainKeepsThePlantSuppliedAndWins) {
    load_scenario("Keep the lights on");
    // The plant is told from the mine by its inputs, not by its name. Its one supplier, checked
    // below, then gives the place of the mine.
    const auto plant = std::ranges::find_if(welt->get_factories(),
                                            [](const fabrik_t* factory) { return !factory->get_inputs().empty(); });
    ASSERT_NE(plant, welt->get_factories().end());
    ASSERT_EQ((*plant)->get_suppliers().get_count(), 1U);
    EXPECT_THAT(welt->get_scenario()->get_goal_text(), ::testing::HasSubstr((*plant)->get_name()));

    // A platform along the south side of each, and a line between their eastern and western ends.
    const koord at_plant = (*plant)->get_pos().get_2d() + koord(0, 2);
    const koord at_mine = (*plant)->get_suppliers()[0] + koord(0, 2);
    for (const koord centre : {at_mine, at_plant}) {
        build_track(centre - koord(4, 0), centre + koord(4, 0), "Light Track");
        build_platform(centre - koord(1, 0), centre + koord(1, 0), "Freight Platform");
    }
    // The pieces above reach four squares to either side of each platform's centre, so this one
    // begins and ends on track that is there already. It suits a mine that lies west of its plant.
    build_track(at_mine + koord(4, 0), at_plant - koord(4, 0), "Light Track");
    vehicle_names_t train(5, "Light Hopper Wagon");
    train[0] = "Tank Engine";
    start_convoy(build_depot(at_mine - koord(4, 0), "Train Depot"), train, {at_mine, at_plant});
    // Checked before any time has passed, so that the later 100 percent is known to come from the
    // play that follows.
    EXPECT_EQ(completion(), 0);

    ASSERT_TRUE(run_until([&] { return completion() == 100; }, months(2)));
    expect_won_at_the_end_of_the_month();
}

} // namespace
