/*
 * Finds places for the two ends of a link, builds the track, platforms or stops there, and buys
 * the vehicles that serve it. Planning leaves its result in the two stops and their extents, with
 * markers on the map, and the building steps read those fields, so a plan has to succeed first.
 * The rail route also rewrites them: after it, each extent points from the platform towards the
 * line, and the start of the trains relies on that. Starting ships moves the first stop inland,
 * which changes where a later road or rail link begins. Most steps answer false on failure, some
 * of them after changing the map.
 */
#include <algorithm>

#include "besch/fabrik_besch.h"
#include "besch/haus_besch.h"
#include "besch/vehikel_besch.h"
#include "besch/way_obj_besch.h"
#include "besch/weg_besch.h"
#include "construction/bauer/brueckenbauer.h"
#include "construction/bauer/tunnelbauer.h"
#include "construction/bauer/wegbauer.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "economy/player/ai_goods.h"
#include "economy/square_range.h"
#include "map/boden/grund.h"
#include "map/dings/wayobj.h"
#include "transport/krvconvoi.h"
#include "world/interrupt.h"
#include "world/krvworld.h"

namespace {

constexpr uint32_t MIN_ROAD_LENGTH = 3;
constexpr uint32_t MIN_LINE_LENGTH = 5;
constexpr std::array<koord, 4> DIAGONALS{{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};

template <class List, class Value>
bool contains(const List& list, const Value& value) {
    return std::ranges::find(list, value) != std::ranges::end(list);
}

// Reduces an extent to a step of one square, so (4, 0) becomes (1, 0). Extents have to lie along
// one axis.
koord direction_of(koord extent) {
    return koord_from_ribi(ribi_from_koord(extent));
}

// Lists the squares from the stop up to, but not including, `stop + extent`: stop (10, 5) with
// extent (3, 0) gives x = 10, 11 and 12. A zero extent gives an empty list. With a slanting extent
// the loop could miss its end.
std::vector<koord> platform_squares(koord stop, koord extent) {
    std::vector<koord> squares;
    for (koord pos = stop; pos != stop + extent; pos += direction_of(extent)) {
        squares.push_back(pos);
    }
    return squares;
}

/// The squares before and behind a platform from which a line can lead into it.
std::vector<koord3d> platform_exits(const karte_t* welt, koord3d stop, koord extent) {
    const koord along = direction_of(extent);
    std::vector<koord3d> exits;
    // Each candidate is paired with the direction that leads from it back to the platform. For
    // stop (10, 5) and extent (3, 0) these are (13, 5), looking west, and (9, 5), looking east.
    // The edge on that side must meet the platform's height.
    for (const auto& [offset, inwards] : {std::pair(extent, -along), std::pair(-along, along)}) {
        const grund_t* gr = welt->top_ground_at(stop.get_2d() + offset);
        if (gr != nullptr && gr->get_edge_height(inwards) == stop.z &&
            (along.x != 0 ? slope_allows_east_west : slope_allows_north_south)(gr->get_slope())) {
            exits.push_back(gr->get_pos());
        }
    }
    return exits;
}

/// The ends of a route, first the one that is among `starts`.
std::pair<koord3d, koord3d> ordered_ends(const position_list_t& route, const std::vector<koord3d>& starts) {
    // The builder may hand back the route in either direction, so the front is tested. The route
    // must not be empty; callers check its length before they come here.
    return contains(starts, route.front()) ? std::pair(route.front(), route.back())
                                           : std::pair(route.back(), route.front());
}

int64_t squared_distance(koord a, koord b) {
    const int64_t dx = a.x - b.x;
    const int64_t dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

// ---- Planning the stops

void ai_goods_t::remove_stop_markers() {
    remove_plan_markers(stop_a, stop_a_extent);
    remove_plan_markers(stop_b, stop_b_extent);
}

void ai_goods_t::widen_tile_set(std::vector<koord>& squares, int radius) {
    // The loop runs over a copy, because appending may move the vector's storage, and because
    // squares added here must not be widened in their turn.
    for (const koord centre : std::vector(squares)) {
        for (const koord pos : square_range_t::around(centre, radius)) {
            if (!contains(squares, pos)) {
                squares.push_back(pos);
            }
        }
    }
}

/// The free squares beside the player's halts at the factory; failing those, all in its reach.
std::vector<koord3d> ai_goods_t::road_stop_candidates(const fabrik_t* factory) const {
    std::vector<koord> in_reach;
    factory->get_tile_list(in_reach);
    widen_tile_set(in_reach, get_coverage());
    std::vector<koord> nearby = in_reach;
    // One ring more than the reach, so that a halt just outside it is noticed as well.
    widen_tile_set(nearby, 1);

    std::vector<koord> beside_halts;
    for (const koord pos : nearby) {
        const halthandle_t halt = usable_halt_at(pos);
        if (!halt.is_bound() || halt->get_owner() != this) {
            continue;
        }
        // A halt that already serves the factory counts with all its tiles, even those out of
        // reach. Of the player's other halts only the tiles within reach count.
        const bool serves_factory = contains(halt->get_fab_list(), factory);
        for (const haltestelle_t::tile_t& tile : halt->get_tiles()) {
            const koord tile_pos = tile.grund->get_pos().get_2d();
            if ((serves_factory || contains(in_reach, tile_pos)) && !contains(beside_halts, tile_pos)) {
                beside_halts.push_back(tile_pos);
            }
        }
    }
    widen_tile_set(beside_halts, 1);

    const auto free_grounds = [this](const std::vector<koord>& squares) {
        std::vector<koord3d> grounds;
        for (const koord pos : squares) {
            const grund_t* gr = welt->top_ground_at(pos);
            if (gr != nullptr && gr->is_natural() && gr->get_slope() == SLOPE_FLAT &&
                gr->find_power_line() == nullptr) {
                grounds.push_back(gr->get_pos());
            }
        }
        return grounds;
    };
    const std::vector<koord3d> candidates = free_grounds(beside_halts);
    // The wider choice is used only when no square beside a halt is free. Both lists may be empty,
    // and the caller has to cope with that.
    return candidates.empty() ? free_grounds(in_reach) : candidates;
}

/// Lets the way builder find the pair of places with the cheapest road between them.
bool ai_goods_t::plan_road_stops(const fabrik_t* from, const fabrik_t* to, koord& from_stop, koord& to_stop) {
    // Writes `from_stop` and `to_stop` only on success. The caller depends on this: after a
    // failure it goes on searching from the factory positions it passed in. The road type must
    // have been chosen before, since its top speed is read here.
    const std::vector<koord3d> starts = road_stop_candidates(from);
    const std::vector<koord3d> targets = road_stop_candidates(to);
    if (starts.empty() || targets.empty()) {
        return false;
    }
    wegbauer_t builder = make_road_builder(truck_road_desc, truck_road_desc->get_topspeed());
    builder.calc_route_lists(starts, targets);
    if (builder.get_count() < MIN_ROAD_LENGTH) {
        return false;
    }
    const auto [start, end] = ordered_ends(builder.get_route(), starts);
    from_stop = start.get_2d();
    to_stop = end.get_2d();
    return true;
}

/// `length` is that of the platforms, 0 for road stops.
bool ai_goods_t::plan_stop_places(const fabrik_t* from, const fabrik_t* to, int length) {
    // The old markers are found through the stop fields, so they must go before those fields are
    // overwritten below.
    remove_stop_markers();
    koord place_a = from->get_pos().get_2d();
    koord place_b = to->get_pos().get_2d();
    koord extent_a(length, 0);
    koord extent_b(length, 0);

    // Only a road link between factories on land lets the way builder choose the stops. Platforms,
    // links from the sea and failed road searches use the site searches, where the second end is
    // sought only once the first is found, and with its place as the other end.
    bool found = !is_supplier_at_sea() && length == 0 && plan_road_stops(from, to, place_a, place_b);
    if (!found) {
        found = is_supplier_at_sea() ? search_dock_slope(place_a, extent_a, place_b)
                                     : search_freight_stop_site(place_a, extent_a, place_b, from->get_size());
        found = found && search_freight_stop_site(place_b, extent_b, place_a, to->get_size());
    }
    frame_interrupt_check();

    // The fields change only when both ends were found. After a failure they still hold the former
    // places, though their markers are gone.
    if (found) {
        stop_a = place_a;
        stop_a_extent = extent_a;
        stop_b = place_b;
        stop_b_extent = extent_b;
        place_plan_markers(stop_a, stop_a_extent);
        place_plan_markers(stop_b, stop_b_extent);
    }
    return found;
}

// ---- The railway

wegbauer_t ai_goods_t::make_rail_builder(uint32_t type) {
    // Tunnels and bridges are chosen for the engine's speed, so engine and track must both be set
    // before a builder is made.
    const uint32_t speed = engine_desc->get_speed();
    wegbauer_t builder(welt, this);
    builder.route_fuer(type, track_desc, tunnelbauer_t::find_tunnel_desc(waytype_t::TRACK, speed, get_date()),
                       brueckenbauer_t::find_bridge_desc(waytype_t::TRACK, speed, get_date()));
    return builder;
}

bool ai_goods_t::level_platform(koord stop, koord extent) {
    // The platform lies at least one level above the water: with water at -2 and the stop at -2 as
    // well, it is raised to -1.
    const int height = std::max<int>(welt->get_water_level() + 1, surface_pos(stop).z);
    const std::vector<koord> squares = platform_squares(stop, extent);
    // Without the test for an empty list, a platform of no squares would count as levelled,
    // because `all_of` is true for an empty range. Levelling ends at the first square that fails.
    return !squares.empty() && std::ranges::all_of(squares, [&](koord pos) {
        return welt->ist_in_kartengrenzen(pos) && welt->level_tile(pos, height, this);
    });
}

/// Lays the track from a platform to the end of the line, which may have come to either end of it.
void ai_goods_t::join_platform(koord& stop, koord& extent, koord3d line_end) {
    wegbauer_t builder = make_rail_builder(wegbauer_t::TRACK);
    builder.calc_straight_route(surface_pos(stop), line_end);
    builder.build();
    // If the line came to the near end, the platform is described from its other end, so that
    // `stop + extent` is again where the line leaves. Stop (10, 5) with extent (3, 0) and a line
    // end at (9, 5) becomes stop (12, 5) with extent (-3, 0).
    if (line_end.get_2d() != stop + extent) {
        stop += extent - direction_of(extent);
        extent = -extent;
    }
}

void ai_goods_t::remove_platform_track(koord stop, koord extent) {
    for (const koord pos : platform_squares(stop, extent)) {
        grund_t* gr = welt->top_ground_at(pos);
        // Another player's track on these squares is left alone. The squares must lie on the map,
        // which the levelling has checked by then.
        if (const weg_t* track = gr->get_way(waytype_t::TRACK); track != nullptr && track->get_owner() == this) {
            charge_construction(this, -gr->remove_way(waytype_t::TRACK), pos);
        }
    }
}

bool ai_goods_t::build_rail_route() {
    remove_stop_markers();
    if (!level_platform(stop_a, stop_a_extent) || !level_platform(stop_b, stop_b_extent)) {
        return false;
    }

    // The platform tracks come first, so that the line keeps off them.
    wegbauer_t builder = make_rail_builder(wegbauer_t::TRACK | wegbauer_t::NEW_TRACK_ONLY);
    const auto lay_platform = [&](koord stop, koord extent) {
        // The extent points one square past the platform, so one step is taken off to end the
        // track on its last square.
        builder.calc_route(surface_pos(stop), surface_pos(stop + extent - direction_of(extent)));
        builder.build();
        return platform_exits(welt, surface_pos(stop), extent);
    };
    const std::vector<koord3d> starts = lay_platform(stop_a, stop_a_extent);
    const std::vector<koord3d> targets = lay_platform(stop_b, stop_b_extent);

    const bool can_search = !starts.empty() && !targets.empty();
    if (can_search) {
        builder.calc_route_lists(starts, targets);
    }
    frame_interrupt_check();
    // `can_search` is tested first because without a search the builder's count would not belong
    // to a line between the platforms.
    if (!can_search || builder.get_count() < MIN_LINE_LENGTH) {
        remove_platform_track(stop_a, stop_a_extent);
        remove_platform_track(stop_b, stop_b_extent);
        return false;
    }

    // The ends are sorted by platform, as the builder may have searched from the second one.
    // Joining then uses each end to lay the missing piece of track and to turn the extent towards
    // the line.
    const auto [end_a, end_b] = ordered_ends(builder.get_route(), starts);
    builder.build();
    join_platform(stop_a, stop_a_extent, end_a);
    join_platform(stop_b, stop_b_extent, end_b);
    return true;
}

/// Answers how many of the wagons fit.
int32_t ai_goods_t::build_freight_platform(koord place, int32_t wagons) {
    const koord3d start = surface_pos(place);
    // The platform grows from `place` in the direction its track leads. If the track gives no
    // direction, the step is zero, and the loop below must not start, since it would count the
    // same square again and again.
    const koord step = koord_from_ribi(welt->ground_at(start)->get_way_ribi_unmasked(waytype_t::TRACK));
    const auto takes_platform = [&](int i) {
        const grund_t* gr = welt->ground_at(start + step * i);
        return gr != nullptr && !gr->has_two_ways() && gr->get_way_slope() == SLOPE_FLAT &&
               ribi_is_straight(gr->get_way_ribi_unmasked(waytype_t::TRACK));
    };
    int length = 0;
    while (step != koord(0, 0) && length < train_length(wagons) && takes_platform(length)) {
        ++length;
    }
    // A platform of one square is refused, as is one for which there is no station building; both
    // answer 0 wagons.
    const haus_besch_t* station = length > 1 ? pick_stop(waytype_t::TRACK, haus_besch_t::ENABLES_GOODS) : nullptr;
    if (station == nullptr) {
        return 0;
    }

    // Starting beside an existing halt makes the whole platform a part of it.
    bool joined = false;
    // Works from the far end towards `place` and builds from the first square that has a halt at a
    // corner. With four squares and a halt beside square 2, it builds 2 and 1, and the next loop
    // adds 0 and 3. Square 0 needs no test, because the next loop starts there anyway.
    for (int i = length - 1; i > 0; --i) {
        const koord pos = place + step * i;
        joined =
            joined || std::ranges::any_of(DIAGONALS, [&](koord to) { return usable_halt_at(pos + to).is_bound(); });
        if (joined) {
            build_station(station, pos);
        }
    }
    for (int i = 0; i < length; ++i) {
        if (const koord pos = place + step * i; !usable_halt_at(pos).is_bound() && !build_station(station, pos)) {
            // Shortening the length ends the loop and leaves the platform with the squares before
            // the failed one.
            length = i;
        }
    }
    // Only whole wagons count. If a square held 16 units, three squares with an engine of 8 and
    // wagons of 8 would take (48 - 8) / 8 = 5. A length of 0 makes the room negative, and the
    // clamp turns that into 0 wagons.
    const int32_t room = length * LENGTH_UNITS_PER_TILE - engine_desc->get_length();
    return std::clamp(room / std::max<int32_t>(wagon_desc->get_length(), 1), 0, wagons);
}

// ---- Starting the vehicles

bool ai_goods_t::start_trains(koord place_a, koord place_b, int32_t wagons) {
    auto schedule = make_schedule(line_type_t::RAIL, {{place_a, FULL_LOAD}, {place_b}}, 0);
    // The train backs into its platform from the square in front of it.
    const grund_t* start = welt->top_ground_at(place_a + stop_a_extent);
    // Everything that can fail is tested before the train is bought. The square in front is right
    // only once the extent points towards the line.
    if (schedule == nullptr || start == nullptr || !start->has_way(waytype_t::TRACK) ||
        convoihandle_t::is_exhausted()) {
        return false;
    }
    if (engine_desc->is_electric()) {
        const way_obj_besch_t* wire = wayobj_t::find_default_catenary(get_date());
        if (wire == nullptr ||
            !drag_general_tool(TOOL_WAYOBJ, surface_pos(place_a), surface_pos(place_b), wire->get_name())) {
            return false;
        }
    }

    // All places are filled with wagons and the first is then replaced by the engine, so three
    // wagons make a train of four vehicles.
    std::vector<const vehikel_besch_t*> train(1 + wagons, wagon_desc);
    train.front() = engine_desc;
    const convoihandle_t cnv = buy_convoy(train, start->get_pos());
    cnv->set_schedule(std::move(schedule));
    start_convoy(cnv);
    return true;
}

bool ai_goods_t::start_trucks(const fabrik_t* from, int32_t count) {
    const haus_besch_t* bay = pick_stop(waytype_t::ROAD, haus_besch_t::ENABLES_GOODS);
    if (!build_station(bay, stop_a) || !build_station(bay, stop_b)) {
        return false;
    }

    // Behind a dock the goods come from the ships, wherever the supplier lies.
    const koord source = from->get_pos().get_2d();
    // Stop A need not be the one at the supplier. With the supplier at (10, 10), stop A at (40,
    // 12) and stop B at (11, 12), the squares are 904 and 5, so the trucks load at B. A tie goes
    // to A.
    const bool loads_at_a =
        ship_desc != nullptr || squared_distance(stop_a, source) <= squared_distance(stop_b, source);
    const auto load = [](bool is_loading_stop) { return is_loading_stop ? FULL_LOAD : uint8_t{0}; };
    // The last argument is the index of the entry with the full load, as it is for trains and
    // ships.
    const auto schedule =
        make_schedule(line_type_t::ROAD, {{stop_a, load(loads_at_a)}, {stop_b, load(!loads_at_a)}}, loads_at_a ? 0 : 1);
    if (schedule == nullptr) {
        return false;
    }

    const koord loading_stop = loads_at_a ? stop_a : stop_b;
    // The trucks start on the square next to the loading stop, in the direction of its road, so
    // the road must already be there.
    const ribi_t road = welt->top_ground_at(loading_stop)->get_way_ribi_unmasked(waytype_t::ROAD);
    const koord3d start = surface_pos(loading_stop + koord_from_ribi(road));
    launch_convoys(make_line(*schedule), {&truck_desc, 1}, start, count);
    return true;
}

bool ai_goods_t::start_ships(const fabrik_t* from, int32_t count) {
    std::vector<const vehikel_besch_t*> vessels{ship_desc};
    if (ship_desc->get_power() == 0) {
        // A barge needs its tug.
        ship_desc = ship_desc->get_leader_count() > 0 ? ship_desc->get_leader(0) : nullptr;
        // The tug goes in front and also replaces the barge in `ship_desc`. Without a leader the
        // field becomes null, and the test below refuses that before anything is built.
        vessels.insert(vessels.begin(), ship_desc);
    }
    remove_stop_markers();
    const haus_besch_t* harbour = pick_harbour(haus_besch_t::ENABLES_GOODS);
    if (ship_desc == nullptr || convoihandle_t::is_exhausted() || !build_station(harbour, stop_a)) {
        return false;
    }

    const koord uphill = koord_from_slope(welt->top_ground_at(stop_a)->get_slope());
    // The search for a berth begins just beyond the seaward end of the dock. With the dock at (20,
    // 20), uphill (1, 0) and a harbour two squares long, that is (18, 20).
    const koord berth = find_ship_stop(usable_halt_at(stop_a), stop_a - uphill * harbour->get_groesse().y, stop_b);
    const auto schedule = make_schedule(line_type_t::SHIP, {{berth}, {from->get_pos().get_2d(), FULL_LOAD}}, 1);
    if (schedule == nullptr) {
        return false;
    }
    launch_convoys(make_line(*schedule), vessels, surface_pos(from->get_pos().get_2d()), count);
    // The land link starts behind the dock.
    stop_a += uphill;
    // `stop_a` now names the square uphill of the dock. The failing returns above leave it
    // unmoved.
    return true;
}
