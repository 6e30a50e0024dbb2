#pragma once

#include "besch/bildliste2d_besch.h"

/// A rock, pond or animal. Image rows are slopes (16 rows) or, for what moves, directions; columns are seasons.
class groundobj_besch_t final : public image_table_besch_t, public climate_bound_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::GROUND_OBJECT;

    groundobj_besch_t() : image_table_besch_t(KIND) {}

    uint16_t get_distribution_weight() const { return distribution_weight; }
    uint8_t get_season_count() const { return season_count; }
    /// It may stand among trees.
    bool is_trees_on_top() const { return trees_on_top; }
    /// In the internal speed unit; 0 for what never moves.
    int32_t get_speed() const { return speed; }
    /// Where it may move; 0 is open land.
    waytype_t get_waytype() const { return waytype; }
    /// The cost of removing it.
    int32_t get_price() const { return price; }

    /// Its place in its registry.
    uint16_t get_index() const { return index; }
    void set_index(uint16_t value) { index = value; }

private:
    friend class groundobj_reader_t;

    uint16_t distribution_weight = 0;
    uint8_t season_count = 0;
    bool trees_on_top = false;
    int32_t speed = 0;
    waytype_t waytype{};
    int32_t price = 0;
    uint16_t index = 0;
};
