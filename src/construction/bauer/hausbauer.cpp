// Putting buildings on the map and taking them off.

#include "construction/bauer/hausbauer.h"

#include "construction/bauer/ground_work.h"
#include "construction/bauer/station_layout.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "economy/square_range.h"
#include "gui/windows.h"
#include "map/boden/boden.h"
#include "map/boden/fundament.h"
#include "map/boden/wasser.h"
#include "map/dings/gebaeude.h"
#include "map/dings/leitung.h"
#include "map/dings/zeiger.h"
#include "transport/krvdepot.h"
#include "world/krvworld.h"

namespace {

/// Until the world has ticked this often it is still being made, and its buildings are not shown under construction.
constexpr uint32_t CREATION_TICKS = 2;

/// Exchanges the surface for a foundation. A power line and whatever stands on a way survive.
grund_t* lay_foundation(karte_t* welt, grund_t* ground, spieler_t* owner) {
    // The line is lifted off first because delete_all_objects() would take it along. On a ground
    // with ways nothing is cleared, so the line can stay where it is and moves with the other
    // objects.
    leitung_t* const line = ground->has_ways() ? nullptr : ground->find_power_line();
    if (line != nullptr) {
        ground->remove_object(line);
    }
    if (!ground->has_ways()) {
        ground->delete_all_objects(owner);
    }
    grund_t* const foundation = replace_surface(welt, new fundament_t(welt, ground->get_pos(), ground->get_slope()));
    if (line != nullptr) {
        line->set_pos(foundation->get_pos());
        foundation->add_object(line);
    }
    return foundation;
}

/// The walls between squares are drawn by their southern and eastern neighbours.
void refresh_front_neighbours(karte_t* welt, koord square) {
    for (const koord offset : {koord::east, koord::south, koord::east + koord::south}) {
        refresh_surface(welt, square + offset);
    }
}

/// The ground on the next square that continues a platform at the height of `ground`'s way.
grund_t* platform_neighbour(karte_t* welt, const grund_t* ground, koord step, bool accept_any_height) {
    grund_t* const neighbour = hausbauer_t::level_neighbour(welt, ground, step);
    const planquadrat_t* const square = welt->tile_at(ground->get_pos().get_2d() + step);
    // The fallback applies when the level neighbour is missing or carries no building. Then the
    // first halt ground on that square is taken, whatever its height.
    if (accept_any_height && square != nullptr && (neighbour == nullptr || neighbour->find<gebaeude_t>() == nullptr)) {
        const auto grounds = square->get_grounds();
        if (const auto halt_ground = std::ranges::find_if(grounds, &grund_t::is_halt); halt_ground != grounds.end()) {
            return *halt_ground;
        }
    }
    return neighbour;
}

/// Whether a station building stands on the ground; one that runs the same way gives up its free end `facing_end`.
bool join_platform(grund_t* ground, int layout, int facing_end) {
    gebaeude_t* const building = ground != nullptr ? ground->find<gebaeude_t>() : nullptr;
    if (building == nullptr || !building->get_besch()->is_station_or_depot()) {
        return false;
    }
    // A station building that runs crosswise, or has no layouts for free ends, still counts as a
    // neighbour but keeps its picture.
    if (building->get_besch()->get_layouts() > ROTATION_LAYOUTS &&
        (building->get_tile()->get_layout() & LAYOUT_EAST_WEST) == (layout & LAYOUT_EAST_WEST)) {
        hausbauer_t::close_end(building, facing_end);
    }
    return true;
}

/// Joins the platforms on both sides, and answers the ends of the new one that stay free.
int join_neighbouring_platforms(karte_t* welt, const grund_t* ground, int layout) {
    const koord plus = (layout & LAYOUT_EAST_WEST) != 0 ? koord::east : koord::south;
    // The neighbour on the plus side touches the new platform with its minus end, so that is the
    // end it gives up, and the other way round. With a station to the plus side alone, the answer
    // is the free minus end. Only the plus side accepts a halt at another height.
    const bool has_plus = join_platform(platform_neighbour(welt, ground, plus, true), layout, LAYOUT_FREE_MINUS_END);
    const bool has_minus = join_platform(platform_neighbour(welt, ground, -plus, false), layout, LAYOUT_FREE_PLUS_END);
    return (has_plus ? 0 : LAYOUT_FREE_PLUS_END) | (has_minus ? 0 : LAYOUT_FREE_MINUS_END);
}

void remove_transformers_around(karte_t* welt, koord origin, koord size) {
    const auto remove_at = [&](int x, int y) {
        if (const grund_t* const ground = welt->top_ground_at(origin + koord(x, y))) {
            delete ground->find<senke_t>();
            delete ground->find<pumpe_t>();
        }
    };
    // Visits the ring around the building without its corners: for 2 by 2 squares at (5, 5) these
    // are columns 4 and 7 in rows 5 and 6, then rows 4 and 7 in columns 5 and 6.
    for (int y = 0; y < size.y; ++y) {
        remove_at(-1, y);
        remove_at(size.x, y);
    }
    for (int x = 0; x < size.x; ++x) {
        remove_at(x, -1);
        remove_at(x, size.y);
    }
}

void unbind_from_factory(karte_t* welt, gebaeude_t* tile, fabrik_t* factory) {
    tile->set_fab(nullptr);
    planquadrat_t* const square = welt->tile_at(tile->get_pos().get_2d());
    // Works on a copy, since the loop removes entries from the square's own list.
    const std::vector<halthandle_t> in_reach(square->get_haltlist().rbegin(), square->get_haltlist().rend());
    for (const halthandle_t halt : in_reach) {
        halt->remove_factory(factory);
        square->remove_from_haltlist(welt, halt);
    }
}

/// Answers the halt that has lost the ground, if any.
halthandle_t remove_tile(karte_t* welt, spieler_t* player, gebaeude_t* tile) {
    // Ground and square are read before the tile is deleted, as both are reached through it.
    grund_t* const ground = tile->get_ground();
    const koord square = ground->get_pos().get_2d();
    demolish(tile, player);
    const halthandle_t halt = ground->get_halt();
    if (halt.is_bound()) {
        // The halt must let go of the ground before the foundation is exchanged below, or it would
        // keep a pointer to a deleted ground.
        halt->rem_grund(ground);
    }
    if (ground->get_typ() == grund_t::typ::FOUNDATION) {
        hausbauer_t::restore_natural_ground(welt, ground);
    }
    minimap_square_changed(square);
    return halt;
}

} // namespace

std::vector<gebaeude_t*> hausbauer_t::collect_tiles(const karte_t* welt, const haus_besch_t* desc, koord3d origin,
                                                    koord size) {
    std::vector<gebaeude_t*> tiles;
    for (const koord square : square_range_t::of_size(origin.get_2d(), size)) {
        // Looks at the height of the origin alone and compares descriptions, so squares that were
        // left out in build() or carry something else are passed over. The result can hold fewer
        // tiles than the area has squares.
        const grund_t* const ground = welt->ground_at({square, origin.z});
        gebaeude_t* const tile = ground != nullptr ? ground->find<gebaeude_t>() : nullptr;
        if (tile != nullptr && tile->get_besch() == desc) {
            tiles.push_back(tile);
        }
    }
    return tiles;
}

gebaeude_t* hausbauer_t::build(karte_t* welt, spieler_t* owner, koord3d pos, int layout, const haus_besch_t* desc,
                               fabrik_t* factory, halthandle_t halt) {
    // The layout is normalised before anything else, because both the size and the choice of tiles
    // depend on it.
    layout = normalise_layout(desc, layout);
    const koord size = desc->get_size(layout);
    const bool is_harbour = desc->get_subtype() == building_subtype_t::HARBOUR;
    gebaeude_t* first_tile = nullptr;
    bool met_slope = false;

    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const haus_tile_besch_t* const tile = get_tile(desc, layout, x, y);
            const koord square = pos.get_2d() + koord(x, y);
            grund_t* ground = welt->top_ground_at(square);
            // Squares without an image stay as they are, which lets a building have gaps. The
            // first square is exempt and gets its tile even without an image, and a harbour fills
            // all its squares.
            if (ground == nullptr || ((x != 0 || y != 0) && !is_harbour && !tile->has_image())) {
                continue;
            }
            if (!ground->is_water() && !is_harbour) {
                // Remembers a slope met anywhere so far, and has to be read before the foundation
                // replaces the ground.
                met_slope |= ground->get_slope() != SLOPE_FLAT;
                ground = lay_foundation(welt, ground, owner);
            }
            gebaeude_t* const building = new gebaeude_t(welt, ground->get_pos(), owner, tile);
            ground->add_object(building);
            set_up_tile(welt, building, factory, halt);
            // After a slope the walls towards the south and east may have changed. Only tiles in
            // the last column or row have neighbours outside the building there, so the refresh is
            // limited to them.
            if (met_slope && (x == size.x - 1 || y == size.y - 1)) {
                refresh_front_neighbours(welt, square);
            }
            // Squares are visited row by row from the origin, so this is normally the origin's
            // tile. It stays null if the whole area lies off the map.
            first_tile = first_tile != nullptr ? first_tile : building;
        }
    }
    // The mark is set as part of the condition, and for monuments alone. A second copy is reported
    // but has been built all the same.
    if (desc->get_subtype() == building_subtype_t::MONUMENT && !mark_monument_built(desc)) {
        dbg->warning("hausbauer_t::build()", "monument %s is built a second time", desc->get_name());
    }
    return first_tile;
}

/// Tells everyone who keeps track of such buildings about a tile that has just been put on its ground.
void hausbauer_t::set_up_tile(karte_t* welt, gebaeude_t* tile, fabrik_t* factory, halthandle_t halt) {
    // The tile must already stand on its ground, which is looked up through it here.
    const haus_besch_t* const desc = tile->get_besch();
    grund_t* const ground = tile->get_ground();
    if (desc->get_subtype() == building_subtype_t::FACTORY) {
        tile->set_fab(factory);
    } else if (welt->get_ticks() < CREATION_TICKS) {
        // Applies to buildings other than factories, which take the branch above and get their
        // factory pointer instead.
        tile->age_by();
    }
    if (desc->is_attraction()) {
        welt->add_attraction(tile);
    }
    if (desc->is_station_or_depot() && halt.is_bound()) {
        halt->add_grund(ground);
    }
    if (desc->get_subtype() == building_subtype_t::HARBOUR) {
        tile->set_yoff(0);
    }
    // Comes last so that the image is worked out from the finished state of the tile.
    ground->calc_bild();
    minimap_square_changed(ground->get_pos().get_2d());
}

grund_t* hausbauer_t::level_neighbour(const karte_t* welt, const grund_t* ground, koord step) {
    // A raised way ends one level higher than its ground. From height 3 the search looks at 3 for
    // a level way and at 4 for a raised one. Failing that, it tries one level lower, where a
    // ground counts only if its own way is raised up to the height in question.
    const koord3d pos = ground->get_pos() + step + koord3d(0, 0, ground->get_way_yoff() != 0 ? 1 : 0);
    if (grund_t* const level = welt->ground_at(pos)) {
        return level;
    }
    grund_t* const lower = welt->ground_at(pos - ONE_LEVEL);
    return lower != nullptr && lower->get_way_yoff() != 0 ? lower : nullptr;
}

void hausbauer_t::close_end(gebaeude_t* tile, int end) {
    const int layout = tile->get_tile()->get_layout();
    // An end that is already closed needs no new tile. Otherwise the tile at the same offset is
    // taken from the layout without that bit, so the building keeps its place within its
    // description.
    if ((layout & end) != 0) {
        const koord offset = tile->get_tile()->get_offset();
        tile->set_tile(get_tile(tile->get_besch(), layout & ~end, offset.x, offset.y));
    }
}

gebaeude_t* hausbauer_t::neues_gebaeude(karte_t* welt, spieler_t* owner, koord3d pos, int layout,
                                        const haus_besch_t* desc, halthandle_t halt) {
    grund_t* const ground = welt->ground_at(pos);
    // Both ends count as free unless the building is a station or depot with several layouts,
    // whose neighbours are then asked. That step also changes the neighbours' tiles.
    int free_ends = LAYOUT_FREE_PLUS_END | LAYOUT_FREE_MINUS_END;
    if (desc->is_station_or_depot() && desc->get_layouts() > 1) {
        free_ends = join_neighbouring_platforms(welt, ground, layout);
    }
    if (desc->get_layouts() > ROTATION_LAYOUTS) {
        // Keeps the direction and side from the requested layout and takes the ends from what was
        // found. The remainder folds the result into the layouts that the description really has.
        layout = ((layout & (LAYOUT_EAST_WEST | LAYOUT_OTHER_SIDE)) | free_ends) % desc->get_layouts();
    }

    const haus_tile_besch_t* const tile = get_tile(desc, layout, 0, 0);
    const bool is_depot = desc->get_subtype() == building_subtype_t::DEPOT;
    // Depots come from a factory function chosen by way type, which hands over ownership through
    // release(). Null means that there is no depot for that type.
    gebaeude_t* const building = is_depot ? depot_t::create(desc->get_waytype(), welt, pos, owner, tile).release()
                                          : new gebaeude_t(welt, pos, owner, tile);
    if (building == nullptr) {
        dbg->fatal("hausbauer_t::neues_gebaeude()", "waytpe %i has no depots!", desc->get_extra_data());
    }
    // A depot must be the first object after the ways. The marker stays with the tool that placed it.
    if (zeiger_t* const marker = ground->find<zeiger_t>()) {
        // The marker is taken off without being deleted, and the flag records that it no longer
        // stands on the map.
        ground->remove_object(marker);
        marker->set_flag(ding_t::NOT_ON_MAP);
    }
    ground->add_object(building);
    // A depot is given an empty handle, so it does not become part of a halt even if the caller
    // passes one.
    set_up_tile(welt, building, nullptr, is_depot ? halthandle_t() : halt);
    return building;
}

void hausbauer_t::restore_natural_ground(karte_t* welt, grund_t* foundation) {
    const koord square = foundation->get_pos().get_2d();
    int8_t height = foundation->get_height();
    // The fitting may also change the height, to suit the squares around. If another ground
    // already occupies that height, the square falls back to a flat surface at the foundation's
    // own level, as two grounds cannot share a position.
    slope_t slope = welt->fit_slope_to_neighbours(square, height);
    if (const grund_t* const occupant = welt->ground_at({square, height}); occupant && occupant != foundation) {
        height = foundation->get_height();
        slope = SLOPE_FLAT;
    }

    grund_t* surface = nullptr;
    // With the water level at 0, a flat square at 0 or -1 becomes water at height 0, while a
    // sloping one at 0 remains land.
    if (height <= welt->get_water_level() && slope == SLOPE_FLAT) {
        surface = new wasser_t(welt, {square, welt->get_water_level()});
    } else {
        surface = new boden_t(welt, {square, height}, slope);
    }
    // The foundation is deleted by this exchange, so the caller's pointer to it must not be used
    // afterwards.
    replace_surface(welt, surface)->calc_bild();
    refresh_front_neighbours(welt, square);
}

void hausbauer_t::remove(karte_t* welt, spieler_t* player, gebaeude_t* tile) {
    // Everything about the building is gathered first, because the given tile is normally one of
    // those deleted below.
    const haus_besch_t* const desc = tile->get_besch();
    const koord3d origin = tile->get_origin();
    const koord size = tile->get_extent();
    const std::vector<gebaeude_t*> tiles = collect_tiles(welt, desc, origin, size);

    if (desc->get_subtype() == building_subtype_t::HEADQUARTERS && tile->get_owner() != nullptr) {
        tile->get_owner()->set_headquarter(desc->get_extra_data(), koord::invalid);
    }
    if (fabrik_t* const factory = tile->get_fab()) {
        // All parts are detached while the factory still exists, since the halts in reach need it
        // to drop their link. Only then may the world remove it, and the tiles follow last.
        for (gebaeude_t* part : tiles) {
            unbind_from_factory(welt, part, factory);
        }
        remove_transformers_around(welt, origin.get_2d(), size);
        welt->remove_factory(factory);
    }
    for (gebaeude_t* part : tiles) {
        // A halt lives while it has tiles: the building of its last one takes it along, be it the halt of a factory at
        // sea or a stop that the remover reaches as a building, as on an elevated way above a factory.
        if (const halthandle_t halt = remove_tile(welt, player, part); halt.is_bound() && !halt->has_tiles()) {
            haltestelle_t::delete_halt(halt);
        }
    }
}
