#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "foundation/types.h"

class loadsave_t;

/// Who plays a slot. The values are stored in saved games.
enum class player_type_t : uint8_t { NONE = 0, HUMAN = 1, GOODS_AI = 2, PASSENGER_AI = 3 };

/// The settings of one game. The environment owns the default record, which the configuration files and the new-world
/// dialogs edit; the world works on a copy of its own, which heads every saved game.
class einstellungen_t {
public:
    /// `use_timeline` of the default record: a loaded game keeps its own setting, a new world has no timeline.
    static constexpr uint8_t TIMELINE_AS_SAVED = 2;
    static constexpr int16_t DEFAULT_BITS_PER_MONTH = 20;
    static constexpr uint16_t DEFAULT_DIAGONAL_MULTIPLIER = 724;
    static constexpr int32_t DEFAULT_NETWORK_FRAME_RATE = 10;
    static constexpr std::array<int16_t, CLIMATE_COUNT> DEFAULT_CLIMATE_TOPS{0, 0, 0, 3, 6, 8, 10, 10};

    // The map and what a new one holds
    int32_t size_x = 256;
    int32_t size_y = 256;
    int32_t map_number = 33; ///< seeds the terrain noise
    int32_t factory_chain_count = 4;
    int32_t electric_promille = 330;
    int32_t attraction_count = 16;
    int32_t city_count = 16; ///< in the world's copy always the number of its cities
    int32_t mean_citizen_count = 1600;

    // City growth and traffic
    int32_t passenger_multiplier = 40;
    int32_t mail_multiplier = 20;
    int32_t goods_multiplier = 20;
    int32_t electricity_multiplier = 0;
    int32_t growthfactor_villages = 400;
    int32_t growthfactor_cities = 200;
    int32_t growthfactor_capitals = 100;
    int16_t factory_worker_percentage = 33;
    int16_t tourist_percentage = 16;
    int16_t factory_worker_radius = 77;
    uint16_t station_coverage = 2; ///< catchment radius of halts, in squares
    int32_t citycar_level = 5;
    int32_t stop_pedestrians = 1; ///< 0 or 1
    int32_t passenger_factor = 16;
    bool random_pedestrians = true;
    int32_t default_citycar_life = 36; ///< months
    std::string city_road_type = "city_road";

    // Terrain
    int16_t water_level = -2;
    std::array<int16_t, CLIMATE_COUNT> climate_tops = DEFAULT_CLIMATE_TOPS; ///< heights above the water level
    int16_t winter_snowline = 7;                                            ///< above the water level
    double mountain_height = 160.0;
    double roughness = 0.6;
    int16_t river_number = 16;
    int16_t river_min_length = 16;
    int16_t river_max_length = 256;
    uint8_t map_turns = 0;      ///< quarter turns since the map was made, 0..3
    int16_t noise_offset_x = 0; ///< the map's origin in the noise plane
    int16_t noise_offset_y = 0;
    std::string heightfield_name; ///< the height map of a new world; empty for generated terrain

    // Calendar
    uint8_t use_timeline = TIMELINE_AS_SAVED;
    int16_t starting_year = 1930;
    int16_t starting_month = 0;                      ///< 0 is January
    int16_t bits_per_month = DEFAULT_BITS_PER_MONTH; ///< a month lasts 2 to this power ticks

    // Economy
    bool first_beginner = false;
    int32_t beginner_price_factor = 1500; ///< per mille
    bool just_in_time = true;
    int16_t factory_spacing = 6;
    bool crossconnect_factories = false;
    int16_t crossconnect_factories_percentage = 33;
    bool freeplay = false;
    money_t starting_money = 20000000;
    int32_t maintenance_building = 5000;
    uint8_t pay_for_total_distance = 0;

    // Halts and routing
    bool numbered_stations = false;
    int32_t max_route_steps = 1000000;
    int32_t max_hops = 2000;
    int32_t max_transfers = 9;
    uint16_t diagonal_multiplier = DEFAULT_DIAGONAL_MULTIPLIER;
    bool seperate_halt_capacities = false;
    bool avoid_overcrowding = false;
    bool no_routing_over_overcrowded = false;

    // Costs: negative, in hundredths
    money_t cost_multiply_dock = -50000;
    money_t cost_multiply_station = -60000;
    money_t cost_multiply_roadstop = -40000;
    money_t cost_multiply_airterminal = -300000;
    money_t cost_multiply_post = -30000;
    money_t cost_multiply_headquarter = -100000;
    money_t cost_depot_rail = -100000;
    money_t cost_depot_road = -130000;
    money_t cost_depot_ship = -250000;
    money_t cost_depot_air = -500000;
    money_t cost_buy_land = -10000;
    money_t cost_alter_land = -100000;
    money_t cost_set_slope = -250000;
    money_t cost_found_city = -500000000;
    money_t cost_multiply_found_industry = -2000000;
    money_t cost_remove_tree = -10000;
    money_t cost_multiply_remove_haus = -100000;
    money_t cost_multiply_remove_field = -500000;
    money_t cost_transformer = -250000;
    money_t cost_maintain_transformer = -2000;

    // Weights of the way builder's search
    int32_t way_straight = 1;
    int32_t way_curve = 2;
    int32_t way_double_curve = 6;
    int32_t way_90_curve = 15;
    int32_t way_slope = 10;
    int32_t way_tunnel = 8;
    int32_t way_max_bridge_len = 15;
    int32_t way_leaving_road = 25;

    // Players
    bool player_change_allowed = true;
    /// Whether the computer plays the slot.
    std::array<bool, PLAYER_SLOTS> player_active{true, true, false, true, false, false, true};
    std::array<player_type_t, PLAYER_SLOTS> player_type{
        player_type_t::HUMAN, player_type_t::HUMAN, player_type_t::NONE,    player_type_t::PASSENGER_AI,
        player_type_t::NONE,  player_type_t::NONE,  player_type_t::GOODS_AI};
    std::array<std::string, PLAYER_SLOTS> password;

    // The program around the game
    std::string game_file_name; ///< under which the game was last saved or loaded
    std::string language_code = "en";
    bool with_private_paks = true;                          ///< the add-ons in the user folder are read too
    int32_t random_seed = 0;                                ///< shared with network clients
    int32_t frames_per_second = DEFAULT_NETWORK_FRAME_RATE; ///< shared with network clients

    void set_default_climates() { climate_tops = DEFAULT_CLIMATE_TOPS; }

    /// The eight players that every game had before the slots could be chosen.
    void set_old_player_types();

    /// For values that come from a file. Divisors and shift counts that cannot work fall back to their defaults, and
    /// what would overflow a sum or never finish is brought within limits.
    void repair();

    void rdwr(loadsave_t& file);
};
