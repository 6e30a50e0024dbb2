// Every layout that the nodes of a pak file have had.

#include "besch/baum_besch.h"
#include "besch/bruecke_besch.h"
#include "besch/crossing_besch.h"
#include "besch/fabrik_besch.h"
#include "besch/groundobj_besch.h"
#include "besch/pak_bytes.h"
#include "besch/roadsign_besch.h"
#include "besch/stadtauto_besch.h"
#include "besch/tunnel_besch.h"
#include "besch/vehikel_besch.h"
#include "besch/way_obj_besch.h"
#include "besch/weg_besch.h"
#include "support/fatal_error.h"

#include <tuple>

namespace {

using enum waytype_t;

// One lambda decodes the bytes and gathers the compared fields in a tuple, and another writes the
// start that the versions share. Each line then adds only what its version has after that. The
// other tests here follow the same plan.
TEST(Layouts, Ways) {
    const auto way = [](const bytes_t& bytes) {
        const auto& besch = decode<weg_besch_t, way_reader_t>(bytes);
        return std::tuple(besch.get_topspeed(), besch.get_intro_date(), besch.get_waytype(), besch.get_system_type());
    };
    const auto head = [](int number) { return version(number).u32({100, 10, 250, 99}); };
    // A node without data yields the defaults. The date 22800 is January 1900, counted as 1900 *
    // 12.
    EXPECT_EQ(way({}), std::tuple(999, 22800, ROAD, system_type_t::NORMAL));
    // Version 1 counts 16 months to a year, and the reader converts the date to 12. Way type 7
    // becomes TRACK with the TRAM system.
    EXPECT_EQ(way(head(1).u32({1950 * 16 + 3}).u8({7, 0})), std::tuple(250, 1950 * 12 + 3, TRACK, system_type_t::TRAM));
    // The type and system bytes are the same as in the next check, yet version 2 gives a runway
    // and version 3 does not.
    EXPECT_EQ(way(head(2).u16({5, 6}).u8({16, 0})), std::tuple(250, 5, AIR, system_type_t::RUNWAY));
    EXPECT_EQ(way(head(3).u16({5, 6}).u8({16, 0, 0})), std::tuple(250, 5, AIR, system_type_t::NORMAL));
    // Type 2 is TRACK elsewhere, but together with system 5 it is read as a monorail.
    EXPECT_EQ(way(head(4).u16({5, 6}).u8({2, 5, 0, 1})), std::tuple(250, 5, MONORAIL, system_type_t::NORMAL));
    EXPECT_FATAL(way(head(5)), "Invalid version 5");
    EXPECT_FATAL(way(head(4).u16({5, 6})), "'test.pak' is damaged");
    // The data ends right after the bad number, so the range has to be checked before the next
    // field is read.
    EXPECT_FATAL(way(version(4).u32({100, INT32_MIN})), "out of range");
}

TEST(Layouts, Bridges) {
    const auto bridge = [](const bytes_t& bytes) {
        const auto& besch = decode<bruecke_besch_t, bridge_reader_t>(bytes);
        return std::tuple(besch.get_waytype(), besch.get_topspeed(), besch.get_price(), besch.get_maintenance(),
                          besch.get_max_height(), besch.get_season_count());
    };
    const auto head = [](int number) { return version(number).u16({80}).u32({500, 20}).u8({2}); };
    // Without a version there is neither a speed nor an upkeep to read, hence 999 and 800.
    EXPECT_EQ(bridge(bytes_t().u16({1, 0}).u32({500})), std::tuple(ROAD, 999, 500, 800, 0, 0));
    EXPECT_EQ(bridge(version(1).u16({1, 80}).u32({500})), std::tuple(ROAD, 80, 500, 800, 0, 0));
    // Version 3 stores no height: the final 2 leads to 7. In version 6 a 0 in that place leads to
    // 0, and version 8 brings its own height of 3.
    EXPECT_EQ(bridge(head(3).u8({2})), std::tuple(TRACK, 80, 500, 20, 7, 0));
    EXPECT_EQ(bridge(head(6).u8({0, 9}).u16({5, 6}).u8({1})), std::tuple(TRACK, 80, 500, 20, 0, 1));
    EXPECT_EQ(bridge(head(8).u8({2, 9}).u16({5, 6}).u8({0, 3, 1})), std::tuple(TRACK, 80, 500, 20, 3, 1));
}

TEST(Layouts, TunnelsAndWayObjects) {
    const auto shared_fields = [](const infrastructure_besch_t& besch) {
        return std::tuple(besch.get_topspeed(), besch.get_price(), besch.get_maintenance(), besch.get_waytype(),
                          besch.get_intro_date(), besch.get_retire_date());
    };
    // A function pointer loses the default argument, so the number of children has to be passed in
    // each call.
    const auto tunnel = decode<tunnel_besch_t, tunnel_reader_t>;
    const auto head = [](int number) { return version(number).u32({80, 500, 20}).u8({2}).u16({5, 6}); };
    EXPECT_EQ(tunnel({}, 0).get_topspeed(), 0);
    EXPECT_EQ(shared_fields(tunnel(head(1), 0)), std::tuple(80, 500, 20, TRACK, 5, 6));
    EXPECT_EQ(tunnel(head(3).u8({1, 0}), 0).get_season_count(), 1);
    EXPECT_FATAL(tunnel(head(4), 0), "illegal version 4");

    const auto way_object = decode<way_obj_besch_t, way_obj_reader_t>;
    // Price and upkeep come before the speed here, while a tunnel starts with the speed. The
    // shared fields must come out alike all the same. Of the last two bytes, 2 is the way it
    // stands on and 4 its own type.
    const auto& wire = way_object(version(1).u32({500, 20, 80}).u16({5, 6}).u8({2, 4}), 0);
    EXPECT_EQ(shared_fields(wire), std::tuple(80, 500, 20, TRACK, 5, 6));
    EXPECT_EQ(wire.get_own_waytype(), OVERHEAD_WIRE);
    EXPECT_FATAL(way_object(version(2), 0), "Invalid version 2");
}

TEST(Layouts, Crossings) {
    const auto crossing = [](const bytes_t& bytes) {
        const auto& besch = decode<crossing_besch_t, crossing_reader_t>(bytes);
        return std::tuple(besch.get_waytype1(), besch.get_waytype2(), besch.get_topspeed1(), besch.get_topspeed2(),
                          besch.get_anim_time_1(), besch.get_anim_time_2(), besch.get_sound());
    };
    const auto head = [](int number) { return version(number).u8({1, 2}).u16({50, 160}).u32({300, 400}); };
    // From here on a sound number is stored directly, as the 17 shows.
    EXPECT_EQ(crossing(head(9).u8({17})), std::tuple(ROAD, TRACK, 50, 160, 300u, 400u, 17));
    // A sound of -2 says that a name follows, with its length in front. The result for this name
    // is -1.
    EXPECT_EQ(crossing(head(1).u8({-2, 6}).raw("no.wav")), std::tuple(ROAD, TRACK, 50, 160, 300u, 400u, -1));
    EXPECT_EQ(crossing(bytes_t().u16({1, 2})), std::tuple(ROAD, TRACK, 0, 0, 0u, 0u, -1));
    // The name claims 200 characters and only 6 are there.
    EXPECT_FATAL(crossing(head(1).u8({-2, 200}).raw("no.wav")), "'test.pak' is damaged");
}

TEST(Layouts, GroundObjects) {
    const auto object = decode<groundobj_besch_t, groundobj_reader_t>;
    // The speed of 10 is converted on reading: 80 corresponds to 1024, so 10 gives 128. Any value
    // but 0 counts as trees on top, here 9.
    const auto& duck = object(version(1).u16({6, 7}).u8({2, 9}).u16({10, 3}).u32({500}), 0);
    EXPECT_EQ(std::tuple(duck.get_allowed_climates(), duck.get_distribution_weight(), duck.get_season_count(),
                         duck.is_trees_on_top(), duck.get_speed(), duck.get_waytype(), duck.get_price()),
              std::tuple(6u, 7, 2, true, 128, WATER, 500));
    // The first word lacks the version bit, so the node counts as version 0.
    EXPECT_FATAL(object(bytes_t().u16({1}), 0), "version 0 not supported!");
}

TEST(Layouts, Vehicles) {
    const auto vehicle = [](const bytes_t& bytes) {
        const auto& besch = decode<vehikel_besch_t, vehicle_reader_t>(bytes);
        // Checked for every layout, so each one below must carry these same six values, wherever
        // it stores them.
        EXPECT_EQ(std::tuple(besch.get_price(), besch.get_capacity(), besch.get_power(), besch.get_running_cost(),
                             besch.get_leader_count(), besch.get_trailer_count()),
                  std::tuple(900, 30, 200u, 45, 1, 2));
        return std::tuple(besch.get_waytype(), besch.get_engine_type(), besch.get_intro_date(), besch.get_length());
    };
    using enum engine_type_t;
    // The same month in both countings: versions 1 to 4 below store the first, versions 6 and 8
    // the second.
    constexpr int OLD_DATE = 1930 * 16 + 5;
    constexpr int DATE = 1930 * 12 + 5;
    const auto head = [](int number) { return version(number).u32({900}).u16({30, 80, 12}); };
    // Without a version, way type 3 means AIR, though in version 4 it is WATER. Engine, date and
    // length are missing and take their defaults.
    EXPECT_EQ(vehicle(bytes_t().u16({3, 30}).u32({900}).u16({80, 12, 200, 45, 3, 1, 2})),
              std::tuple(AIR, STEAM, 22800, 8));
    // Type 9 is no known way here, and the vehicle is kept as INVALID instead of being refused.
    EXPECT_EQ(vehicle(head(1).u16({200, 45, OLD_DATE}).u8({64, 9, 255, 1, 2})), std::tuple(INVALID, DIESEL, DATE, 8));
    // Type 4 is the overhead wire, which turns into TRACK with an electric engine in spite of the
    // 0 in the last byte.
    EXPECT_EQ(vehicle(head(2).u16({200, 45, OLD_DATE}).u8({64, 4, 255, 1, 2, 0})),
              std::tuple(TRACK, ELECTRIC, DATE, 8));
    EXPECT_EQ(vehicle(head(4).u16({200, 45, OLD_DATE, 0}).u8({64, 3, 255, 1, 2, 4})), std::tuple(WATER, SAIL, DATE, 8));
    // The power has grown from two bytes to four.
    EXPECT_EQ(vehicle(head(6).u32({200}).u16({45, DATE, 0, 64}).u8({1, 255, 3, 1, 2})), std::tuple(ROAD, BIO, DATE, 8));
    // The 12 is the length, which the layouts above lack; they get 8.
    EXPECT_EQ(vehicle(head(8).u32({200}).u16({45, DATE, 0, 64}).u8({7, 255, 2, 12, 1, 2, 0})),
              std::tuple(TRAM, ELECTRIC, DATE, 12));
    EXPECT_FATAL(vehicle(head(9)), "Do not know how to handle version=9");
}

TEST(Layouts, Buildings) {
    const auto building = [](const bytes_t& bytes, uint16_t children) {
        const auto& besch = decode<haus_besch_t, building_reader_t>(bytes, children);
        // The tiles number 2 layouts of 2 by 3 squares, so 2 * 2 * 3 = 12. A building has at least
        // two children besides them, which makes 14.
        EXPECT_EQ(besch.get_tile_count(), 12);
        return std::tuple(besch.get_level(), besch.get_flags(), besch.get_chance(), besch.get_allowed_climates(),
                          besch.get_animation_time());
    };
    const auto head = [](int number, int subtype) {
        return version(number).u8({3, subtype}).u16({0, 0, 0, 2, 3}).u8({2});
    };
    EXPECT_EQ(building(bytes_t().u32({0, 0, 7, 0}).u16({2, 3}).u32({2, 1}), 14), std::tuple(7, 1u, 100, 0xFFFEu, 300));
    // With a fifteenth child the flags come out as 2 | 8 = 10, though the file holds only the 2.
    EXPECT_EQ(building(head(1, 8).u8({2, 50}), 15), std::tuple(4, 10u, 50, 0xFFFEu, 300));
    // Climates and animation time are stored now, so 6 and 120 replace the defaults 0xFFFE and
    // 300.
    EXPECT_EQ(building(head(5, 1).u16({6}).u8({0, 4, 50}).u16({5, 6, 120}), 14), std::tuple(0, 4u, 50, 6u, 120));
    // One child short of the 14 that 12 tiles call for.
    EXPECT_FATAL(building(head(1, 1).u8({0, 50}), 13), "does not match its tiles");
}

TEST(Layouts, Goods) {
    const auto good = [](const bytes_t& bytes) {
        const auto& besch = decode<ware_besch_t, good_reader_t>(bytes);
        return std::tuple(besch.get_value(), besch.get_catg(), besch.get_speedbonus(), besch.get_weight_per_unit());
    };
    // Missing fields take their defaults: no speed bonus and a weight of 100.
    EXPECT_EQ(good(bytes_t().u16({300, 2})), std::tuple(300, 2, 0, 100));
    EXPECT_EQ(good(version(1).u16({300, 2, 15})), std::tuple(300, 2, 15, 100));
    EXPECT_EQ(good(version(2).u16({300, 2, 15, 850})), std::tuple(300, 2, 15, 850));
    // The category shrinks from two bytes to one, so reading it at the old width would shift the
    // fields after it.
    EXPECT_EQ(good(version(3).u16({300}).u8({2}).u16({15, 850}).u8({9})), std::tuple(300, 2, 15, 850));
}

TEST(Layouts, Factories) {
    // The productivity of 40 comes back as 0x8000 | 40 = 0x8028, and of the colour 0x107 only the
    // low byte 7 is left. The passenger level is not stored and becomes 12.
    const auto& oldest = decode<fabrik_besch_t, factory_reader_t>(bytes_t().u16({1, 0, 40, 5, 6, 0x107, 2, 3}));
    EXPECT_EQ(std::tuple(oldest.get_placement(), oldest.get_productivity(), oldest.get_colour(),
                         oldest.get_product_count(), oldest.get_pax_level()),
              std::tuple(factory_placement_t::WATER, 0x8028, 7, 3, 12));

    const auto threshold = [](const bytes_t& head) {
        return decode<field_besch_t, factory_field_reader_t>(bytes_t(head).u16({1, 2, 3})).get_threshold();
    };
    // The stored value is counted down from 10000: 10000 - 2500 = 7500. For 20000 the difference
    // would be negative, and the result stops at 0.
    EXPECT_EQ(threshold(version(1).u8({0}).u16({2500})), 7500);
    EXPECT_EQ(threshold(version(1).u8({0}).u16({20000})), 0);
    EXPECT_FATAL(threshold(version(2)), "unknown version 2");
}

TEST(Layouts, SmallObjects) {
    const auto& tree = decode<baum_besch_t, tree_reader_t>(version(1).u8({5, 9}));
    // Version 1 has a weight but no climates that count, so the tree gets the default set of 127.
    EXPECT_EQ(std::tuple(tree.get_distribution_weight(), tree.get_allowed_climates()), std::tuple(9, 127u));
    EXPECT_EQ((decode<baum_besch_t, tree_reader_t>({}).get_distribution_weight()), 3);

    const auto& car = decode<stadtauto_besch_t, citycar_reader_t>(version(1).u16({4, 800, 1951 * 16 + 3, 0}));
    // The speed of 800 is 50 in sixteenths, and 50 * 1024 / 80 = 640. The date is converted from
    // 16 months a year to 12.
    EXPECT_EQ(std::tuple(car.get_speed(), car.get_intro_date()), std::tuple(640, 1951 * 12 + 3));

    const auto& sign = decode<roadsign_besch_t, roadsign_reader_t>(version(1).u16({80}).u8({1}));
    // The stored speed of 80 becomes 1024, and the price and way type, which are not stored, take
    // their defaults.
    EXPECT_EQ(std::tuple(sign.get_min_speed(), sign.get_price(), sign.get_waytype(), sign.is_one_way()),
              std::tuple(1024, 50000, ROAD, true));
}

} // namespace
