#pragma once

#include "besch/obj_besch.h"

/// One kind of cargo: passengers, mail or a freight. warenbauer_t numbers the goods once all are loaded.
class ware_besch_t final : public named_besch_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::GOOD;
    static constexpr const char* TYPE_NAME = "class ware_besch_t";

    ware_besch_t() : named_besch_t(KIND) {}

    /// The translation key of the unit it is counted in; never null.
    const char* get_unit() const { return get_text_child(2, ""); }
    /// The translation key of its freight category.
    const char* goods_category_name() const;
    /// What a vehicle for this good is said to carry: the category, or the good itself when it has none.
    const char* get_cargo_name() const { return catg != 0 ? goods_category_name() : get_name(); }

    /// The value after the game's price multiplier.
    uint16_t get_price() const { return price; }
    uint16_t get_value() const { return value; }
    /// 0 for a good that travels only in vehicles of its own.
    uint8_t get_catg() const { return catg; }
    /// Equal for goods that can share a vehicle; counts from 0 without gaps.
    uint8_t get_catg_index() const { return catg_index; }
    uint8_t get_index() const { return index; }
    uint8_t get_colour() const { return colour; }
    /// Per cent.
    uint16_t get_speedbonus() const { return speedbonus; }
    /// Kilograms.
    uint16_t get_weight_per_unit() const { return weight_per_unit; }

    /// What one unit pays for a tile, in 1/3000 of a cent, when it travels `percent_faster` than is expected.
    int64_t get_revenue_rate(int32_t percent_faster) const;

    bool is_interchangeable(const ware_besch_t* other) const { return catg_index == other->catg_index; }

private:
    friend class good_reader_t;
    friend class warenbauer_t;

    static constexpr uint8_t NO_COLOUR = 255;

    uint16_t price = 0;
    uint16_t value = 0;
    uint8_t catg = 0;
    uint8_t catg_index = 0;
    uint8_t index = 0;
    uint8_t colour = NO_COLOUR;
    uint16_t speedbonus = 0;
    uint16_t weight_per_unit = 100;
};
