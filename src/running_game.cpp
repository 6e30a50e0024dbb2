/*
 * Sets up the one world, either from a saved game or by building a small map and running it for
 * some months. Both ways end in attach_world(), which ties the world to the frame timer, the
 * windows and the query tool. The destructor cuts the ties to timer and windows in its body, while
 * world and view still exist.
 */
#include "running_game.h"

#include <filesystem>
#include <utility>

#include "construction/tools/krvmenu.h"
#include "foundation/utils/paths.h"
#include "gui/windows.h"
#include "world/interrupt.h"
#include "world/umgebung.h"

namespace {

einstellungen_t default_world_settings() {
    // A fresh object supplies the built-in map values; `umgebung_t::default_settings` may already
    // carry the user's changes.
    const einstellungen_t standard;
    einstellungen_t settings = umgebung_t::default_settings;
    settings.size_x = 64;
    settings.size_y = 64;
    settings.factory_chain_count = 1;
    settings.attraction_count = 1;
    settings.city_count = 1;
    settings.citycar_level = 7;
    settings.use_timeline = 1;

    // Whatever landscape the user last asked for, this one is known to have room for its town.
    settings.map_number = standard.map_number;
    settings.mean_citizen_count = standard.mean_citizen_count;
    settings.water_level = standard.water_level;
    settings.mountain_height = standard.mountain_height;
    settings.roughness = standard.roughness;
    settings.set_default_climates();
    return settings;
}

} // namespace

// The view takes the address of `welt`, which is declared before it and so is constructed first
// and destroyed last.
running_game_t::running_game_t() : view(&welt) {
    welt.set_view(&view);
    welt.get_news().set_type_masks({});
}

running_game_t::~running_game_t() {
    frame_timer_clear();
    destroy_all_windows();
    set_window_world(nullptr);
}

bool running_game_t::open_first_world(const std::string& requested_game) {
    if (!requested_game.empty() && load_game(requested_game)) {
        return true;
    }
    const std::string demo = paths::pak_dir() + "demo.sve";
    std::error_code ignored;
    // A requested game that fails to load leads straight to the built world; the demonstration
    // game is tried only without a request.
    if (!requested_game.empty() || !std::filesystem::exists(demo, ignored) || !load_game(demo)) {
        build_default_world();
    }
    return false;
}

bool running_game_t::load_game(const std::string& name) {
    if (!welt.laden(name)) {
        return false;
    }
    attach_world();
    welt.restart_step_timing();
    return true;
}

void running_game_t::build_default_world() {
    constexpr uint32_t WARM_UP_MS = 5000;
    constexpr int WARM_UP_MONTHS = 5;

    // Held at 0 while the warm-up months run and restored at the end, so an early return in
    // between would lose the user's value.
    const int32_t autosave = std::exchange(umgebung_t::autosave, 0);
    einstellungen_t settings = default_world_settings();
    welt.init(settings, nullptr);
    attach_world();

    welt.toggle_pause(false);
    welt.toggle_fast_forward(true);
    welt.sync_step(WARM_UP_MS, true, false);
    welt.advance_months(WARM_UP_MONTHS);
    welt.step();
    welt.step();
    welt.toggle_fast_forward(false);
    umgebung_t::autosave = autosave;
}

void running_game_t::attach_world() {
    frame_timer_set(&welt, &view);
    set_window_world(&welt);
    werkzeug_t::general_tools[TOOL_QUERY]->init(&welt, welt.get_active_player());
}
