#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "economy/history_table.h"
#include "economy/ware.h"
#include "foundation/dataobj/koord.h"
#include "foundation/dataobj/koord3d.h"
#include "foundation/handles.h"
#include "foundation/tpl/slist_tpl.h"
#include "foundation/types.h"

class fabrik_t;
class grund_t;
class karte_t;
class loadsave_t;
class schedule_t;
class spieler_t;
class text_buffer_t;
class ware_besch_t;

/// The columns of a halt's monthly history.
enum halt_column_t : uint8_t {
    HALT_ARRIVED = 0,
    HALT_DEPARTED = 1,
    HALT_WAITING = 2,
    HALT_HAPPY = 3,
    HALT_UNHAPPY = 4,
    HALT_NO_ROUTE = 5,
    HALT_CONVOYS = 6,
    MAX_HALT_COLUMNS = 7,
};

/// The answer of the search for a packet's way through the halts.
enum class goods_route_t : uint8_t { NO_ROUTE = 0, FOUND = 1, OVERCROWDED = 8 };

/// A station of one owner: its tiles, the goods waiting there and the halts that can be reached from it.
/// Halts are made by new_halt(), live in the handle table until delete_halt(), and are addressed by handle.
class haltestelle_t {
public:
    /// The bits of `served_kinds`; the first three are also the enable bits of a station building.
    enum served_kind_t : uint8_t { SERVES_PASSENGERS = 1, SERVES_MAIL = 2, SERVES_FREIGHT = 4, FULL_FOR_FACTORY = 8 };

    /// The bits of `station_type`.
    enum station_bit_t : uint32_t {
        LOADING_BAY = 1,
        RAILWAY_STATION = 2,
        DOCK = 4,
        BUS_STOP = 8,
        AIRPORT = 16,
        MONORAIL_STOP = 32,
        TRAM_STOP = 64,
        MAGLEV_STOP = 128,
        NARROWGAUGE_STOP = 256,
    };

    enum capacity_index_t : uint8_t { CAPACITY_PASSENGERS = 0, CAPACITY_MAIL = 1, CAPACITY_FREIGHT = 2 };

    struct tile_t {
        grund_t* grund = nullptr;
        convoihandle_t reservation;
    };

    using history_t = history_table_t<MAX_HALT_COLUMNS>;

    /// The waiting room that each level of a station building adds.
    static constexpr int32_t CAPACITY_PER_LEVEL = 32;
    /// Whoever leaves a building to the public player pays its upkeep for this many months.
    static constexpr money_t HAND_OVER_MONTHS = 60;

    // Creation and destruction

    static halthandle_t new_halt(karte_t* welt, koord pos, spieler_t* owner);
    static halthandle_t new_halt(karte_t* welt, loadsave_t& file);
    static void delete_halt(halthandle_t halt);
    static void delete_all_halts(karte_t* welt);

    /// Removes the station building at `pos`, and the halt with its last tile. Without a halt there, `error` says so.
    static bool remove(karte_t* welt, spieler_t* player, koord3d pos, const char*& error);

    haltestelle_t(const haltestelle_t&) = delete;
    haltestelle_t& operator=(const haltestelle_t&) = delete;

    // Lookups

    /// Every halt, in order of creation.
    static const slist_tpl<halthandle_t>& get_alle_haltestellen() { return alle_haltestellen; }

    /// The halt that `player` may use at a position: its own or a public one, on water also one in reach.
    static halthandle_t halt_at(const karte_t* welt, koord3d pos, const spieler_t* player);
    static halthandle_t halt_at(const karte_t* welt, koord pos, const spieler_t* player);

    halthandle_t get_self() const { return self; }
    spieler_t* get_owner() const { return owner; }
    bool is_public() const;
    /// Whether the halt is the player's own or a public one. Null stands for any player.
    bool is_usable_by(const spieler_t* player) const { return player == nullptr || player == owner || is_public(); }

    // Tiles

    /// False when the ground already is a tile of this halt.
    bool add_grund(grund_t* gr);
    bool rem_grund(grund_t* gr);

    const std::vector<tile_t>& get_tiles() const { return tiles; }
    bool has_tiles() const { return !tiles.empty(); }
    /// The square of the first tile.
    koord get_init_pos() const { return init_pos; }
    koord3d first_tile_pos3d() const;
    koord nearest_tile_pos(koord pos) const;
    /// The first tile that carries a runway or taxiway, or null.
    grund_t* first_air_ground() const;
    void mark_catchment(bool mark) const;

    /// Recomputes the station bits, the served kinds and the capacities from the buildings.
    void get_station_type();
    uint32_t get_station_bits() const { return station_type; }
    bool has_station_type(uint32_t bits) const { return (station_type & bits) != 0; }

    uint8_t get_served_kinds() const { return served_kinds; }
    bool serves_passengers() const { return (served_kinds & SERVES_PASSENGERS) != 0; }
    bool serves_mail() const { return (served_kinds & SERVES_MAIL) != 0; }
    bool serves_freight() const { return (served_kinds & SERVES_FREIGHT) != 0; }
    bool accepts(const ware_besch_t* good) const;
    int32_t get_capacity(size_t index) const { return capacity.at(index); }

    bool can_reserve_tile(const grund_t* gr, convoihandle_t cnv) const;
    bool reserve_tile(const grund_t* gr, convoihandle_t cnv);
    bool release_tile(const grund_t* gr, convoihandle_t cnv);
    /// Whether a tile with such a way is open to `cnv` and holds no object of `object_type` (a ding_t::typ).
    bool has_free_tile(waytype_t waytype, convoihandle_t cnv, uint8_t object_type) const;

    // Factories and lines

    const slist_tpl<fabrik_t*>& get_fab_list() const { return fab_list; }
    void recalc_factory_list();
    void unlink_factories();
    void remove_factory(fabrik_t* factory);

    const std::vector<linehandle_t>& get_serving_lines() const { return serving_lines; }
    /// Lists a line as calling here, unless it is listed already.
    void add_line(linehandle_t line);
    void remove_line(linehandle_t line);

    // Owner and money

    /// Hands the halt to the public player and joins it with the public halts beside it.
    void transfer_to_public(spieler_t* payer);
    money_t building_maintenance() const;

    // Names

    const char* get_name() const;
    /// Null clears the name.
    void set_name(const char* name);
    /// A name that no halt bears yet; `stop_type` is a translation key such as "Dock", `halt` may be null.
    static std::string make_unique_name(karte_t* welt, halthandle_t halt, const char* stop_type, koord pos);
    static bool is_name_taken(const std::string& name);

    // Goods

    /// Sets the packet's final and next halt. `last_transfer` receives the square of the halt before the final one.
    goods_route_t plan_goods_route(ware_t& packet, koord* last_transfer = nullptr, bool avoid_overcrowded = false);

    /// Takes new goods that the caller has routed; answers the amount.
    uint32_t starte_mit_route(ware_t packet);
    /// Takes goods from an arriving vehicle: delivers them or routes them on; answers the amount.
    uint32_t liefere_an(ware_t packet);
    /// Hands one packet of at most `max_amount` to a vehicle; its amount is 0 when nothing waits for the schedule.
    ware_t fetch_goods(const ware_besch_t* good, uint32_t max_amount, const schedule_t* schedule,
                       const spieler_t* player);
    /// Takes up to `amount` of the goods waiting for the packet's target into the packet.
    bool remove_from_most_waiting(ware_t& packet, uint32_t amount);

    void add_waiting_packet(const ware_t& packet);
    bool merge_waiting_packet(const ware_t& packet);
    void deliver_to_factory(const ware_t& packet);

    int32_t get_ware_summe(const ware_besch_t* good) const;
    int32_t waiting_to_target(const ware_besch_t* good, koord target) const;
    /// The slots of a category's waiting list, or null when it has none.
    const std::vector<ware_t>* get_waiting(uint8_t catg) const;
    bool is_overcrowded(uint8_t catg) const { return categories[catg].overcrowded; }
    /// Shows the halt as full because a factory cannot get rid of its goods here.
    void mark_full_for_factory();

    /// Lets people walk off from `pos` and the squares beside it; answers how many found no room.
    static int release_pedestrians(karte_t* welt, koord3d pos, int count);

    // Connections

    static void step_halts();
    /// False when the rerouting of the waiting goods is unfinished.
    bool step(int16_t& budget);
    /// Rebuilds the connections from the schedules; answers the number of schedule entries walked.
    uint32_t collect_served_halts();
    /// False when the budget ran out.
    bool route_waiting_again(int16_t& budget);

    const std::vector<halthandle_t>& get_connections(uint8_t catg) const { return categories[catg].connections; }
    const std::vector<uint8_t>& get_connection_hops(uint8_t catg) const { return categories[catg].connection_hops; }
    const std::vector<uint16_t>& get_connection_weights(uint8_t catg) const {
        return categories[catg].connection_weights;
    }
    bool is_connected(halthandle_t halt, uint8_t catg) const;
    uint8_t get_transfer_count(uint8_t catg) const { return categories[catg].transfer_count; }
    /// Changes whenever the connections are rebuilt.
    uint8_t get_connections_stamp() const { return connections_stamp; }

    // Status and statistics

    /// Recomputes overcrowding and the status colour; answers the total of waiting units.
    int64_t update_status();
    uint8_t get_status_colour() const { return status_colour; }
    void new_month();

    const history_t& get_history() const { return history; }
    void book(int64_t amount, halt_column_t column);
    void add_happy(int32_t count);
    void add_unhappy(int32_t count);
    void add_no_route(int32_t count);
    int32_t get_happy_count() const { return happy_count; }
    int32_t get_unhappy_count() const { return unhappy_count; }

    // Display

    void open_info_window();
    void draw_status(int x, int y) const;
    void info_passenger_counts(text_buffer_t& buffer) const;
    void write_waiting_summary(text_buffer_t& buffer) const;
    /// Rewrites `buffer` only when the waiting goods or the sort mode changed since the last call.
    void write_freight_info(text_buffer_t& buffer);
    uint8_t get_freight_sort_mode() const { return freight_sort_mode; }
    void set_freight_sort_mode(uint8_t mode) {
        freight_sort_mode = mode;
        freight_text_dirty = true;
    }

    // Saving, loading, turning

    void rdwr(loadsave_t& file);
    void laden_abschliessen();
    void rotate90(int16_t ymax);

private:
    friend class goods_router_t;

    /// What a halt keeps for each goods category. The three connection lists run parallel.
    struct category_t {
        std::vector<halthandle_t> connections;
        std::vector<uint8_t> connection_hops;
        std::vector<uint16_t> connection_weights;
        /// Schedules that added connections; with more than one, goods can change vehicles here.
        uint8_t transfer_count = 0;
        bool overcrowded = false;
        /// An existing but empty list still shows as a bar above the halt.
        std::optional<std::vector<ware_t>> waiting;
    };

    class connection_builder_t;

    /// The sum of the waiting units of every good, by goods index.
    using goods_sums_t = std::array<int64_t, 256>;

    static constexpr uint8_t NO_REROUTING = 255;

    haltestelle_t(karte_t* world, koord pos, spieler_t* player);
    haltestelle_t(karte_t* world, loadsave_t& file);
    ~haltestelle_t();
    void init(karte_t* world);

    /// For the special goods, goods index and category index are the same, so either will do.
    static uint8_t served_kind_of(uint8_t index) {
        return index == ware_t::INDEX_PASSENGERS ? SERVES_PASSENGERS
               : index == ware_t::INDEX_MAIL     ? SERVES_MAIL
                                                 : SERVES_FREIGHT;
    }
    bool covers(koord pos) const;
    std::optional<size_t> find_tile(const grund_t* gr) const;
    void unlist_tile(size_t index);
    void set_in_reach_around(koord tile_pos, bool in_reach);
    void link_factories_around(koord pos);
    void add_calling_lines();
    void unbind_squares();
    void adopt_saved_name();
    void absorb(halthandle_t other);
    void add_capacity(uint8_t enables, uint16_t level);

    void store_packet(const ware_t& packet);
    void let_passengers_leave(uint32_t count) const;
    ware_t* find_packet_for(halthandle_t stop, uint8_t catg);
    bool is_served_after(halthandle_t stop, uint8_t catg, unsigned hops) const;
    ware_t take_from_slot(ware_t& slot, uint32_t max_amount, halt_column_t column);
    void sum_waiting(goods_sums_t& sums) const;
    unsigned rate_passenger_crowding(int64_t waiting) const;
    void drop_arrived_packets(category_t& category);

    void rdwr_tiles(loadsave_t& file);
    void load_tile(koord3d pos);
    void save_waiting(loadsave_t& file);
    void load_waiting(loadsave_t& file);

    static slist_tpl<halthandle_t> alle_haltestellen;
    /// The place in `alle_haltestellen` at which the next world step goes on.
    static uint32_t step_position;
    /// Keeps names unique. The name itself is the text of the halt's first ground.
    static std::unordered_map<std::string, halthandle_t> all_names;
    static karte_t* welt;

    history_t history;
    uint8_t status_colour = 0;
    std::array<int32_t, 3> capacity{};
    halthandle_t self;
    std::vector<tile_t> tiles;
    koord init_pos{-1, -1};
    std::vector<category_t> categories;
    slist_tpl<fabrik_t*> fab_list;
    spieler_t* owner = nullptr;
    uint32_t station_type = 0;

    /// The world's schedule counter at the last rebuild and at the last finished rerouting.
    uint8_t connections_stamp = 0;
    uint8_t reroute_stamp = 0;
    uint8_t reroute_catg = NO_REROUTING;
    uint32_t reroute_index = 0;

    uint8_t served_kinds = 0;
    int32_t happy_count = 0;
    int32_t no_route_count = 0;
    int32_t unhappy_count = 0;
    uint8_t freight_sort_mode = 0;
    bool freight_text_dirty = true;
    std::vector<linehandle_t> serving_lines;
};
