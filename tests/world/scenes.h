/*
 * Scenes and checks for tests of the world: a bus line is laid out and started, the game's loop
 * runs for a set time, and the height grid is copied or held against the terrain rules.
 * start_bus_line hands out the convoy whose progress keeps_driving measures. run_main_loop
 * registers a local object that counts down the time as the loop steps it and then ends the loop,
 * so control comes back to the caller.
 */
#pragma once

#include <vector>

#include "support/game_test.h"
#include "support/traffic.h"
#include "world/sync_steppable.h"

/// A road along row `y` with a depot, two stops and a bus.
inline convoihandle_t start_bus_line(int y) {
    build_road({4, y}, {24, y});
    depot_t* depot = build_depot({4, y});
    build_stop({7, y});
    build_stop({22, y});
    return start_bus(depot, {{7, y}, {22, y}});
}

inline bool keeps_driving(convoihandle_t cnv) {
    const koord start = cnv->get_pos().get_2d();
    // Measures the distance from the start, not the way driven. The stops are 15 squares apart, so
    // even from x = 14 they lie 7 and 8 squares away and the 6 can be reached in both directions.
    return run_until([&] { return koord::manhattan_distance(cnv->get_pos().get_2d(), start) >= 6; }, 120s);
}

/// Runs the game's own loop, which takes the queued input, for that much game time.
inline void run_main_loop(
    std::chrono::milliseconds duration, std::function<void()> every_frame = [] {}) {
    struct stopper_t : sync_steppable {
        bool sync_step(uint32_t delta_ms) override {
            every_frame();
            // The count is signed, so a last step longer than the time left takes it below zero
            // instead of wrapping round.
            if ((remaining_ms -= delta_ms) <= 0) {
                the_world().stop_loop(false);
            }
            return true;
        }

        int64_t remaining_ms;
        std::function<void()> every_frame;
    } stopper;
    stopper.remaining_ms = duration.count();
    stopper.every_frame = std::move(every_frame);
    the_world().register_sync_object(&stopper);
    EXPECT_TRUE(the_world().interactive_loop());
}

inline std::vector<int> grid_of(const karte_t& welt) {
    std::vector<int> grid;
    // Grid points are the corners of squares, hence one more per row and column: 8 by 8 squares
    // give 81 heights, row by row.
    for (int y = 0; y <= welt.get_height(); ++y) {
        for (int x = 0; x <= welt.get_width(); ++x) {
            grid.push_back(welt.get_grid_height(x, y));
        }
    }
    return grid;
}

/// The rules of natural terrain: no cliffs, water where it belongs, every ground true to the grid, a coast all round.
inline ::testing::AssertionResult has_sound_terrain(const karte_t& welt) {
    for (int y = 0; y < welt.get_height(); ++y) {
        for (int x = 0; x < welt.get_width(); ++x) {
            const corner_heights_t grid = welt.get_grid_corners({x, y});
            const grund_t& ground = *welt.top_ground_at(x, y);
            const int sea = welt.get_water_level();
            // Each edge looks at one corner of its squares, and the four choices together meet
            // every border point exactly once: nw along y = 0, ne at the last x, se at the last y
            // and sw along x = 0.
            const bool coast = (y > 0 || grid.nw == sea) && (x > 0 || grid.sw == sea) &&
                               (y < welt.get_max_y() || grid.se == sea) && (x < welt.get_max_x() || grid.ne == sea);
            const bool fits = ground.get_typ() != grund_t::typ::PLAIN ||
                              grid == corner_heights_t::of_slope(ground.get_height(), ground.get_slope());
            if (!coast || !fits || grid.highest() - grid.lowest() > 1 || ground.is_water() != (grid.highest() <= sea)) {
                return ::testing::AssertionFailure() << "at " << ground.get_pos().to_text() << ": corners " << grid.sw
                                                     << ' ' << grid.se << ' ' << grid.ne << ' ' << grid.nw;
            }
        }
    }
    return ::testing::AssertionSuccess();
}
