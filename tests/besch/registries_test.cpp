// Whole pak files, read on top of the starter set.

#include "besch/haus_besch.h"
#include "besch/pak_bytes.h"
#include "besch/skinverwaltung.h"
#include "besch/vehikelbauer.h"
#include "besch/warenbauer.h"
#include "construction/bauer/hausbauer.h"
#include "foundation/utils/paths.h"
#include "support/fatal_error.h"
#include "support/game_test.h"

namespace {

using PakFiles = GameTest;

/// No pak set has vehicles for power lines, so these tests have that list to themselves.
constexpr waytype_t TEST_WAY = waytype_t::POWERLINE;

struct test_vehicle_t {
    const char* name;
    int speed = 50;
    int power = 100;
    int running_cost = 10;
    std::vector<bytes_t> leaders = {};
    std::vector<bytes_t> trailers = {};
    bytes_t good = reference("GOOD", "");
};

bytes_t vehicle(const test_vehicle_t& v) {
    std::vector<bytes_t> children = {text(v.name), node("WHAT", {}, {text("skipped")}), v.good};
    children.resize(6, reference("SMOK", ""));
    children.insert(children.end(), v.leaders.begin(), v.leaders.end());
    children.insert(children.end(), v.trailers.begin(), v.trailers.end());
    bytes_t data = version(8).u32({1000}).u16({0, v.speed, 10}).u32({v.power}).u16({v.running_cost, 22800, 35988, 64});
    data.u8({to_underlying(TEST_WAY), 255, 1, 8, static_cast<int>(v.leaders.size()),
             static_cast<int>(v.trailers.size()), 0});
    return node("VHCL", data, children);
}

TEST_F(PakFiles, ReferencesResolveToTheLastRecordOfTheirName) {
    load_objects({vehicle({.name = "front", .trailers = {reference("VHCL", "back", true)}}),
                  vehicle({.name = "back", .speed = 1}),
                  vehicle({.name = "back", .speed = 2, .leaders = {reference("VHCL", "front")}}),
                  reference("GOOD", "stray", true)});
    const vehikel_besch_t* const front = vehikelbauer_t::get_info("front");
    const vehikel_besch_t* const back = vehikelbauer_t::get_info("back");
    EXPECT_EQ(back->get_speed(), 2);
    EXPECT_EQ(front->get_trailer(0), back);
    EXPECT_EQ(front->get_author(), nullptr);
    EXPECT_EQ(front->get_good(), warenbauer_t::nothing);
    EXPECT_TRUE(front->can_be_first() && !front->can_be_last() && !back->can_be_first() && back->can_be_last());

    EXPECT_FATAL(load_objects({vehicle({.name = "v", .good = reference("GOOD", "x", true)})}),
                 "cannot resolve 'GOOD-x'");
}

TEST_F(PakFiles, NewerFilesAreSkippedAndDamagedOnesNamed) {
    load_objects({vehicle({.name = "from the future"})}, 1002);
    EXPECT_EQ(vehikelbauer_t::get_info("from the future"), nullptr);

    bytes_t cut = pak_file({vehicle({.name = "cut"})});
    cut.pop_back();
    EXPECT_FATAL(obj_reader_t::read_bytes(cut, "cut.pak"), "'cut.pak' is damaged");

    bytes_t nested = text("");
    for (int i = 0; i < 100; ++i) {
        nested = node("TEXT", {}, {nested});
    }
    EXPECT_FATAL(load_objects({nested}), "nested too deeply");
    EXPECT_FATAL(load_objects({node("FACT", version(2).u16({0, 0, 0, 0, 0, 0, 0, 0}), {text("no building")})}),
                 "lacks");
}

TEST_F(PakFiles, OldStopsAndDepotsAreKnownByTheirNames) {
    const auto load_building = [](const char* name, const bytes_t& data) {
        load_objects({node("BUIL", data, {text(name), text(""), node("TILE", version(1).u16({1, 0}))})});
        const haus_besch_t& besch = *hausbauer_t::find_tile(name, 0)->get_building();
        return std::tuple(besch.get_subtype(), besch.get_waytype(), besch.get_enables());
    };
    const auto head = [](int number, int subtype) {
        return version(number).u8({3, subtype}).u16({1, 0, 0, 1, 1}).u8({1});
    };
    using enum building_subtype_t;
    EXPECT_EQ(load_building("OldTrainStop", head(2, 6).u8({0, 100}).u16({0, 0})),
              std::tuple(STOP, waytype_t::TRACK, 5));
    EXPECT_EQ(load_building("TramDepot", head(3, 6).u8({0, 0, 100}).u16({0, 0})),
              std::tuple(DEPOT, waytype_t::TRAM, 0));
    EXPECT_EQ(load_building("Hangar", head(3, 21).u8({4, 0, 100}).u16({0, 0})),
              std::tuple(STATION_BUILDING, waytype_t::AIR, 4));
}

TEST_F(PakFiles, SkinsFindTheirSlots) {
    const auto skin = [](const char* tag, const char* name) { return node(tag, {}, {text(name)}); };
    const skin_besch_t* const builder = skinverwaltung_t::builder_cursor;
    load_objects({skin("MENU", "ZooOne"), skin("MENU", "ZooTwo"), node("TEXT", {}, {skin("CURS", "Builder")})});
    EXPECT_STREQ(skinverwaltung_t::get_extra("Zoo,3", 3)->get_name(), "ZooTwo");
    EXPECT_EQ(skinverwaltung_t::builder_cursor, builder);

    EXPECT_FATAL((skinverwaltung_t::logo = nullptr, skinverwaltung_t::alles_geladen(skin_kind_t::SYMBOL)),
                 "class skin_besch_t-object Logo not found");
}

TEST_F(PakFiles, GoodsShareACategoryIndexExactlyWhenTheyShareACategory) {
    const auto goods = warenbauer_t::get_goods();
    EXPECT_THAT(std::vector(goods.begin(), goods.begin() + 3),
                ::testing::ElementsAre(warenbauer_t::passengers, warenbauer_t::mail, warenbauer_t::nothing));
    EXPECT_EQ(warenbauer_t::get_by_index(warenbauer_t::INDEX_NONE), nullptr);
    for (const ware_besch_t* a : goods) {
        EXPECT_EQ(goods[a->get_index()], a);
        EXPECT_LT(a->get_catg_index(), warenbauer_t::get_catg_count());
        for (const ware_besch_t* b : goods) {
            EXPECT_EQ(a->is_interchangeable(b), a == b || (a->get_catg() != 0 && a->get_catg() == b->get_catg()));
        }
    }
}

TEST_F(PakFiles, EnginesAreChosenByPowerForTheirCost) {
    load_objects({vehicle({.name = "weak", .speed = 100, .power = 100}),
                  vehicle({.name = "free to run", .speed = 100, .power = 2000, .running_cost = 0}),
                  vehicle({.name = "booster",
                           .speed = 100,
                           .power = 9000,
                           .running_cost = 0,
                           .leaders = {reference("VHCL", "weak")}})});
    const vehikel_besch_t* const weak = vehikelbauer_t::get_info("weak");
    EXPECT_STREQ(vehikelbauer_t::find_best_vehicle(TEST_WAY, 0, 200, 80, nullptr, true, false)->get_name(),
                 "free to run");
    EXPECT_EQ(vehikelbauer_t::find_best_vehicle(TEST_WAY, 1800 * 12, 200, 80, nullptr, true, false), nullptr);
    EXPECT_STREQ(vehikelbauer_t::find_replacement(TEST_WAY, 200, 1, 80, nullptr, weak, true)->get_name(), "booster");
}

TEST_F(PakFiles, SpeedBonusIsInterpolatedBetweenTheYearsOfItsTable) {
    const scratch_folder_t pak;
    pak.write("config/speedbonus.tab", "track=1900,60,1950,100\n");
    vehikelbauer_t::speedbonus_init(pak.path());
    for (const auto& [year, kmh] : {std::pair{0, 80}, {1850, 60}, {1925, 80}, {1940, 92}, {2000, 100}}) {
        EXPECT_EQ(vehikelbauer_t::get_speedbonus(year * 12, waytype_t::TRACK), kmh) << year;
    }
    EXPECT_EQ(vehikelbauer_t::get_speedbonus(1, waytype_t::AIR), 350);

    pak.write("config/speedbonus.tab", "road=1900,60,1950\n");
    EXPECT_FATAL(vehikelbauer_t::speedbonus_init(pak.path()), "Ill formed line");
    vehikelbauer_t::speedbonus_init(paths::pak_dir());
}

} // namespace
