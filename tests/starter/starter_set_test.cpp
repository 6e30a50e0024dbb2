#include <set>

#include "besch/fabrik_besch.h"
#include "besch/vehikel_besch.h"
#include "besch/vehikelbauer.h"
#include "besch/warenbauer.h"
#include "construction/bauer/fabrikbauer.h"
#include "construction/tools/krvmenu.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "support/game_test.h"
#include "support/traffic.h"

namespace {

constexpr int YEARS[] = {1930, 1960, 1975, 2010};
constexpr int TYPICAL_CITIZENS = 1600;

class StarterSet : public GameTest {
protected:
    /// Runs through the first two years and gives what the second earned after running costs and upkeep.
    money_t profit_of_second_year() {
        run_months(24);
        return player()->get_account_year().at(1, COST_OPS_PROFIT);
    }

    fabrik_t* build_factory(const char* name, koord square, koord supplied = koord::invalid) {
        return fabrikbauer_t::build_factory(welt, supplied, fabrikbauer_t::get_fabesch(name), 0, place_t(square).pos,
                                            welt->get_player(PLAYER_PUBLIC));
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
        const auto month = static_cast<uint16_t>(year * 12);
        for (const fabrik_besch_t* factory : fabrikbauer_t::get_descriptions()) {
            for (size_t i = 0; i < factory->get_supplier_count(); ++i) {
                EXPECT_GT(fabrikbauer_t::count_producers(month, factory->get_supplier(i)->get_good()), 0u)
                    << factory->get_name() << " in " << year;
            }
        }
        for (const ware_besch_t* good : warenbauer_t::get_goods()) {
            for (const waytype_t waytype : {waytype_t::ROAD, waytype_t::TRACK, waytype_t::WATER}) {
                const uint32_t power = waytype == waytype_t::TRACK ? 0 : 1;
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
        EXPECT_TRUE(keys.insert(tool->get_shortcut_key()).second) << "key " << tool->get_shortcut_key();
    }
}

TEST_F(StarterSet, BusLineThroughATownMakesAProfit) {
    new_flat_world(settings_of_1930());
    build_road({16, 32}, {46, 32}, "Gravel Road");
    depot_t* const depot = build_depot({16, 32});
    const stops_t stops{{27, 32}, {32, 32}, {37, 32}};
    for (const place_t& stop : stops) {
        build_stop(stop);
    }
    build_with(TOOL_ADD_CITY, "", {32, 30});
    stadt_t* const town = welt->get_cities()[0];
    town->change_size(TYPICAL_CITIZENS - town->get_citizens());
    start_bus(depot, stops);

    EXPECT_GT(profit_of_second_year(), 0);
}

TEST_F(StarterSet, CoalRailwayMakesAProfit) {
    new_flat_world(settings_of_1930());
    const fabrik_t* const plant = build_factory("Coal Power Plant", {44, 30});
    build_factory("Coal Mine", {14, 30}, plant->get_pos().get_2d());
    build_track({10, 32}, {47, 32}, "Light Track");
    build_platform({13, 32}, {15, 32}, "Freight Platform");
    build_platform({44, 32}, {46, 32}, "Freight Platform");
    vehicle_names_t train(6, "Light Hopper Wagon");
    train[0] = "Tank Engine";
    start_convoy(build_depot({10, 32}, "Train Depot"), train, {{13, 32}, {46, 32}});

    EXPECT_GT(profit_of_second_year(), 0);
}

} // namespace
