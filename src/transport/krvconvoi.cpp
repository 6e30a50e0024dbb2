// The convoy's state machine: what it decides in the world's step and at the change of the month.

#include "transport/krvconvoi.h"

#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "map/boden/grund.h"
#include "transport/vehicle/vehikel.h"
#include "world/krvworld.h"

#include <array>

using enum convoi_state_t;

namespace {

// Pause between two attempts of a convoy that has just begun to wait or still needs a route.
constexpr int32_t RETRY_MS = 500;
/// A convoy that has waited for a month is asked less often.
constexpr int32_t SLOW_RETRY_MS = 2500;

// Indexed by the number of the state, so the order must match the enum. The empty strings hold
// places 3 and 4, which keeps NO_ROUTE at 5.
constexpr std::array<const char*, to_underlying(ENTERING_DEPOT) + 1> STATE_NAMES{
    "INITIAL",
    "FAHRPLANEINGABE",
    "ROUTING_1",
    "",
    "",
    "NO_ROUTE",
    "DRIVING",
    "LOADING",
    "WAITING_FOR_CLEARANCE",
    "WAITING_FOR_CLEARANCE_ONE_MONTH",
    "CAN_START",
    "CAN_START_ONE_MONTH",
    "SELF_DESTRUCT",
    "WAITING_FOR_CLEARANCE_TWO_MONTHS",
    "CAN_START_TWO_MONTHS",
    "LEAVING_DEPOT",
    "ENTERING_DEPOT",
};

} // namespace

const char* convoi_t::get_state_name() const {
    const auto index = static_cast<size_t>(state);
    return index < STATE_NAMES.size() ? STATE_NAMES[index] : "";
}

bool convoi_t::is_waiting_for_clearance() const {
    return state == WAITING_FOR_CLEARANCE || state == WAITING_FOR_CLEARANCE_ONE_MONTH ||
           state == WAITING_FOR_CLEARANCE_TWO_MONTHS;
}

bool convoi_t::is_waiting_to_start() const {
    return state == CAN_START || state == CAN_START_ONE_MONTH || state == CAN_START_TWO_MONTHS;
}

// The two-month states are reached at the second change of month, so such a convoy has stood for
// at least one whole month.
bool convoi_t::is_stuck() const {
    return state == WAITING_FOR_CLEARANCE_TWO_MONTHS || state == CAN_START_TWO_MONTHS;
}

// In a depot the depot's position counts, not that of the front vehicle. A convoy without vehicles
// has no valid position.
koord3d convoi_t::get_pos() const {
    if (in_depot()) {
        return home_depot;
    }
    return front() ? front()->get_pos() : koord3d::invalid;
}

halthandle_t convoi_t::halt_at(koord3d pos) const {
    return haltestelle_t::halt_at(welt, pos, owner);
}

depot_t* convoi_t::depot_at(koord3d pos) const {
    const grund_t* ground = welt->ground_at(pos);
    return ground ? ground->get_depot() : nullptr;
}

void convoi_t::report_problem(koord3d pos) const {
    if (owner) {
        owner->notify_convoy_stuck(self, pos);
    }
}

// ---- The step

void convoi_t::step() {
    // Runs before the lock is checked, so a convoy that is waiting gets its line's changes too.
    apply_line_update();
    if (wait_lock != 0) {
        return;
    }
    switch (state) {
    case FAHRPLANEINGABE:
        step_schedule_change();
        break;
    case ROUTING_1:
        step_routing();
        break;
    case NO_ROUTE:
        if (!has_stops()) {
            report_problem(get_pos());
        } else {
            routing_step();
        }
        break;
    case LOADING:
        // On false the step ends at once and the lock is not set from the state.
        if (!loading_step()) {
            return;
        }
        break;
    case SELF_DESTRUCT:
        welt->set_dirty();
        destroy();
        // Returns at once, because a destroyed convoy must not have its lock set.
        return;
    default:
        if (is_waiting()) {
            step_waiting();
        }
    }
    set_wait_lock_for_state();
}

// Judges the state that the step has led to, not the one it began with: a convoy still in
// ROUTING_1 pauses for 500 ms, while one that now drives gets 0.
void convoi_t::set_wait_lock_for_state() {
    switch (state) {
    case INITIAL:
    case FAHRPLANEINGABE:
    case NO_ROUTE:
        wait_lock = IDLE_WAIT_MS;
        break;
    case ROUTING_1:
    case WAITING_FOR_CLEARANCE:
    case CAN_START:
        wait_lock = RETRY_MS;
        break;
    case LOADING:
        break;
    default:
        wait_lock = is_waiting() ? SLOW_RETRY_MS : 0;
    }
}

// Does nothing until the schedule is finished. Then it picks the next state from where the convoy
// stands: load, drive on, enter a depot or look for a route.
void convoi_t::step_schedule_change() {
    if (!fpl || !fpl->is_finished()) {
        return;
    }
    apply_schedule();
    if (fpl->empty()) {
        state = NO_ROUTE;
        return;
    }

    const koord3d stop = fpl->get_current_entry().pos;
    if (const halthandle_t halt = halt_at(get_pos()); halt.is_bound() && halt == halt_at(stop)) {
        // The old route already ends in the wanted halt, so it is kept: at its last tile the
        // convoy loads, before that it drives on.
        if (!route.empty() && halt_at(route.back()) == halt) {
            state = route.back() == get_pos() ? LOADING : DRIVING;
            return;
        }
        // A routing step can also end in SELF_DESTRUCT, which the ROUTING_1 below must not
        // overwrite.
        if (routing_step() || state == SELF_DESTRUCT) {
            return;
        }
    }
    if (depot_t* depot = get_pos() == stop ? depot_at(stop) : nullptr) {
        enter_depot(depot);
    } else {
        state = ROUTING_1;
    }
}

void convoi_t::step_routing() {
    if (!has_stops()) {
        state = NO_ROUTE;
        return;
    }
    // Already at the current stop, so the route must lead to the next one.
    if (get_pos() == fpl->get_current_entry().pos) {
        fpl->advance();
    }
    routing_step();
    if (max_speed_reached > welt->current_speed_record(front()->get_waytype())) {
        welt->check_speed_record(self, max_speed_reached, max_speed_pos);
    }
}

void convoi_t::step_waiting() {
    // Noted first, because set_off() changes the state that it is read from.
    const bool was_starting = is_waiting_to_start();
    if (is_way_ahead_free()) {
        set_off();
        if (was_starting && halt_at(get_pos()).is_bound()) {
            front()->play_sound();
        }
    }
    if (was_starting ? state == CAN_START || state == CAN_START_ONE_MONTH : state != DRIVING) {
        cancel_overtaking();
    }
}

// The vehicle may hand back a new speed along with its answer. It is adopted even when the way is
// blocked; a negative value leaves the present speed alone.
bool convoi_t::is_way_ahead_free() {
    int32_t restart_speed = vehikel_t::KEEP_SPEED;
    const bool is_free = front()->check_way_free(restart_speed);
    if (restart_speed >= 0) {
        akt_speed = restart_speed;
    }
    return is_free;
}

void convoi_t::set_off() {
    // A negative count means that no steps out of a depot remain.
    state = depot_exit_steps < 0 ? DRIVING : LEAVING_DEPOT;
}

// ---- What the lead vehicle reports

void convoi_t::request_new_route() {
    // A convoy that is being edited finds a new route afterwards; one that is being sold needs none.
    if (state != INITIAL && state != FAHRPLANEINGABE && state != SELF_DESTRUCT) {
        state = ROUTING_1;
        // Lets the next step() search at once instead of sitting out the old pause.
        wait_lock = 0;
    }
}

void convoi_t::wait_for_clearance(int32_t restart_speed) {
    // A convoy that already waits keeps its state. Otherwise each new report would throw it back
    // from the one-month state to the start of the count.
    if (!is_waiting()) {
        state = WAITING_FOR_CLEARANCE;
        wait_lock = 0;
    }
    if (restart_speed >= 0) {
        akt_speed = restart_speed;
    }
}

// A depot is tested before a halt. If the tile is neither, the schedule entry was a mere waypoint,
// and the convoy goes on to the next entry without loading.
void convoi_t::target_reached() {
    const koord3d pos = get_pos();
    const grund_t* ground = welt->ground_at(pos);
    const halthandle_t halt = halt_at(pos);
    alte_richtung = front()->get_direction();

    if (depot_t* depot = depot_at(pos)) {
        // Booked before the convoy disappears into the depot.
        book_freight_revenue();
        akt_speed = 0;
        welt->get_news().post_message(message_t::NEWS_CONVOY_STUCK, translator::format("!1_DEPOT_REACHED", name),
                                      pos.get_2d(), message_t::player_colour(welt->sp2num(owner)));
        enter_depot(depot);
    } else if (halt.is_bound() && ground && ground->get_way_ribi_unmasked(front()->get_waytype()) != RIBI_NONE) {
        akt_speed = 0;
        halt->book(1, HALT_CONVOYS);
        halt->update_status();
        state = LOADING;
        // Clears the departure time of an earlier stop.
        departure_ticks = NO_DEPARTURE_TIME;
    } else {
        fpl->advance();
        state = ROUTING_1;
    }
    wait_lock = 0;
}

// ---- The month

void convoi_t::new_month() {
    // A convoy without vehicles is given up here, before the code below asks about its vehicles.
    if (vehicles.empty()) {
        self_destruct();
        return;
    }
    financial_history.roll();
    escalate_waiting();
    // Once set it stays set, and the vehicles are not asked again.
    obsolete = obsolete || has_retired_vehicle();
}

// Moves a waiting convoy on by one stage at each change of month. One that stops in mid-March
// reaches the one-month state in April and the two-month state in May. The owner is told on that
// second change only, as the last stage has no case here.
void convoi_t::escalate_waiting() {
    switch (state) {
    case WAITING_FOR_CLEARANCE:
        state = WAITING_FOR_CLEARANCE_ONE_MONTH;
        // Tries the way at once; if it is free, set_off() replaces the state just set.
        if (is_way_ahead_free()) {
            set_off();
        }
        break;
    case WAITING_FOR_CLEARANCE_ONE_MONTH:
        report_problem(koord3d::invalid);
        state = WAITING_FOR_CLEARANCE_TWO_MONTHS;
        break;
    case CAN_START:
        state = CAN_START_ONE_MONTH;
        break;
    case CAN_START_ONE_MONTH:
        report_problem(koord3d::invalid);
        state = CAN_START_TWO_MONTHS;
        break;
    default:
        break;
    }
}
