// A convoy from its assembly in a depot to its sale.

#include "transport/krvconvoi.h"

#include "besch/vehikel_besch.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/format.h"
#include "foundation/utils/log.h"
#include "transport/krvdepot.h"
#include "transport/krvline.h"
#include "transport/vehicle/vehikel.h"
#include "world/krvworld.h"

#include <algorithm>
#include <string_view>

using enum convoi_state_t;

// Creates, assembles, starts, stores and sells convoys. create() and load() allocate the object
// and hand out its handle; from then on it belongs to itself, until destroy() empties and deletes
// it. Adding or removing a vehicle recalculates the sums that driving and display rely on, and
// marks the first and last vehicle anew. start() brings the vehicles to the home depot's tile and
// asks for a route, and enter_depot() takes them off the map again and returns the convoy to
// INITIAL.
convoi_t::convoi_t(karte_t* welt, spieler_t* owner) : welt(welt), self(this), owner(owner), line_id(INVALID_LINE_ID) {}

convoihandle_t convoi_t::create(karte_t* welt, spieler_t* owner) {
    auto* cnv = new convoi_t(welt, owner);
    // The name contains the handle's number, so it can be set only once the handle exists.
    cnv->set_name("Unnamed");
    welt->register_convoi(cnv->self);
    return cnv->self;
}

convoihandle_t convoi_t::load(karte_t* welt, loadsave_t& file) {
    // The convoy begins without an owner here, a case that destroy() allows for before it credits
    // the sale.
    auto* cnv = new convoi_t(welt, nullptr);
    cnv->rdwr(file);
    return cnv->self;
}

convoi_t::~convoi_t() {
    KRV_ASSERT(self.is_bound());
    // destroy() has to sell the vehicles first; the destructor does not do it.
    KRV_ASSERT(vehicles.empty());
    close_info_windows();
    if (welt->get_followed_convoy() == self) {
        welt->stop_following();
    }
    welt->unregister_convoi(self);
    announce_schedule_change();
    // Comes last, because the windows, the world and the test for the followed convoy above still
    // need the bound handle.
    self.detach();
}

void convoi_t::destroy() {
    close_schedule_editor();
    if (front()) {
        front()->set_convoi(nullptr);
    }
    if (line.is_bound()) {
        unset_line();
        // A convoy without a line keeps its schedule, so that announce_schedule_change() in the
        // destructor still finds it.
        fpl.reset();
    }
    if (depot_t* depot = depot_at(home_depot)) {
        depot->forget_convoi(self);
    }
    // In a depot the state stays INITIAL, because get_pos() below then answers with the home
    // depot.
    if (!in_depot()) {
        state = SELF_DESTRUCT;
    }
    if (owner) {
        // Must come before the loop, while the vehicles that make up the value and the position
        // still exist.
        credit_vehicle_sale(*owner, calc_restwert(), get_pos().get_2d());
    }
    for (; !vehicles.empty(); vehicles.pop_back()) {
        vehicles.back()->leave_map();
        vehicles.back()->cleanup(owner);
    }
    // Nothing may touch a member after this, and callers such as self_destruct() must return
    // without using the convoy again.
    delete this;
}

void convoi_t::self_destruct() {
    if (in_depot()) {
        destroy();
    } else {
        state = SELF_DESTRUCT;
        // Ends any waiting time, so that the next step can act on the new state.
        wait_lock = 0;
    }
}

void convoi_t::withdraw_if_empty() {
    if (loading_level != 0) {
        return;
    }
    // If no depot is found for a convoy in INITIAL, self_destruct() below destroys it at once.
    if (depot_t* depot = in_depot() ? depot_at(home_depot) : nullptr) {
        depot->disassemble_convoi(self, true);
    } else {
        self_destruct();
    }
}

void convoi_t::set_name(const char* text) {
    // Copied before the name is overwritten, because the text may point into it, as
    // get_bare_name() does. The limit counts bytes.
    const std::string bare(std::string_view(translator::translate(text)).substr(0, MAX_NAME_LENGTH));
    name = format_text("(%i) ", self.get_id());
    // Handle number 42 gives "(42) ", so the bare name starts at offset 5.
    name_offset = static_cast<uint8_t>(name.size());
    name += bare;
}

// ---- Vehicles

bool convoi_t::add_vehikel(std::unique_ptr<vehikel_t>&& vehicle, bool infront) {
    // Nothing has been moved yet, so the vehicle stays with the caller when the convoy is full.
    if (vehicles.size() >= MAX_VEHICLES) {
        return false;
    }
    vehicle->set_convoi(this);
    vehicles.insert(infront ? vehicles.begin() : vehicles.end(), std::move(vehicle));
    recalc_vehicle_sums();
    set_erstes_letzes();
    return true;
}

std::unique_ptr<vehikel_t> convoi_t::remove_vehikel_bei(unsigned index) {
    if (index >= vehicles.size()) {
        return nullptr;
    }
    vehicles[index]->set_convoi(nullptr);
    std::unique_ptr<vehikel_t> vehicle = std::move(vehicles[index]);
    vehicles.erase(vehicles.begin() + index);
    vehicle->leave_map();
    // set_erstes_letzes() reaches only the vehicles that remain, so the removed one has its marks
    // cleared here.
    vehicle->set_first(false);
    vehicle->set_last(false);

    recalc_vehicle_sums();
    if (!vehicles.empty()) {
        set_erstes_letzes();
    }
    return vehicle;
}

void convoi_t::recalc_vehicle_sums() {
    int64_t power = 0;
    int64_t gear_power = 0;
    sum_weight = 0;
    // Stays at this value for an empty convoy; otherwise the slowest vehicle decides, so 120 and
    // 80 km/h give 80.
    min_top_speed = NO_VEHICLES_TOP_SPEED;
    electric = false;
    for (const auto& vehicle : vehicles) {
        const vehikel_besch_t& besch = *vehicle->get_besch();
        power += besch.get_power();
        gear_power += int64_t{besch.get_power()} * besch.get_gear();
        sum_weight += besch.get_weight();
        min_top_speed = std::min(min_top_speed, kmh_to_speed(besch.get_speed()));
        // An electric vehicle without power of its own does not make the convoy need
        // electrification.
        electric |= besch.get_power() > 0 && besch.is_electric();
    }
    // Added up in 64 bits and capped, so that large sums cannot turn negative.
    sum_power = static_cast<int32_t>(std::min<int64_t>(power, INT32_MAX));
    sum_gear_power = static_cast<int32_t>(std::min<int64_t>(gear_power, INT32_MAX));
    // The empty weight stands in until accelerate() adds up the loaded vehicles.
    sum_total_weight = sum_weight;
    obsolete = has_retired_vehicle();
    freight_info_dirty = true;
    calc_loading();
}

bool convoi_t::has_retired_vehicle() const {
    return std::ranges::any_of(
        vehicles, [this](const auto& vehicle) { return vehicle->get_besch()->is_retired(welt->get_timeline_month()); });
}

void convoi_t::set_erstes_letzes() {
    if (vehicles.empty()) {
        dbg->warning("convoi_t::set_erstes_letzes", "called with anz_vehikel==0!");
    }
    for (const auto& vehicle : vehicles) {
        // A single vehicle is marked both first and last.
        vehicle->set_first(vehicle == vehicles.front());
        vehicle->set_last(vehicle == vehicles.back());
    }
}

bool convoi_t::is_coupling_valid() const {
    const auto refuses = [](const auto& ahead, const auto& behind) {
        // Both neighbours must agree to a coupling. Each adjacent pair is tested, so A, B, C means
        // A with B and B with C.
        return !ahead->get_besch()->accepts_successor(behind->get_besch()) ||
               !behind->get_besch()->accepts_predecessor(ahead->get_besch());
    };
    return vehicles.empty() || (front()->get_besch()->can_be_first() && back()->get_besch()->can_be_last() &&
                                std::ranges::adjacent_find(vehicles, refuses) == vehicles.end());
}

int convoi_t::get_length() const {
    int length = 0;
    for (const auto& vehicle : vehicles) {
        // Lengths of 8, 8 and 4 give 20 units, which get_tile_length() rounds up to 2 tiles.
        length += vehicle->get_besch()->get_length();
    }
    return length;
}

// ---- Depots

void convoi_t::start() {
    if (state != INITIAL && state != ROUTING_1) {
        dbg->warning("convoi_t::start", "called with state=%s\n", get_state_name());
        return;
    }
    // The convoy must have at least one vehicle here, as the pointer is used without a test.
    vehikel_t& lead = *front();
    // A drivable route begins at the depot; without one the lead vehicle's own position counts.
    home_depot = route.is_drivable() ? route.front() : lead.get_pos();
    KRV_ASSERT(welt->ground_at(home_depot));
    for (const auto& vehicle : vehicles) {
        // A vehicle without a position would make a saved game put the convoy back into the depot.
        vehicle->leave_map();
        vehicle->set_pos(home_depot);
        vehicle->calc_total_weight();
        vehicle->calc_bild();
    }
    // Only the lead vehicle is entered on the map now, after the loop has given it its position.
    lead.appear_on_map();

    state = ROUTING_1;
    alte_richtung = RIBI_NONE;
    no_load = false;
    wait_lock = 0;
    set_erstes_letzes();
    lead.hide();
    calc_loading();
    if (line.is_bound()) {
        line->recalc_goods_categories();
    }
    announce_schedule_change();
}

void convoi_t::enter_depot(depot_t* depot) {
    // A convoy that a saved game hands back to its depot has not just arrived there.
    const bool arrives = !in_depot();
    if (arrives && front()) {
        // Must happen before the vehicles leave the map and the state changes.
        front()->release_reservations();
    }
    for (const auto& vehicle : vehicles) {
        vehicle->leave_map();
    }
    state = INITIAL;
    depot_exit_steps = NOT_LEAVING_DEPOT;
    // The flag is true only for a convoy that comes in from the map and has a schedule.
    depot->receive_convoi(self, arrives && fpl);
    close_info_windows();
    welt->unregister_sync_object(this);
}

void convoi_t::rotate90(int16_t ymax) {
    const auto turned = [ymax](auto pos) {
        // An invalid position is a marker for "none" and must not be turned into something that
        // looks like a real one.
        if (pos.is_valid()) {
            pos.rotate90(ymax);
        }
        return pos;
    };
    previous_stop_pos = turned(previous_stop_pos);
    max_speed_pos = turned(max_speed_pos);
    home_depot = turned(home_depot);
    alte_richtung = ribi_rotate90(alte_richtung);
    route.rotate90(ymax);
    if (fpl) {
        fpl->rotate90(ymax);
    }
    for (const auto& vehicle : vehicles) {
        // The grounds have turned the vehicles that stand on them.
        if (!vehicle->is_on_map()) {
            vehicle->set_pos(turned(vehicle->get_pos()));
        }
        // Freight turns with every vehicle, whether it is on the map or not.
        vehicle->rotate_freight(ymax);
    }
}
