#pragma once

#include "transport/vehicle/vehikel.h"

class schiene_t;

/// Stored in saved games.
enum class flight_state_t : int32_t {
    GROUND = 0,
    TAKEOFF_RUN = 1,
    AIRBORNE = 2,
    DESCENT = 3,
    STAND_SEARCH = 4, ///< only while the search for a stand runs
    FINAL_APPROACH = 5,
    RUNWAY_SEARCH = 6, ///< only while the search for the landing runway runs
};

/// An aircraft. Its route is planned in one piece: taxiway, takeoff run, a straight flight, a holding circle, the
/// landing run and the taxiway to the stand. Three indices into that route tell it where the phases begin.
class aircraft_t final : public vehikel_t {
public:
    /// For loading.
    explicit aircraft_t(karte_t* welt) : vehikel_t(welt) {}
    aircraft_t(koord3d pos, const vehikel_besch_t* besch, spieler_t* owner) : vehikel_t(pos, besch, owner) {}
    ~aircraft_t() override;

    typ get_typ() const override { return typ::AIRCRAFT; }
    waytype_t get_waytype() const override { return waytype_t::AIR; }
    flight_state_t get_flight_state() const { return flight_state; }
    /// Above the tile, in 1/16 height steps.
    int16_t get_altitude() const { return altitude; }

    // Only the shadow is drawn among the objects of the tile; the aircraft follows in draw_after().
    image_id_t get_image() const override { return NO_IMAGE; }
    image_id_t get_outline_image() const override { return image; }
    uint16_t get_outline_colour() const override;
    void draw_after(int xpos, int ypos, bool is_global) const override;
    void betrete_feld() override;
    void rdwr_from_convoi(loadsave_t& file) override;

    void set_convoi(convoi_t* convoi) override;
    bool calc_route(koord3d start, koord3d target, int32_t max_speed, route_t& route) override;
    bool check_way_free(int32_t& restart_speed) override;

    bool is_passable(const grund_t* ground) const override;
    ribi_t allowed_directions(const grund_t* ground) const override;
    int step_cost(const grund_t* ground, int32_t max_speed) const override;
    bool is_target(const grund_t* ground, const grund_t* previous) const override;

private:
    static constexpr int32_t NO_INDEX = INT32_MAX;
    /// One height step.
    static constexpr int ALTITUDE_STEP = 16;
    static constexpr int CRUISE_ALTITUDE = 3 * ALTITUDE_STEP;
    static constexpr int CIRCLE_LENGTH = 16;
    /// The holding circle begins and ends this many tiles before the touchdown.
    static constexpr int APPROACH_LENGTH = 3;
    static constexpr uint32_t AIRPORT_SEARCH_DEPTH = 100;

    struct drive_limits_t {
        int32_t speed;
        int friction;
    };

    void hop_tile() override;
    /// The flight state sets them, in hop_tile().
    void calc_drive_limits(const grund_t&) override {}
    const vehikel_besch_t* find_replacement(const vehikel_besch_t* previous, bool is_first,
                                            bool is_last) const override;

    static int16_t whole_steps(int altitude) { return static_cast<int16_t>(altitude & -ALTITUDE_STEP); }
    int64_t circle_end_index() const { return int64_t{touchdown_index} - APPROACH_LENGTH; }

    // aircraft_route.cpp
    static bool is_runway(const grund_t* ground);
    bool find_runway_end(koord3d from, ribi_t accepted_ends, route_t& path);
    bool plan_route(koord3d start, koord3d target, int32_t max_speed, route_t& route);
    bool plan_takeoff(koord3d start, koord3d landing_pos, route_t& route);
    void plan_start_in_the_air(koord3d start, route_t& route);
    bool plan_landing(const route_t& stand_to_runway, route_t& route);
    bool route_to_stand();

    // aircraft.cpp
    void ask_for_landing();
    bool may_leave_runway(int32_t& restart_speed);
    bool should_lift_off() const;
    drive_limits_t roll_for_takeoff(int height);
    drive_limits_t descend(int height, int next_height);
    drive_limits_t taxi(int next_height);
    void hold_cruise_altitude(int height, int next_height);
    int32_t top_speed() const;

    bool reserve_runway(int64_t start, int64_t end);
    void release_runway(int64_t start, int64_t end);
    bool reserve_takeoff_runway();
    bool reserve_landing_runway();
    void release_takeoff_runway();
    void release_landing_runway();
    void release_reservations() override;
    void restore_runway_reservation();
    schiene_t* airway_on_route(int64_t index) const;

    /// The directions that a runway end may have to be the goal of the running search.
    ribi_t runway_end_mask = 0;
    flight_state_t flight_state = flight_state_t::GROUND;
    int16_t altitude = 0;
    /// Above height 0, not above the tile.
    int16_t target_altitude = 0;
    int32_t stand_search_index = NO_INDEX;
    int32_t touchdown_index = NO_INDEX;
    int32_t takeoff_index = NO_INDEX;
};
