/*
 * Compares the game before and after it is saved and loaded. One part is an inventory of named
 * amounts, the other the height and surface at each grid point; both hold plain values, so they
 * outlast whatever loading does to the objects of the world. The differences are counted together
 * and become the message of the test result.
 */
#include "soak/inventory.h"

#include <map>
#include <string>

#include "besch/vehikel_besch.h"
#include "besch/warenbauer.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "economy/square_range.h"
#include "foundation/utils/format.h"
#include "gui/windows.h"
#include "map/boden/grund.h"
#include "support/headless_game.h"
#include "transport/krvconvoi.h"
#include "transport/vehicle/vehikel.h"

namespace {

/// Amounts by what they count. What is not listed is 0.
using inventory_t = std::map<std::string, int64_t>;

void count_players(const karte_t& welt, inventory_t& inventory) {
    for (int slot = 0; slot < PLAYER_SLOTS; ++slot) {
        // Empty slots get no entry. A player who appears or vanishes through loading therefore
        // shows up as amounts that change from or to 0.
        if (const spieler_t* player = welt.get_player(slot)) {
            inventory[format_text("cash of player %d", slot)] = player->get_cash();
            inventory[format_text("maintenance of player %d", slot)] = player->get_monthly_maintenance();
        }
    }
}

void count_convoys(const karte_t& welt, inventory_t& inventory) {
    for (const convoihandle_t cnv : welt.get_convoys()) {
        const int owner = cnv->get_owner()->get_player_number();
        ++inventory[format_text("convoys of player %d", owner)];
        for (const auto& vehicle : cnv->get_vehicles()) {
            // Vehicles are counted by name and owner, so the order of convoys, which carries no
            // meaning here, cannot cause a difference.
            const std::string kind = format_text("%s of player %d", vehicle->get_besch()->get_name(), owner);
            ++inventory[kind];
            inventory["cargo in " + kind] += vehicle->get_load();
        }
    }
}

void count_waiting_goods(inventory_t& inventory) {
    for (const halthandle_t halt : haltestelle_t::get_alle_haltestellen()) {
        ++inventory["halts"];
        for (const ware_besch_t* good : warenbauer_t::get_goods()) {
            if (const int32_t amount = halt->get_ware_summe(good); amount != 0) {
                // Halts of the same name share an entry, hence the sum.
                inventory[format_text("%s waiting at %s", good->get_name(), halt->get_name())] += amount;
            }
        }
    }
}

inventory_t take_inventory() {
    const karte_t& welt = the_world();
    inventory_t inventory;
    count_players(welt, inventory);
    count_convoys(welt, inventory);
    count_waiting_goods(inventory);
    return inventory;
}

/// What there is at a grid point. The squares end one short of the grid.
struct relief_t {
    int grid_height;
    corner_heights_t surface;

    bool operator==(const relief_t&) const = default;
};

relief_t relief_at(const karte_t& welt, koord point) {
    // Points on the far edges of the grid have no ground. Their corners stay at the default both
    // times, and only the grid height is compared.
    const grund_t* const surface = welt.top_ground_at(point);
    return {welt.get_grid_height(point), surface != nullptr
                                             ? corner_heights_t::of_slope(surface->get_height(), surface->get_slope())
                                             : corner_heights_t{}};
}

/// A file holds the surface of the land, but not the grid that a foundation or an artificial slope hides.
relief_t stored_relief_at(const karte_t& welt, koord point) {
    relief_t relief = relief_at(welt, point);
    if (point.x > 0 && point.y > 0 && welt.ist_in_kartengrenzen(point)) {
        const bool is_water = welt.top_ground_at(point)->is_water();
        // On land the surface's corner stands in for the grid: with a grid height of 1 under a
        // surface at 2, 2 is expected after loading. Under water the grid may lie deeper, so -2
        // below a surface at 0 stays -2, while a grid height above the surface is lowered to it.
        // The first row and column keep their grid height as it is.
        relief.grid_height = is_water ? std::min(relief.grid_height, relief.surface.nw) : relief.surface.nw;
    }
    return relief;
}

} // namespace

::testing::AssertionResult reloads_unchanged(loadsave_t::mode_t format) {
    constexpr int MOST_LISTED = 8;

    // Closing an editor may change the game, and loading would close them all.
    destroy_all_windows();
    // This must follow the closing of the windows, or changes made by an editor as it closes would
    // look like faults of the loading.
    inventory_t before = take_inventory();
    const karte_t& welt = the_world();
    std::vector<std::pair<koord, relief_t>> reliefs;
    for (const koord point : square_range_t({0, 0}, welt.get_size())) {
        reliefs.emplace_back(point, stored_relief_at(welt, point));
    }
    if (!save_and_reload(format)) {
        return ::testing::AssertionFailure() << "The game was not saved, or not loaded.";
    }
    inventory_t after = take_inventory();
    for (const auto& [what, amount] : after) {
        // Things that exist only after loading get an amount of 0 before, so that the loop over
        // the old inventory finds them too. Amounts already there are kept.
        before.try_emplace(what, 0);
    }

    std::string changes;
    int count = 0;
    for (const auto& [what, amount] : before) {
        // A thing that is gone reads as 0 here. The count goes up for every difference but only
        // the first eight are written out, so 20 changes give the number 20 and eight lines.
        if (after[what] != amount && ++count <= MOST_LISTED) {
            changes += format_text("\n%s: %d, then %d", what, amount, after[what]);
        }
    }
    for (const auto& [point, relief] : reliefs) {
        // The plain relief is compared with the one foretold before saving. Adjusting this side as
        // well would hide a grid height that was loaded wrongly.
        if (relief_at(welt, point) != relief && ++count <= MOST_LISTED) {
            changes += format_text("\nthe land at %s", point.to_text());
        }
    }
    return count == 0 ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << count << " changes" << changes;
}
