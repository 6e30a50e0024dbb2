#pragma once

#include "besch/skin_besch.h"
#include "besch/ware_besch.h"

enum class engine_type_t : uint8_t {
    STEAM = 0,
    DIESEL = 1,
    ELECTRIC = 2,
    BIO = 3,
    SAIL = 4,
    FUEL_CELL = 5,
    HYDROGEN = 6,
    BATTERY = 7,
};

/// One kind of engine, wagon, road vehicle, ship or aircraft, and what it may be coupled to.
/// In the lists of leaders and trailers a null entry stands for "no vehicle"; an empty list allows everything.
class vehikel_besch_t final : public named_besch_t, public lifetime_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::VEHICLE;
    /// The gear that leaves the power as it is.
    static constexpr uint16_t GEAR_ONE = 64;
    static constexpr uint8_t DIRECTION_COUNT = 8;

    vehikel_besch_t() : named_besch_t(KIND) {}
    /// A placeholder for route searches, without name or images.
    vehikel_besch_t(waytype_t waytype, uint16_t speed);

    /// Never null: "None" for a vehicle without a hold.
    const ware_besch_t* get_good() const;
    const skin_besch_t* get_smoke() const;

    /// Hundredths.
    int32_t get_price() const { return price; }
    uint16_t get_capacity() const { return capacity; }
    /// km/h.
    uint16_t get_speed() const { return speed; }
    /// Tonnes.
    uint16_t get_weight() const { return weight; }
    /// kW.
    uint32_t get_power() const { return power; }
    /// Hundredths per km.
    uint16_t get_running_cost() const { return running_cost; }
    uint16_t get_gear() const { return gear; }
    /// The power that reaches the wheels.
    uint32_t get_geared_power() const { return static_cast<uint32_t>(uint64_t{power} * gear / GEAR_ONE); }
    waytype_t get_waytype() const { return waytype; }
    /// Sixteenths of a tile.
    uint8_t get_length() const { return length; }
    /// Negative when the vehicle is silent.
    int8_t get_sound() const { return sound; }
    engine_type_t get_engine_type() const { return engine_type; }
    bool is_electric() const { return engine_type == engine_type_t::ELECTRIC; }

    uint8_t get_leader_count() const { return leader_count; }
    uint8_t get_trailer_count() const { return trailer_count; }
    const vehikel_besch_t* get_leader(size_t i) const;
    const vehikel_besch_t* get_trailer(size_t i) const;

    /// Without listed leaders any vehicle is accepted but null is not: ask can_be_first() for that.
    bool accepts_predecessor(const vehikel_besch_t* other) const;
    /// Null asks whether the vehicle may run last.
    bool accepts_successor(const vehikel_besch_t* other) const;
    bool can_be_first() const;
    bool can_be_last() const { return accepts_successor(nullptr); }

    /// `direction` counts 0 to 7; a null good gives the empty vehicle.
    image_id_t get_image_nr(uint8_t direction, const ware_besch_t* good) const;
    /// The loaded vehicle as lists and messages show it.
    image_id_t get_picture() const { return get_image_nr(0, get_good()); }

private:
    friend class vehicle_reader_t;
    friend class vehikelbauer_t;

    const bild_besch_t* get_empty_image(uint8_t direction) const;
    const bild_besch_t* get_freight_image(uint8_t direction, size_t column) const;
    size_t get_freight_column(const ware_besch_t& good) const;
    bool lists(size_t first_child, size_t count, const vehikel_besch_t* other) const;

    int32_t price = 0;
    uint16_t capacity = 0;
    uint16_t speed = 0;
    uint16_t weight = 0;
    uint32_t power = 0;
    uint16_t running_cost = 0;
    uint16_t gear = GEAR_ONE;
    waytype_t waytype{};
    uint8_t length = 8;
    int8_t sound = -1;
    uint8_t leader_count = 0;
    uint8_t trailer_count = 0;
    engine_type_t engine_type = engine_type_t::DIESEL;
    uint8_t freight_image_type = 0;
};
