/*
 * Checks how a world behaves under its main loop: step rate, pause, fast forward, cursor, clicks,
 * keys and windows. Time comes from a test clock that the tests push forward, so steps and ticks
 * can be compared with numbers. Input takes one of two ways. Some tests pass events straight to
 * the world, at screen positions that event_at computes from the current view and zoom, so the
 * view has to be set first. Others queue user input and run the main loop, which decides who gets
 * it.
 */
#include <SDL2/SDL_keycode.h>

#include "construction/tools/krvmenu.h"
#include "display/events.h"
#include "display/krvgraph16.h"
#include "gui/windows.h"
#include "map/boden/wege/schiene.h"
#include "map/dings/zeiger.h"
#include "scenes.h"
#include "support/test_clock.h"
#include "support/user_input.h"
#include "world/cursor_picking.h"
#include "world/interrupt.h"
#include "world/sync_steppable.h"

namespace {

/// Notes its letter when it is called and its capital when it is deleted.
struct probe_t : sync_steppable {
    probe_t(char letter, std::string& log) : letter(letter), log(log) {}
    ~probe_t() override { log += static_cast<char>(std::toupper(letter)); }

    bool sync_step(uint32_t) override {
        log += letter;
        return action();
    }

    char letter;
    std::string& log;
    std::function<bool()> action = [] { return true; };
};

TEST(SyncList, ObjectsMayComeAndGoDuringAWalk) {
    std::string log;
    sync_list_t list;
    const auto add = [&](char letter) {
        auto* probe = new probe_t(letter, log);
        list.add(*probe);
        return probe;
    };
    add('a');
    probe_t* b = add('b');
    probe_t* c = add('c');
    // Called first, since the walk goes from the newest object to the oldest. It deletes one
    // object not yet reached, takes out another, adds a fifth and, by returning false, has itself
    // deleted.
    add('d')->action = [&] {
        delete b;
        list.remove(*c);
        add('e');
        return false;
    };

    // The log reads d for the call, B for the deleted neighbour, D for the caller's own end, then
    // a. The removed c is silent but still exists, and e waits for the next walk.
    list.step(1);
    EXPECT_EQ(log, "dBDa");
    list.add(*c);
    // The second add of the same object changes nothing: the next walk logs c once, in cea, and
    // delete_all then logs CEA, one capital for each.
    list.add(*c);
    list.step(1);
    list.delete_all();
    EXPECT_EQ(log, "dBDaceaCEA");
}

class Loop : public FlatWorld {
protected:
    /// Runs the main loop's timing for that much real time; gives the steps done.
    int steps_within(int32_t milliseconds) {
        const int32_t before = welt->get_step_count();
        for (const uint32_t start = dr_time(); clock_difference(dr_time(), start) < milliseconds;) {
            welt->set_now();
            welt->advance_time();
            advance_test_clock(1);
        }
        return welt->get_step_count() - before;
    }

    /// Where the middle of a square of the plain is drawn while the view is centred on (30, 30).
    ui_event_t event_at(koord square, event_kind_t kind, int32_t code = 0, int32_t buttons = 0) {
        // One square east moves the point half a raster right and a quarter down, one square south
        // half a raster left and a quarter down. With a raster of 64 and d = (5, 3), x is 3 * 32 =
        // 96. The press position is set equal to the pointer's.
        const int raster = display_get_raster_width();
        const koord d = square - welt->get_view_position() - welt->get_view_centre_offset();
        const int x = (d.x - d.y + 1) * (raster / 2);
        const int y = (d.x + d.y + display_get_width() / raster % 2) * (raster / 4) + raster * 3 / 4;
        return {kind, code, x, y, x, y, buttons, 0};
    }

    void press_key(int32_t key) { welt->handle_world_event({.kind = EV_KEY, .code = key}); }
};

TEST_F(Loop, SpeedDecidesTheStepRate) {
    EXPECT_NEAR(steps_within(4000), 20, 1);
    EXPECT_NEAR(welt->get_ticks(), 4000, 50);
    EXPECT_NEAR(welt->get_frame_rate(), 25, 3);

    // Twenty steps took 4000 ms before and take 2000 ms now, so adding 16 doubles the speed. A
    // large negative change stops at 1.
    welt->adjust_time_multiplier(16);
    EXPECT_NEAR(steps_within(2000), 20, 2);
    welt->adjust_time_multiplier(-100);
    EXPECT_EQ(welt->get_time_multiplier(), 1);

    welt->toggle_pause(true);
    const uint32_t ticks = welt->get_ticks();
    // Fast forward asked for during a pause does not outlast it: the mode afterwards is NORMAL and
    // no ticks have passed.
    welt->toggle_fast_forward(true);
    EXPECT_EQ(steps_within(1000), 0);
    welt->toggle_pause(false);
    EXPECT_EQ(welt->get_step_mode(), step_mode_t::NORMAL);
    EXPECT_EQ(welt->get_ticks(), ticks);
}

TEST_F(Loop, FastForwardHoldsItsTargetAndStillDraws) {
    welt->toggle_fast_forward(true);
    steps_within(8000);
    welt->set_dirty();
    const uint32_t ticks = welt->get_ticks();
    const int steps = steps_within(1000);
    EXPECT_NEAR(steps, 250, 100);
    EXPECT_EQ(welt->get_ticks() - ticks, steps * 100U);
    EXPECT_FALSE(welt->is_dirty());
}

TEST_F(Loop, StepAfterAStallIsSkipped) {
    welt->sync_step(10001, true, false);
    welt->step();
    EXPECT_EQ(welt->get_step_count(), 0);
    welt->step();
    EXPECT_EQ(welt->get_step_count(), 1);
}

TEST_F(Loop, DraggingTheWayToolBuildsUnderThePointer) {
    welt->set_view_position({30, 30}, FLAT_HEIGHT);
    draw_frame();
    werkzeug_t* tool = werkzeug_t::general_tools[TOOL_WAY];
    const parameter_loan_t loan(*tool, "Asphalt Road");
    welt->set_tool(tool, player());

    welt->move_cursor(event_at({28, 31}, EV_MOVE));
    EXPECT_EQ(welt->get_cursor()->get_pos(), koord3d(28, 31, FLAT_HEIGHT));
    EXPECT_TRUE(welt->top_ground_at(28, 31)->has_flag(grund_t::MARKED));
    // The road starts at x 28, where the pointer rested before the first drag event, not at 30,
    // where that event is seen.
    welt->move_cursor(event_at({30, 31}, EV_DRAG, MOUSE_LEFT, MOUSE_LEFT));
    welt->move_cursor(event_at({33, 31}, EV_DRAG, MOUSE_LEFT, MOUSE_LEFT));
    const ui_event_t release = event_at({33, 31}, EV_RELEASE, MOUSE_LEFT);
    welt->move_cursor(release);
    welt->handle_world_event(release);

    for (int x = 27; x <= 34; ++x) {
        EXPECT_EQ(welt->top_ground_at(x, 31)->has_ways(), x >= 28 && x <= 33) << x;
    }
    EXPECT_FALSE(welt->top_ground_at(28, 31)->has_flag(grund_t::MARKED));

    welt->set_tool(werkzeug_t::general_tools[TOOL_RAISE_LAND], player());
    welt->handle_world_event(release);
    EXPECT_EQ(window_count(), 1) << "the refusal is shown";
}

TEST_F(Loop, CursorFindsItsSquareAcrossTheScreenAtEveryZoom) {
    constexpr int ZOOM_STEPS = 8;
    constexpr int UNZOOMED = 2;
    for (int zoom = 0; zoom < ZOOM_STEPS; ++zoom) {
        set_zoom_factor(zoom);
        welt->set_view_position({30, 30}, FLAT_HEIGHT);
        draw_frame();
        for (const koord square : {koord(30, 30), koord(38, 22), koord(22, 38), koord(40, 40)}) {
            welt->move_cursor(event_at(square, EV_MOVE));
            EXPECT_EQ(welt->get_cursor()->get_pos().get_2d(), square) << zoom;
        }
    }
    // The zoom is set apart from the world and would outlast it, so it has to be put back for
    // later tests.
    set_zoom_factor(UNZOOMED);
}

TEST_F(Loop, CursorFollowsThePointerUpAHillside) {
    constexpr int SUMMIT = 4;
    for (int i = 0; i < SUMMIT; ++i) {
        welt->raise_grid_point({30, 30});
    }
    welt->set_view_position({30, 30}, FLAT_HEIGHT);
    draw_frame();
    const double raster = display_get_raster_width();
    const ui_event_t middle = event_at({30, 30}, EV_MOVE);
    // For the point of the pyramid's surface that lies so many squares east and south of its summit.
    const auto pick = [&](double east, double south) {
        // The surface falls one level for each square away from the summit, and a level is a
        // quarter raster on the screen. With a raster of 64, east 2.125 and south 0.125 give
        // height 1.875 and a pointer 64 right of the middle and 10 above it, as (2.25 - 1 - 1.875)
        // * 16 = -10.
        const double height = std::max(SUMMIT - std::max(east, south), 0.0);
        const koord pointer(static_cast<int>(middle.mx + (east - south) * raster / 2),
                            static_cast<int>(middle.my + (east + south - 1 - height) * raster / 4));
        return pick_ground(*welt, pointer, zeiger_t::SQUARE_YOFF);
    };

    // Samples at odd eighths keep off the borders of squares and are exact in binary. Each lies up
    // to 0.375 from the middle of its own square; with the half square from the slope that stays
    // below 0.9.
    for (double east = 0.125; east < SUMMIT + 1; east += 0.25) {
        for (double south = 0.125; south < SUMMIT + 1; south += 0.25) {
            const std::optional<picked_ground_t> picked = pick(east, south);
            ASSERT_TRUE(picked) << east << ' ' << south;
            // A slope is taken as lying flat at its foot, which is off by less than half a square.
            EXPECT_NEAR(picked->pos.x + 0.5, 30 + east, 0.9) << east << ' ' << south;
            EXPECT_NEAR(picked->pos.y + 0.5, 30 + south, 0.9) << east << ' ' << south;
        }
    }
    EXPECT_FALSE(pick(40, 40)) << "off the map";
}

TEST_F(Loop, MainLoopHandsClicksToTheToolUnlessAWindowTakesThem) {
    welt->set_view_position({30, 30}, FLAT_HEIGHT);
    draw_frame();
    welt->set_tool(werkzeug_t::general_tools[TOOL_PLANT_TREE], player());
    const ui_event_t spot = event_at({31, 30}, EV_MOVE);
    const auto click_and_count_trees = [&] {
        user_input::move_to(koord(spot.mx, spot.my));
        user_input::press();
        user_input::release();
        run_main_loop(200ms);
        return welt->top_ground_at(31, 30)->get_object_count();
    };

    show_message_at(spot.mx - 30, spot.my - 30, "This window lies\nover the square.", NO_IMAGE);
    EXPECT_EQ(click_and_count_trees(), 0);

    // Its close box lies over the square, and its time runs out while the box is held.
    destroy_all_windows();
    show_message_at(spot.mx - 8, spot.my - 8, "soon gone", NO_IMAGE);
    // The pointer is still where the last click left it. The press goes to the window, and the
    // release comes when that window has gone; it must not plant a tree.
    user_input::press();
    run_main_loop(100ms);
    destroy_all_windows();
    user_input::release();
    run_main_loop(100ms);
    EXPECT_EQ(welt->top_ground_at(31, 30)->get_object_count(), 0);

    EXPECT_EQ(click_and_count_trees(), 1);
}

TEST_F(Loop, ToolIsPutAwayWithItsWorld) {
    welt->set_tool(werkzeug_t::general_tools[TOOL_CLEAR_RESERVATION], player());
    ASSERT_TRUE(schiene_t::show_reservations);
    // The flag is static and would outlive the world, so it has to be reset when the world is
    // replaced.
    ASSERT_TRUE(save_and_reload());
    EXPECT_FALSE(schiene_t::show_reservations);
}

TEST_F(Loop, KeysAndDragsMoveTheView) {
    welt->set_view_position({30, 30}, 0);
    press_key('8');
    press_key(KEY_UP);
    press_key('3');
    EXPECT_EQ(welt->get_view_position(), koord(29, 28));

    const int raster = display_get_raster_width();
    // The drag covers one raster width and 5 pixels: the whole width moves the view by (1, -1),
    // the rest stays as the offset.
    welt->scroll_by_drag(
        {.kind = EV_DRAG, .code = MOUSE_RIGHT, .mx = 100 + raster + 5, .my = 100, .cx = 100, .cy = 100});
    EXPECT_EQ(welt->get_view_position(), koord(30, 27));
    EXPECT_EQ(welt->get_view_x_offset(), -5);

    press_key(0x20AC);
    EXPECT_TRUE(is_window_open(MAGIC_KEY_HELP));
    press_key(KEY_ESCAPE);
    EXPECT_EQ(window_count(), 0);
}

TEST_F(Loop, EscapeClosesTheTopWindowAtEveryKeyDownAndHeldArrowsGoOnScrolling) {
    for (const int place : {100, 150, 200, 250}) {
        show_message_at(place, place, "one of four", NO_IMAGE);
    }
    user_input::hit_key(SDLK_ESCAPE);
    run_main_loop(200ms);
    EXPECT_EQ(window_count(), 3);
    // The system repeats a held key, and each repeat closes one more.
    user_input::hold_key(SDLK_ESCAPE, 1);
    run_main_loop(200ms);
    EXPECT_EQ(window_count(), 1);

    welt->set_view_position({30, 30}, FLAT_HEIGHT);
    // One key down and two repeats make three moves of (-1, -1).
    user_input::hold_key(SDLK_UP, 2);
    run_main_loop(200ms);
    EXPECT_EQ(welt->get_view_position(), koord(27, 27));
}

TEST_F(Loop, PlayerChangeSkipsEmptySlotsUnlessForbidden) {
    welt->new_spieler(3, player_type_t::HUMAN);
    welt->change_active_player(2);
    EXPECT_EQ(welt->get_active_player_slot(), 3);
    // The search finds no player from slot 4 on and wraps round to 0.
    welt->change_active_player(4);
    EXPECT_EQ(welt->get_active_player_slot(), 0);

    welt->get_settings().player_change_allowed = false;
    welt->change_active_player(1);
    EXPECT_EQ(welt->get_active_player_slot(), 0);
    EXPECT_TRUE(has_news("change player"));
}

} // namespace
