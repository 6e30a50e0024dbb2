/*
 * Measures how long the game takes to simulate one month in fast forward with a given number of
 * convoys. Each iteration builds a fresh flat world of roads and tracks and sends out passengers
 * with the clock stopped, then times the month. The last world's passenger and convoy counts
 * decide whether the run is valid.
 */
#include <benchmark/benchmark.h>

#include "economy/player/spieler.h"
#include "support/traffic.h"

namespace {

constexpr uint32_t FAST_FORWARD_STEP_MS = 100;
constexpr int BITS_PER_MONTH = 20;
constexpr int ROW_SPACING = 5;
constexpr int BUSES_PER_ROAD = 4;
/// More than can be carried away in a month.
constexpr uint32_t PASSENGERS_PER_HALT = 5000;

/// Four buses on each road, and a train on a track beside it.
void start_convoys(int count) {
    // The count should be a multiple of 5, or the remainder is dropped and the check in
    // month_with_convoys fails: 250 gives 50 groups, so 100 services on rows 5 to 500 of a map 510
    // squares high.
    const int groups = count / (BUSES_PER_ROAD + 1);
    einstellungen_t settings = empty_map_settings(64, (2 * groups + 2) * ROW_SPACING);
    settings.freeplay = true;
    settings.bits_per_month = BITS_PER_MONTH;
    new_flat_world(settings);

    std::vector<service_t> services;
    for (int row = ROW_SPACING; services.size() < 2U * groups; row += ROW_SPACING) {
        const bool is_road = services.size() % 2 == 0;
        services.push_back(build_service(is_road ? waytype_t::ROAD : waytype_t::TRACK, row));
        for (int i = 0; i < (is_road ? BUSES_PER_ROAD : 1); ++i) {
            services.back().start();
        }
    }
    // So many changes without a step in between wrap the counter around, and some halts would miss them all.
    run_for(10s);
    the_world().increment_schedule_change_counter();
    for (const service_t& service : services) {
        send_passengers(service.first, service.second, PASSENGERS_PER_HALT);
        send_passengers(service.second, service.first, PASSENGERS_PER_HALT);
    }
}

void fast_forward_one_month(karte_t& welt) {
    welt.toggle_fast_forward(true);
    // The length is rounded up to whole steps: a month of 250 ticks would take three.
    for (uint32_t ticks = 0; ticks < welt.get_month_length_ticks(); ticks += FAST_FORWARD_STEP_MS) {
        welt.sync_step(FAST_FORWARD_STEP_MS, true, false);
        welt.step();
    }
    welt.toggle_fast_forward(false);
}

void month_with_convoys(benchmark::State& state) {
    reset_game();
    // The reference is used across every rebuilding, so the_world() has to keep returning the same
    // object.
    karte_t& welt = the_world();
    for (auto _ : state) {
        state.PauseTiming();
        start_convoys(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        fast_forward_one_month(welt);
    }
    const auto delivered = static_cast<double>(welt.get_active_player()->get_account_year()[COST_PAX_DELIVERED]);
    state.counters["passengers"] = delivered;
    if (delivered == 0 || welt.get_convoys().get_count() != state.range(0)) {
        state.SkipWithError("the convoys did not work");
    }
}

BENCHMARK(month_with_convoys)->Name("Month")->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
