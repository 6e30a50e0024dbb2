/*
 * Keeps the gates shared by a line of crossings in step with the traffic on both ways. A symmetric
 * table maps two waytypes to their description; add() finds the crossings in line, merges their
 * logics into one and recounts the vehicles. From then on a vehicle asks with request_crossing(),
 * reports its entry with add_to_crossing() and its exit with release_crossing(), and these calls
 * drive the state. set_state() passes a change on to the linked crossings.
 */
#include "map/crossing_logic.h"

#include <algorithm>
#include <array>

#include "besch/crossing_besch.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "foundation/utils/text_buffer.h"
#include "map/dings/crossing.h"
#include "transport/vehicle/vehikel_basis.h"
#include "world/krvworld.h"

namespace {

/// Only the waytypes up to narrow gauge can cross.
constexpr size_t CROSSING_WAYTYPES = to_underlying(waytype_t::NARROWGAUGE) + 1;

std::array<std::array<const crossing_besch_t*, CROSSING_WAYTYPES>, CROSSING_WAYTYPES> crossing_table;

bool can_cross(waytype_t a, waytype_t b) {
    return to_underlying(a) < CROSSING_WAYTYPES && to_underlying(b) < CROSSING_WAYTYPES;
}

template <class T>
bool contains(const std::vector<T>& list, T element) {
    return std::ranges::find(list, element) != list.end();
}

template <class T>
void append_unique(std::vector<T>& list, T element) {
    if (!contains(list, element)) {
        list.push_back(element);
    }
}

/// The other crossings of the same kind in an unbroken line along the way of the first waytype.
std::vector<crossing_t*> crossings_in_line(const karte_t& welt, const crossing_t& start) {
    std::vector<crossing_t*> line;
    if (!start.get_pos().is_valid()) {
        return line;
    }
    const koord direction = start.is_ns() ? koord::west : koord::north;
    // Walks one side until the line breaks, then the other, so the start itself is not in the
    // result.
    for (const koord step : {direction, -direction}) {
        for (koord3d pos = start.get_pos() + step; const grund_t* ground = welt.ground_at(pos); pos += step) {
            crossing_t* crossing = ground->find<crossing_t>();
            if (!crossing || crossing->get_besch() != start.get_besch()) {
                break;
            }
            line.push_back(crossing);
        }
    }
    return line;
}

} // namespace

bool crossing_logic_t::register_besch(const crossing_besch_t* besch) {
    const waytype_t a = besch->get_waytype1();
    const waytype_t b = besch->get_waytype2();
    // A pair outside the table is skipped, yet the result is still true. A second description for
    // the same pair replaces the first.
    if (can_cross(a, b)) {
        crossing_table[to_underlying(a)][to_underlying(b)] = besch;
        crossing_table[to_underlying(b)][to_underlying(a)] = besch;
    }
    return true;
}

const crossing_besch_t* crossing_logic_t::get_crossing(waytype_t a, waytype_t b) {
    return can_cross(a, b) ? crossing_table[to_underlying(a)][to_underlying(b)] : nullptr;
}

const crossing_besch_t* crossing_logic_t::require_crossing(waytype_t a, waytype_t b) {
    const crossing_besch_t* besch = get_crossing(a, b);
    if (!besch) {
        dbg->fatal("crossing_t::crossing_t()", "requested for waytypes %i and %i but nothing defined!",
                   to_underlying(a), to_underlying(b));
    }
    return besch;
}

void crossing_logic_t::add(karte_t* welt, crossing_t* crossing, state_t state) {
    const std::vector<crossing_t*> line = crossings_in_line(*welt, *crossing);
    // The last logic found in the line wins over the crossing's own. With logic A on the first
    // side and B on the second, B is kept; adopting a crossing of A moves all of A's over and
    // deletes A.
    crossing_logic_t* kept = crossing->logic;
    for (const crossing_t* other : line) {
        kept = other->logic ? other->logic : kept;
    }
    if (!kept) {
        kept = new crossing_logic_t(welt, crossing->get_besch());
    }

    kept->adopt(crossing);
    for (crossing_t* other : line) {
        kept->adopt(other);
    }
    // The vehicle lists of an adopted logic are not merged, so the vehicles are counted from the
    // ground once all crossings are linked.
    kept->recalc_state();
    if (state != state_t::INVALID) {
        kept->set_state(state);
    }
}

/// A crossing that has another logic brings all crossings of that one along, wherever they stand.
void crossing_logic_t::adopt(crossing_t* crossing) {
    const crossing_logic_t* old_logic = crossing->logic;
    // Without this return the logic would list its own crossings twice and then delete itself.
    if (old_logic == this) {
        return;
    }
    for (crossing_t* member : old_logic ? old_logic->crossings : std::vector{crossing}) {
        member->logic = this;
        crossings.push_back(member);
        member->show_new_state();
    }
    delete old_logic;
}

void crossing_logic_t::remove(crossing_logic_t* logic, crossing_t* crossing) {
    std::erase(logic->crossings, crossing);
    if (logic->crossings.empty()) {
        delete logic;
        return;
    }
    // INVALID makes recalc_state(), called through add(), work the state out afresh instead of
    // keeping the old one.
    logic->zustand = state_t::INVALID;
    // Copies, because linking may merge the logic into another.
    karte_t* const welt = logic->welt;
    for (crossing_t* remaining : std::vector(logic->crossings)) {
        add(welt, remaining, state_t::INVALID);
    }
}

bool crossing_logic_t::request_crossing(const vehikel_basis_t* vehicle) {
    const waytype_t waytype = vehicle->get_waytype();
    if (waytype == besch->get_waytype1()) {
        return (on_way2.empty() && zustand == state_t::OPEN) || contains(on_way1, vehicle);
    }
    if (waytype == besch->get_waytype2()) {
        // With one vehicle on the first way, a vehicle of the second gets false and the state
        // becomes REQUEST_CLOSING, which turns away newcomers on the first way. The release of the
        // first vehicle closes the gates, and the next request from the second way returns true.
        if (!on_way1.empty()) {
            set_state(state_t::REQUEST_CLOSING);
            return false;
        }
        // Holds the gates closed between permission and entry, as release_crossing() does not open
        // them while this is set. Only the latest vehicle is remembered.
        request_close = vehicle;
        set_state(state_t::CLOSED);
    }
    return true;
}

void crossing_logic_t::add_to_crossing(const vehikel_basis_t* vehicle) {
    const waytype_t waytype = vehicle->get_waytype();
    if (waytype == besch->get_waytype1()) {
        // Crossings in a line share the lists, so a vehicle that reports at several of them is
        // counted once, and one release removes it.
        append_unique(on_way1, vehicle);
    } else if (waytype == besch->get_waytype2()) {
        append_unique(on_way2, vehicle);
        if (request_close == vehicle) {
            request_close = nullptr;
        }
        set_state(state_t::CLOSED);
    }
}

void crossing_logic_t::release_crossing(const vehikel_basis_t* vehicle) {
    if (vehicle->get_waytype() == besch->get_waytype1()) {
        std::erase(on_way1, vehicle);
        if (zustand == state_t::REQUEST_CLOSING && on_way1.empty()) {
            set_state(state_t::CLOSED);
        }
        return;
    }
    std::erase(on_way2, vehicle);
    if (request_close == vehicle) {
        request_close = nullptr;
    }
    if (on_way2.empty() && !request_close) {
        set_state(state_t::OPEN);
    }
}

void crossing_logic_t::set_state(state_t state) {
    // Comes before the comparison of states, so a CLOSED call sounds even when the gates are
    // closed already. front() needs at least one crossing: add() links before it sets a state, and
    // remove() deletes an empty logic.
    if (state == state_t::CLOSED && besch->get_sound() >= 0 && !welt->is_fast_forward()) {
        welt->play_positional_sound(crossings.front()->get_pos().get_2d(), besch->get_sound());
    }
    if (state != zustand) {
        zustand = state;
        for (crossing_t* crossing : crossings) {
            crossing->show_new_state();
        }
    }
}

void crossing_logic_t::recalc_state() {
    on_way1.clear();
    on_way2.clear();
    for (const crossing_t* crossing : crossings) {
        const grund_t* ground = crossing->get_ground();
        if (!ground) {
            continue;
        }
        for (const ding_t* object : ground->get_objects()) {
            if (const auto* vehicle = ding_cast<vehikel_basis_t>(object)) {
                add_to_crossing(vehicle);
            }
        }
    }
    request_close = nullptr;
    // add_to_crossing() closes the gates for a vehicle on the second way, so INVALID here means
    // that none was found. A state that was already valid is not reset to open.
    if (zustand == state_t::INVALID) {
        set_state(state_t::OPEN);
    }
}

void crossing_logic_t::info(text_buffer_t& buf) const {
    static constexpr const char* STATE_NAMES[] = {"invalid", "open", "request closing", "closed"};
    KRV_ASSERT(zustand <= state_t::CLOSED);
    buf.append(translator::translate("\nway1 reserved by"));
    buf.append(on_way1.size());
    buf.append(translator::translate("\nway2 reserved by"));
    buf.append(on_way2.size());
    buf.append(translator::translate("cars.\nstate"));
    buf.append(translator::translate(STATE_NAMES[to_underlying(zustand)]));
}
