/*
 * Times the redrawing of a populous town at two zoom levels, with a plain memory copy of as many
 * pixels to compare against. redraw_town grows a world with eight towns, centres the view on the
 * one with the most inhabitants and draws one frame untimed, so that the loop measures repeated
 * redraws alone.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "display/krvgraph16.h"
#include "economy/krvcity.h"
#include "gui/krvview.h"
#include "support/headless_game.h"

namespace {

constexpr int WIDTH = 1920;
constexpr int HEIGHT = 1080;
constexpr int FAR_ZOOM_INDEX = 7;

void redraw_town(benchmark::State& state, int zoom_index) {
    reset_game();
    einstellungen_t settings = empty_map_settings(256, 256);
    settings.city_count = 8;
    settings.mean_citizen_count = 8000;
    new_world(settings);
    run_for(10s); // lets the building sites turn into houses
    karte_t& welt = the_world();
    const stadt_t* const town = *std::ranges::max_element(welt.get_cities(), {}, &stadt_t::get_inhabitants);
    welt.set_view_position(town->get_pos(), welt.min_corner_height(town->get_pos()));

    display_resize(WIDTH, HEIGHT);
    set_zoom_factor(zoom_index);
    draw_frame(); // scales and recolours the images
    for (auto _ : state) {
        welt.get_view()->display(true);
    }
    // The zoom outlives this benchmark, so it is put back for whatever runs next.
    set_zoom_factor(DEFAULT_ZOOM_INDEX);
}

/// The yardstick for redraw_town.
void copy_frame_buffer(benchmark::State& state) {
    const std::vector<PIXVAL> source(WIDTH * HEIGHT, 1);
    std::vector<PIXVAL> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size() * sizeof(PIXVAL));
        // Nothing reads the target, so without these two calls the compiler could drop the copy.
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE(redraw_town, near, DEFAULT_ZOOM_INDEX)->Name("Frame")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(redraw_town, far, FAR_ZOOM_INDEX)->Name("FrameZoomedOut")->Unit(benchmark::kMillisecond);
BENCHMARK(copy_frame_buffer)->Name("FrameCopy")->Unit(benchmark::kMillisecond);

} // namespace
