#include <benchmark/benchmark.h>

#include "support/traffic.h"

namespace {

constexpr int ROW_SPACING = 5;
constexpr int BUSES_PER_ROAD = 4;

/// Four buses on each road, and a train on a track beside it.
void start_convoys(int count) {
    const int groups = count / (BUSES_PER_ROAD + 1);
    einstellungen_t settings = empty_map_settings(64, (2 * groups + 2) * ROW_SPACING);
    settings.freeplay = true;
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
        send_passengers(service.first, service.second, 1000);
        send_passengers(service.second, service.first, 1000);
    }
}

/// A month lasts about 1049 seconds at normal speed.
void month_with_convoys(benchmark::State& state) {
    reset_game();
    start_convoys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        run_for(std::chrono::milliseconds(the_world().get_month_length_ticks()));
    }
}

} // namespace

BENCHMARK(month_with_convoys)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);
