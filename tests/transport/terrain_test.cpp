// Driving up and down, over bridges, through tunnels and along diagonals, as the player sees it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "map/boden/grund.h"
#include "support/game_test.h"
#include "support/traffic.h"
#include "transport/vehicle/stadtauto.h"

namespace {

// What one kind of line is built from and what runs on it. The strings are handed to the building
// tools as they are, so they must match the names of existing objects.
struct line_kit_t {
    const char* name;
    const char* way;
    const char* bridge;
    const char* tunnel;
    const char* depot;
    vehicle_names_t vehicles;
};

// GoogleTest finds this overload by the type of its argument, and PrintToStringParamName turns the
// output into the test's suffix. A kit's name may therefore hold only letters, digits and
// underscores.
void PrintTo(const line_kit_t& kit, std::ostream* out) {
    *out << kit.name;
}

// clang-format off
const line_kit_t KITS[] = {
    {"road", "Asphalt Road", "Steel Road Bridge", "Road Tunnel", "Road Depot", {"Heavy Box Lorry", "Box Trailer"}},
    {"rail", "Main Line Track", "Steel Rail Bridge", "Rail Tunnel", "Train Depot",
     {"Main Line Diesel", "Steel Carriage", "Steel Carriage", "Steel Carriage", "Steel Carriage"}},
    {"monorail", "Monorail Track", "Monorail Bridge", "Monorail Tunnel", "Monorail Depot",
     {"Monorail Car", "Monorail Car"}},
};
// clang-format on

constexpr int ROW = 20;
constexpr koord WEST_END(4, ROW);
constexpr koord EAST_END(54, ROW + 6);
constexpr int TUNNEL_FROM = 22;
constexpr int TUNNEL_TO = 26;
constexpr int DIAGONAL_FROM = 41;

/// Where the object is drawn, in pixels at raster width 64.
koord screen_pos(const vehikel_basis_t& mover) {
    // One square along x moves the picture 32 pixels right and 16 down, one along y 32 left and 16
    // down, and one level up lifts it by 16. pixel_offset then adjusts x and y in place.
    const koord3d pos = mover.get_pos();
    int x = (pos.x - pos.y) * 32 + mover.get_xoff();
    int y = (pos.x + pos.y - pos.z) * 16 + mover.get_yoff();
    mover.pixel_offset(x, y);
    return {x, y};
}

/// More than the fastest of these vehicles moves in a frame.
bool is_leap(koord move) {
    // The limits themselves still pass: a move of (6, 4) is no leap, (7, 0) and (0, 5) are.
    return std::abs(move.x) > 6 || std::abs(move.y) > 4;
}

/// From west to east: a hill, a bridge with ramps, a tunnel, a bridge between two hills, and a diagonal.
class HillyLine : public FlatWorld, public ::testing::WithParamInterface<line_kit_t> {
protected:
    // Ways are laid up to both ends of a bridge before the bridge closes the gap, at 14 to 18 and
    // at 32 to 36. The line drops six rows on the diagonal, and the convoy then shuttles between
    // the east end and the square beside its depot.
    HillyLine() {
        // A square lies between the grid point of its own number and the next. Raising 9 to 11
        // thus gives a slope up at 8, a flat top at 9 and 10 and a slope down at 11.
        for (const int x : {9, 10, 11, 23, 24, 25, 26, 31, 32, 37, 38}) {
            for (int y = ROW - 1; y <= ROW + 2; ++y) {
                welt->raise_grid_point({x, y});
            }
        }
        lay(WEST_END, {14, ROW});
        lay({18, ROW}, {TUNNEL_FROM, ROW});
        build_with(TOOL_BRIDGE, GetParam().bridge, {14, ROW});
        build_with(TOOL_TUNNEL, GetParam().tunnel, {TUNNEL_FROM, ROW});
        lay({TUNNEL_TO, ROW}, {32, ROW});
        lay({36, ROW}, {DIAGONAL_FROM, ROW});
        build_with(TOOL_BRIDGE, GetParam().bridge, {32, ROW});
        koord pos(DIAGONAL_FROM, ROW);
        // Makes a staircase of one square south and one east: (41, 20), (41, 21), (42, 21) and so
        // on to (47, 26), from where the last stretch runs straight east.
        for (; pos.y < EAST_END.y; pos += koord(1, 1)) {
            lay(pos, pos + koord::south);
            lay(pos + koord::south, pos + koord(1, 1));
        }
        lay(pos, EAST_END);
        start_convoy(build_depot(WEST_END, GetParam().depot), GetParam().vehicles, {EAST_END, {5, ROW}});
    }

    /// Square by square, or the builder would go round the hills.
    static void lay(koord from, koord to) {
        // Both ends must share a row or a column: the step is worked out once, and the loop ends
        // only on meeting the far end exactly.
        for (const koord step = koord_from_ribi(ribi_between(from, to)); from != to; from += step) {
            build_with(TOOL_WAY, GetParam().way, from, from + step);
        }
    }

    convoihandle_t convoy() const { return welt->get_convoys()[0]; }
    // Returns at once if the convoy is already in that column. Columns are those of the unturned
    // map.
    bool run_to_column(int x) const {
        return run_until([&] { return convoy()->get_pos().x == x; }, 300s);
    }

    /// Drives the leg that the convoy is on, or is about to begin, to its end.
    void expect_smooth_leg() const {
        // At the end of the previous leg the convoy may still be loading, so the starting
        // positions are taken only when it drives.
        ASSERT_TRUE(run_until_state(convoy(), convoi_state_t::DRIVING));
        std::vector<koord> before;
        for (const auto& vehicle : convoy()->get_vehicles()) {
            before.push_back(screen_pos(*vehicle));
        }
        const uint8_t stop = convoy()->get_schedule()->get_aktuell();
        // The leg is over when the schedule moves on to its next entry. The runs are kept short
        // because a longer one would add up several moves and exceed the limits of is_leap.
        for (run_for(1ms); convoy()->get_schedule()->get_aktuell() == stop; run_for(1ms)) {
            ASSERT_EQ(convoy()->get_state(), convoi_state_t::DRIVING);
            for (size_t i = 0; i < before.size(); ++i) {
                const vehikel_t& vehicle = *convoy()->get_vehicle(i);
                const koord move = screen_pos(vehicle) - before[i];
                ASSERT_FALSE(is_leap(move))
                    << "vehicle " << i << " moved by " << move.to_text() << " at " << vehicle.get_pos().to_text();
                before[i] += move;
            }
        }
    }
};

TEST_P(HillyLine, VehiclesGlideAlongTheirWayInEveryViewOfTheMap) {
    // Two legs, out and back, for each quarter turn. Every leg notes its starting positions
    // afresh, so the jump caused by the turn itself is not measured.
    for (int turn = 0; turn < 4; ++turn) {
        expect_smooth_leg();
        expect_smooth_leg();
        welt->rotate90();
    }
}

TEST_P(HillyLine, VehiclesVanishBetweenTheMiddlesOfTheTunnelMouths) {
    const vehikel_t& lead = *convoy()->front();
    // On entering the mouth the vehicle must still look as before; the change has to come on that
    // same square, within 20 steps of its middle.
    const auto expect_change_in_mouth = [&](int x, bool hidden) {
        ASSERT_TRUE(run_to_column(x));
        EXPECT_NE(lead.get_image() == NO_IMAGE, hidden);
        ASSERT_TRUE(run_until([&] { return (lead.get_image() == NO_IMAGE) == hidden; }, 10s));
        EXPECT_EQ(lead.get_pos().x, x);
        EXPECT_NEAR(lead.get_steps(), STEPS_PER_TILE / 2, 20);
    };
    expect_change_in_mouth(TUNNEL_FROM, true);
    expect_change_in_mouth(TUNNEL_TO, false);
    // The convoy is still in the eastern mouth here. Without the trip to the end, the next wait
    // for that column would be over at once.
    ASSERT_TRUE(run_to_column(EAST_END.x));
    expect_change_in_mouth(TUNNEL_TO, true);
    expect_change_in_mouth(TUNNEL_FROM, false);
}

TEST_P(HillyLine, SlopesAndCurvesChangeTheFriction) {
    // The columns must ascend, as all are passed on one eastward trip. Climbing costs 24, on a
    // hill at 8 as on a bridge ramp at 14, descending gives -12, level way 1 and the diagonal 8.
    for (const auto& [x, friction] : {std::pair{8, 24}, {9, 1}, {11, -12}, {14, 24}, {18, -12}, {DIAGONAL_FROM, 8}}) {
        ASSERT_TRUE(run_to_column(x));
        EXPECT_EQ(convoy()->front()->get_friction(), friction) << x;
    }
}

TEST_P(HillyLine, ConvoySavedWithOtherDiagonalsIsLinedUpAgain) {
    const uint16_t usual = std::exchange(welt->get_settings().diagonal_multiplier, 1024);
    vehikel_basis_t::set_diagonal_length(1024, 1024);
    // Column 45 is on the diagonal, which ends at 47, so the game is saved while the length of a
    // diagonal matters to the spacing of the vehicles.
    ASSERT_TRUE(run_to_column(DIAGONAL_FROM + 4));
    ASSERT_TRUE(welt->speichern("save/diagonal.sve", true));
    // Set back before loading, so that the file written with 1024 meets a game that uses the usual
    // length.
    welt->get_settings().diagonal_multiplier = usual;
    ASSERT_TRUE(welt->laden("save/diagonal.sve"));
    ASSERT_EQ(vehikel_basis_t::get_diagonal_length(), usual);

    // Measured on the straight: five vehicles half a square apart reach back two squares from
    // column 53, which is beyond the diagonal. Half a square is 16 pixels across.
    ASSERT_TRUE(run_to_column(EAST_END.x - 1));
    for (unsigned i = 1; i < convoy()->get_vehicle_count(); ++i) {
        EXPECT_NEAR(screen_pos(*convoy()->get_vehicle(i - 1)).x - screen_pos(*convoy()->get_vehicle(i)).x, 16, 2) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Waytypes, HillyLine, ::testing::ValuesIn(KITS), ::testing::PrintToStringParamName());

TEST_F(FlatWorld, NewCityCarDrivesOffWithoutALeap) {
    build_road({5, ROW}, {40, ROW});
    const stadtauto_t& car = *stadtauto_t::create_on(welt, *welt->top_ground_at(20, ROW));
    koord before = screen_pos(car);
    // std::exchange stores the new position and hands back the old one, so each check measures the
    // move since the check before.
    EXPECT_FALSE(run_until([&] { return is_leap(screen_pos(car) - std::exchange(before, screen_pos(car))); }, 30s));
    // A car that never started would not leap either, so it must also have left its square.
    EXPECT_NE(car.get_pos().x, 20);
}

} // namespace
