// Whole pak files, read on top of the starter set.

#include "besch/haus_besch.h"
#include "besch/pak_bytes.h"
#include "besch/skinverwaltung.h"
#include "besch/sound_besch.h"
#include "besch/vehikelbauer.h"
#include "besch/warenbauer.h"
#include "construction/bauer/hausbauer.h"
#include "display/krvgraph16.h"
#include "foundation/utils/paths.h"
#include "platform/krvsys.h"
#include "support/fatal_error.h"
#include "support/game_test.h"
#include "world/umgebung.h"

namespace {

using PakFiles = GameTest;

/// No pak set has vehicles for power lines, so these tests have that list to themselves.
constexpr waytype_t TEST_WAY = waytype_t::POWERLINE;

// The fields of one vehicle record, with defaults that make it a plain engine on TEST_WAY: speed
// 50, power 100, no capacity. A test sets just the values that it checks. A test that sets power
// to 0 turns the record into a vehicle that has to be pulled.
struct test_vehicle_t {
    const char* name;
    int speed = 50;
    int power = 100;
    int running_cost = 10;
    // Vehicles that may stand directly ahead. With none listed the vehicle may be first in a
    // convoy.
    std::vector<bytes_t> leaders = {};
    // Vehicles that may stand directly behind. With none listed the vehicle may be last.
    std::vector<bytes_t> trailers = {};
    bytes_t good = reference("GOOD", "");
    int capacity = 0;
    waytype_t waytype = TEST_WAY;
    bytes_t images = image_list({});
};

// Packs the values into a VHCL node. Children are told apart by their order, so leaders and
// trailers must come last and in this sequence. The WHAT node carries a tag that is no part of a
// vehicle, so each record built here also shows that such a node is skipped together with its own
// child.
bytes_t vehicle(const test_vehicle_t& v) {
    std::vector<bytes_t> children = {text(v.name), node("WHAT", {}, {text("skipped")}), v.good};
    children.insert(children.end(), {reference("SMOK", ""), v.images, image_list({})});
    children.insert(children.end(), v.leaders.begin(), v.leaders.end());
    children.insert(children.end(), v.trailers.begin(), v.trailers.end());
    bytes_t data = version(8).u32({1000}).u16({v.capacity, v.speed, 10}).u32({v.power});
    data.u16({v.running_cost, 22800, 35988, 64});
    // The two lists follow each other without a divider. Their lengths, stored here, tell where
    // the leaders end and the trailers begin.
    data.u8({to_underlying(v.waytype), 255, 1, 8, static_cast<int>(v.leaders.size()),
             static_cast<int>(v.trailers.size()), 0});
    return node("VHCL", data, children);
}

// The trailer of "front" points forward to a record that is read later and exists twice, so
// references can be settled only once the whole file is in. The second "back", with speed 2,
// replaces the first one, both for lookup by name and for the reference.
TEST_F(PakFiles, ReferencesResolveToTheLastRecordOfTheirName) {
    // The stray reference at the end has no target and no record around it, and loading must still
    // succeed.
    load_objects({vehicle({.name = "front", .trailers = {reference("VHCL", "back", true)}}),
                  vehicle({.name = "back", .speed = 1}),
                  vehicle({.name = "back", .speed = 2, .leaders = {reference("VHCL", "front")}}),
                  reference("GOOD", "stray", true)});
    const vehikel_besch_t* const front = vehikelbauer_t::get_info("front");
    const vehikel_besch_t* const back = vehikelbauer_t::get_info("back");
    EXPECT_EQ(back->get_speed(), 2);
    EXPECT_EQ(front->get_trailer(0), back);
    // The only text besides the name sits inside the WHAT node, so a null author shows that it was
    // not taken for one.
    EXPECT_EQ(front->get_author(), nullptr);
    EXPECT_EQ(front->get_good(), warenbauer_t::nothing);
    // "front" lists a trailer and no leader, so it can start a convoy but not end it. "back" is
    // the reverse.
    EXPECT_TRUE(front->can_be_first() && !front->can_be_last() && !back->can_be_first() && back->can_be_last());

    // Here a record does hold the reference. With true as its third argument, a missing target is
    // fatal instead of leaving the link empty.
    EXPECT_FATAL(load_objects({vehicle({.name = "v", .good = reference("GOOD", "x", true)})}),
                 "cannot resolve 'GOOD-x'");
}

// A file with the higher version number 1002 is passed over without an error, while a file that is
// cut short, nested too deeply or missing a needed child stops the program with a message.
TEST_F(PakFiles, NewerFilesAreSkippedAndDamagedOnesNamed) {
    load_objects({vehicle({.name = "from the future"})}, 1002);
    EXPECT_EQ(vehikelbauer_t::get_info("from the future"), nullptr);

    // One missing byte at the end is enough. The message must carry the name given to
    // read_bytes().
    bytes_t cut = pak_file({vehicle({.name = "cut"})});
    cut.pop_back();
    EXPECT_FATAL(obj_reader_t::read_bytes(cut, "cut.pak"), "'cut.pak' is damaged");

    // A text inside 100 further nodes is well formed, so it is the depth alone that is refused.
    bytes_t nested = text("");
    for (int i = 0; i < 100; ++i) {
        nested = node("TEXT", {}, {nested});
    }
    EXPECT_FATAL(load_objects({nested}), "nested too deeply");
    // The factory does have a child, but a text where a building belongs, so counting children
    // would not catch it.
    EXPECT_FATAL(load_objects({node("FACT", version(2).u16({0, 0, 0, 0, 0, 0, 0, 0}), {text("no building")})}),
                 "lacks");
}

// The list mixes line endings, an outcommented entry and a blank line. Its one active entry has a
// wildcard and differs in case from the file names, and it gives no extension.
TEST_F(PakFiles, AListFileNamesThePaksToRead) {
    const scratch_folder_t folder;
    for (const char* name : {"listed 1", "listed 2", "left out"}) {
        folder.write(std::string(name) + ".pak", pak_file({vehicle({.name = name})}).as_text());
    }
    folder.write("set.dat", "#" + folder.path("left out\n") + "\r\n" + folder.path("LISTED*\r\n"));

    // The list is named without its extension too; load() has to find "set.dat".
    EXPECT_TRUE(obj_reader_t::load(folder.path("set"), ""));
    // Unlike load_objects(), load() leaves the references open, so this call has to follow it.
    obj_reader_t::resolve_xrefs();
    EXPECT_NE(vehikelbauer_t::get_info("listed 1"), nullptr);
    EXPECT_NE(vehikelbauer_t::get_info("listed 2"), nullptr);
    EXPECT_EQ(vehikelbauer_t::get_info("left out"), nullptr);
    // A list or folder that does not exist is reported by the result and is not fatal.
    EXPECT_FALSE(obj_reader_t::load(folder.path("absent"), ""));
    EXPECT_FALSE(obj_reader_t::load(folder.path("absent/"), ""));
}

TEST_F(PakFiles, RoadVehiclesMoveToTheLeftLaneAsTheyAreRead) {
    // The shifts below are pixel counts that hold for a raster width of 64.
    ASSERT_EQ(display_get_raster_width(), 64);
    // Indexed by direction, in the order of the images in the record.
    const std::vector<koord> shifts{{12, 6}, {-12, 6}, {0, 6}, {12, 0}, {-12, -6}, {12, -6}, {0, -6}, {-18, 0}};
    std::vector<bytes_t> images;
    for (size_t direction = 0; direction < shifts.size(); ++direction) {
        // The values run from 0x1230 to 0x1237, so no two of the eight images are the same.
        images.push_back(dot(0x1230 + static_cast<int>(direction)));
    }
    // This must be set before loading, because the images are shifted while they are read and not
    // when they are drawn.
    umgebung_t::drive_left = true;
    load_objects({vehicle({.name = "leftie", .waytype = waytype_t::ROAD, .images = image_list(images)})});

    for (uint8_t direction = 0; direction < shifts.size(); ++direction) {
        const image_id_t image = vehikelbauer_t::get_info("leftie")->get_image_nr(direction, nullptr);
        const image_rect_t rect = display_get_base_image_offset(image);
        EXPECT_EQ(koord(rect.x, rect.y), shifts[direction]);
    }
}

// Old records store a number that does not settle what the building is. "OldTrainStop" and
// "TramDepot" both carry 6, yet one becomes a stop on track and the other a tram depot.
TEST_F(PakFiles, OldStopsAndDepotsAreKnownByTheirNames) {
    // Loads a building of one tile and finds it again through that tile, then returns the three
    // properties that the reader had to work out.
    const auto load_building = [](const char* name, const bytes_t& data) {
        load_objects({node("BUIL", data, {text(name), text(""), node("TILE", version(1).u16({1, 0}))})});
        const haus_besch_t& besch = *hausbauer_t::find_tile(name, 0)->get_building();
        return std::tuple(besch.get_subtype(), besch.get_waytype(), besch.get_enables());
    };
    // The part that versions 2 and 3 have in common. Version 3 then has one byte more, which
    // get_enables() returns: 0 for the depot, 4 for the hangar. Version 2 lacks it, and the stop
    // gets 5.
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
    // Kept from before the load, to show that the slot does not change.
    const skin_besch_t* const builder = skinverwaltung_t::builder_cursor;
    // The cursor is a child of a text node and not an object of its own, so it must not take the
    // slot that its name would give it.
    load_objects({skin("MENU", "ZooOne"), skin("MENU", "ZooTwo"), node("TEXT", {}, {skin("CURS", "Builder")})});
    // Only the first 3 characters count, so "Zoo" is searched for. Both skins begin with it, and
    // the one loaded later wins.
    EXPECT_STREQ(skinverwaltung_t::get_extra("Zoo,3", 3)->get_name(), "ZooTwo");
    EXPECT_EQ(skinverwaltung_t::builder_cursor, builder);

    // The slot is emptied within the checked statement, so that alles_geladen() meets it unfilled.
    EXPECT_FATAL((skinverwaltung_t::logo = nullptr, skinverwaltung_t::alles_geladen(skin_kind_t::SYMBOL)),
                 "class skin_besch_t-object Logo not found");
}

TEST_F(PakFiles, GoodsShareACategoryIndexExactlyWhenTheyShareACategory) {
    const auto goods = warenbauer_t::get_goods();
    EXPECT_THAT(std::vector(goods.begin(), goods.begin() + 3),
                ::testing::ElementsAre(warenbauer_t::passengers, warenbauer_t::mail, warenbauer_t::nothing));
    EXPECT_EQ(warenbauer_t::get_by_index(warenbauer_t::INDEX_NONE), nullptr);
    for (const ware_besch_t* a : goods) {
        // A good's index is its position in the list.
        EXPECT_EQ(goods[a->get_index()], a);
        EXPECT_LT(a->get_catg_index(), warenbauer_t::get_catg_count());
        for (const ware_besch_t* b : goods) {
            // Category 0 means that a good shares with no other: two different goods of category 0
            // are not interchangeable, while two of the same nonzero category are.
            EXPECT_EQ(a->is_interchangeable(b), a == b || (a->get_catg() != 0 && a->get_catg() == b->get_catg()));
        }
    }
}

// Two of the engines cost nothing to run, so weighing power against cost has to cope with a cost
// of 0.
TEST_F(PakFiles, EnginesAreChosenByPowerForTheirCost) {
    load_objects({vehicle({.name = "weak", .speed = 100, .power = 100}),
                  vehicle({.name = "free to run", .speed = 100, .power = 2000, .running_cost = 0}),
                  vehicle({.name = "booster",
                           .speed = 100,
                           .power = 9000,
                           .running_cost = 0,
                           .leaders = {reference("VHCL", "weak")}})});
    const vehikel_besch_t* const weak = vehikelbauer_t::get_info("weak");
    // "booster" is stronger, 9000 against 2000, but needs "weak" ahead of it and so cannot be
    // chosen for the front.
    EXPECT_STREQ(vehikelbauer_t::find_best_vehicle(TEST_WAY, 0, 200, 80, nullptr, true, false)->get_name(),
                 "free to run");
    // The same request with 1800 * 12 = 21600, which is below the 22800 that vehicle() writes into
    // each record, finds nothing.
    EXPECT_EQ(vehikelbauer_t::find_best_vehicle(TEST_WAY, 1800 * 12, 200, 80, nullptr, true, false), nullptr);
    // With "weak" ahead, "booster" is allowed and its power wins.
    EXPECT_STREQ(vehikelbauer_t::find_replacement(TEST_WAY, 200, 1, 80, nullptr, weak, true)->get_name(), "booster");
}

// Capacity for running cost is 10 / 90 for "dear van", 20 / 10 = 2 for "cheap van" and 30 / 10 = 3
// for "tail van". The last is the best bargain, but its trailer list keeps it from places within
// the convoy.
TEST_F(PakFiles, CarriersAreChosenByCapacityForTheirCostAndByTheirPlaceInTheConvoy) {
    load_objects(
        {vehicle({.name = "dear van", .power = 0, .running_cost = 90, .capacity = 10}),
         vehicle({.name = "cheap van", .speed = 60, .power = 0, .capacity = 20}),
         vehicle({.name = "tail van", .speed = 70, .power = 0, .trailers = {reference("VHCL", "")}, .capacity = 30})});
    const auto replacement = [](bool is_last) {
        const vehikel_besch_t* const ahead = vehikelbauer_t::get_info("dear van");
        return vehikelbauer_t::find_replacement(TEST_WAY, 0, 0, 50, warenbauer_t::nothing, ahead, is_last)->get_name();
    };
    EXPECT_STREQ(replacement(false), "cheap van");
    EXPECT_STREQ(replacement(true), "tail van");
    // None of these vans carries mail, so there is no second best to fall back on.
    EXPECT_EQ(vehikelbauer_t::find_best_vehicle(TEST_WAY, 0, 0, 50, warenbauer_t::mail, true, false), nullptr);
}

TEST_F(PakFiles, SpeedBonusIsInterpolatedBetweenTheYearsOfItsTable) {
    const scratch_folder_t pak;
    pak.write("config/speedbonus.tab", "track=1900,60,1950,100\n");
    vehikelbauer_t::speedbonus_init(pak.path());
    // Between two entries the speed grows evenly: 1940 gives 60 + 40 * 40 / 50 = 92. Years outside
    // the table take its nearest entry, and year 0 gives 80 whatever the table says.
    for (const auto& [year, kmh] : {std::pair{0, 80}, {1850, 60}, {1925, 80}, {1940, 92}, {2000, 100}}) {
        EXPECT_EQ(vehikelbauer_t::get_speedbonus(year * 12, waytype_t::TRACK), kmh) << year;
    }
    // The table has no line for air, so this value does not come from it.
    EXPECT_EQ(vehikelbauer_t::get_speedbonus(1, waytype_t::AIR), 350);

    // Without a table the powered vehicles of the day set the pace. No other test has any for overhead wires.
    constexpr waytype_t WAY = waytype_t::OVERHEAD_WIRE;
    load_objects({vehicle({.name = "slow", .speed = 20, .waytype = WAY}),
                  vehicle({.name = "fast", .speed = 31, .waytype = WAY}),
                  vehicle({.name = "towed", .speed = 99, .power = 0, .waytype = WAY})});
    // The mean of 20 and 31, rounded down. "towed" has no power and is left out; with it the
    // result would be 50.
    EXPECT_EQ(vehikelbauer_t::get_speedbonus(1950 * 12, WAY), 25);

    // The year 1950 has no speed after it.
    pak.write("config/speedbonus.tab", "road=1900,60,1950\n");
    EXPECT_FATAL(vehikelbauer_t::speedbonus_init(pak.path()), "Ill formed line");
    // The table outlasts the test, so the regular one is read back for those that follow.
    vehikelbauer_t::speedbonus_init(paths::pak_dir());
}

TEST_F(PakFiles, SoundsTakeTheSlotThatTheirNodeNames) {
    EXPECT_FATAL(load_objects({node("SOUN", version(3))}), "version 3 not supported");

    // The sounds must be set up before the load, because both records are expected to end up at
    // the forest sound that is found here.
    dr_init_sound();
    sound_besch_t::init();
    ASSERT_NE(sound_besch_t::get_forest_sound(), NO_SOUND);
    // The two versions of the record differ in length. Both name the same file, so slots 7 and 8
    // must lead to one sound.
    load_objects({node("SOUN", version(1).u16({7}), {text("forest.wav")}),
                  node("SOUN", version(2).u16({8, 0}), {text("forest.wav")})});
    EXPECT_EQ(sound_besch_t::get_compatible_sound_id(7), sound_besch_t::get_forest_sound());
    EXPECT_EQ(sound_besch_t::get_compatible_sound_id(8), sound_besch_t::get_forest_sound());
}

} // namespace
