// The records of saved games, against bytes written out by hand.

#include "economy/economy_fixture.h"
#include "economy/player/ai_goods.h"
#include "economy/player/ai_passenger.h"
#include "map/map_fixture.h"
#include "support/fatal_error.h"

namespace {

/// Counts up from 1, so that a figure tells its place in the record.
record_t& add_figures(record_t& record, int count) {
    // Each figure is a 64-bit number, written as its low half followed by a high half of zero.
    for (int figure = 1; figure <= count; ++figure) {
        record.i32(figure).i32(0);
    }
    return record;
}

class EconomyRecords : public MapTest {
protected:
    // Builds an object from a record and checks that it read every byte. A field too few or too
    // many for the given version shows up here, even if the values that a test looks at happen to
    // be right.
    template <class Record>
    std::unique_ptr<Record> load(const record_t& record, const char* version = "0.102.2") {
        auto loaded = std::make_unique<Record>(welt, open_record(record, version));
        EXPECT_TRUE(file.is_eof()) << version;
        return loaded;
    }
};

TEST_F(EconomyRecords, Packet) {
    const auto packet = [](record_t record, const char* name = "Coal") {
        return record.text(name).i16(-1).i16(-1).i16(-1).i16(-1).i16(3).i16(4);
    };
    const ware_t expected(good("Coal"), 70, {3, 4});
    // Three layouts must give the same packet: the oldest has a second number after the amount,
    // the middle one adds a byte, and the newest keeps the byte but drops the number.
    EXPECT_EQ(*load<ware_t>(packet(record_t().i32(70).i32(9)), "0.88.4"), expected);
    EXPECT_EQ(*load<ware_t>(packet(record_t().i32(70).i32(9).i8(0)), "0.99.7"), expected);
    EXPECT_EQ(*load<ware_t>(packet(record_t().i32(70).i8(0))), expected);
    EXPECT_FATAL(load<ware_t>(packet(record_t().i32(70).i8(0), "Gold")), "No info for good 'Gold' available");
}

TEST_F(EconomyRecords, Halt) {
    build_road({5, 10}, {20, 10});
    // The halt has to go before loading, since the record describes one on the same square.
    haltestelle_t::delete_halt(build_stop({10, 10}));
    // A text that isn't empty announces a count and that many packets, here one with 7 passengers.
    // An empty text ends the list.
    const auto add_rest = [](record_t& record) {
        record.text("y").i16(1).i32(7).i8(0).text("Passagiere").i16(10).i16(10).i16(-1).i16(-1).i16(3).i16(4).text("");
    };
    record_t record;
    // The position of -1, -1, -1 ends the list of tiles.
    record.i32(PLAYER_HUMAN).i16(10).i16(10).i8(FLAT_HEIGHT).i16(-1).i16(-1).i8(-1);
    add_rest(record);
    add_figures(record, 7 * 12);

    const halthandle_t halt = haltestelle_t::new_halt(welt, open_record(record));
    EXPECT_EQ(halt->get_ware_summe(warenbauer_t::passengers), 7);
    // The history is stored kind by kind, each from month 11 down to month 0. The first figure is
    // therefore the oldest month of the first kind, and the happy count, the fourth kind, ends
    // with its current month at 4 * 12 = 48.
    EXPECT_EQ(halt->get_history().at(11, HALT_ARRIVED), 1);
    EXPECT_EQ(halt->get_happy_count(), 4 * 12);
    EXPECT_EQ(saved(*halt), record.bytes);
    // Frees the square for the halt of the next record, which stands at (10, 10) too.
    haltestelle_t::delete_halt(halt);

    // The oldest form, with a second tile that lies off the map.
    record_t old;
    old.i16(10).i16(10).i32(PLAYER_HUMAN).flag(true).flag(true).flag(true);
    old.old_pos({10, 10, FLAT_HEIGHT}).old_pos({900, 900, 0}).i16(-1).i16(-1).i16(-1);
    old.text("").i16(1).i16(5).i16(5).text("Post");
    // The tile at (900, 900) is read, so that the fields after it stay in step, but it isn't added
    // to the halt.
    EXPECT_EQ(haltestelle_t::new_halt(welt, open_record(add_figures(old, 7 * 12), "0.88.5"))->get_tiles().size(), 1U);
    EXPECT_TRUE(file.is_eof());
}

record_t sawmill_at(int x) {
    return record_t().text("Sawmill").i16(x).i16(10).i8(FLAT_HEIGHT);
}

// Takes the record by value, so each caller gets its own copy to extend. Amounts in store are
// fixed-point numbers with 1024 to the unit.
record_t with_stores(record_t record, const char* input, int input_units) {
    record.i8(0);
    record.i32(1).text(input).i32(input_units * 1024).i32(800 * 1024);
    record.i32(1).text("Planks").i32(2048).i32(400 * 1024).i32(5).i32(6);
    return record.i32(PLAYER_PUBLIC).i32(100).i32(12);
}

record_t with_links(record_t record) {
    return record.i32(77).i32(1).i16(40).i16(41).i16(0).i32(0);
}

TEST_F(EconomyRecords, Factory) {
    const record_t record = with_links(with_stores(sawmill_at(10), "Logs", 30));
    // Without the release the factory would be destroyed at the end of this statement, before the
    // map gets it.
    fabrik_t* factory = load<fabrik_t>(record).release();
    welt->add_factory(factory);
    EXPECT_EQ(fabrik_t::get_fab(welt, {11, 11}), factory);
    EXPECT_EQ(factory->get_power(), 77U);
    // Has to come before laden_abschliessen, which drops the consumer at (40, 41) because no
    // factory stands there. After that the bytes would no longer match.
    EXPECT_EQ(saved(*factory), record.bytes);
    factory->laden_abschliessen();
    EXPECT_TRUE(factory->get_consumers().empty());

    const record_t old_head = record_t().text("Sawmill").old_pos({20, 10, FLAT_HEIGHT});
    fabrik_t* old = load<fabrik_t>(with_stores(old_head, "Logs", 20000).i32(0), "0.86.0").release();
    welt->add_factory(old);
    // The stored 20000 units are more than is kept on loading, and 15000 remain. The base
    // production of this old version is doubled three times, from 100 to 800.
    EXPECT_EQ(old->get_input_amount(good("Logs")), 15000);
    EXPECT_EQ(old->get_base_production(), 100U * 2 * 2 * 2);

    fabrik_t* changed = load<fabrik_t>(with_links(with_stores(sawmill_at(30), "Coal", 30))).release();
    welt->add_factory(changed);
    // The record holds coal where a sawmill takes logs. The logs start at 0 and the coal is
    // dropped, with -1 as the answer for a good that the factory has no store for.
    EXPECT_EQ(changed->get_input_amount(good("Logs")), 0);
    EXPECT_EQ(changed->get_input_amount(good("Coal")), -1);

    // The building also covers the column to the right of its position, as the lookup at (11, 11)
    // shows. At x = 63 it gets no description, yet its record is still read to the end.
    EXPECT_EQ(load<fabrik_t>(with_links(with_stores(sawmill_at(63), "Logs", 30)))->get_besch(), nullptr);
}

TEST_F(EconomyRecords, City) {
    const auto head = [] {
        return record_t().text("Elm").i16(20).i16(30).i32(18).i32(28).i32(22).i32(32).i32(1).i32(500).i32(300).i32(400);
    };
    record_t record = head();
    add_figures(record, 2 * 12 * 11).i32(5).flag(false);
    const auto city = load<stadt_t>(record);
    // The table of years comes first with 12 * 11 figures, then row 0 of the months with 11, and
    // growth is the second figure of row 1: 132 + 11 + 2 = 145.
    EXPECT_EQ(city->get_history_month().at(1, CITY_GROWTH), 12 * 11 + 11 + 2);
    EXPECT_EQ(city->get_chart_mask(), 5U);
    EXPECT_FALSE(city->is_growth_allowed());
    EXPECT_EQ(saved(*city), record.bytes);

    record_t short_history = head().i32(0).i32(0);
    // This version has 4 figures a row. The 4 + 2 single 32-bit numbers that follow the tables are
    // written as 3 figures of two halves each. Row 1 of the years holds 5 to 8, and the fourth of
    // them is 8.
    add_figures(short_history, 2 * 12 * 4 + (4 + 2) / 2);
    EXPECT_EQ(load<stadt_t>(short_history, "0.99.15")->get_history_year().at(1, CITY_PAX_GENERATED), 8);
    // With no history to read, the inhabitants come from the last three numbers of the head: (2 *
    // 500 - 300 - 400) / 2 = 150.
    EXPECT_EQ(load<stadt_t>(head().i32(0).i32(0), "0.85.0")->get_history_year()[CITY_INHABITANTS], 150);
}

TEST_F(EconomyRecords, ACityThatWasFullyServedGetsNoPrivateCars) {
    record_t record = record_t().text("Elm").i16(20).i16(30).i32(18).i32(28).i32(22).i32(32).i32(1);
    record.i32(500).i32(300).i32(400);
    // Less than one of its people was left behind, and the logarithm of that is negative.
    for (int row = 0; row < 2 * 12; ++row) {
        // The two equal figures of 9999 make every traveller a served one. The number of cars must
        // stop at 0 here and not follow the logarithm below it.
        for (const int figure : {500, 0, 0, 0, 9999, 9999, 0, 0, 0, 0, 0}) {
            record.i32(figure).i32(0);
        }
    }
    const auto city = load<stadt_t>(record.i32(3).flag(true));
    city->new_month();
    EXPECT_EQ(city->get_history_month()[CITY_CARS], 0);
}

TEST_F(EconomyRecords, ComputerPlayers) {
    // A computer player's record is that of a plain company followed by its plan. The first part
    // is therefore taken from a fresh company with the same number, and only the plan is written
    // by hand. Saving again must give back the same bytes.
    const auto survives = [&](spieler_t&& player, const record_t& plan) {
        const std::string company = saved(*std::make_unique<spieler_t>(welt, player.get_player_number()));
        player.rdwr(open_record(record_t{company + plan.bytes}));
        EXPECT_TRUE(file.is_eof());
        EXPECT_EQ(saved(player), company + plan.bytes);
    };
    const auto add_pos = [](record_t& record, koord3d pos) { record.i16(pos.x).i16(pos.y).i8(pos.z); };
    const koord3d mine = build_factory("Coal Mine", {10, 10})->get_pos();
    const koord3d plant = build_factory("Coal Power Plant", {20, 10})->get_pos();
    const koord town = found_city({40, 40}, 0)->get_pos();

    // Neighbouring fields get different values where possible, so that two fields read in the
    // wrong order change the bytes saved.
    record_t buses = record_t().i32(4).i32(500).flag(false).flag(true).i16(1).i16(2).i16(3).i16(4).i32(77);
    buses.i16(town.x).i16(town.y).i16(-1).i16(-1);
    add_pos(buses, koord3d::invalid);
    add_pos(buses, mine);
    survives(ai_passenger_t(welt, 3), buses);

    record_t goods = record_t().i32(4).i16(1).i16(2).i16(3).i16(0).i16(5).i16(6).i16(0).i16(-3);
    goods.i32(255).i32(9).i32(0).flag(true).flag(false).flag(true).i32(77);
    for (const koord3d factory : {plant, mine, plant}) {
        add_pos(goods, factory);
    }
    goods.text("Coal").text("Tank Engine").text("").text("Light Tipper Lorry").text("").text("").text("Asphalt Road");
    // A count of 1 and then one entry, made up of two positions and the name of a good.
    add_pos(goods.i32(1), mine);
    add_pos(goods, plant);
    survives(ai_goods_t(welt, 2), goods.text("Coal"));
}

TEST_F(EconomyRecords, Player) {
    const auto load_player = [&](const record_t& record, const char* version) {
        auto loaded = std::make_unique<spieler_t>(welt, 9);
        loaded->rdwr(open_record(record, version));
        EXPECT_TRUE(file.is_eof()) << version;
        return loaded;
    };

    record_t newer = record_t().i32(5000).i32(0).i32(2).i8(16).i8(40).i32(3);
    add_figures(newer, 2 * 12 * 14).flag(true).i32(99).i16(7).i16(8).i32(0);
    const auto loaded = load_player(newer, "0.102.3");
    EXPECT_EQ(loaded->get_cash(), 5000);
    // Rows here have 14 figures and not the 18 of version 0.102.2, as derived ones aren't stored.
    // Transported goods thus come eighth, and net wealth is worked out from the sixth and seventh
    // figures, 6 + 7 = 13.
    EXPECT_EQ(loaded->get_account_year()[COST_TRANSPORTED], 8);
    EXPECT_EQ(loaded->get_account_year()[COST_NET_WEALTH], 6 + 7);
    EXPECT_EQ(loaded->get_hq_level(), 3);

    record_t oldest = record_t().i32(5000).i32(0).i32(0).i32(0).i32(4).i32(0).i32(3);
    add_figures(oldest, 12 * 9).flag(false);
    add_figures(oldest, 4);
    // The oldest form stores one colour number, here 4, and the second colour is derived from it
    // as 2 * 4 + 24 = 32.
    EXPECT_EQ(load_player(oldest, "0.84.6")->get_color_2(), 2 * 4 + 24);

    record_t corrupt = record_t().i32(0).i32(0).i32(0).i8(0).i8(0).i32(-4);
    EXPECT_FATAL(load_player(add_figures(corrupt, 2 * 12 * 18).flag(false), "0.102.2"), "Halt count is out of bounds");
}

} // namespace
