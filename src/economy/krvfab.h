#pragma once

#include <compare>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/dataobj/koord.h"
#include "foundation/dataobj/koord3d.h"
#include "foundation/handles.h"
#include "foundation/tpl/slist_tpl.h"
#include "foundation/tpl/vector_tpl.h"
#include "foundation/types.h"

class fabrik_besch_t;
class grund_t;
class karte_t;
class loadsave_t;
class spieler_t;
class stadt_t;
class text_buffer_t;
class ware_besch_t;

/// One input or output store of a factory. Amounts are fixed point: 1024 is one unit.
struct factory_stock_t {
    static constexpr int FRACTION_BITS = 10;
    static constexpr int32_t UNIT = 1 << FRACTION_BITS;

    const ware_besch_t* type = nullptr;
    int32_t amount = 0;
    int32_t max = 0;
    int32_t this_month = 0;
    int32_t last_month = 0;

    int32_t get_units() const { return amount >> FRACTION_BITS; }
    bool is_full() const { return amount >= max; }
    /// How the amount compares with three quarters of the room.
    std::strong_ordering compare_three_quarters() const { return int64_t{amount} * 4 <=> int64_t{max} * 3; }
    /// At least three quarters full.
    bool is_high() const { return compare_three_quarters() >= 0; }
};

/// How well a factory is doing; the lists sort by this value.
enum class factory_status_t : uint8_t { BAD = 0, MEDIUM = 1, GOOD = 2, INACTIVE = 3, NOTHING = 4 };

/// A factory: turns supplied goods into products and ships them to its consumers through the halts in reach.
/// The world owns it; its building tiles and fields point back to it.
class fabrik_t {
public:
    /// The `production_factor` of a factory without electricity.
    static constexpr uint32_t NORMAL_PRODUCTION_FACTOR = 16;

    /// A new factory that is not on the map until baue() is called.
    fabrik_t(karte_t* welt, koord3d pos, spieler_t* owner, const fabrik_besch_t* besch);
    /// Reads a factory and builds it. One that lies off the map is left without description and must be dropped.
    fabrik_t(karte_t* welt, loadsave_t& file);
    ~fabrik_t();

    fabrik_t(const fabrik_t&) = delete;
    fabrik_t& operator=(const fabrik_t&) = delete;

    /// Puts up the buildings and the fields.
    void baue(int layout);

    // Lookups

    static fabrik_t* get_fab(const karte_t* welt, koord pos);
    /// Turns a square that may address a factory; call it after the factories have turned.
    static void rotate_address(const karte_t* welt, koord& address, int16_t ymax);
    /// Both corners belong to the area.
    static bool factory_in_area(const karte_t* welt, koord from, koord to);
    static std::vector<fabrik_t*> find_factories_in_area(const karte_t* welt, koord from, koord to);
    static bool site_allowed(bool on_water, karte_t* welt, koord pos, koord size, uint16_t climates);

    const fabrik_besch_t* get_besch() const { return besch; }
    const char* get_name() const;
    /// The owner of the factory's building.
    spieler_t* get_owner() const;
    koord3d get_pos() const { return pos; }
    void set_pos(koord3d new_pos) { pos = new_pos; }
    /// The extent on the map, in the factory's rotation.
    koord get_size() const;
    void get_tile_list(std::vector<koord>& tiles) const;

    // Production

    /// Gathers the elapsed time and produces for every whole tick in it.
    void step(uint32_t delta_t);
    void new_month();
    /// What an output gains in one tick before the inputs limit it.
    uint32_t tick_output_amount(uint32_t index) const;
    /// Ships one packet from an output store.
    void verteile_waren(uint32_t index);
    void smoke() const;

    uint32_t get_base_production() const { return base_production; }
    void set_base_production(uint32_t production) { base_production = production; }
    uint32_t get_production_factor() const { return production_factor; }
    void set_production_factor(uint32_t factor) { production_factor = factor; }
    bool is_currently_producing() const { return currently_producing; }
    /// The power that a plant has not fed in yet, or that a consumer has received since its last step.
    uint32_t get_power() const { return power; }
    void set_power(uint32_t amount) { power = amount; }
    void add_power(uint32_t amount) { power += amount; }

    // Stores

    const std::vector<factory_stock_t>& get_inputs() const { return inputs; }
    const std::vector<factory_stock_t>& get_outputs() const { return outputs; }
    const factory_stock_t* find_input(const ware_besch_t* good) const;
    const factory_stock_t* find_output(const ware_besch_t* good) const;
    /// Whole units, or -1 when the factory has no such store.
    int32_t get_input_amount(const ware_besch_t* good) const;
    int32_t get_output_amount(const ware_besch_t* good) const;
    /// -1 when the good is no input, 1 when its store is over its capacity, else 0.
    int32_t check_input(const ware_besch_t* good) const;
    /// Takes a delivery; answers the amount, or -1 when the good is no input.
    int32_t liefere_an(const ware_besch_t* good, int32_t amount);

    void update_status();
    factory_status_t get_status() const { return status; }
    uint8_t get_status_colour() const;
    uint32_t get_total_input() const { return total_input; }
    uint32_t get_total_output() const { return total_output; }

    // Fields

    /// Tries to lay out one more field; it is refused in `probability` out of 10000 tries.
    bool add_random_field(uint16_t probability);
    void drop_field(koord field);
    const vector_tpl<koord>& get_fields() const { return fields; }

    // Links

    /// Both lists are ordered by distance.
    const vector_tpl<koord>& get_consumers() const { return consumers; }
    const vector_tpl<koord>& get_suppliers() const { return suppliers; }
    void add_consumer(koord consumer);
    void remove_consumer(koord consumer);
    void add_supplier(koord supplier);
    void remove_supplier(koord supplier);
    /// Makes `other` a supplier when it produces one of this factory's inputs.
    bool link_supplier(fabrik_t* other);
    void link_all_suppliers();

    void link_halt(halthandle_t halt);
    void unlink_halt(halthandle_t halt);

    /// The cities whose people work here.
    const slist_tpl<stadt_t*>& get_target_cities() const { return target_cities; }
    void add_target_city(stadt_t* city);
    void remove_target_city(stadt_t* city);

    // Display

    void info_text(text_buffer_t& buffer) const;
    void zeige_info();

    // Saving, loading, turning

    void rdwr(loadsave_t& file);
    void laden_abschliessen();
    void rotate90(int16_t ymax);

private:
    void create_stores();
    bool is_field_site(const grund_t* gr) const;
    std::vector<koord> find_field_sites() const;
    void place_field(koord square);
    void show_as_finished();
    void remove_fields();

    uint32_t consume(uint32_t ticks);
    uint32_t produce(uint32_t ticks);
    factory_status_t rate_stores(bool has_halts) const;

    struct shipment_t;
    shipment_t choose_shipment(const ware_besch_t* good, std::span<const halthandle_t> halts) const;
    bool make_room(shipment_t& shipment, const factory_stock_t& output) const;

    bool lies_on_map() const;
    void rdwr_besch(loadsave_t& file);
    void rdwr_production(loadsave_t& file);
    void rdwr_consumers(loadsave_t& file);
    void rdwr_fields(loadsave_t& file);
    void rdwr_target_cities(loadsave_t& file);

    vector_tpl<koord> consumers;
    /// Where the walk over the consumers starts; it moves on every step, so that equal offers take turns.
    uint32_t consumer_start = 0;
    vector_tpl<koord> suppliers;
    vector_tpl<koord> fields;
    slist_tpl<stadt_t*> target_cities;

    spieler_t* owner = nullptr;
    karte_t* welt;
    const fabrik_besch_t* besch = nullptr;
    uint8_t rotation = 0;

    uint32_t base_production = 0;
    uint32_t production_factor = NORMAL_PRODUCTION_FACTOR;
    /// One store for each supplier and product record of the description, in its order.
    std::vector<factory_stock_t> inputs;
    std::vector<factory_stock_t> outputs;

    uint32_t gathered_time = 0;
    bool currently_producing = false;
    uint32_t power = 0;
    uint32_t total_input = 0;
    uint32_t total_output = 0;
    factory_status_t status = factory_status_t::NOTHING;
    koord3d pos{0, 0, 0};
};
