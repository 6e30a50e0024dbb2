/*
 * Keeps the factory descriptions in one map and answers questions about them: who can produce a
 * good, which consumer to place, whether a whole chain can rotate. Descriptions enter through
 * register_besch(), and the other functions just read the map, so their answers cover what has
 * been registered up to then. The random choices share draw_description(), which takes a filter
 * and weighs the matches by their chance.
 */
#include "construction/bauer/fabrikbauer.h"

#include "besch/fabrik_besch.h"
#include "construction/bauer/registry.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/random.h"

#include <ranges>

namespace {

using desc_list_t = std::vector<const fabrik_besch_t*>;

string_hashmap_tpl<fabrik_besch_t*> factories_by_name;

// Counts output slots, not factories: a description that lists the good in two slots yields 2, and
// count_producers() adds up these numbers.
uint32_t count_outputs_of(const fabrik_besch_t* desc, const ware_besch_t* good) {
    uint32_t count = 0;
    for (size_t i = 0; i < desc->get_product_count(); ++i) {
        count += desc->get_product(i)->get_good() == good ? 1 : 0;
    }
    return count;
}

// A chance of 0 keeps a description out of the search for producers, though it can still be found
// by name.
bool is_on_offer(const fabrik_besch_t* desc, uint16_t date) {
    return desc->get_chance() > 0 && desc->get_building()->is_available(date);
}

/// Draws one of the wanted descriptions by its chance; null when there is none.
template <class predicate_type>
const fabrik_besch_t* draw_description(predicate_type is_wanted) {
    desc_list_t candidates;
    uint32_t total_weight = 0;
    for (const auto& [name, desc] : factories_by_name) {
        if (is_wanted(desc)) {
            candidates.push_back(desc);
            total_weight += desc->get_chance();
        }
    }
    // With chances 3 for A and 5 for B, in that order, the ticket lies between 0 and 7. The walk
    // starts at the back, so B wins on 0 to 4 and A on 5 to 7. The ticket is signed because it has
    // to drop below zero. A chance of 0 takes nothing off it and so cannot win.
    int64_t ticket = random_below(total_weight);
    for (const fabrik_besch_t* desc : candidates | std::views::reverse) {
        ticket -= desc->get_chance();
        if (ticket < 0) {
            return desc;
        }
    }
    return nullptr;
}

/// `checked` ends the walk where a pak set's supply chains run in a circle.
bool can_rotate_with_suppliers(const fabrik_besch_t* desc, desc_list_t& checked) {
    if (std::ranges::find(checked, desc) != checked.end()) {
        // This answer is provisional, which does no harm: if the earlier visit finds a building
        // that cannot rotate, its false ends the entire walk.
        return true;
    }
    checked.push_back(desc);
    if (!desc->get_building()->can_rotate()) {
        return false;
    }
    for (size_t input = 0; input < desc->get_supplier_count(); ++input) {
        for (const auto& [name, supplier] : factories_by_name) {
            if (count_outputs_of(supplier, desc->get_supplier(input)->get_good()) > 0 &&
                !can_rotate_with_suppliers(supplier, checked)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool fabrikbauer_t::register_besch(fabrik_besch_t* desc) {
    if ((desc->get_productivity() & fabrik_besch_t::PRODUCTIVITY_PER_SQUARE) != 0) {
        const koord size = desc->get_building()->get_groesse();
        // The flag shares the number with the value and must be masked off before multiplying: 20
        // per square on a 2 by 3 building becomes 120 for the factory.
        const uint32_t per_square = desc->get_productivity() & ~fabrik_besch_t::PRODUCTIVITY_PER_SQUARE;
        desc->set_productivity(static_cast<uint16_t>(per_square * size.x * size.y));
    }
    enter_description(factories_by_name, desc, "fabrikbauer_t::register_besch()");
    return true;
}

const fabrik_besch_t* fabrikbauer_t::get_fabesch(const char* name) {
    return factories_by_name.get(name);
}

std::vector<const fabrik_besch_t*> fabrikbauer_t::get_descriptions() {
    desc_list_t descriptions;
    for (const auto& [name, desc] : factories_by_name) {
        descriptions.push_back(desc);
    }
    return descriptions;
}

const fabrik_besch_t* fabrikbauer_t::finde_hersteller(uint16_t date, const ware_besch_t* good) {
    const fabrik_besch_t* const producer = draw_description(
        [=](const fabrik_besch_t* desc) { return is_on_offer(desc, date) && count_outputs_of(desc, good) > 0; });
    if (producer == nullptr) {
        dbg->error("fabrikbauer_t::finde_hersteller()", "no producer for good '%s' was found",
                   translator::translate(good->get_name()));
    }
    return producer;
}

uint32_t fabrikbauer_t::count_producers(uint16_t date, const ware_besch_t* good) {
    uint32_t count = 0;
    for (const auto& [name, desc] : factories_by_name) {
        count += is_on_offer(desc, date) ? count_outputs_of(desc, good) : 0;
    }
    return count;
}

const fabrik_besch_t* fabrikbauer_t::get_random_consumer(bool power_plant, uint32_t climates, uint16_t date) {
    return draw_description([=](const fabrik_besch_t* desc) {
        const haus_besch_t* const building = desc->get_building();
        // The kind must match exactly, so false leaves power plants out. Chance is not tested
        // here, but the draw gives a weight of 0 no share.
        return desc->get_product_count() == 0 && desc->is_electricity_producer() == power_plant &&
               (building->get_allowed_climates() & climates) != 0 && building->is_available(date);
    });
}

bool fabrikbauer_t::can_chain_rotate(const fabrik_besch_t* desc) {
    desc_list_t checked;
    return can_rotate_with_suppliers(desc, checked);
}
