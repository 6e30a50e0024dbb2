/*
 * Checks schedules, the lines that share them and the convoys that follow them. Stops are written
 * as letters: schedule_of() turns a string into a schedule on the fixture's road, and text_of()
 * turns a schedule back into a string, so that expected results can be read at a glance. The tests
 * of lines also send buses out and check that a change to a line reaches its convoys and halts.
 */
#include <gtest/gtest.h>

#include "support/game_test.h"
#include "support/traffic.h"
#include "transport/krvline.h"
#include "transport/krvlinemgmt.h"

using ::testing::ElementsAre;

namespace {

/// A road with a stop for each of the letters A to H, and a depot that is written as '@'.
class Schedules : public FlatWorld {
protected:
    static constexpr int ROW = 10;

    Schedules() {
        build_road(place_of('@'), place_of('J'));
        depot = build_depot(place_of('@'));
        for (char letter = 'A'; letter <= 'H'; ++letter) {
            build_stop(place_of(letter));
        }
    }

    // '@' is the character before 'A', so the depot lies at column 5, A at 8 and H at 29. The road
    // goes on to J at 35.
    static place_t place_of(char letter) { return {5 + 3 * (letter - '@'), ROW}; }

    static autofahrplan_t schedule_of(std::string_view letters, unsigned current = 0) {
        autofahrplan_t schedule;
        for (const char letter : letters) {
            add_stops(schedule, {place_of(letter)});
        }
        // The index is set after the stops are in, because one past the end is pulled back to the
        // last stop.
        schedule.set_aktuell(current);
        return schedule;
    }

    /// The current stop is followed by a star.
    static std::string text_of(const schedule_t& schedule) {
        std::string text;
        for (unsigned i = 0; i < schedule.get_count(); ++i) {
            // Reverses place_of(): column 14 gives (14 - 5) / 3 = 3, which is C.
            text += static_cast<char>('@' + (schedule.get_entry(i).pos.x - 5) / 3);
            text += i == schedule.get_aktuell() ? "*" : "";
        }
        return text;
    }

    linehandle_t make_line(std::string_view letters) {
        const linehandle_t line = depot->create_line();
        line->set_schedule(schedule_of(letters));
        return line;
    }

    // The old schedule has to be kept before the new one replaces it. update_line() then passes
    // the change on to convoys and halts.
    void edit_line(linehandle_t line, std::string_view letters) {
        line->keep_old_schedule();
        line->set_schedule(schedule_of(letters));
        player()->get_lines().update_line(line);
    }

    convoihandle_t bus_on(linehandle_t line, const char* vehicle = "Motor Bus") {
        const convoihandle_t bus = buy_convoy(depot, {vehicle});
        bus->set_line(line);
        return bus;
    }

    bool is_served(char letter) const {
        return !welt->ground_at(place_of(letter).pos)->get_halt()->get_serving_lines().empty();
    }

    depot_t* depot;
};

TEST_F(Schedules, EditingKeepsTheCurrentStop) {
    auto schedule = schedule_of("ABCD", 2);
    schedule.add_return_way();
    // The way back repeats neither the last stop nor the first, as the schedule starts over at A
    // anyway.
    EXPECT_EQ(text_of(schedule), "ABC*DCB");
    schedule.insert(welt->ground_at(place_of('E').pos));
    // The new stop goes in before the current one, whose index moves up so that C stays current.
    EXPECT_EQ(text_of(schedule), "ABEC*DCB");
    schedule.set_aktuell(200);
    schedule.remove_current();
    // 200 was pulled back to the last stop, B. With that removed, the new last stop becomes
    // current.
    EXPECT_EQ(text_of(schedule), "ABECDC*");
    schedule.advance();
    EXPECT_EQ(text_of(schedule), "A*BECDC");

    schedule = schedule_of("AABA", 2);
    schedule.cleanup();
    // The schedule is treated as a ring, where the last A is next to the first two. One of the
    // three is left, and B stays current.
    EXPECT_EQ(text_of(schedule), "B*A");

    schedule = schedule_of("");
    schedule.insert(welt->ground_at(place_of('A').pos));
    EXPECT_EQ(text_of(schedule), "A*");
}

TEST_F(Schedules, MatchWhenOnlyDepotVisitsDiffer) {
    const auto matches = [&](const char* a, const char* b) {
        const auto other = schedule_of(b);
        return schedule_of(a).matches(welt, &other);
    };
    EXPECT_TRUE(matches("A@B", "AB"));
    EXPECT_TRUE(matches("AB", "@AB@"));
    EXPECT_TRUE(matches("", ""));
    EXPECT_FALSE(matches("AB", "BA"));
    EXPECT_FALSE(matches("AB", "ABC"));
    // Depots are skipped in the comparison, but a schedule of depots alone still does not match an
    // empty one.
    EXPECT_FALSE(matches("@", ""));
}

TEST_F(Schedules, RefuseUnsuitableGroundsAndThe255thStop) {
    build_track({5, 20}, {15, 20});
    const grund_t* track = welt->top_ground_at(10, 20);
    const grund_t* meadow = welt->top_ground_at(30, 30);
    const grund_t* bus_stop = welt->ground_at(place_of('A').pos);
    const grund_t* train_depot = build_depot({5, 20}, "Train Depot")->get_ground();

    EXPECT_FALSE(autofahrplan_t().append(track));
    EXPECT_TRUE(tramfahrplan_t().append(track));
    EXPECT_FALSE(tramfahrplan_t().append(train_depot));
    EXPECT_TRUE(airfahrplan_t().append(meadow));
    EXPECT_FALSE(airfahrplan_t().append(bus_stop));

    // 254 stops are the most a schedule takes, and both ways of adding one more are refused.
    auto full = schedule_of(std::string(254, 'A'));
    EXPECT_FALSE(full.append(bus_stop));
    EXPECT_FALSE(full.insert(bus_stop));
}

TEST_F(Schedules, ConvoysKeepTheirPlaceWhenTheLineChanges) {
    // A bus stays at its current stop, or goes to the next one that the line also has: B is
    // missing in ACD, so C is next. When a stop occurs twice its neighbours decide: the last B of
    // ABCB lies between C and A, which fits the first B of DCBAB. With nothing in common the bus
    // starts at the line's first stop. A depot visit that is under way is added to the new
    // schedule.
    const struct {
        const char* own;
        unsigned current;
        const char* line;
        const char* expected;
    } cases[] = {
        {"ABC", 1, "ABD", "AB*D"},  {"ABC", 1, "DABC", "DAB*C"}, {"ABCB", 3, "DCBAB", "DCB*AB"},
        {"ABCD", 1, "ACD", "AC*D"}, {"AB", 1, "CD", "C*D"},      {"A@BC", 1, "DABC", "DA@*BC"},
        {"@", 0, "AB", "@*AB"},
    };
    for (const auto& test : cases) {
        const convoihandle_t bus = buy_convoy(depot, {"Motor Bus"});
        bus->set_schedule(schedule_of(test.own, test.current).copy());
        bus->set_line(make_line(test.line));
        EXPECT_EQ(text_of(*bus->get_schedule()), test.expected) << test.own << " on " << test.line;
    }
}

TEST_F(Schedules, EditedLineRedirectsItsBusAndItsHaltsEvenWhenSavedAtOnce) {
    linehandle_t line = make_line("AH");
    ASSERT_TRUE(depot->start_convoi(bus_on(line)));
    run_for(20s);
    // No game time passes between this edit and the save, so the bus must find its new stop after
    // loading.
    edit_line(line, "AE");
    EXPECT_FALSE(is_served('H'));
    EXPECT_TRUE(is_served('E'));

    ASSERT_TRUE(save_and_reload());
    // Loading builds new objects, so the bus and the line are fetched again.
    const convoihandle_t bus = welt->get_convoys()[0];
    line = player()->get_lines().get_lines().at(0);
    EXPECT_THAT(line->get_convoys(), ElementsAre(bus));
    EXPECT_TRUE(run_until(
        [&] { return bus->get_state() == convoi_state_t::LOADING && bus->get_pos() == place_of('E').pos; }, 120s));

    EXPECT_TRUE(player()->get_lines().delete_line(line));
    EXPECT_FALSE(bus->get_line().is_bound());
    EXPECT_FALSE(is_served('E'));
}

TEST_F(Schedules, LineKnowsItsGoodsAndSellsEmptyConvoysWhenWithdrawn) {
    const linehandle_t line = make_line("AH");
    const convoihandle_t van = bus_on(line, "Light Mail Van");
    ASSERT_TRUE(depot->start_convoi(van));
    ASSERT_TRUE(depot->start_convoi(bus_on(line)));
    bus_on(line);
    // Two categories for three convoys: mail from the van, and passengers, which the two buses
    // share.
    EXPECT_EQ(line->get_goods_categories().size(), 2U);

    const uint8_t counter = welt->get_schedule_change_counter();
    van->unset_line();
    EXPECT_EQ(line->get_goods_categories().size(), 1U);
    // Only a difference is checked, since a counter of 8 bits wraps round.
    EXPECT_NE(welt->get_schedule_change_counter(), counter);

    line->set_withdraw(true);
    run_for(1s);
    EXPECT_EQ(line->get_convoy_count(), 0U);
    // The van has left the line and is the one that remains. Both buses are sold, the one on the
    // road and the one in the depot.
    EXPECT_EQ(welt->get_convoys().get_count(), 1U);
    EXPECT_TRUE(depot->get_convois().empty());
}

TEST_F(Schedules, LinesSortByNumberThenNameAndNeverShareAnId) {
    krvlinemgmt_t& lines = player()->get_lines();
    lines.delete_line(lines.create_line(line_type_t::SHIP));
    for (const char* name : {"bus", "(10) Bus", "Zug", "(10) Abc", "(2) Bus"}) {
        const linehandle_t line = lines.create_line(line_type_t::ROAD);
        EXPECT_GE(line->get_id(), 2);
        line->set_name(name);
    }
    lines.sort_lines();

    std::vector<std::string> names;
    for (const linehandle_t line : lines.get_lines(line_type_t::ROAD)) {
        names.emplace_back(line->get_name());
    }
    // The numbers in brackets are compared as numbers, so 2 comes before 10, and names without one
    // follow. Capitals sort before small letters, which puts Zug ahead of bus.
    EXPECT_THAT(names, ElementsAre("(2) Bus", "(10) Abc", "(10) Bus", "Zug", "bus"));
    EXPECT_TRUE(lines.get_lines(line_type_t::SHIP).empty());
}

} // namespace
