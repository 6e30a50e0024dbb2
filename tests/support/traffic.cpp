/*
 * Builds working transport lines for tests and puts convoys on them through the same depots,
 * schedules and halts that the game uses. build_service() lays the way first, then the depot and
 * two halts, and returns them with suitable vehicles and stops. start_convoy() then chains buying,
 * scheduling and starting. A refusal at one of the checked steps ends in an exception, so a test
 * does not go on with half a scene.
 */
#include "support/traffic.h"

#include <algorithm>
#include <stdexcept>

#include "besch/vehikelbauer.h"
#include "besch/warenbauer.h"

namespace {

void require(bool succeeded, const std::string& what) {
    if (!succeeded) {
        throw std::runtime_error("Could not " + what);
    }
}

/// What a service along one straight way is made of.
struct service_kit_t {
    waytype_t waytype;
    std::string way;
    std::string stop;
    std::string depot;
    vehicle_names_t vehicles;
};

// clang-format off
const service_kit_t SERVICE_KITS[] = {
    {waytype_t::ROAD, "Asphalt Road", "Bus Stop", "Road Depot", {"City Bus"}},
    {waytype_t::TRACK, "Main Line Track", "Platform", "Train Depot",
     {"Diesel Shunter", "Steel Carriage", "Steel Carriage"}},
    {waytype_t::TRAM, "Tram Track", "Tram Stop", "Tram Depot", {"Tramcar", "Tram Trailer"}},
    {waytype_t::MONORAIL, "Monorail Track", "Monorail Station", "Monorail Depot", {"Monorail Car"}},
    {waytype_t::MAGLEV, "Maglev Track", "Maglev Station", "Maglev Depot", {"Maglev Car"}},
    {waytype_t::NARROWGAUGE, "Narrow-Gauge Track", "Narrow-Gauge Halt", "Narrow-Gauge Depot",
     {"Narrow-Gauge Engine", "Narrow-Gauge Carriage"}},
    {waytype_t::WATER, "Canal", "Canal Quay", "Shipyard", {"Motor Ferry"}},
};
// clang-format on

/// A runway of ten squares from `west`, and a taxiway to a stand that lies two squares south of its middle.
koord build_airport(koord west) {
    // With `west` at (10, 30) the runway covers x = 10 to 19, the taxiway leaves it at (15, 30)
    // and the stand is (15, 32).
    const koord turn_off = west + koord(5, 0);
    const koord stand = turn_off + koord(0, 2);
    build_with(TOOL_WAY, "Runway", west, west + koord(9, 0));
    build_with(TOOL_WAY, "Taxiway", turn_off, stand);
    return stand;
}

service_t build_air_service(int row) {
    const koord first = build_airport({10, row});
    const koord second = build_airport({42, row});
    // The hangar has its own taxiway, which meets the first runway at x = 12, three squares west
    // of the one to the stand.
    const koord hangar(12, row + 2);
    build_with(TOOL_WAY, "Taxiway", koord(hangar.x, row), hangar);
    // Braced initialisers are evaluated from left to right, so the depot is built before the
    // stops.
    return {build_depot(hangar, "Hangar"),
            build_stop(first, "Air Terminal Stand"),
            build_stop(second, "Air Terminal Stand"),
            {"Propeller Airliner"},
            {first, second}};
}

} // namespace

depot_t* build_depot(place_t place, const std::string& name) {
    build_with(TOOL_DEPOT, name, place);
    return the_world().ground_at(place.pos)->get_depot();
}

halthandle_t build_platform(koord from, koord to, const std::string& name) {
    // The loop stops one tile short of `to`, which the return builds. With both ends equal it does
    // not run, and one tile is built. `from` must hit `to` exactly, so both have to lie on one
    // straight row.
    for (const koord step = koord_from_ribi(ribi_between(from, to)); from != to; from += step) {
        build_stop(from, name);
    }
    return build_stop(to, name);
}

convoihandle_t buy_convoy(depot_t* depot, const vehicle_names_t& vehicles) {
    const convoihandle_t cnv = depot->add_convoi();
    for (const std::string& name : vehicles) {
        const vehikel_besch_t* besch = vehikelbauer_t::get_info(name.c_str());
        // Checked before the name is used to buy; vehicles earlier in the list have been bought
        // and coupled by then.
        require(besch != nullptr, "find the vehicle " + name);
        depot->append_vehicle(cnv, depot->buy_vehicle(besch));
    }
    return cnv;
}

void add_stops(schedule_t& schedule, const stops_t& stops) {
    for (const place_t& stop : stops) {
        require(schedule.append(the_world().ground_at(stop.pos)), std::string("stop at ") + stop.pos.to_text());
    }
    // Comes after the last append, so a stop that is refused leaves the schedule unfinished.
    schedule.set_finished(true);
}

convoihandle_t start_convoy(depot_t* depot, const vehicle_names_t& vehicles, const stops_t& stops) {
    const convoihandle_t cnv = buy_convoy(depot, vehicles);
    add_stops(*cnv->create_schedule(), stops);
    require(depot->start_convoi(cnv), "start " + vehicles.front());
    return cnv;
}

void send_passengers(halthandle_t from, halthandle_t to, uint32_t amount) {
    ware_t packet(warenbauer_t::passengers, amount, to->get_init_pos());
    // Halts learn of a new schedule only as game time passes, so planning is repeated for up to
    // 300 s. Convoys move on meanwhile: a test that needs a bus at a certain place has to look for
    // it after this call.
    require(run_until([&] { return from->plan_goods_route(packet) != goods_route_t::NO_ROUTE; }, 300s),
            "find a connection for the passengers");
    from->starte_mit_route(packet);
}

bool run_until_state(convoihandle_t cnv, convoi_state_t state, std::chrono::milliseconds limit) {
    // The handle is checked first because a convoy can be sold or destroyed while the game runs;
    // such a convoy counts as not having reached the state.
    return run_until([&] { return cnv.is_bound() && cnv->get_state() == state; }, limit);
}

service_t build_service(waytype_t waytype, int row) {
    // Air has no entry in the table, as its runways, taxiways and hangar do not fit on one
    // straight way.
    if (waytype == waytype_t::AIR) {
        return build_air_service(row);
    }
    const service_kit_t* kit = std::ranges::find(SERVICE_KITS, waytype, &service_kit_t::waytype);
    // Must precede the first use of `kit`, which points past the table when the waytype has no
    // entry.
    require(kit != std::end(SERVICE_KITS), "find vehicles for that waytype");

    const koord start(8, row);
    const koord end(55, row);
    build_with(TOOL_WAY, kit->way, start, end);
    if (waytype == waytype_t::TRAM) {
        build_with(TOOL_WAYOBJ, "Tram Wire", start, end);
    }
    // The convoys' stops are the inner ends of the two platforms, x = 14 to 15 and x = 50 to 51,
    // so the distance between stops is 35 tiles.
    const koord first(15, row);
    const koord second(50, row);
    return {build_depot(start, kit->depot),
            build_platform(first + koord::west, first, kit->stop),
            build_platform(second, second + koord::east, kit->stop),
            kit->vehicles,
            {first, second}};
}
