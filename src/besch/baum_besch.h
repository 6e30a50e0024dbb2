#pragma once

#include "besch/bildliste2d_besch.h"

/// One species of tree, with an image for each age and season.
class baum_besch_t final : public image_table_besch_t, public climate_bound_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::TREE;
    static constexpr int AGE_STAGES = 5;

    baum_besch_t() : image_table_besch_t(KIND) {}

    uint8_t get_distribution_weight() const { return distribution_weight; }

    /// Older trees state no number of seasons, and list five more rows for each.
    int get_season_count() const { return season_count != 0 ? season_count : get_row_count() / AGE_STAGES; }
    image_id_t get_image_nr(size_t age_stage, size_t season) const {
        return season_count != 0 ? get_image_2d(age_stage, season) : get_image_2d(age_stage + AGE_STAGES * season, 0);
    }

private:
    friend class tree_reader_t;

    uint8_t distribution_weight = 3;
    uint8_t season_count = 0;
};
