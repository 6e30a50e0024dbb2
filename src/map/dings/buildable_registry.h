#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "construction/tools/krvmenu.h"
#include "foundation/dataobj/translator.h"
#include "foundation/tpl/hashmap_tpl.h"
#include "foundation/utils/log.h"

/// The descriptions of one kind of wayside object by name, each with its build tool if it has an icon.
/// Walking it goes by the table's buckets, and that order decides between descriptions that fit equally well.
template <class Besch>
class buildable_registry_tpl {
public:
    void add(Besch* besch, general_tool_t tool_kind, const char* who) {
        if (const Besch* overlaid = by_name.remove(besch->get_name())) {
            dbg->warning(who, "Object %s was overlaid by addon!", besch->get_name());
            werkzeug_t::retire_description_tool(overlaid->get_tool());
            std::erase(in_pak_order, overlaid);
        }
        if (const image_id_t icon = besch->get_icon_image(); icon != NO_IMAGE) {
            besch->set_tool(
                werkzeug_t::add_description_tool(tool_kind, besch->get_name(), icon, besch->get_cursor_image()));
        }
        by_name.put(besch->get_name(), besch);
        in_pak_order.push_back(besch);
    }

    const std::vector<const Besch*>& get_in_pak_order() const { return in_pak_order; }

    const Besch* find(const char* name) const { return by_name.get(name); }
    /// What "compat.tab" offers for a name that is not registered.
    const Besch* find_successor(const char* name) const {
        return *name ? find(translator::compat_name(name)) : nullptr;
    }

    template <class Predicate>
    const Besch* find_if(Predicate fits) const {
        for (const auto& [name, besch] : by_name) {
            if (fits(*besch)) {
                return besch;
            }
        }
        return nullptr;
    }

    /// Appends the tools for a waytype that are available in `month`, sorted by `rank` and then by name.
    template <class Rank>
    void fill_menu(tool_palette_t& palette, waytype_t waytype, uint16_t month, Rank rank) const {
        std::vector<const Besch*> offered;
        std::ranges::copy_if(in_pak_order, std::back_inserter(offered), [&](const Besch* besch) {
            return besch->get_tool() && besch->get_waytype() == waytype && besch->is_available(month);
        });
        std::ranges::sort(offered, {}, [&](const Besch* besch) {
            return std::pair(rank(*besch), std::string_view(besch->get_name()));
        });
        for (const Besch* besch : offered) {
            palette.add_tool(besch->get_tool());
        }
    }

private:
    string_hashmap_tpl<const Besch*> by_name;
    std::vector<const Besch*> in_pak_order;
};
