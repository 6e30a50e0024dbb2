/*
 * Decides when the next step is due and how long a frame may take. restart_step_timing() sets a
 * fresh base when the mode changes or a pause ends; from then on step() calls one of the schedule
 * functions, and each drawn frame calls measure_frame_rate(), which tunes the frame time. Both
 * sides share step_ring, which holds game ticks in normal mode but real time in fast forward, so
 * its entries must not be compared across a change of mode.
 */
#include "platform/krvsys.h"
#include "world/interrupt.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

namespace {

/// The game time between two steps.
constexpr int32_t STEP_INTERVAL_MS = 200;
constexpr int32_t PAUSED_FRAME_MS = 100;
constexpr int32_t FAST_FORWARD_FRAME_MS = 100;
/// The step rate counts the steps of this time.
constexpr uint32_t STEP_RATE_PERIOD_MS = 10000;

// Turns game time into real time: at REAL_TIME the interval is 200 ms, at twice that 100 ms. The
// multiplier must not be zero.
uint32_t normal_step_interval(int32_t time_multiplier) {
    return STEP_INTERVAL_MS * karte_t::REAL_TIME / time_multiplier;
}

/// The entry that was stored `age` entries before the one numbered `newest`.
template <size_t SIZE>
uint32_t ring_entry(const std::array<uint32_t, SIZE>& ring, uint32_t newest, uint32_t age) {
    // The subtraction may wrap below zero, and the remainder is then right only if SIZE is a power
    // of two. With 16 entries, newest 2 and age 5 give slot 13.
    return ring[(newest - age) % SIZE];
}

/// The time from the oldest entry of a ring to the newest.
template <size_t SIZE>
int32_t ring_span(const std::array<uint32_t, SIZE>& ring, uint32_t newest) {
    return clock_difference(ring_entry(ring, newest, 0), ring_entry(ring, newest, SIZE - 1));
}

} // namespace

void karte_t::set_step_mode(step_mode_t mode) {
    step_mode = mode;
    restart_step_timing();
}

void karte_t::toggle_pause(bool on) {
    if (on == is_paused()) {
        return;
    }
    // The pause is a single bit beside the mode, so flipping it back brings back the mode that was
    // paused. The test above makes sure that the flip goes the wanted way.
    step_mode = static_cast<step_mode_t>(to_underlying(step_mode) ^ PAUSE_BIT);
    if (on) {
        frame_timer_disable();
    } else {
        restart_step_timing();
    }
}

void karte_t::toggle_fast_forward(bool on) {
    if (!umgebung_t::network_mode && step_mode == (on ? step_mode_t::NORMAL : step_mode_t::FAST_FORWARD)) {
        set_step_mode(on ? step_mode_t::FAST_FORWARD : step_mode_t::NORMAL);
    }
}

void karte_t::adjust_time_multiplier(int32_t delta) {
    if (umgebung_t::network_mode) {
        return;
    }
    // At least 1, because normal_step_interval() divides by it. In normal mode the new speed takes
    // effect when the next step is scheduled.
    time_multiplier = std::max(time_multiplier + delta, 1);
    if (step_mode != step_mode_t::NORMAL) {
        set_step_mode(step_mode_t::NORMAL);
    }
}

void karte_t::set_now() {
    last_pass_time = dr_time();
}

void karte_t::clear_timing_rings() {
    frame_ring.fill(INT32_MAX);
    frame_ring_index = 0;
    step_ring.fill(UINT32_MAX);
}

void karte_t::restart_step_timing() {
    const uint32_t now = dr_time();
    restart_ambient_sound();
    frame_timer_set_last(now);
    // Overrides whatever mode set_step_mode() has just stored, unless the game is paused.
    if (umgebung_t::network_mode && !is_paused()) {
        step_mode = step_mode_t::NETWORK;
    }
    ticks_at_last_step = ticks;
    last_pass_time = now;
    step_ring.fill(step_count);

    if (is_paused()) {
        step_due_time = now;
        frame_timer_disable();
    } else if (step_mode == step_mode_t::FAST_FORWARD) {
        step_due_time = now + 1;
        // The speed chosen earlier is given up, so normal mode starts at real time after fast
        // forward.
        time_multiplier = REAL_TIME;
        frame_time_from_ms(FAST_FORWARD_FRAME_MS);
        frame_timer_enable();
    } else if (step_mode == step_mode_t::NETWORK) {
        const int32_t frame_ms = MS_PER_SECOND / settings.frames_per_second;
        network_frame_count = 0;
        step_due_time = now + frame_ms;
        frame_time_from_ms(frame_ms);
        frame_timer_disable();
        // Every machine starts with the same season pass.
        season_pass_position = 0;
        season_pass_pending = 1;
    } else {
        step_due_time = now + normal_step_interval(time_multiplier);
        frame_time_from_ms(MS_PER_SECOND / umgebung_t::frames_per_second);
        frame_timer_enable();
    }
}

void karte_t::schedule_normal_step() {
    spare_time = 0;
    step_ring[static_cast<uint32_t>(step_count) % TIMING_RING_SIZE] = ticks;
    // Counted from now and not from the previous due time, so a late step is not made up for by a
    // quicker one.
    step_due_time = dr_time() + normal_step_interval(time_multiplier);
}

void karte_t::schedule_fast_step() {
    constexpr uint32_t RECENT_STEPS = 5;
    constexpr uint32_t TOO_FAST_FACTOR = 8;
    constexpr int32_t DRAWING_RESERVE_MS = 10;

    const uint32_t now = dr_time();
    step_ring[static_cast<uint32_t>(step_count) % TIMING_RING_SIZE] = now;
    if (const int32_t span = ring_span(step_ring, step_count); span > 0) {
        step_rate = TIMING_RING_SIZE * STEP_RATE_PERIOD_MS / span;
    }
    // Five steps make a second at normal speed, so this is the factor by which the game runs faster.
    const int32_t recent_span = clock_difference(now, ring_entry(step_ring, step_count, RECENT_STEPS));
    const int32_t target = umgebung_t::fast_forward;
    int32_t wait = static_cast<int32_t>(spare_time);
    // If the last five steps took 100 ms, the game runs at 10 times normal speed; with a target of
    // 20 the wait shrinks by 1 ms.
    if (recent_span > 0 && MS_PER_SECOND / recent_span < target) {
        --wait;
    } else if (step_rate > TOO_FAST_FACTOR * target) {
        ++wait;
    }
    // With frames of 100 ms the wait is at most 90. The frame time must not fall below the
    // reserve, since std::clamp needs its bounds in order.
    spare_time = std::clamp(wait, 0, frame_time_ms() - DRAWING_RESERVE_MS);
    step_due_time = now + spare_time;
}

void karte_t::measure_frame_rate() {
    const uint32_t now = dr_time();
    frame_ring[frame_ring_index] = now;
    if (const int32_t span = ring_span(frame_ring, frame_ring_index); span > 0) {
        frame_rate = TIMING_RING_SIZE * MS_PER_SECOND / span;
    } else {
        frame_rate = umgebung_t::frames_per_second;
        step_rate = UNMEASURED_STEP_RATE;
    }
    frame_ring_index = (frame_ring_index + 1) % TIMING_RING_SIZE;

    if (is_paused()) {
        step_due_time = now + PAUSED_FRAME_MS;
        spare_time = PAUSED_FRAME_MS;
    } else if (step_mode == step_mode_t::NETWORK) {
        step_rate = frame_rate;
    } else if (step_mode == step_mode_t::NORMAL) {
        // step() has already counted up, so the newest entry is the one before step_count.
        if (const int32_t span = ring_span(step_ring, step_count - 1U); span > 0) {
            step_rate = TIMING_RING_SIZE * STEP_RATE_PERIOD_MS / span;
        }
        adapt_frame_time(now);
    } else if (frame_time_ms() <= std::max(MS_PER_SECOND / umgebung_t::frames_per_second, FAST_FORWARD_FRAME_MS)) {
        // This branch and the next hold the frame time near a limit: at 25 frames a second that is
        // the greater of 40 and 100 ms, which leaves more time for steps.
        lengthen_frame_time();
    } else {
        shorten_frame_time();
    }
}

void karte_t::adapt_frame_time(uint32_t now) {
    constexpr int32_t STALLED_PASS_MS = 500;
    constexpr int32_t SLOW_PASS_MS = 100;
    constexpr int SLOW_PASS_CORRECTIONS = 4;

    const int32_t pass_ms = clock_difference(now, last_pass_time);
    const int32_t target = umgebung_t::frames_per_second;
    const int32_t rate = static_cast<int32_t>(frame_rate);

    // When the steps need the time, frames give way.
    if (pass_ms > STALLED_PASS_MS) {
        frame_time_from_ms(frame_time_ms() + 1);
    } else if (pass_ms > SLOW_PASS_MS) {
        for (int i = 0; i < SLOW_PASS_CORRECTIONS; ++i) {
            lengthen_frame_time();
        }
    } else if (rate > target + target / 16) {
        lengthen_frame_time();
    } else if (rate >= target) {
        return;
    } else if (MS_PER_SECOND / frame_time_ms() >= 2 * rate) {
        // The machine manages less than half of what is asked of it: ask for no more than twice what it does.
        frame_time_from_ms(MS_PER_SECOND / 2 / std::max(rate, 1));
        step_due_time = now;
    } else if (rate < target / 2) {
        frame_time_from_ms(frame_time_ms() - 1);
        step_due_time = now;
    } else {
        shorten_frame_time();
    }
}
