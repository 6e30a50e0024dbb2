/*
 * Builds a crowded world with the same tools that a player has, at fixed places, so that each run
 * starts from the same layout. Services fill the upper rows, one row for each waytype, while the
 * town, the industry and the building works lie below them. new_busy_world() lays out everything
 * first, then adds the computer players and lets time pass, so the result is a world in motion.
 * Many steps rely on what an earlier one has built.
 */
#include "broken/busy_world.h"

#include "economy/player/spieler.h"
#include "gui/windows.h"
#include "support/traffic.h"
#include "transport/krvline.h"

namespace {

// Must hold the fixed places below, which reach x = 51 and y = 42.
constexpr koord SIZE{58, 46};

void start_services() {
    using enum waytype_t;
    std::vector<service_t> services;
    // The tram keeps its distance, or it would be laid along the railway.
    const std::pair<waytype_t, int> rows[] = {{ROAD, 3},         {TRACK, 5},  {MONORAIL, 9}, {MAGLEV, 11},
                                              {NARROWGAUGE, 13}, {WATER, 15}, {AIR, 17},     {TRAM, 21}};
    for (const auto& [waytype, row] : rows) {
        services.push_back(build_service(waytype, row));
    }
    // Row 5 is the railway, which also gets both signals. The signs go to the road in row 3.
    build_with(TOOL_WAYOBJ, "Overhead Line", {9, 5}, {20, 5});
    build_signal({25, 5});
    build_signal({40, 5}, "Choose Signal");
    build_with(TOOL_ROADSIGN, "Minimum Speed Sign", {25, 3});
    // This road crosses the bus road at {30, 3}, which gives the traffic light its junction, and
    // the railway at {30, 5}.
    build_road({30, 2}, {30, 6});
    build_with(TOOL_ROADSIGN, "Traffic Light", {30, 3});

    for (const service_t& service : services) {
        service.start();
    }
    const service_t& buses = services.front();
    const linehandle_t line = buses.depot->create_line();
    add_stops(*line->get_schedule(), buses.stops);
    const convoihandle_t line_bus = buy_convoy(buses.depot, buses.vehicles);
    line_bus->set_line(line);
    buses.depot->start_convoi(line_bus);

    // These stay in the depot: a convoy, and a vehicle on its own.
    const convoihandle_t spare = buy_convoy(buses.depot, buses.vehicles);
    buses.depot->buy_vehicle(spare->front()->get_besch());

    for (const service_t& service : services) {
        send_passengers(service.first, service.second, 200);
        send_passengers(service.second, service.first, 20);
    }
}

void build_industry() {
    build_with(TOOL_BUILD_FACTORY, "10100,Coal Mine", {30, 25});
    build_with(TOOL_BUILD_FACTORY, "10100,Coal Power Plant", {42, 25});
    build_with(TOOL_BUILD_FACTORY, "10100,Grain Farm", {51, 28});
    build_with(TOOL_LINK_FACTORY, "", {42, 25}, {30, 25});
    // Each transformer stands right beside its factory, in row 24, and the power line in row 23
    // joins the two.
    build_with(TOOL_TRANSFORMER, "", {30, 24});
    build_with(TOOL_TRANSFORMER, "", {42, 24});
    build_with(TOOL_WAY, "Power Line", {30, 23}, {42, 23});
}

void build_works() {
    // Raises a small ridge. Tile {33, 40} becomes its western slope, where the track ends and the
    // tunnel starts.
    for (int x = 34; x <= 36; ++x) {
        the_world().raise_grid_point({x, 40});
        the_world().raise_grid_point({x, 41});
    }
    build_track({30, 40}, {33, 40});
    build_with(TOOL_TUNNEL, "Rail Tunnel", {33, 40});

    // The roads leave x = 43 to 46 free for the bridge.
    build_road({40, 40}, {42, 40});
    build_road({47, 40}, {49, 40});
    build_with(TOOL_BRIDGE, "Stone Road Bridge", {42, 40});
    build_with(TOOL_WAY, "Elevated Monorail", {40, 42}, {44, 42});
    build_with(TOOL_HEADQUARTER, "", {30, 35});
    use_tool(TOOL_MARKER, {35, 35});
    build_with(TOOL_FOREST, "", {38, 34}, {41, 37});
}

} // namespace

void new_busy_world() {
    reset_game();
    einstellungen_t settings = empty_map_settings(SIZE.x, SIZE.y);
    settings.starting_money = 100 * -settings.cost_found_city;
    settings.citycar_level = 16;
    new_flat_world(settings);
    karte_t& welt = the_world();

    build_with(TOOL_ADD_CITY, "", {14, 33});
    build_industry();
    build_works();
    start_services();
    for (const auto& [slot, type] : {std::pair(2, player_type_t::GOODS_AI), {3, player_type_t::PASSENGER_AI}}) {
        welt.new_spieler(slot, type);
        welt.get_player(slot)->enable_ai(true);
    }
    welt.advance_months(1);
    run_for(25s);
    build_with(TOOL_ADD_CITYCAR, "", {27, 3});

    destroy_all_windows();
    welt.set_view_position(SIZE / 2, FLAT_HEIGHT);
    // Zooms out until there is no further step.
    while (step_zoom(false)) {
    }
    draw_frame();
}
