/*
 * Reads and writes the game settings as one record whose layout depends on the version of the
 * save. einstellungen_t::rdwr() runs the sections in file order, and the same calls serve both
 * loading and saving, so fields must not be reordered. A setting that an old save lacks gets a
 * fixed value in some sections and keeps its present one in others. repair() comes last and brings
 * numbers that are out of range back to usable ones.
 */
#include "world/einstellungen.h"

#include <algorithm>
#include <cmath>

#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "transport/vehicle/vehikel_basis.h"
#include "world/umgebung.h"

namespace {

/// The record has no room for the last slot, whose number stands for "no player".
constexpr size_t SAVED_PLAYER_SLOTS = PLAYER_SLOTS - 1;
constexpr size_t ROAD_NAME_SIZE = 256;
constexpr size_t LANGUAGE_CODE_SIZE = 4;
constexpr size_t PASSWORD_SIZE = 16;

// This layout is only read. The constants stand in for settings that it does not hold, and the
// values passed to skip_i32() are dropped to keep the following fields in place.
void read_earliest_record(einstellungen_t& s, loadsave_t& file) {
    constexpr int32_t CITY_COUNT_MASK = 127;
    constexpr int32_t MAX_CITIES = 63;

    file.rdwr_i32(s.size_x);
    s.size_y = s.size_x;
    file.rdwr_i32(s.map_number);
    file.skip_i32();
    s.factory_chain_count = 6;
    s.attraction_count = 12;
    s.mean_citizen_count = 1600;

    file.rdwr_i32(s.city_count);
    // The mask leaves 0 to 127: a stored 200 becomes 72. That is above 63, so it is reported, but
    // it is not reduced any further.
    s.city_count &= CITY_COUNT_MASK;
    if (s.city_count > MAX_CITIES) {
        dbg->warning("einstellungen_t::rdwr()",
                     "This game was saved with too many cities! (%i of maximum 63). Kervaline may crash!",
                     s.city_count);
    }
    file.skip_i32();
    file.rdwr_i32(s.citycar_level);
    file.rdwr_i32(s.stop_pedestrians);

    // A stored -40 is two and a half levels below zero and becomes -3, where a division would give
    // -2.
    int32_t water_sixteenths = 0;
    file.rdwr_i32(water_sixteenths);
    s.water_level = static_cast<int16_t>(water_sixteenths >> 4); // rounds down, unlike the later formats
    file.rdwr_double(s.mountain_height);
    file.rdwr_double(s.roughness);

    s.station_coverage = 3;
    s.first_beginner = false;
    s.map_turns = 0;
}

void rdwr_map(einstellungen_t& s, loadsave_t& file) {
    const uint32_t version = file.get_version();
    file.rdwr_i32(s.size_x);
    file.rdwr_i32(s.map_number);
    file.rdwr_i32(s.factory_chain_count);
    // Older saves have a number in this place too, which must be read past or the following fields
    // would shift.
    if (version >= save_version(0, 99, 18)) {
        file.rdwr_i32(s.electric_promille);
    } else {
        file.skip_i32();
    }
    file.rdwr_i32(s.attraction_count);
    file.rdwr_i32(s.mean_citizen_count);
    file.rdwr_i32(s.city_count);
    if (version < save_version(0, 101, 0)) {
        file.skip_i32();
    }
    file.rdwr_i32(s.citycar_level);
    file.rdwr_i32(s.stop_pedestrians);

    // The file holds 32 bits and the setting only 16, so the value goes through a local variable
    // in both directions. Saves before 0.99.5 count in smaller units, and their division rounds
    // towards zero.
    int32_t water_level = s.water_level;
    file.rdwr_i32(water_level);
    s.water_level =
        static_cast<int16_t>(version < save_version(0, 99, 5) ? water_level / OLD_HEIGHT_UNIT : water_level);
    file.rdwr_double(s.mountain_height);
    file.rdwr_double(s.roughness);

    if (version >= save_version(0, 86, 3)) {
        file.rdwr_i32(s.station_coverage);
    }
    if (version >= save_version(0, 86, 6)) {
        file.rdwr_i32(s.size_y);
    } else {
        // Saves before 0.86.6 know only square maps.
        s.size_y = s.size_x;
    }
}

void rdwr_game_rules(einstellungen_t& s, loadsave_t& file) {
    const uint32_t version = file.get_version();
    if (version >= save_version(0, 86, 11)) {
        // The flag is stored as a whole byte, and on loading anything but 0 counts as true.
        uint8_t change_allowed = s.player_change_allowed;
        file.rdwr_i8(change_allowed);
        s.player_change_allowed = change_allowed != 0;
        file.rdwr_i8(s.use_timeline);
        file.rdwr_i16(s.starting_year);
    } else {
        s.player_change_allowed = true;
        s.use_timeline = 1;
        s.starting_year = 1930;
    }
    if (version >= save_version(0, 88, 5)) {
        file.rdwr_i16(s.bits_per_month);
    } else {
        s.bits_per_month = 18;
    }
    if (version >= save_version(0, 89, 3)) {
        file.rdwr_bool(s.first_beginner);
    } else {
        s.first_beginner = false;
    }
    // There is no fixed value for older saves: just_in_time stays as it was before loading. The
    // climate tops and the snowline below are treated in the same way.
    if (version >= save_version(0, 89, 4)) {
        file.rdwr_bool(s.just_in_time);
    }
    if (version >= save_version(0, 99, 15)) {
        file.rdwr_i8(s.map_turns);
    } else {
        s.map_turns = 0;
    }
    if (version >= save_version(0, 91, 0)) {
        for (int16_t& top : s.climate_tops) {
            file.rdwr_i16(top);
        }
        file.rdwr_i16(s.winter_snowline);
    }
}

/// The multiplier itself belongs to the pak set. The stored one only tells how to read the saved vehicles.
void rdwr_diagonal_length(const einstellungen_t& s, loadsave_t& file) {
    // s is const, so loading cannot replace the multiplier in use. With 700 set and 1000 in the
    // file, set_diagonal_length() gets 700 and 1000, and the setting stays at 700. Saves before
    // 0.99.19 hold no value and count as having the legacy one.
    uint16_t saved_multiplier = vehikel_basis_t::LEGACY_DIAGONAL_MULTIPLIER;
    if (file.get_version() >= save_version(0, 99, 19)) {
        saved_multiplier = s.diagonal_multiplier;
        file.rdwr_i16(saved_multiplier);
    }
    // A stored 0 is no usable length ratio and is replaced before it is passed on.
    if (saved_multiplier == 0) {
        saved_multiplier = einstellungen_t::DEFAULT_DIAGONAL_MULTIPLIER;
    }
    if (file.is_loading()) {
        vehikel_basis_t::set_diagonal_length(s.diagonal_multiplier, saved_multiplier);
    }
}

void rdwr_economy(einstellungen_t& s, loadsave_t& file) {
    file.rdwr_i32(s.passenger_factor);
    // The comparison is strict: a save of version 0.102.1 itself does not hold these fields, and
    // the settings keep their values.
    if (file.get_version() > save_version(0, 102, 1)) {
        for (int32_t* factor :
             {&s.passenger_multiplier, &s.mail_multiplier, &s.goods_multiplier, &s.electricity_multiplier,
              &s.growthfactor_villages, &s.growthfactor_cities, &s.growthfactor_capitals}) {
            file.rdwr_i32(*factor);
        }
        file.rdwr_i16(s.factory_worker_percentage);
        file.rdwr_i16(s.tourist_percentage);
        file.rdwr_i16(s.factory_worker_radius);
    }
    // On loading, this second value overrides the one that rdwr_map() has read.
    file.rdwr_i32(s.electric_promille); // the format holds it twice
    file.rdwr_i16(s.factory_spacing);
    file.rdwr_bool(s.crossconnect_factories);
    file.rdwr_i16(s.crossconnect_factories_percentage);
    file.rdwr_bool(s.random_pedestrians);
    file.rdwr_i32(s.default_citycar_life);
    file.rdwr_bool(s.numbered_stations);
    file.rdwr_str(s.city_road_type, ROAD_NAME_SIZE);
    file.rdwr_i32(s.max_route_steps);
    file.rdwr_i32(s.max_transfers);
    file.rdwr_i32(s.max_hops);
    file.rdwr_i32(s.beginner_price_factor);
}

void rdwr_players(einstellungen_t& s, loadsave_t& file) {
    file.rdwr_str(s.language_code, LANGUAGE_CODE_SIZE);
    // The last slot is neither read nor written, so it keeps what it had before loading.
    for (size_t slot = 0; slot < SAVED_PLAYER_SLOTS; ++slot) {
        file.rdwr_bool(s.player_active[slot]);
        file.rdwr_i8(s.player_type[slot]);
        file.rdwr_str(s.password[slot], PASSWORD_SIZE);
    }
}

// Used for saves before 0.101.0 that have no player section, so that no slot keeps its state from
// the game before.
void set_old_players(einstellungen_t& s) {
    s.language_code = translator::get_language_code();
    s.player_active.fill(false);
    s.password.fill({});
    s.set_old_player_types();
}

void rdwr_costs(einstellungen_t& s, loadsave_t& file) {
    constexpr int DROPPED_COSTS = 3;

    file.rdwr_bool(s.freeplay);
    file.rdwr_amount(s.starting_money);
    file.rdwr_i32(s.maintenance_building);
    for (money_t* cost : {&s.cost_multiply_dock, &s.cost_multiply_station, &s.cost_multiply_roadstop,
                          &s.cost_multiply_airterminal, &s.cost_multiply_post, &s.cost_multiply_headquarter,
                          &s.cost_depot_rail, &s.cost_depot_road, &s.cost_depot_ship, &s.cost_depot_air}) {
        file.rdwr_amount(*cost);
    }
    // Versions up to 0.102.1 have three more amounts here. They are read and dropped, or written
    // as 0, so that the costs behind them line up.
    if (file.get_version() <= save_version(0, 102, 1)) {
        for (int i = 0; i < DROPPED_COSTS; ++i) {
            money_t unused = 0;
            file.rdwr_i64(unused);
        }
    }
    for (money_t* cost : {&s.cost_buy_land, &s.cost_alter_land, &s.cost_set_slope, &s.cost_found_city,
                          &s.cost_multiply_found_industry, &s.cost_remove_tree, &s.cost_multiply_remove_haus,
                          &s.cost_multiply_remove_field, &s.cost_transformer, &s.cost_maintain_transformer}) {
        file.rdwr_amount(*cost);
    }
    for (int32_t* weight : {&s.way_straight, &s.way_curve, &s.way_double_curve, &s.way_90_curve, &s.way_slope,
                            &s.way_tunnel, &s.way_max_bridge_len, &s.way_leaving_road}) {
        file.rdwr_i32(*weight);
    }
}

void rdwr_late_additions(einstellungen_t& s, loadsave_t& file) {
    // Each block has its own version test, so this can be called for saves from before 0.101.0
    // too, where none of them applies.
    const uint32_t version = file.get_version();
    if (version > save_version(0, 101, 0)) {
        file.rdwr_bool(s.seperate_halt_capacities);
        file.rdwr_i8(s.pay_for_total_distance);
        file.rdwr_i16(s.starting_month);
        file.rdwr_i16(s.river_number);
        file.rdwr_i16(s.river_min_length);
        file.rdwr_i16(s.river_max_length);
    }
    if (version > save_version(0, 102, 0)) {
        file.rdwr_bool(s.avoid_overcrowding);
    }
    if (version > save_version(0, 102, 1)) {
        file.rdwr_bool(s.no_routing_over_overcrowded);
        file.rdwr_bool(s.with_private_paks);
    }
    // Only a network server writes a version this new.
    if (version > save_version(0, 102, 2)) {
        file.rdwr_i32(s.random_seed);
        file.rdwr_i32(s.frames_per_second);
        // The frame rate has to be read in any case, to get past it. Outside network mode the
        // local rate then replaces the one from the file.
        if (!umgebung_t::network_mode) {
            s.frames_per_second = umgebung_t::frames_per_second;
        }
    }
}

// Only value decides what T is; the bounds are converted to it. Otherwise a call such as the one
// for water_level would not compile, because negating an int16_t gives an int while the upper
// bound is still an int16_t.
template <typename T>
void limit(T& value, std::type_identity_t<T> lowest, std::type_identity_t<T> highest) {
    value = std::clamp(value, lowest, highest);
}

void limit_factors(einstellungen_t& s) {
    constexpr int32_t LARGEST_WEIGHT = 10000;
    constexpr int32_t LARGEST_PRICE_FACTOR = 100000;
    constexpr int32_t LARGEST_MAINTENANCE = 10000000;
    constexpr int32_t LARGEST_PASSENGER_FACTOR = 256;
    constexpr uint16_t LARGEST_COVERAGE = 32;

    for (int32_t* weight :
         {&s.way_straight, &s.way_curve, &s.way_double_curve, &s.way_90_curve, &s.way_slope, &s.way_tunnel,
          &s.way_leaving_road, &s.passenger_multiplier, &s.mail_multiplier, &s.goods_multiplier, &s.citycar_level}) {
        limit(*weight, 0, LARGEST_WEIGHT);
    }
    limit(s.beginner_price_factor, 0, LARGEST_PRICE_FACTOR);
    // Unlike the other factors here, this one may be negative: -20000000 becomes -10000000, not 0.
    limit(s.maintenance_building, -LARGEST_MAINTENANCE, LARGEST_MAINTENANCE);
    limit(s.passenger_factor, 0, LARGEST_PASSENGER_FACTOR);
    limit(s.station_coverage, 0, LARGEST_COVERAGE);
}

void limit_landscape(einstellungen_t& s) {
    constexpr int16_t FURTHEST_WATER_LEVEL = 64;
    constexpr double HIGHEST_MOUNTAINS = 1000;
    constexpr int32_t MOST_OF_A_KIND = 1000000;

    for (int32_t* count : {&s.city_count, &s.factory_chain_count, &s.attraction_count}) {
        limit(*count, -MOST_OF_A_KIND, MOST_OF_A_KIND);
    }
    limit(s.water_level, -FURTHEST_WATER_LEVEL, FURTHEST_WATER_LEVEL);
    // NaN needs its own test, because its comparisons are false and std::clamp would hand it back
    // unchanged. A roughness of 1.7 becomes 1.0.
    for (auto [value, highest] : {std::pair(&s.mountain_height, HIGHEST_MOUNTAINS), {&s.roughness, 1.0}}) {
        *value = std::isnan(*value) ? 0 : std::clamp(*value, 0.0, highest);
    }
}

} // namespace

void einstellungen_t::set_old_player_types() {
    using enum player_type_t;
    player_type = {HUMAN, HUMAN, GOODS_AI, PASSENGER_AI, GOODS_AI, GOODS_AI, GOODS_AI, GOODS_AI};
}

void einstellungen_t::repair() {
    constexpr int16_t MIN_BITS_PER_MONTH = 12;
    constexpr int16_t MAX_BITS_PER_MONTH = 31;

    // A value out of range is replaced by the default and not moved to the nearest bound: 40
    // becomes DEFAULT_BITS_PER_MONTH, not 31.
    if (bits_per_month < MIN_BITS_PER_MONTH || bits_per_month > MAX_BITS_PER_MONTH) {
        bits_per_month = DEFAULT_BITS_PER_MONTH;
    }
    if (diagonal_multiplier < 1) {
        diagonal_multiplier = DEFAULT_DIAGONAL_MULTIPLIER;
    }
    if (frames_per_second < 1) {
        frames_per_second = DEFAULT_NETWORK_FRAME_RATE;
    }
    limit_factors(*this);
    limit_landscape(*this);
}

void einstellungen_t::rdwr(loadsave_t& file) {
    const xml_tag_t tag(file, "einstellungen_t");
    // The name belongs to the game that was running before, so loading drops it; saving leaves it
    // alone.
    if (file.is_loading()) {
        game_file_name.clear();
    }
    if (file.get_version() < save_version(0, 86, 0)) {
        read_earliest_record(*this, file);
        // At this version the call takes nothing from the file. It is still needed on loading, to
        // set the legacy diagonal length for the vehicles.
        rdwr_diagonal_length(*this, file);
        repair();
        return;
    }
    rdwr_map(*this, file);
    rdwr_game_rules(*this, file);
    rdwr_diagonal_length(*this, file);
    // From 0.101.0 on, the record holds the noise offsets, the economy, the players and the costs.
    // For older saves only the player slots are reset; the other three groups stay as they are.
    if (file.get_version() >= save_version(0, 101, 0)) {
        file.rdwr_i16(noise_offset_x);
        file.rdwr_i16(noise_offset_y);
        rdwr_economy(*this, file);
        rdwr_players(*this, file);
        rdwr_costs(*this, file);
    } else {
        set_old_players(*this);
    }
    rdwr_late_additions(*this, file);
    // Has to follow the last section, since any of them may bring in a value out of range. It runs
    // after saving as well, when the record is already written.
    repair();
}
