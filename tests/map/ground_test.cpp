/*
 * Exercises the squares of the map and their grounds: stacking by height, replacement, neighbours,
 * walls and fences, underground views, building costs and rotation. The tests put grounds straight
 * onto the map, mostly through reshape(), and then ask for the results. A ground set on a tile
 * replaces the surface there, so a pointer taken earlier may be stale and surface() has to be
 * asked again. Images and wall codes depend on the neighbours and on the global underground mode,
 * which is why they are calculated anew before being read.
 */
#include "besch/groundobj_besch.h"
#include "map/boden/boden.h"
#include "map/boden/brueckenboden.h"
#include "map/boden/fundament.h"
#include "map/boden/tunnelboden.h"
#include "map/dings/baum.h"
#include "map/dings/groundobj.h"
#include "map/dings/label.h"
#include "map/dings/signal.h"
#include "map/map_fixture.h"

using testing::ElementsAre;

namespace {

class Grounds : public MapTest {
protected:
    // The mode is static and would otherwise carry over into the next test.
    ~Grounds() override { grund_t::set_underground_mode(grund_t::underground_mode_t::NORMAL, 0); }

    // Replaces the surface by plain ground the given number of levels above the present one. The
    // levels are relative, so a second call on the same square adds to the first. The tile owns
    // the new ground.
    grund_t* reshape(koord square, int levels, slope_t slope) const {
        auto* ground = new boden_t(welt, on_surface(square) + koord3d(0, 0, levels), slope);
        welt->tile_at(square)->set_karten_boden(ground);
        return ground;
    }

    int wall_code(koord square) const {
        // Reshaping a neighbour changes what this square must show, so the code is worked out
        // afresh.
        surface(square)->calc_bild();
        return surface(square)->get_back_image_code();
    }
};

TEST_F(Grounds, SquareKeepsOneGroundPerHeightBehindItsSurface) {
    planquadrat_t& square = *welt->tile_at(5, 5);
    grund_t* top = surface({5, 5});
    const koord3d pos = top->get_pos();
    auto* deck = new brueckenboden_t(welt, pos + koord3d(0, 0, 2), SLOPE_FLAT, SLOPE_FLAT);
    auto* tunnel = new tunnelboden_t(welt, pos - koord3d(0, 0, 1), SLOPE_FLAT);
    EXPECT_EQ(square.add_ground(deck), deck);
    EXPECT_EQ(square.add_ground(tunnel), tunnel);
    for (const grund_t* present : std::initializer_list<const grund_t*>{top, deck}) {
        // This ground lives on the stack, so the square must not keep it; add_ground() returns the
        // one already at that height instead.
        boden_t double_ground(welt, present->get_pos());
        EXPECT_EQ(square.add_ground(&double_ground), present);
    }
    // The surface comes first, then the others from low to high, although the deck was added
    // before the tunnel.
    EXPECT_THAT(square.get_grounds(), ElementsAre(top, tunnel, deck));

    tile_marker_t marker(8, 8);
    // The three grounds share one position on the map, so the marker has to tell them apart by
    // more than the square.
    marker.mark(tunnel);
    EXPECT_TRUE(marker.is_marked(tunnel));
    EXPECT_FALSE(marker.is_marked(top) || marker.is_marked(deck) || marker.is_marked(nullptr));
    marker.mark(top);
    EXPECT_TRUE(marker.is_marked(top));
    marker.clear();
    EXPECT_FALSE(marker.is_marked(top) || marker.is_marked(tunnel));

    for (grund_t* ground : std::initializer_list<grund_t*>{deck, tunnel}) {
        EXPECT_TRUE(square.remove_ground(ground));
        // Removing a ground from its square hands it back to the caller, who has to delete it.
        delete ground;
    }
    EXPECT_THAT(square.get_grounds(), ElementsAre(top));
}

TEST_F(Grounds, HaltStaysInReachWhileOneOfItsTilesCoversTheSquare) {
    build_road({5, 5}, {15, 5});
    const halthandle_t halt = build_stop({8, 5});
    build_stop({9, 5});
    planquadrat_t& square = *welt->tile_at(7, 6);
    // The square is already within reach of the stop, and adding the halt again must not list it
    // twice.
    square.add_to_haltlist(halt);
    EXPECT_THAT(square.get_haltlist(), ElementsAre(halt));

    // Of the two tiles (9, 5) remains. It is 2 columns from square (7, 6), which keeps the halt,
    // but 3 from (6, 6), which loses it.
    build_with(TOOL_REMOVER, "", {8, 5});
    EXPECT_TRUE(square.is_in_haltlist(halt));
    EXPECT_FALSE(welt->tile_at(6, 6)->is_in_haltlist(halt));
    // Losing its halt must leave the ground of the square as it was.
    EXPECT_EQ(welt->tile_at(6, 6)->get_karten_boden()->get_pos(), koord3d(6, 6, FLAT_HEIGHT));
}

TEST_F(Grounds, ReplacementTakesOverWaysObjectsAndText) {
    const weg_t* road = lay({5, 5}, "Asphalt Road", RIBI_EAST_WEST);
    const label_t* label = put(new label_t(welt, on_surface({5, 5}), player(), "Hilltop"));
    const grund_t* raised = reshape({5, 5}, 1, SLOPE_FLAT);

    // The same road object moves over; it is not rebuilt.
    EXPECT_EQ(raised->get_way(waytype_t::ROAD), road);
    EXPECT_EQ(label->get_ground(), raised);
    EXPECT_STREQ(raised->get_text(), "Hilltop");
    // The text goes with the label, both from the ground and from the list of labels.
    delete label;
    EXPECT_EQ(raised->get_text(), nullptr);
    EXPECT_TRUE(welt->get_labels().empty());
}

TEST_F(Grounds, NeighboursMustMeetInHeightAndByWay) {
    // The slope climbs one level eastwards, joining the flat square at (5, 5) to the raised one at
    // (7, 5).
    reshape({6, 5}, 0, SLOPE_EAST);
    reshape({7, 5}, 1, SLOPE_FLAT);
    lay({5, 5}, "Asphalt Road", RIBI_EAST);
    lay({6, 5}, "Asphalt Road", RIBI_EAST_WEST);
    lay({7, 5}, "Asphalt Road", RIBI_EAST);
    lay({8, 5}, "Asphalt Road", RIBI_WEST);

    EXPECT_EQ(surface({5, 5})->get_neighbour(waytype_t::ROAD, koord::east), surface({6, 5}));
    // With INVALID as way type only the heights have to meet; the next line asks for a road too
    // and fails, as the one at (7, 5) has no arm to the west.
    EXPECT_EQ(surface({6, 5})->get_neighbour(waytype_t::INVALID, koord::east), surface({7, 5}));
    EXPECT_EQ(surface({6, 5})->get_neighbour(waytype_t::ROAD, koord::east), nullptr) << "the way does not lead back";
    // Here the roads do face each other, but the ground drops one level.
    EXPECT_EQ(surface({7, 5})->get_neighbour(waytype_t::ROAD, koord::east), nullptr) << "a cliff";
    EXPECT_EQ(surface({2, 2})->get_neighbour(waytype_t::INVALID, {1, 1}), nullptr);
    EXPECT_EQ(surface({0, 0})->get_neighbour(waytype_t::INVALID, koord::north), nullptr);
}

TEST_F(Grounds, CliffsGetWallsBelowAndFencesAbove) {
    // Wall codes have two digits to the base 11, west + 11 * north, so 11 * 11 = 121 is the first
    // value beyond them. From there on 1 is added for a fence in the west and 2 for one in the
    // north.
    constexpr int NOTHING = 121;
    EXPECT_EQ(wall_code({5, 5}), NOTHING);

    reshape({5, 5}, 1, SLOPE_FLAT);
    EXPECT_EQ(wall_code({5, 5}), NOTHING + 3);
    EXPECT_TRUE(surface({5, 5})->has_flag(grund_t::DRAW_AS_DING));
    // The raised square lies west of (6, 5) and north of (5, 6), so the same one-level wall, 4,
    // appears in the first digit and then in the second.
    EXPECT_EQ(wall_code({6, 5}), 4);
    EXPECT_EQ(wall_code({5, 6}), 4 * 11);
    lay({5, 5}, "Asphalt Road", RIBI_EAST_WEST);
    EXPECT_EQ(wall_code({5, 5}), NOTHING + 2) << "no fence across the road";

    reshape({10, 5}, 5, SLOPE_FLAT);
    EXPECT_EQ(wall_code({11, 5}), 8) << "the highest wall there is";

    welt->tile_at(10, 10)->set_karten_boden(new fundament_t(welt, on_surface({10, 10}), SLOPE_NORTH));
    // The wall below a foundation has the same number with a minus sign.
    EXPECT_EQ(wall_code({11, 10}), -4);
}

TEST_F(Grounds, UndergroundViewsShowTheirOwnGrounds) {
    using mode_t = grund_t::underground_mode_t;
    // Read before the hill is raised, because on_surface() would then give the new height.
    const int z = on_surface({5, 5}).z;
    const grund_t* hill = reshape({5, 5}, 2, SLOPE_EAST);
    auto* tunnel = new tunnelboden_t(welt, {5, 5, z}, SLOPE_FLAT);
    welt->tile_at(5, 5)->add_ground(tunnel);

    // The results stand for flat ground, hill and tunnel, in that order.
    const auto visible_in = [&](mode_t mode, int level) {
        grund_t::set_underground_mode(mode, level);
        return std::vector{surface({3, 3})->is_visible(), hill->is_visible(), tunnel->is_visible()};
    };
    EXPECT_THAT(visible_in(mode_t::NORMAL, 0), ElementsAre(true, true, false));
    EXPECT_THAT(visible_in(mode_t::ALL, 0), ElementsAre(false, false, true));
    EXPECT_THAT(visible_in(mode_t::SLICED, z + 2), ElementsAre(true, true, false));
    // The cut runs at the tunnel's height, so the hill above it is hidden and is treated as flat
    // at the level of the cut.
    EXPECT_THAT(visible_in(mode_t::SLICED, z), ElementsAre(true, false, true));
    EXPECT_EQ(hill->get_disp_height(), z);
    EXPECT_EQ(hill->get_disp_slope(), SLOPE_FLAT);
}

TEST_F(Grounds, SliceGetsWallsAlongItsCutButLeavesTunnelsOpen) {
    constexpr int NOTHING = 121;
    reshape({5, 5}, 3, SLOPE_FLAT);
    welt->tile_at(10, 5)->set_karten_boden(new tunnelboden_t(welt, on_surface({10, 5}), SLOPE_WEST));
    reshape({9, 5}, 1, SLOPE_FLAT);
    grund_t::set_underground_mode(grund_t::underground_mode_t::SLICED, FLAT_HEIGHT);

    EXPECT_EQ(wall_code({6, 5}), 4) << "one level, however high the hill";
    // Seen from inside the cut hill there are walls to the west and to the north: 4 + 4 * 11 = 48.
    EXPECT_EQ(wall_code({5, 5}), 4 + 4 * 11);
    EXPECT_EQ(surface({5, 5})->get_image(), NO_IMAGE);
    // The ground to the west rises above the cut, but a wall there would block the tunnel mouth.
    EXPECT_GE(wall_code({10, 5}), NOTHING) << "fences at most";
}

TEST_F(Grounds, BuilderOfAFirstWayPaysForTreesAndRocks) {
    const groundobj_besch_t* rock = groundobj_t::random_besch_for_climate(CLIMATE_ARCTIC, false);
    ASSERT_GT(rock->get_price(), 0);
    put(new groundobj_t(welt, on_surface({5, 5}), rock));
    put(new baum_t(welt, on_surface({5, 5}), baum_t::find_besch("Oak")));
    put(new baum_t(welt, on_surface({5, 5}), baum_t::find_besch("Oak")));
    // The setting holds the cost as a negative amount, so it is turned round to add up with the
    // prices.
    const money_t tree_price = -welt->get_settings().cost_remove_tree;
    const money_t road_price = wegbauer_t::get_desc("Asphalt Road")->get_price();

    const money_t cash_before = cash();
    build_road({5, 5}, {6, 5});
    EXPECT_EQ(cash_before - cash(), 2 * road_price + 2 * tree_price + rock->get_price());
    // Both trees and the rock are gone; the one object left is the road.
    EXPECT_EQ(surface({5, 5})->get_object_count(), 1);
}

TEST_F(Grounds, TunnelMouthWithoutWayBecomesPlainGround) {
    welt->tile_at(5, 5)->set_karten_boden(new tunnelboden_t(welt, on_surface({5, 5}), SLOPE_EAST));
    const money_t price = lay({5, 5}, "Light Track", RIBI_WEST)->get_besch()->get_price();
    const money_t cash = player()->get_cash();

    // With no direction left the whole track goes, and the tunnel mouth is replaced by plain
    // ground of the same slope. Removal costs as much as the track did and ends its upkeep.
    EXPECT_TRUE(surface({5, 5})->remove_way_and_objects(waytype_t::TRACK, RIBI_NONE, player()));
    EXPECT_EQ(surface({5, 5})->get_typ(), grund_t::typ::PLAIN);
    EXPECT_EQ(surface({5, 5})->get_slope(), SLOPE_EAST);
    EXPECT_EQ(player()->get_cash(), cash - price);
    EXPECT_EQ(player()->get_monthly_maintenance(), 0);
}

TEST_F(Grounds, TurningTheMapCarriesEverythingAlong) {
    const grund_t* ground = reshape({5, 7}, 0, SLOPE_NORTH);
    const weg_t* track = lay({5, 7}, "Light Track", RIBI_NORTH_WEST);
    put(new signal_t(welt, player(), ground->get_pos(), RIBI_NORTH, roadsign_t::get_default_signal()));
    label_t* label = put(new label_t(welt, ground->get_pos(), player(), "Summit"));
    // Saved before the label gets its offsets, which is why they are set back to 0 before the
    // comparison.
    const std::string before = saved_square({5, 7});
    label->set_xoff(4);
    label->set_yoff(2);

    // A quarter turn takes (x, y) to (max_y - y, x).
    const koord turned(welt->get_max_y() - 7, 5);
    welt->rotate90();
    EXPECT_EQ(surface(turned), ground);
    EXPECT_EQ(ground->get_slope(), SLOPE_EAST);
    EXPECT_STREQ(ground->get_text(), "Summit");
    EXPECT_EQ(track->get_ribi_unmasked(), RIBI_NORTH_EAST);
    EXPECT_EQ(track->get_ribi_maske(), RIBI_EAST);
    // Offsets are in screen pixels, where a square is twice as wide as high: (x, y) becomes (-2 *
    // y, x / 2), so (4, 2) turns into (-4, 2).
    EXPECT_EQ(koord(label->get_xoff(), label->get_yoff()), koord(-4, 2));

    label->set_xoff(0);
    label->set_yoff(0);
    // Three more turns complete the circle, so the square is back at (5, 7) and must be saved
    // exactly as before.
    for (int turn = 1; turn < 4; ++turn) {
        welt->rotate90();
    }
    welt->recalc_all_images();
    EXPECT_EQ(saved_square({5, 7}), before);
}

} // namespace
