/*
 * Builds factories and supply chains on a flat 128 by 128 map and checks their links, prices,
 * saving and removal. The fixture's place() sets a single factory and returns it; supply() then
 * asks the builder for the producers it lacks, with 0 meaning that an existing one was enough. Two
 * tests load factories of their own into a child process and report back through its exit code.
 */
#include "construction/building_site.h"

#include "construction/bauer/fabrikbauer.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"

namespace {

class Industry : public BuildingSite {
protected:
    Industry() { new_flat_world(128, 128); }

    fabrik_t* place(const std::string& name, koord square, int production = 100) const {
        // The parameter is the digits 10, the production, a comma and the name, so the default
        // gives "10100,Coal Mine".
        build_with(TOOL_BUILD_FACTORY, "10" + std::to_string(production) + "," + name, square);
        return fabrik_t::get_fab(welt, square);
    }

    int supply(fabrik_t* consumer) const {
        return fabrikbauer_t::baue_hierarchie(welt, 0, consumer, welt->get_public_player());
    }
};

TEST_F(Industry, ChainSuppliesEveryInputAndIsPaidByTheFactory) {
    const money_t price = price_of([] { build_with(TOOL_LAND_CHAIN, "1#100,Machine Works", {60, 60}); });
    EXPECT_GE(welt->get_factories().get_count(), 4U);
    // price_of counts money spent as positive while the cost settings are negative amounts, hence
    // the minus sign.
    EXPECT_EQ(price, -settings().cost_multiply_found_industry * welt->get_factories().get_count());
    for (const fabrik_t* factory : welt->get_factories()) {
        EXPECT_GE(factory->get_suppliers().get_count(), factory->get_inputs().size()) << factory->get_name();
    }
}

TEST_F(Industry, OnlyAProducerMoreThanSixSquaresAwayIsReused) {
    // The huge output keeps the mine from being passed over as too busy, which leaves distance as
    // the deciding factor: 67 - 60 = 7 squares is far enough, 60 - 54 = 6 is not.
    const fabrik_t* const mine = place("Coal Mine", {60, 60}, 100000);
    EXPECT_EQ(supply(place("Coal Power Plant", {67, 60})), 0);
    EXPECT_GT(supply(place("Coal Power Plant", {54, 60})), 0);
    EXPECT_THAT(mine->get_consumers(), testing::ElementsAre(koord(67, 60)));
}

TEST_F(Industry, ABusyProducerIsSharedAndItsCustomersGetTheNewOneInReturn) {
    // At 100 percent the cross-connection does not depend on chance.
    welt->get_settings().crossconnect_factories_percentage = 100;
    // An output of 4 against plants of 400 makes the mine too small for a second customer, so
    // supply() has to build a further producer although this one is shared too.
    const fabrik_t* const mine = place("Coal Mine", {60, 60}, 4);
    fabrik_t* const first = place("Coal Power Plant", {80, 60}, 400);
    // The first plant is linked by hand so that its one supplier is known; a second can then come
    // only from the cross-connection.
    build_with(TOOL_LINK_FACTORY, "", {80, 60}, {60, 60});
    ASSERT_GT(supply(place("Coal Power Plant", {40, 60}, 400)), 0);
    EXPECT_EQ(mine->get_consumers().get_count(), 2U);
    EXPECT_GT(first->get_suppliers().get_count(), 1U);
}

TEST_F(Industry, AChainThatRunsInACircleEnds) {
    // Each needs twice what the other gives.
    const auto factory = [](const char* name, const char* input, const char* output) {
        return node("FACT", version(2).u16({0, 100, 0, 1, 0, 1, 1, 0}),
                    {building_node(name, building_subtype_t::FACTORY, {1, 1}, 1), reference("FSMO", ""),
                     node("FSUP", bytes_t().u16({100, 0, 512, 0}), {reference("GOOD", input)}),
                     node("FPRO", version(1).u16({100, 256}), {reference("GOOD", output)})});
    };
    const auto good = [](const char* name) { return node("GOOD", version(1).u16({1, 0, 0}), {text(name)}); };
    // Returns the number of factories, or 0 if the chain cannot rotate, so that a single exit code
    // of 3 proves both that building came to an end with three factories and that the rotation
    // check got out of the circle.
    const auto count_chain = [&] {
        load_objects(
            {good("Hens"), good("Eggs"), factory("Coop", "Hens", "Eggs"), factory("Hatchery", "Eggs", "Hens")});
        build_with(TOOL_LAND_CHAIN, "10100,Coop", {60, 60});
        const bool can_rotate = fabrikbauer_t::can_chain_rotate(fabrikbauer_t::get_fabesch("Coop"));
        return can_rotate ? static_cast<int>(welt->get_factories().get_count()) : 0;
    };
    // In a process of its own, since goods cannot be unloaded.
    EXPECT_EXIT(std::_Exit(count_chain()), testing::ExitedWithCode(3), "");
}

TEST_F(Industry, AChainThatCannotTurnIsBuiltSoThatTheGameCanStillBeSaved) {
    // Three squares by one, in a single layout.
    const auto factory = [](const char* name, int inputs, const bytes_t& store) {
        return node("FACT", version(2).u16({0, 100, 0, 1, 0, inputs, 1 - inputs, 0}),
                    {building_node(name, building_subtype_t::FACTORY, {3, 1}, 1, true), reference("FSMO", ""), store});
    };
    const auto play = [&] {
        load_objects(
            {node("GOOD", version(1).u16({1, 0, 0}), {text("Hemp")}),
             factory("Ropewalk", 1, node("FSUP", bytes_t().u16({100, 1, 256, 0}), {reference("GOOD", "Hemp")})),
             factory("Hemp Shed", 0, node("FPRO", version(1).u16({100, 256}), {reference("GOOD", "Hemp")}))});
        // The sides differ, so a turn also swaps the map's size: it is 96 by 128 afterwards, and
        // (60, 70) below lies inside it.
        new_flat_world(128, 96);
        place("Hemp Shed", {20, 20});
        build_road({19, 19}, {23, 19});
        welt->rotate90();
        // The shed has no layout for the turned map, which is what blocks saving here.
        EXPECT_TRUE(welt->cannot_save());

        build_with(TOOL_LAND_CHAIN, "10100,Ropewalk", {60, 70});
        // Still the one turn made above, so the chain was built without leaving the map in another
        // orientation.
        EXPECT_EQ(settings().map_turns, 1);
        const fabrik_t* const ropewalk = fabrik_t::get_fab(welt, {60, 70});
        ASSERT_NE(ropewalk, nullptr);
        EXPECT_FALSE(ropewalk->get_suppliers().empty());
        const uint32_t factories = welt->get_factories().get_count();

        ASSERT_TRUE(save_and_reload());
        EXPECT_EQ(welt->get_factories().get_count(), factories);
        // The road from x = 19 to 23 has five squares, and it has to survive the turn, the
        // building and the reload.
        EXPECT_EQ(count_grounds([](const grund_t* ground) { return ground->has_ways(); }), 5);
        // A factory covers three squares with one building object on each, so a lost or doubled
        // piece shows in the total.
        EXPECT_EQ(count_with(ding_t::typ::BUILDING), 3 * static_cast<int>(factories));
        for (const fabrik_t* loaded : welt->get_factories()) {
            // A factory with inputs must have found its suppliers again after loading, and one
            // without must have gained none.
            EXPECT_EQ(loaded->get_suppliers().empty(), loaded->get_inputs().empty());
        }
    };
    // Failed expectations in the child process do not reach the parent, so HasFailure() turns them
    // into exit code 1. An ASSERT in play() merely leaves the lambda, and this still catches it.
    EXPECT_EXIT((play(), std::_Exit(HasFailure())), testing::ExitedWithCode(0), "");
}

TEST_F(Industry, GrowthCompletesTheNewestChainBeforeItBeginsAnother) {
    // place() does not look for suppliers, so the plant is an unfinished chain that growth has to
    // pick up first.
    const fabrik_t* const plant = place("Coal Power Plant", {60, 60});
    EXPECT_GT(fabrikbauer_t::increase_industry_density(welt, true), 0);
    EXPECT_FALSE(plant->get_suppliers().empty());
}

TEST_F(Industry, CityFactoryStandsBesideARoadAndNeedsACity) {
    EXPECT_STREQ(use_tool(TOOL_CITY_CHAIN, "1#100,Market Hall", {60, 60}), refusal::UNSUITABLE_GROUND);
    welt->change_active_player(PLAYER_PUBLIC);
    build_with(TOOL_ADD_CITY, "", {40, 40});
    // The click at (90, 90) is 100 squares from the city, yet the factory has to end up within 15
    // of it: the builder chooses the site, not the pointer.
    build_with(TOOL_CITY_CHAIN, "1#100,Market Hall", {90, 90});
    EXPECT_LT(koord::manhattan_distance(welt->get_factories().back()->get_pos().get_2d(), {40, 40}), 15);
}

TEST_F(Industry, RemovedFactoryTakesItsTransformerItsSeaHaltAndALinkInProgressAlong) {
    // The land is lowered to the water level because the rig stands at sea; it brings the one halt
    // counted below.
    shape_land({20, 20}, {35, 35}, welt->get_water_level());
    place("Oil Rig", {26, 26});
    place("Coal Mine", {60, 60});
    place("Coal Power Plant", {80, 60});
    EXPECT_EQ(haltestelle_t::get_alle_haltestellen().get_count(), 1U);
    EXPECT_STREQ(use_tool(TOOL_TRANSFORMER, {50, 50}), "Transformer only next to factory!");
    build_with(TOOL_TRANSFORMER, "", {59, 60});

    werkzeug_t& link = *werkzeug_t::general_tools[TOOL_LINK_FACTORY];
    // The first click of a link, on the mine. The mine is removed before the second click, so the
    // tool must not build on a factory that is gone.
    link.work(welt, player(), {60, 60, 0});
    welt->change_active_player(PLAYER_PUBLIC);
    // (61, 61) is another square of the mine placed at (60, 60); removal has to work from there as
    // well.
    build_with(TOOL_REMOVER, "", {61, 61});
    build_with(TOOL_REMOVER, "", {26, 26});
    link.work(welt, player(), {80, 60, 0});
    link.exit(welt, player());

    EXPECT_EQ(welt->get_factories().get_count(), 1U);
    // Neither count can be negative, so a sum of 0 means that both the transformer and the link's
    // marker are gone.
    EXPECT_EQ(count_with(ding_t::typ::POWER_CONSUMER) + count_with(ding_t::typ::CURSOR), 0);
    EXPECT_TRUE(haltestelle_t::get_alle_haltestellen().empty());
}

TEST_F(Industry, StopOnAnElevatedWayOverAFactoryTakesItsHaltAlong) {
    place("Coal Mine", {60, 60});
    build_with(TOOL_WAY, "Elevated Monorail", {56, 60}, {64, 60});
    build_stop({60, 60, 1}, "Monorail Station");
    ASSERT_EQ(haltestelle_t::get_alle_haltestellen().get_count(), 1U);

    build_with(TOOL_REMOVER, "", {60, 60, 1});
    EXPECT_TRUE(haltestelle_t::get_alle_haltestellen().empty());
    // The remover was aimed at height 1, so the mine on the ground below has to stay.
    EXPECT_NE(fabrik_t::get_fab(welt, {60, 60}), nullptr);
}

} // namespace
