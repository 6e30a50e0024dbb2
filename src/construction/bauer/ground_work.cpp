/*
 * Provides the small steps from which larger changes to bridges, tunnels, ways and buildings are
 * put together. Several of them replace or delete a ground, after which pointers to the old one
 * are invalid and callers go on with the returned ground. Permission and action are separate:
 * may_vacate_halt() answers whether a stop may go, and vacate_halt() then removes it.
 */
#include "construction/bauer/ground_work.h"

#include "besch/weg_besch.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "gui/windows.h"
#include "map/boden/boden.h"
#include "map/boden/grund.h"
#include "world/krvworld.h"

#include <algorithm>

weg_t* create_way(const weg_besch_t* desc) {
    weg_t* const way = weg_t::create_for_waytype(desc->get_waytype());
    way->set_besch(desc);
    return way;
}

ribi_t all_way_directions(const grund_t* ground) {
    ribi_t directions = RIBI_NONE;
    for (unsigned i = 0; i < ground->get_way_count(); ++i) {
        // Directions are merged without masking, so the result holds what the ways are built for.
        // Without ways it stays empty.
        directions |= ground->get_way_nr(i)->get_ribi_unmasked();
    }
    return directions;
}

std::vector<grund_t*> collect_structure(karte_t* welt, grund_t* start,
                                        const std::function<grund_t*(const grund_t*, koord step)>& next) {
    // The marker belongs to the world and is shared, so `next` must not use it during the walk.
    tile_marker_t& visited = welt->get_marker();
    visited.clear();
    visited.mark(start);
    std::vector<grund_t*> grounds{start};
    // The list is both queue and result. It grows inside the loop, hence the index in place of
    // iterators, which growth could invalidate. Marking on entry keeps a ground reachable by two
    // routes from being listed twice.
    for (size_t i = 0; i < grounds.size(); ++i) {
        for (const koord step : koord::nsow) {
            if (grund_t* const ground = next(grounds[i], step); ground != nullptr && !visited.is_marked(ground)) {
                visited.mark(ground);
                grounds.push_back(ground);
            }
        }
    }
    std::ranges::stable_partition(grounds, std::not_fn(&grund_t::ist_karten_boden));
    return grounds;
}

grund_t* replace_surface(karte_t* welt, grund_t* replacement) {
    planquadrat_t* const square = welt->tile_at(replacement->get_pos().get_2d());
    square->replace_ground(square->get_karten_boden(), replacement);
    return replacement;
}

grund_t* revert_entrance(karte_t* welt, grund_t* entrance, koord inwards) {
    for (unsigned i = 0; i < entrance->get_way_count(); ++i) {
        weg_t* const way = entrance->get_way_nr(i);
        // Done before the exchange, because the ways move on to the new ground with the directions
        // they have then.
        way->remove_ribi(ribi_from_koord(inwards));
        way->reset_max_speed();
    }
    grund_t* const ground = replace_surface(welt, new boden_t(welt, entrance->get_pos(), entrance->get_slope()));
    ground->calc_bild();
    minimap_square_changed(ground->get_pos().get_2d());
    return ground;
}

void delete_ground(karte_t* welt, grund_t* ground, spieler_t* player) {
    // The position is copied first, as the ground is gone by the time the surface is refreshed.
    const koord square = ground->get_pos().get_2d();
    ground->delete_all_objects(player);
    welt->tile_at(square)->remove_ground(ground);
    delete ground;

    grund_t* const surface = welt->top_ground_at(square);
    surface->clear_flag(grund_t::MARKED);
    surface->set_flag(grund_t::DIRTY);
    minimap_square_changed(square);
}

void demolish(ding_t* object, spieler_t* player) {
    if (object != nullptr) {
        object->cleanup(player);
        delete object;
    }
}

bool may_vacate_halt(const grund_t* ground, const spieler_t* player) {
    const halthandle_t halt = ground->get_halt();
    return !halt.is_bound() || spieler_t::is_owner_or_public(halt->get_owner(), player);
}

void vacate_halt(karte_t* welt, grund_t* ground, spieler_t* player) {
    if (ground->is_halt()) {
        const char* error = nullptr;
        // The error text is dropped here, so a refusal goes unnoticed unless may_vacate_halt() was
        // asked beforehand.
        haltestelle_t::remove(welt, player, ground->get_pos(), error);
    }
}

void refresh_surface(karte_t* welt, koord square) {
    if (grund_t* const surface = welt->top_ground_at(square)) {
        surface->calc_bild();
    }
}
