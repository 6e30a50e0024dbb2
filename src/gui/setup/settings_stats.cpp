/*
 * Builds the pages of the settings window as rows of inputs and carries their values back. init()
 * empties a page, lets the derived class add its rows through add_rows() and takes the page's size
 * from `used`, which grows with each row. Each number row also leaves a function in write_backs,
 * and read() runs these in the order of the rows. Until then a typed number exists only in its
 * input.
 */
#include "gui/setup/settings_stats.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "display/krvgraph16.h"
#include "economy/krvcity.h"
#include "world/umgebung.h"

namespace {

constexpr int ROW_HEIGHT = 14;
constexpr int LEFT_MARGIN = 2;
constexpr int TOP_MARGIN = 4;

constexpr int32_t HUNDREDTH = gui_numberinput_t::STEP_HUNDREDTH;
constexpr int32_t DOUBLING = gui_numberinput_t::STEP_POWERS_OF_TWO;
constexpr bool WRAPS = true;

int input_width(int32_t max) {
    constexpr int DIGIT_WIDTH = 7;
    constexpr int ARROWS_AND_BORDER = 37;
    // Adding 1.0 makes the sum a double, so INT32_MAX does not overflow. The logarithm is rounded
    // to the nearest whole number: 999 gives 3 and a width of 7 * 3 + 37 = 58. A maximum of 0
    // gives 0, which is raised to 1.
    const int digits = std::max(1, static_cast<int>(std::log10(max + 1.0) + 0.5));
    return DIGIT_WIDTH * digits + ARROWS_AND_BORDER;
}

} // namespace

// May be called again to show changed settings. The widgets leave the container before they are
// destroyed, and the write-backs go with them, because they refer to inputs that will no longer
// exist.
void settings_stats_t::init(einstellungen_t& settings) {
    remove_all();
    write_backs.clear();
    labels.clear();
    number_inputs.clear();
    checkboxes.clear();
    used = {16, TOP_MARGIN};
    add_rows(settings);
    set_size(used + koord(0, 2));
}

// Stores every number, changed or not. It is const because the values go to the places bound by
// the rows and not into the page. Before init() there is nothing to store.
void settings_stats_t::read() const {
    for (const auto& write_back : write_backs) {
        write_back();
    }
}

// Returns the top of the new row and moves `used` below it: the first call returns 4 and leaves
// used.y at 18. The width only grows, so in the end it fits the widest row.
int settings_stats_t::next_row(int width) {
    const int y = used.y;
    used = {std::max<int>(used.x, width), y + ROW_HEIGHT};
    return y;
}

void settings_stats_t::add_separator() {
    used.y += ROW_HEIGHT / 2;
}

// `value` has 64 bits so that a large amount is limited before it is narrowed to 32. A value
// outside the limits appears as the nearest one, and read() then stores that even if nobody
// touched the input: 20 with the limits 0 and 12 becomes 12.
void settings_stats_t::add_number(const char* key, int64_t value, limits_t limits, std::function<void(int32_t)> store) {
    const int y = next_row(display_text_width(key) + 66);
    gui_numberinput_t& input = number_inputs.emplace_back();
    input.init(static_cast<int32_t>(std::clamp<int64_t>(value, limits.min, limits.max)), limits.min, limits.max,
               limits.step, limits.wraps);
    input.set_pos({LEFT_MARGIN, y});
    input.set_size({input_width(limits.max), ROW_HEIGHT});
    add_komponente(&input);

    gui_label_t& label = labels.emplace_back();
    // The key is shown as it stands, without translation, so the page uses the names of the
    // settings themselves.
    label.set_plain_text(key);
    label.set_pos({input.get_size().x + 6, y});
    add_komponente(&label);

    // Holds a reference to the input, so number_inputs must not move its elements while further
    // rows are added. `store` is moved in and lives as long as the row.
    write_backs.emplace_back([&input, store = std::move(store)] { store(input.get_value()); });
}

// Unlike add_number(), this leaves no write-back. The caller gets the button, from which it can
// read the state later.
const button_t& settings_stats_t::add_checkbox(const char* key, bool pressed) {
    button_t& box = checkboxes.emplace_back();
    box.init(button_t::SQUARE | button_t::TOGGLE, key, {LEFT_MARGIN, next_row(display_text_width(key) + 20)});
    box.set_pressed(pressed);
    add_komponente(&box);
    return box;
}

// The rows mix values of the record with static ones of the environment, so closing the window
// changes both. The braces give the lowest and highest value, then optionally the step and whether
// the input wraps around.
void settings_general_stats_t::add_rows(einstellungen_t& settings) {
    add_number("autosave", umgebung_t::autosave, {0, 12});
    add_number("frames_per_second", umgebung_t::frames_per_second, {10, 25});
    add_number("fast_forward", umgebung_t::fast_forward, {1, 1000});
    add_separator();
    add_flag("numbered_stations", settings.numbered_stations);
    // A choice among the four values 0 to 3. As the input wraps, a step beyond 3 leads back to 0.
    add_number("show_names", umgebung_t::show_names, {0, 3, HUNDREDTH, WRAPS});
    add_number("show_month", umgebung_t::show_month, {0, 4, HUNDREDTH, WRAPS});
    add_separator();
    add_number("bits_per_month", settings.bits_per_month, {16, 24});
    add_number("use_timeline", settings.use_timeline, {0, 2});
    add_number("starting_year", settings.starting_year, {0, 2999});
    // Months are counted from 0, so 11 is the last one.
    add_number("starting_month", settings.starting_month, {0, 11});
    add_separator();
    add_number("water_animation_ms", umgebung_t::water_animation_ms, {0, 1000, 25});
    // Steps by powers of two cross the range up to INT32_MAX in about thirty clicks, which no
    // small fixed step could do.
    add_number("random_grounds_probability", umgebung_t::random_grounds_probability, {0, INT32_MAX, DOUBLING});
    add_number("random_wildlife_probability", umgebung_t::random_wildlife_probability, {0, INT32_MAX, DOUBLING});
    add_separator();
    add_flag("pedes_and_car_info", umgebung_t::pedes_and_car_info);
    add_flag("tree_info", umgebung_t::tree_info);
    add_flag("ground_info", umgebung_t::ground_info);
    add_flag("townhall_info", umgebung_t::townhall_info);
    add_flag("only_single_info", umgebung_t::only_single_info);
    add_separator();
    add_flag("window_buttons_right", umgebung_t::window_buttons_right);
    add_flag("window_frame_active", umgebung_t::window_frame_active);
    add_separator();
    add_flag("show_tooltips", umgebung_t::show_tooltips);
    add_number("tooltip_background_color", umgebung_t::tooltip_background_color, {0, 255});
    add_number("tooltip_text_color", umgebung_t::tooltip_text_color, {0, 255});
    add_separator();
    add_number("cursor_overlay_color", umgebung_t::cursor_overlay_color, {0, 255});
    add_flag("left_to_right_graphs", umgebung_t::left_to_right_graphs);
}

void settings_economy_stats_t::add_rows(einstellungen_t& settings) {
    // The last argument is the factor between the shown and the stored amount, so the limits and
    // the step of 10000 count whole units and not cents.
    add_number("starting_money", settings.starting_money, {1, INT32_MAX, 10000}, CENTS_PER_UNIT);
    add_number("pay_for_total_distance", settings.pay_for_total_distance, {0, 2, HUNDREDTH, WRAPS});
    add_flag("first_beginner", settings.first_beginner);
    add_number("beginner_price_factor", settings.beginner_price_factor, {1, 25000});
    add_separator();
    add_flag("just_in_time", settings.just_in_time);
    add_flag("crossconnect_factories", settings.crossconnect_factories);
    add_number("crossconnect_factories_percentage", settings.crossconnect_factories_percentage, {0, 100});
    // This value belongs to stadt_t and not to the record, so assigning another record does not
    // change it. The setter serves as the function that read() calls with the number. The minimum
    // city distance below works the same way.
    add_number("industry_increase_every", stadt_t::get_industry_increase(), {0, 100000, 100},
               stadt_t::set_industry_increase);
    add_number("factory_spacing", settings.factory_spacing, {1, INT16_MAX});
    add_number("electric_promille", settings.electric_promille, {0, 1000});
    add_separator();
    add_number("passenger_factor", settings.passenger_factor, {0, 16});
    add_number("minimum_city_distance", stadt_t::get_minimum_city_distance(), {1, 20000, 10},
               stadt_t::set_minimum_city_distance);
    add_number("factory_worker_radius", settings.factory_worker_radius, {0, INT16_MAX});
    add_number("factory_worker_percentage", settings.factory_worker_percentage, {0, 100});
    add_number("tourist_percentage", settings.tourist_percentage, {0, 100});
    add_separator();
    add_number("passenger_multiplier", settings.passenger_multiplier, {0, 100});
    add_number("mail_multiplier", settings.mail_multiplier, {0, 100});
    add_number("goods_multiplier", settings.goods_multiplier, {0, 100});
    add_separator();
    add_number("growthfactor_villages", settings.growthfactor_villages, {1, 10000, 10});
    add_number("growthfactor_cities", settings.growthfactor_cities, {1, 10000, 10});
    add_number("growthfactor_capitals", settings.growthfactor_capitals, {1, 10000, 10});
    add_separator();
    add_flag("random_pedestrians", settings.random_pedestrians);
    add_flag("stop_pedestrians", settings.stop_pedestrians);
    add_number("citycar_level", settings.citycar_level, {0, 16, 12});
    add_number("default_citycar_life", settings.default_citycar_life, {1, 1200, 12});
}

void settings_routing_stats_t::add_rows(einstellungen_t& settings) {
    add_flag("seperate_halt_capacities", settings.seperate_halt_capacities);
    add_flag("avoid_overcrowding", settings.avoid_overcrowding);
    add_flag("no_routing_over_overcrowded", settings.no_routing_over_overcrowded);
    add_number("station_coverage", settings.station_coverage, {1, 8});
    add_separator();
    add_number("max_route_steps", settings.max_route_steps, {0, INT32_MAX, DOUBLING});
    add_number("max_hops", settings.max_hops, {100, 65000, DOUBLING});
    add_number("max_transfers", settings.max_transfers, {1, 100});
    add_separator();
    // The lower limit keeps 0 out of this whole group: a stored 0 would be shown as 1 and written
    // back as 1 when the window closes.
    add_number("way_straight", settings.way_straight, {1, 1000});
    add_number("way_curve", settings.way_curve, {1, 1000});
    add_number("way_double_curve", settings.way_double_curve, {1, 1000});
    add_number("way_90_curve", settings.way_90_curve, {1, 1000});
    add_number("way_slope", settings.way_slope, {1, 1000});
    add_number("way_tunnel", settings.way_tunnel, {1, 1000});
    add_number("way_max_bridge_len", settings.way_max_bridge_len, {1, 1000});
    add_number("way_leaving_road", settings.way_leaving_road, {1, 1000});
}

void settings_costs_stats_t::add_rows(einstellungen_t& settings) {
    // The maintenance is stored in 32 bits.
    add_number("maintenance_building", settings.maintenance_building, {1, INT32_MAX / CENTS_PER_UNIT}, CENTS_PER_UNIT);

    // Costs are kept as negative amounts but shown as positive ones, and the negative factor turns
    // the sign both ways: a shown 500 is stored as 500 * -CENTS_PER_UNIT. The lowest entry of 1
    // therefore keeps every cost below zero. The maintenance above is stored as a positive amount
    // and takes the plain factor.
    const auto add_cost = [this](const char* key, money_t& cost) {
        add_number(key, cost, {1, 100000000, 10}, -CENTS_PER_UNIT);
    };
    // Each cost is bound by reference and written only by read(), so the record must still exist
    // when the window closes.
    add_cost("cost_multiply_dock", settings.cost_multiply_dock);
    add_cost("cost_multiply_station", settings.cost_multiply_station);
    add_cost("cost_multiply_roadstop", settings.cost_multiply_roadstop);
    add_cost("cost_multiply_airterminal", settings.cost_multiply_airterminal);
    add_cost("cost_multiply_post", settings.cost_multiply_post);
    add_cost("cost_multiply_headquarter", settings.cost_multiply_headquarter);
    add_cost("cost_depot_air", settings.cost_depot_air);
    add_cost("cost_depot_rail", settings.cost_depot_rail);
    add_cost("cost_depot_road", settings.cost_depot_road);
    add_cost("cost_depot_ship", settings.cost_depot_ship);
    add_cost("cost_buy_land", settings.cost_buy_land);
    add_cost("cost_alter_land", settings.cost_alter_land);
    add_cost("cost_set_slope", settings.cost_set_slope);
    add_cost("cost_found_city", settings.cost_found_city);
    add_cost("cost_multiply_found_industry", settings.cost_multiply_found_industry);
    add_cost("cost_remove_tree", settings.cost_remove_tree);
    add_cost("cost_multiply_remove_haus", settings.cost_multiply_remove_haus);
    add_cost("cost_multiply_remove_field", settings.cost_multiply_remove_field);
    add_cost("cost_transformer", settings.cost_transformer);
    add_cost("cost_maintain_transformer", settings.cost_maintain_transformer);
}
