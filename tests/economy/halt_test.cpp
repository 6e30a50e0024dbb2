/*
 * Checks how halts connect, route, hold and release goods, and how they are named, handed over and
 * removed. In BusNetwork one line joins the first three stops, and the fourth is cut off until
 * open_feeder links it to the second, so a trip from first to fourth needs one change. A packet is
 * planned first, which writes the next and the final halt into it, and is then left at the halt
 * until a vehicle fetches it. The tests on RoadWorld build their own halts and look at tiles,
 * money and names.
 */
#include <set>

#include "besch/ware_besch.h"
#include "display/colors.h"
#include "economy/economy_fixture.h"
#include "foundation/dataobj/translator.h"

namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr uint8_t PEOPLE = ware_t::INDEX_PASSENGERS;

// The packet knows just its target position; its next and final halt are filled in by
// plan_goods_route.
ware_t passengers_to(halthandle_t halt, uint32_t amount = 1) {
    return {warenbauer_t::passengers, amount, halt->get_init_pos()};
}

/// One line calls at the first three stops; nothing calls at the fourth.
class BusNetwork : public RoadWorld {
protected:
    void open_feeder() const { open_line(depot, {{20, ROW}, {40, ROW}}); }

    // starte_mit_route relies on the route that the planning has just written into the packet.
    // Tests that want goods without a route use add_waiting_packet instead.
    void let_wait(halthandle_t halt, ware_t packet) const {
        ASSERT_EQ(halt->plan_goods_route(packet), goods_route_t::FOUND);
        halt->starte_mit_route(packet);
    }

    // The stops are declared before the line because open_line settles the halts at once, and the
    // connections can only be found between stops that already stand.
    const halthandle_t first = build_stop({10, ROW});
    const halthandle_t second = build_stop({20, ROW});
    const halthandle_t third = build_stop({30, ROW});
    const halthandle_t fourth = build_stop({40, ROW});
    const linehandle_t line = open_line(depot, {{10, ROW}, {20, ROW}, {30, ROW}});
};

TEST_F(BusNetwork, ConnectionsWeighFivePerHaltOrWhatTheLineNameSays) {
    EXPECT_THAT(first->get_connections(PEOPLE), ElementsAre(second, third));
    EXPECT_THAT(first->get_connection_hops(PEOPLE), ElementsAre(1, 2));
    EXPECT_THAT(first->get_connection_weights(PEOPLE), ElementsAre(5, 10));
    EXPECT_EQ(first->get_transfer_count(PEOPLE), 1);

    // The number in brackets replaces the usual 5 per halt, so one and two halts weigh 2 and 4.
    // Weights are worked out when connections are collected, hence the call that follows.
    line->set_name("[2] Express");
    first->collect_served_halts();
    EXPECT_THAT(first->get_connection_weights(PEOPLE), ElementsAre(2, 4));
}

TEST_F(BusNetwork, RoutesChangeLinesAndAvoidOvercrowdedTransfers) {
    ware_t packet = passengers_to(fourth);
    EXPECT_EQ(first->plan_goods_route(packet), goods_route_t::NO_ROUTE);

    open_feeder();
    koord last_transfer;
    // More searches than the visit marks can count.
    for (int i = 0; i < 300; ++i) {
        // The last argument makes the search avoid overcrowded transfers. There is one change on
        // this trip, so the next halt and the last transfer are both the second stop.
        ASSERT_EQ(first->plan_goods_route(packet, &last_transfer, true), goods_route_t::FOUND);
    }
    EXPECT_EQ(packet.next_halt, second);
    EXPECT_EQ(packet.final_halt, fourth);
    EXPECT_EQ(last_transfer, second->get_init_pos());

    let_wait(second, passengers_to(third, 1000));
    // The search goes by the halt's stored status, so the 1000 waiting passengers matter only
    // after this update.
    second->update_status();
    EXPECT_EQ(first->plan_goods_route(packet, nullptr, true), goods_route_t::OVERCROWDED);
    EXPECT_EQ(first->plan_goods_route(packet), goods_route_t::FOUND);

    welt->get_settings().max_transfers = 0;
    EXPECT_EQ(first->plan_goods_route(packet), goods_route_t::NO_ROUTE);
    // A failed search must also clear the final halt that the successful one before it wrote into
    // the packet.
    EXPECT_FALSE(packet.final_halt.is_bound());
}

TEST_F(BusNetwork, PassengersChangeBusesToReachTheirGoal) {
    open_feeder();
    let_wait(first, passengers_to(fourth, 12));
    EXPECT_TRUE(run_until([&] { return player()->get_account_year()[COST_PAX_DELIVERED] == 12; }, 600s));
    // The passengers count as departing from the second stop too, which shows that they changed
    // there and were not carried through.
    EXPECT_EQ(second->get_history()[HALT_DEPARTED], 12);
    EXPECT_GT(player()->get_account_year()[COST_REVENUE], 0);
}

TEST_F(BusNetwork, GoodsBoardOnlyTheQuickestConnection) {
    // The express reaches the third stop in one hop, the first line in two. It must be open before
    // the passengers are planned, or the slow line would be their best choice.
    const linehandle_t express = open_line(depot, {{10, ROW}, {30, ROW}});
    let_wait(first, passengers_to(third, 20));
    // Asks for up to 15 passengers and answers how many came. They leave the halt, so of the 20
    // waiting the express gets 15, then 5, then none.
    const auto fetch = [&](linehandle_t from) {
        return uint32_t{first->fetch_goods(warenbauer_t::passengers, 15, from->get_schedule(), player()).menge};
    };
    EXPECT_EQ(fetch(line), 0U);
    EXPECT_EQ(fetch(express), 15U);
    EXPECT_EQ(fetch(express), 5U);
    EXPECT_EQ(fetch(express), 0U);
}

TEST_F(BusNetwork, ReroutingIsSpreadOverStepsAndDropsWhatHasNoRoute) {
    for (int i = 0; i < 300; ++i) {
        // Every third packet, 100 in all, is bound for the fourth stop, where no line calls. These
        // must be dropped, and the 200 for the third stop stay.
        first->add_waiting_packet(passengers_to(i % 3 == 0 ? fourth : third));
    }
    welt->increment_schedule_change_counter();
    const auto step = [&] {
        int16_t budget = 128;
        return first->step(budget);
    };
    // The braces guarantee that the four steps run from left to right. At 128 packets a step, 300
    // take three steps of 128, 128 and 44, which match the last three answers.
    EXPECT_THAT((std::array{step(), step(), step(), step()}), ElementsAre(true, false, false, true));
    EXPECT_EQ(first->get_ware_summe(warenbauer_t::passengers), 200);
}

TEST_F(BusNetwork, PacketsMergeUnlessTheSumWouldNotFit) {
    let_wait(first, passengers_to(third, 5));
    // The target is a tile beside the third stop and not the stop itself. Passengers who get off
    // at the same halt still merge, here 5 and 6 into one packet of 11.
    let_wait(first, {warenbauer_t::passengers, 6, koord(31, ROW + 1)});
    EXPECT_EQ(first->get_waiting(PEOPLE)->size(), 1U);
    let_wait(first, passengers_to(third, ware_t::MAX_AMOUNT));
    // Adding 11 to a full packet would overflow its amount, so the packets stay apart and only the
    // halt's total shows the sum.
    EXPECT_EQ(first->get_ware_summe(warenbauer_t::passengers), ware_t::MAX_AMOUNT + 11);
}

TEST_F(BusNetwork, StatusColourFollowsCrowdingAndUnhappiness) {
    const int32_t room = first->get_capacity(haltestelle_t::CAPACITY_PASSENGERS);
    // One passenger more than the room turns the halt orange, and 201 more turn it red. Unhappy
    // passengers alone never get beyond orange in these cases, even 201 of them; red then needs a
    // crowd above the room as well.
    const struct {
        int32_t waiting;
        int32_t unhappy;
        color_t colour;
    } cases[] = {{room, 0, COLOR_GREEN},     {room + 1, 0, COLOR_ORANGE}, {room + 201, 0, COLOR_RED},
                 {1, 41, COLOR_ORANGE},      {room, 201, COLOR_ORANGE},   {room + 50, 41, COLOR_ORANGE},
                 {room + 50, 201, COLOR_RED}};
    EXPECT_EQ(first->get_status_colour(), COLOR_YELLOW);
    for (const auto& [waiting, unhappy, colour] : cases) {
        // Empties the halt and starts a new month, so that neither waiting nor unhappy passengers
        // carry over from the case before.
        first->fetch_goods(warenbauer_t::passengers, 1000, line->get_schedule(), player());
        first->new_month();
        let_wait(first, passengers_to(second, waiting));
        first->update_status();
        first->add_unhappy(unhappy);
        EXPECT_EQ(first->get_status_colour(), colour) << waiting << " waiting, " << unhappy << " unhappy";
    }
    // The last case left the halt overcrowded, and the end of the month must report that in a
    // message.
    first->new_month();
    EXPECT_TRUE(has_news(first->get_name()));
}

TEST_F(BusNetwork, PacketsForLaterHaltsSurviveSavingAndLoading) {
    open_feeder();
    let_wait(first, passengers_to(fourth, 12));
    // Kept as a string of its own, because the halt that owns the text is replaced by the reload.
    // The halts are looked up again by position below.
    const std::string name = first->get_name();
    ASSERT_TRUE(save_and_reload());

    const auto halt_at = [&](int x) { return haltestelle_t::halt_at(welt, koord(x, ROW), player()); };
    ware_t expected = passengers_to(halt_at(40), 12);
    // The saved packet must point at the newly loaded halts, including the one where the
    // passengers change.
    expected.next_halt = halt_at(20);
    expected.final_halt = halt_at(40);
    EXPECT_THAT(*halt_at(10)->get_waiting(PEOPLE), ElementsAre(expected));
    EXPECT_EQ(haltestelle_t::get_alle_haltestellen().get_count(), 4U);
    EXPECT_TRUE(haltestelle_t::is_name_taken(name));
}

TEST_F(RoadWorld, AHaltKeepsItsNameUntilItsLastTileGoes) {
    const halthandle_t halt = build_platform({10, ROW}, {11, ROW}, "Bus Stop");
    halt->set_name("Market");
    EXPECT_EQ(halt->get_capacity(haltestelle_t::CAPACITY_FREIGHT), 64);

    build_with(TOOL_REMOVER, "", {10, ROW});
    EXPECT_STREQ(halt->get_name(), "Market");
    // The halt reaches two tiles beyond its own. While column 10 belonged to it, column 8 was
    // covered; with column 11 alone, the reach ends at column 9.
    EXPECT_FALSE(welt->tile_at(8, ROW)->is_in_haltlist(halt));
    EXPECT_TRUE(welt->tile_at(9, ROW)->is_in_haltlist(halt));

    build_with(TOOL_REMOVER, "", {11, ROW});
    EXPECT_FALSE(halt.is_bound());
    EXPECT_FALSE(haltestelle_t::is_name_taken("Market"));
    EXPECT_EQ(welt->tile_at(11, ROW)->get_haltlist_count(), 0);
}

TEST_F(RoadWorld, RemovingWhereNoHaltStandsFailsWithTheReason) {
    const koord3d road = welt->top_ground_at(20, ROW)->get_pos();
    const std::pair<koord3d, std::string> cases[] = {
        {road, std::string("no halt at ") + road.to_text()},
        {{200, 200, 0}, "illegal ground at 200,200,0"},
    };
    for (const auto& [pos, reason] : cases) {
        const char* error = nullptr;
        // A refused removal must explain itself: the error pointer, null before the call, is set
        // to a text that names the position.
        EXPECT_FALSE(haltestelle_t::remove(welt, player(), pos, error));
        EXPECT_STREQ(error, reason.c_str());
    }
}

TEST_F(RoadWorld, HandOverChargesOnceAndAbsorbsPublicNeighbours) {
    const halthandle_t neighbour = build_stop({10, ROW});
    neighbour->transfer_to_public(nullptr);
    neighbour->add_waiting_packet({warenbauer_t::passengers, 9, koord(30, ROW)});
    const halthandle_t halt = build_stop({11, ROW});
    // Building next to a public halt does not join it; the two become one halt only through the
    // transfer below.
    ASSERT_NE(halt, neighbour);

    const money_t maintenance = halt->building_maintenance();
    const money_t cash_before = cash();
    const int32_t upkeep_before = player()->get_monthly_maintenance();
    halt->transfer_to_public(player());
    // The second call must change nothing: the price stays at 60 times the maintenance, and the
    // upkeep falls by it only once.
    halt->transfer_to_public(player());

    EXPECT_EQ(cash_before - cash(), 60 * maintenance);
    EXPECT_EQ(upkeep_before - player()->get_monthly_maintenance(), maintenance);
    // The neighbour has dissolved into the new halt, which now owns its tile and its 9 waiting
    // passengers.
    EXPECT_FALSE(neighbour.is_bound());
    EXPECT_EQ(halt->get_tiles().size(), 2U);
    EXPECT_EQ(halt->get_ware_summe(warenbauer_t::passengers), 9);
    EXPECT_TRUE(player()->get_halts().empty());
}

TEST_F(RoadWorld, NamesGoFromFactoryOverAreaToNumbersAndNeverRepeat) {
    const stadt_t* city = found_city({30, 45}, 0);
    const fabrik_t* mine = build_factory("Coal Mine", {30, ROW + 1});
    const halthandle_t halt = build_stop({30, ROW});
    EXPECT_THAT(halt->get_name(), AllOf(HasSubstr(city->get_name()), HasSubstr(mine->get_name())));

    std::vector<std::string> names{halt->get_name()};
    // Makes 26 names for the same spot and gives each to another halt at once, so that it counts
    // as taken. This uses up the better names one after the other.
    for (int x = 7; x < 58; x += 2) {
        const halthandle_t other = player()->create_halt({x, 3});
        other->add_grund(welt->top_ground_at(x, 3));
        names.push_back(haltestelle_t::make_unique_name(welt, halt, "H", {30, ROW}));
        other->set_name(names.back().c_str());
    }
    EXPECT_EQ(std::set(names.begin(), names.end()).size(), names.size());
    const auto count_with = [&](const char* word) {
        return std::ranges::count_if(
            names, [&](const auto& name) { return Value(name, HasSubstr(translator::translate(word))); });
    };
    // The spot at row 10 lies straight above the town at row 45, so names may say north but not
    // west.
    EXPECT_GT(count_with("nord"), 0);
    EXPECT_EQ(count_with("west"), 0);

    // With one turn of the map on record, the same spot above the town counts as west.
    welt->get_settings().map_turns = 1;
    EXPECT_THAT(haltestelle_t::make_unique_name(welt, halt, "H", {30, ROW}), HasSubstr(translator::translate("west")));
    welt->get_settings().numbered_stations = true;
    // No numbered name has been given out yet, so the count starts at 1. The empty handle shows
    // that a name can be made before its halt exists.
    EXPECT_EQ(haltestelle_t::make_unique_name(welt, {}, "Dock", city->get_pos()),
              translator::format("%s city %d %s", city->get_name(), 1, translator::translate("Dock")));
}

TEST_F(RoadWorld, AStopOnAMarkerWithoutTextIsUnknownAlsoAfterLoading) {
    // The marker's text stays empty until it is typed, and a saved game cannot tell an empty text from none.
    use_tool(TOOL_MARKER, {15, ROW});
    ASSERT_STREQ(welt->top_ground_at(15, ROW)->get_text(), "");
    // The empty text must not become the halt's name.
    EXPECT_STREQ(build_stop({15, ROW})->get_name(), "Unknown");

    ASSERT_TRUE(save_and_reload(loadsave_t::BINARY));
    EXPECT_STREQ(haltestelle_t::halt_at(welt, koord(15, ROW), player())->get_name(), "Unknown");
}

} // namespace
