#pragma once

// Running vehicles as a player would, through depots and schedules. The names are those of the starter set.
// Like the other verbs that set a scene, these throw when the game refuses.

#include <string>
#include <vector>

#include "economy/krvhalt.h"
#include "support/play.h"
#include "transport/krvconvoi.h"
#include "transport/krvdepot.h"
#include "transport/vehicle/vehikel.h"

using vehicle_names_t = std::vector<std::string>;
using stops_t = std::vector<place_t>;

depot_t* build_depot(place_t place, const std::string& name = "Road Depot");
/// A straight row of stop tiles, both ends included.
halthandle_t build_platform(koord from, koord to, const std::string& name = "Platform");
/// A signal that trains may pass in both directions.
inline void build_signal(place_t place, const std::string& name = "Signal") {
    build_with(TOOL_ROADSIGN, name, place);
}

/// Buys and couples the vehicles. The convoy stays in the depot.
convoihandle_t buy_convoy(depot_t* depot, const vehicle_names_t& vehicles);
/// Appends the stops and marks the schedule finished.
void add_stops(schedule_t& schedule, const stops_t& stops);
/// Buys a convoy, gives it a schedule and sends it out.
convoihandle_t start_convoy(depot_t* depot, const vehicle_names_t& vehicles, const stops_t& stops);

inline convoihandle_t start_bus(depot_t* depot, const stops_t& stops) {
    return start_convoy(depot, {"Motor Bus"}, stops);
}
inline convoihandle_t start_train(depot_t* depot, const stops_t& stops) {
    return start_convoy(depot, {"Diesel Shunter", "Steel Carriage", "Steel Carriage"}, stops);
}

/// Puts passengers for `to` on the platform of `from`, once the halts have learnt of the schedule that links them.
void send_passengers(halthandle_t from, halthandle_t to, uint32_t amount);

/// False when the convoy has not reached that state within `limit` of game time.
bool run_until_state(convoihandle_t cnv, convoi_state_t state, std::chrono::milliseconds limit = 300s);

/// A passenger service between two halts.
struct service_t {
    depot_t* depot;
    halthandle_t first;
    halthandle_t second;
    vehicle_names_t vehicles;
    stops_t stops;

    convoihandle_t start() const { return start_convoy(depot, vehicles, stops); }
};

/// Builds the ways, two halts and a depot on the flat squares from (8, `row`) to (55, `row`). Airports need the two
/// rows south of it too, and four on either side to circle over.
service_t build_service(waytype_t waytype, int row);
