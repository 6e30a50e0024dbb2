// Descriptions that the starter set lacks, loaded the way an add-on is.

#include "besch/groundobj_besch.h"
#include "besch/pak_bytes.h"
#include "besch/roadsign_besch.h"
#include "besch/way_obj_besch.h"
#include "construction/bauer/hausbauer.h"
#include "construction/tools/krvmenu.h"
#include "display/krvgraph16.h"
#include "map/dings/gebaeude.h"
#include "map/dings/movingobj.h"
#include "map/dings/signal.h"
#include "map/dings/wayobj.h"
#include "map/map_fixture.h"
#include "world/umgebung.h"

namespace {

// Dates are counted in months, so 1900 becomes 22800; the later limit of 35988 still fits the 16
// bits it is written in.
constexpr int FROM_1900 = 1900 * 12;
constexpr int FOR_EVER = 2999 * 12;

/// Single pixels at (0, 0), each of a new colour, because equal images share a number.
bytes_t images(int count) {
    // Static, so the colours run on from one call to the next and images of different descriptions
    // stay distinct too.
    static int colour = 0x1234;
    std::vector<bytes_t> pixels;
    for (int i = 0; i < count; ++i) {
        pixels.push_back(node("IMG", bytes_t().u16({0, 0}).u8({1, 1, 1}).u16({4}).u8({1}).u16({0, 1, ++colour, 0})));
    }
    return node("IMG1", bytes_t().u16({count, 0}), pixels);
}

// Builds a sign with its cursor, loads it and looks it up by name. A second load under the same
// name overlays the first, so the result is the newest description.
const roadsign_besch_t* load_sign(const char* name, waytype_t waytype, int flags, int image_count) {
    const bytes_t data = version(3).u16({0}).u32({100}).u8({flags, to_underlying(waytype)}).u16({FROM_1900, FOR_EVER});
    const bytes_t cursor = node("CURS", {}, {text(name), text(""), images(2)});
    load_objects({node("SIGN", data, {text(name), text(""), images(image_count), cursor})});
    return roadsign_t::find_besch(name);
}

// Loads an overhead wire for tracks without images of its own; the speed is the value that the
// tests vary.
const way_obj_besch_t* load_track_wire(const char* name, int speed) {
    const bytes_t data = version(1).u32({100, 10, speed}).u16({FROM_1900, FOR_EVER}).u8({2, 4});
    load_objects({node("WYOB", data, {text(name), text("")})});
    return wayobj_t::find_besch(name);
}

class Addons : public MapTest {
protected:
    // The setting is global and would otherwise carry over into later tests. In the destructor it
    // is reset even when a test stops early.
    ~Addons() override { umgebung_t::drive_left = false; }
};

TEST_F(Addons, OverlaidSignalGivesUpItsToolAndIsNoLongerTheDefault) {
    const roadsign_besch_t* standard = roadsign_t::get_default_signal();
    const roadsign_besch_t* first = load_sign("Add-on Signal", waytype_t::TRACK, roadsign_besch_t::SIGNAL, 8);
    // Kept as a number, because the tool is looked up again after its description has been
    // overlaid.
    const uint16_t first_tool = first->get_tool()->get_tool_id();
    EXPECT_EQ(roadsign_t::get_default_signal(), first);

    // The same name again, but no longer a signal, so the default has to fall back to the one from
    // before the add-on.
    const roadsign_besch_t* second = load_sign("Add-on Signal", waytype_t::TRACK, roadsign_besch_t::ONE_WAY, 4);
    EXPECT_EQ(roadsign_t::get_default_signal(), standard);
    EXPECT_EQ(werkzeug_t::find_by_id(second->get_tool()->get_tool_id()), second->get_tool());
    // The old id still leads to a tool, so a lookup by it does not fail, but without an icon that
    // tool has nothing to show.
    EXPECT_EQ(werkzeug_t::find_by_id(first_tool)->get_icon(), NO_IMAGE);
}

TEST_F(Addons, OverlaidWireIsNoLongerTheDefault) {
    const way_obj_besch_t* standard = wayobj_t::default_catenary;
    // At 999 this wire takes over as default. Its slower replacement of the same name must give
    // that place back, not inherit it.
    const way_obj_besch_t* fast = load_track_wire("Add-on Wire", 999);
    EXPECT_EQ(wayobj_t::default_catenary, fast);
    load_track_wire("Add-on Wire", 10);
    EXPECT_EQ(wayobj_t::default_catenary, standard);
}

TEST_F(Addons, SignalsUnderAWireUseTheirSecondSetOfImages) {
    struct case_t {
        int flags;
        int image_count;
        // Images come in groups of four directions, one group per state. With 16 images the wired
        // set begins at 8 and its second state at 12; a pre-signal has three states, so with 24
        // they are 12 and 16. With 12 there is no wired set and the plain 4 remains.
        int first_wired_go;
    };
    const case_t cases[] = {{roadsign_besch_t::LONG_BLOCK_SIGNAL, 16, 12},
                            {roadsign_besch_t::PRE_SIGNAL, 24, 16},
                            {roadsign_besch_t::PRE_SIGNAL, 12, 4}};
    constexpr int FACING_EAST = 3;
    koord square(5, 5);
    for (const auto& [flags, image_count, first_wired_go] : cases) {
        // A fresh square for each case, since the earlier beams and signals stay on the map.
        square += koord::south;
        const roadsign_besch_t* besch = load_sign("Add-on Semaphore", waytype_t::MONORAIL, flags, image_count);
        weg_t* beam = weg_t::create_for_waytype(waytype_t::MONORAIL);
        surface(square)->neuen_weg_bauen(beam, RIBI_EAST_WEST, player());
        signal_t* signal = put(new signal_t(welt, player(), on_surface(square), RIBI_WEST, besch));
        signal->set_state(signal_t::GO);
        EXPECT_EQ(signal->get_front_image(), besch->get_image_nr(4 + FACING_EAST));
        // Setting the flag is enough for the test, with no wire object built; calc_bild() then
        // makes the signal look at its way again.
        beam->set_electrified(true);
        signal->calc_bild();
        EXPECT_EQ(signal->get_front_image(), besch->get_image_nr(first_wired_go + FACING_EAST)) << image_count;
    }
}

TEST_F(Addons, LeftHandTrafficMovesRoadSignsToTheOtherKerb) {
    // The test images start at (0, 0), so the offset read back is the shift itself. Scaling to a
    // raster width of 64 makes the expected numbers independent of the base size in use.
    const auto shifts = [](const roadsign_besch_t* besch, std::initializer_list<int> indices) {
        std::vector<koord> moved;
        for (const int index : indices) {
            const image_rect_t rect = display_get_base_image_offset(besch->get_image_nr(index));
            moved.emplace_back(rect.x * 64 / display_get_base_raster_width(),
                               rect.y * 64 / display_get_base_raster_width());
        }
        return moved;
    };
    using list_t = std::vector<koord>;
    // Has to come before the signs are loaded, as their offsets are read right after that, without
    // a sign on the map.
    umgebung_t::drive_left = true;
    EXPECT_EQ(shifts(load_sign("Left Sign", waytype_t::ROAD, 0, 4), {0, 1, 2, 3}),
              (list_t{{-30, -14}, {30, 14}, {-30, 14}, {30, -14}}));
    // A sign with the CHOOSE flag is left in place.
    EXPECT_EQ(shifts(load_sign("Left Gantry", waytype_t::ROAD, roadsign_besch_t::CHOOSE, 4), {0}), (list_t{{0, 0}}));
    const roadsign_besch_t* besch = load_sign("Left Light", waytype_t::ROAD, 0, 16);
    EXPECT_EQ(shifts(besch, {0, 3, 4, 9}), (list_t{{-24, -16}, {24, -16}, {0, 0}, {24, 16}}));

    // A road with three arms. The light shows two images at once, number 14 in front and number 8
    // from get_image().
    lay({5, 5}, "Asphalt Road", RIBI_NORTH_SOUTH | RIBI_EAST);
    const roadsign_t* light = put(new roadsign_t(welt, player(), on_surface({5, 5}), RIBI_NORTH_SOUTH, besch));
    EXPECT_EQ(light->get_front_image(), besch->get_image_nr(8 + 6));
    EXPECT_EQ(light->get_image(), besch->get_image_nr(8));
}

TEST_F(Addons, BuildingStepsThroughItsPhasesEvenWithoutAnAnimationTime) {
    // Loads a one-tile building with two animation phases lasting frame_ms and puts it on the
    // square. The values are written in the order in which the reader takes them, so none may be
    // moved.
    const auto animated = [this](koord square, const char* name, int frame_ms) {
        constexpr int SPECIAL = 3, OTHER = 6, NO_PIT = 2;
        bytes_t data = version(5).u8({SPECIAL, OTHER}).u16({1}).u32({0}).u16({1, 1}).u8({1});
        data.u16({0xFF}).u8({0, NO_PIT, 1}).u16({FROM_1900, FOR_EVER, frame_ms});
        const bytes_t phases = node("IMG2", bytes_t().u16({1, 0}), {images(2)});
        const bytes_t tile = node("TILE", version(2).u16({2, 0}).u8({1}), {phases, node("IMG2", bytes_t().u32({0}))});
        load_objects({node("BUIL", data, {text(name), text(""), tile})});
        return put(new gebaeude_t(welt, on_surface(square), nullptr, hausbauer_t::find_tile(name, 0)));
    };
    // With two phases, a step that advanced by two would bring back the same image and count as no
    // change.
    const auto changes = [](gebaeude_t* building, uint32_t ms) {
        const image_id_t before = building->get_image();
        building->sync_step(ms);
        return building->get_image() != before;
    };

    gebaeude_t* mill = animated({5, 5}, "Add-on Mill", 1000);
    EXPECT_TRUE(mill->is_in_sync_list());
    // The time adds up: 600 is too little, 1200 changes the phase and leaves 200. Another 800
    // makes exactly 1000, which is not yet enough, and 1 more is. If the rest were dropped, the
    // last step would reach just 801.
    EXPECT_FALSE(changes(mill, 600));
    EXPECT_TRUE(changes(mill, 600));
    EXPECT_FALSE(changes(mill, 800));
    EXPECT_TRUE(changes(mill, 1));
    // With a phase time of 0 a single short step still has to advance the animation, by one phase.
    EXPECT_TRUE(changes(animated({7, 5}, "Add-on Beacon", 0), 20));
}

TEST_F(Addons, WanderingBirdTakesUpANewSeasonByItselfOnlyFromItsThirdSeason) {
    constexpr int SEASONS = 4, DIRECTIONS = 8, WATER_CLIMATE = 1 << CLIMATE_WATER, KMH = 5, FACING_WEST = 1;
    std::vector<bytes_t> rows;
    for (int direction = 0; direction < DIRECTIONS; ++direction) {
        // One row per direction with one image per season, all different, so a wrong direction or
        // season shows up as a wrong image.
        rows.push_back(images(SEASONS));
    }
    const bytes_t data = version(1).u16({WATER_CLIMATE, 1}).u8({SEASONS, 1}).u16({KMH, 3}).u32({0});
    load_objects(
        {node("GOBJ", data, {text("Add-on Duck"), text(""), node("IMG2", bytes_t().u16({DIRECTIONS, 0}), rows)})});
    movingobj_t::alles_geladen();
    const groundobj_besch_t* duck = movingobj_t::random_besch_for_climate(CLIMATE_WATER);
    // The pick is random, and the rest of the test compares with the duck's images, so it stops
    // here if another description comes back.
    ASSERT_STREQ(duck->get_name(), "Add-on Duck");

    struct case_t {
        int month;
        int season;
        int season_four_months_on;
    };
    // Below the snow the first three seasons take four months each.
    const case_t cases[] = {{0, 0, 0}, {4, 1, 1}, {8, 2, 0}};
    koord square(5, 5);
    for (const auto& [month, season, season_four_months_on] : cases) {
        // Adding a year keeps the difference from going negative: from month 3 to month 0 it gives
        // (0 - 3 + 12) % 12 = 9 months forward.
        welt->advance_months((month - welt->get_month() + MONTHS_PER_YEAR) % MONTHS_PER_YEAR);
        square += koord::east;
        movingobj_t* bird = put(new movingobj_t(welt, on_surface(square), duck));
        EXPECT_EQ(bird->get_image(), duck->get_image_2d(FACING_WEST, season)) << month;
        welt->advance_months(4);
        // Advancing the calendar is followed by an explicit season check of the tile, which passes
        // it on to the bird.
        welt->tile_at(square)->check_season(welt->get_absolute_month());
        EXPECT_EQ(bird->get_image(), duck->get_image_2d(FACING_WEST, season_four_months_on)) << month;
    }
}

} // namespace
