#pragma once

#include "besch/ware_besch.h"

#include <array>
#include <span>
#include <vector>

/// The registry of all goods. Passengers, mail and "None" come first, the freights follow in loading order.
class warenbauer_t {
public:
    /// Both the index and the category index of the three special goods.
    static constexpr uint8_t INDEX_PASSENGERS = 0;
    static constexpr uint8_t INDEX_MAIL = 1;
    static constexpr uint8_t INDEX_NONE = 2;
    static constexpr uint8_t FIRST_FREIGHT_INDEX = 3;

    static inline const ware_besch_t* passengers = nullptr;
    static inline const ware_besch_t* mail = nullptr;
    /// What vehicles without a hold carry.
    static inline const ware_besch_t* nothing = nullptr;

    static bool register_besch(ware_besch_t* good);
    static bool alles_geladen();

    /// All goods by index, "None" among them.
    static std::span<const ware_besch_t* const> get_goods() { return {goods.data(), goods.size()}; }
    static uint8_t get_count() { return static_cast<uint8_t>(goods.size()); }
    static uint8_t get_catg_count() { return catg_count; }

    /// What a packet of that index holds: null for "None" and beyond the last good.
    static const ware_besch_t* get_by_index(uint8_t index) { return index_table[index]; }
    /// A reference that stayed unresolved counts as "None".
    static const ware_besch_t* or_nothing(const ware_besch_t* good) { return good != nullptr ? good : nothing; }
    /// Null for an unknown name.
    static const ware_besch_t* find(const char* name);
    /// Ends the program for an unknown name.
    static const ware_besch_t* get_info(const char* name);
    static const ware_besch_t* get_info_by_catg(uint8_t catg);
    static const ware_besch_t* get_info_by_catg_index(uint8_t catg_index);

    /// In thousandths.
    static void set_price_multiplier(int32_t multiplier);

private:
    static void number_categories();
    static void give_default_colour(ware_besch_t& good);

    static inline std::vector<ware_besch_t*> goods;
    static inline std::array<const ware_besch_t*, 256> index_table{};
    static inline uint8_t catg_count = 0;
};
