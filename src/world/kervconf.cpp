/*
 * Carries the keys of one configuration file into the game settings, the environment and the
 * display request. config_t loads the whole file into a record and closes it; the read functions
 * then look up their keys there and offer the present value as the default, so that files can be
 * read in turn and a later one wins only where it names a key. The settings belong to the caller,
 * while the environment is static and shared by the whole program. settings.repair() has to run
 * after the functions that fill the settings.
 */
#include "world/kervconf.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/tabfile.h"
#include "foundation/utils/format.h"
#include "foundation/utils/krvstring.h"
#include "world/umgebung.h"

namespace {

/// The keys of one file. Every operation leaves its target alone when the key is absent or empty.
class config_t {
public:
    // The reader has to be open on entry and is closed on return; later lookups use only the
    // record.
    explicit config_t(tab_reader_t& file) {
        file.read(record);
        file.close();
    }

    // Serves bool and the narrow integers too. The number passes through int32_t and is then cast
    // to the target's type: for a bool, anything other than 0 gives true, and a narrower integer
    // keeps only the low bits, so 65537 arrives in an int16_t as 1.
    template <std::integral integer_t>
    void read(std::string_view key, integer_t& target) const {
        target = static_cast<integer_t>(record.get_int(key, static_cast<int32_t>(target)));
    }

    // An empty value counts as absent, so a file cannot clear a string this way. The text is
    // copied and does not depend on the record afterwards.
    void read(std::string_view key, std::string& target) const {
        if (const char* value = text(key); *value != '\0') {
            target = value;
        }
    }

    // The number is taken as it stands; neither its sign nor its unit changes, unlike in
    // read_cost().
    void read_money(std::string_view key, money_t& target) const { target = record.get_int64(key, target); }

    /// The file gives a cost in whole units, as a positive number.
    void read_cost(std::string_view key, money_t& target) const {
        // Multiplying a larger number by CENTS_PER_UNIT would overflow 64 bits, so the bound is
        // applied before the multiplication.
        constexpr int64_t LARGEST_COST = INT64_MAX / CENTS_PER_UNIT;
        // Costs are kept as negative cents. With 100 cents to the unit, a stored -250000 is
        // offered as the default 2500 and comes back as -250000, while 300 in the file gives
        // -30000.
        const int64_t units = record.get_int64(key, target / -CENTS_PER_UNIT);
        target = std::clamp(units, -LARGEST_COST, LARGEST_COST) * -CENTS_PER_UNIT;
    }

    // Callers dereference the result or build a string from it without a test, so an absent key
    // has to give an empty string, not null.
    const char* text(std::string_view key) const { return skip_blanks(record.get_string(key)); }

private:
    tab_record_t record;
};

// Names replace the known types index by index. The list never shrinks: types that the file does
// not mention stay.
void read_river_types(const config_t& config) {
    std::vector<std::string>& types = umgebung_t::river_type;
    for (size_t i = 0; i < umgebung_t::MAX_RIVER_TYPES; ++i) {
        const std::string name = config.text(format_text("river_type[%i]", i));
        if (name.empty()) {
            continue;
        }
        if (i < types.size()) {
            types[i] = name;
        } else {
            // Gaps in the numbering are not kept: with an empty list, a file that begins at
            // river_type[1] stores that name at index 0.
            types.push_back(name);
        }
    }
}

void read_save_format(const config_t& config) {
    constexpr std::pair<std::string_view, loadsave_t::mode_t> FORMATS[] = {
        {"binary", loadsave_t::BINARY},
        {"zipped", loadsave_t::ZIPPED},
        {"xml", loadsave_t::XML},
        {"xml_zipped", loadsave_t::XML_ZIPPED},
    };
    // The name has to match exactly, case included. An absent or unknown one matches nothing, and
    // the present mode stays.
    for (const auto& [name, mode] : FORMATS) {
        if (name == config.text("saveformat")) {
            umgebung_t::save_mode = mode;
        }
    }
}

void read_environment(const config_t& config) {
    config.read("water_animation_ms", umgebung_t::water_animation_ms);
    config.read("random_grounds_probability", umgebung_t::random_grounds_probability);
    config.read("random_wildlife_probability", umgebung_t::random_wildlife_probability);
    config.read("drive_left", umgebung_t::drive_left);
    config.read("pedes_and_car_info", umgebung_t::pedes_and_car_info);
    config.read("tree_info", umgebung_t::tree_info);
    config.read("ground_info", umgebung_t::ground_info);
    config.read("townhall_info", umgebung_t::townhall_info);
    config.read("only_single_info", umgebung_t::only_single_info);
    config.read("window_buttons_right", umgebung_t::window_buttons_right);
    config.read("window_frame_active", umgebung_t::window_frame_active);
    config.read("left_to_right_graphs", umgebung_t::left_to_right_graphs);
    config.read("show_tooltips", umgebung_t::show_tooltips);
    config.read("tooltip_background_color", umgebung_t::tooltip_background_color);
    config.read("tooltip_text_color", umgebung_t::tooltip_text_color);
    config.read("cursor_overlay_color", umgebung_t::cursor_overlay_color);
    config.read("show_names", umgebung_t::show_names);
    config.read("show_month", umgebung_t::show_month);
    config.read("fast_forward", umgebung_t::fast_forward);
    config.read("intercity_road_length", umgebung_t::intercity_road_length);
    config.read("intercity_road_type", umgebung_t::intercity_road_type);
    read_river_types(config);
    config.read("autosave", umgebung_t::autosave);
    config.read("frames_per_second", umgebung_t::frames_per_second);
    // Runs even when the key is absent, so a rate below 1 that was there before is replaced as
    // well.
    if (umgebung_t::frames_per_second < 1) {
        umgebung_t::frames_per_second = umgebung_t::DEFAULT_FRAMES_PER_SECOND;
    }
    read_save_format(config);
}

void read_routing_and_cities(const config_t& config, einstellungen_t& s) {
    config.read("max_route_steps", s.max_route_steps);
    config.read("max_hops", s.max_hops);
    config.read("max_transfers", s.max_transfers);
    config.read("passenger_factor", s.passenger_factor);
    config.read("factory_worker_percentage", s.factory_worker_percentage);
    config.read("factory_worker_radius", s.factory_worker_radius);
    config.read("tourist_percentage", s.tourist_percentage);
    config.read("seperate_halt_capacities", s.seperate_halt_capacities);
    config.read("pay_for_total_distance", s.pay_for_total_distance);
    config.read("avoid_overcrowding", s.avoid_overcrowding);
    config.read("no_routing_over_overcrowded", s.no_routing_over_overcrowded);
    config.read("passenger_multiplier", s.passenger_multiplier);
    config.read("mail_multiplier", s.mail_multiplier);
    config.read("goods_multiplier", s.goods_multiplier);
    config.read("electricity_multiplier", s.electricity_multiplier);
    config.read("growthfactor_villages", s.growthfactor_villages);
    config.read("growthfactor_cities", s.growthfactor_cities);
    config.read("growthfactor_capitals", s.growthfactor_capitals);
    config.read("random_pedestrians", s.random_pedestrians);
    config.read("stop_pedestrians", s.stop_pedestrians);
    // Reduces the number to a switch: 0 stays 0, while 3 or -1 becomes 1.
    s.stop_pedestrians = s.stop_pedestrians != 0;
    config.read("citycar_level", s.citycar_level);
    config.read("default_citycar_life", s.default_citycar_life);
    config.read("numbered_stations", s.numbered_stations);
    config.read("station_coverage", s.station_coverage);
    config.read("diagonal_multiplier", s.diagonal_multiplier);
}

void read_new_world(const config_t& config, einstellungen_t& s) {
    constexpr size_t MAX_ROAD_NAME_LENGTH = 255;

    config.read("bits_per_month", s.bits_per_month);
    config.read("use_timeline", s.use_timeline);
    config.read("starting_year", s.starting_year);
    // The file counts months from 1, the settings from 0: a 4 in the file is stored as 3, which is
    // April. The present month is shifted up first, so that an absent key brings it back
    // unchanged.
    int month_from_one = s.starting_month + 1;
    config.read("starting_month", month_from_one);
    // Subtracting in 64 bits keeps the smallest int, which the file may give, from overflowing.
    s.starting_month = static_cast<int16_t>(month_from_one - int64_t{1});
    config.read("city_road_type", s.city_road_type);
    // The limit also holds for a name that was there before. Taking the smaller of the two lengths
    // means that resize() can cut the name but never pad it.
    s.city_road_type.resize(std::min(s.city_road_type.size(), MAX_ROAD_NAME_LENGTH));
    config.read("river_number", s.river_number);
    config.read("river_min_length", s.river_min_length);
    config.read("river_max_length", s.river_max_length);
    config.read("factory_spacing", s.factory_spacing);
    config.read("crossconnect_factories", s.crossconnect_factories);
    config.read("crossconnect_factories_percentage", s.crossconnect_factories_percentage);
    config.read("electric_promille", s.electric_promille);
}

// Three conventions meet here: starting_money keeps its sign and unit, the keys that go through
// read_cost() are positive whole units that become negative cents, and the others are plain
// numbers. A new cost key needs read_cost(), or it would end up with the opposite sign and the
// wrong scale.
void read_economy(const config_t& config, einstellungen_t& s) {
    config.read_money("starting_money", s.starting_money);
    config.read("maintenance_building", s.maintenance_building);
    config.read("just_in_time", s.just_in_time);
    config.read("beginner_price_factor", s.beginner_price_factor);
    config.read("first_beginner", s.first_beginner);
    config.read_cost("cost_multiply_dock", s.cost_multiply_dock);
    config.read_cost("cost_multiply_station", s.cost_multiply_station);
    config.read_cost("cost_multiply_roadstop", s.cost_multiply_roadstop);
    config.read_cost("cost_multiply_airterminal", s.cost_multiply_airterminal);
    config.read_cost("cost_multiply_post", s.cost_multiply_post);
    config.read_cost("cost_multiply_headquarter", s.cost_multiply_headquarter);
    config.read_cost("cost_depot_air", s.cost_depot_air);
    config.read_cost("cost_depot_rail", s.cost_depot_rail);
    config.read_cost("cost_depot_road", s.cost_depot_road);
    config.read_cost("cost_depot_ship", s.cost_depot_ship);
    config.read_cost("cost_buy_land", s.cost_buy_land);
    config.read_cost("cost_alter_land", s.cost_alter_land);
    config.read_cost("cost_set_slope", s.cost_set_slope);
    config.read_cost("cost_found_city", s.cost_found_city);
    config.read_cost("cost_multiply_found_industry", s.cost_multiply_found_industry);
    config.read_cost("cost_remove_tree", s.cost_remove_tree);
    config.read_cost("cost_multiply_remove_haus", s.cost_multiply_remove_haus);
    config.read_cost("cost_multiply_remove_field", s.cost_multiply_remove_field);
    config.read_cost("cost_transformer", s.cost_transformer);
    config.read_cost("cost_maintain_transformer", s.cost_maintain_transformer);
}

void read_way_weights(const config_t& config, einstellungen_t& s) {
    config.read("way_straight", s.way_straight);
    config.read("way_curve", s.way_curve);
    config.read("way_double_curve", s.way_double_curve);
    config.read("way_90_curve", s.way_90_curve);
    config.read("way_slope", s.way_slope);
    config.read("way_tunnel", s.way_tunnel);
    config.read("way_max_bridge_len", s.way_max_bridge_len);
    config.read("way_leaving_road", s.way_leaving_road);
}

} // namespace

void parse_kervconf(einstellungen_t& settings, tab_reader_t& file, display_request_t& display, std::string& pak_path) {
    const config_t config(file);
    read_environment(config);
    read_routing_and_cities(config, settings);
    read_new_world(config, settings);
    read_economy(config, settings);
    read_way_weights(config, settings);
    // Follows the four functions that fill the settings, so that it works on their final values.
    // with_private_paks is read later and is not covered by it.
    settings.repair();

    config.read("display_width", display.width);
    config.read("display_height", display.height);
    config.read("fullscreen", display.fullscreen);
    config.read("with_private_paks", settings.with_private_paks);
    // Assigned without a test for emptiness, so an absent key empties the path instead of keeping
    // the caller's.
    pak_path = config.text("pak_file_path");

    std::printf("Reading kervconf.tab successful!\n");
}

// The environment and `settings`, with_private_paks included, still change; only the display
// request and the pak path go into locals that are dropped.
void parse_kervconf(einstellungen_t& settings, tab_reader_t& file) {
    display_request_t unused_display;
    std::string unused_pak_path;
    parse_kervconf(settings, file, unused_display, unused_pak_path);
}
