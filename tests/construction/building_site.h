#pragma once

#include "besch/haus_besch.h"
#include "besch/pak_bytes.h"
#include "construction/refusals.h"
#include "construction/tools/krvwerkz.h"
#include "map/boden/grund.h"
#include "support/game_test.h"

/// A special building, for shapes that the starter set does not have. It has no images, or a dot on each tile.
inline bytes_t building_node(const char* name, building_subtype_t kind, koord size, int layouts,
                             bool is_drawn = false) {
    const std::vector images{image_list({image_list({dot(1)})}, "IMG2"), image_list({}, "IMG2")};
    std::vector<bytes_t> children{text(name), text("")};
    for (int index = 0; index < size.x * size.y * layouts; ++index) {
        children.push_back(node("TILE", version(1).u16({1, index}), is_drawn ? images : std::vector<bytes_t>()));
    }
    const bytes_t shape = version(1).u8({3, static_cast<int>(kind)}).u16({1, 0, 0, size.x, size.y}).u8({layouts});
    return node("BUIL", bytes_t().add(shape).u8({0, 100}), children);
}

/// A flat world, with the means to shape it and to look at what has been built.
class BuildingSite : public FlatWorld {
protected:
    grund_t* surface(int x, int y) const { return welt->top_ground_at(x, y); }
    int32_t maintenance() const { return player()->get_monthly_maintenance(); }
    const einstellungen_t& settings() const { return welt->get_settings(); }

    ribi_t directions(int x, int y, waytype_t waytype = waytype_t::ROAD) const {
        return surface(x, y)->get_way_ribi_unmasked(waytype);
    }

    /// Brings the grid points of a rectangle, corners included, to a height. Nobody pays.
    void shape_land(koord from, koord to, int height) const {
        for (int y = from.y; y <= to.y; ++y) {
            for (int x = from.x; x <= to.x; ++x) {
                while (welt->get_grid_height(x, y) != height) {
                    const bool is_too_low = welt->get_grid_height(x, y) < height;
                    ASSERT_GT(is_too_low ? welt->raise_grid_point({x, y}) : welt->lower_grid_point({x, y}), 0);
                }
            }
        }
    }

    /// Over the whole map.
    template <class predicate_type>
    int count_grounds(predicate_type matches) const {
        int count = 0;
        for (int y = 0; y < welt->get_height(); ++y) {
            for (int x = 0; x < welt->get_width(); ++x) {
                count += std::ranges::count_if(welt->tile_at(x, y)->get_grounds(), matches);
            }
        }
        return count;
    }

    int count_with(ding_t::typ type) const {
        return count_grounds([=](const grund_t* ground) { return ground->get_objlist().find_type(type) != nullptr; });
    }

    int count_off_surface() const {
        return count_grounds([](const grund_t* ground) { return !ground->ist_karten_boden(); });
    }

    /// What `action` takes from the active player's cash.
    template <class action_type>
    money_t price_of(action_type action) const {
        const money_t before = cash();
        action();
        return before - cash();
    }

    /// Makes a second company the active player.
    void become_rival() const {
        constexpr int RIVAL = 2;
        if (welt->get_player(RIVAL) == nullptr) {
            welt->new_spieler(RIVAL, player_type_t::HUMAN);
        }
        welt->change_active_player(RIVAL);
    }
};
