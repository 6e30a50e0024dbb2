/*
 * Exercises a depot as shop, garage and starting point: which convoys it lets out, how it copies,
 * sells and stores vehicles, when it can be removed and how its neighbours are found. The fixture
 * lays a track on row 10, and depot() puts a depot on its western end when first asked. Buying a
 * single vehicle leaves it in the depot's stock, while buy_convoy() couples vehicles into a convoy
 * that stays inside.
 */
#include <gtest/gtest.h>

#include "besch/vehikel_besch.h"
#include "besch/vehikelbauer.h"
#include "support/game_test.h"
#include "support/traffic.h"

using ::testing::ElementsAre;

namespace {

class Depot : public FlatWorld {
protected:
    Depot() { build_track({5, 10}, {30, 10}); }

    // Looks on the map each time instead of keeping a pointer, so it still works after a reload,
    // and builds the depot only if none is there.
    depot_t* depot() {
        depot_t* built = welt->top_ground_at(5, 10)->get_depot();
        return built ? built : build_depot({5, 10}, "Train Depot");
    }
    vehikel_t* buy(const char* name) { return depot()->buy_vehicle(vehikelbauer_t::get_info(name)); }

    std::vector<std::string> stock() {
        std::vector<std::string> names;
        for (const auto& vehicle : depot()->get_vehicles()) {
            names.emplace_back(vehicle->get_besch()->get_name());
        }
        return names;
    }
};

TEST_F(Depot, StartsOnlyPoweredAndProperlyCoupledConvoysWithASchedule) {
    // A refused convoy stays in the depot, so the attempts pile up; none of them may affect the
    // next.
    const auto starts = [&](const vehicle_names_t& vehicles, const stops_t& stops = {{20, 10}}) {
        const convoihandle_t cnv = buy_convoy(depot(), vehicles);
        add_stops(*cnv->create_schedule(), stops);
        return depot()->start_convoi(cnv);
    };
    EXPECT_FALSE(depot()->start_convoi({}));
    // The same kind of vehicle is refused here just because its schedule has no stops.
    EXPECT_FALSE(starts({"Railbus"}, {}));
    EXPECT_FALSE(starts({"Steel Carriage"}));
    EXPECT_FALSE(starts({"Express Steam Engine"}));
    EXPECT_FALSE(starts({"Tender", "Railbus"}));
    // The engine has power but lacks its tender; with the tender in between, the same vehicles
    // start below.
    EXPECT_FALSE(starts({"Express Steam Engine", "Steel Carriage"}));
    EXPECT_FALSE(starts({"Express Electric"}));
    // The first stop is the depot's own tile, which must not prevent the start.
    EXPECT_TRUE(starts({"Express Steam Engine", "Tender", "Steel Carriage"}, {{5, 10}, {20, 10}}));
}

TEST_F(Depot, CopyUsesTheStockBeforeItBuys) {
    const convoihandle_t original = buy_convoy(depot(), {"Railbus", "Railbus", "Railbus"});
    original->set_name("Local");
    add_stops(*original->create_schedule(), {{20, 10}, {25, 10}});
    // This purchase and the next put two railbuses into stock. The copy needs three, so exactly
    // one has to be bought and the cash falls by one price.
    const money_t price = buy("Railbus")->get_besch()->get_price();
    buy("Railbus");
    const money_t cash_before = cash();

    const convoihandle_t twin = depot()->copy_convoi(original);
    EXPECT_EQ(cash_before - cash(), price);
    EXPECT_TRUE(stock().empty());
    EXPECT_EQ(twin->get_vehicle_count(), 3U);
    EXPECT_STREQ(twin->get_bare_name(), "Local");
    EXPECT_TRUE(twin->get_schedule()->matches(welt, original->get_schedule()));
}

TEST_F(Depot, VehiclesLoseValueEveryMonthWhetherSoldAloneOrCoupled) {
    vehikel_t* alone = buy("Railbus");
    const convoihandle_t coupled = buy_convoy(depot(), {"Railbus"});
    for (int month = 0; month < 12; ++month) {
        welt->new_month();
    }
    const money_t cash_before = cash();
    // One vehicle is sold from stock and the other by breaking up its convoy, where `true` asks
    // for the sale. Both have to fetch the same price.
    depot()->sell_vehicle(alone);
    depot()->disassemble_convoi(coupled, true);

    // Twelve month changes cost each vehicle 60201 of its price.
    EXPECT_EQ(cash() - cash_before, 2 * 1639799); // of 1700000 each
    EXPECT_FALSE(coupled.is_bound());
}

TEST_F(Depot, KeepsStockAndParkedConvoysAcrossSaving) {
    // With `false` the vehicles go into stock instead of being sold.
    depot()->disassemble_convoi(buy_convoy(depot(), {"Tank Engine", "Railbus"}), false);
    add_stops(*buy_convoy(depot(), {"Railbus"})->create_schedule(), {{5, 10}, {20, 10}});
    // An empty convoy is kept through saving, which makes two convoys after loading, and
    // disappears at the next month change.
    depot()->add_convoi();
    ASSERT_TRUE(save_and_reload());

    EXPECT_THAT(stock(), ElementsAre("Railbus", "Tank Engine"));
    ASSERT_EQ(depot()->get_convois().size(), 2U);
    // The first entry is the depot's own tile. Loading must not treat the parked convoy as having
    // arrived there, which would shorten its schedule.
    EXPECT_EQ(depot()->get_convois()[0]->get_schedule()->get_count(), 2) << "parking is no arrival";

    welt->new_month();
    EXPECT_EQ(depot()->get_convois().size(), 1U) << "the empty convoy is gone";
}

TEST_F(Depot, CannotBeRemovedWhileItHoldsVehicles) {
    vehikel_t* vehicle = buy("Railbus");
    // use_tool() gives the message of a refusal, or null when the tool has worked.
    EXPECT_THAT(use_tool(TOOL_REMOVER, {5, 10}), ::testing::HasSubstr("still vehicles"));
    depot()->sell_vehicle(vehicle);
    EXPECT_EQ(use_tool(TOOL_REMOVER, {5, 10}), nullptr);
    EXPECT_TRUE(depot_t::get_depot_list().empty());
}

TEST_F(Depot, NeighboursAreFoundInMapOrder) {
    build_track({3, 20}, {10, 20});
    depot_t* south = build_depot({3, 20}, "Train Depot");
    depot_t* east = build_depot({30, 10}, "Train Depot");
    const auto next = [&](const depot_t* from, bool forward) {
        return depot_t::find_depot(from->get_pos(), from->get_typ(), player(), forward);
    };
    // Rows are compared before columns: (5, 10), (30, 10), (3, 20). The southern depot comes last
    // although its x is the smallest, and the search does not wrap round from the last to the
    // first.
    EXPECT_EQ(next(depot(), true), east);
    EXPECT_EQ(next(east, true), south);
    EXPECT_EQ(next(south, true), nullptr);
    EXPECT_EQ(next(south, false), east);
}

} // namespace
