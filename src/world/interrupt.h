#pragma once

#include <cstdint>

class karte_t;
class map_view_t;

// The frame timer keeps the screen alive during long computations: any loop may call frame_interrupt_check(), which
// runs a sync step and draws a frame when one is due.

/// Names the world and the view to refresh, and enables the timer.
void frame_timer_set(karte_t* welt, map_view_t* view);
/// Forgets the world and the view; for when they are destroyed.
void frame_timer_clear();
void frame_timer_enable();
void frame_timer_disable();
void frame_timer_set_last(uint32_t time);

/// The time between two frames. It is kept in sixteenths of a millisecond, so that it can adapt gently.
int32_t frame_time_ms();
void frame_time_from_ms(int32_t ms);
/// Both answer false when the frame time is at its limit.
bool lengthen_frame_time();
bool shorten_frame_time();

void frame_interrupt_check();

/// While one exists the world stands still: a frame that is due is drawn, but no time passes.
class world_time_hold_t {
public:
    world_time_hold_t();
    world_time_hold_t(const world_time_hold_t&) = delete;
    world_time_hold_t& operator=(const world_time_hold_t&) = delete;
    ~world_time_hold_t();
};

/// Draws the map and the window layer and shows them. With `flush` the whole map is drawn afresh.
void refresh_world_display(bool flush);

inline constexpr int32_t MS_PER_SECOND = 1000;

/// Milliseconds from `earlier` to `later`; right also when the 32-bit clock has wrapped between them.
constexpr int32_t clock_difference(uint32_t later, uint32_t earlier) {
    return static_cast<int32_t>(later - earlier);
}
