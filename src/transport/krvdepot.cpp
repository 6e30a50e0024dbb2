/*
 * Keeps vehicles in stock, builds convoys from them and sends these out on the map. A vehicle
 * belongs either to the stock or to a convoy, and is handed over between the two by moving its
 * pointer. A convoy stays in the depot's list from its creation or arrival until it starts or is
 * taken apart. Starting it settles the schedule, finds a route and, for rail depots, reserves the
 * track ahead, in that order. What differs between the depot types comes from one table, and a
 * shared list of all depots serves the search for the next one.
 */
#include "transport/krvdepot.h"

#include "besch/vehikel_besch.h"
#include "besch/vehikelbauer.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "foundation/version.h"
#include "gui/windows.h"
#include "map/boden/grund.h"
#include "map/boden/wege/schiene.h"
#include "transport/krvconvoi.h"
#include "transport/krvline.h"
#include "transport/krvlinemgmt.h"
#include "transport/vehicle/vehikel.h"
#include "world/krvworld.h"

#include <algorithm>
#include <tuple>

namespace {

using enum ding_t::typ;

// The rail depots differ in type, name and way alone. The rest of their entry is shared, including
// the last flag, which makes may_start reserve the exit.
constexpr depot_kind_t rail_kind(ding_t::typ type_id, const char* name, waytype_t waytype) {
    return {type_id,
            name,
            waytype,
            {"Electrics_tab", "Pas_tab", "Lokomotive_tab", "Waggon_tab"},
            {24, 24},
            {-25, -28},
            convoi_t::MAX_VEHICLES,
            true};
}

// clang-format off
constexpr std::array<depot_kind_t, 8> DEPOT_KINDS{{
    rail_kind(RAIL_DEPOT, "Bahndepot", waytype_t::TRACK),
    rail_kind(TRAM_DEPOT, "Tramdepot", waytype_t::TRAM),
    rail_kind(MONORAIL_DEPOT, "Monoraildepot", waytype_t::MONORAIL),
    rail_kind(MAGLEV_DEPOT, "Maglevdepot", waytype_t::MAGLEV),
    rail_kind(NARROWGAUGE_DEPOT, "Narrowgaugedepot", waytype_t::NARROWGAUGE),
    {ROAD_DEPOT, "Strassendepot", waytype_t::ROAD,
     {"TrolleyBus_tab", "Bus_tab", "LKW_tab", "Anhaenger_tab"}, {24, 24}, {-20, -25}, 4, false},
    {SHIP_DEPOT, "Schiffdepot", waytype_t::WATER,
     {"Electrics_tab", "Ferry_tab", "Schiff_tab", "Schleppkahn_tab"}, {60, 46}, {-1, -11}, 4, false},
    {AIR_DEPOT, "Hangar", waytype_t::AIR,
     {"Electrics_tab", "Flug_tab", "aircraft_tab", "Waggon_tab"}, {36, 36}, {-10, -23}, 1, false},
}};
// clang-format on

std::vector<depot_t*> all_depots;

// Each depot keeps a reference into the table, which lives as long as the program. A type without
// an entry fails the assertion, so a new depot type needs its line there first.
const depot_kind_t& kind_of(ding_t::typ type_id) {
    const auto kind = std::ranges::find(DEPOT_KINDS, type_id, &depot_kind_t::type_id);
    KRV_ASSERT(kind != DEPOT_KINDS.end());
    return *kind;
}

/// Shows the reason why a convoy cannot leave, and answers false.
bool refuse_start(const char* text) {
    show_symbol_message(text, WINDOW_TIMED);
    return false;
}

// The log names the exact reason, while the player gets the same message for each. A finished
// schedule without stops leaves no line in the log.
bool refuse_start_without_schedule(convoihandle_t cnv) {
    constexpr const char* WHO = "depot_t::start_convoi()";
    if (!cnv.is_bound()) {
        dbg->warning(WHO, "No convoi to start!");
    } else if (!cnv->get_schedule()) {
        dbg->warning(WHO, "No schedule for convoi.");
    } else if (!cnv->get_schedule()->is_finished()) {
        dbg->warning(WHO, "Schedule is incomplete/not finished");
    }
    return refuse_start("Noch kein Fahrzeug\nmit Fahrplan\nvorhanden\n");
}

} // namespace

depot_t::depot_t(typ type_id, karte_t* welt, koord3d pos, spieler_t* owner, const haus_tile_besch_t* tile)
    : gebaeude_t(welt, pos, owner, tile), kind(kind_of(type_id)) {
    // The list holds plain pointers. Both constructors add the depot and the destructor takes it
    // out, which keeps dead depots from being found.
    all_depots.push_back(this);
}

depot_t::depot_t(typ type_id, karte_t* welt, loadsave_t& file) : gebaeude_t(welt), kind(kind_of(type_id)) {
    // Named with its class, because a virtual call in a constructor would not reach a derived
    // class anyway.
    depot_t::rdwr(file);
    if (file.get_version() < save_version(0, 88, 2)) {
        set_yoff(0);
    }
    all_depots.push_back(this);
}

depot_t::~depot_t() {
    // The window is found by the depot's address and must be gone before the depot is.
    destroy_window_by_magic(magic_of(this));
    std::erase(all_depots, this);
}

// Returns null for a way without a depot type, so the caller has to check the result.
std::unique_ptr<depot_t> depot_t::create(waytype_t waytype, karte_t* welt, koord3d pos, spieler_t* owner,
                                         const haus_tile_besch_t* tile) {
    const auto kind = std::ranges::find(DEPOT_KINDS, waytype, &depot_kind_t::waytype);
    return std::unique_ptr<depot_t>(kind != DEPOT_KINDS.end() ? new depot_t(kind->type_id, welt, pos, owner, tile)
                                                              : nullptr);
}

const std::vector<depot_t*>& depot_t::get_depot_list() {
    return all_depots;
}

// Orders depots by y, then x, then z, and returns the nearest one after the start, or before it
// when going backward. From x 5, y 2 forward, a depot at x 9, y 2 comes before one at x 1, y 3.
// The start itself is not found, and at the end the result is null without beginning again.
depot_t* depot_t::find_depot(koord3d start, typ type_id, const spieler_t* owner, bool forward) {
    const auto comes_before = [forward](koord3d a, koord3d b) {
        return forward ? std::tie(a.y, a.x, a.z) < std::tie(b.y, b.x, b.z)
                       : std::tie(a.y, a.x, a.z) > std::tie(b.y, b.x, b.z);
    };
    depot_t* best = nullptr;
    for (depot_t* depot : all_depots) {
        if (depot->get_typ() == type_id && depot->get_owner() == owner && comes_before(start, depot->get_pos()) &&
            (!best || comes_before(depot->get_pos(), best->get_pos()))) {
            best = depot;
        }
    }
    return best;
}

linehandle_t depot_t::create_line() {
    return get_owner()->get_lines().create_line(get_line_type());
}

// ---- Vehicles in stock

std::span<const vehikel_besch_t* const> depot_t::get_vehicle_type() const {
    return vehikelbauer_t::get_info(get_waytype());
}

// The new vehicle stays in stock and belongs to the depot. The returned pointer remains good when
// the list grows, since only the owning pointers move.
vehikel_t* depot_t::buy_vehicle(const vehikel_besch_t* besch) {
    return vehicles.emplace_back(vehikelbauer_t::baue(get_pos(), get_owner(), besch)).get();
}

// Moves the vehicle out before its empty place is erased, so it is not deleted with it. The
// vehicle must be in this depot's stock.
std::unique_ptr<vehikel_t> depot_t::take_from_stock(const vehikel_t* vehicle) {
    const auto place = std::ranges::find(vehicles, vehicle, &std::unique_ptr<vehikel_t>::get);
    KRV_ASSERT(place != vehicles.end());
    std::unique_ptr<vehikel_t> taken = std::move(*place);
    vehicles.erase(place);
    return taken;
}

void depot_t::sell_vehicle(vehikel_t* vehicle) {
    // Holds the vehicle until the end of the method, so its value can still be read. It is deleted
    // on return, also when there is no owner to be paid.
    const std::unique_ptr<vehikel_t> sold = take_from_stock(vehicle);
    if (spieler_t* owner = get_owner()) {
        credit_vehicle_sale(*owner, sold->calc_restwert(), get_pos().get_2d());
    }
}

// Looks for the lowest purchase month among vehicles of exactly this type. Of several from the
// same month the first in stock is taken, and without a match the result is null.
vehikel_t* depot_t::find_oldest_vehicle(const vehikel_besch_t* besch) const {
    vehikel_t* oldest = nullptr;
    for (const auto& vehicle : vehicles) {
        if (vehicle->get_besch() == besch &&
            (!oldest || vehicle->get_purchase_month() < oldest->get_purchase_month())) {
            oldest = vehicle.get();
        }
    }
    return oldest;
}

// Adds a vehicle from the stock, and makes a new convoy if none is given. If the convoy is full
// the vehicle stays in stock, so the caller cannot tell from the handle alone whether it was
// added.
convoihandle_t depot_t::append_vehicle(convoihandle_t cnv, vehikel_t* vehicle, bool infront) {
    if (!cnv.is_bound()) {
        cnv = add_convoi();
    }
    if (cnv->get_vehicle_count() < convoi_t::MAX_VEHICLES) {
        vehicle->set_pos(get_pos());
        cnv->add_vehikel(take_from_stock(vehicle), infront);
    }
    return cnv;
}

void depot_t::remove_vehicle(convoihandle_t cnv, unsigned index) {
    // Without a vehicle at this index nothing happens. Otherwise its freight is dropped before it
    // goes back to the stock.
    if (std::unique_ptr<vehikel_t> vehicle = cnv->remove_vehikel_bei(index)) {
        vehicle->discard_freight();
        vehicles.push_back(std::move(vehicle));
    }
}

// ---- Convoys

convoihandle_t depot_t::add_convoi() {
    const convoihandle_t cnv = convoi_t::create(welt, get_owner());
    cnv->set_home_depot(get_pos());
    convois.push_back(cnv);
    return cnv;
}

// Builds a convoy of the same vehicle types, taking the oldest fitting ones from the stock and
// buying what is missing. The twin also gets the original's line, or else a copy of its schedule.
convoihandle_t depot_t::copy_convoi(convoihandle_t original) {
    if (!original.is_bound()) {
        return {};
    }
    const convoihandle_t twin = add_convoi();
    twin->set_name(original->get_bare_name());
    for (const auto& model : original->get_vehicles()) {
        vehikel_t* stored = find_oldest_vehicle(model->get_besch());
        append_vehicle(twin, stored ? stored : buy_vehicle(model->get_besch()));
    }

    const schedule_t* schedule = original->get_schedule();
    if (original->get_line().is_bound()) {
        twin->set_line(original->get_line());
        // set_line chooses a stop by itself, so the original's position is set afterwards. The
        // twin has a schedule by now, because joining the line makes one if needed.
        twin->get_schedule()->set_aktuell(schedule ? schedule->get_aktuell() : 0);
    } else if (schedule) {
        twin->set_schedule(schedule->copy());
    }
    return twin;
}

// With sell the vehicles stay in the convoy and go with it. Otherwise they are first moved back to
// the stock, always from index 0, until no front vehicle is left.
bool depot_t::disassemble_convoi(convoihandle_t cnv, bool sell) {
    if (!cnv.is_bound()) {
        return false;
    }
    if (cnv->get_line().is_bound()) {
        cnv->unset_line();
        cnv->set_schedule(nullptr);
    }
    while (!sell && cnv->front()) {
        remove_vehicle(cnv, 0);
    }
    // The convoy leaves the list before it ends itself, so the depot does not keep a handle to it.
    forget_convoi(cnv);
    cnv->self_destruct();
    return true;
}

void depot_t::forget_convoi(convoihandle_t cnv) {
    std::erase(convois, cnv);
}

// Ends the editing of a schedule when the convoy is about to start. If the stops then no longer
// match the line's, the convoy leaves the line and keeps its own. The convoy must have a schedule.
void depot_t::finish_schedule_of(convoi_t& cnv) {
    schedule_t& schedule = *cnv.get_schedule();
    destroy_window_by_magic(magic_of(&schedule));
    schedule.cleanup();
    schedule.set_finished(true);
    if (cnv.get_line().is_bound() && !cnv.get_line()->get_schedule()->matches(welt, &schedule)) {
        cnv.unset_line();
    }
}

bool depot_t::start_convoi(convoihandle_t cnv) {
    if (cnv.is_bound()) {
        // The pending line may give the convoy its first schedule or new stops, so this comes
        // before the schedule is fetched.
        cnv->apply_line_update();
    }
    schedule_t* schedule = cnv.is_bound() ? cnv->get_schedule() : nullptr;
    if (schedule && !schedule->is_finished()) {
        finish_schedule_of(*cnv);
    }
    // Tested after the schedule was finished, since the cleanup may have changed its stops.
    if (!schedule || schedule->empty()) {
        return refuse_start_without_schedule(cnv);
    }

    // The convoy is already here, so it starts for the following stop.
    if (schedule->get_current_entry().pos == get_pos()) {
        schedule->advance();
    }
    if (cnv->get_sum_power() == 0 || !cnv->is_coupling_valid()) {
        return refuse_start("Diese Zusammenstellung kann nicht fahren!\n");
    }
    // Writes the route into the convoy itself, where may_start reads it to reserve the track.
    if (!cnv->front()->calc_route(get_pos(), schedule->get_current_entry().pos, speed_to_kmh(cnv->get_min_top_speed()),
                                  cnv->get_route())) {
        return refuse_start(translator::format("Vehicle %s can't find a route!", cnv->get_name()).c_str());
    }
    // The last test on purpose: it reserves track, and a later refusal would leave that track
    // blocked.
    if (!may_start(cnv)) {
        return refuse_start("Blockstrecke ist\nbelegt\n");
    }
    welt->register_sync_object(cnv.get());
    cnv->start();
    // From here on the convoy is on its way and no longer belongs to the depot's list.
    forget_convoi(cnv);
    return true;
}

// Despite the question in its name it changes the map: on true the track for the whole convoy is
// reserved, on false nothing from this call stays reserved. Depots that reserve no exit answer
// true at once.
bool depot_t::may_start(convoihandle_t cnv) const {
    if (!kind.reserves_exit) {
        return true;
    }
    const route_t& route = cnv->get_route();
    const auto track_at = [&](uint32_t index) {
        const grund_t* ground = welt->ground_at(route[index]);
        return ground ? as_track(ground->get_way(cnv->front()->get_waytype())) : nullptr;
    };

    // The route begins in the depot.
    const auto length = std::clamp<uint32_t>(cnv->get_tile_length(), 1, route.get_count());
    for (uint32_t i = 0; i < length; ++i) {
        schiene_t* track = track_at(i);
        if (!track) {
            dbg->warning("waggon_t::is_next_block_free()", "invalid route");
        }
        if (!track || !track->reserve(cnv, route.direction_through(i))) {
            // Gives back the tiles before the one that failed. After a failure at index 2 these
            // are 1 and 0, which are known to have track. The unsigned counter wraps around at the
            // end, so the return must follow directly.
            while (i-- > 0) {
                track_at(i)->unreserve(cnv);
            }
            return false;
        }
    }
    return true;
}

// Takes in a convoy. With fpl_adjust it also empties the vehicles, takes away their position on
// the map and strikes this depot from the schedule. Without it the convoy is just added to the
// list.
void depot_t::receive_convoi(convoihandle_t cnv, bool fpl_adjust) {
    if (fpl_adjust) {
        for (const auto& vehicle : cnv->get_vehicles()) {
            vehicle->discard_freight();
            vehicle->set_pos(koord3d::invalid);
        }
        cnv->set_erstes_letzes();
        // The freight is gone, so the loading level has to be worked out again.
        cnv->calc_loading();

        schedule_t& schedule = *cnv->get_schedule();
        const auto stops = schedule.get_entries();
        // The visit is done, so the first stop at this depot is removed; otherwise the convoy
        // would be sent here again. Without such a stop the schedule stays as it is.
        if (const auto here = std::ranges::find(stops, get_pos(), &schedule_entry_t::pos); here != stops.end()) {
            schedule.set_aktuell(static_cast<unsigned>(here - stops.begin()));
            schedule.remove_current();
            cnv->apply_schedule();
        }
    }
    cnv->set_home_depot(get_pos());
    convois.push_back(cnv);
    refresh_depot_window(this);
}

// ---- As a map object

const char* depot_t::is_removable(const spieler_t* player) const {
    if (player != get_owner() && player != welt->get_public_player()) {
        return "Das Feld gehoert\neinem anderen Spieler\n";
    }
    // Convoys without vehicles do not stand in the way, but a single vehicle in stock or in a
    // convoy does.
    if (!vehicles.empty() || std::ranges::any_of(convois, [](convoihandle_t cnv) { return cnv->front() != nullptr; })) {
        return "There are still vehicles\nstored in this depot!\n";
    }
    return nullptr;
}

void depot_t::zeige_info() {
    open_depot_window(this);
}

void depot_t::rdwr(loadsave_t& file) {
    gebaeude_t::rdwr(file);
    if (file.is_loading()) {
        vehikel_laden(file);
        return;
    }
    // Saving writes a single list of vehicles, which versions before this one would not
    // understand, as they expect two.
    KRV_ASSERT(file.get_version() >= save_version(0, 81, 33));
    auto count = static_cast<int32_t>(vehicles.size());
    file.rdwr_i32(count);
    for (const auto& vehicle : vehicles) {
        file.wr_obj_type(to_underlying(vehicle->get_typ()));
        vehicle->rdwr_from_convoi(file);
    }
}

void depot_t::vehikel_laden(loadsave_t& file) {
    load_vehicle_list(file);
    // The oldest games kept engines and wagons apart.
    if (file.get_version() < save_version(0, 81, 33)) {
        load_vehicle_list(file);
    }
}

// Reads a count and then that many vehicles, and may be called twice for the same depot. Each
// vehicle goes to the front of the stock, so the order is the reverse of the file's.
void depot_t::load_vehicle_list(loadsave_t& file) {
    constexpr const char* WHO = "depot_t::vehikel_laden()";
    int32_t count = 0;
    file.rdwr_i32(count);
    for (int32_t i = 0; i < count; ++i) {
        const int type = file.rd_obj_type();
        // A vehicle in stock has no place in a convoy, so it is loaded as neither the first nor
        // the last.
        std::unique_ptr<vehikel_t> vehicle = vehikel_t::load(type, welt, file, false, false);
        if (!vehicle) {
            dbg->fatal(WHO, "invalid vehicle type $%X", type);
        }
        if (vehicle->get_besch()) {
            vehicles.insert(vehicles.begin(), std::move(vehicle));
        } else {
            // The vehicle's data has been read already, so the rest of the list can still be
            // loaded without it.
            dbg->error(WHO, "vehicle has no besch => ignored");
        }
    }
}
