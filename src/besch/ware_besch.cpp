/*
 * Names a good's freight category and works out what a good pays from its price, its speed bonus
 * and its relative speed.
 */
#include "besch/ware_besch.h"

#include <algorithm>
#include <array>

const char* ware_besch_t::goods_category_name() const {
    static constexpr std::array<const char*, 32> NAMES = {
        "special freight", "CATEGORY_01", "CATEGORY_02", "CATEGORY_03", "CATEGORY_04", "CATEGORY_05", "CATEGORY_06",
        "CATEGORY_07",     "CATEGORY_08", "CATEGORY_09", "CATEGORY_10", "CATEGORY_11", "CATEGORY_12", "CATEGORY_13",
        "CATEGORY_14",     "CATEGORY_15", "CATEGORY_16", "CATEGORY_17", "CATEGORY_18", "CATEGORY_19", "CATEGORY_20",
        "CATEGORY_21",     "CATEGORY_22", "CATEGORY_23", "CATEGORY_24", "CATEGORY_25", "CATEGORY_26", "CATEGORY_27",
        "CATEGORY_28",     "CATEGORY_29", "CATEGORY_30", "CATEGORY_31",
    };
    // The modulo keeps any category inside the table: 33 shares the name of 1.
    return NAMES[catg % NAMES.size()];
}

int64_t ware_besch_t::get_revenue_rate(int32_t percent_faster) const {
    // In thousandths of the price.
    constexpr int64_t AT_EXPECTED_SPEED = 1000;
    constexpr int64_t HOWEVER_SLOW = 128;
    // With price 100 and a bonus of 15, 20 per cent faster pays 100 * 1300; 60 per cent slower
    // would give 100 and is lifted to 128.
    return price * std::max(HOWEVER_SLOW, AT_EXPECTED_SPEED + int64_t{speedbonus} * percent_faster);
}
