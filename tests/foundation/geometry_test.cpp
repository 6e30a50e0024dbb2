/*
 * Checks that directions, slopes and squares agree with each other, and how positions are gathered
 * into lists. The direction tests turn two squares and compare the outcome with turning the
 * direction and the slope themselves. The list tests cover the directions along a path and the
 * insertion of squares by distance.
 */
#include <gmock/gmock.h>

#include "foundation/dataobj/position_list.h"

namespace {

TEST(Directions, TurnTogetherWithPositionsAndSlopes) {
    for (size_t i = 0; i < ribi_nsow.size(); ++i) {
        koord from(5, 7);
        koord to = from + koord::nsow[i] * 3;
        const slope_t slope = slope_from_koord(to - from);
        EXPECT_EQ(ribi_between(from, to), ribi_nsow[i]);
        EXPECT_EQ(koord_from_slope(slope), koord::nsow[i]);
        EXPECT_EQ(opposite_slope(slope), slope_from_ribi_table[ribi_nsow[i]]);

        from.rotate90(20);
        to.rotate90(20);
        EXPECT_EQ(ribi_between(from, to), ribi_rotate90(ribi_nsow[i]));
        EXPECT_EQ(slope_from_koord(to - from), slope_rotate90(slope));
    }
    EXPECT_EQ(slope_from_koord({1, 1}), SLOPE_FLAT);
}

TEST(Directions, CrossingPairs) {
    EXPECT_TRUE(ribi_is_crossing_pair(RIBI_NORTH, RIBI_EAST_WEST));
    EXPECT_FALSE(ribi_is_crossing_pair(RIBI_NORTH, RIBI_SOUTH));
    EXPECT_TRUE(ribi_is_crossing_pair(RIBI_SOUTH_EAST, RIBI_NORTH_EAST));
    EXPECT_FALSE(ribi_is_crossing_pair(RIBI_NORTH_EAST, RIBI_NORTH_EAST));
}

// The second step goes from (1,1) to (4,1), three squares at once. get_ribi counts direct
// neighbours, so it finds nothing at the last position, while get_short_ribi still reports the
// east.
TEST(PositionList, OnlyTheShortFormLooksAcrossGaps) {
    position_list_t path;
    for (const koord3d pos : {koord3d(1, 0, 0), koord3d(1, 1, 1), koord3d(4, 1, 1)}) {
        path.append(pos);
    }
    EXPECT_EQ(path.get_ribi(0), RIBI_SOUTH);
    EXPECT_EQ(path.get_ribi(1), RIBI_NORTH);
    EXPECT_EQ(path.get_short_ribi(1), RIBI_NORTH_EAST);
    EXPECT_EQ(path.get_ribi(2), RIBI_NONE);
}

// Squares at equal distance keep the order of their insertion, so (3,0) stays before (0,3), and
// the second (3,0) is dropped.
TEST(PositionList, InsertionByDistanceKeepsOrderAndSkipsRepeats) {
    vector_tpl<koord> positions;
    for (const koord pos : {koord(3, 0), koord(1, 0), koord(0, 3), koord(3, 0), koord(0, 2)}) {
        insert_koord_by_distance(positions, pos, {0, 0});
    }
    EXPECT_THAT(std::vector(positions.begin(), positions.end()),
                testing::ElementsAre(koord(1, 0), koord(0, 2), koord(3, 0), koord(0, 3)));
}

} // namespace
