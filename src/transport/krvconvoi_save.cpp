// The convoy's record in saved games, and the repairs once the whole world is loaded.

#include "transport/krvconvoi.h"

#include "besch/vehikel_besch.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/utils/format.h"
#include "foundation/utils/log.h"
#include "foundation/version.h"
#include "transport/krvline.h"
#include "transport/krvlinemgmt.h"
#include "transport/vehicle/waggon.h"
#include "world/krvworld.h"

#include <algorithm>

using enum convoi_state_t;

namespace {

constexpr const char* WHO_LOADS = "convoi_t::convoi_t()";
constexpr const char* WHO_FINISHES = "convoi_t::laden_abschliessen";

constexpr int32_t MAX_WAIT_LOCK_MS = 60000;
// Keeps the lower 16 bits of the saved distance, so 70000 becomes 4464.
constexpr int32_t SAVED_DISTANCE_MASK = 0xFFFF;
// A real delay is never below 0, so -1 is free to mean that no departure is set.
constexpr int32_t NO_DEPARTURE_DELAY = -1;

/// Old games saved monorails as ordinary rail vehicles.
bool is_disguised_monorail(const vehikel_t& vehicle) {
    return vehicle.get_typ() == ding_t::typ::RAIL_VEHICLE && vehicle.get_besch()->get_waytype() == waytype_t::MONORAIL;
}

} // namespace

// Saves and loads with the same calls, so their order is the file format and every new field needs
// a version check. The order also serves loading: the vehicles need the state from rdwr_motion,
// and the schedule is made by the front vehicle.
void convoi_t::rdwr(loadsave_t& file) {
    const uint32_t version = file.get_version();
    if (file.is_saving() && version < save_version(0, 101, 0)) {
        file.wr_obj_id("Convoi");
    }
    const xml_tag_t tag(file, "convoi_t");

    if (file.is_saving()) {
        // With its old schedule the convoy would not find its line again.
        apply_line_update();
        line_id = line.is_bound() ? line->get_id() : INVALID_LINE_ID;
    }
    if (version < save_version(0, 88, 3)) {
        file.rdwr_i32(line_id);
    } else {
        file.rdwr_i16(line_id);
    }
    // While loading, the list is still empty and the count comes from the file. It has to be kept
    // until load_vehicles needs it, after the motion, the route and the name.
    auto vehicle_count = static_cast<uint8_t>(vehicles.size());
    file.rdwr_i32(vehicle_count);
    rdwr_motion(file);
    route.rdwr(file);

    std::string bare_name = get_bare_name();
    file.rdwr_str(bare_name, MAX_NAME_LENGTH + 2);
    if (file.is_loading()) {
        set_name(bare_name.c_str());
        load_vehicles(file, vehicle_count);
    } else {
        save_vehicles(file);
    }
    rdwr_schedule(file);
    rdwr_history(file);
    rdwr_stop_data(file);
    rdwr_overtaking(file);
    if (version >= save_version(0, 102, 1)) {
        file.rdwr_bool(no_load);
        file.rdwr_bool(withdraw);
    }
}

void convoi_t::rdwr_motion(loadsave_t& file) {
    if (file.get_version() < save_version(0, 99, 14)) {
        file.skip_i32();
    }
    file.rdwr_i32(wait_lock);
    // The bound holds for saving as well as loading, so a runaway value does not get into a new
    // file.
    if (wait_lock > MAX_WAIT_LOCK_MS) {
        dbg->warning("convoi_t::sync_prepre", "Convoi %d: wait lock out of bounds: wait_lock = %d, setting to 60000",
                     self.get_id(), wait_lock);
        wait_lock = MAX_WAIT_LOCK_MS;
    }
    // A field of the format without a use: false is written, and what is read is dropped. It must
    // stay, or everything after it would shift.
    bool dummy = false;
    file.rdwr_bool(dummy);

    uint8_t owner_number = welt->sp2num(owner);
    file.rdwr_i32(owner_number);
    // The remainder keeps the number within the player slots, whatever the file holds. An empty
    // slot still ends the loading.
    owner = welt->get_player(owner_number % PLAYER_SLOTS);
    if (!owner) {
        dbg->fatal(WHO_LOADS, "Savegame file mangled (a convoy of player %i)!", owner_number);
    }

    file.rdwr_i32(akt_speed, -SPEED_UNLIMITED, SPEED_UNLIMITED);
    file.rdwr_i32(akt_speed_soll, -SPEED_UNLIMITED, SPEED_UNLIMITED);
    file.rdwr_i32(sp_soll);
    if (file.is_loading()) {
        // A negative distance becomes 0 before the mask, which would otherwise turn it into a
        // large positive one.
        sp_soll = std::max(sp_soll, 0) & SAVED_DISTANCE_MASK;
    }
    file.rdwr_i32(state);
    file.rdwr_i32(alte_richtung);
    if (file.get_version() <= save_version(0, 89, 3)) {
        file.skip_i32();
    }
}

void convoi_t::save_vehicles(loadsave_t& file) {
    for (const auto& vehicle : vehicles) {
        file.wr_obj_type(to_underlying(vehicle->get_typ()));
        vehicle->rdwr_from_convoi(file);
    }
}

// Reads the vehicles one by one and puts them on the map, unless the convoy is in a depot. The
// state must have been read before.
void convoi_t::load_vehicles(loadsave_t& file, unsigned count) {
    if (count > MAX_VEHICLES) {
        dbg->fatal(WHO_LOADS, "Too many vehicles (%u) in a convoy", count);
    }
    bool is_old_monorail = false;
    for (unsigned i = 0; i < count; ++i) {
        const int saved_type = file.rd_obj_type();
        // Once the first vehicle has turned out to be a monorail, the others are loaded as
        // monorails from the start, whatever type was saved.
        const int type = is_old_monorail ? to_underlying(ding_t::typ::MONORAIL_VEHICLE) : saved_type;
        // The list decides which vehicle is loaded as the first. If the first one in the file is
        // dropped below, the next one takes its place.
        std::unique_ptr<vehikel_t> vehicle = vehikel_t::load(type, welt, file, vehicles.empty(), i + 1 == count);
        if (!vehicle) {
            dbg->fatal(WHO_LOADS, "Can't load vehicle type %d", type);
        }
        // Older files hold a position after each vehicle. It is read and dropped to get to the
        // next one.
        if (file.get_version() < save_version(0, 99, 4)) {
            koord3d().rdwr(file);
        }
        if (!vehicle->get_besch()) {
            dbg->error(WHO_LOADS, "Can't load vehicle and no replacement found!");
            // The vehicle's data has been read in full by now, so the next one can follow even
            // though this one is left out.
            continue;
        }
        if (vehicles.empty() && is_disguised_monorail(*vehicle)) {
            is_old_monorail = true;
            vehicle =
                std::make_unique<monorail_waggon_t>(vehicle->get_pos(), vehicle->get_besch(), vehicle->get_owner());
            // The new vehicle does not know its place on the route.
            request_new_route();
        }
        put_loaded_vehicle_on_map(*vehicle);
        vehicles.push_back(std::move(vehicle));
    }
    recalc_vehicle_sums();
}

// Sets a vehicle on its saved tile and reserves it. Vehicles in a depot are not on the map and are
// left alone.
void convoi_t::put_loaded_vehicle_on_map(vehikel_t& vehicle) {
    const koord3d pos = vehicle.get_pos();
    if (!pos.is_valid()) {
        state = INITIAL;
    }
    if (in_depot()) {
        return;
    }
    if (!welt->ground_at(pos)) {
        // If there is no ground at the saved height, the vehicle goes to the top ground of the
        // same square. Loading ends if that is missing too.
        const grund_t* surface = welt->top_ground_at(pos.get_2d());
        // The text is put together before the position and the state change, so that the log shows
        // the values from the file.
        const koord3d instead = surface ? surface->get_pos() : koord3d::invalid;
        const std::string text =
            format_text("invalid position %s for vehicle %s in state %d (setting to %i,%i,%i)", pos.to_text(),
                        vehicle.get_besch()->get_name(), state, instead.x, instead.y, instead.z);
        if (!surface) {
            dbg->fatal("convoi_t::rdwr", "%s", text.c_str());
        }
        dbg->error("convoi_t::rdwr", "%s", text.c_str());
        vehicle.set_pos(instead);
        state = INITIAL;
    }
    vehicle.appear_on_map();
    vehicle.reserve_own_tile(self);
}

void convoi_t::rdwr_schedule(loadsave_t& file) {
    bool has_schedule = fpl != nullptr;
    file.rdwr_bool(has_schedule);
    if (!has_schedule) {
        return;
    }
    // The front vehicle makes a schedule of the right kind. A convoy that has lost its vehicles
    // gets a general one, because the stops in the file must be read all the same.
    if (!create_schedule()) {
        fpl = std::make_unique<schedule_t>(line_type_t::ALL);
    }
    fpl->rdwr(file);
}

void convoi_t::rdwr_history(loadsave_t& file) {
    if (file.get_version() <= save_version(0, 88, 3)) {
        // Two blocks, which both hold the revenue.
        financial_history.rdwr_columns(file, CONVOI_FREE_CAPACITY, CONVOI_REVENUE);
        financial_history.rdwr_columns(file, CONVOI_REVENUE, CONVOI_PROFIT);
    } else {
        financial_history.rdwr_columns(file);
    }
    // The year's profit is not in the file but is summed up from the months. If get_month() is 2,
    // the entries 0, 1 and 2 are added.
    for (int month = 0; file.is_loading() && month <= welt->get_month(); ++month) {
        jahresgewinn += get_financial_history(month, CONVOI_PROFIT);
    }
}

void convoi_t::rdwr_stop_data(loadsave_t& file) {
    const uint32_t version = file.get_version();
    if (version >= save_version(0, 84, 9) && version < save_version(0, 99, 13)) {
        file.skip_i32();
    }
    if (version > save_version(0, 84, 9)) {
        home_depot.rdwr(file);
    }
    if (version >= save_version(0, 87, 1)) {
        previous_stop_pos.rdwr(file);
    } else {
        // Files without this position get the start of the route. Without a route the front
        // vehicle's position serves, and without vehicles an empty coordinate.
        previous_stop_pos = route.is_drivable() ? route.front() : front() ? front()->get_pos() : koord3d();
    }
    if (version >= save_version(0, 99, 14)) {
        file.rdwr_i16(depot_exit_steps);
    }
    // Older vehicles do not bring their last stop along, so they take it from the convoy. The
    // position must have been settled above.
    if (version < save_version(0, 99, 15)) {
        for (const auto& vehicle : vehicles) {
            vehicle->set_last_stop_pos(previous_stop_pos.get_2d());
        }
    }
    if (version >= save_version(0, 99, 17)) {
        rdwr_departure(file);
    }
}

// Saves the time left instead of the tick itself, so the departure does not depend on the tick
// counter after loading. With departure at 5000 and now at 3000 the file holds 2000, and a world
// loaded at tick 100 gives 2100. An overdue departure is saved as 0.
void convoi_t::rdwr_departure(loadsave_t& file) {
    const uint32_t now = welt->get_ticks();
    int32_t delay = NO_DEPARTURE_DELAY;
    if (departure_ticks != NO_DEPARTURE_TIME) {
        delay = departure_ticks > now ? static_cast<int32_t>(departure_ticks - now) : 0;
    }
    file.rdwr_i32(delay);
    if (file.is_loading() && delay != NO_DEPARTURE_DELAY) {
        departure_ticks = now + static_cast<uint32_t>(delay);
    }
}

// ---- After loading

void convoi_t::laden_abschliessen() {
    // Needs the whole world, since depots, halts and lines are looked up from here on. This case
    // comes first because a convoy without a schedule may rest in a depot, even without vehicles.
    if (!fpl) {
        finish_without_schedule();
        return;
    }
    if (vehicles.empty()) {
        dbg->error(WHO_FINISHES, "No vehicles in Convoi %i: will be destroyed!", self.get_id());
        destroy();
        return;
    }
    // The question is settled on the loaded positions, but the vehicles are moved only after they
    // know their convoy.
    const bool must_realign = needs_realignment();
    link_loaded_vehicles();
    rejoin_line();
    if (must_realign) {
        realign_after_loading();
    }
}

void convoi_t::link_loaded_vehicles() {
    if (!vehicles.empty()) {
        set_erstes_letzes();
    }
    for (const auto& vehicle : vehicles) {
        vehicle->set_convoi(this);
    }
}

// A convoy without a schedule can only stay in a depot. If it is out on the map it is sent to its
// home depot, and if there is none at that place it is destroyed.
void convoi_t::finish_without_schedule() {
    if (!in_depot()) {
        depot_t* depot = depot_at(home_depot);
        if (!depot) {
            dbg->error(WHO_FINISHES, "No schedule during loading convoi %i: Convoi will be destroyed!", self.get_id());
            destroy();
            return;
        }
        dbg->warning(WHO_FINISHES, "No schedule during loading convoi %i: State will be initial!", self.get_id());
        state = INITIAL;
        enter_depot(depot);
    }
    link_loaded_vehicles();
}

// Finds the line by its saved number. If the line's stops no longer match the convoy's, the first
// line of the same type that fits takes its place. If none does, the convoy goes on with its own
// schedule and no line.
void convoi_t::rejoin_line() {
    const auto fits = [this](linehandle_t candidate) { return candidate->get_schedule()->matches(welt, fpl.get()); };
    if (line_id != INVALID_LINE_ID) {
        line = owner->get_lines().get_line_by_id(line_id);
    }
    if (line.is_bound() && !fits(line)) {
        const std::vector<linehandle_t> candidates = owner->get_lines().get_lines(fpl->get_type());
        const auto found = std::ranges::find_if(candidates, fits);
        line = found != candidates.end() ? *found : linehandle_t();
    }
    line_id = line.is_bound() ? line->get_id() : INVALID_LINE_ID;
    if (line.is_bound()) {
        line->add_convoy(self);
    }
}

// Asks for new positions only when the diagonal length differs from before, the convoy is out on
// its way with several vehicles, and at least one of them heads partly east or west. The last
// vehicle's index must lie on the route, since the realignment starts from it.
bool convoi_t::needs_realignment() const {
    const auto heads_east_or_west = [](const auto& vehicle) {
        return (vehicle->get_direction() & RIBI_EAST_WEST) != 0;
    };
    return vehikel_basis_t::has_diagonal_length_changed() && (state == DRIVING || is_waiting()) &&
           vehicles.size() > 1 && back()->get_route_index() < route.get_count() &&
           std::ranges::any_of(vehicles, heads_east_or_west);
}

void convoi_t::realign_after_loading() {
    dbg->warning(WHO_FINISHES, "cnv %i is currently too long.", self.get_id());
    // Starts two tiles behind the last vehicle to gain room: index 5 becomes 3, and index 1 stops
    // at 0.
    gather_vehicles_at(static_cast<uint16_t>(std::max(0, back()->get_route_index() - 2)));
    spread_vehicles(1);
    reserve_track_under_vehicles();
}
