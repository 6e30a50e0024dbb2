/*
 * Collects the goods as they load and turns them into a numbered list. Registration stores each
 * good by name but keeps the special ones out of the list; alles_geladen() puts those at the
 * front, then assigns indices, colours and category indices in that order. Lookups by index or
 * category index therefore give useful results only after it has run, while lookups by name work
 * from registration on.
 */
#include "besch/warenbauer.h"

#include "besch/special_objects.h"
#include "foundation/utils/log.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace {

/// In the order of their indices.
constexpr special_object_t<ware_besch_t> SPECIAL_GOODS[] = {
    {&warenbauer_t::passengers, "Passagiere"},
    {&warenbauer_t::mail, "Post"},
    {&warenbauer_t::nothing, "None"},
};

// Keeps every index within a uint8_t; the highest one given out is 253.
constexpr size_t MAX_GOODS = 254;
constexpr uint8_t PASSENGER_COLOUR = 212;
constexpr uint8_t MAIL_COLOUR = 171;

std::map<std::string_view, ware_besch_t*> goods_by_name;

} // namespace

bool warenbauer_t::register_besch(ware_besch_t* good) {
    // The price equals the base value until a multiplier is set.
    good->price = good->value;
    const bool is_special = special_objects::register_besch(SPECIAL_GOODS, good);

    ware_besch_t*& entry = goods_by_name[good->get_name()];
    if (entry != nullptr) {
        dbg->warning("warenbauer_t::register_besch()", "Object %s was overlaid by addon!", good->get_name());
        // An overlaid special good is not in the list yet, so nothing is erased for it.
        std::erase(goods, entry);
    }
    entry = good;

    // The special goods join at the front once everything is loaded.
    if (!is_special) {
        goods.push_back(good);
    }
    return true;
}

bool warenbauer_t::alles_geladen() {
    special_objects::alles_geladen(SPECIAL_GOODS);
    for (size_t i = 0; i < std::size(SPECIAL_GOODS); ++i) {
        ware_besch_t* const good = goods_by_name.at(SPECIAL_GOODS[i].name);
        // Erasing before inserting keeps a good from appearing twice when this runs again. Going
        // through the special goods in order puts each at its final index.
        std::erase(goods, good);
        goods.insert(goods.begin() + static_cast<ptrdiff_t>(i), good);
    }
    if (goods.size() > MAX_GOODS) {
        dbg->fatal("warenbauer_t::alles_geladen()", "Too many different goods %i>255",
                   static_cast<int>(goods.size() - 1));
    }

    index_table.fill(nullptr);
    for (size_t i = 0; i < goods.size(); ++i) {
        // The index has to be set before the default colour, which is derived from it.
        goods[i]->index = static_cast<uint8_t>(i);
        give_default_colour(*goods[i]);
        index_table[i] = goods[i];
    }
    // "None" keeps its index, but its table entry is emptied so that a packet with that index
    // counts as holding nothing.
    index_table[INDEX_NONE] = nullptr;
    number_categories();
    return true;
}

// Goods without a category are numbered first, one index each; then each category gets one index
// at its first good. Categories 0, 0, 0, 2, 0, 2, 5 become indices 0, 1, 2, 4, 3, 4, 5, and the
// count is 6.
void warenbauer_t::number_categories() {
    catg_count = 0;
    for (ware_besch_t* good : goods) {
        if (good->catg == 0) {
            good->catg_index = catg_count++;
        }
    }
    std::map<uint8_t, uint8_t> index_of_catg;
    for (ware_besch_t* good : goods) {
        if (good->catg != 0) {
            const auto [entry, is_new] = index_of_catg.try_emplace(good->catg, catg_count);
            catg_count += is_new ? 1 : 0;
            good->catg_index = entry->second;
        }
    }
}

void warenbauer_t::give_default_colour(ware_besch_t& good) {
    if (good.colour != ware_besch_t::NO_COLOUR) {
        return;
    }
    // For freights the formula stays between 20 and 226, so it never yields NO_COLOUR: index 3
    // gives 28, and index 28 wraps around to 21.
    if (good.index == INDEX_PASSENGERS) {
        good.colour = PASSENGER_COLOUR;
    } else if (good.index == INDEX_MAIL) {
        good.colour = MAIL_COLOUR;
    } else {
        // The palette holds runs of eight shades, so steps of eight give neighbours different hues.
        good.colour = static_cast<uint8_t>(8 * (good.index - INDEX_NONE) % 207 + 20);
    }
}

const ware_besch_t* warenbauer_t::find(const char* name) {
    const auto entry = goods_by_name.find(name);
    return entry != goods_by_name.end() ? entry->second : nullptr;
}

const ware_besch_t* warenbauer_t::get_info(const char* name) {
    const ware_besch_t* const good = find(name);
    if (good == nullptr) {
        dbg->fatal("warenbauer_t::get_info()", "No info for good '%s' available", name);
    }
    return good;
}

const ware_besch_t* warenbauer_t::get_info_by_catg(uint8_t catg) {
    const auto good = std::ranges::find(goods, catg, &ware_besch_t::get_catg);
    // Category 0 means that a good has none, so a match on it is not accepted.
    if (catg != 0 && good != goods.end()) {
        return *good;
    }
    dbg->warning("warenbauer_t::get_info()", "No info for good catg %d available, set to passengers", catg);
    return passengers;
}

const ware_besch_t* warenbauer_t::get_info_by_catg_index(uint8_t catg_index) {
    const auto good = std::ranges::find(goods, catg_index, &ware_besch_t::get_catg_index);
    // An unknown category index yields "None", not passengers as in the lookup by category.
    return good != goods.end() ? *good : nothing;
}

void warenbauer_t::set_price_multiplier(int32_t multiplier) {
    for (ware_besch_t* good : goods) {
        // Starting from the base value keeps repeated calls from compounding: value 300 at 1500
        // gives 450 each time. The wide product is clamped before it is narrowed.
        good->price =
            static_cast<uint16_t>(std::clamp<int64_t>(int64_t{multiplier} * good->value / 1000, 0, UINT16_MAX));
    }
}
