/*
 * Paces the screen: it decides when a frame is due, runs it through the world's sync_step(), and
 * lets the time between frames drift within limits. The functions share one `timer`, whose world
 * and view have to be named by frame_timer_set() before a frame can come. A frame moves the world
 * by the time since `last_frame`, scaled by the time multiplier, unless a hold or fast forward
 * prevents it. refresh_world_display() draws at once and leaves the timer's state alone.
 */
#include "world/interrupt.h"

#include <algorithm>

#include "economy/player/spieler.h"
#include "gui/krvview.h"
#include "gui/windows.h"
#include "map/boden/wasser.h"
#include "platform/krvsys.h"
#include "world/krvworld.h"

namespace {

constexpr int32_t UNITS_PER_MS = 16;
constexpr int32_t MIN_FRAME_TIME_MS = 10;
constexpr int32_t MAX_FRAME_TIME_MS = 250;
// The limits of the gentle adaptation.
constexpr int32_t SHORTEST_ADAPTED_TIME = 25 * UNITS_PER_MS;
constexpr int32_t LONGEST_ADAPTED_TIME = 255 * UNITS_PER_MS;

struct frame_timer_t {
    karte_t* welt = nullptr;
    map_view_t* view = nullptr;
    uint32_t last_frame = 0;
    int32_t frame_time = 36 * UNITS_PER_MS;
    bool enabled = false;
    // Counts the living world_time_hold_t objects, so that holds may nest.
    int holds = 0;
};

frame_timer_t timer;

} // namespace

void frame_timer_set(karte_t* welt, map_view_t* view) {
    timer.welt = welt;
    timer.view = view;
    timer.last_frame = dr_time();
    timer.enabled = true;
}

void frame_timer_clear() {
    timer = frame_timer_t();
}

void frame_timer_enable() {
    timer.enabled = true;
}

void frame_timer_disable() {
    timer.enabled = false;
}

void frame_timer_set_last(uint32_t time) {
    timer.last_frame = time;
}

int32_t frame_time_ms() {
    return timer.frame_time / UNITS_PER_MS;
}

void frame_time_from_ms(int32_t ms) {
    timer.frame_time = std::clamp(ms, MIN_FRAME_TIME_MS, MAX_FRAME_TIME_MS) * UNITS_PER_MS;
}

bool lengthen_frame_time() {
    if (timer.frame_time >= LONGEST_ADAPTED_TIME) {
        return false;
    }
    ++timer.frame_time;
    return true;
}

bool shorten_frame_time() {
    constexpr int32_t SLUGGISH_TIME = 150 * UNITS_PER_MS;
    constexpr int32_t SLUGGISH_EXTRA_STEP = 8;

    // A time below 25 ms, which frame_time_from_ms() can set, is raised to 25 ms here.
    if (timer.frame_time <= SHORTEST_ADAPTED_TIME) {
        timer.frame_time = SHORTEST_ADAPTED_TIME;
        return false;
    }
    // One step is 1/16 ms, or 9/16 ms while the time stays above 150 ms: 2500 becomes 2491, but
    // 2401 becomes 2400.
    if (--timer.frame_time > SLUGGISH_TIME) {
        timer.frame_time -= SLUGGISH_EXTRA_STEP;
    }
    return true;
}

void frame_interrupt_check() {
    if (!timer.enabled || timer.welt == nullptr || timer.welt->is_in_sync_step()) {
        return;
    }
    const uint32_t now = dr_time();
    const int64_t elapsed = clock_difference(now, timer.last_frame);
    if (elapsed * UNITS_PER_MS < timer.frame_time) {
        return;
    }
    const int64_t delta = timer.welt->get_time_multiplier() * elapsed / karte_t::REAL_TIME;
    // A delta that rounds down to 0 leaves `last_frame` alone, so that the time adds up: at
    // multiplier 1, 10 ms give 10 / 16 = 0, and the frame comes at 16 ms.
    if (delta > 0) {
        timer.last_frame = now;
        // In fast forward the main loop moves the world, and the timer only shows it.
        const bool moves = timer.holds == 0 && !timer.welt->is_fast_forward();
        timer.welt->sync_step(static_cast<uint32_t>(delta), moves, true);
    }
}

world_time_hold_t::world_time_hold_t() {
    ++timer.holds;
}

world_time_hold_t::~world_time_hold_t() {
    --timer.holds;
    // Drops the time since the last frame; otherwise the next one would move the world by it.
    timer.last_frame = dr_time();
}

void refresh_world_display(bool flush) {
    if (timer.view == nullptr) {
        return;
    }
    wasser_t::step_animation();
    timer.view->display(flush);
    draw_window_layer(in_currency_units(timer.welt->get_active_player()->get_cash()));
    dr_flush_frame();
}
