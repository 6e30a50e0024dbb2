/*
 * Links two towns by air, or a town with another town or a halt on the water by ferry. For each
 * end a terminal describes the port, its site and the town's bus stop; existing ports are reused
 * and others are built. Both kinds of link first find a vehicle and two sites, so that most
 * failures cost nothing, then build what is missing, start the service and add shuttle buses to
 * the town hubs. Roads and shuttles depend on `bus_desc`, which is why a bus must be chosen before
 * any building.
 */
#include <algorithm>

#include "besch/haus_besch.h"
#include "besch/vehikel_besch.h"
#include "besch/weg_besch.h"
#include "construction/bauer/wegbauer.h"
#include "economy/krvcity.h"
#include "economy/krvhalt.h"
#include "economy/player/ai_passenger.h"
#include "economy/player/nearest_square.h"
#include "economy/square_range.h"
#include "map/boden/grund.h"
#include "map/dings/gebaeude.h"
#include "world/krvworld.h"

namespace {

constexpr uint32_t SERVICE_WEIGHT = 10;
constexpr uint32_t AIRCRAFT_SPEED = 900;
constexpr uint32_t FERRY_SPEED = 40;
constexpr uint32_t ACCESS_ROAD_SPEED = 25;
constexpr uint32_t TAXIWAY_SPEED = 25;
// Passed when looking for the runway, which is a separate way type from the slower taxiway.
constexpr uint32_t RUNWAY_SPEED = 250;

/// Aircraft need room to turn, so a port keeps clear of the map's edges.
constexpr koord EDGE_CLEARANCE_BEFORE(6, 6);
constexpr koord EDGE_CLEARANCE_BEHIND(10, 10);
constexpr koord SEARCH_REACH_BEFORE(25, 10);
constexpr koord SEARCH_REACH_BEHIND(10, 10);
// Added to the distance of a site outside the town, so that one inside is preferred unless it is
// clearly farther.
constexpr int OUT_OF_TOWN_PENALTY = 5;

constexpr int16_t AIRFIELD_SIZE = 3;
// The step from the first square of an airfield to its last, one less than its size.
constexpr koord AIRFIELD_SPAN(AIRFIELD_SIZE - 1, AIRFIELD_SIZE - 1);
/// The squares of open water that a dock needs in front of it.
constexpr int DOCK_APPROACH = 4;

} // namespace

// ---- What ferries and aircraft have in common

/// The town's existing port is its hub itself, or a halt that the hub has a service to.
ai_passenger_t::terminal_t ai_passenger_t::find_terminal(const stadt_t* town, halthandle_t hub,
                                                         uint32_t station_bit) const {
    terminal_t terminal{.town = town};
    if (!hub.is_bound()) {
        return terminal;
    }
    const auto is_port = [station_bit](halthandle_t halt) {
        return halt.is_bound() && halt->has_station_type(station_bit);
    };
    // The hub is tested before its connections. `connect_hub` is set only when the port is a
    // different halt, so a hub that is itself the port gets no shuttle.
    const auto& connections = hub->get_connections(ware_t::INDEX_PASSENGERS);
    if (is_port(hub)) {
        terminal.port = hub;
    } else if (const auto found = std::ranges::find_if(connections, is_port); found != connections.end()) {
        terminal.port = *found;
        terminal.connect_hub = hub;
    }
    // The site is valid only with a port; callers see from an invalid one that they have to
    // search.
    if (terminal.port.is_bound()) {
        terminal.site = terminal.port->get_init_pos();
    }
    return terminal;
}

/// Makes sure that the town behind a new port has a bus stop.
bool ai_passenger_t::secure_connect_hub(terminal_t& terminal) {
    if (!find_town_hub(terminal.town).is_bound()) {
        build_station(pick_bus_stop(), town_stop_place(terminal.town));
    }
    terminal.connect_hub = find_town_hub(terminal.town);
    return terminal.connect_hub.is_bound();
}

void ai_passenger_t::connect_terminal(const terminal_t& terminal, koord stop) {
    // Without this test a port that is also the hub would get a line from the stop to itself.
    if (terminal.connect_hub.is_bound() && terminal.connect_hub != terminal.port) {
        create_shuttle_bus_line(stop, {stop, terminal.connect_hub->get_init_pos()}, false);
    }
}

// The vehicle starts at `from`, heads for `to` and waits there for its load, so it need not stand
// idle at its first stop.
bool ai_passenger_t::start_service(line_type_t type, const vehikel_besch_t* vehicle, koord from, koord to) {
    const auto schedule = make_schedule(type, {{from}, {to, SERVICE_LOAD}}, 1);
    return schedule != nullptr && launch_convoys(make_line(*schedule), {&vehicle, 1}, surface_pos(from));
}

// The halt is used without a test, so this may be called only after a station was built at `pos`.
void ai_passenger_t::name_port(koord pos, const char* stop_type) const {
    const halthandle_t halt = usable_halt_at(pos);
    halt->set_name(haltestelle_t::make_unique_name(welt, halt, stop_type, pos).c_str());
}

template <class Test>
koord ai_passenger_t::search_port_site(const stadt_t* town, Test is_suitable) const {
    const square_range_t allowed(EDGE_CLEARANCE_BEFORE, welt->get_size() - EDGE_CLEARANCE_BEHIND);
    // A site is the first corner of its field, so one up to two squares before the town still
    // reaches it and counts as inside.
    const square_range_t in_town(town->get_top_left() - AIRFIELD_SPAN, town->get_bottom_right() - koord(1, 1));
    nearest_square_t best;
    for (const koord pos :
         square_range_t(town->get_top_left() - SEARCH_REACH_BEFORE, town->get_bottom_right() + SEARCH_REACH_BEHIND)) {
        // A site inside at distance 12 scores 12 and beats one outside at distance 10, which
        // scores 10 + 5 = 15.
        const int distance =
            koord::manhattan_distance(pos, town->get_pos()) + (in_town.contains(pos) ? 0 : OUT_OF_TOWN_PENALTY);
        if (allowed.contains(pos) && best.is_beaten_by(distance) && is_suitable(pos)) {
            best.offer(pos, distance);
        }
    }
    return best.get_pos();
}

// ---- Aircraft

/// The three by three squares of an airport: crossing taxiways, a bus stop in one corner and a runway along a far edge.
class ai_passenger_t::airfield_t {
public:
    /// Corner 0 is the one towards the town, corner 3 the one opposite.
    airfield_t(koord site, const stadt_t* town) : middle(site + koord(1, 1)) {
        // Each part points away from the town. For a site west and north of the town's first
        // corner it is (-1, -1), so corner 0 is middle + (1, 1), the one nearest to the town.
        // Otherwise the part is 1, and corner 0 lies on the other side.
        const koord away(site.x < town->get_top_left().x ? -1 : 1, site.y < town->get_top_left().y ? -1 : 1);
        corners = {middle - away, middle + koord(away.x, -away.y), middle + koord(-away.x, away.y), middle + away};
    }

    square_range_t get_area() const { return square_range_t::around(middle, 1); }

    // Each pair shares one coordinate, so the runway is a straight edge, and none contains the
    // entrance: with the bus stop at corner 2, for instance, it runs from corner 1 to corner 0.
    // The runway passes the end of one taxiway and so joins the cross.
    std::pair<koord, koord> runway_for(size_t entrance) const {
        constexpr std::array<std::pair<size_t, size_t>, 4> ENDS{{{1, 3}, {2, 0}, {1, 0}, {2, 0}}};
        return {corners[ENDS[entrance].first], corners[ENDS[entrance].second]};
    }

    koord middle;
    std::array<koord, 4> corners;
};

koord ai_passenger_t::search_airport_site(const stadt_t* town) const {
    return search_port_site(
        town, [this](koord pos) { return welt->is_area_buildable(pos, AIRFIELD_SIZE, AIRFIELD_SIZE, ALL_CLIMATES); });
}

bool ai_passenger_t::build_air_way(const weg_besch_t* way, koord from, koord to) {
    wegbauer_t builder(welt, this);
    builder.route_fuer(wegbauer_t::AIR, way);
    builder.calc_straight_route(surface_pos(from), surface_pos(to));
    // Each of these ways must span the whole field of three squares; a shorter route means that it
    // was blocked.
    if (builder.get_count() < AIRFIELD_SIZE) {
        return false;
    }
    builder.build();
    return true;
}

/// Answers the corner from which the road is shortest.
std::optional<size_t> ai_passenger_t::build_airport_road(const airfield_t& field, koord target) {
    wegbauer_t builder = make_road_builder(find_way(waytype_t::ROAD, ACCESS_ROAD_SPEED), bus_desc->get_speed());
    const auto search_from = [&](size_t corner) {
        // Each search replaces the route held by the builder, which build() later uses.
        builder.calc_route(surface_pos(field.corners[corner]), surface_pos(target));
        return builder.get_count();
    };

    std::optional<size_t> best;
    uint32_t shortest = UINT32_MAX;
    for (size_t corner = 0; corner < field.corners.size(); ++corner) {
        // Lengths of 0, 7, 5 and 5 choose corner 2: 0 is no route, and a tie keeps the earlier
        // corner. By then the builder holds the route of corner 3, so the chosen one is searched
        // again before building.
        if (const uint32_t length = search_from(corner); length > 1 && length < shortest) {
            shortest = length;
            best = corner;
        }
    }
    if (best) {
        search_from(*best);
        builder.build();
    }
    return best;
}

void ai_passenger_t::build_terminals(const airfield_t& field, koord entrance, const haus_besch_t* terminal) {
    // Those beside the bus stop come first, so that the others find a halt to join.
    for (const bool beside_entrance : {true, false}) {
        for (const koord step : koord::nsow) {
            const koord end = field.middle + step;
            // Of the four taxiway ends, two lie 1 square from the entrance corner and two lie 3
            // away. The end that the runway crosses has more than one direction and gets no
            // building, which keeps the way to the runway open.
            if ((koord::manhattan_distance(end, entrance) == 1) == beside_entrance &&
                ribi_is_single(welt->top_ground_at(end)->get_way_ribi_unmasked(waytype_t::AIR))) {
                build_station(terminal, end);
            }
        }
    }
}

void ai_passenger_t::remove_ways(const square_range_t& area, waytype_t waytype) {
    for (const koord pos : area) {
        grund_t* gr = welt->top_ground_at(pos);
        // Ways of other owners stay, even within the given area.
        if (gr != nullptr && gr->has_way(waytype) && gr->get_way(waytype)->get_owner() == this) {
            gr->remove_way_and_objects(waytype, RIBI_NONE, this);
        }
    }
}

halthandle_t ai_passenger_t::build_town_airport(const stadt_t* town, koord site) {
    const weg_besch_t* taxiway = find_way(waytype_t::AIR, TAXIWAY_SPEED);
    const weg_besch_t* runway = find_way(waytype_t::AIR, RUNWAY_SPEED, system_type_t::RUNWAY);
    const haus_besch_t* bus_stop = pick_bus_stop();
    const haus_besch_t* terminal = pick_stop(waytype_t::AIR, 0);
    const koord target = town_stop_place(town);
    // Everything needed is checked before the land is touched.
    if (taxiway == nullptr || runway == nullptr || bus_stop == nullptr || terminal == nullptr || !target.is_valid()) {
        return {};
    }

    const airfield_t field(site, town);
    // The field takes the height of the corner towards the town, but at least one level above the
    // water: with water at -2 and a corner at -3, it is laid at -1.
    const int height = std::max<int>(welt->get_water_level() + 1, surface_pos(field.corners[0]).z);
    for (const koord pos : field.get_area()) {
        if (!welt->level_tile(pos, height, this)) {
            return {};
        }
    }

    // The two taxiways cross in the middle. They come before the road, whose corner decides where
    // the bus stop goes, and that in turn decides the runway's edge.
    const bool has_taxiways = build_air_way(taxiway, field.middle + koord::south, field.middle + koord::north) &&
                              build_air_way(taxiway, field.middle + koord::east, field.middle + koord::west);
    const std::optional<size_t> corner = has_taxiways ? build_airport_road(field, target) : std::nullopt;
    // The bus stop founds the airport's halt. It must stand before the terminals, which are to
    // join it, and its square is the one that is named and handed back.
    if (corner && build_station(bus_stop, field.corners[*corner])) {
        const koord entrance = field.corners[*corner];
        name_port(entrance, "Airport");
        if (const auto [from, to] = field.runway_for(*corner); build_air_way(runway, from, to)) {
            build_terminals(field, entrance, terminal);
            return usable_halt_at(entrance);
        }
    }
    // Reached by each failure after the levelling, however far the building got. The empty handle
    // tells the caller that there is no airport.
    remove_ways(field.get_area(), waytype_t::AIR);
    return {};
}

// An airport with passenger connections is in use and stays, even if this plan did not build it.
// The same goes for one without a stand, as its field could not be located.
void ai_passenger_t::remove_unused_airport(halthandle_t airport) {
    const grund_t* stand = airport->first_air_ground();
    if (stand == nullptr || !airport->get_connections(ware_t::INDEX_PASSENGERS).empty()) {
        return;
    }
    // A stand is the end of a taxiway, which leads to the middle of the airfield.
    const koord middle = stand->get_pos().get_2d() + koord_from_ribi(stand->get_way_ribi_unmasked(waytype_t::AIR));
    // The halt's initial position is the bus stop in the corner. The 3 by 3 squares around the
    // middle then cover the taxiways and the runway.
    remove_ways(square_range_t::around(airport->get_init_pos(), 0), waytype_t::ROAD);
    remove_ways(square_range_t::around(middle, 1), waytype_t::AIR);
}

bool ai_passenger_t::create_air_connection(const stadt_t* from, const stadt_t* to) {
    const vehikel_besch_t* aircraft = best_vehicle(waytype_t::AIR, SERVICE_WEIGHT, AIRCRAFT_SPEED, true);
    if (aircraft == nullptr || convoihandle_t::is_exhausted() || (bus_desc == nullptr && !choose_bus_and_road())) {
        return false;
    }
    std::array ends{find_terminal(from, find_town_hub(from), haltestelle_t::AIRPORT),
                    find_terminal(to, find_town_hub(to), haltestelle_t::AIRPORT)};
    // Both sites are settled before either airport is built, so a town without room costs nothing.
    for (terminal_t& end : ends) {
        end.site = end.port.is_bound() ? end.site : search_airport_site(end.town);
        if (!end.site.is_valid()) {
            return false;
        }
    }

    for (terminal_t& end : ends) {
        if (end.port.is_bound()) {
            continue;
        }
        end.port = build_town_airport(end.town, end.site);
        if (!end.port.is_bound() || !secure_connect_hub(end)) {
            // When the second end fails, the first airport would stand there without a service. If
            // the first one itself was not built, there is no port to remove.
            if (ends[0].port.is_bound()) {
                remove_unused_airport(ends[0].port);
            }
            return false;
        }
    }

    const grund_t* near_stand = ends[0].port->first_air_ground();
    const grund_t* far_stand = ends[1].port->first_air_ground();
    // Both towns may be served by the same airport, which would give a flight from a stand to
    // itself.
    if (near_stand == nullptr || far_stand == nullptr || near_stand == far_stand ||
        !start_service(line_type_t::AIR, aircraft, near_stand->get_pos().get_2d(), far_stand->get_pos().get_2d())) {
        return false;
    }
    // Runs from the bus stop of each airport, and only once the aircraft service exists.
    for (const terminal_t& end : ends) {
        connect_terminal(end, end.port->get_init_pos());
    }
    return true;
}

// ---- Ferries

koord ai_passenger_t::uphill_at(koord pos) const {
    return koord_from_slope(welt->top_ground_at(pos)->get_slope());
}

koord ai_passenger_t::search_town_dock_site(const stadt_t* town) const {
    return search_port_site(town, [this](koord pos) {
        // A quay stands on a slope, with water below and land above. If uphill is (0, 1) for a
        // site at (20, 20), the squares (20, 19) to (20, 16) must be water and (20, 21) flat,
        // natural land. Four squares stay within the edge clearance of the search, so the ground
        // is there.
        if (!is_dock_slope(welt->top_ground_at(pos))) {
            return false;
        }
        const koord uphill = uphill_at(pos);
        for (int i = 1; i <= DOCK_APPROACH; ++i) {
            if (!welt->top_ground_at(pos - uphill * i)->is_water()) {
                return false;
            }
        }
        // The bus stop behind the quay needs level ground.
        const grund_t* land = welt->top_ground_at(pos + uphill);
        return land->is_natural() && land->get_slope() == SLOPE_FLAT;
    });
}

ai_passenger_t::terminal_t ai_passenger_t::find_ferry_terminal(const stadt_t* town, halthandle_t hub) const {
    terminal_t terminal = find_terminal(town, hub, haltestelle_t::DOCK);
    if (!terminal.port.is_bound()) {
        // Without a town there is nowhere to search, so the site stays invalid and the caller
        // gives up before building.
        terminal.site = town != nullptr ? search_town_dock_site(town) : koord::invalid;
        return terminal;
    }
    // A dock begins with its bus stop, but ships are found from the quay on the shore.
    for (const haltestelle_t::tile_t& tile : terminal.port->get_tiles()) {
        // Picks the first tile on a plain slope without ways, which leaves out the bus stop. If
        // there is none, the halt's initial position remains.
        if (slope_is_single(tile.grund->get_slope()) && !tile.grund->has_ways()) {
            terminal.site = tile.grund->get_pos().get_2d();
            break;
        }
    }
    return terminal;
}

ai_passenger_t::terminal_t ai_passenger_t::find_far_ferry_terminal(koord target) const {
    const grund_t* gr = welt->top_ground_at(target);
    const gebaeude_t* building = gr != nullptr ? gr->find<gebaeude_t>() : nullptr;
    if (building != nullptr && building->is_town_hall() && building->get_stadt() != nullptr) {
        return find_ferry_terminal(building->get_stadt(), find_town_hub(building->get_stadt()));
    }
    // A halt on the water is used as it is, with no town behind it. Such an end has either a port
    // or an invalid site, so the building functions, which need a town, are never called for it.
    // On dry land without a townhall the site is invalid too.
    return gr != nullptr && gr->is_water() ? find_ferry_terminal(nullptr, gr->get_halt()) : terminal_t{};
}

bool ai_passenger_t::build_dock_road(const terminal_t& terminal) {
    // The road ends on the square above the quay, where the bus stop will stand, because the quay
    // itself fills the slope.
    const koord land = terminal.site + uphill_at(terminal.site);
    const koord target = town_stop_place(terminal.town);
    wegbauer_t builder = make_road_builder(find_way(waytype_t::ROAD, ACCESS_ROAD_SPEED), bus_desc->get_speed(), false);
    // No road is needed when the town's stop is already on that square.
    return target == land || (target.is_valid() && build_way(builder, land, target));
}

bool ai_passenger_t::build_dock(terminal_t& terminal) {
    const koord land = terminal.site + uphill_at(terminal.site);
    // The bus stop is built first and founds the halt, which gets its name before the quay is
    // added.
    if (!build_station(pick_bus_stop(), land)) {
        return false;
    }
    name_port(land, "Dock");
    // Clears the slope only if nothing on it forbids removal; otherwise the quay is tried with the
    // objects in place.
    if (grund_t* shore = welt->top_ground_at(terminal.site); shore->check_all_removable(this) == nullptr) {
        shore->delete_all_objects(this);
    }
    if (!build_station(pick_harbour(0), terminal.site)) {
        return false;
    }
    terminal.port = usable_halt_at(terminal.site);
    return secure_connect_hub(terminal);
}

bool ai_passenger_t::create_ferry_connection(const stadt_t* from, koord target) {
    const vehikel_besch_t* ferry = best_vehicle(waytype_t::WATER, SERVICE_WEIGHT, FERRY_SPEED, true);
    if (ferry == nullptr || convoihandle_t::is_exhausted() || (bus_desc == nullptr && !choose_bus_and_road())) {
        return false;
    }
    std::array ends{find_ferry_terminal(from, find_town_hub(from)), find_far_ferry_terminal(target)};
    if (!ends[0].site.is_valid() || !ends[1].site.is_valid()) {
        return false;
    }
    // The square in front of the quay, where the ships' route begins or ends.
    const auto water_of = [this](const terminal_t& end) { return end.site - uphill_at(end.site); };
    // Tests the water between the two ends before anything is built. Two docks on separate lakes
    // have no route, and the plan stops here without cost.
    if (route_length(waytype_t::WATER, surface_pos(water_of(ends[0])), surface_pos(water_of(ends[1]))) < 2) {
        return false;
    }

    const auto is_built = [](const terminal_t& end) { return end.port.is_bound(); };
    const bool can_build = pick_bus_stop() != nullptr && pick_harbour(0) != nullptr;
    // The roads of both ends come before the first dock, since a road is the likelier failure and
    // a dock without one is of no use. An end with a port skips both rounds, and each round stops
    // at the first failure.
    if (!std::ranges::all_of(ends,
                             [&](terminal_t& end) { return is_built(end) || (can_build && build_dock_road(end)); }) ||
        !std::ranges::all_of(ends, [&](terminal_t& end) { return is_built(end) || build_dock(end); })) {
        return false;
    }

    // Each stop is chosen with the other end's site in view, starting from the water in front of
    // its own quay.
    if (!start_service(line_type_t::SHIP, ferry, find_ship_stop(ends[0].port, water_of(ends[0]), ends[1].site),
                       find_ship_stop(ends[1].port, water_of(ends[1]), ends[0].site))) {
        return false;
    }
    for (const terminal_t& end : ends) {
        // The shuttle starts on the land square above the quay, at the bus stop. A halt on the
        // water has no `connect_hub`, so it gets none.
        connect_terminal(end, end.site + uphill_at(end.site));
    }
    return true;
}
