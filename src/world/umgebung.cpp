/*
 * Holds the defaults of the program's options and moves the options to and from the settings file.
 * init_defaults() has to come before loading, because values that an older file lacks keep what
 * they had. rdwr() serves both directions, so the order of its calls is the layout of the file;
 * the default game settings follow behind it. If a damaged file breaks off the reading,
 * load_settings_file() puts everything back as it was before or to its default.
 */
#include "world/umgebung.h"

#include <cstdio>
#include <filesystem>

#include "display/colors.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "foundation/utils/paths.h"

namespace {

std::string settings_file_path() {
    return paths::user_dir + "settings.xml";
}

message_t::type_masks_t default_news_masks() {
    using enum message_t::type_t;
    constexpr auto bit_of = message_t::bit_of;
    // With ten types this is (1 << 10) - 1 = 1023, and a type added before NEWS_TYPE_COUNT is
    // included by itself.
    constexpr uint32_t ALL_TYPES = bit_of(NEWS_TYPE_COUNT) - 1;
    // Warnings are in none of the three masks, so by default they appear only in the stored news
    // list. The ignore mask stays 0.
    return {.ticker = ALL_TYPES & ~(bit_of(NEWS_HALT_FULL) | bit_of(NEWS_WARNING)),
            .window = bit_of(NEWS_CONVOY_STUCK) | bit_of(NEWS_PROBLEM),
            .auto_window = bit_of(NEWS_HALT_FULL)};
}

void rdwr_view_options(loadsave_t& file) {
    // No call passes a name, so a value is known only by its place. Inserting or moving a line
    // here changes how existing files are read.
    file.rdwr_i16(umgebung_t::scroll_speed);
    file.rdwr_bool(umgebung_t::day_night_cycle);
    file.rdwr_i8(umgebung_t::darkness_level);
    file.rdwr_i32(umgebung_t::water_animation_ms);
    file.rdwr_bool(umgebung_t::drive_left);
    file.rdwr_i8(umgebung_t::show_month);
    file.rdwr_bool(umgebung_t::transparent_station_coverage);
    file.rdwr_i8(umgebung_t::show_station_coverage);
    file.rdwr_i32(umgebung_t::show_names);
    file.rdwr_bool(umgebung_t::hide_transparent);
    file.rdwr_i8(umgebung_t::hide_building_mode);
    file.rdwr_bool(umgebung_t::hide_trees);
}

void rdwr_window_options(loadsave_t& file) {
    file.rdwr_bool(umgebung_t::pedes_and_car_info);
    file.rdwr_bool(umgebung_t::tree_info);
    file.rdwr_bool(umgebung_t::ground_info);
    file.rdwr_bool(umgebung_t::townhall_info);
    file.rdwr_bool(umgebung_t::only_single_info);
    file.rdwr_i8(umgebung_t::default_goods_order);
    file.rdwr_i8(umgebung_t::minimap_start_mode);
    file.rdwr_bool(umgebung_t::window_buttons_right);
    file.rdwr_bool(umgebung_t::window_frame_active);
}

void rdwr_language_and_sound(loadsave_t& file) {
    // The language lives in the translator, so a copy goes through the file. When saving, the copy
    // is written; only when loading is it handed back.
    std::string last_language = translator::get_language_code();
    file.rdwr_str(last_language);
    if (file.is_loading()) {
        translator::set_language_code(last_language);
    }
    file.rdwr_i16(umgebung_t::effects_volume);
    file.rdwr_i16(umgebung_t::music_volume);
    file.rdwr_bool(umgebung_t::effects_off);
    file.rdwr_bool(umgebung_t::music_off);
    file.rdwr_bool(umgebung_t::music_shuffle);
}

} // namespace

void umgebung_t::init_defaults() {
    // The scroll speed, the driving side and the language are not set here. load_settings_file()
    // has to restore these itself after a failed read.
    day_night_cycle = false;
    darkness_level = 0;
    water_animation_ms = 250;
    transparent_station_coverage = true;
    show_station_coverage = 0;
    show_names = SHOW_HALT_NAMES | SHOW_WAITING_BARS;
    hide_transparent = true;
    hide_building_mode = HIDE_NO_BUILDINGS;
    hide_trees = false;
    convoy_tooltip_mode = CONVOY_TOOLTIP_UNDER_POINTER;
    cursor_overlay_color = COLOR_ORANGE;

    show_month = 3;
    news_masks = default_news_masks();
    show_tooltips = true;
    tooltip_background_color = 4;
    tooltip_text_color = COLOR_BLACK;
    default_goods_order = 1;
    minimap_start_mode = 0;
    window_buttons_right = false;
    window_frame_active = false;
    left_to_right_graphs = false;

    pedes_and_car_info = false;
    tree_info = true;
    ground_info = false;
    townhall_info = false;
    only_single_info = true;

    autosave = 0;
    frames_per_second = DEFAULT_FRAMES_PER_SECOND;
    fast_forward = 50;
    // The save mode, like the cursor colour and the road and river types, is set here but is not
    // part of rdwr(), so the settings file does not change it.
    save_mode = loadsave_t::ZIPPED;
    log_t::log_level = 0;

    intercity_road_length = 200;
    intercity_road_type.clear();
    river_type.clear();
    no_tree = false;
    random_grounds_probability = 10;
    random_wildlife_probability = 1000;

    effects_volume = 127;
    music_volume = 127;
    effects_off = false;
    music_off = false;
    music_shuffle = true;
}

void umgebung_t::rdwr(loadsave_t& file) {
    const xml_tag_t tag(file, "umgebung_t");
    rdwr_view_options(file);
    for (uint32_t* mask : {&news_masks.ticker, &news_masks.window, &news_masks.auto_window, &news_masks.ignore}) {
        file.rdwr_i32(*mask);
    }
    file.rdwr_bool(show_tooltips);
    file.rdwr_i8(tooltip_background_color);
    file.rdwr_i8(tooltip_text_color);
    file.rdwr_i32(autosave);
    file.rdwr_i32(frames_per_second);
    // A file may hold 0 or a negative number, which is no usable frame rate.
    if (frames_per_second < 1) {
        frames_per_second = DEFAULT_FRAMES_PER_SECOND;
    }
    file.rdwr_i16(fast_forward);
    rdwr_window_options(file);
    file.rdwr_i8(log_t::log_level);
    file.rdwr_i32(intercity_road_length);
    file.rdwr_bool(no_tree);
    file.rdwr_i32(random_grounds_probability);
    file.rdwr_i32(random_wildlife_probability);
    rdwr_language_and_sound(file);
    // Files up to version 0.102.1 do not contain these two values. Reading them anyway would take
    // the bytes of the default settings that follow, so they keep their present values instead.
    // Further additions need a version check of their own.
    if (file.get_version() > save_version(0, 102, 1)) {
        file.rdwr_i8(convoy_tooltip_mode);
        file.rdwr_bool(left_to_right_graphs);
    }
}

bool umgebung_t::load_settings_file() {
    const std::string path = settings_file_path();
    // What the file holds besides the values of init_defaults(), as it was before reading.
    const einstellungen_t settings_before = default_settings;
    const std::string language_before = translator::get_language_code();
    const int16_t scroll_speed_before = scroll_speed;
    const bool drive_left_before = drive_left;

    loadsave_t file;
    try {
        // A missing file is normal, as on a first start, and leaves everything untouched. A file
        // that exists but cannot be opened as a saved game goes the same way as a damaged one.
        if (!file.rd_open(path, loadsave_t::on_damage_t::THROW)) {
            std::error_code ignored;
            if (std::filesystem::exists(path, ignored)) {
                throw loadsave_t::damaged_file_t("no known header");
            }
            return false;
        }
        // A file from a newer program may be laid out differently, so it is removed before any
        // value has been read from it. It is closed first because Windows does not normally delete
        // an open file.
        if (file.get_version() > CURRENT_SAVE_VERSION) {
            file.close();
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            return false;
        }
        rdwr(file);
        default_settings.rdwr(file);
    } catch (const loadsave_t::damaged_file_t& damage) {
        // Exit writes the file anew.
        std::fprintf(stderr, "Warning: %s is damaged (%s); the default settings are used.\n", path.c_str(),
                     damage.what());
        // The reading may have stopped halfway, with some values already overwritten. Every value
        // read by rdwr() must therefore be either reset by init_defaults() or restored below; a
        // new option needs one of the two.
        init_defaults();
        default_settings = settings_before;
        translator::set_language_code(language_before);
        scroll_speed = scroll_speed_before;
        drive_left = drive_left_before;
        return false;
    }
    // Free play is not carried over from the file: whatever was stored, new games start with it
    // off.
    default_settings.freeplay = false;
    return true;
}

void umgebung_t::save_settings_file() {
    loadsave_t file;
    // The options come first and the game settings second, just as load_settings_file() reads
    // them. If the file cannot be opened, nothing is saved and no error is reported.
    if (file.wr_open(settings_file_path(), loadsave_t::XML, SETTINGS_ONLY_PAK)) {
        rdwr(file);
        default_settings.rdwr(file);
    }
}
