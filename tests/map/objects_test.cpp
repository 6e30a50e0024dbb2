/*
 * Exercises the things that stand on the map: houses, fields, bridge parts, platforms, trees,
 * smoke, animals and the cursor. Most tests put an object on a flat world, then advance real time,
 * months or quarter turns of the map, and compare its image, position or neighbours with values
 * worked out from its description. Expected images are mostly looked up and not written as
 * numbers, so they follow the loaded graphics. Two global settings, the forest rules and the
 * hiding of buildings, are changed along the way and put back when the fixture is destroyed.
 */
#include "besch/baum_besch.h"
#include "besch/bruecke_besch.h"
#include "besch/fabrik_besch.h"
#include "besch/groundobj_besch.h"
#include "besch/skinverwaltung.h"
#include "construction/bauer/brueckenbauer.h"
#include "construction/bauer/fabrikbauer.h"
#include "construction/bauer/hausbauer.h"
#include "economy/krvfab.h"
#include "foundation/utils/paths.h"
#include "foundation/utils/random.h"
#include "map/boden/boden.h"
#include "map/boden/brueckenboden.h"
#include "map/boden/wasser.h"
#include "map/dings/baum.h"
#include "map/dings/bruecke.h"
#include "map/dings/field.h"
#include "map/dings/gebaeude.h"
#include "map/dings/movingobj.h"
#include "map/dings/pillar.h"
#include "map/dings/wolke.h"
#include "map/dings/zeiger.h"
#include "map/map_fixture.h"
#include "world/season.h"
#include "world/umgebung.h"

namespace {

class MapObjects : public MapTest {
protected:
    // Both settings are static and outlive the world, so a test that changes them would otherwise
    // alter the tests that run after it. Doing this in the destructor covers a test that an ASSERT
    // ends early.
    ~MapObjects() override {
        baum_t::forest_rules = rules;
        umgebung_t::hide_building_mode = umgebung_t::HIDE_NO_BUILDINGS;
    }

    // Relies on put() to finish the building; it starts as a building site, and only passing time
    // turns it into the house.
    gebaeude_t* house(koord square, const char* name) const {
        return put(new gebaeude_t(welt, on_surface(square), nullptr, hausbauer_t::find_tile(name, 0)));
    }

    // Walks the map row by row, so the result is sorted by y and then by x. Comparisons of whole
    // vectors depend on this order.
    template <class Predicate>
    std::vector<koord> squares_where(Predicate holds) const {
        std::vector<koord> squares;
        for (int y = 0; y < welt->get_height(); ++y) {
            for (int x = 0; x < welt->get_width(); ++x) {
                if (holds(*surface({x, y}))) {
                    squares.emplace_back(x, y);
                }
            }
        }
        return squares;
    }

    std::vector<koord> wooded_squares() const {
        return squares_where([](const grund_t& ground) { return ground.find<baum_t>(); });
    }

    // Copied when the fixture is constructed, before a test body can change the rules.
    const baum_t::forest_rules_t rules = baum_t::forest_rules;
};

TEST_F(MapObjects, HouseRisesFromItsPitAndCanBeHidden) {
    const gebaeude_t* cottage = house({5, 5}, "Cottage 1");
    const image_id_t pit = skin_image(skinverwaltung_t::construction);
    // Fifty steps of 100 ms make 5000 ms, at which the pit is still shown. The single millisecond
    // after that completes the house, which also leaves the sync list because nothing about it
    // moves any more.
    for (int step = 0; step < 50; ++step) {
        sync(100);
    }
    EXPECT_EQ(cottage->get_image(), pit);
    sync(1);
    EXPECT_EQ(cottage->get_image(), cottage->get_tile()->get_background(0, 0, 0));
    EXPECT_FALSE(cottage->is_in_sync_list());

    umgebung_t::hide_building_mode = umgebung_t::HIDE_CITY_BUILDINGS;
    // A hidden house is drawn as sidewalk or as the pit, depending on the transparency setting;
    // both are accepted so that the test does not depend on that setting's default.
    EXPECT_EQ(cottage->get_image(), umgebung_t::hide_transparent ? skin_image(skinverwaltung_t::sidewalk) : pit);
    EXPECT_EQ(cottage->get_outline_colour(), 0x48F0);
}

TEST_F(MapObjects, TownHouseSendsByItsLevel) {
    // The city is founded first so that the house, though far from it at (5, 5), has a city to
    // belong to. The assertions on level, passenger factor and city pin down the inputs for which
    // the levels 2 and 3 below hold.
    build_with(TOOL_ADD_CITY, "", {40, 40});
    gebaeude_t* shops = house({5, 5}, "High Street Shops 3");
    ASSERT_EQ(shops->get_besch()->get_level(), 4);
    ASSERT_EQ(welt->get_settings().passenger_factor, 16);
    ASSERT_NE(shops->get_stadt(), nullptr);
    EXPECT_EQ(shops->get_passenger_level(), 2);
    EXPECT_EQ(shops->get_mail_level(), 3);
}

TEST_F(MapObjects, FieldsFollowTheYearAndStayAboveTheirMinimum) {
    fabrik_t* farm = fabrikbauer_t::build_factory(welt, koord::invalid, fabrikbauer_t::get_fabesch("Grain Farm"), 0,
                                                  on_surface({20, 20}), welt->get_public_player());
    // A new farm starts with exactly its minimum of fields, which is why the first field refuses
    // to be removed.
    const uint32_t fewest = farm->get_fields().get_count();
    const field_t* field = surface(farm->get_fields()[0])->find<field_t>();
    EXPECT_STREQ(field->is_removable(player()), "Not enough fields would remain.");

    // One field above the minimum makes a removal legal again. The remover then takes the last
    // field in the list, which brings the count back to the minimum and leaves `field`, the first
    // one, alive for the checks below.
    ASSERT_TRUE(farm->add_random_field(0));
    const money_t cash_before = cash();
    build_with(TOOL_REMOVER, "", farm->get_fields().back());
    EXPECT_EQ(farm->get_fields().get_count(), fewest);
    // The setting is compared directly with the change in cash, so it carries the sign of that
    // change.
    EXPECT_EQ(cash() - cash_before, welt->get_settings().cost_multiply_remove_field);

    // Six looks and one for snow.
    const skin_besch_t* looks = farm->get_besch()->get_field()->get_skin();
    // Integer division gives each look two months: months 0 and 1 show look 0, months 10 and 11
    // show look 5. The count starts at the month in which the world begins.
    for (int month = 0; month < MONTHS_PER_YEAR; ++month) {
        EXPECT_EQ(field->get_image(), looks->get_image_nr(month / 2)) << month;
        welt->advance_months(1);
    }
}

// Alters the land on the side of a field that faces away from its farm, removes the field and
// checks the ground that is left. The field's place is random, so the side has to be worked out
// for each case.
TEST_F(MapObjects, RemovedFieldLeavesPlainGroundAtItsHeight) {
    struct side_t {
        koord step;
        slope_t raised;
    };
    const side_t sides[] = {
        {koord::north, SLOPE_NORTH}, {koord::south, SLOPE_SOUTH}, {koord::west, SLOPE_WEST}, {koord::east, SLOPE_EAST}};
    struct case_t {
        // The two farms stand far apart, so the land changed for the first cannot affect the
        // second.
        koord farm_square;
        int lift; ///< of the land on the field's far side
        bool takes_the_slope;
    };
    // Land raised on one side fits the field square a slope at its own height. Land sunk on one side fits it the
    // opposite slope a level lower, which would stand a level too high here: the square stays flat.
    const case_t cases[] = {{{16, 16}, 1, true}, {{40, 40}, -1, false}};
    for (const auto& [farm_square, lift, takes_the_slope] : cases) {
        fabrik_t* farm = fabrikbauer_t::build_factory(welt, koord::invalid, fabrikbauer_t::get_fabesch("Grain Farm"), 0,
                                                      on_surface(farm_square), welt->get_public_player());
        ASSERT_TRUE(farm->add_random_field(0));
        const koord3d field = on_surface(farm->get_fields().back());
        // The farm covers the squares from its position to this corner, both included: a farm of 3
        // by 3 at (16, 16) would end at (18, 18).
        const koord far_corner = farm->get_pos().get_2d() + farm->get_size() - koord(1, 1);
        // A field north or south of the farm is recognised by its y alone, so one that lies
        // diagonally off a corner counts as north or south, never as west or east.
        const side_t& away = field.y < farm->get_pos().y   ? sides[0]
                             : field.y > far_corner.y      ? sides[1]
                             : field.x < farm->get_pos().x ? sides[2]
                                                           : sides[3];
        // Swapping the two parts of the step gives a direction at right angles to it. For north,
        // (0, -1), that is (-1, 0), and the offsets -1, 0 and 1 then cover the three squares along
        // the field's far edge.
        const koord along(away.step.y, away.step.x);
        for (const int offset : {-1, 0, 1}) {
            const grund_t* next = surface(field.get_2d() + away.step + along * offset);
            // The squares are about to be replaced by bare ground, which would wipe out a field or
            // a part of the farm if one stood there.
            ASSERT_EQ(next->get_typ(), grund_t::typ::PLAIN);
            welt->tile_at(next->get_pos().get_2d())
                ->set_karten_boden(new boden_t(welt, next->get_pos() + koord3d(0, 0, lift)));
        }

        build_with(TOOL_REMOVER, "", field);
        const grund_t* left = surface(field.get_2d());
        // In both cases the ground must keep the field's own height; only the slope may differ.
        EXPECT_EQ(left->get_typ(), grund_t::typ::PLAIN) << lift;
        EXPECT_EQ(left->get_pos(), field) << lift;
        EXPECT_EQ(left->get_slope(), takes_the_slope ? away.raised : SLOPE_FLAT) << lift;
    }
}

// Compares three pillars through a full turn of the map: one at the foot of a slope, one a storey
// higher on the same square, and one on flat ground. Only the first can vanish into the hillside.
TEST_F(MapObjects, PillarIsBuriedOnlyWhileItsSlopeFacesTheViewer) {
    const bruecke_besch_t* besch = brueckenbauer_t::get_besch("Steel Road Bridge");
    welt->tile_at(5, 5)->set_karten_boden(new boden_t(welt, on_surface({5, 5}), SLOPE_SOUTH));
    const auto pillar = [&](koord square, int lift) {
        return put(new pillar_t(welt, on_surface(square), player(), besch, BRIDGE_PILLAR_NS, lift));
    };
    const pillar_t* foot = pillar({5, 5}, 0);
    const pillar_t* storey = pillar({5, 5}, ding_t::HEIGHT_STEP_OFFSET);
    const pillar_t* on_plain = pillar({5, 7}, 0);

    // The checks come before the rotation, so turn 0 is the map as built and turn 4 is the same
    // view again. Each quarter turn swaps the north-south and east-west images. The pillar at the
    // foot shows at turns 1 and 2 and is hidden at 0, 3 and 4.
    for (int turn = 0; turn <= 4; ++turn) {
        const image_id_t shown = besch->get_background(turn % 2 ? BRIDGE_PILLAR_EW : BRIDGE_PILLAR_NS, false);
        EXPECT_EQ(foot->get_image(), turn == 1 || turn == 2 ? shown : NO_IMAGE) << turn;
        EXPECT_EQ(storey->get_image(), shown) << turn;
        EXPECT_EQ(on_plain->get_image(), shown) << turn;
        welt->rotate90();
        welt->recalc_all_images();
    }
}

// Expects a bridge end to show, after each quarter turn, the part that fits its turned ground. The
// expected part is computed from the ground at that moment, so no table of images per turn is
// needed.
TEST_F(MapObjects, BridgePartsTurnWithTheirGrounds) {
    const bruecke_besch_t* besch = brueckenbauer_t::get_besch("Steel Road Bridge");
    // A sloped ground holds the start of a bridge, chosen by the ground's slope. On flat ground
    // the way itself climbs, so the slope of the way chooses a ramp.
    const auto part_for = [](const grund_t& ground) {
        return ground.get_slope() != SLOPE_FLAT
                   ? bruecke_besch_t::start_image_index(ribi_slope_table[ground.get_slope()])
                   : bruecke_besch_t::ramp_image_index(ribi_slope_table[ground.get_way_slope()]);
    };
    // The order matters: the special ground replaces the plain one first, then the road is laid on
    // it, and the bridge part comes last because its image is read from the new ground.
    const auto bridge_end = [&](koord square, slope_t slope, slope_t way_slope) {
        welt->tile_at(square)->set_karten_boden(new brueckenboden_t(welt, on_surface(square), slope, way_slope));
        lay(square, "Asphalt Road", RIBI_NORTH_SOUTH);
        return put(new bruecke_t(welt, on_surface(square), player(), besch, part_for(*surface(square))));
    };
    const bruecke_t* start = bridge_end({5, 5}, SLOPE_NORTH, SLOPE_FLAT);
    const bruecke_t* ramp = bridge_end({5, 7}, SLOPE_FLAT, SLOPE_NORTH);

    for (int turn = 1; turn <= 4; ++turn) {
        welt->rotate90();
        EXPECT_EQ(start->get_img(), part_for(*start->get_ground())) << turn;
        EXPECT_EQ(ramp->get_img(), part_for(*ramp->get_ground())) << turn;
        EXPECT_EQ(start->get_yoff(), -ding_t::HEIGHT_STEP_OFFSET);
    }
}

// Builds a row of three platforms and takes out the middle one. Each neighbour gains a bit for its
// newly open end: the western one goes from 1 to 1 | 2 = 3, the eastern one to 1 | 4 = 5.
TEST_F(MapObjects, PlatformsCloseTheirEndsTowardsARemovedOne) {
    constexpr int OPEN_EAST_WEST = 1;
    for (int x = 5; x <= 7; ++x) {
        put(new gebaeude_t(welt, on_surface({x, 5}), player(), hausbauer_t::find_tile("Platform", OPEN_EAST_WEST)));
    }
    surface({6, 5})->delete_all_objects(player());
    const gebaeude_t* west = surface({5, 5})->find<gebaeude_t>();
    EXPECT_EQ(west->get_tile()->get_layout(), OPEN_EAST_WEST | 2);
    EXPECT_EQ(surface({7, 5})->find<gebaeude_t>()->get_tile()->get_layout(), OPEN_EAST_WEST | 4);

    // Four quarter turns bring the map back to where it was, so the layout must be 3 again; a turn
    // that mixed up the end bits would show here.
    for (int turn = 0; turn < 4; ++turn) {
        welt->rotate90();
    }
    EXPECT_EQ(west->get_tile()->get_layout(), OPEN_EAST_WEST | 2);
}

TEST_F(MapObjects, TreeStartsTheGameBareAndFollowsTheSeasons) {
    const baum_besch_t* oak = baum_t::find_besch("Oak");
    const baum_t* tree = put(new baum_t(welt, on_surface({5, 5}), oak));
    // The first look is taken before any month has passed, which fixes the start of the game in
    // winter. Nine months go by until the last look, and the tree is still expected at the first
    // index, 0, with only the season changing.
    for (const season_t season : {WINTER, SPRING, SUMMER, AUTUMN}) {
        EXPECT_EQ(tree->get_image(), oak->get_image_nr(0, season)) << "month " << welt->get_month();
        welt->advance_months(3);
        run_for(2s);
    }
}

TEST_F(MapObjects, TreeSeedsOnceAndDies) {
    // The species is drawn at random from those of the local climate, so the ages below have to
    // hold for whichever one comes up.
    const baum_besch_t* species = baum_t::random_tree_besch(welt->get_climate(on_surface({5, 5}).z));
    const baum_t* tree = put(new baum_t(welt, on_surface({5, 5}), species));
    // Ages the tree by handing a later month to the season check of its own square; the world's
    // clock stays where it is. It then counts the objects on all wooded squares, which are all
    // trees here, because the test puts nothing else on the map.
    const auto season_pass_at_age = [&](int months) {
        welt->tile_at(5, 5)->check_season(welt->get_absolute_month() + months);
        int trees = 0;
        for (const koord square : wooded_squares()) {
            trees += surface(square)->get_object_count();
        }
        return trees;
    };
    EXPECT_EQ(season_pass_at_age(511), 1);
    const int with_seedlings = season_pass_at_age(512);
    EXPECT_GT(with_seedlings, 1);
    EXPECT_TRUE(surface({5, 5})->get_objlist().contains(tree));
    // The pass may free the tree, so afterwards its pointer is only looked up in the list and
    // never followed.
    season_pass_at_age(704);
    EXPECT_FALSE(surface({5, 5})->get_objlist().contains(tree));
}

// Plants a forest of 20 by 20 around a road square to the east of the centre and a house to the
// west, then checks its density, extent and gaps.
TEST_F(MapObjects, ForestIsAnEllipseThatSparesWhatIsBuilt) {
    const koord centre(12, 12);
    lay({13, 12}, "Asphalt Road", RIBI_EAST);
    house({11, 12}, "Cottage 1");
    baum_t::create_forest(welt, centre, {20, 20});

    EXPECT_EQ(surface(centre)->get_object_count(), rules.max_no_of_trees_on_square);
    // A full circle of radius 9 holds about 250 squares, so this bound leaves ample room for
    // chance while still ruling out a mere clump.
    EXPECT_GT(wooded_squares().size(), 100);
    for (const koord square : wooded_squares()) {
        const koord d = square - centre;
        EXPECT_LE(d.x * d.x + d.y * d.y, 9 * 9);
        EXPECT_NE(d, koord::east);
        EXPECT_NE(d, koord::west);
    }
}

// Lets the game plant a large map by itself, then repeats the same planting by hand and expects
// identical woods. For a side of 256 that means sixteen forests whose sides are 42 or 84.
TEST_F(MapObjects, MapSizeDecidesTheNumberAndSizeOfForests) {
    constexpr int SIDE = 256;
    baum_t::forest_rules = {.no_tree_climates = ALL_CLIMATES};
    new_flat_world(SIDE, SIDE);
    baum_t::distribute_trees(welt);
    const std::vector<koord> distributed = wooded_squares();

    // The comparison works only if a new world starts again from the same random sequence. The
    // draws below must therefore keep their number and order: height, width, y, x.
    new_flat_world(SIDE, SIDE);
    for (int forest = 0; forest < 16; ++forest) {
        const int height = random_below(2) ? 84 : 42;
        const int width = random_below(2) ? 84 : 42;
        // Drawn in a statement of its own because y has to come before x; inside the braces, x
        // would be drawn first.
        const int y = static_cast<int>(random_below(SIDE));
        baum_t::create_forest(welt, {static_cast<int>(random_below(SIDE)), y}, {width, height});
    }
    EXPECT_FALSE(distributed.empty());
    EXPECT_TRUE(distributed == wooded_squares());
}

// Reads a rules file with one usable value and two divisors that must not be taken over. The 9
// shows that the file was read at all; 256 has eight zero bits at its low end and is refused just
// like the plain 0, so the defaults 38 and 16 remain.
TEST_F(MapObjects, ForestRulesKeepTheirDivisorsWhenGivenZero) {
    folder.write("config/forestrules.tab", "forest_base_size=9\nforest_map_size_divisor=0\nforest_count_divisor=256\n");
    // The program folder is swapped for the scratch folder only while the rules are read, and is
    // restored before the checks.
    const std::string program_dir = std::exchange(paths::program_dir, folder.path());
    baum_t::forest_rules = {};
    baum_t::forestrules_init();
    paths::program_dir = program_dir;

    EXPECT_EQ(baum_t::forest_rules.forest_base_size, 9);
    EXPECT_EQ(baum_t::forest_rules.forest_map_size_divisor, 38);
    EXPECT_EQ(baum_t::forest_rules.forest_count_divisor, 16);
}

TEST_F(MapObjects, PuffRisesThroughItsImagesAndGoes) {
    const skin_besch_t* smoke = fabrikbauer_t::get_fabesch("Steel Mill")->get_smoke()->get_skin();
    wolke_t* puff = put(new wolke_t(welt, smoke, on_surface({5, 5}), 0, -125));
    // put() only places the puff on its square; without this call sync() would not move it.
    welt->register_sync_object(puff);
    EXPECT_EQ(puff->get_yoff(), -128);
    EXPECT_EQ(puff->get_image(), smoke->get_image_nr(0));

    // After 2400 ms the puff has risen by 9, from -128 to -137, and has reached its last image.
    // Another 101 ms take it past 2500 ms and it removes itself, so from then on only the square
    // is examined and not the pointer.
    for (int step = 0; step < 24; ++step) {
        sync(100);
    }
    EXPECT_EQ(puff->get_yoff(), -137);
    EXPECT_EQ(puff->get_image(), smoke->get_image_nr(smoke->get_image_count() - 1));
    sync(101);
    EXPECT_EQ(surface({5, 5})->get_object_count(), 0);
}

TEST_F(MapObjects, AnimalWandersButNeverLeavesItsIsland) {
    // The five squares form a bent path with (6, 6) in the middle. All other squares from (3, 3)
    // to (9, 9) become water, a belt two squares wide on each side.
    const std::vector<koord> island{{5, 5}, {6, 5}, {6, 6}, {6, 7}, {7, 7}};
    for (int y = 3; y <= 9; ++y) {
        for (int x = 3; x <= 9; ++x) {
            if (std::ranges::count(island, koord(x, y)) == 0) {
                welt->tile_at(x, y)->set_karten_boden(new wasser_t(welt, on_surface({x, y})));
            }
        }
    }
    const koord3d start = on_surface({6, 6});
    movingobj_t* animal =
        put(new movingobj_t(welt, start, movingobj_t::random_besch_for_climate(welt->get_climate(start.z))));

    std::vector<koord> visited;
    for (int step = 0; step < 20000; ++step) {
        // Steps the animal directly, so nothing else in the world moves during the 20000 steps.
        animal->sync_step(1000);
        if (std::ranges::count(visited, animal->get_pos().get_2d()) == 0) {
            visited.push_back(animal->get_pos().get_2d());
        }
    }
    EXPECT_GE(visited.size(), 3);
    EXPECT_THAT(visited, testing::IsSubsetOf(island));
    // The animal must be listed on the ground it claims to stand on, so its position and the
    // object lists have to change together.
    EXPECT_EQ(animal->get_ground()->find<movingobj_t>(), animal);
}

// Moves a cursor with a marked area and then hides it. The marks are collected from the whole map,
// so any left behind around (3, 3) would be noticed.
TEST_F(MapObjects, CursorCarriesItsMarkedArea) {
    const auto marked = [this] {
        return squares_where([](const grund_t& ground) { return ground.has_flag(grund_t::MARKED); });
    };
    zeiger_t& cursor = *welt->get_cursor();
    cursor.set_yoff(zeiger_t::SQUARE_YOFF);
    cursor.change_pos(on_surface({3, 3}));
    cursor.set_area({3, 2}, true);
    cursor.change_pos(on_surface({10, 10}));
    // The area of 3 by 2 is centred by halving with integers: 10 - 3 / 2 = 9 and 10 - 2 / 2 = 9,
    // so it spans x from 9 to 11 and y from 9 to 10. The squares are listed row by row, as
    // squares_where() returns them.
    EXPECT_EQ(marked(), (std::vector<koord>{{9, 9}, {10, 9}, {11, 9}, {9, 10}, {10, 10}, {11, 10}}));

    EXPECT_TRUE(cursor.take_area_kept());
    cursor.set_image(NO_IMAGE);
    EXPECT_EQ(cursor.get_area(), koord(0, 0));
    EXPECT_THAT(marked(), testing::IsEmpty());
}

} // namespace
