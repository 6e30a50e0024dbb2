#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "besch/weg_besch.h"
#include "construction/tools/tool_ids.h"
#include "economy/player/spieler.h"
#include "economy/site_search.h"
#include "transport/schedule.h"

class haus_besch_t;
class vehikel_besch_t;
class ware_besch_t;
class wegbauer_t;

/// A free site beside a road, for a computer player's headquarters.
class ai_bauplatz_mit_strasse_sucher_t : public bauplatz_sucher_t {
public:
    using bauplatz_sucher_t::bauplatz_sucher_t;
    bool is_site_ok(koord pos, int16_t width, int16_t height, uint16_t climates) const override;

private:
    bool has_road_at(int x, int y) const;
};

/// What both computer players use to act on the world: the tools, the builders, site finders and convoys.
/// It keeps no state of its own.
class ai_t : public spieler_t {
public:
    using spieler_t::spieler_t;

    /// A computer player that nobody watches gives up a convoy without a route.
    void notify_convoy_stuck(convoihandle_t cnv, koord3d pos) override;

    /// Builds the next level of the headquarters when the player can afford it; true when there was a place for it.
    bool built_update_headquarter();

    /// Makes sure that a road joins two places. The sizes are those of their plan markers.
    bool build_road_between(koord place1, koord size1, koord place2, koord size2, const weg_besch_t* road);

    /// Whether anybody's halts can take the good from one square to the other.
    bool halts_link_positions(koord start, koord end, const ware_besch_t* good) const;

protected:
    /// One stop of a new schedule, on the surface.
    struct stop_t {
        koord pos;
        uint8_t minimum_load = 0;
    };

    using vehicle_list_t = std::span<const vehikel_besch_t* const>;

    static constexpr uint8_t FULL_LOAD = 100;

    // Tools

    bool call_general_tool(general_tool_t tool, koord pos, const std::string& parameter = "");
    /// Clicks twice with a tool that takes a start and an end; true when the second click did its work.
    bool drag_general_tool(general_tool_t tool, koord3d start, koord3d end, const std::string& parameter);
    bool remove_way_between(koord3d start, koord3d end, waytype_t waytype);

    /// These two may answer null; `enables` is a mask of the kinds of goods wanted, 0 for any.
    const haus_besch_t* pick_stop(waytype_t waytype, uint8_t enables) const;
    const haus_besch_t* pick_harbour(uint8_t enables) const;
    /// False also without a building.
    bool build_station(const haus_besch_t* station, koord pos);

    // Builders

    /// The way on offer today that suits the speed best; null when the pak set has none of that kind.
    const weg_besch_t* find_way(waytype_t waytype, uint32_t speed, system_type_t system = system_type_t::NORMAL) const;
    /// A builder that keeps faster roads and city streets, and may cross obstacles at that speed.
    wegbauer_t make_road_builder(const weg_besch_t* road, uint32_t speed, bool with_bridges = true);
    /// Searches a way between two squares and builds it, unless it is too short to be of use.
    bool build_way(wegbauer_t& builder, koord from, koord to) const;
    /// The number of squares that a vehicle of that waytype would travel; 0 without a route.
    uint32_t route_length(waytype_t waytype, koord3d start, koord3d end);

    // Convoys

    /// Null when a vehicle of that kind cannot stop at one of the squares.
    std::unique_ptr<schedule_t> make_schedule(line_type_t type, std::initializer_list<stop_t> stops,
                                              unsigned current) const;
    linehandle_t make_line(const schedule_t& schedule);
    /// Buys the vehicles and couples them; null when the world has room for no more convoys.
    convoihandle_t buy_convoy(vehicle_list_t vehicles, koord3d pos);
    void start_convoy(convoihandle_t cnv) const;
    /// Buys convoys and sends them out on the line; false when the world had no room for them all.
    bool launch_convoys(linehandle_t line, vehicle_list_t vehicles, koord3d pos, int32_t count = 1);

    // Plan markers

    /// The rectangle reaches from `pos` to `pos` + `size`, both included; `size` may be negative.
    void place_plan_markers(koord pos, koord size);
    void remove_plan_markers(koord pos, koord size);

    // Site finders. `length` is the extent of a stop: its size goes in, and comes out with the direction found.

    koord last_land_tile_on_line(koord from, koord to) const;
    bool check_straight_strip(koord start, koord& length, koord direction) const;
    /// Looks for a shore near where the line from `start` to `target` leaves the land, and puts it into `target`.
    bool search_dock_slope(koord& target, koord& length, koord start) const;
    /// Moves `pos` from a factory of that size to the free strip in its reach that is nearest to `target`.
    bool search_freight_stop_site(koord& pos, koord& length, koord target, koord size) const;
    /// Of the water around `first_choice` on which ships reach the dock, the square nearest to `heading`.
    koord find_ship_stop(halthandle_t dock, koord first_choice, koord heading) const;
    /// A bare single slope that rises from the water.
    bool is_dock_slope(const grund_t* gr) const;

    // Small helpers

    /// The position of the surface ground; invalid off the map.
    koord3d surface_pos(koord pos) const;
    /// The halt that this player may use on the square, if any.
    halthandle_t usable_halt_at(koord pos) const;
    uint16_t get_date() const;
    int get_coverage() const;
    void post_news(const std::string& text, koord pos, image_id_t image = NO_IMAGE) const;
    static image_id_t picture_of(const vehikel_besch_t* vehicle);

    /// The step count some random time from now: at least `least`, and less than `spread` more.
    int32_t step_due_in(int32_t least, int32_t spread) const;
    /// A step count is saved relative to the world's, which starts afresh on loading.
    void rdwr_step_due(loadsave_t& file, int32_t& due) const;
    /// A factory is saved as its position; one that is no longer there loads as null.
    void rdwr_factory(loadsave_t& file, const fabrik_t*& factory) const;

private:
    const char* work_general_tool(general_tool_t tool, koord pos, const std::string& parameter);
    koord find_headquarter_site(const haus_besch_t* besch) const;
    bool level_place(koord pos);
};
