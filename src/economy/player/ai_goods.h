#pragma once

#include <deque>
#include <vector>

#include "economy/player/ai.h"

/// The computer player that serves supply chains. It picks an end consumer, walks its suppliers to a link that is
/// needed and has goods to carry, builds it by rail or road (and by ship from a supplier at sea), and sells what fails.
class ai_goods_t : public ai_t {
public:
    /// Stored in saved games.
    enum class state_t : int32_t {
        PICK_ROOT = 0,
        PICK_LINK = 1,
        RATE_LINK = 2,
        BUILD_RAIL = 3,
        BUILD_ROAD = 4,
        BUILD_SHIP = 5,
        GIVE_UP = 6,
        RAIL_DONE = 7,
        ROAD_DONE = 8,
        REVIEW_CONVOYS = 10,
    };

    /// One good on its way from one factory to another.
    struct fabconnection_t {
        const fabrik_t* supplier = nullptr;
        const fabrik_t* consumer = nullptr;
        const ware_besch_t* good = nullptr;

        bool operator==(const fabconnection_t&) const = default;
    };

    ai_goods_t(karte_t* world, uint8_t number);

    player_type_t get_player_kind() const override { return player_type_t::GOODS_AI; }
    bool enable_ai(bool active) override;
    /// Runs one state, when it is due.
    void step() override;
    /// Gives the oldest refused links another chance.
    void new_year() override;
    void rdwr(loadsave_t& file) override;
    void rotate90(int16_t ymax) override;
    void notify_factory_removed(const fabrik_t* factory) override;

    state_t get_state() const { return state; }

private:
    /// The factories between the root and the one being looked at; a chain may lead back into itself.
    using chain_t = std::vector<const fabrik_t*>;

    /// The wagon or truck count of a mode that cannot serve the link.
    static constexpr int32_t IMPOSSIBLE = 255;
    static constexpr int32_t MIN_WAGONS = 3;
    /// The product factor that stands for 1.0.
    static constexpr int64_t FACTOR_ONE = 256;

    // The states (ai_goods.cpp); each answers the next one.
    state_t run_state();
    state_t goods_pick_root();
    state_t goods_pick_link();
    state_t goods_rate_link();
    state_t goods_build_rail();
    state_t goods_build_road();
    state_t goods_build_ship();
    state_t goods_give_up();
    state_t goods_rail_done();
    state_t goods_road_done();
    state_t goods_review_convoys();

    bool is_plan_complete() const;
    bool is_rail_planned() const;
    bool is_road_planned() const;
    state_t refuse_link();
    state_t yield_link();
    state_t fall_back_to_road();
    fabconnection_t get_link() const { return {supplier, consumer, link_good}; }
    bool is_refused(const fabconnection_t& link) const;
    bool is_served(const fabconnection_t& link) const;
    std::vector<fabconnection_t> open_links_into(const fabrik_t* factory, const ware_besch_t* good,
                                                 const chain_t& chain) const;
    int count_missing_links(const fabrik_t* factory, chain_t chain) const;
    bool pick_link_to_build(const fabrik_t* factory, chain_t chain);

    bool should_sell(convoihandle_t cnv) const;
    void sell_with_infrastructure(convoihandle_t cnv);
    halthandle_t own_dock_at(koord pos) const;
    bool starts_at(linehandle_t line, halthandle_t halt) const;
    void close_line(linehandle_t line);
    void close_dock_at(koord land_stop);
    void remove_quay(halthandle_t dock);

    // Choosing vehicles and rating the modes (ai_goods_rating.cpp)
    const vehikel_besch_t* pick_carrier(waytype_t waytype) const;
    void choose_carriers();
    int64_t expected_production(int64_t factor_divisor) const;
    int32_t get_link_distance() const;
    int64_t income_per_trip(int64_t capacity, int64_t speed) const;
    int64_t rate_rail(int64_t production);
    int64_t rate_road(int64_t production);
    int32_t planned_train_speed() const;
    void try_lighter_engine();
    int32_t train_length(int32_t wagons) const;
    bool is_supplier_at_sea() const;

    // Construction (ai_goods_construction.cpp)
    bool plan_stop_places(const fabrik_t* from, const fabrik_t* to, int length);
    bool plan_road_stops(const fabrik_t* from, const fabrik_t* to, koord& from_stop, koord& to_stop);
    std::vector<koord3d> road_stop_candidates(const fabrik_t* factory) const;
    static void widen_tile_set(std::vector<koord>& squares, int radius);
    void remove_stop_markers();

    wegbauer_t make_rail_builder(uint32_t type);
    bool build_rail_route();
    bool level_platform(koord stop, koord extent);
    void join_platform(koord& stop, koord& extent, koord3d line_end);
    void remove_platform_track(koord stop, koord extent);
    int32_t build_freight_platform(koord place, int32_t wagons);

    bool start_trains(koord place_a, koord place_b, int32_t wagons);
    bool start_trucks(const fabrik_t* from, int32_t count);
    bool start_ships(const fabrik_t* from, int32_t count);

    void rdwr_descriptions(loadsave_t& file);
    void rdwr_forbidden_links(loadsave_t& file);

    state_t state = state_t::PICK_ROOT;
    bool road_links_allowed;
    bool rail_links_allowed;
    /// Only saved, like `spare_counter`.
    bool ship_links_allowed = true;

    // The link being planned.
    const fabrik_t* root_factory = nullptr;
    const fabrik_t* supplier = nullptr;
    const fabrik_t* consumer = nullptr;
    const ware_besch_t* link_good = nullptr;

    const vehikel_besch_t* wagon_desc = nullptr;
    const vehikel_besch_t* engine_desc = nullptr;
    const vehikel_besch_t* truck_desc = nullptr;
    const vehikel_besch_t* ship_desc = nullptr;
    const weg_besch_t* track_desc = nullptr;
    const weg_besch_t* truck_road_desc = nullptr;
    int32_t wagon_count = 0;
    int32_t truck_count = 0;
    int32_t spare_counter = 0;
    int32_t next_step_due;

    /// A platform runs from its stop along the extent, and the line leaves it at the far end. Road stops have none.
    koord stop_a{0, 0};
    koord stop_a_extent{0, 0};
    koord stop_b{0, 0};
    koord stop_b_extent{0, 0};

    /// The links that could not be built, oldest first.
    std::deque<fabconnection_t> forbidden_links;
};
