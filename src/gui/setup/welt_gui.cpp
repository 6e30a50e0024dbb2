/*
 * Edits a settings record in place beside a small map preview, and tells the caller through
 * `result` what to do next. Controls write into the record or the environment as they are used,
 * and `after_action` then takes over the map number and renews the preview; `show_settings` goes
 * the other way, from record to controls. The preview comes from noise or from a height map,
 * depending on `loaded_heightfield`, which must agree with the file name in the record. Other
 * windows change the same data, so `draw` looks for such changes before it paints. The record must
 * outlive the dialog.
 */
#include "gui/setup/welt_gui.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "besch/weg_besch.h"
#include "construction/bauer/hausbauer.h"
#include "construction/bauer/wegbauer.h"
#include "display/krvgraph16.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/random.h"
#include "gui/krvwin.h"
#include "gui/setup/climate_gui.h"
#include "gui/setup/file_dialogs.h"
#include "gui/setup/settings_frame.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

namespace {

constexpr int32_t MAP_NUMBERS = 9999;
constexpr int32_t LAST_YEAR = 2999;
constexpr koord SMALLEST_MAP{8, 8};
constexpr koord COMMAND_SIZE{104, BUTTON_HEIGHT};
constexpr int RIGHT_COMMAND_X = 145;
constexpr int PROMILLE_PER_PERCENT = 10;

/// A world needs a town hall and a road from its first day.
int32_t earliest_start_year() {
    const auto first_whole_year = [](const lifetime_t& lifetime) {
        // Rounds up, so that the year begins with the object already available: month 22200 gives
        // 1850, but 22201 gives 1851.
        return (lifetime.get_intro_date() + MONTHS_PER_YEAR - 1) / MONTHS_PER_YEAR;
    };
    int32_t year = LAST_YEAR;
    for (const haus_besch_t* townhall : hausbauer_t::get_special_list(building_subtype_t::TOWNHALL)) {
        year = std::min(year, first_whole_year(*townhall));
    }
    const weg_besch_t* road = wegbauer_t::get_earliest_road();
    // One town hall is enough, hence the minimum over them, but the road must exist too, hence the
    // maximum here. Halls from 1850 and 1900 with a road from 1870 give 1870. Without any hall the
    // result is at least `LAST_YEAR`.
    return road != nullptr ? std::max(year, first_whole_year(*road)) : year;
}

int32_t road_length_step(int32_t length) {
    return length < 1000 ? 20 : 100;
}

void toggle_window(magic_t magic, const std::function<void()>& open) {
    if (is_window_open(magic)) {
        destroy_window_by_magic(magic);
    } else {
        open();
    }
}

} // namespace

welt_gui_t* welt_gui_t::find_open() {
    // Null unless the window found under this number really is a `welt_gui_t`, so callers must
    // test the result.
    return dynamic_cast<welt_gui_t*>(find_window_by_magic(MAGIC_NEW_WORLD));
}

welt_gui_t::welt_gui_t(karte_t* welt, einstellungen_t& settings)
    : map_form_t("Neue Welt", "new_world.txt", {260, 307}), welt(welt), settings(settings) {
    settings.first_beginner = false;
    add_map_controls();
    add_town_inputs(settings, 100);
    add_content_inputs();
    add_game_options();
    add_commands();
    // Comes last because it fills the controls added above. It also makes the first preview.
    show_settings();
}

void welt_gui_t::show_settings() {
    // A stored 12345 is shown as 2346 and -5 as 5. Taking the remainder before `abs` keeps even
    // the lowest 32-bit number from overflowing. The record itself keeps its number until an
    // action takes over the one shown.
    map_number_input.init(std::abs(settings.map_number % MAP_NUMBERS), 0, INT32_MAX);
    show_size(settings, SMALLEST_MAP);
    show_towns(settings);
    road_length_input.init(umgebung_t::intercity_road_length, 0, 9999,
                           road_length_step(umgebung_t::intercity_road_length));
    traffic_input.init(std::abs(settings.citycar_level), 0, 16);
    chains_input.init(std::abs(settings.factory_chain_count), 0, 999);
    // The record counts in thousandths: 335 is shown as 33 and stays 335 until the user edits this
    // row.
    electricity_input.init(std::abs(settings.electric_promille / PROMILLE_PER_PERCENT), 0, 100);
    attractions_input.init(std::abs(settings.attraction_count), 0, 999);
    // Only the lowest bit decides: 3 shows as on, 2 as off. A click stores plain 0 or 1 and so
    // drops the other bits.
    use_timeline.set_pressed((settings.use_timeline & 1) != 0);
    year_input.init(std::abs(settings.starting_year), earliest_start_year(), LAST_YEAR, 10);
    allow_player_change.set_pressed(settings.player_change_allowed);

    // The flag cannot outlast the name, because `update_preview` needs the name to read the file
    // again.
    loaded_heightfield = loaded_heightfield && !settings.heightfield_name.empty();
    update_preview();
}

void welt_gui_t::add_map_controls() {
    // Every action ends by taking over the number shown.
    add_input(map_number_input, {LEFT_INPUT_X, 28}, INPUT_SIZE, [](int32_t) {});
    add_size_inputs(settings, 52, [this] { update_preview(); });

    add_button(random_map, button_t::ROUND_BOX, "Random map", {MARGIN, 81}, COMMAND_SIZE, [this] {
        // Only the input is changed here, to a number from 0 to 9998. `after_action` then copies
        // it into the record and, with the height map forgotten, draws the preview from noise.
        map_number_input.set_value(static_cast<int32_t>(random_below(MAP_NUMBERS)));
        forget_heightfield();
    });
    random_map.set_tooltip("chooses a random map");

    add_button(load_relief, button_t::ROUND_BOX, "Lade Relief", {RIGHT_COMMAND_X, 81}, COMMAND_SIZE, [this] {
        constexpr int16_t HEIGHT_MAP_WATER_LEVEL = -2;
        forget_heightfield();
        // Set before a file is chosen, since the level is used both in reading the heights and in
        // colouring them.
        settings.water_level = HEIGHT_MAP_WATER_LEVEL;
        // Opening the chooser should not shorten the number: with 12345 in the record and 2346 on
        // show, 12345 stays. A negative number is still replaced by the one shown.
        keeps_map_number = settings.map_number >= 0;
        open_window<load_relief_frame_t>(MAGIC_LOAD, settings);
    });
    load_relief.set_tooltip("load height data from file");
}

void welt_gui_t::add_content_inputs() {
    const auto add_count = [this](gui_numberinput_t& input, int y, int32_t& count) {
        // `count` refers to a field of the record, so the captured reference stays valid after
        // `add_count` has returned.
        add_input(input, {RIGHT_INPUT_X, y}, INPUT_SIZE, [&count](int32_t value) { count = value; });
    };
    add_input(road_length_input, {RIGHT_INPUT_X, 124}, INPUT_SIZE, [this](int32_t length) {
        umgebung_t::intercity_road_length = length;
        // The step follows the new value: upwards 980 leads to 1000 and then to 1100, downwards
        // 1000 leads to 900 and then to 880.
        road_length_input.set_step_mode(road_length_step(length));
    });
    add_count(traffic_input, 136, settings.citycar_level);
    add_count(chains_input, 153, settings.factory_chain_count);
    add_input(electricity_input, {RIGHT_INPUT_X, 165}, INPUT_SIZE,
              [this](int32_t percent) { settings.electric_promille = percent * PROMILLE_PER_PERCENT; });
    add_count(attractions_input, 177, settings.attraction_count);
}

void welt_gui_t::add_game_options() {
    add_checkbox(use_timeline, "Use timeline start year", {MARGIN, 194}, [this] {
        use_timeline.set_pressed(!use_timeline.is_pressed());
        settings.use_timeline = use_timeline.is_pressed() ? 1 : 0;
    });
    // The input's upper limit of 2999 fits into 16 bits, so the cast loses nothing.
    add_input(year_input, {RIGHT_INPUT_X, 194}, INPUT_SIZE,
              [this](int32_t year) { settings.starting_year = static_cast<int16_t>(year); });

    add_checkbox(allow_player_change, "Allow player change", {MARGIN, 206}, [this] {
        allow_player_change.set_pressed(!allow_player_change.is_pressed());
        settings.player_change_allowed = allow_player_change.is_pressed();
    });

    // Whether these two are pressed depends on the windows they open and is set at each draw, so a
    // window closed by its own means releases its button too.
    constexpr int WINDOW_SWITCH = button_t::ROUND_BOX | button_t::STATE;
    add_button(open_settings, WINDOW_SWITCH, "Setting", {MARGIN, 228}, {80, BUTTON_HEIGHT}, [this] {
        toggle_window(MAGIC_SETTINGS, [this] { open_window_at<settings_frame_t>(10, 40, MAGIC_SETTINGS, settings); });
    });
    add_button(open_climate, WINDOW_SWITCH, "Climate Control", {100, 228}, {150, BUTTON_HEIGHT},
               [this] { toggle_window(MAGIC_CLIMATE, [this] { climate_gui_t::open_beside_new_world(settings); }); });
}

void welt_gui_t::add_commands() {
    const auto add_command = [this](button_t& button, const char* key, koord pos, result_t request) {
        add_button(button, button_t::ROUND_BOX, key, pos, COMMAND_SIZE, [this, request] {
            // The height map is looked at when the button is clicked, not when it is set up. The
            // dialog does not close itself: the caller's loop sees that `result` is no longer
            // NONE.
            result = request == result_t::START && loaded_heightfield ? result_t::LOAD_HEIGHTFIELD : request;
        });
    };
    add_command(load, "Load game", {MARGIN, 250}, result_t::LOAD);
    add_command(load_scenario, "Load scenario", {RIGHT_COMMAND_X, 250}, result_t::LOAD_SCENARIO);
    add_command(start, "Starte Spiel", {MARGIN, 269}, result_t::START);
    add_command(quit, "Beenden", {RIGHT_COMMAND_X, 269}, result_t::QUIT);
}

void welt_gui_t::after_action() {
    // The number goes into the record before the preview, which takes its seed from there. The
    // exemption holds for a single action, as the exchange resets it.
    if (!std::exchange(keeps_map_number, false)) {
        settings.map_number = map_number_input.get_value();
    }
    if (!loaded_heightfield) {
        update_preview();
    }
}

void welt_gui_t::forget_heightfield() {
    // Name and flag go together: a name left behind without the flag would look like a newly
    // chosen file, and the next draw would load it again.
    settings.heightfield_name.clear();
    loaded_heightfield = false;
}

void welt_gui_t::update_preview() {
    if (loaded_heightfield) {
        update_from_heightfield(settings.heightfield_name);
        return;
    }
    // Seeding with the map number makes the same number give the same picture each time, whatever
    // random numbers were drawn before.
    set_random_seeds(KEEP_SEED, static_cast<uint32_t>(settings.map_number));
    const koord step(settings.size_x / PREVIEW_SIZE, settings.size_y / PREVIEW_SIZE);
    for (int y = 0; y < PREVIEW_SIZE; ++y) {
        for (int x = 0; x < PREVIEW_SIZE; ++x) {
            const int height = karte_t::noise_height(settings, {x * step.x, y * step.y}, koord::invalid);
            set_preview_pixel(x, y, land_color(height, settings));
        }
    }
    // A picture made from noise means that no height map is in use, so nothing of one may remain
    // in the record.
    forget_heightfield();
}

bool welt_gui_t::update_from_heightfield(const std::string& file_name) {
    constexpr int STEPS_UNDER_WATER = 5;
    std::vector<int8_t> heights;
    koord size;
    // On failure the function returns before it has touched the record's size or the preview.
    if (!karte_t::get_height_data_from_file(file_name, static_cast<int8_t>(settings.water_level), heights, size.x,
                                            size.y, false)) {
        return false;
    }
    // The file dictates the size of the map, and the size inputs are brought into line with it.
    settings.size_x = size.x;
    settings.size_y = size.y;
    show_size(settings, SMALLEST_MAP);

    for (int y = 0; y < PREVIEW_SIZE; ++y) {
        // A high map is sampled at a fixed whole step, a low one has its rows repeated. If
        // `PREVIEW_SIZE` were 64, 200 rows would give a step of 3 and end at row 189, while 32
        // rows would show each one twice. Both stay below `size.y`.
        const size_t row = size.y >= PREVIEW_SIZE ? y * (size.y / PREVIEW_SIZE) : y * size.y / PREVIEW_SIZE;
        for (int x = 0; x < PREVIEW_SIZE; ++x) {
            // The first column whose scaled position reaches this pixel.
            const int column = std::min((x * size.x + PREVIEW_SIZE - 1) / PREVIEW_SIZE, size.x - 1);
            const int height = heights[row * size.x + column];
            // Colours are counted from five steps below the water: with the level at -2, a height
            // of -2 gives 5 and one of -7 gives 0.
            set_preview_pixel(x, y, height_color(height - settings.water_level + STEPS_UNDER_WATER));
        }
    }
    return true;
}

void welt_gui_t::infowin_event(const ui_event_t* ev) {
    gui_frame_t::infowin_event(ev);
    // A command already chosen is kept, since its window closes afterwards as well; only a closing
    // without a command becomes CLOSE.
    if (ev->is_window_closing() && result == result_t::NONE) {
        result = result_t::CLOSE;
    }
}

/// The height-map chooser, the language window and the two sub-dialogs work without telling this one.
void welt_gui_t::follow_outside_changes() {
    // A name without the flag is one that the chooser has just entered. If the file cannot be
    // read, the name is dropped, or else every draw would try it again.
    if (!loaded_heightfield && !settings.heightfield_name.empty()) {
        loaded_heightfield = update_from_heightfield(settings.heightfield_name);
        if (!loaded_heightfield) {
            forget_heightfield();
        }
    }
    // The new index is stored while it is compared with the old one, so a change of language is
    // acted on once.
    if (std::exchange(language_shown, translator::get_language_index()) != translator::get_language_index()) {
        // Buttons translate their texts whenever their window opens.
        const ui_event_t reopened{.kind = EV_WINDOW, .code = WINDOW_OPENED};
        gui_frame_t::infowin_event(&reopened);
        welt->set_dirty();
    }
    open_climate.set_pressed(is_window_open(MAGIC_CLIMATE));
    open_settings.set_pressed(is_window_open(MAGIC_SETTINGS));
}

void welt_gui_t::draw(koord pos, koord size) {
    // Done before painting, so that this very frame shows the new preview, texts and button
    // states.
    follow_outside_changes();
    gui_frame_t::draw(pos, size);
    // A caption that labels an input repeats its y, as 124 does for the road length, so the two
    // must be moved together.
    draw_captions(pos, {{8, "1WORLD_CHOOSE"},
                        {28, "2WORLD_CHOOSE"},
                        {100, "5WORLD_CHOOSE"},
                        {112, "Median Citizen per town"},
                        {124, "Intercity road len:"},
                        {136, "6WORLD_CHOOSE"},
                        {153, "Land industries"},
                        {165, "Percent Electricity"},
                        {177, "Tourist attractions"}});
    const koord estimate = body_origin(pos) + koord(MARGIN, 40);
    // Worked out afresh at each draw, so it follows a new map size without being told.
    display_text_clip(estimate.x, estimate.y, memory_estimate(settings), COLOR_TEXT);
    draw_rule(pos, 23, 160);
    draw_rule(pos, 223, RULE_WIDTH);
    draw_rule(pos, 245, RULE_WIDTH);
    draw_preview(pos, 8);
}
