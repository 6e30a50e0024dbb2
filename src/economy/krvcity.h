#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "economy/city_rules.h"
#include "economy/history_table.h"
#include "foundation/dataobj/koord.h"
#include "foundation/dataobj/koord3d.h"
#include "foundation/handles.h"
#include "foundation/tpl/sparse_matrix_tpl.h"
#include "foundation/tpl/weighted_vector_tpl.h"
#include "foundation/types.h"

class fabrik_t;
class gebaeude_t;
class haus_besch_t;
class karte_t;
class loadsave_t;
class spieler_t;
class ware_besch_t;
enum class building_subtype_t : uint32_t;
enum class building_type_t : uint8_t;

/// The columns of a city's month and year history.
enum city_column_t : uint8_t {
    CITY_INHABITANTS = 0,
    CITY_GROWTH = 1,
    CITY_BUILDINGS = 2,
    CITY_CARS = 3,
    CITY_PAX_TRANSPORTED = 4,
    CITY_PAX_GENERATED = 5,
    CITY_MAIL_TRANSPORTED = 6,
    CITY_MAIL_GENERATED = 7,
    CITY_GOODS_SUPPLIED = 8,
    CITY_GOODS_NEEDED = 9,
    CITY_ELECTRICITY = 10,
    MAX_CITY_COLUMNS = 11,
};

/// A named cluster of buildings around a townhall. It sends out passengers and mail, and grows as they are carried.
/// The world owns the cities; the buildings belong to the map and point back to their city.
class stadt_t {
public:
    using history_t = history_table_t<MAX_CITY_COLUMNS>;
    /// The whole map scaled to DESTINATION_MAP_SIZE cells a side; a cell holds the colour of the last trip there.
    using destination_map_t = sparse_matrix_tpl<uint8_t>;
    static constexpr int16_t DESTINATION_MAP_SIZE = 128;

    enum class destination_t : uint8_t { HOME_CITY = 0, FACTORY = 1, ATTRACTION = 2, OTHER_CITY = 3 };

    // Rules

    /// Reads "cityrules.tab" from the pak set's folder, else from the program's "config/".
    static void cityrules_init();
    static int32_t get_minimum_city_distance() { return rules.minimum_city_distance; }
    static void set_minimum_city_distance(int32_t distance) { rules.minimum_city_distance = distance; }
    static int32_t get_industry_increase() { return rules.industry_increase_every; }
    static void set_industry_increase(int32_t every) { rules.industry_increase_every = every; }

    bool rule_matches(koord square, const city_rule_t& rule) const;
    /// `angle` is 0, 90, 180 or 270.
    bool rule_matches_rotated(koord square, const city_rule_t& rule, int angle) const;

    // Life cycle

    /// Up to `count` sites for new cities, outside the old land of an enlarged map (0 x 0 for a new one).
    static std::vector<koord> random_place(karte_t* welt, int32_t count, int16_t old_width, int16_t old_height);

    stadt_t(karte_t* welt, spieler_t* owner, koord pos, int32_t start_citizens);
    stadt_t(karte_t* welt, loadsave_t& file);
    /// Tears the city's buildings down; take it off the world's list first.
    ~stadt_t();

    stadt_t(const stadt_t&) = delete;
    stadt_t& operator=(const stadt_t&) = delete;

    void rdwr(loadsave_t& file);
    /// Finishes a new or loaded city.
    void laden_abschliessen();
    void rotate90(int16_t ymax);

    void step(uint32_t delta_t);
    void new_month();
    /// Adds or removes citizens at once.
    void change_size(int32_t delta);

    // Facts

    const char* get_name() const { return name.c_str(); }
    void set_name(const char* new_name);
    void open_info_window();

    spieler_t* get_owner() const { return owner; }
    /// The square of the townhall.
    koord get_pos() const { return pos; }
    koord get_top_left() const { return top_left; }
    koord get_bottom_right() const { return bottom_right; }

    /// The population shown to the player; also the city's weight in the world's list.
    int32_t get_inhabitants() const;
    int32_t get_citizens() const { return citizens; }
    int32_t get_jobs() const { return jobs; }
    int32_t get_homes() const { return homes; }
    bool is_growth_allowed() const { return allow_growth; }
    void set_allow_growth(bool allow) { allow_growth = allow; }

    const history_t& get_history_month() const { return history_month; }
    const history_t& get_history_year() const { return history_year; }
    /// The curves that the city window shows, one bit per history column.
    uint32_t get_chart_mask() const { return extra_value; }
    void set_chart_mask(uint32_t mask) { extra_value = mask; }

    const destination_map_t& get_destinations_old() const { return destinations_old; }
    const destination_map_t& get_destinations_new() const { return destinations_new; }
    uint32_t get_destinations_changed() const { return destinations_changed; }

    // Buildings and factories

    /// Every building tile, weighted by its level + 1.
    const weighted_vector_tpl<gebaeude_t*>& get_building_list() const { return building_list; }
    void add_gebaeude_to_stadt(const gebaeude_t* gb);
    void remove_gebaeude_from_stadt(gebaeude_t* gb);
    /// The square of a random building; larger ones are likelier.
    koord get_zufallspunkt();

    const weighted_vector_tpl<fabrik_t*>& get_target_factories() const { return target_factories; }
    void link_factory(fabrik_t* factory);
    void unlink_factory(fabrik_t* factory);
    void link_all_factories();

    /// Builds or extends a city road; unless `forced`, only where it joins another road.
    bool baue_strasse(koord square, bool forced);
    void build_city_building(koord square);

    /// Sends out the passengers or the mail of the next building.
    void generate_passengers();

private:
    /// The best rule hit of the running building step.
    struct best_site_t {
        int32_t score = 0;
        koord pos{0, 0};
    };

    /// How much each class of building is wanted on a square.
    struct demand_t {
        int64_t residential;
        int64_t commercial;
        int64_t industrial;
    };

    /// The passengers or the mail that one building sends out in one pass.
    struct trip_t {
        const ware_besch_t* good;
        city_column_t transported_column;
        koord origin;
        halthandle_t start_halt;
    };

    /// What is left to know of a townhall that has made way for its successor.
    struct old_townhall_t {
        koord origin{};
        koord size{};
        /// The new townhall needs another site.
        bool moves = true;
        /// The road in front of a townhall that moves away.
        std::optional<koord3d> road{};

        bool has_room_for(koord extent) const { return extent.x <= size.x && extent.y <= size.y; }
    };

    explicit stadt_t(karte_t* world);

    static int32_t passengers_of_level(int32_t level) { return (level + 6) / 4; }

    void choose_name();
    void set_label(const char* text) const;
    void list_building(gebaeude_t* gb, uint32_t weight);
    bool sends_workers_to(const fabrik_t* factory) const;
    void book(int64_t amount, city_column_t column);
    void update_history();
    void rdwr_history(loadsave_t& file);
    uint16_t private_car_potential() const;
    void spawn_private_cars();
    void tear_down();

    void add_growth_from_transport();
    void grow();
    void build_step();
    bool try_rules(koord square, const std::vector<city_rule_t>& list, best_site_t& best,
                   void (stadt_t::*rate)(koord, const city_rule_t&));
    void rate_rule(koord square, const city_rule_t& rule, best_site_t& best) const;
    void rate_house_rule(koord square, const city_rule_t& rule) { rate_rule(square, rule, best_house); }
    void rate_road_rule(koord square, const city_rule_t& rule) { rate_rule(square, rule, best_road); }
    bool renovate_random_building();
    void renovate_building(gebaeude_t* gb);
    const haus_besch_t* pick_successor(const gebaeude_t& gb) const;
    const haus_besch_t* pick_house(building_type_t type, int level, int height) const;
    building_type_t building_type_at(koord square) const;
    demand_t neighbourhood_scores(koord square) const;
    demand_t demand_at(koord square) const;
    std::optional<uint8_t> pave_roads_around(koord square, const haus_besch_t* unwanted_neighbour);
    void count_places(const haus_besch_t* besch, int32_t levels);

    bool is_dense(int32_t width, int32_t height) const;
    void include_in_bounds(koord from, koord to);
    void add_margin_if_dense();
    void recalc_bounds();
    void extend_bounds(koord square);

    const haus_besch_t* pick_landmark(building_subtype_t kind, bool ignore_retirement) const;
    gebaeude_t* build_landmark(const haus_besch_t* besch, koord origin, int layout) const;
    void check_special_buildings(bool new_town);
    void build_attraction(bool new_town);
    void build_monument(bool new_town);
    void check_bau_rathaus(bool new_town);
    old_townhall_t clear_old_townhall(gebaeude_t* old_hall, const haus_besch_t* successor);
    gebaeude_t* find_townhall() const;
    void raise_townhall(const haus_besch_t* besch, koord site, int layout, bool new_town);
    void connect_by_road(koord3d from, koord3d to) const;

    koord find_destination(destination_t& kind);
    void mark_destination(koord square, uint8_t colour);
    void stay_at_home(const ware_besch_t* good, koord origin, uint32_t count);
    void send_packet(const trip_t& trip, uint32_t amount);
    void send_return_packet(const trip_t& trip, halthandle_t destination, koord last_transfer, uint32_t amount);

    static city_rules_t rules;

    karte_t* welt;
    spieler_t* owner = nullptr;
    std::string name;
    weighted_vector_tpl<gebaeude_t*> building_list;

    destination_map_t destinations_old;
    destination_map_t destinations_new;
    uint32_t destinations_changed = 0;

    koord pos{0, 0};
    koord top_left{0, 0};
    koord bottom_right{0, 0};
    /// A dense city keeps a margin around its buildings, so that it can spread.
    bool bounds_margin = false;
    bool allow_growth = true;

    uint32_t gen_index = 0;
    uint32_t gen_interval = 1;
    uint32_t gen_timer = 0;
    uint32_t growth_timer = 0;

    int32_t citizens = 0;
    int32_t jobs = 0;
    int32_t homes = 0;
    /// In sixteenths of a citizen.
    int32_t growth = 0;

    history_t history_year;
    history_t history_month;
    uint32_t extra_value = (1U << CITY_INHABITANTS) | (1U << CITY_GROWTH);

    best_site_t best_house;
    best_site_t best_road;
    weighted_vector_tpl<fabrik_t*> target_factories;
};
