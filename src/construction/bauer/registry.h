#pragma once

// What the registries of the five builders have in common.

#include "construction/tools/krvmenu.h"
#include "foundation/tpl/hashmap_tpl.h"
#include "foundation/utils/log.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <vector>

/// Enters a description under its name, and answers the one that it replaces.
template <class besch_type>
besch_type* enter_description(string_hashmap_tpl<besch_type*>& table, besch_type* desc, const char* who) {
    besch_type* const overlaid = table.remove(desc->get_name());
    if (overlaid != nullptr) {
        dbg->warning(who, "Object %s was overlaid by addon!", desc->get_name());
    }
    table.put(desc->get_name(), desc);
    return overlaid;
}

template <class besch_type>
void give_tool(besch_type& desc, general_tool_t kind) {
    desc.set_tool(
        werkzeug_t::add_description_tool(kind, desc.get_name(), desc.get_icon_image(), desc.get_cursor_image()));
}

template <class besch_type>
void retire_tool_of(besch_type* overlaid) {
    if (overlaid != nullptr) {
        werkzeug_t::retire_description_tool(overlaid->get_tool());
        overlaid->set_tool(nullptr);
    }
}

/// The choice of a bridge or tunnel: ever faster ones until `speed` is reached, then ever cheaper ones that reach it.
template <class besch_type>
const besch_type* find_fast_enough(const string_hashmap_tpl<besch_type*>& table, waytype_t waytype, int64_t speed,
                                   uint16_t date) {
    const besch_type* best = nullptr;
    for (const auto& [name, desc] : table) {
        if (desc->get_waytype() != waytype || !desc->is_available(date)) {
            continue;
        }
        if (best == nullptr || (best->get_topspeed() < speed && best->get_topspeed() < desc->get_topspeed()) ||
            (desc->get_topspeed() >= speed && desc->get_maintenance() < best->get_maintenance())) {
            best = desc;
        }
    }
    return best;
}

/// The order of palettes: slowest first, then oldest, then by name.
template <class besch_type>
bool is_listed_before(const besch_type* a, const besch_type* b) {
    const auto key = [](const besch_type* desc) {
        return std::tuple(desc->get_topspeed(), desc->get_intro_date(), std::string_view(desc->get_name()));
    };
    return key(a) < key(b);
}

/// Adds the tools of the wanted descriptions that are available at `date`.
template <class besch_type, class predicate_type>
void fill_palette(tool_palette_t& palette, const string_hashmap_tpl<besch_type*>& table, uint16_t date,
                  predicate_type is_wanted) {
    std::vector<const besch_type*> listed;
    for (const auto& [name, desc] : table) {
        if (desc->get_tool() != nullptr && desc->is_available(date) && is_wanted(*desc)) {
            listed.push_back(desc);
        }
    }
    std::ranges::sort(listed, is_listed_before<besch_type>);
    for (const besch_type* desc : listed) {
        palette.add_tool(desc->get_tool());
    }
}
