#pragma once

#include "besch/weg_besch.h"
#include "foundation/dataobj/koord3d.h"
#include "foundation/dataobj/position_list.h"
#include "foundation/dataobj/ribi.h"
#include "foundation/types.h"

#include <cstdint>
#include <span>
#include <vector>

class bruecke_besch_t;
class grund_t;
class karte_t;
class spieler_t;
class tool_palette_t;
class tunnel_besch_t;
class weg_t;

/// Finds where a new way can run and builds it. A builder lives on its caller's stack for one job: route_fuer(), the
/// keep flags, one search, build(). The static part is the registry of way descriptions.
class wegbauer_t {
public:
    /// What is built: one code in the low byte (the waytype's number, except for rivers) plus flag bits.
    enum builder_type_t : uint32_t {
        ROAD = 1,
        TRACK = 2,
        CANAL = 3,
        MONORAIL = 5,
        MAGLEV = 6,
        TRAM = 7,
        NARROWGAUGE = 8,
        AIR = 16,
        RIVER = 127,
        POWER_LINE = 128,
        CODE_MASK = 0xFF,
        NEW_TRACK_ONLY = 0x100, ///< only over tiles without such a way, a building or a halt
        ELEVATED = 0x200,       ///< one level above the route
        UNDERGROUND = 0x800     ///< a chain of tunnel grounds
    };

    static constexpr uint32_t DEFAULT_MAXIMUM = 2000;

    static bool register_besch(weg_besch_t* desc);
    static bool alles_geladen();

    /// The fastest way not faster than `speed`, else the slowest; ways available at `date` (0: any) are preferred.
    static const weg_besch_t* find_way_desc(waytype_t waytype, uint32_t speed, uint16_t date,
                                            system_type_t system_type);

    /// The description of that name; null when there is none or it is not available at `date` (0: any).
    static const weg_besch_t* get_desc(const char* name, uint16_t date = 0);

    /// What a way of that type is made of when nothing else is known, and what every power line is made of.
    /// Null when the pak set has no such way.
    static const weg_besch_t* get_default_desc(waytype_t waytype);

    static const weg_besch_t* get_earliest_road();
    static void fill_menu(const karte_t* welt, tool_palette_t& palette, waytype_t waytype, system_type_t system_type);

    /// Announces the ways that appear or retire this month.
    static void new_month(karte_t* welt);

    /// Whether the player may build onto something of that owner.
    static bool owner_compatible(const spieler_t* owner, const spieler_t* player);

    wegbauer_t(karte_t* welt, spieler_t* player);

    /// The search may use bridges and tunnels of the given descriptions, provided the builder has a player.
    void route_fuer(uint32_t type, const weg_besch_t* way, const tunnel_besch_t* tunnel = nullptr,
                    const bruecke_besch_t* bridge = nullptr);

    /// Keeps every existing way. Excludes set_no_speed_downgrade().
    void set_no_way_replacement(bool keep);
    /// Keeps existing ways that are faster. Excludes set_no_way_replacement().
    void set_no_speed_downgrade(bool keep);
    /// Keeps roads that have a sidewalk.
    void set_spare_city_roads(bool keep) { spare_city_roads = keep; }
    /// Limits the cost of the search, and the number of positions that build() accepts.
    void set_maximum(uint32_t limit) { maximum = limit; }

    void calc_route(koord3d start, koord3d end);
    void calc_route_lists(std::span<const koord3d> start, std::span<const koord3d> ziel);
    void calc_straight_route(koord3d start, koord3d end);

    /// Whether the last search found a route. It may run in either direction.
    bool has_route() const { return route.get_count() >= 2; }
    uint32_t get_count() const { return route.get_count(); }
    const position_list_t& get_route() const { return route; }

    /// What build() would cost, as a positive amount.
    money_t calc_costs() const;
    void build();

private:
    struct route_node_t;
    struct search_storage_t;

    struct candidate_t {
        grund_t* ground;
        int32_t cost;
    };

    struct target_box_t {
        koord3d min;
        koord3d max;
    };

    uint32_t code() const { return builder_type & CODE_MASK; }
    bool has_flag(builder_type_t flag) const { return (builder_type & flag) != 0; }

    // wegbauer_search.cpp
    static search_storage_t& search_storage(uint32_t max_route_steps);
    static target_box_t calc_target_box(std::span<const koord3d> targets);
    bool has_descriptions() const;
    void calc_cheaper_direction(std::span<const koord3d> starts, std::span<const koord3d> ends);
    int64_t intern_calc_route(std::span<const koord3d> starts, std::span<const koord3d> targets);
    uint32_t estimate_distance(koord3d pos, const target_box_t& box) const;
    void collect_candidates(const route_node_t& node, std::span<const koord3d> targets);
    void open_candidates(search_storage_t& search, const route_node_t& node, const target_box_t& box,
                         uint32_t& best_estimate) const;
    uint32_t turn_cost(const route_node_t& node, const grund_t* to, ribi_t dir) const;
    void check_for_bridge(const route_node_t& parent, const grund_t* from, std::span<const koord3d> targets);
    void add_bridge_jumps(const grund_t* from, koord step, std::span<const koord3d> targets);
    void add_tunnel_jump(const grund_t* from, koord step, std::span<const koord3d> targets);
    int32_t jump_cost_per_tile(int32_t maintenance) const;
    void calc_river_route(koord3d start, koord3d end);
    void straight_route(koord3d start, koord3d end);
    bool step_above_ground(koord3d& pos, koord step) const;
    bool step_underground(koord3d& pos, koord step) const;
    void calc_runway_route(koord3d start, koord3d end);

    // wegbauer_step.cpp
    bool zero_step(const grund_t* ground) const;
    bool is_allowed_step(const grund_t* from, const grund_t* to, int32_t& cost) const;
    bool fits_terrain(const grund_t* from, const grund_t* to, koord step) const;
    bool can_build_above(const grund_t* from, const grund_t* to, koord step) const;
    bool check_foreign_way(const grund_t* ground, koord step, waytype_t waytype) const;
    static bool check_power_line(const grund_t* ground, koord step);
    static bool check_building_direction(const grund_t* ground, koord step);
    bool may_extend(const weg_t* way) const;
    int32_t slope_cost(const grund_t* ground) const;
    bool road_step(const grund_t* to, koord step, int32_t& cost) const;
    bool rail_step(const grund_t* to, koord step, int32_t& cost) const;
    bool canal_step(const grund_t* to, int32_t& cost) const;
    bool tram_step(const grund_t* from, const grund_t* to, koord step, int32_t& cost) const;
    bool air_step(const grund_t* to, int32_t& cost) const;
    bool river_step(const grund_t* to, int32_t& cost) const;
    bool power_line_step(const grund_t* to, koord step, int32_t& cost) const;

    // wegbauer_build.cpp
    template <class visitor_type>
    void build_each_tile(waytype_t undo_waytype, visitor_type build_tile);
    void build_elevated();
    void build_road();
    void build_track();
    void build_power_line();
    void build_river();
    void lower_river_bed(uint32_t start);
    void widen_river_downstream(koord junction);
    void build_tunnel_route();
    money_t upgrade_tunnel(grund_t* ground, const weg_besch_t* inner_way) const;
    void baue_tunnel_und_bruecken();
    void span_ridge_or_valley(uint32_t index);
    void span_jump(uint32_t index);
    bool must_keep(const weg_t* way, const grund_t* ground) const;
    money_t lay_way(grund_t* ground, weg_t* way, ribi_t directions);
    money_t replace_way(weg_t* way);
    money_t tile_cost(const grund_t* ground) const;
    money_t jump_cost(uint32_t index) const;

    std::vector<candidate_t> candidates;
    spieler_t* player;
    uint32_t builder_type = ROAD;
    const weg_besch_t* way_desc = nullptr;
    const bruecke_besch_t* bridge_desc = nullptr;
    const tunnel_besch_t* tunnel_desc = nullptr;
    bool no_way_replacement = false;
    bool no_speed_downgrade = false;
    bool spare_city_roads = false;
    karte_t* welt;
    uint32_t maximum = DEFAULT_MAXIMUM;
    position_list_t route;
};
