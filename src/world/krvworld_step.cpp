/*
 * Advances the world at two paces. sync_step() moves `ticks` and the real-time objects, and
 * redraws when asked. step() takes the time since its previous call from `ticks` and does the
 * heavier work on the calendar, seasons, convoys, economy and halts. That work calls
 * frame_interrupt_check() in between, and a season pass is spread over several steps, with its
 * place kept in season_pass_position.
 */
#include "display/music.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "foundation/utils/random.h"
#include "platform/krvsys.h"
#include "transport/krvconvoi.h"
#include "world/interrupt.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

namespace {

/// More game time than this between two steps means that the program was stalled.
constexpr uint32_t LONGEST_STEP_MS = 10000;
constexpr uint32_t RETRY_AFTER_STALL_MS = 10;
constexpr int32_t STEPS_PER_MUSIC_CHECK = 8;

/// In a network game, numbers are drawn only where every machine draws them.
void leave_shared_work() {
    set_random_allowed(!umgebung_t::network_mode);
}

} // namespace

void karte_t::step() {
    turn_month_when_due();

    const uint32_t delta_ms = ticks - ticks_at_last_step;
    ticks_at_last_step = ticks;
    if (step_mode == step_mode_t::NORMAL) {
        // ticks_at_last_step has moved on already, so the time of a stall is dropped: cities and
        // factories do not get it at the retry.
        if (delta_ms > LONGEST_STEP_MS) {
            step_due_time = dr_time() + RETRY_AFTER_STALL_MS;
            return;
        }
        schedule_normal_step();
    } else if (step_mode == step_mode_t::FAST_FORWARD) {
        schedule_fast_step();
    }
    // Counted up only after scheduling, because the schedule functions store this step's time in
    // step_ring under the old number.
    ++step_count;
    frame_interrupt_check();

    set_random_allowed(true);
    continue_season_pass();
    frame_interrupt_check();
    step_convoys();
    step_economy(delta_ms);
    // In a network game the halts are stepped with random numbers forbidden, so work that draws
    // them has to stay above this line.
    leave_shared_work();
    haltestelle_t::step_halts();
    frame_interrupt_check();

    if (step_count % STEPS_PER_MUSIC_CHECK == 0) {
        midi_check_next_track();
    }
    // The pending passes are counted, so a change in the middle of a pass queues another full one
    // for the squares already visited.
    if (update_season_and_snowline()) {
        ++season_pass_pending;
    }
}

void karte_t::turn_month_when_due() {
    if (ticks <= month_end_ticks) {
        return;
    }
    const uint32_t month_length = get_month_length_ticks();
    month_end_ticks += month_length;
    // Either several months have passed at once, or the end of the month has wrapped around: count afresh.
    if (ticks > month_end_ticks) {
        // With a month of 1000, an end moved on to 6000 and ticks at 7300, ticks become 1300 and
        // the end 2300. new_month() still runs only once.
        ticks = ticks % month_length + month_length;
        month_end_ticks = ticks + month_length;
        ticks_at_last_step %= month_length;
        // The clock holds only one month of the greatest length, so that one starts from nothing.
        if (month_end_ticks < ticks) {
            ticks -= month_length;
            month_end_ticks -= month_length;
            ticks_at_last_step -= month_length;
        }
    }
    set_random_allowed(true);
    new_month();
    leave_shared_work();
}

void karte_t::continue_season_pass() {
    constexpr size_t STEPS_PER_PASS = 16;
    constexpr size_t SMALLEST_SLICE = 16384;
    constexpr size_t SQUARES_PER_FRAME_CHECK = 1024;

    if (season_pass_pending <= 0) {
        return;
    }
    const std::span<planquadrat_t> map = all_squares();
    // A map of 512 by 512 squares gets slices of 16384 and takes 16 steps; one of 256 by 256 takes
    // 4, because of the smallest slice.
    const size_t end =
        std::min(map.size(), season_pass_position + std::max(map.size() / STEPS_PER_PASS, SMALLEST_SLICE));
    while (season_pass_position < end) {
        map[season_pass_position].check_season(absolute_month);
        if (++season_pass_position % SQUARES_PER_FRAME_CHECK == 0) {
            frame_interrupt_check();
        }
    }
    if (end == map.size()) {
        --season_pass_pending;
        season_pass_position = 0;
    }
}

void karte_t::step_convoys() {
    constexpr uint32_t CONVOYS_PER_FRAME_CHECK = 8;

    uint32_t count = 0;
    for_each_convoy([&](convoi_t& convoy) {
        convoy.step();
        if (count++ % CONVOYS_PER_FRAME_CHECK == 0) {
            frame_interrupt_check();
        }
    });
}

void karte_t::step_economy(uint32_t delta_ms) {
    int64_t citizens = 0;
    for (stadt_t* city : cities) {
        city->step(delta_ms);
        citizens += city->get_inhabitants();
    }
    month_history[0][WORLD_CITIZENS] = citizens;

    for (fabrik_t* fab : factories) {
        fab->step(delta_ms);
    }
    month_history[0][WORLD_FACTORY_COUNT] = factories.get_count();
    year_history[0][WORLD_FACTORY_COUNT] = factories.get_count();

    for (spieler_t* player : existing_players()) {
        player->step();
    }
}

void karte_t::sync_step(uint32_t delta_ms, bool sync, bool display) {
    const random_allowed_scope_t shared_work(true);
    in_sync_step = true;
    if (sync) {
        ticks += delta_ms;
        realtime_objects.step(delta_ms);
    }
    if (display) {
        for (spieler_t* player : existing_players()) {
            player->fade_money_texts();
        }
        // This has to come after the objects have moved and before drawing, or the view would
        // trail the vehicle.
        follow_convoy();
        refresh_world_display(false);
        measure_frame_rate();
    }
    in_sync_step = false;
}
