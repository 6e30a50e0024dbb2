// The records of saved games, against bytes written out by hand.

#include <gtest/gtest.h>

#include "besch/vehikel_besch.h"
#include "besch/warenbauer.h"
#include "map/map_fixture.h"
#include "support/fatal_error.h"
#include "support/traffic.h"
#include "transport/vehicle/stadtauto.h"

namespace {

constexpr koord3d HERE(10, 10, FLAT_HEIGHT);
constexpr koord3d BEHIND = HERE + koord::west;
constexpr koord3d AHEAD = HERE + koord::east;
constexpr int ROAD_VEHICLE = 66;
constexpr int OLD_ROAD_VEHICLE = 32;

void add_pos(record_t& record, koord3d pos) {
    record.i16(pos.x).i16(pos.y).i8(pos.z);
}

/// The vehicle record of a bus that is 100 steps into its tile, heading east, with nobody on board.
void add_bus(record_t& record, const char* name) {
    record.i8(-16).i8(-8).i8(PLAYER_HUMAN);
    add_pos(record, HERE);
    record.i32(1930 * 12).i8(100).i8(255).i16(0).i32(1024).i32(RIBI_EAST).i32(RIBI_EAST).i32(1).i16(2).flag(false);
    add_pos(record, BEHIND);
    add_pos(record, AHEAD);
    record.text(name);
    record.i32(0).i8(0).text("Passagiere").i16(-1).i16(-1).i16(-1).i16(-1).i16(-1).i16(-1);
    record.i16(7).i16(10);
}

// The same bytes serve as input and, in the first test below, as the expected output, so the
// default values are ones that loading has to leave unchanged. The parameters alter one field at a
// time to make damaged records.
record_t driving_convoy(const char* vehicle, int wait_lock = 0, int type_number = ROAD_VEHICLE) {
    record_t record;
    record.i16(-1).i32(1).i32(wait_lock).flag(false).i32(PLAYER_HUMAN).i32(500).i32(640).i32(77).i32(6).i32(0);
    // A route is stored with the index of its last tile, so 2 announces the three tiles that
    // follow.
    record.i32(2);
    for (const koord3d pos : {BEHIND, HERE, AHEAD}) {
        add_pos(record, pos);
    }
    record.text("Night bus").i8(type_number);
    add_bus(record, vehicle);
    record.flag(true).i8(0).i8(1);
    add_pos(record, AHEAD);
    record.i8(100).i8(7);
    // Two words make one 64-bit number, low half first. The sixty numbers form five blocks of
    // twelve months, oldest month first, so 1 belongs to month 11 of the first block and 60 to
    // month 0 of the last.
    for (int value = 1; value <= 60; ++value) {
        record.i32(value).i32(0);
    }
    add_pos(record, BEHIND);
    add_pos(record, koord3d::invalid);
    return record.i16(-1).i32(300).i8(0).flag(true).flag(false);
}

class TransportRecords : public MapTest {
protected:
    TransportRecords() { build_road({5, 10}, {20, 10}); }

    // The end-of-file check makes sure that the loader took exactly the bytes of the record. A
    // field too few or too many shows up here even when the values look right.
    convoihandle_t load_convoy(const record_t& record, const std::string& version = "0.102.2") {
        const convoihandle_t cnv = convoi_t::load(welt, open_record(record, version));
        EXPECT_TRUE(file.is_eof());
        welt->register_convoi(cnv);
        cnv->laden_abschliessen();
        return cnv;
    }
};

TEST_F(TransportRecords, ConvoyIsReadAndWrittenFieldByField) {
    const convoihandle_t cnv = load_convoy(driving_convoy("Motor Bus"));

    EXPECT_STREQ(cnv->get_bare_name(), "Night bus");
    EXPECT_EQ(cnv->get_state(), convoi_state_t::DRIVING);
    EXPECT_EQ(cnv->get_akt_speed(), 500);
    EXPECT_EQ(cnv->get_home_depot(), BEHIND);
    EXPECT_EQ(cnv->get_schedule()->get_entry(0).waiting_time_shift, 7);
    EXPECT_EQ(cnv->get_financial_history(11, CONVOI_FREE_CAPACITY), 1);
    EXPECT_EQ(cnv->get_jahresgewinn(), 60);
    EXPECT_TRUE(cnv->is_no_load());
    EXPECT_EQ(surface(HERE.get_2d())->find<vehikel_t>(), cnv->front());
    EXPECT_TRUE(cnv->front()->get_freight().empty());
    EXPECT_EQ(saved(*cnv), driving_convoy("Motor Bus").bytes);
}

TEST_F(TransportRecords, DamagedConvoysAreRepairedOrRefused) {
    // A wait lock that is too long is cut to 60000, not refused.
    EXPECT_EQ(load_convoy(driving_convoy("Motor Bus", 70000))->get_wait_lock(), 60000);

    // The test leaves open which model takes the place of the named one. It only has to carry
    // passengers, the good in the vehicle record, and to start out empty.
    const convoihandle_t replaced = load_convoy(driving_convoy("Horse Omnibus"));
    ASSERT_TRUE(replaced.is_bound());
    EXPECT_EQ(replaced->front()->get_besch()->get_good(), warenbauer_t::passengers);
    EXPECT_TRUE(replaced->front()->get_freight().empty());

    // 5 is neither of the two type numbers above, so loading ends with a fatal error instead of a
    // repair.
    EXPECT_FATAL(load_convoy(driving_convoy("Motor Bus", 0, 5)), "Can't load vehicle type 5");
}

TEST_F(TransportRecords, OldestConvoyIsConverted) {
    record_t record;
    record.i32(-1).i32(1).i32(0).i32(0).flag(false).i32(PLAYER_HUMAN).i32(500).i32(640).i32(0).i32(6).i32(0).i32(0);
    record.i32(2).old_pos(BEHIND).old_pos(HERE).old_pos(AHEAD).text("Old bus").i8(OLD_ROAD_VEHICLE);
    // Bought in the fourth month, and in the middle of its tile.
    record.old_pos(HERE).object(PLAYER_HUMAN);
    record.i32(3 << welt->get_bits_per_month()).i32(2).i32(1).i32(0).i32(1024).i32(RIBI_EAST).i32(RIBI_EAST);
    record.i32(0).i32(2).old_pos(BEHIND).old_pos(HERE).old_pos(AHEAD).text("Motor Bus").flag(true).flag(true);
    record.old_pos(HERE);
    // A stored count of 1 means two stops.
    record.flag(true).i32(5).i32(1).old_pos(AHEAD).i32(50).old_pos(BEHIND).i32(0);
    for (int value = 1; value <= 72; ++value) {
        record.i32(value).i32(0);
    }
    const convoihandle_t cnv = load_convoy(record, "0.84.8");

    // Shifting the ticks back down by the bits per month gives 3, the index of the fourth month,
    // counted from the starting year.
    EXPECT_EQ(cnv->front()->get_purchase_month(), welt->get_settings().starting_year * 12 + 3);
    EXPECT_EQ(cnv->front()->get_steps(), 255 - 7 * 16);
    EXPECT_EQ(cnv->get_schedule()->get_count(), 2);
    // The stored index 5 lies past the two stops, so the schedule falls back to the first.
    EXPECT_EQ(cnv->get_schedule()->get_aktuell(), 0);
    EXPECT_EQ(cnv->get_schedule()->get_entry(0).minimum_load, 50);
    // Here too a block has twelve numbers: 48 = 4 * 12 closes the fourth block, which makes it the
    // revenue of month 0.
    EXPECT_EQ(cnv->get_financial_history(0, CONVOI_REVENUE), 48);
}

TEST_F(TransportRecords, EmptyRouteIsItsLastIndexAlone) {
    route_t route;
    // With no tiles the last index is -1, whose four bytes are all 0xFF, and no position follows.
    EXPECT_EQ(saved(route), "\xFF\xFF\xFF\xFF");
}

TEST_F(TransportRecords, CityCarOfAnUnknownModelGetsAnother) {
    record_t record;
    record.object(PLAYER_PUBLIC).i32(0x12345).i8(30).i8(255).i32(RIBI_EAST).i16(0);
    add_pos(record, AHEAD);
    record.i32(5000).text("Steam Carriage").i32(200);
    add_pos(record, koord3d::invalid);
    const stadtauto_t car(welt, open_record(record.i8(3)));

    EXPECT_TRUE(file.is_eof());
    EXPECT_NE(car.get_besch(), nullptr);
    EXPECT_EQ(car.get_lifetime(), 5000);
    EXPECT_EQ(car.get_current_speed(), 201);
    EXPECT_TRUE(car.is_overtaking());
}

} // namespace
