#pragma once

#include <array>
#include <optional>

#include "economy/player/ai.h"

class square_range_t;

/// The computer player that carries passengers. It links town to town, each link starting where the last one ended,
/// or a town to an attraction or factory near it: by bus, else by ferry, else by air. Between links it tends its lines.
class ai_passenger_t : public ai_t {
public:
    /// Stored in saved games.
    enum class state_t : int32_t {
        PICK_TARGET = 0,
        LOCATE_TARGET_STOP = 1,
        CHOOSE_BUS = 2,
        TRY_AIR = 3,
        BUILD_BUS_LINK = 4,
        TRY_FERRY = 5,
        GIVE_UP = 6,
        LINK_DONE = 7,
        REVIEW_LINES = 9,
    };

    ai_passenger_t(karte_t* world, uint8_t number);

    player_type_t get_player_kind() const override { return player_type_t::PASSENGER_AI; }
    /// Stays off while there is no bus.
    bool enable_ai(bool active) override;
    /// Runs one state, when it is due.
    void step() override;
    void rdwr(loadsave_t& file) override;
    void rotate90(int16_t ymax) override;

    void notify_factory_removed(const fabrik_t* factory) override;
    void notify_city_removed(const stadt_t* city) override;
    void notify_attraction_removed(const gebaeude_t* attraction) override;

    state_t get_state() const { return state; }

    /// Both answer whether a service runs afterwards; what was built before a failure stays.
    bool create_air_connection(const stadt_t* from, const stadt_t* to);
    /// `target` is a townhall, or a halt on the water.
    bool create_ferry_connection(const stadt_t* from, koord target);

private:
    /// One end of a ferry or air link.
    struct terminal_t {
        /// Null for a halt out on the water.
        const stadt_t* town = nullptr;
        /// The dock or airport; null until it is built.
        halthandle_t port{};
        /// The town's bus stop, when a shuttle must take the passengers on to it.
        halthandle_t connect_hub{};
        /// Where the port is, or is to be.
        koord site = koord::invalid;
    };

    class airfield_t;

    static constexpr int32_t DEFAULT_STEP_INTERVAL = 8000;
    /// The percentage of its seats that a ferry or an aircraft waits for at one end.
    static constexpr uint8_t SERVICE_LOAD = 90;

    // The states (ai_passenger.cpp); each answers the next one.
    state_t run_state();
    state_t pax_pick_target();
    state_t pax_locate_target_stop();
    state_t pax_choose_bus();
    state_t pax_build_bus_link();
    state_t pax_try_ferry();
    state_t pax_try_air();
    state_t pax_give_up();
    state_t pax_link_done();
    state_t pax_review_lines();

    bool is_plan_complete();
    /// Answers whether there is a bus; there may be no road to build.
    bool choose_bus_and_road();
    void pick_local_target();
    koord find_local_stop(koord pos, koord size, int& best_distance) const;
    void pick_target_town(uint32_t first_index, const stadt_t* previous_town);
    bool build_bus_stop_near(koord& place, const haus_besch_t* stop);
    void announce_bus_link();
    void serve_town(const stadt_t* town);

    bool review_line(linehandle_t line);
    bool replace_obsolete_convoys(linehandle_t line);
    bool adjust_line_capacity(linehandle_t line);

    // Buses (ai_passenger_bus.cpp)
    const vehikel_besch_t* best_vehicle(waytype_t waytype, uint32_t weight, uint32_t speed, bool not_obsolete) const;
    const haus_besch_t* pick_bus_stop() const;
    halthandle_t find_town_hub(const stadt_t* town) const;
    koord town_stop_place(const stadt_t* town) const;
    koord search_road_stop_tile(koord from, koord to, koord target) const;
    void create_shuttle_bus_line(koord start, std::array<koord, 2> stops, bool waiting);
    void create_town_bus_line(koord hub);
    void extend_town_bus_net(schedule_t& schedule, const grund_t* from, unsigned limit);
    bool consider_town_stop(schedule_t& schedule, const grund_t* gr);

    // Ferries and aircraft (ai_passenger_ports.cpp)
    terminal_t find_terminal(const stadt_t* town, halthandle_t hub, uint32_t station_bit) const;
    bool secure_connect_hub(terminal_t& terminal);
    void connect_terminal(const terminal_t& terminal, koord stop);
    bool start_service(line_type_t type, const vehikel_besch_t* vehicle, koord from, koord to);
    void name_port(koord pos, const char* stop_type) const;
    template <class Test>
    koord search_port_site(const stadt_t* town, Test is_suitable) const;

    koord search_airport_site(const stadt_t* town) const;
    halthandle_t build_town_airport(const stadt_t* town, koord site);
    bool build_air_way(const weg_besch_t* way, koord from, koord to);
    std::optional<size_t> build_airport_road(const airfield_t& field, koord target);
    void build_terminals(const airfield_t& field, koord entrance, const haus_besch_t* terminal);
    void remove_ways(const square_range_t& area, waytype_t waytype);
    void remove_unused_airport(halthandle_t airport);

    koord search_town_dock_site(const stadt_t* town) const;
    koord uphill_at(koord pos) const;
    terminal_t find_ferry_terminal(const stadt_t* town, halthandle_t hub) const;
    terminal_t find_far_ferry_terminal(koord target) const;
    bool build_dock_road(const terminal_t& terminal);
    bool build_dock(terminal_t& terminal);

    state_t state = state_t::PICK_TARGET;
    bool air_links_allowed = true;
    bool ship_links_allowed = false;
    const vehikel_besch_t* bus_desc = nullptr;
    const weg_besch_t* road_desc = nullptr;
    int32_t next_step_due;
    /// The longest pause between two attempts, in world steps.
    int32_t step_interval = DEFAULT_STEP_INTERVAL;

    // The link being planned: from `town_a` to one of the other three.
    koord place_a{0, 0};
    koord place_b{0, 0};
    const stadt_t* town_a = nullptr;
    const stadt_t* town_b = nullptr;
    const gebaeude_t* target_attraction = nullptr;
    const fabrik_t* target_factory = nullptr;
};
