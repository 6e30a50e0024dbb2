/*
 * Times making, saving, loading, turning and destroying a world, and the season check of its
 * squares. The cases start from large_world, which resets the game and returns settings that
 * new_world then turns into the current world. Since a new world replaces the current one, a tiny
 * 8 by 8 world serves to clear a large one away, inside or outside the timed part.
 */
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <zlib.h>

#include "map/dings/baum.h"
#include "map/dings/groundobj.h"
#include "support/headless_game.h"
#include "world/umgebung.h"

namespace {

constexpr const char* GAME_FILE = "save/bench.sve";
constexpr int USUAL_SIDE = 1024;

/// Of the whole process so far, libraries and pak set included.
double peak_resident_mib() {
    constexpr double KIB_PER_MIB = 1024;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB, and the value never falls, so a small world made after a
    // larger one still reports the larger peak.
    return static_cast<double>(usage.ru_maxrss) / KIB_PER_MIB;
}

void save_game(loadsave_t::mode_t mode) {
    umgebung_t::save_mode = mode;
    the_world().speichern(GAME_FILE, true);
}

einstellungen_t large_world(int64_t side) {
    reset_game();
    einstellungen_t settings = umgebung_t::default_settings;
    settings.size_x = settings.size_y = static_cast<int32_t>(side);
    settings.city_count = 64;
    settings.factory_chain_count = 16;
    return settings;
}

void make_world(benchmark::State& state) {
    const einstellungen_t settings = large_world(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Clears away the previous iteration's world while the clock is stopped, so that its
        // destruction does not count as making the next.
        new_flat_world(8, 8);
        state.ResumeTiming();
        new_world(settings);
    }
    state.counters["peak_MiB"] = peak_resident_mib();
}

void save_world(benchmark::State& state) {
    new_world(large_world(USUAL_SIDE));
    for (auto _ : state) {
        save_game(loadsave_t::ZIPPED);
    }
}

/// The yardstick for save_world: both compress at the default level.
void compress_saved_world(benchmark::State& state) {
    new_world(large_world(USUAL_SIDE));
    save_game(loadsave_t::BINARY);
    const std::string bytes = user_folder().read(GAME_FILE);
    std::vector<Bytef> packed(compressBound(bytes.size()));
    for (auto _ : state) {
        // compress() reads the buffer's capacity from size and writes the packed length back, so
        // it has to be set anew each time.
        uLongf size = packed.size();
        compress(packed.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    }
}

void load_world(benchmark::State& state) {
    new_world(large_world(USUAL_SIDE));
    save_game(loadsave_t::ZIPPED);
    for (auto _ : state) {
        state.PauseTiming();
        new_flat_world(8, 8);
        state.ResumeTiming();
        if (!the_world().laden(GAME_FILE)) {
            state.SkipWithError("the game was not loaded");
            break;
        }
    }
}

/// The square, its corner height, its surface and what grows there.
size_t landscape_bytes(const grund_t& ground) {
    const size_t slots = ground.get_objlist().get_capacity();
    // A list of up to one slot is taken to need no array of its own; with 8-byte pointers, four
    // slots add 32 bytes.
    size_t bytes = sizeof(planquadrat_t) + sizeof(int8_t) + sizeof(grund_t) + (slots > 1 ? slots * sizeof(ding_t*) : 0);
    for (const ding_t* object : ground.get_objects()) {
        // Anything but trees and ground objects adds nothing here, though its slot in the list is
        // counted.
        bytes += ding_cast<baum_t>(object) ? sizeof(baum_t) : ding_cast<groundobj_t>(object) ? sizeof(groundobj_t) : 0;
    }
    return bytes;
}

template <class Visitor>
void for_each_square(Visitor visit) {
    karte_t& welt = the_world();
    for (int y = 0; y < welt.get_height(); ++y) {
        for (int x = 0; x < welt.get_width(); ++x) {
            visit(*welt.tile_at(x, y));
        }
    }
}

/// Also reports the memory of an average square, which is to stay within 64 bytes.
void season_pass(benchmark::State& state) {
    new_world(large_world(state.range(0)));
    double bytes = 0;
    for_each_square([&](const planquadrat_t& square) { bytes += landscape_bytes(*square.get_karten_boden()); });
    // large_world makes square maps, so a side of 256 means dividing by 65536.
    state.counters["bytes_per_square"] = bytes / static_cast<double>(state.range(0) * state.range(0));

    for (auto _ : state) {
        for_each_square([](planquadrat_t& square) { square.check_season(the_world().get_absolute_month()); });
    }
}

void turn_world(benchmark::State& state) {
    new_world(large_world(USUAL_SIDE));
    for (auto _ : state) {
        // Each turn starts from the result of the one before, since the world is not rebuilt.
        the_world().rotate90();
    }
}

void destroy_world(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        new_world(large_world(state.range(0)));
        state.ResumeTiming();
        new_flat_world(8, 8);
    }
}

BENCHMARK(make_world)->Name("NewWorld")->Arg(USUAL_SIDE)->Unit(benchmark::kMillisecond);
BENCHMARK(save_world)->Name("Save")->Unit(benchmark::kMillisecond);
BENCHMARK(compress_saved_world)->Name("Deflate")->Unit(benchmark::kMillisecond);
BENCHMARK(load_world)->Name("Load")->Unit(benchmark::kMillisecond);
BENCHMARK(season_pass)->Name("Seasons")->Arg(256)->Arg(USUAL_SIDE)->Unit(benchmark::kMillisecond);
BENCHMARK(turn_world)->Name("Rotate")->Unit(benchmark::kMillisecond);
// Last, because a destroyed world leaves the node pool shuffled, and all later worlds are spread across its memory.
BENCHMARK(make_world)->Name("NewWorld")->Arg(2048)->Unit(benchmark::kMillisecond);
// Only the clearing away is timed, so the library, left to choose, could ask for many iterations
// and build a large world untimed for each. The sides are 512, 1024 and 2048.
BENCHMARK(destroy_world)
    ->Name("Destroy")
    ->RangeMultiplier(2)
    ->Range(512, 2048)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
