/*
 * Shows the pak set and language choosers, the banner and the new-world dialog, polling events
 * until a choice is made or the program is to quit. These dialogs are local variables, so their
 * windows are taken down before the function that owns them returns. `umgebung_t::quit` is the
 * shared way out: the event helpers set it and every loop tests it. Settings for a new world
 * gather in `umgebung_t::default_settings`, and the world is built from them only after the dialog
 * has given its result.
 */
#include "gui/setup/start_dialogs.h"

#include <algorithm>

#include "besch/skinverwaltung.h"
#include "display/events.h"
#include "display/krvgraph16.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/paths.h"
#include "gui/krvwin.h"
#include "gui/setup/banner.h"
#include "gui/setup/climate_gui.h"
#include "gui/setup/file_dialogs.h"
#include "gui/setup/sprachengui.h"
#include "gui/setup/welt_gui.h"
#include "world/interrupt.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

namespace {

/// Hands one event, if there is one, to the windows.
ui_event_t handle_next_event() {
    ui_event_t event;
    poll_window_event(&event);
    // A request to quit is kept from the windows; the loops notice the flag at their next test.
    // The event is returned so that the caller can decide by its kind whether to sleep or draw.
    if (event.is_quit()) {
        umgebung_t::quit = true;
    } else {
        dispatch_window_event(&event);
    }
    return event;
}

/// The release of the button that has closed a dialog must not become a click on the map.
void swallow_release(ui_event_t event) {
    // A dialog closed by anything but a left press leaves no release to wait for, and waiting
    // would hold up the program until the next click.
    if (!event.is_left_press()) {
        return;
    }
    while (!event.is_left_release() && !umgebung_t::quit) {
        wait_for_event(&event);
        // Plain assignment cannot lose an earlier request, since the body runs only while the flag
        // is false.
        umgebung_t::quit = event.is_quit();
    }
}

/// Shows a window on the empty screen until `is_chosen` holds. There is no getting past it: closed, it opens again.
void run_chooser(gui_fenster_t& chooser, bool (*is_chosen)()) {
    constexpr uint32_t IDLE_MS = 50;

    destroy_all_windows();
    // The choice is tested before a window is opened, so one made beforehand shows nothing at all.
    while (!is_chosen() && !umgebung_t::quit) {
        // This also does the first opening, as all windows have just been destroyed.
        if (window_count() == 0) {
            const koord size = chooser.get_windowsize();
            create_window(chooser, (display_get_width() - size.x) / 2, (display_get_height() - size.y) / 2,
                          WINDOW_PLAIN, MAGIC_NONE);
        }
        // Drawing waits until no event is left, so a burst of input is handled without delay. The
        // sleep of 50 ms then holds the idle screen to about 20 frames a second.
        if (handle_next_event().kind == EV_NONE) {
            display_fill_rect(0, 0, display_get_width(), display_get_height(), COLOR_BLACK);
            draw_all_windows();
            dr_flush_frame();
            dr_sleep(IDLE_MS);
        }
    }
    destroy_all_windows();
}

/// Runs the world by the clock for a loop that is not the game's own.
class world_runner_t {
public:
    explicit world_runner_t(karte_t& welt) : welt(welt) {}

    void catch_up() {
        const uint32_t now = dr_time();
        frame_timer_set_last(now);
        welt.set_now();
        // The exchange yields the old mark and stores the new one: from 1000 to 1040 the world
        // advances by 40 ms. The subtraction is unsigned, so it stays right when the clock wraps
        // past zero.
        welt.sync_step(now - std::exchange(last_time, now), true, true);
        welt.step();
    }

private:
    karte_t& welt;
    // Time counts from construction, so make the runner right before its loop. Made earlier, it
    // would hand the world all the set-up time as one long first step.
    uint32_t last_time = dr_time();
};

welt_gui_t::result_t ask_for_new_world(karte_t& welt) {
    constexpr uint32_t IDLE_MS = 5;
    constexpr int PASSES_PER_NETWORK_STEP = 8;

    einstellungen_t& settings = umgebung_t::default_settings;
    climate_gui_t::open_beside_new_world(settings);
    refresh_world_display(true);
    welt_gui_t dialog(&welt, settings);
    create_window(dialog, (display_get_width() - climate_gui_t::WINDOW_SIZE.x - 500) / 2 + 230,
                  (display_get_height() - 300) / 2, WINDOW_PLAIN, MAGIC_NEW_WORLD);

    world_runner_t runner(welt);
    ui_event_t event;
    for (int pass = 0; dialog.get_result() == welt_gui_t::result_t::NONE && !umgebung_t::quit; ++pass) {
        welt.toggle_pause(false);
        welt.toggle_fast_forward(false);
        frame_interrupt_check();
        event = handle_next_event();
        frame_interrupt_check();
        // The others play on.
        if (umgebung_t::network_mode && pass % PASSES_PER_NETWORK_STEP == 0) {
            // Reached on passes 0, 8, 16 and so on. With 5 ms of sleep in each pass, the steps lie
            // about 40 ms or more apart.
            runner.catch_up();
        }
        dr_sleep(IDLE_MS);
        welt.set_now();
    }
    const welt_gui_t::result_t result = dialog.get_result();
    swallow_release(event);
    destroy_all_windows();
    // `swallow_release` may itself have met a request to quit, so the flag is read after it and
    // outranks even a START already chosen.
    return umgebung_t::quit ? welt_gui_t::result_t::QUIT : result;
}

void save_default_settings() {
    loadsave_t file;
    // If the file cannot be opened, the new world still starts and the settings remain in memory
    // only.
    if (file.wr_open(paths::user_dir + "default.sve", loadsave_t::BINARY, umgebung_t::SETTINGS_ONLY_PAK)) {
        umgebung_t::default_settings.rdwr(file);
    }
}

void begin_game(karte_t& welt) {
    // The month is read from the world's own settings, so the world must have been generated or
    // loaded before this call.
    welt.advance_months(welt.get_settings().starting_month);
    welt.toggle_pause(false);
}

void start_generated_world(karte_t& welt) {
    show_message_at(200, 100, "Erzeuge neue Karte.\n", skin_image(skinverwaltung_t::new_world, 0));
    // No event loop runs in this function, so the message has to be brought to the screen before
    // `welt.init` starts its work.
    refresh_world_display(true);

    // Cleared before both the generation and the saving, so neither the new world nor the stored
    // defaults carry the name of a height map.
    umgebung_t::default_settings.heightfield_name.clear();
    welt.init(umgebung_t::default_settings, nullptr);
    save_default_settings();
    destroy_all_windows();
    begin_game(welt);
}

} // namespace

void choose_pak_set() {
    pakselector_t chooser;
    chooser.fill_list();
    // With an empty list no choice could ever be made, and the chooser would keep reopening until
    // the program is closed.
    if (chooser.get_row_count() > 0) {
        run_chooser(chooser, [] { return !paths::pak_folder.empty(); });
    }
}

void choose_language() {
    sprachengui_t chooser;
    run_chooser(chooser, [] { return translator::get_language_index() != translator::NO_LANGUAGE; });
}

void show_banner(karte_t& welt) {
    constexpr int32_t HIGHEST_FRAME_RATE = 100;

    banner_t banner;
    destroy_all_windows();
    create_window(banner, 0, -banner_t::OVERHANG, WINDOW_PLAIN, MAGIC_NONE);
    move_window_to(&banner, 0, -banner_t::OVERHANG);
    welt.toggle_pause(false);
    welt.restart_step_timing();

    // At 25 frames a second this is 40 ms. Settings above 100 count as 100, so the pause does not
    // fall below 10 ms.
    const uint32_t frame_ms = MS_PER_SECOND / std::min(umgebung_t::frames_per_second, HIGHEST_FRAME_RATE);
    world_runner_t runner(welt);
    ui_event_t event;
    // The banner ends when it is closed and also when another window comes to lie on top of it.
    while (top_window() == &banner && !umgebung_t::quit) {
        event = handle_next_event();
        // Pointer moves come faster than frames, and must not pile up in front of a click.
        if (event.kind != EV_MOVE) {
            dr_sleep(frame_ms);
            runner.catch_up();
        }
    }
    // Only the banner goes: a window opened over it has to survive for the user to work with.
    destroy_window(&banner);
    swallow_release(event);
}

void run_new_world_dialogs(karte_t& welt) {
    using enum welt_gui_t::result_t;
    switch (ask_for_new_world(welt)) {
    case START:
        start_generated_world(welt);
        break;
    case LOAD_HEIGHTFIELD:
        if (welt.load_heightfield(umgebung_t::default_settings)) {
            begin_game(welt);
        }
        break;
    case LOAD:
        open_load_window(&welt);
        break;
    case LOAD_SCENARIO:
        open_window<scenario_frame_t>(MAGIC_LOAD, &welt);
        break;
    case QUIT:
        // The dialog's own quit button leads here as well, and in that case no event has set the
        // flag yet.
        umgebung_t::quit = true;
        break;
    case CLOSE:
    case NONE:
        break;
    }
}
