#pragma once

#include "economy/ware.h"
#include "foundation/handles.h"
#include "transport/fahrer.h"
#include "transport/vehicle/vehikel_basis.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class convoi_t;
class route_t;
class schedule_t;
class text_buffer_t;
class vehikel_besch_t;
class ware_besch_t;
class weg_t;

/// One car, wagon, ship or aircraft of a player, owned by its convoy or by a depot's stock. It follows the convoy's
/// route, carries freight, and drives the convoy's route searches; the subclasses add the rules of their ways.
class vehikel_t : public vehikel_basis_t, public fahrer_t {
public:
    /// The restart speed that leaves the convoy's speed as it is.
    static constexpr int32_t KEEP_SPEED = -1;

    /// Reads a vehicle of the class that a saved type number names; null for a number that names none. The vehicle
    /// has no description when neither its own nor a replacement exists.
    static std::unique_ptr<vehikel_t> load(int type_number, karte_t* welt, loadsave_t& file, bool is_first,
                                           bool is_last);
    ~vehikel_t() override;

    const vehikel_besch_t* get_besch() const { return besch; }
    /// Null while the vehicle is in a depot's stock.
    convoi_t* get_convoi() const { return cnv; }
    virtual void set_convoi(convoi_t* convoi);
    /// An empty, unfinished schedule of the vehicle's kind.
    std::unique_ptr<schedule_t> create_schedule() const;

    bool is_first() const { return first; }
    void set_first(bool value) { first = value; }
    bool is_last() const { return last; }
    void set_last(bool value) { last = value; }

    /// Year * 12 + month.
    int32_t get_purchase_month() const { return purchase_month; }
    money_t calc_restwert() const;

    // Driving

    /// `max_speed` is in km/h. A search into any route but the convoy's own is a mere question and changes nothing.
    virtual bool calc_route(koord3d start, koord3d target, int32_t max_speed, route_t& route);
    /// May the lead vehicle enter the next tile? It may name the speed to go on with, or KEEP_SPEED.
    virtual bool check_way_free(int32_t& restart_speed) = 0;
    /// Gives back what the lead vehicle has reserved along the convoy's route.
    virtual void release_reservations() {}
    /// Makes route tile `index` the vehicle's tile; with `recalc` the vehicle is moved there and turned.
    void start_on_route(uint16_t index, bool recalc);
    /// The index of the route tile that the vehicle enters next.
    uint16_t get_route_index() const { return route_index; }
    koord3d get_pos_prev() const { return pos_prev; }
    int16_t get_friction() const { return friction; }
    void set_emits_smoke(bool value) { emits_smoke = value; }
    void make_smoke() const;
    void play_sound() const;
    bool is_on_map() const { return !has_flag(NOT_ON_MAP); }
    /// Joins the object list of its ground without counting as traffic.
    void appear_on_map();
    /// Leaves the map, if it is on it, and frees the track and the crossing under it.
    void leave_map();
    /// Reserves the track under a rail vehicle for `convoi`.
    void reserve_own_tile(convoihandle_t convoi) const;
    /// Until the next calc_bild().
    void hide() { image = NO_IMAGE; }

    ribi_t allowed_directions(const grund_t* ground) const override;
    waytype_t driver_waytype() const final { return get_waytype(); }

    // Freight

    /// Units on board.
    uint16_t get_load() const { return freight_amount; }
    std::span<const ware_t> get_freight() const { return freight; }
    /// In kilograms.
    uint32_t freight_weight() const;
    /// In tonnes, with the freight.
    uint16_t get_total_weight() const { return total_weight; }
    void calc_total_weight();
    /// True for a vehicle with room for a real good.
    bool carries_goods() const;

    /// True when anything was handed over.
    bool unload_freight_at(halthandle_t halt);
    /// False when the halt keeps no list for the vehicle's goods. An unbound halt loads nothing.
    bool load_freight_at(halthandle_t halt);
    /// Drops the packets whose next halt is no longer on the schedule.
    void remove_stale_freight();
    void discard_freight();
    money_t calc_revenue(koord from, koord to) const;
    /// What the freight has earned since the last call; the next leg starts here.
    money_t collect_revenue();
    /// For the convoy to call once the factories have turned.
    void rotate_freight(int16_t ymax);
    void set_last_stop_pos(koord pos) { last_stop_pos = pos; }
    void get_freight_info(text_buffer_t& buffer) const;

    // As a map object

    bool is_held_up() const override;
    void betrete_feld() override;
    void verlasse_feld() override;
    void calc_bild() override;
    void rotate90() override;
    void info_text(text_buffer_t& buffer) const override;
    void zeige_info() override;
    const char* is_removable(const spieler_t* player) const override;
    void draw_after(int xpos, int ypos, bool is_global) const override;
    /// Grounds do not save vehicles; their convoy or depot does, with rdwr_from_convoi().
    void rdwr(loadsave_t& file) override;
    virtual void rdwr_from_convoi(loadsave_t& file);

protected:
    /// For loading.
    explicit vehikel_t(karte_t* welt);
    vehikel_t(koord3d pos, const vehikel_besch_t* besch, spieler_t* owner);

    bool hop_allowed() override;
    void hop_tile() override;
    /// Sets the friction and, for the lead vehicle, the convoy's target speed.
    virtual void calc_drive_limits(const grund_t& ground);

    /// A description to stand in for a saved one that the pak set lacks; null when there is none.
    virtual const vehikel_besch_t* find_replacement(const vehikel_besch_t* previous, bool is_first,
                                                    bool is_last) const = 0;
    /// The good that the saved freight names, else `fallback`.
    const ware_besch_t* saved_good_or(const ware_besch_t* fallback) const;
    static void report_replacement_search(const char* who, const char* wanted);

    const route_t& convoy_route() const;
    /// Null for an empty route.
    const grund_t* route_end_ground() const;
    bool is_convoy_route(const route_t& route) const;
    /// With a convoy, any of its vehicles; without one, this vehicle.
    bool needs_overhead_wire() const;
    /// Counts the vehicle in the statistics of the way under it, and returns that way.
    weg_t* count_on_way() const;
    /// The ground at `next_pos`. When it is gone, or has lost the way that is needed, the result is null and the
    /// convoy is sent to find a new route.
    grund_t* next_ground_or_reroute(bool needs_way) const;
    /// What a step costs a route search on a way that is slower than the convoy. Both speeds are in km/h.
    static int slowdown_cost(int32_t max_speed, int32_t way_speed);
    /// Sets the restart speed to 0 and answers false.
    static bool stop(int32_t& restart_speed) {
        restart_speed = 0;
        return false;
    }
    /// True when `length` - 1 tiles of `target_halt` lie behind the ground, for a vehicle that came by `step`.
    bool has_platform_behind(const grund_t* ground, koord step, int length) const;
    /// Gives back the halt tile at the end of the route, if one is held.
    void release_target_halt();
    /// Takes the halt tile at the end of the route again, if one was held when the game was saved.
    void restore_target_halt();

    int32_t speed_limit = SPEED_UNLIMITED;
    ribi_t previous_direction = 0;
    /// The halt at which a choose sign, choose signal or stand search has picked a place.
    halthandle_t target_halt;
    /// Set between loading and set_convoi(): `target_halt` was bound when the game was saved.
    bool had_target_halt = false;
    int16_t friction = 4;
    uint16_t route_index = 1;
    const vehikel_besch_t* besch = nullptr;
    convoi_t* cnv = nullptr;
    bool at_route_end = false;

private:
    bool is_next_tile_on_route() const;
    void turn_towards_next_pos(const grund_t* ground);
    void repair_positions();

    uint32_t hand_over_freight(halthandle_t halt);
    bool take_freight(halthandle_t halt);
    int64_t paid_distance(const ware_t& packet, koord from, koord to) const;
    void recount_load();
    /// Never null.
    static const ware_besch_t* good_of(const ware_t& packet);

    void rdwr_motion(loadsave_t& file, int32_t& freight_count);
    void load_oldest_motion(loadsave_t& file, int32_t& freight_count);
    void rdwr_route_state(loadsave_t& file);
    void rdwr_description(loadsave_t& file);
    void load_freight(loadsave_t& file, int32_t count);
    void finish_loading(bool is_first, bool is_last);

    int32_t purchase_month = 0;
    uint16_t total_weight = 0;
    uint16_t freight_amount = 0;
    /// The newest packet first.
    std::vector<ware_t> freight;
    koord3d pos_prev;
    /// Where the revenue of the freight on board was last booked.
    koord last_stop_pos;
    bool first = false;
    bool last = false;
    bool emits_smoke = true;
};

/// Pays a player the `value` of vehicles that it sells, and takes them off its assets.
void credit_vehicle_sale(spieler_t& owner, money_t value, koord pos);
