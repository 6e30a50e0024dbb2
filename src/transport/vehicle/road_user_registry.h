#pragma once

#include "foundation/tpl/weighted_vector_tpl.h"
#include "foundation/utils/log.h"

#include <map>
#include <string_view>
#include <vector>

/// The descriptions of city cars or of pedestrians: all of them by name, and those in use weighted for a random pick.
/// It only points at the descriptions, which the pak loader owns.
template <class besch_t>
class road_user_registry_t {
public:
    void add(const besch_t* besch, const char* who) {
        if (by_name.erase(besch->get_name()) > 0) {
            dbg->warning(who, "Object %s was overlaid by addon!", besch->get_name());
        }
        by_name.emplace(besch->get_name(), besch);
    }

    const besch_t* find(std::string_view name) const {
        const auto found = by_name.find(name);
        return found != by_name.end() ? found->second : nullptr;
    }

    std::vector<const besch_t*> get_all_by_name() const {
        std::vector<const besch_t*> all;
        for (const auto& [name, besch] : by_name) {
            all.push_back(besch);
        }
        return all;
    }

    void set_usable(const std::vector<const besch_t*>& descriptions) {
        usable.clear();
        usable.resize(static_cast<uint32_t>(descriptions.size()));
        for (const besch_t* besch : descriptions) {
            usable.append(besch, besch->get_distribution_weight());
        }
    }

    bool has_usable() const { return !usable.empty(); }
    /// Null when none is in use.
    const besch_t* pick_random() const { return has_usable() ? usable.pick_random() : nullptr; }

private:
    std::map<std::string_view, const besch_t*> by_name;
    weighted_vector_tpl<const besch_t*> usable;
};
