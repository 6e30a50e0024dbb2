/*
 * Checks how factories produce, store, report their status and ship goods. The first tests drive a
 * single factory by calling step() with a chosen time and reading its stocks, which are kept in
 * fractions of a delivered unit, factory_stock_t::UNIT to one. CoalRun sets a mine, two power
 * plants and a lorry line along a road and calls verteile_waren itself, so that the goods reaching
 * the loading bay can be counted before the lorry moves. Where a delivery is the point, the world
 * runs until the goods arrive.
 */
#include "besch/fabrik_besch.h"
#include "display/colors.h"
#include "economy/economy_fixture.h"
#include "map/dings/field.h"

namespace {

using testing::ElementsAre;

// A factory collects time and works once it has more than this, so a step of exactly 1024 ms
// produces nothing yet.
constexpr uint32_t TICK_MS = 1024;

TEST_F(FlatWorld, AMineStartsNearlyFullAndNeverOverflows) {
    fabrik_t* mine = build_factory("Coal Mine", {20, 20});
    const factory_stock_t& store = mine->get_outputs().front();
    const int32_t start = store.amount;
    EXPECT_EQ(start, store.max - 16 * factory_stock_t::UNIT);

    mine->step(TICK_MS);
    EXPECT_EQ(store.amount, start);
    mine->step(1);
    EXPECT_GT(store.amount, start);
    // Far more time than the 16 missing units need. Production must stop short of the maximum, and
    // without a halt the mine still counts as inactive and not as choked.
    for (int i = 0; i < 1000; ++i) {
        mine->step(20 * TICK_MS);
    }
    EXPECT_LT(store.amount, store.max);
    EXPECT_EQ(mine->get_status(), factory_status_t::INACTIVE);
}

TEST_F(FlatWorld, ProductionNeedsEveryInputAndDoublesWithPower) {
    fabrik_t* mill = build_factory("Steel Mill", {20, 20});
    const factory_stock_t& steel = mill->get_outputs().front();
    mill->liefere_an(good("Iron Ore"), 100);
    mill->step(TICK_MS + 1);
    EXPECT_EQ(steel.amount, 0);

    mill->liefere_an(good("Coal"), 100);
    // The first step left 1 ms over, so another 1024 ms is enough for one more round of work.
    mill->step(TICK_MS);
    const int32_t plain_rate = steel.amount;
    EXPECT_EQ(plain_rate, 4 * mill->get_base_production());
    // Inputs are used up one for one: the ore shrinks by the amount of steel made.
    EXPECT_EQ(mill->find_input(good("Iron Ore"))->amount, 100 * factory_stock_t::UNIT - plain_rate);

    // The power has to be there before the step that uses it. Steel also holds the output of the
    // round before, so that is subtracted below to get the powered round alone.
    mill->add_power(mill->get_base_production() * TICK_MS);
    mill->step(TICK_MS);
    EXPECT_EQ(mill->get_production_factor(), 32U);
    EXPECT_NEAR(steel.amount - plain_rate, 2 * plain_rate, plain_rate / 100);

    mill->set_base_production(0);
    mill->step(TICK_MS);
    EXPECT_FALSE(mill->is_currently_producing());
}

TEST_F(FlatWorld, DeliveriesBeyondTheLimitAreLostAndForeignGoodsRefused) {
    fabrik_t* plant = build_factory("Coal Power Plant", {20, 20});
    EXPECT_EQ(plant->liefere_an(good("Grain"), 5), -1);
    plant->liefere_an(good("Coal"), 14994);
    plant->liefere_an(good("Coal"), 5);
    // 14994 and 5 make 14999, and another 5 would pass the limit. The delivery is then lost as a
    // whole, not cut to fit, yet the answer is still 5; only goods that the plant does not use
    // give -1.
    EXPECT_EQ(plant->liefere_an(good("Coal"), 5), 5);
    EXPECT_EQ(plant->get_input_amount(good("Coal")), 14999);
}

TEST_F(RoadWorld, TheStatusTellsAnIdleFactoryFromAStarvedOrChokedOne) {
    using enum factory_status_t;
    // Deliveries add up over the calls, and an amount of 0 just refreshes the status.
    const auto status_after = [](fabrik_t* factory, const char* input, int32_t amount) {
        factory->liefere_an(good(input), amount);
        factory->update_status();
        return factory->get_status();
    };
    fabrik_t* plant = build_factory("Coal Power Plant", {10, ROW + 1});
    fabrik_t* mill = build_factory("Steel Mill", {30, ROW + 1});
    EXPECT_EQ(status_after(plant, "Coal", 0), INACTIVE);
    EXPECT_EQ(status_after(mill, "Coal", 0), INACTIVE);

    // Without a halt both factories are inactive whatever they lack. From here on stock counts:
    // the plant is bad when empty, good with 10 and bad again when overfull, while the mill needs
    // both inputs for medium and some output for good.
    build_stop({10, ROW}, "Loading Bay");
    build_stop({30, ROW}, "Loading Bay");
    EXPECT_EQ(status_after(plant, "Coal", 0), BAD);
    EXPECT_EQ(status_after(plant, "Coal", 10), GOOD);
    EXPECT_EQ(status_after(plant, "Coal", 5000), BAD);
    EXPECT_EQ(status_after(mill, "Coal", 10), BAD);
    EXPECT_EQ(status_after(mill, "Iron Ore", 10), MEDIUM);
    mill->step(TICK_MS + 1);
    EXPECT_EQ(mill->get_status(), GOOD);
}

TEST_F(FlatWorld, FieldsComeAndGoWithTheirFarm) {
    const fabrik_t* farm = build_factory("Grain Farm", {20, 20});
    const uint32_t production = farm->get_base_production();
    // A copy, because the farm is gone by the time the list is used. After the reload the farm is
    // looked up again by its position for the same reason.
    const vector_tpl<koord> fields = farm->get_fields();
    ASSERT_EQ(fields.get_count(), farm->get_besch()->get_field()->get_min_fields());

    ASSERT_TRUE(save_and_reload());
    EXPECT_EQ(fabrik_t::get_fab(welt, {20, 20})->get_base_production(), production);
    EXPECT_NE(welt->top_ground_at(fields.back())->find<field_t>(), nullptr);

    welt->change_active_player(PLAYER_PUBLIC);
    build_with(TOOL_REMOVER, "", {20, 20});
    for (const koord field : fields) {
        EXPECT_TRUE(welt->top_ground_at(field)->is_natural());
    }
}

/// A mine with a loading bay of 32 units, from which a lorry serves two power plants.
class CoalRun : public RoadWorld {
protected:
    CoalRun() {
        // The order of these calls does not decide the order of the list: after a turn of the map,
        // the mine is still expected to name the near plant first.
        mine->add_consumer(FAR);
        mine->add_consumer(NEAR);
        build_stop({30, ROW}, "Loading Bay");
        build_stop({50, ROW}, "Loading Bay");
        open_line(depot, {{10, ROW}, {30, ROW}, {50, ROW}}, "Light Tipper Lorry");
    }

    // Puts goods straight into the bay without taking them from the mine, so a test can choose how
    // crowded it is.
    void let_wait(koord target, uint32_t amount) const { bay->add_waiting_packet({coal, amount, target}); }
    int32_t waiting_for(koord target) const { return bay->waiting_to_target(coal, target); }

    static constexpr koord NEAR{30, ROW + 1};
    static constexpr koord FAR{50, ROW + 1};

    // These members are built in the order of their declaration, and before the constructor's body
    // links the factories and opens the line.
    const ware_besch_t* const coal = good("Coal");
    fabrik_t* const mine = build_factory("Coal Mine", {10, ROW + 1});
    fabrik_t* const near_plant = build_factory("Coal Power Plant", NEAR);
    fabrik_t* const far_plant = build_factory("Coal Power Plant", FAR);
    const halthandle_t bay = build_stop({10, ROW}, "Loading Bay");
};

TEST_F(CoalRun, AShipmentGoesToTheConsumerWithTheLeastWaitingAndFitsTheRoom) {
    let_wait(FAR, 27);
    const int32_t stock = mine->get_output_amount(coal);
    mine->verteile_waren(0);
    // With 27 of 32 units taken there is room for 5, and a shipment may go 9 beyond that. The 14
    // go to the plant with nothing waiting. The bay then holds 41, so the second call adds
    // nothing.
    EXPECT_EQ(waiting_for(NEAR), 5 + 9);
    EXPECT_EQ(mine->get_output_amount(coal), stock - 14);

    mine->verteile_waren(0);
    EXPECT_EQ(bay->get_ware_summe(coal), 27 + 14);
    EXPECT_EQ(bay->get_status_colour(), COLOR_RED);
}

TEST_F(CoalRun, AtAnOverfullHaltAnUnservedConsumerDisplacesAnothersGoods) {
    let_wait(FAR, 35);
    mine->verteile_waren(0);
    // The bay is over its 32 units already, but nothing waits for the near plant. The far plant's
    // goods give up 4 and the near plant gets 14, which brings the bay from 35 to 45.
    EXPECT_EQ(waiting_for(FAR), 35 - 4);
    EXPECT_EQ(waiting_for(NEAR), 10 + 4);
}

TEST_F(CoalRun, FullConsumersAreServedOnlyWithoutJustInTime) {
    // 5000 units are more than either plant wants to hold. The setting is read on each call, so
    // switching it off lets the same full plants be served.
    near_plant->liefere_an(coal, 5000);
    far_plant->liefere_an(coal, 5000);
    welt->get_settings().just_in_time = true;
    mine->verteile_waren(0);
    EXPECT_EQ(bay->get_ware_summe(coal), 0);
    welt->get_settings().just_in_time = false;
    mine->verteile_waren(0);
    EXPECT_GT(bay->get_ware_summe(coal), 0);
}

TEST_F(CoalRun, LinksAndWaitingGoodsFollowATurnOfTheMap) {
    mine->verteile_waren(0);
    welt->rotate90();
    const koord near_pos = near_plant->get_pos().get_2d();
    const koord far_pos = far_plant->get_pos().get_2d();
    // A turn maps row y to column SIZE - 1 - y. The plant covers rows 11 and 12, and its position
    // is its lowest corner, so row 12 gives the new column.
    EXPECT_EQ(near_pos, koord(SIZE - 1 - (ROW + 2), 30));
    EXPECT_THAT(mine->get_consumers(), ElementsAre(near_pos, far_pos));
    EXPECT_THAT(far_plant->get_suppliers(), ElementsAre(mine->get_pos().get_2d()));
    EXPECT_GT(waiting_for(far_pos), 0);
    EXPECT_TRUE(run_until([&] { return far_plant->get_input_amount(coal) > 0; }, 600s));
}

TEST_F(RoadWorld, AChainOfThreeStagesDeliversToItsEndConsumer) {
    fabrik_t* camp = build_factory("Logging Camp", {10, ROW + 1});
    fabrik_t* sawmill = build_factory("Sawmill", {25, ROW + 1});
    fabrik_t* yard = build_factory("Builders' Yard", {40, ROW + 1});
    ASSERT_TRUE(sawmill->link_supplier(camp));
    ASSERT_TRUE(yard->link_supplier(sawmill));
    // The yard has no use for what the camp makes, so this link is refused.
    EXPECT_FALSE(yard->link_supplier(camp));
    for (const int x : {10, 25, 40}) {
        build_stop({x, ROW}, "Loading Bay");
    }
    open_line(depot, {{10, ROW}, {25, ROW}, {40, ROW}}, "Light Flatbed Lorry");
    EXPECT_TRUE(run_until([&] { return yard->get_input_amount(good("Planks")) > 0; }, 1200s));
}

} // namespace
