#include <benchmark/benchmark.h>
#include <zlib.h>

#include "support/headless_game.h"
#include "world/umgebung.h"

namespace {

constexpr const char* GAME_FILE = "save/bench.sve";

/// 64 towns on 1024 x 1024 squares, and as many for every other such area.
einstellungen_t large_world(int64_t side) {
    reset_game();
    einstellungen_t settings = umgebung_t::default_settings;
    settings.size_x = settings.size_y = static_cast<int32_t>(side);
    settings.city_count = static_cast<int32_t>(side * side / (128 * 128));
    return settings;
}

void make_world(benchmark::State& state) {
    const einstellungen_t settings = large_world(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        new_flat_world(8, 8);
        state.ResumeTiming();
        new_world(settings);
    }
}

void save_world(benchmark::State& state) {
    new_world(large_world(state.range(0)));
    for (auto _ : state) {
        the_world().speichern(GAME_FILE, true);
    }
}

/// The yardstick for save_world.
void compress_saved_world(benchmark::State& state) {
    new_world(large_world(state.range(0)));
    umgebung_t::save_mode = loadsave_t::BINARY;
    the_world().speichern(GAME_FILE, true);
    const std::string bytes = user_folder().read(GAME_FILE);
    std::vector<Bytef> packed(compressBound(bytes.size()));
    for (auto _ : state) {
        uLongf size = packed.size();
        compress(packed.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    }
}

void load_world(benchmark::State& state) {
    new_world(large_world(state.range(0)));
    the_world().speichern(GAME_FILE, true);
    for (auto _ : state) {
        state.PauseTiming();
        new_flat_world(8, 8);
        state.ResumeTiming();
        the_world().laden(GAME_FILE);
    }
}

BENCHMARK(make_world)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(save_world)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(compress_saved_world)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(load_world)->Arg(1024)->Unit(benchmark::kMillisecond);

} // namespace
