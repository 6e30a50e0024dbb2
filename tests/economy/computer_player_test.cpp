/*
 * Lets computer players loose on small worlds and checks what they plan, build and earn. The
 * fixture starts with a flat map; a test shapes the land, adds towns or factories, hires a player
 * into a slot and runs the world until a state or some revenue shows up. Some tests wait for one
 * state and then call step() or a builder method themselves, so that nothing else changes in
 * between. LineReview swaps the map for one with a timeline and feeds the company made-up line
 * figures.
 */
#include "besch/vehikel_besch.h"
#include "economy/economy_fixture.h"
#include "economy/player/ai_goods.h"
#include "economy/player/ai_passenger.h"
#include "economy/square_range.h"
#include "map/dings/zeiger.h"

namespace {

/// Longer than two of the longest pauses that a computer player makes.
constexpr auto PATIENCE = 4000s;

// TRUCKER and RAILWAY are both hired as GOODS_AI, so the slot number is what sets them apart: the
// tests expect trucks from slot 2 and trains from slot 7.
constexpr int TRUCKER = 2;
constexpr int BUS_COMPANY = 3;
constexpr int RAILWAY = 7;

class ComputerPlayers : public GameTest {
protected:
    ComputerPlayers() { new_flat_world(96, 96); }

    // A failed ASSERT in here ends this helper but not the test that called it. Tests that call a
    // player's methods directly use new_spieler without enable_ai instead.
    void hire(int slot, player_type_t type) const {
        welt->new_spieler(slot, type);
        ASSERT_TRUE(welt->get_player(slot)->enable_ai(true));
    }

    template <class Player>
    Player& ai(int slot) const {
        // The cast is unchecked, so Player must fit the type with which the slot was hired. The
        // player is looked up on each call; earns_through_reloads relies on this, as it must not
        // keep a reference across a reload.
        return static_cast<Player&>(*welt->get_player(slot));
    }

    /// Runs until the player has earned something; each time its state changes, the game is saved and loaded.
    template <class Player>
    bool earns_through_reloads(int slot) const {
        const auto has_earned = [&] { return ai<Player>(slot).get_account_year()[COST_REVENUE] > 0; };
        for (int changes = 0; changes < 60 && !has_earned(); ++changes) {
            const auto state = ai<Player>(slot).get_state();
            // The result is not needed: a wait that runs out just uses up one of the 60 rounds,
            // and the world is saved and loaded all the same.
            run_until([&] { return has_earned() || ai<Player>(slot).get_state() != state; }, PATIENCE);
            EXPECT_TRUE(save_and_reload());
        }
        // Asked again after the last reload, so the revenue has to survive saving as well.
        return has_earned();
    }

    int count_convoys(waytype_t waytype) const {
        // A convoy is counted by the waytype of its first vehicle.
        return static_cast<int>(std::ranges::count_if(
            welt->get_convoys(), [waytype](convoihandle_t cnv) { return cnv->front()->get_waytype() == waytype; }));
    }

    bool convoy_earns(waytype_t waytype) const {
        const auto has_earned = [waytype](convoihandle_t cnv) {
            return cnv->front()->get_waytype() == waytype && cnv->get_financial_history(0, CONVOI_REVENUE) > 0;
        };
        // Looks at the convoys' own books and not at the player's account, so money that a test
        // gives to the player cannot pass for earnings.
        return run_until([&] { return std::ranges::any_of(welt->get_convoys(), has_earned); }, 2 * PATIENCE);
    }

    /// Floods the columns between two x values from coast to coast, and leaves a low beach on either side.
    void dig_strait(int west, int east) const {
        // Lowers each grid point until it is no higher than the given height. The work happens in
        // the loop condition, and a point that cannot be lowered ends its loop instead of hanging
        // the test.
        const auto lower = [this](int from, int to, int height) {
            for (const koord point : square_range_t({from, 1}, {to, welt->get_max_y()})) {
                while (welt->get_grid_height(point) > height && welt->lower_grid_point(point) > 0) {
                }
            }
        };
        // The beach reaches three points further on both sides: for a strait from 36 to 60,
        // columns 33 to 63 go down to one above the water level, and then 36 to 60 to the water
        // level itself.
        lower(west - 3, east + 3, welt->get_water_level() + 1);
        lower(west, east, welt->get_water_level());
    }

    // Links the plant to the mine and answers the mine. Two tests close the mine by pointing the
    // remover at {15, 30}, so they must change along with its position.
    static fabrik_t* build_coal_chain() {
        fabrik_t* mine = build_factory("Coal Mine", {15, 30});
        build_factory("Coal Power Plant", {70, 45})->link_supplier(mine);
        return mine;
    }
};

TEST_F(ComputerPlayers, ThePassengerPlayerLinksTownsAndRunsTownBuses) {
    found_city({25, 40}, 4000);
    found_city({65, 50}, 4000);
    hire(BUS_COMPANY, player_type_t::PASSENGER_AI);
    EXPECT_TRUE(earns_through_reloads<ai_passenger_t>(BUS_COMPANY));
    // Revenue from a single line is not enough; the player must have opened at least two.
    EXPECT_GT(welt->get_player(BUS_COMPANY)->get_lines().get_lines().size(), 1U);
}

TEST_F(ComputerPlayers, ThePassengerPlayerWaitsForTownsAndForgetsThoseThatVanish) {
    hire(BUS_COMPANY, player_type_t::PASSENGER_AI);
    const auto reaches = [&](ai_passenger_t::state_t state) {
        return run_until([&] { return ai<ai_passenger_t>(BUS_COMPANY).get_state() == state; }, 4 * PATIENCE);
    };
    // With no town on the map the player must still go through its states and not get stuck
    // waiting for one.
    ASSERT_TRUE(reaches(ai_passenger_t::state_t::REVIEW_LINES));

    found_city({25, 40}, 200);
    stadt_t* doomed = found_city({65, 50}, 200);
    ASSERT_TRUE(reaches(ai_passenger_t::state_t::BUILD_BUS_LINK));
    // The town vanishes while a bus link is about to be built. Only one town is left then, so the
    // player has to drop the plan and pick anew without having bought a bus.
    welt->remove_city(doomed);
    ASSERT_TRUE(reaches(ai_passenger_t::state_t::PICK_TARGET));
    EXPECT_TRUE(welt->get_convoys().empty());
}

/// A bus line of the passenger player in 1975, when the Motor Bus is obsolete. With no town, it only tends this line.
class LineReview : public ComputerPlayers {
protected:
    // The base class has already made a map of 96 by 96; this one replaces it, because the
    // timeline and the year must be in the settings when the world is made.
    LineReview() {
        einstellungen_t settings = empty_map_settings(64, 64);
        settings.use_timeline = 1;
        settings.starting_year = 1975;
        new_flat_world(settings);
        hire(BUS_COMPANY, player_type_t::PASSENGER_AI);
        // open_line creates its line for the active player, so the company has to be active before
        // the line is opened.
        welt->change_active_player(BUS_COMPANY);
        service = build_service(waytype_t::ROAD, 10);
        // This also buys and starts one Motor Bus, so the fleet begins with one vehicle.
        line = open_line(service.depot, service.stops);
    }

    void add_bus() const {
        const convoihandle_t cnv = buy_convoy(service.depot, {"Motor Bus"});
        cnv->set_line(line);
        service.depot->start_convoi(cnv);
    }

    /// Lets the next review find these figures for the running month; answers the line's vehicles after it.
    std::vector<std::string> review(int64_t empty_seats, int64_t passengers, money_t profit = 0) const {
        ai_passenger_t& company = ai<ai_passenger_t>(BUS_COMPANY);
        EXPECT_TRUE(run_until([&] { return company.get_state() == ai_passenger_t::state_t::REVIEW_LINES; }, PATIENCE));
        for (const auto& [column, figure] :
             {std::pair{LINE_FREE_CAPACITY, empty_seats}, {LINE_TRANSPORTED, passengers}, {LINE_PROFIT, profit}}) {
            // book() adds to a column, so only the difference is booked: if 30 passengers are on
            // record and 90 are wanted, it books 60. Figures from earlier reviews or real trips
            // are thus overridden.
            line->book(figure - line->get_history(0, column), column);
        }
        // The review is triggered by hand right after the booking, before a moving bus can change
        // the figures. The two seconds that follow let the world carry out what the review
        // decided.
        company.step();
        run_for(2s);

        std::vector<std::string> vehicles;
        for (const convoihandle_t cnv : welt->get_convoys()) {
            EXPECT_EQ(cnv->get_line(), line);
            vehicles.emplace_back(cnv->front()->get_besch()->get_name());
        }
        return vehicles;
    }

    service_t service;
    linehandle_t line;
};

// Each pair adds up to 100, so the first figure is the percentage of empty seats. At 9 a bus is
// added and at 41 one is taken away, while 10 and 40 leave the fleet as it is. The last bus stays
// even when all seats are empty.
TEST_F(LineReview, TheFleetFollowsTheLoad) {
    EXPECT_EQ(review(10, 90).size(), 1U);
    EXPECT_EQ(review(9, 91).size(), 2U);
    EXPECT_EQ(review(40, 60).size(), 2U);
    EXPECT_EQ(review(41, 59).size(), 1U);
    EXPECT_EQ(review(100, 0).size(), 1U);

    // Once the last convoy is gone, the next review must delete the line itself. The line has to
    // exist until then, as review() books on it first.
    line->get_convoys().front()->self_destruct();
    run_for(2s);
    review(0, 0);
    EXPECT_FALSE(line.is_bound());
}

TEST_F(LineReview, ObsoleteBusesThatLoseMoneyAreReplacedSeatForSeat) {
    // Together with the bus from the constructor this makes three.
    add_bus();
    add_bus();
    EXPECT_THAT(review(20, 80, 0), testing::ElementsAre("Motor Bus", "Motor Bus", "Motor Bus"));
    // With 20 of 100 seats empty the load gives no reason to change the fleet, so the loss of 1
    // alone triggers the exchange. Two new vehicles take the place of three, as seats are matched
    // and not vehicles.
    EXPECT_THAT(review(20, 80, -1), testing::ElementsAre(testing::Ne("Motor Bus"), testing::Ne("Motor Bus")));
}

TEST_F(ComputerPlayers, TownsAcrossTheSeaGetAirports) {
    dig_strait(36, 60);
    found_city({18, 40}, 800);
    found_city({78, 50}, 800);
    hire(BUS_COMPANY, player_type_t::PASSENGER_AI);
    // The gift is booked as revenue, so earns_through_reloads would succeed at once here. That is
    // why the test asks for an aircraft that earns.
    welt->get_player(BUS_COMPANY)->add_to_account(cash(), COST_REVENUE);
    EXPECT_TRUE(convoy_earns(waytype_t::AIR));
}

TEST_F(ComputerPlayers, AFerryGetsDocksAndShuttleBuses) {
    dig_strait(36, 60);
    const stadt_t* west = found_city({22, 40}, 800);
    const stadt_t* east = found_city({74, 50}, 800);
    // The player is created without enable_ai and told to build the ferry, so the test need not
    // wait until it chooses one.
    welt->new_spieler(BUS_COMPANY, player_type_t::PASSENGER_AI);
    ASSERT_TRUE(ai<ai_passenger_t>(BUS_COMPANY).create_ferry_connection(west, east->get_pos()));
    EXPECT_GE(count_convoys(waytype_t::ROAD), 1);

    // The ferry waits for a load at the far end.
    const convoihandle_t ferry = welt->get_convoys()[0];
    // Finds the halt at an entry of the ferry's schedule. The first convoy in the world's list is
    // taken to be the ferry, so it must be bought before the shuttle buses.
    const auto dock = [&](unsigned stop) {
        return haltestelle_t::halt_at(welt, ferry->get_schedule()->get_entry(stop).pos, ferry->get_owner());
    };
    send_passengers(dock(1), dock(0), ferry->front()->get_besch()->get_capacity());
    EXPECT_TRUE(convoy_earns(waytype_t::WATER));
}

TEST_F(ComputerPlayers, TheRoadHaulierRunsTrucks) {
    build_coal_chain();
    hire(TRUCKER, player_type_t::GOODS_AI);
    EXPECT_TRUE(earns_through_reloads<ai_goods_t>(TRUCKER));
    EXPECT_GE(count_convoys(waytype_t::ROAD), 2);
}

TEST_F(ComputerPlayers, ALinkIsChosenOnlyWhenItsSupplierIsMoreThanThreeQuartersFull) {
    // Each round gets a new world, so that the player of the first round and its choices cannot
    // affect the second.
    for (const auto& [extra, next] :
         {std::pair{0, ai_goods_t::state_t::REVIEW_CONVOYS}, {1, ai_goods_t::state_t::RATE_LINK}}) {
        new_flat_world(96, 96);
        const fabrik_t* mine = build_coal_chain();
        hire(TRUCKER, player_type_t::GOODS_AI);
        ai_goods_t& haulier = ai<ai_goods_t>(TRUCKER);
        ASSERT_TRUE(run_until([&] { return haulier.get_state() == ai_goods_t::state_t::PICK_LINK; }, PATIENCE));

        // Nothing but the mine's production sets its store.
        auto& coal = const_cast<factory_stock_t&>(mine->get_outputs().front());
        // Without a remainder, max / 4 * 3 is exactly three quarters. With a store of 400, for
        // example, 300 must be passed over and 301 chosen.
        ASSERT_EQ(coal.max % 4, 0);
        coal.amount = coal.max / 4 * 3 + extra;
        haulier.step();
        EXPECT_EQ(haulier.get_state(), next) << "three quarters and " << extra;
    }
}

TEST_F(ComputerPlayers, TheRailwayRunsATrainAndTakesUpTheLineWhenItsMineCloses) {
    build_coal_chain();
    hire(RAILWAY, player_type_t::GOODS_AI);
    ASSERT_TRUE(earns_through_reloads<ai_goods_t>(RAILWAY));
    ASSERT_EQ(count_convoys(waytype_t::TRACK), 1);
    EXPECT_GE(welt->get_convoys()[0]->get_vehicle_count(), 4U);

    // The factories belong to the public player, so it has to be the active one to remove the
    // mine.
    welt->change_active_player(PLAYER_PUBLIC);
    build_with(TOOL_REMOVER, "", {15, 30});
    EXPECT_TRUE(run_until([&] { return welt->get_convoys().empty(); }, 4 * PATIENCE));
    EXPECT_TRUE(welt->get_player(RAILWAY)->get_halts().empty());
}

TEST_F(ComputerPlayers, OilFromTheSeaComesByShipAndGoesOnByLand) {
    for (const auto& [slot, land_link] : {std::pair{TRUCKER, waytype_t::ROAD}, {RAILWAY, waytype_t::TRACK}}) {
        new_flat_world(96, 96);
        // The rig at column 16 stands in the water between 10 and 36. The refinery at column 70 is
        // far from the shore, so a ship alone cannot supply it.
        dig_strait(10, 36);
        fabrik_t* refinery = build_factory("Refinery", {70, 45});
        refinery->link_supplier(build_factory("Oil Rig", {16, 40}));
        build_factory("Filling Station", {80, 70})->link_supplier(refinery);
        hire(slot, player_type_t::GOODS_AI);
        EXPECT_TRUE(convoy_earns(waytype_t::WATER));
        EXPECT_TRUE(convoy_earns(land_link));
    }
}

TEST_F(ComputerPlayers, APlanForAFactoryThatClosesIsDroppedWithItsMarkers) {
    build_coal_chain();
    hire(RAILWAY, player_type_t::GOODS_AI);
    ASSERT_TRUE(
        run_until([&] { return ai<ai_goods_t>(RAILWAY).get_state() == ai_goods_t::state_t::BUILD_RAIL; }, PATIENCE));
    welt->change_active_player(PLAYER_PUBLIC);
    build_with(TOOL_REMOVER, "", {15, 30});
    // The player still holds its plan when the map turns. Positions that did not turn with it
    // would leave markers behind on other tiles.
    welt->rotate90();
    run_for(60s);
    for (const koord pos : square_range_t::of_size({0, 0}, welt->get_size())) {
        EXPECT_EQ(welt->top_ground_at(pos)->find<zeiger_t>(), nullptr);
        EXPECT_FALSE(welt->top_ground_at(pos)->has_ways());
    }
}

TEST_F(ComputerPlayers, ALinkThatCannotBeBuiltIsRefusedUntilTheNewYear) {
    // The water lies between the mine at column 15 and the plant at column 70, so a road cannot
    // join them.
    dig_strait(30, 60);
    build_coal_chain();
    hire(TRUCKER, player_type_t::GOODS_AI);
    ai_goods_t& haulier = ai<ai_goods_t>(TRUCKER);
    using enum ai_goods_t::state_t;
    // Waits for the start of a round first, or the RATE_LINK of the round before would be taken
    // for a new plan.
    const auto next_round_has_a_plan = [&] {
        run_until([&] { return haulier.get_state() == PICK_ROOT; }, PATIENCE);
        run_until([&] { return haulier.get_state() == RATE_LINK || haulier.get_state() == REVIEW_CONVOYS; }, PATIENCE);
        return haulier.get_state() == RATE_LINK;
    };
    EXPECT_TRUE(next_round_has_a_plan());
    EXPECT_FALSE(next_round_has_a_plan());
    // Called directly, as the test does not run long enough to count on a real new year.
    haulier.new_year();
    EXPECT_TRUE(next_round_has_a_plan());
    EXPECT_TRUE(welt->get_convoys().empty());
}

TEST_F(ComputerPlayers, TheHeadquartersNeedsAHaltAndSpareMoneyAndThenGrowsLevelByLevel) {
    const stadt_t* town = found_city({40, 40}, 400);
    welt->new_spieler(TRUCKER, player_type_t::GOODS_AI);
    welt->change_active_player(TRUCKER);
    ai_t& company = ai<ai_t>(TRUCKER);
    EXPECT_FALSE(company.built_update_headquarter());
    company.add_to_account(100 * cash(), COST_REVENUE);
    // The money is there now but a halt is still missing. The service built below supplies it, and
    // then one level is added per call until the third.
    EXPECT_FALSE(company.built_update_headquarter());

    build_service(waytype_t::ROAD, 10);
    for (int32_t level = 1; level <= 3; ++level) {
        ASSERT_TRUE(company.built_update_headquarter());
        ASSERT_EQ(company.get_hq_level(), level);
        EXPECT_LT(koord::manhattan_distance(company.get_hq_pos(), town->get_pos()), 20);
    }
    EXPECT_FALSE(company.built_update_headquarter());
}

TEST_F(ComputerPlayers, LeftAloneOnAnOrdinaryMapAllOfThemMakeAProfit) {
    einstellungen_t settings = empty_map_settings(160, 160);
    settings.city_count = 6;
    settings.factory_chain_count = 5;
    settings.river_number = 4;
    settings.use_timeline = 1;
    new_world(settings);
    hire(TRUCKER, player_type_t::GOODS_AI);
    hire(BUS_COMPANY, player_type_t::PASSENGER_AI);
    hire(RAILWAY, player_type_t::GOODS_AI);

    run_months(24);
    for (const int slot : {TRUCKER, BUS_COMPANY, RAILWAY}) {
        // Index 1 is the year before the running one, so the test does not judge a year that has
        // just begun.
        EXPECT_GT(welt->get_player(slot)->get_account_year().at(1, COST_OPS_PROFIT), 0) << "player " << slot;
    }
}

} // namespace
