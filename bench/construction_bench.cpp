#include <benchmark/benchmark.h>

#include "besch/weg_besch.h"
#include "construction/bauer/wegbauer.h"
#include "construction/tools/krvmenu.h"
#include "construction/tools/tool_support.h"
#include "economy/square_range.h"
#include "map/boden/grund.h"
#include "support/headless_game.h"

namespace {

/// The first flat land from `square` on, going east.
koord3d flat_land_from(const karte_t& welt, koord square) {
    while (!welt.top_ground_at(square)->is_natural() || welt.top_ground_at(square)->get_slope() != SLOPE_FLAT) {
        square += koord::east;
    }
    return welt.top_ground_at(square)->get_pos();
}

/// How many of the squares between two corners are sloped, in percent.
double sloped_percent(const karte_t& welt, koord from, koord to) {
    int squares = 0;
    int sloped = 0;
    for (const koord square : square_range_t(from, to)) {
        ++squares;
        sloped += welt.top_ground_at(square)->get_slope() != SLOPE_FLAT ? 1 : 0;
    }
    return 100.0 * sloped / squares;
}

/// One step of a drag, with both searches and the markers. It should fit into a frame.
void preview_road_of_100_squares(benchmark::State& state) {
    reset_game();
    new_world(empty_map_settings(512, 512));
    karte_t* const welt = &the_world();
    spieler_t* const player = welt->get_active_player();
    werkzeug_t* const tool = wegbauer_t::get_desc("Asphalt Road")->get_tool();
    const koord3d start = flat_land_from(*welt, {200, 200});
    const koord3d end = flat_land_from(*welt, start.get_2d() + koord(60, 40));

    tool->init(welt, player);
    tool->move(welt, player, LEFT_BUTTON_HELD, start);
    for (auto _ : state) {
        tool->move(welt, player, LEFT_BUTTON_HELD, end);
    }
    state.counters["sloped_percent"] = sloped_percent(*welt, start.get_2d(), end.get_2d());
    if (tool->work(welt, player, end) != nullptr) {
        state.SkipWithError("no route was found");
    }
}

BENCHMARK(preview_road_of_100_squares)->Name("WayPreview")->Unit(benchmark::kMillisecond);

} // namespace
