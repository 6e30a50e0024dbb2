#pragma once

#include "besch/bildliste_besch.h"

#include <array>

/// One model of private car, with an image for each of the eight directions.
class stadtauto_besch_t final : public image_row_besch_t, public lifetime_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::CITY_CAR;

    stadtauto_besch_t() : image_row_besch_t(KIND) {}

    uint16_t get_distribution_weight() const { return distribution_weight; }
    /// In the internal speed unit.
    int32_t get_speed() const { return speed; }
    uint8_t get_direction_steps(size_t direction) const { return direction_steps[direction]; }

    /// The registry lives with the city cars themselves.
    static bool register_besch(const stadtauto_besch_t* besch);

private:
    friend class citycar_reader_t;

    uint16_t distribution_weight = 0;
    uint16_t speed = 1024;
    std::array<uint8_t, 8> direction_steps{};
};
