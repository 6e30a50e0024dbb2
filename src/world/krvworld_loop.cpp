/*
 * Runs the game while it is being played. Each turn of interactive_loop() polls one event, offers
 * it to the windows, lets advance_time() do the network commands and the step that are due, and
 * then hands the event to the world if no window took it. The step mode decides in run_due_step()
 * what a step means.
 */
#include "display/events.h"
#include "display/krvgraph16.h"
#include "gui/windows.h"
#include "platform/krvsys.h"
#include "world/interrupt.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

bool karte_t::interactive_loop() {
    stop_flag = false;
    restart_step_timing();
    bool dragging_view = false;

    // The month limit keeps the 32-bit count from overflowing. Ending by it, or by a quit event,
    // returns false; stop_loop() makes the result true.
    while (!stop_flag && absolute_month < INT32_MAX) {
        if (step_mode == step_mode_t::NORMAL) {
            set_now();
            play_ambient_sound_when_due();
        }

        ui_event_t event;
        poll_window_event(&event);
        if (event.is_quit()) {
            destroy_all_windows();
            umgebung_t::quit = true;
            return false;
        }
        bool for_world = false;
        if (event.kind != EV_NONE) {
            for_world = !dispatch_window_event(&event);
            dragging_view = track_pointer(event, !for_world, dragging_view);
        }

        advance_time();

        if (for_world) {
            handle_world_event(event);
        }
    }
    return stop_flag;
}

void karte_t::stop_loop(bool quit) {
    stop_flag = true;
    umgebung_t::quit = quit;
}

bool karte_t::track_pointer(const ui_event_t& event, bool taken_by_window, bool dragging_view) {
    if (event.is_right_press()) {
        display_set_pointer_visible(false);
        dragging_view = true;
    } else if (event.is_right_drag() && !taken_by_window) {
        if (!scroll_lock) {
            stop_following();
            scroll_by_drag(event);
        }
    } else if (dragging_view || event.is_right_release()) {
        display_set_pointer_visible(true);
        dragging_view = false;
    }

    // A release goes through even when a window took it, so move_cursor() can note the changed
    // buttons.
    if ((event.is_left_drag() && !taken_by_window) || (event.kind == EV_MOVE && event.button_state == 0) ||
        event.kind == EV_RELEASE) {
        move_cursor(event);
    }
    return dragging_view;
}

void karte_t::advance_time() {
    if (umgebung_t::network_mode) {
        receive_network_command();
    } else {
        wait_for_step();
    }
    run_due_commands();
    if (clock_difference(dr_time(), step_due_time) >= 0) {
        run_due_step();
    }
}

void karte_t::wait_for_step() {
    // Short, so that input stays responsive.
    constexpr int32_t LONGEST_SLEEP_MS = 9;

    frame_interrupt_check();
    // With 30 ms left it sleeps 9 and returns; the loop then looks for input and comes back here.
    if (const int32_t remaining = clock_difference(step_due_time, dr_time()); remaining > 0) {
        dr_sleep(std::min(remaining, LONGEST_SLEEP_MS));
    }
    frame_interrupt_check();
}

void karte_t::run_due_step() {
    constexpr uint32_t FAST_FORWARD_SYNC_MS = 100;
    constexpr uint32_t SPARE_TIME_INERTIA = 7;

    if (is_paused()) {
        sync_step(0, false, true);
    } else if (step_mode == step_mode_t::FAST_FORWARD) {
        sync_step(FAST_FORWARD_SYNC_MS, true, false);
        step();
    } else if (step_mode == step_mode_t::NETWORK) {
        run_network_frame();
    } else {
        frame_interrupt_check();
        step();
        const uint32_t left_over = std::max(clock_difference(step_due_time, dr_time()), 0);
        // A running average in which the newest value weighs one eighth: 8 before and 16 now give
        // (7 * 8 + 16) / 8 = 9.
        spare_time = (SPARE_TIME_INERTIA * spare_time + left_over) / (SPARE_TIME_INERTIA + 1);
        frame_interrupt_check();
    }
}
