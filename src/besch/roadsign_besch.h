#pragma once

#include "besch/obj_besch.h"

/// A road sign, traffic light or railway signal.
class roadsign_besch_t final : public buildable_besch_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::SIGN;

    enum flag_t : uint8_t {
        ONE_WAY = 0x01,
        CHOOSE = 0x02, ///< vehicles pick a free platform behind it
        NO_CITY_CARS = 0x04,
        SIGNAL = 0x08,
        PRE_SIGNAL = 0x10,
        ONLY_BACK_IMAGE = 0x20,
        LONG_BLOCK_SIGNAL = 0x40, ///< its block reaches past stops
        END_OF_CHOOSE = 0x80,     ///< bounds the search for a free platform
        ANY_SIGNAL = SIGNAL | PRE_SIGNAL | LONG_BLOCK_SIGNAL,
    };

    roadsign_besch_t() : buildable_besch_t(KIND) {}

    uint8_t get_flags() const { return flags; }
    waytype_t get_waytype() const { return waytype; }
    /// In the internal speed unit.
    int32_t get_min_speed() const { return min_speed; }
    int32_t get_price() const { return price; }

    bool is_one_way() const { return (flags & ONE_WAY) != 0; }
    bool is_choose() const { return (flags & CHOOSE) != 0; }
    bool bans_city_cars() const { return (flags & NO_CITY_CARS) != 0; }
    bool is_signal() const { return (flags & SIGNAL) != 0; }
    bool is_pre_signal() const { return (flags & PRE_SIGNAL) != 0; }
    bool is_only_back_image() const { return (flags & ONLY_BACK_IMAGE) != 0; }
    bool is_long_block_signal() const { return (flags & LONG_BLOCK_SIGNAL) != 0; }
    bool is_end_of_choose() const { return (flags & END_OF_CHOOSE) != 0; }
    /// Stands on the map as a signal_t.
    bool is_any_signal() const { return (flags & ANY_SIGNAL) != 0; }
    bool sets_direction_mask() const { return (flags & (ONE_WAY | ANY_SIGNAL)) != 0; }
    /// A road sign with more than one image for each direction.
    bool is_traffic_light() const;

    image_id_t get_image_nr(size_t i) const;
    uint16_t get_image_count() const;

    const skin_besch_t* get_cursor_skin() const override;

private:
    friend class roadsign_reader_t;

    uint8_t flags = 0;
    waytype_t waytype{};
    uint16_t min_speed = 0;
    int32_t price = 0;
};
