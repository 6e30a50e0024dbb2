/*
 * The search for a building site rests on lists of offsets that spread outwards from a starting
 * square. The first tests drain such lists through offsets_of and check their order and
 * completeness. The later ones run the finders on a map and check which site comes first, and when
 * the caller's flag for a turned building is changed.
 */
#include "economy/site_search.h"

#include <set>

#include "economy/economy_fixture.h"
#include "economy/pos_liste.h"

namespace {

using testing::ElementsAreArray;

std::vector<koord> offsets_of(pos_liste_t&& list, size_t limit = SIZE_MAX) {
    std::vector<koord> offsets;
    // The limit is tested before next_offset, so no offset is taken from the list beyond those
    // returned.
    for (koord offset; offsets.size() < limit && list.next_offset(offset);) {
        offsets.push_back(offset);
    }
    return offsets;
}

size_t count_distinct(const std::vector<koord>& offsets) {
    std::set<std::pair<int, int>> distinct;
    for (const koord offset : offsets) {
        distinct.emplace(offset.x, offset.y);
    }
    return distinct.size();
}

TEST(PositionList, OffsetsComeInRingsOfGrowingDistance) {
    // Within a ring the squares on the axes come first and the corners last. The final entry shows
    // how ring 2 moves on from the axes.
    const koord rings[] = {{0, 0},  {0, 1},   {0, -1}, {1, 0},  {-1, 0}, {1, 1},  {1, -1},
                           {-1, 1}, {-1, -1}, {0, 2},  {0, -2}, {2, 0},  {-2, 0}, {1, 2}};
    EXPECT_THAT(offsets_of(pos_liste_t(9), std::size(rings)), ElementsAreArray(rings));

    // Offsets are those of the rectangle's corner. With a width of 2 both -1 and 0 cover the
    // centre, so these two placements form the innermost ring.
    const koord two_by_one[] = {{-1, 0}, {0, 0}, {-1, 1}, {0, 1}, {-1, -1}, {0, -1}, {1, 0}, {-2, 0}, {1, 1}, {1, -1}};
    EXPECT_THAT(offsets_of(pos_liste_wh_t(9, 2, 1), std::size(two_by_one)), ElementsAreArray(two_by_one));
}

TEST(PositionList, EveryPlacementComesExactlyOnce) {
    for (const int16_t radius : {0, 1, 12}) {
        const size_t side = 2 * radius + 1;
        const auto squares = offsets_of(pos_liste_t(radius));
        EXPECT_EQ(squares.size(), side * side);
        EXPECT_EQ(count_distinct(squares), squares.size());

        const auto rectangles = offsets_of(pos_liste_wh_t(radius, 3, 2));
        // A rectangle may lie anywhere that touches the square of the given radius, which adds
        // width - 1 and height - 1 to the sides. For 3 x 2 and radius 0 that is 3 * 2 = 6
        // placements, for radius 12 it is 27 * 26 = 702.
        EXPECT_EQ(rectangles.size(), (side + 2) * (side + 1));
        EXPECT_EQ(count_distinct(rectangles), rectangles.size());
    }
}

TEST_F(RoadWorld, AnAttractionSiteTouchesARoadAndMayBeTurned) {
    bauplatz_mit_strasse_sucher_t finder(welt);
    bool turned = false;
    // Without a flag the building keeps its long side along the road and covers x = 28 to 30. With
    // one it may be turned, and then stands at x = 30 with its short side to the road.
    EXPECT_EQ(finder.find_site({30, 20}, 3, 1, ALL_CLIMATES), koord(28, ROW + 1));
    EXPECT_EQ(finder.find_site({30, 20}, 3, 1, ALL_CLIMATES, &turned), koord(30, ROW + 1));
    EXPECT_TRUE(turned);
    EXPECT_EQ(finder.find_site({30, 20}, 1, 1, climate_bit(CLIMATE_ARCTIC)), koord::invalid);
}

TEST_F(FlatWorld, TheTurnedFlagChangesOnlyWhenTheSearchCouldTurnOrMoved) {
    platzsucher_t finder(welt);
    const struct {
        koord start;
        int16_t width, height;
        bool flag_after;
    } cases[] = {
        {{30, 30}, 2, 2, true},
        {{30, 30}, 3, 2, false},
        {{-1, -1}, 2, 2, false},
    };
    for (const auto& [start, width, height, flag_after] : cases) {
        // Starts as true, so a flag left alone can be told from one set to false. Only the square
        // building that fits right at the start leaves it alone.
        bool turned = true;
        EXPECT_TRUE(finder.find_site(start, width, height, ALL_CLIMATES, &turned).is_valid());
        EXPECT_EQ(turned, flag_after) << start.to_text() << ' ' << width << 'x' << height;
    }
}

} // namespace
