#pragma once

#include "besch/haus_besch.h"
#include "besch/skin_besch.h"
#include "besch/ware_besch.h"

#include <string>

/// A good that a factory consumes.
class fabrik_lieferant_besch_t final : public obj_besch_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::FACTORY_SUPPLIER;

    fabrik_lieferant_besch_t() : obj_besch_t(KIND) {}

    const ware_besch_t* get_good() const;
    uint16_t get_capacity() const { return capacity; }
    /// How many supplying factories are sought.
    uint16_t get_supplier_count() const { return supplier_count; }
    /// 256 is 1.0.
    uint16_t get_consumption() const { return consumption; }

private:
    friend class factory_supplier_reader_t;

    uint16_t capacity = 0;
    uint16_t supplier_count = 0;
    uint16_t consumption = 0;
};

/// A good that a factory makes.
class fabrik_produkt_besch_t final : public obj_besch_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::FACTORY_PRODUCT;

    fabrik_produkt_besch_t() : obj_besch_t(KIND) {}

    const ware_besch_t* get_good() const;
    uint16_t get_capacity() const { return capacity; }
    /// 256 is 1.0.
    uint16_t get_factor() const { return factor; }

private:
    friend class factory_product_reader_t;

    uint16_t capacity = 0;
    uint16_t factor = 256;
};

/// Where a factory's chimney is, and what comes out of it.
class rauch_besch_t final : public obj_besch_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::FACTORY_SMOKE;

    rauch_besch_t() : obj_besch_t(KIND) {}

    const skin_besch_t* get_skin() const { return get_child<skin_besch_t>(0); }
    /// The square within the building, in layout 0.
    koord get_pos_off() const { return pos_off; }
    /// Pixels within that square, in layout 0.
    koord get_xy_off() const { return xy_off; }
    uint16_t get_extra_word() const { return extra_word; }

private:
    friend class factory_smoke_reader_t;

    koord pos_off{0, 0};
    koord xy_off{0, 0};
    uint16_t extra_word = 0;
};

/// The fields that a farm spreads around itself.
class field_besch_t final : public obj_besch_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::FACTORY_FIELD;
    static constexpr uint16_t PROBABILITY_SCALE = 10000;

    field_besch_t() : obj_besch_t(KIND) {}

    /// One image for each part of the year, the snow image last.
    const skin_besch_t* get_skin() const { return get_child<skin_besch_t>(0); }
    /// The name of the skin.
    const char* get_name() const { return name.c_str(); }
    bool has_snow_image() const { return field_byte != 0; }
    /// A field is added when a random number below PROBABILITY_SCALE reaches this.
    uint16_t get_threshold() const { return threshold; }
    uint16_t get_production_per_field() const { return production_per_field; }
    uint16_t get_max_fields() const { return max_fields; }
    uint16_t get_min_fields() const { return min_fields; }

private:
    friend class factory_field_reader_t;

    std::string name;
    uint8_t field_byte = 0;
    uint16_t threshold = 0;
    uint16_t production_per_field = 0;
    uint16_t max_fields = 0;
    uint16_t min_fields = 0;
};

enum class factory_placement_t : uint16_t { LAND = 0, WATER = 1, CITY = 2 };

/// One kind of factory: a building together with what it consumes and makes. It bears the building's name.
class fabrik_besch_t final : public obj_besch_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::FACTORY;
    /// Marks the productivity of the oldest paks, which counts for each square of the building.
    static constexpr uint16_t PRODUCTIVITY_PER_SQUARE = 0x8000;

    fabrik_besch_t() : obj_besch_t(KIND) {}

    const haus_besch_t* get_building() const { return get_child<haus_besch_t>(0); }
    const char* get_name() const { return get_building()->get_name(); }
    const char* get_author() const { return get_building()->get_author(); }
    /// These four give null for what the factory does not have.
    const rauch_besch_t* get_smoke() const { return get_child<rauch_besch_t>(1); }
    const fabrik_lieferant_besch_t* get_supplier(size_t i) const;
    const fabrik_produkt_besch_t* get_product(size_t i) const;
    const field_besch_t* get_field() const;

    factory_placement_t get_placement() const { return placement; }
    uint16_t get_productivity() const { return productivity; }
    void set_productivity(uint16_t value) { productivity = value; }
    uint16_t get_range() const { return range; }
    uint16_t get_chance() const { return chance; }
    uint8_t get_colour() const { return colour; }
    uint16_t get_supplier_count() const { return supplier_count; }
    uint16_t get_product_count() const { return product_count; }
    /// The factory's weight as a destination of workers.
    uint16_t get_pax_level() const { return pax_level; }
    bool is_electricity_producer() const { return electricity_producer; }

private:
    friend class factory_reader_t;

    factory_placement_t placement = factory_placement_t::LAND;
    uint16_t productivity = 0;
    uint16_t range = 0;
    uint16_t chance = 0;
    uint8_t colour = 0;
    bool field_flag = false;
    uint16_t supplier_count = 0;
    uint16_t product_count = 0;
    uint16_t pax_level = 12;
    bool electricity_producer = false;
};
