/*
 * Gives computer players what they need to run a network: tests for routes and connections, tools
 * that change the map, and convoys to buy and start. Failure is answered with false, 0, null, an
 * invalid position or an unbound handle, so callers must test before going on. A service is put
 * together in a fixed order: stops on the ground, a schedule over them, a line from that schedule
 * and then convoys launched into the line.
 */
#include "economy/player/ai.h"

#include <algorithm>

#include "besch/haus_besch.h"
#include "besch/vehikel_besch.h"
#include "besch/vehikelbauer.h"
#include "besch/weg_besch.h"
#include "construction/bauer/brueckenbauer.h"
#include "construction/bauer/hausbauer.h"
#include "construction/bauer/station_layout.h"
#include "construction/bauer/tunnelbauer.h"
#include "construction/bauer/wegbauer.h"
#include "construction/tools/krvmenu.h"
#include "construction/tools/krvwerkz.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "foundation/utils/random.h"
#include "map/boden/grund.h"
#include "map/dings/gebaeude.h"
#include "transport/krvconvoi.h"
#include "transport/krvline.h"
#include "transport/krvlinemgmt.h"
#include "transport/vehicle/automobil.h"
#include "transport/vehicle/schiff.h"
#include "world/interrupt.h"
#include "world/krvworld.h"

namespace {

constexpr uint32_t MAX_ROAD_COST = 10000;
// A planned route with a smaller count is treated by build_way as not found, and nothing is built.
constexpr uint32_t MIN_WAY_LENGTH = 3;
/// An existing road serves when it is less than this many times as long as the distance.
constexpr uint32_t TOLERATED_DETOUR = 2;

constexpr int STOP_DRAWS = 8;

constexpr uint16_t PROBE_CAR_SPEED = 25;
constexpr uint16_t PROBE_SHIP_SPEED = 500;

/// Lets a vehicle that is never bought nor put on the map search a route.
template <class Vehicle>
uint32_t probe_route(spieler_t* player, waytype_t waytype, uint16_t speed, koord3d start, koord3d end) {
    // Declared before the probe, which is given its address, so that it is destroyed after the
    // probe.
    const vehikel_besch_t placeholder(waytype, speed);
    Vehicle probe(start, &placeholder, player);
    probe.set_flag(ding_t::NOT_ON_MAP);
    route_t route;
    return route.calc_route(player->get_welt(), start, end, probe, 0) ? route.get_count() : 0;
}

} // namespace

void ai_t::notify_convoy_stuck(convoihandle_t cnv, koord3d pos) {
    // A computer player gives up a convoy that has no route. For the active player, and for
    // convoys stuck for another reason, the common handling applies.
    if (this != welt->get_active_player() && cnv->has_no_route()) {
        cnv->self_destruct();
    } else {
        spieler_t::notify_convoy_stuck(cnv, pos);
    }
}

bool ai_t::halts_link_positions(koord start, koord end, const ware_besch_t* good) const {
    const planquadrat_t* square = welt->tile_at(start);
    // The search answers at once for a halt that covers both squares, and when none covers the end.
    return square != nullptr && std::ranges::any_of(square->get_haltlist(), [&](halthandle_t halt) {
               // This packet of one unit only puts the question and is thrown away afterwards. One
               // halt that finds a route is enough.
               ware_t packet(good, 1, end);
               return halt->plan_goods_route(packet) != goods_route_t::NO_ROUTE;
           });
}

// ---- Tools

const char* ai_t::work_general_tool(general_tool_t tool, koord pos, const std::string& parameter) {
    werkzeug_t& shared_tool = *werkzeug_t::general_tools[tool];
    const parameter_loan_t loan(shared_tool, parameter);
    return shared_tool.work(welt, this, surface_pos(pos));
}

bool ai_t::call_general_tool(general_tool_t tool, koord pos, const std::string& parameter) {
    const char* error = work_general_tool(tool, pos, parameter);
    // Null means success. An empty text is a refusal without a reason and any other text is the
    // reason; both are logged and count as failure.
    if (error != nullptr && *error == '\0') {
        dbg->message("ai_t::call_general_tool()", "not succesful for tool %i at (%s)", tool, pos.to_text());
    } else if (error != nullptr) {
        dbg->message("ai_t::call_general_tool()", "failed for tool %i at (%s) because of \"%s\"", tool, pos.to_text(),
                     error);
    }
    return error == nullptr;
}

bool ai_t::drag_general_tool(general_tool_t tool, koord3d start, koord3d end, const std::string& parameter) {
    // A tool of its own, since the user may be half way through a drag with the shared one.
    const std::unique_ptr<werkzeug_t> own_tool = create_general_tool(tool);
    own_tool->set_parameter(parameter);
    if (!own_tool->init(welt, this)) {
        return false;
    }
    // The first click answers the same whether it was taken or not; a refused one makes the second fail.
    own_tool->work(welt, this, start);
    const bool done = own_tool->work(welt, this, end) == nullptr;
    // Runs whether or not the second click worked, which is why the outcome is put aside first.
    own_tool->exit(welt, this);
    return done;
}

bool ai_t::remove_way_between(koord3d start, koord3d end, waytype_t waytype) {
    return drag_general_tool(TOOL_WAY_REMOVER, start, end, std::to_string(to_underlying(waytype)));
}

const haus_besch_t* ai_t::pick_stop(waytype_t waytype, uint8_t enables) const {
    // A terminus fits only on a dead end, so it is taken only when the pak set seems to have nothing else.
    const haus_besch_t* stop = nullptr;
    // Draws up to eight times while there is no stop or only a terminus, known by its number of
    // layouts. The last draw is kept whatever it is, so the result may be a terminus or null.
    for (int i = 0; i < STOP_DRAWS && (stop == nullptr || stop->get_layouts() == ROTATION_LAYOUTS); ++i) {
        stop = hausbauer_t::pick_random_station(building_subtype_t::STOP, waytype, get_date(), enables);
    }
    return stop;
}

const haus_besch_t* ai_t::pick_harbour(uint8_t enables) const {
    return hausbauer_t::pick_random_station(building_subtype_t::HARBOUR, waytype_t::WATER, get_date(), enables);
}

// A null station is refused here, so the result of pick_stop or pick_harbour can be passed on
// directly.
bool ai_t::build_station(const haus_besch_t* station, koord pos) {
    // The tool also reports success on a tunnel mouth, where it builds nothing.
    return station != nullptr && call_general_tool(TOOL_STATION, pos, station->get_name()) &&
           usable_halt_at(pos).is_bound();
}

// ---- The headquarters

koord ai_t::find_headquarter_site(const haus_besch_t* besch) const {
    const grund_t* old_ground = welt->top_ground_at(get_hq_pos());
    const gebaeude_t* old_building = old_ground != nullptr ? old_ground->find<gebaeude_t>() : nullptr;
    if (old_building != nullptr && old_building->get_besch()->get_groesse() == besch->get_groesse()) {
        // A building of the same size goes exactly where the old one stands. The offset leads back
        // to its first square: (12,7) on a tile with offset (1,0) gives (11,7).
        return get_hq_pos() - old_building->get_tile()->get_offset();
    }

    // The search starts from the town nearest to the player's first halt. A player without halts
    // gets no site.
    const stadt_t* town = get_halts().empty() ? nullptr : welt->find_nearest_city(get_halts().front()->get_init_pos());
    if (town == nullptr) {
        return koord::invalid;
    }
    // The tool turns the building itself when only that fits.
    bool turned = false;
    return ai_bauplatz_mit_strasse_sucher_t(welt).find_site(town->get_pos(), besch->get_groesse().x,
                                                            besch->get_groesse().y, besch->get_allowed_climates(),
                                                            besch->get_layouts() > 1 ? &turned : nullptr);
}

bool ai_t::built_update_headquarter() {
    const haus_besch_t* besch = wkz_headquarter_t::headquarter_description_for(this);
    if (besch == nullptr) {
        return false;
    }
    const einstellungen_t& settings = welt->get_settings();
    const money_t cost = settings.cost_multiply_headquarter * besch->get_total_level();
    // The cost is added, so it counts as a negative amount, and more than the starting money must
    // remain. With 300000 in cash, a cost of -50000 and starting money of 200000, 250000 is left
    // and building goes on.
    if (get_cash() + cost <= settings.starting_money) {
        return false;
    }

    const koord site = find_headquarter_site(besch);
    const char* error = site.is_valid() ? work_general_tool(TOOL_HEADQUARTER, site, "") : "(null)";
    if (error == nullptr) {
        post_news(translator::format("%s s\nheadquarter now\nat (%i,%i).", get_name(), site.x, site.y), site,
                  besch->get_tile(0)->get_background(0, 0, 0));
    } else {
        dbg->warning("ai_t::built_update_headquarter()", "HQ failed with : %s", error);
    }
    if (!site.is_valid()) {
        set_headquarter(0, koord::invalid);
    }
    // Says whether a site was found. A refusal by the tool is logged above and does not change the
    // result.
    return site.is_valid();
}

// ---- Builders

const weg_besch_t* ai_t::find_way(waytype_t waytype, uint32_t speed, system_type_t system) const {
    return wegbauer_t::find_way_desc(waytype, speed, get_date(), system);
}

// The speed chooses the tunnel and the bridge, while the road is given by the caller. Without
// bridges the builder gets null in their place.
wegbauer_t ai_t::make_road_builder(const weg_besch_t* road, uint32_t speed, bool with_bridges) {
    wegbauer_t builder(welt, this);
    builder.route_fuer(wegbauer_t::ROAD, road, tunnelbauer_t::find_tunnel_desc(waytype_t::ROAD, speed, get_date()),
                       with_bridges ? brueckenbauer_t::find_bridge_desc(waytype_t::ROAD, speed, get_date()) : nullptr);
    builder.set_no_speed_downgrade(true);
    builder.set_spare_city_roads(true);
    builder.set_maximum(MAX_ROAD_COST);
    return builder;
}

bool ai_t::build_way(wegbauer_t& builder, koord from, koord to) const {
    frame_interrupt_check();
    builder.calc_route(surface_pos(from), surface_pos(to));
    if (builder.get_count() < MIN_WAY_LENGTH) {
        return false;
    }
    builder.build();
    return true;
}

uint32_t ai_t::route_length(waytype_t waytype, koord3d start, koord3d end) {
    // Ships have a vehicle class of their own. All other waytypes are searched with a road vehicle
    // class whose placeholder carries the waytype.
    return waytype == waytype_t::WATER ? probe_route<schiff_t>(this, waytype, PROBE_SHIP_SPEED, start, end)
                                       : probe_route<automobil_t>(this, waytype, PROBE_CAR_SPEED, start, end);
}

bool ai_t::level_place(koord pos) {
    const grund_t* gr = welt->top_ground_at(pos);
    // A flat square passes without work. A sloped one is levelled at its own height, which can
    // fail.
    return gr != nullptr && (gr->get_slope() == SLOPE_FLAT || welt->level_tile(pos, gr->get_height(), this));
}

bool ai_t::build_road_between(koord place1, koord size1, koord place2, koord size2, const weg_besch_t* road) {
    if (road == nullptr) {
        return false;
    }
    remove_plan_markers(place1, size1);
    remove_plan_markers(place2, size2);
    if (!level_place(place1) || !level_place(place2)) {
        return false;
    }
    const uint32_t existing = route_length(waytype_t::ROAD, surface_pos(place1), surface_pos(place2));
    // A length of 0 means no route and must not pass as a short one. At a distance of 10, an
    // existing road with a count of 19 serves, while 20 leads to a new one.
    if (existing > 0 && existing < TOLERATED_DETOUR * koord::manhattan_distance(place1, place2)) {
        return true;
    }
    wegbauer_t builder = make_road_builder(road, road->get_topspeed());
    return build_way(builder, place1, place2);
}

// ---- Convoys

std::unique_ptr<schedule_t> ai_t::make_schedule(line_type_t type, std::initializer_list<stop_t> stops,
                                                unsigned current) const {
    auto schedule = std::make_unique<schedule_t>(type);
    for (const stop_t& stop : stops) {
        // Asking first keeps the schedule's complaint off the user's screen.
        const grund_t* gr = welt->top_ground_at(stop.pos);
        // One unsuitable stop fails the whole schedule, and the part made so far is freed with its
        // pointer.
        if (gr == nullptr || !schedule->is_stop_allowed(gr)) {
            return nullptr;
        }
        schedule->append(gr, stop.minimum_load);
    }
    // Comes after the loop, since it selects one of the stops appended there.
    schedule->set_aktuell(current);
    schedule->set_finished(true);
    return schedule;
}

linehandle_t ai_t::make_line(const schedule_t& schedule) {
    const linehandle_t line = get_lines().create_line(schedule.get_type());
    line->set_schedule(schedule);
    return line;
}

convoihandle_t ai_t::buy_convoy(vehicle_list_t vehicles, koord3d pos) {
    if (convoihandle_t::is_exhausted()) {
        return {};
    }
    const convoihandle_t cnv = convoi_t::create(welt, this);
    // The first vehicle names the convoy, so the list must not be empty. Vehicles beyond
    // MAX_VEHICLES are left out without a message.
    cnv->set_name(vehicles.front()->get_name());
    for (const vehikel_besch_t* besch : vehicles.first(std::min<size_t>(vehicles.size(), convoi_t::MAX_VEHICLES))) {
        cnv->add_vehikel(vehikelbauer_t::baue(pos, this, besch));
    }
    return cnv;
}

void ai_t::start_convoy(convoihandle_t cnv) const {
    welt->register_sync_object(cnv.get());
    cnv->start();
}

bool ai_t::launch_convoys(linehandle_t line, vehicle_list_t vehicles, koord3d pos, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const convoihandle_t cnv = buy_convoy(vehicles, pos);
        if (!cnv.is_bound()) {
            // Convoys started in earlier rounds keep running, so false means fewer than count and
            // not none.
            return false;
        }
        // Done before the start, because buy_convoy gives the convoy no schedule.
        cnv->set_line(line);
        start_convoy(cnv);
    }
    return true;
}

// ---- Small helpers

koord3d ai_t::surface_pos(koord pos) const {
    const grund_t* gr = welt->top_ground_at(pos);
    return gr != nullptr ? gr->get_pos() : koord3d::invalid;
}

halthandle_t ai_t::usable_halt_at(koord pos) const {
    return haltestelle_t::halt_at(welt, pos, this);
}

uint16_t ai_t::get_date() const {
    return welt->get_timeline_month();
}

int ai_t::get_coverage() const {
    return welt->get_settings().station_coverage;
}

void ai_t::post_news(const std::string& text, koord pos, image_id_t image) const {
    welt->get_news().post_message(message_t::NEWS_COMPETITOR, text, pos, get_message_color(), image);
}

image_id_t ai_t::picture_of(const vehikel_besch_t* vehicle) {
    return vehicle != nullptr ? vehicle->get_picture() : NO_IMAGE;
}

int32_t ai_t::step_due_in(int32_t least, int32_t spread) const {
    // A negative spread counts as 0, which leaves a wait of just the least number of steps.
    const uint32_t wait = least + random_below(std::max(spread, 0));
    return static_cast<int32_t>(welt->get_step_count() + wait);
}

void ai_t::rdwr_step_due(loadsave_t& file, int32_t& due) const {
    const auto now = static_cast<uint32_t>(welt->get_step_count());
    // The steps left are stored instead of the due step, so the wait stays right when the step
    // counter differs after loading. Due at 1300 and saved at step 1000, it writes 300; loaded at
    // step 20, it gives 320. Unsigned wrapping carries a due step already past in the same way.
    uint32_t steps_left = due - now;
    file.rdwr_i32(steps_left);
    due = static_cast<int32_t>(now + steps_left);
}

void ai_t::rdwr_factory(loadsave_t& file, const fabrik_t*& factory) const {
    // The file knows a factory by its position, with the invalid one for none. Loading looks the
    // position up, so the factories must be in the world before this runs.
    koord3d pos = file.is_saving() && factory != nullptr ? factory->get_pos() : koord3d::invalid;
    pos.rdwr(file);
    if (file.is_loading()) {
        factory = fabrik_t::get_fab(welt, pos.get_2d());
    }
}
