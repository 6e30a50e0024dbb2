#pragma once

#include "economy/history_table.h"
#include "foundation/dataobj/koord.h"
#include "foundation/dataobj/koord3d.h"
#include "foundation/dataobj/ribi.h"
#include "foundation/handles.h"
#include "foundation/types.h"
#include "transport/overtaker.h"
#include "transport/route.h"
#include "transport/schedule.h"
#include "transport/speed.h"
#include "world/sync_steppable.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class depot_t;
class karte_t;
class loadsave_t;
class spieler_t;
class text_buffer_t;
class vehikel_t;

/// Stored in saved games; 3 and 4 are unused.
enum class convoi_state_t : int32_t {
    INITIAL = 0,         ///< in a depot, or not yet started
    FAHRPLANEINGABE = 1, ///< the schedule is being changed
    ROUTING_1 = 2,       ///< needs a route to the current stop
    NO_ROUTE = 5,
    DRIVING = 6,
    LOADING = 7,
    WAITING_FOR_CLEARANCE = 8,
    WAITING_FOR_CLEARANCE_ONE_MONTH = 9,
    CAN_START = 10, ///< has a new route and waits for the way ahead
    CAN_START_ONE_MONTH = 11,
    SELF_DESTRUCT = 12,
    WAITING_FOR_CLEARANCE_TWO_MONTHS = 13,
    CAN_START_TWO_MONTHS = 14,
    LEAVING_DEPOT = 15,
    ENTERING_DEPOT = 16,
};

enum convoi_cost_t {
    CONVOI_FREE_CAPACITY,
    CONVOI_TRANSPORTED,
    CONVOI_REVENUE,
    CONVOI_OPERATION,
    CONVOI_PROFIT,
    MAX_CONVOI_COST
};

using convoi_history_t = history_table_t<MAX_CONVOI_COST>;

/// A train, road vehicle, ship or aircraft: the vehicles that share a schedule, a route, a speed and accounts.
/// The world's step makes its decisions and the sync step moves it. A convoy owns itself from create() or load()
/// until destroy(); everybody else holds a handle.
class convoi_t final : public sync_steppable, public overtaker_t {
public:
    static constexpr unsigned MAX_VEHICLES = 24;
    /// Without the number in front.
    static constexpr size_t MAX_NAME_LENGTH = 115;
    /// The rail reservation, if there is one, reaches to the end of the route.
    static constexpr uint16_t NO_RESERVATION_END = 0xFFFF;

    /// An empty convoy, listed in the world.
    static convoihandle_t create(karte_t* welt, spieler_t* owner);
    /// A convoy from a saved game. The world lists it itself.
    static convoihandle_t load(karte_t* welt, loadsave_t& file);

    convoi_t(const convoi_t&) = delete;
    convoi_t& operator=(const convoi_t&) = delete;

    /// Sells the vehicles and deletes the convoy, now.
    void destroy();
    /// Destroys the convoy at its next step, or at once in a depot.
    void self_destruct();
    /// Sells the convoy unless it carries something.
    void withdraw_if_empty();

    // Identity

    convoihandle_t get_handle() const { return self; }
    spieler_t* get_owner() const { return owner; }
    /// "(handle number) name".
    const char* get_name() const { return name.c_str(); }
    /// The name without the number in front.
    const char* get_bare_name() const { return name.c_str() + name_offset; }
    void set_name(const char* text);
    /// The lead vehicle's position; the home depot for a convoy that is in a depot.
    koord3d get_pos() const;
    koord3d get_home_depot() const { return home_depot; }
    void set_home_depot(koord3d pos) { home_depot = pos; }

    // State

    convoi_state_t get_state() const { return state; }
    const char* get_state_name() const;
    bool in_depot() const { return state == convoi_state_t::INITIAL; }
    bool has_no_route() const { return state == convoi_state_t::NO_ROUTE; }
    /// Waiting for the way ahead, whether in mid-route or at its start.
    bool is_waiting() const { return is_waiting_for_clearance() || is_waiting_to_start(); }
    bool is_waiting_for_clearance() const;
    bool is_waiting_to_start() const;
    /// Has waited through two month changes.
    bool is_stuck() const;
    int32_t get_wait_lock() const { return wait_lock; }
    /// Makes the convoy search a new route at its next step.
    void request_new_route();

    /// May destroy the convoy.
    void step();
    bool sync_step(uint32_t delta_ms) override;
    /// May destroy the convoy.
    void new_month();

    // Vehicles

    unsigned get_vehicle_count() const { return static_cast<unsigned>(vehicles.size()); }
    std::span<const std::unique_ptr<vehikel_t>> get_vehicles() const { return vehicles; }
    /// Null beyond the last vehicle.
    vehikel_t* get_vehicle(unsigned index) const { return index < vehicles.size() ? vehicles[index].get() : nullptr; }
    /// The lead vehicle and the last one; null for an empty convoy.
    vehikel_t* front() const { return get_vehicle(0); }
    vehikel_t* back() const { return vehicles.empty() ? nullptr : vehicles.back().get(); }
    /// Takes the vehicle over, unless the convoy is full.
    bool add_vehikel(std::unique_ptr<vehikel_t>&& vehicle, bool infront = false);
    std::unique_ptr<vehikel_t> remove_vehikel_bei(unsigned index);
    void set_erstes_letzes();
    bool is_coupling_valid() const;

    /// In sixteenths of a tile.
    int get_length() const;
    int get_tile_length() const { return get_padded_length() / LENGTH_UNITS_PER_TILE; }
    int32_t get_sum_power() const { return sum_power; }
    int32_t get_sum_weight() const { return sum_weight; }
    int32_t get_sum_total_weight() const { return sum_total_weight; }
    bool is_obsolete() const { return obsolete; }
    bool needs_electrification() const { return electric; }

    // Depots

    /// Puts the convoy on the map. The caller registers it for sync steps.
    void start();
    void enter_depot(depot_t* depot);

    // Schedule and line

    schedule_t* get_schedule() const { return fpl.get(); }
    /// The schedule, made for the lead vehicle's kind if there is none yet.
    schedule_t* create_schedule();
    /// Null takes the schedule away and leaves the convoy INITIAL. Refused while the convoy destroys itself.
    bool set_schedule(std::unique_ptr<schedule_t> schedule);
    /// As set_schedule(), after the convoy's own schedule was changed in place.
    bool apply_schedule();
    void open_schedule_window();

    linehandle_t get_line() const { return line; }
    void set_line(linehandle_t new_line);
    void unset_line();
    bool has_pending_line() const { return pending_line.is_bound(); }
    /// The convoy takes this line's schedule at its next step.
    void set_pending_line(linehandle_t new_line) { pending_line = new_line; }
    void apply_line_update();

    // Driving

    route_t& get_route() { return route; }
    const route_t& get_route() const { return route; }
    int32_t get_akt_speed() const { return akt_speed; }
    int32_t get_akt_speed_soll() const { return akt_speed_soll; }
    /// Never above the slowest vehicle's top speed.
    void set_akt_speed_soll(int32_t speed) { akt_speed_soll = speed < min_top_speed ? speed : min_top_speed; }
    int32_t get_min_top_speed() const { return min_top_speed; }
    /// One past the route index at which a train's reservation ends.
    uint16_t get_next_reservation_index() const { return next_reservation_index; }
    void set_next_reservation_index(uint16_t index) { next_reservation_index = index; }

    /// The lead vehicle found the way ahead taken. A negative `restart_speed` keeps the speed.
    void wait_for_clearance(int32_t restart_speed);
    /// The lead vehicle stands behind a road user that waits itself, so this convoy is not the one that is stuck.
    void join_queue() { state = convoi_state_t::WAITING_FOR_CLEARANCE; }
    /// The lead vehicle is at the end of the route.
    void target_reached();
    bool can_overtake(overtaker_t& other, int32_t other_speed, int other_steps, int diagonal_length) override;

    // Freight

    /// Percent of the capacity that is loaded, and the percentage that the current stop demands.
    int32_t get_loading_level() const { return loading_level; }
    int32_t get_loading_limit() const { return loading_limit; }
    void calc_loading();
    bool is_no_load() const { return no_load; }
    void set_no_load(bool value) { no_load = value; }
    bool is_withdraw() const { return withdraw; }
    void set_withdraw(bool value) { withdraw = value; }

    /// Replaces the buffer's text, but only when the freight has changed since the last call.
    void get_freight_info(text_buffer_t& buffer);
    void mark_freight_info_dirty() { freight_info_dirty = true; }
    uint8_t get_freight_sort_mode() const { return freight_sort_mode; }
    /// Takes the environment's default order.
    void set_freight_sort_mode();

    // Accounts

    const convoi_history_t& get_financial_history() const { return financial_history; }
    int64_t get_financial_history(int month, convoi_cost_t column) const { return financial_history.at(month, column); }
    /// Books to the convoy and its line; transported units also go to the owner.
    void book(int64_t amount, convoi_cost_t column);
    /// `amount` is negative.
    void add_running_cost(money_t amount);
    /// Per tile, in hundredths.
    int32_t get_running_cost() const;
    money_t get_jahresgewinn() const { return jahresgewinn; }
    void reset_jahresgewinn() { jahresgewinn = 0; }
    money_t calc_restwert() const;

    // Windows

    uint8_t get_status_color() const;
    void info(text_buffer_t& buffer) const;
    void open_info_window();

    // Saved games and map turns

    void rdwr(loadsave_t& file);
    /// May destroy the convoy.
    void laden_abschliessen();
    void rotate90(int16_t ymax);

private:
    static constexpr int32_t NO_VEHICLES_TOP_SPEED = 9999999;
    static constexpr uint32_t NO_DEPARTURE_TIME = UINT32_MAX;
    static constexpr int16_t NOT_LEAVING_DEPOT = -1;
    /// For a convoy that needs the player's help, or is being given it.
    static constexpr int32_t IDLE_WAIT_MS = 25000;

    convoi_t(karte_t* welt, spieler_t* owner);
    ~convoi_t() override;

    // krvconvoi.cpp: the state machine
    void step_schedule_change();
    void step_routing();
    void step_waiting();
    void set_wait_lock_for_state();
    /// Asks the lead vehicle and takes the restart speed that it names.
    bool is_way_ahead_free();
    void set_off();
    void escalate_waiting();
    void report_problem(koord3d pos) const;
    halthandle_t halt_at(koord3d pos) const;
    depot_t* depot_at(koord3d pos) const;

    // krvconvoi_driving.cpp
    void drive(uint32_t delta_ms);
    void pull_out_of_depot(uint32_t delta_ms);
    void accelerate(uint32_t delta_ms);
    void offer_smoke(uint32_t delta_ms);
    unsigned count_vehicles_out(int length_units) const;
    void gain_distance(uint32_t delta_ms);

    // krvconvoi_routing.cpp
    bool routing_step();
    koord3d platform_end_along_route(koord3d start) const;
    void prepare_to_drive();
    void line_up_in_depot();
    void line_up_at_route_start();
    void gather_vehicles_at(uint16_t route_index);
    void spread_vehicles(int tail_length);
    void reserve_track_under_vehicles();
    bool go_alte_richtung();
    bool is_formation_sound() const;
    bool does_route_cross_convoy() const;
    bool place_vehicles_where_they_stand();

    // krvconvoi_loading.cpp
    /// False when the convoy was withdrawn and no longer exists.
    bool loading_step();
    void load_at_halt(halthandle_t halt);
    int platform_length(halthandle_t halt) const;
    void book_freight_revenue();
    void book_revenue(money_t revenue);

    // krvconvoi_lifecycle.cpp
    void recalc_vehicle_sums();
    bool has_retired_vehicle() const;
    /// The length with all but one unit of a tile added, ready for rounding up.
    int get_padded_length() const { return get_length() + LENGTH_UNITS_PER_TILE - 1; }

    // krvconvoi_schedule.cpp
    bool has_stops() const { return fpl && !fpl->empty(); }
    void remove_stale_freight();
    /// Makes the halts rebuild their connections, if those come from this convoy's own schedule.
    void announce_schedule_change();
    void close_schedule_editor();
    void join_line(linehandle_t new_line);

    // krvconvoi_info.cpp
    void close_info_windows();
    void dump() const;

    // krvconvoi_save.cpp
    void rdwr_motion(loadsave_t& file);
    void save_vehicles(loadsave_t& file);
    void load_vehicles(loadsave_t& file, unsigned count);
    void put_loaded_vehicle_on_map(vehikel_t& vehicle);
    void rdwr_schedule(loadsave_t& file);
    void rdwr_history(loadsave_t& file);
    void rdwr_stop_data(loadsave_t& file);
    void rdwr_departure(loadsave_t& file);
    void link_loaded_vehicles();
    void finish_without_schedule();
    void rejoin_line();
    bool needs_realignment() const;
    void realign_after_loading();

    // What every step reads comes first and together, or a large fleet would not fit into the cache.
    convoi_state_t state = convoi_state_t::INITIAL;
    /// Milliseconds until the next step may act; the sync step counts it down.
    int32_t wait_lock = 0;
    linehandle_t pending_line;
    std::vector<std::unique_ptr<vehikel_t>> vehicles;
    int32_t sum_gear_power = 0;
    int32_t sum_total_weight = 0;
    int32_t akt_speed = 0;
    int32_t akt_speed_soll = 0;
    /// Distance still to be driven.
    int32_t sp_soll = 0;
    int32_t speed_fraction = 0;
    uint32_t smoke_timer = 0;
    int32_t max_speed_reached = 0;

    karte_t* welt;
    convoihandle_t self;
    spieler_t* owner;
    std::string name;
    uint8_t name_offset = 0;

    int32_t sum_power = 0;
    int32_t sum_weight = 0;
    int32_t min_top_speed = NO_VEHICLES_TOP_SPEED;
    bool obsolete = false;
    bool electric = false;

    std::unique_ptr<schedule_t> fpl;
    linehandle_t line;
    /// Finds the line again after loading.
    uint16_t line_id;
    koord3d home_depot = koord3d::invalid;
    /// Only old saved games take anything from it.
    koord3d previous_stop_pos = koord3d::invalid;

    route_t route;
    uint16_t next_reservation_index = NO_RESERVATION_END;
    int16_t depot_exit_steps = NOT_LEAVING_DEPOT;
    /// The lead vehicle's direction at the last stop.
    ribi_t alte_richtung = 0;
    koord max_speed_pos = koord::invalid;

    int32_t loading_level = 0;
    int32_t loading_limit = 0;
    /// The tick after which a loading convoy leaves however empty.
    uint32_t departure_ticks = NO_DEPARTURE_TIME;
    bool withdraw = false;
    bool no_load = false;
    bool freight_info_dirty = true;
    uint8_t freight_sort_mode = 0;

    money_t jahresgewinn = 0;
    convoi_history_t financial_history;
};
