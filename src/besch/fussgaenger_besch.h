#pragma once

#include "besch/bildliste_besch.h"

/// One kind of pedestrian, with an image for each of the eight directions.
class fussgaenger_besch_t final : public image_row_besch_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::PEDESTRIAN;

    fussgaenger_besch_t() : image_row_besch_t(KIND) {}

    uint16_t get_distribution_weight() const { return distribution_weight; }

    /// The registry lives with the pedestrians themselves.
    static bool register_besch(const fussgaenger_besch_t* besch);

private:
    friend class pedestrian_reader_t;

    uint16_t distribution_weight = 0;
};
