/*
 * Checks the stored form of a map square: what is written, and what becomes of records that are
 * old, damaged or name unknown things. A test builds the bytes field by field, has them loaded in
 * place of the square at HERE, and inspects the ground that results. Loading also requires the
 * record to be read to its last byte, so a dropped way or object must still be consumed in full.
 * The last two tests cover the old block records and a complete save and reload.
 */
#include "besch/bruecke_besch.h"
#include "besch/roadsign_besch.h"
#include "besch/tunnel_besch.h"
#include "construction/bauer/brueckenbauer.h"
#include "construction/bauer/hausbauer.h"
#include "construction/bauer/tunnelbauer.h"
#include "map/boden/brueckenboden.h"
#include "map/boden/tunnelboden.h"
#include "map/dings/baum.h"
#include "map/dings/bruecke.h"
#include "map/dings/crossing.h"
#include "map/dings/label.h"
#include "map/dings/leitung.h"
#include "map/dings/signal.h"
#include "map/dings/tunnel.h"
#include "map/dings/wayobj.h"
#include "map/map_fixture.h"
#include "map/old_blockmanager.h"
#include "support/fatal_error.h"
#include "transport/krvdepot.h"

namespace {

constexpr koord HERE(5, 5);
// Ends the list of ways as well as the list of grounds on a square. Among the objects it stands
// for an entry without a record.
constexpr int END = -1;

// The numbers are part of the stored form, so neither the order nor the start at 1 may change.
enum ground_kind_t { PLAIN = 1, WATER, FOUNDATION, TUNNEL, BRIDGE };

class Records : public MapTest {
protected:
    /// A ground up to where its ways begin.
    record_t& ground(record_t& record, int kind, int levels = 0, int slope = 0, const char* text = "") const {
        // The height is given relative to the flat surface, so -1 lies one level below it and 3
        // lies three above.
        return record.i8(kind).i8(z + levels).text(text).i8(slope);
    }

    static record_t& way(record_t& record, waytype_t waytype, const char* name, int speed, int flags = 0) {
        // Roads run east-west and everything else north-south, so a road and a track on one square
        // cross at right angles.
        const ribi_t ribi = waytype == waytype_t::ROAD ? RIBI_EAST_WEST : RIBI_NORTH_SOUTH;
        return record.i8(to_underlying(waytype))
            .i8(PLAYER_HUMAN)
            .i8(ribi)
            .i16(speed)
            .i8(flags)
            .way_statistics()
            .text(name);
    }

    /// A square of plain ground without ways, up to the record of its one object.
    record_t square_with_object(int type_number) const {
        record_t record;
        // END closes the empty list of ways. The number after it is the index of the last object
        // and not a count: 0 announces one object, -1 none.
        return ground(record, PLAIN).i8(END).i32(0).i8(type_number);
    }

    // Read while the fixture is being constructed, so the world must already exist by then.
    const int z = on_surface(HERE).z;
};

// Compares a saved square byte for byte with a record written by hand. Any change to the order or
// size of a field fails here, which protects games that are already saved.
TEST_F(Records, SquareIsWrittenGroundByGroundWithWaysBeforeObjects) {
    weg_t* road = lay(HERE, "Asphalt Road", RIBI_EAST_WEST);
    road->book(7, weg_t::STAT_GOODS);
    road->new_month();
    road->book(2, weg_t::STAT_CONVOYS);
    put(new gebaeude_t(welt, on_surface(HERE), player(), hausbauer_t::find_tile("Bus Stop", 1)))->set_build_time(900);
    surface(HERE)->set_text("Market");

    record_t expected;
    ground(expected, PLAIN, 0, 0, "Market");
    // The statistics hold this month and the last one for each kind: goods 0 and 7, because a
    // month began after the 7 were booked, then convoys 2 and 0.
    expected.i8(1).i8(PLAYER_HUMAN).i8(10).i16(80).i8(0).i32(0).i32(7).i32(2).i32(0).text("Asphalt Road").i8(END);
    // The index of the last object is 1, so two entries follow. The road is already written among
    // the ways and leaves only END in its place; the bus stop comes after it.
    expected.i32(1).i8(END).i8(7).object(PLAYER_HUMAN).text("Bus Stop").i16(1).i32(900).i32(-1);
    EXPECT_EQ(saved_square(HERE), expected.i8(END).bytes);
}

TEST_F(Records, TreeKeepsItsAge) {
    // The stored number is the age times 262144: 100 * 262144 = 26214400. Saving the loaded square
    // must give back the same bytes.
    const record_t record = square_with_object(1).object().i32(26214400).text("Oak").i8(END);
    EXPECT_EQ(load_square(HERE, record)->find<baum_t>()->get_age(), 100);
    EXPECT_EQ(saved_square(HERE), record.bytes);
}

TEST_F(Records, LoadedWaysRecomputeFlagsAndGetTheirCrossing) {
    record_t record;
    // Only the lower four bits of the slope byte count, so 0xF0 loads as flat.
    ground(record, PLAIN, 0, 0xF0);
    // All flag bits are set. The town's speed limit applies afterwards, while electrification and
    // signals are worked out anew from what really stands on the way, which is nothing.
    way(record, waytype_t::ROAD, "Highway", 80, 0xFF);
    // An unknown name falls back to the default track, but the stored speed of 75 is kept.
    way(record, waytype_t::TRACK, "No Such Track", 75);
    const grund_t* loaded = load_square(HERE, record.i8(END).i32(-1).i8(END));

    EXPECT_EQ(loaded->get_slope(), SLOPE_FLAT);
    const weg_t* road = loaded->get_way(waytype_t::ROAD);
    EXPECT_EQ(road->get_max_speed(), weg_t::TOWN_SPEED_LIMIT);
    EXPECT_FALSE(road->is_electrified() || road->has_signal());
    EXPECT_EQ(loaded->get_way(waytype_t::TRACK)->get_besch(), wegbauer_t::get_default_desc(waytype_t::TRACK));
    EXPECT_EQ(loaded->get_way(waytype_t::TRACK)->get_max_speed(), 75);
    EXPECT_EQ(loaded->find<crossing_t>()->get_logic()->get_state(), crossing_logic_t::state_t::OPEN);
}

// A square holds two ways at most. The third must be read completely all the same, or the oak
// behind it would be read from the wrong place; that the oak arrives intact proves it.
TEST_F(Records, WayBeyondTheSecondIsReadAndDropped) {
    record_t record;
    ground(record, PLAIN);
    way(record, waytype_t::ROAD, "Asphalt Road", 80);
    way(record, waytype_t::TRACK, "Light Track", 80);
    way(record, waytype_t::NARROWGAUGE, "Narrow Gauge Track", 60, 0xFF);
    record.i8(END).i32(0).i8(1).object().i32(26214400).text("Oak");
    const grund_t* loaded = load_square(HERE, record.i8(END));

    EXPECT_EQ(loaded->get_way_count(), 2U);
    EXPECT_FALSE(loaded->has_way(waytype_t::NARROWGAUGE));
    EXPECT_EQ(weg_t::get_alle_wege().size(), 2U);
    EXPECT_EQ(loaded->find<baum_t>()->get_besch(), baum_t::find_besch("Oak"));
}

TEST_F(Records, MissingStructuresAreRebuiltAndTheSurfaceSetsTheCorner) {
    record_t record;
    // A foundation without its building becomes plain ground, yet keeps its text and its label.
    ground(record, FOUNDATION, 1, 0, "Old Mill").i8(END).i32(0).i8(27).object(PLAYER_HUMAN);
    way(ground(record, TUNNEL, -1), waytype_t::TRACK, "Light Track", 80).i8(END).i32(-1);
    // A bridge ground has one more byte at its end, after its objects: the slope of its way.
    way(ground(record, BRIDGE, 3), waytype_t::ROAD, "Highway", 80).i8(END).i32(-1).i8(SLOPE_FLAT);
    const grund_t* top = load_square(HERE, record.i8(END));

    EXPECT_EQ(top->get_typ(), grund_t::typ::PLAIN);
    EXPECT_STREQ(top->get_text(), "Old Mill");
    EXPECT_NE(top->find<label_t>(), nullptr);
    // The corner height comes from the surface at z + 1, not from the tunnel below it or the
    // bridge above, although the bridge is read last.
    EXPECT_EQ(welt->get_grid_height(HERE), z + 1);
    EXPECT_EQ(welt->ground_at({HERE, z - 1})->find<tunnel_t>()->get_besch()->get_waytype(), waytype_t::TRACK);
    const bruecke_t* bridge = welt->ground_at({HERE, z + 3})->find<bruecke_t>();
    EXPECT_EQ(bridge->get_owner_nr(), PLAYER_PUBLIC);
    EXPECT_EQ(bridge->get_img(), BRIDGE_SEGMENT_EW);
}

// Gives two grounds the same height. The first one read wins, and the second must take its track
// out of the list of all ways and its cost out of the upkeep, leaving just the road in both.
TEST_F(Records, SecondGroundAtOneHeightIsDroppedWithAllOnIt) {
    record_t record;
    way(ground(record, PLAIN), waytype_t::ROAD, "Highway", 80).i8(END).i32(-1);
    way(ground(record, BRIDGE), waytype_t::TRACK, "Light Track", 80).i8(END).i32(-1).i8(SLOPE_FLAT);
    const weg_t* road = load_square(HERE, record.i8(END))->get_way_nr(0);

    EXPECT_EQ(welt->tile_at(HERE)->get_ground_count(), 1);
    EXPECT_THAT(weg_t::get_alle_wege(), testing::ElementsAre(road));
    EXPECT_EQ(player()->get_monthly_maintenance(), road->get_besch()->get_maintenance());
}

// Stores a track name under a narrow gauge way. The loaded way must get a description of its
// stored kind, with the stored speed of 35; a stored speed of 0 means no limit of its own, so the
// description's top speed applies.
TEST_F(Records, RailwayOfTheWrongKindGetsADescriptionOfItsOwn) {
    const auto load = [this](int speed) {
        record_t record;
        way(ground(record, PLAIN), waytype_t::NARROWGAUGE, "High-Speed Track", speed);
        return load_square(HERE, record.i8(END).i32(-1).i8(END))->get_way_nr(0);
    };
    EXPECT_EQ(load(35)->get_max_speed(), 35);
    const weg_t* unlimited = load(0);
    EXPECT_EQ(unlimited->get_besch()->get_waytype(), waytype_t::NARROWGAUGE);
    EXPECT_EQ(unlimited->get_max_speed(), unlimited->get_besch()->get_topspeed());
}

TEST_F(Records, PortalWithoutWayOrDescriptionDoesNoHarm) {
    record_t record;
    // The portal has neither a way nor a known description. Drawing it and deleting it must both
    // cope with that, and the deletion must not book upkeep that was never charged.
    ground(record, TUNNEL, 0, SLOPE_EAST).i8(END).i32(0).i8(10).object(PLAYER_HUMAN).text("No Such Tunnel");
    grund_t* mouth = load_square(HERE, record.i8(END));
    EXPECT_EQ(mouth->find<tunnel_t>()->get_image(), NO_IMAGE);
    mouth->delete_all_objects(player());
    EXPECT_EQ(player()->get_monthly_maintenance(), 0);
}

TEST_F(Records, UnknownNamesAreReplacedOrDropped) {
    // Takes the record by value, since it appends the closing END. The result is null when the
    // object was dropped.
    const auto load = [this](record_t record) { return load_square(HERE, record.i8(END))->object_at(0); };
    const auto building = [this](int type, const char* name) {
        return square_with_object(type).object().text(name).i16(0).i32(0).i32(-1);
    };
    const auto type_of_house = [&](const char* name) {
        return ding_cast<gebaeude_t>(load(building(7, name)))->get_besch()->get_type();
    };
    // The building names are unknown too, but parts of them still tell the kind of house, so a
    // substitute of that kind is chosen. A name such as "X" gives no hint, and the building is
    // dropped.
    EXPECT_EQ(type_of_house("12_WOHN_A"), building_type_t::RESIDENTIAL);
    EXPECT_EQ(type_of_house("03_FABRIK"), building_type_t::INDUSTRIAL);
    EXPECT_EQ(type_of_house("com_00_3"), building_type_t::COMMERCIAL);
    EXPECT_EQ(load(building(7, "X")), nullptr);
    EXPECT_EQ(load(building(12, "No Such Depot").i32(0)), nullptr);

    const auto sign = [this](int type, const char* name) {
        return square_with_object(type).object().i8(0).i8(1).i8(0xF2).text(name);
    };
    // As with slopes, only the lower four bits of the direction count: 0xF2 becomes 2, which is
    // east.
    EXPECT_EQ(ding_cast<roadsign_t>(load(sign(97, "One-Way Sign")))->get_dir(), RIBI_EAST);
    EXPECT_EQ(load(sign(19, "No Such Sign")), nullptr);
    const signal_t* signal = ding_cast<signal_t>(load(sign(8, "No Such Signal")));
    // A signal is replaced by the default one where a sign of unknown name is dropped, and it
    // starts at stop.
    EXPECT_EQ(signal->get_besch(), roadsign_t::get_default_signal());
    EXPECT_EQ(signal->get_state(), signal_t::STOP);

    EXPECT_EQ(load(square_with_object(98).object().text("No Such Bridge").i8(BRIDGE_PILLAR_NS)), nullptr);
    EXPECT_EQ(load(square_with_object(4).object().i32(0).i16(0).i16(0)), nullptr);
    EXPECT_EQ(load(square_with_object(15).object().text("smoke")), nullptr);
}

TEST_F(Records, UnknownTypesAreFatal) {
    EXPECT_FATAL(load_square(HERE, square_with_object(26)), "During loading: Unknown object type '26'");
    EXPECT_FATAL(load_square(HERE, record_t().i8(7)), "Error while loading game: Unknown ground type '7'");
}

// Loads a square in the layout of an old version, where each object carries its own position and
// the way's record names no owner. The way must end up with the player who is written with the
// ground.
TEST_F(Records, OldGameGetsItsSignsWiresAndLabel) {
    const koord3d pos = on_surface(HERE);
    const auto old_object = [pos](record_t& record, int type) -> record_t& {
        return record.i8(type).old_pos(pos).object(0);
    };
    record_t record;
    record.i8(PLAIN).old_pos(pos).text("Halt").flag(true).i8(PLAYER_HUMAN).i8(SLOPE_FLAT);
    record.i8(2).i8(RIBI_NORTH_SOUTH).i16(80).way_statistics().i32(0).i8(1).text("Light Track").i8(END).i32(1);
    old_object(record, 25);
    // Old signals stored the opposite direction, so north is expected to load as south.
    old_object(record, 8).i8(0).i8(0).i8(RIBI_NORTH).text("Signal");
    const grund_t* loaded = load_square(HERE, record.i8(END), "0.88.999");

    EXPECT_EQ(loaded->get_way_nr(0)->get_owner(), player());
    EXPECT_EQ(loaded->find<signal_t>()->get_dir(), RIBI_SOUTH);
    EXPECT_EQ(loaded->find<wayobj_t>()->get_besch(), wayobj_t::default_catenary);
    EXPECT_EQ(loaded->find<wayobj_t>()->get_dir(), RIBI_NORTH_SOUTH);
    EXPECT_EQ(loaded->find<label_t>()->get_owner(), player());
}

// Old games kept a signal as two halves on neighbouring squares. Loading must merge each pair into
// one signal, keep its kind and directions, and report a half that has no partner.
TEST_F(Records, OldSignalPairsBecomeOneSignal) {
    constexpr int SIGNAL = 8;
    constexpr int PRE_SIGNAL = 96;
    for (int x = 2; x <= 13; ++x) {
        lay({x, 5}, "Light Track", RIBI_EAST_WEST);
    }
    record_t record;
    const auto half = [&](int x, int type, ribi_t dir, bool is_block_end) {
        record.i8(type).old_pos({x, 5, z}).object().i8(is_block_end).i8(0).i8(dir);
    };
    // The second number announces the five halves that follow.
    record.i32(1).i32(5);
    half(3, SIGNAL, RIBI_EAST, false);
    half(4, SIGNAL, RIBI_WEST, false);
    // The half at 8 ends its block, so the pair works in one direction only: the signal stands at
    // 7, points east and stays a pre-signal. The pair at 3 and 4 has no such end and becomes one
    // signal at 4 for both directions.
    half(7, PRE_SIGNAL, RIBI_EAST, false);
    half(8, SIGNAL, RIBI_WEST, true);
    half(11, SIGNAL, RIBI_EAST, true);
    const size_t news = welt->get_news().get_count();
    old_blockmanager_t::rdwr(welt, open_record(record.i16(0), "0.88.999"));
    EXPECT_TRUE(file.is_eof());
    // Signals are built only in this second step, after the whole record has been read.
    old_blockmanager_t::laden_abschliessen(welt);

    for (int x = 2; x <= 13; ++x) {
        // An assertion and not a mere expectation, because the lines below follow the pointers
        // found at 4 and 7.
        ASSERT_EQ(surface({x, 5})->find<signal_t>() != nullptr, x == 4 || x == 7) << x;
    }
    EXPECT_EQ(surface({4, 5})->find<signal_t>()->get_dir(), RIBI_EAST_WEST);
    EXPECT_EQ(surface({7, 5})->find<signal_t>()->get_dir(), RIBI_EAST);
    EXPECT_TRUE(surface({7, 5})->find<signal_t>()->get_besch()->is_pre_signal());
    EXPECT_GT(welt->get_news().get_count(), news) << "the lone block end is reported";
}

// Sets up one of each thing that costs upkeep, then saves and reloads. The upkeep must be the same
// afterwards, and must fall to 0 once everything is removed, so each charge has to be matched by
// an equal refund.
TEST_F(Records, MaintenanceIsTheSameAfterLoading) {
    lay({2, 2}, "Light Track", RIBI_EAST_WEST);
    wayobj_t::extend_wayobj(welt, on_surface({2, 2}), player(), RIBI_EAST, wayobj_t::default_catenary);
    lay({3, 2}, "Light Track", RIBI_WEST);
    hausbauer_t::neues_gebaeude(welt, player(), on_surface({3, 2}), 0, hausbauer_t::get_desc("Train Depot"));
    put(new leitung_t(welt, on_surface({2, 4}), player()));
    put(new pumpe_t(player(), welt, on_surface({3, 4})));

    // Bridge and tunnel need their special ground first, then the road, and then the structure
    // itself.
    welt->tile_at(2, 6)->set_karten_boden(new brueckenboden_t(welt, on_surface({2, 6}), SLOPE_FLAT, SLOPE_EAST));
    lay({2, 6}, "Gravel Road", RIBI_EAST_WEST);
    const bruecke_besch_t* bridge = brueckenbauer_t::get_besch("Steel Road Bridge");
    put(new bruecke_t(welt, on_surface({2, 6}), player(), bridge, BRIDGE_RAMP_EAST));
    welt->tile_at(2, 8)->set_karten_boden(new tunnelboden_t(welt, on_surface({2, 8}), SLOPE_EAST));
    lay({2, 8}, "Gravel Road", RIBI_EAST_WEST);
    put(new tunnel_t(welt, on_surface({2, 8}), player(), tunnelbauer_t::get_desc("Road Tunnel")));

    const int32_t maintenance = player()->get_monthly_maintenance();
    save_and_reload();
    EXPECT_EQ(player()->get_monthly_maintenance(), maintenance);
    EXPECT_EQ(surface({3, 2})->get_depot()->get_owner(), player());
    EXPECT_EQ(surface({2, 6})->get_max_speed(), bridge->get_topspeed());

    // The objects go before the ways they stand on. Both kinds of way are removed on every square,
    // even where none was laid, which remove_way() has to tolerate.
    for (const koord square : {koord(2, 2), koord(3, 2), koord(2, 4), koord(3, 4), koord(2, 6), koord(2, 8)}) {
        surface(square)->delete_all_objects(player());
        surface(square)->remove_way(waytype_t::ROAD);
        surface(square)->remove_way(waytype_t::TRACK);
    }
    EXPECT_EQ(player()->get_monthly_maintenance(), 0);
}

} // namespace
