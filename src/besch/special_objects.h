#pragma once

#include "foundation/utils/log.h"

#include <cstring>
#include <type_traits>

/// A description that the program needs by name, and the pointer that receives it. Tables are arrays of these.
template <class besch_type>
struct special_object_t {
    const besch_type** slot;
    const char* name;
};

namespace special_objects {

/// Fills the slot that bears the description's name. False when the table does not list it.
template <class table_type, class besch_type>
bool register_besch(const table_type& table, const besch_type* besch) {
    for (const auto& entry : table) {
        if (std::strcmp(entry.name, besch->get_name()) == 0) {
            if (*entry.slot != nullptr) {
                dbg->message("register_besch()", "Notice: obj %s already defined", entry.name);
            }
            *entry.slot = besch;
            return true;
        }
    }
    return false;
}

/// Ends the program at the first empty slot.
template <class table_type>
bool alles_geladen(const table_type& table) {
    for (const auto& entry : table) {
        if (*entry.slot == nullptr) {
            dbg->fatal("alles_geladen()",
                       "%s-object %s not found.\n*** PLEASE INSTALL PROPER BASE FILE AND CHECK PATH ***",
                       std::remove_cvref_t<decltype(**entry.slot)>::TYPE_NAME, entry.name);
        }
    }
    return true;
}

/// Logs the empty slots of a table that the game can do without.
template <class table_type>
void warne_ungeladene(const table_type& table) {
    for (const auto& entry : table) {
        if (*entry.slot == nullptr) {
            dbg->message("warne_ungeladene", "Object %s not found, feature disabled", entry.name);
        }
    }
}

} // namespace special_objects
