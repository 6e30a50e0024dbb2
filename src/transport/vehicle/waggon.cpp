/*
 * Keeps trains apart by reserving track, and answers the route searches for rail vehicles.
 * check_way_free() looks at the end of the reserved stretch, which the convoy stores as an index
 * one past it, and asks the signal or crossing there for more. reserve_route_blocks() takes the
 * tiles along the convoy's route, and the last vehicle gives them back in verlasse_feld(). A
 * choose signal sets target_halt, which makes is_passable() stricter while the convoy waits and
 * lets reservations run through further signals. route_index names the tile to be entered next, so
 * the vehicle itself stands one before it.
 */
#include "transport/vehicle/waggon.h"

#include "besch/roadsign_besch.h"
#include "besch/vehikel_besch.h"
#include "besch/vehikelbauer.h"
#include "besch/warenbauer.h"
#include "economy/krvhalt.h"
#include "foundation/utils/log.h"
#include "map/boden/grund.h"
#include "map/boden/wege/schiene.h"
#include "map/dings/signal.h"
#include "transport/krvconvoi.h"
#include "world/krvworld.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int SLOPE_COST = 25;
constexpr int32_t SPEED_WITHOUT_TRACK = 999;

/// A train asks for the next block when the end of its own is this near.
constexpr int LOOKAHEAD_TILES = 3;
constexpr uint32_t FREE_PLATFORM_SEARCH_DEPTH = 50;
/// More signals than any route has.
constexpr int ALL_SIGNALS = 100000;
/// A train that had chosen its platform when the game was saved takes back its way through this many signals.
constexpr int SIGNALS_RESERVED_AFTER_LOADING = 1001;

} // namespace

waggon_t::~waggon_t() {
    // Only the tile under the vehicle is freed here. The stretch ahead is handed back by
    // release_reservations(), which needs the convoy.
    if (schiene_t* track = is_on_map() ? track_at(get_pos()) : nullptr) {
        track->unreserve();
    }
}

const vehikel_besch_t* waggon_t::find_replacement(const vehikel_besch_t* previous, bool is_first, bool is_last) const {
    constexpr const char* WHO = "waggon_t::waggon_t()";
    constexpr uint32_t LOAD_TONNES = 5000;
    constexpr uint32_t ENGINE_POWER = 500;
    const ware_besch_t* good = saved_good_or(warenbauer_t::nothing);
    const bool is_engine = is_first || good == warenbauer_t::nothing;
    report_replacement_search(WHO, is_engine ? "engine" : good->get_name());

    // A train looks best when it goes on as it began.
    if (previous && previous->accepts_predecessor(previous) && previous->get_good() == good &&
        (!is_last || previous->get_trailer_count() == 0 || !previous->get_trailer(0))) {
        return previous;
    }
    // A lead vehicle with a good is asked for both load and power, a later one with a good for
    // load alone, and one without a good for power alone. The result may be null, which is logged
    // but still returned.
    const vehikel_besch_t* found = vehikelbauer_t::find_replacement(
        waytype, good != warenbauer_t::nothing ? LOAD_TONNES : 0, is_engine ? ENGINE_POWER : 0,
        speed_to_kmh(speed_limit), good, previous, is_last);
    if (!found) {
        dbg->error(WHO, "no matching besch found for %s!", good->get_name());
    }
    return found;
}

schiene_t* waggon_t::track_on(const grund_t* ground) const {
    return ground ? static_cast<schiene_t*>(ground->get_way(waytype)) : nullptr;
}

schiene_t* waggon_t::track_at(koord3d pos) const {
    return track_on(welt->ground_at(pos));
}

signal_t* waggon_t::signal_at(koord3d pos) const {
    const grund_t* ground = welt->ground_at(pos);
    const schiene_t* track = track_on(ground);
    // A missing ground gives a null track, so ground is not dereferenced then. The flag on the
    // track spares a search through the tile's objects where there is no signal.
    return track && track->has_signal() ? ground->find<signal_t>() : nullptr;
}

void waggon_t::betrete_feld() {
    vehikel_t::betrete_feld();
    weg_t* track = count_on_way();
    if (track && is_first()) {
        // The tile is held already; this sets the switch.
        static_cast<schiene_t*>(track)->reserve(cnv->get_handle(), direction);
    }
}

void waggon_t::verlasse_feld() {
    vehikel_t::verlasse_feld();
    // Only the last vehicle frees the tile, since the rest of the train still covers it before
    // that. This relies on get_pos() still naming the tile that is being left. A signal there
    // falls back to STOP together with the reservation.
    if (schiene_t* track = is_last() ? track_at(get_pos()) : nullptr) {
        track->unreserve();
        if (signal_t* signal = track->has_signal() ? signal_at(get_pos()) : nullptr) {
            signal->set_state(signal_t::STOP);
        }
    }
}

// ---- Route searches

bool waggon_t::is_passable(const grund_t* ground) const {
    const schiene_t* track = track_on(ground);
    if (!track || (needs_overhead_wire() && !track->is_electrified())) {
        return false;
    }
    // The convoy must be waiting as well, so a search made while the train runs ignores
    // reservations. In a platform search the train's own tile is let through before the sign and
    // reservation tests, or a search that starts there could not begin.
    const bool is_choosing_a_platform = target_halt.is_bound() && cnv->is_waiting();
    if (!is_choosing_a_platform || ground->get_pos() == get_pos()) {
        return true;
    }
    const roadsign_t* sign = track->has_sign() ? ground->find<roadsign_t>() : nullptr;
    if (sign && sign->get_besch()->get_waytype() == waytype && sign->get_besch()->is_end_of_choose()) {
        return false;
    }
    return track->can_reserve(cnv->get_handle());
}

int waggon_t::step_cost(const grund_t* ground, int32_t max_speed) const {
    const schiene_t* track = track_on(ground);
    return slowdown_cost(max_speed, track ? track->get_max_speed() : SPEED_WITHOUT_TRACK) +
           (ground->get_way_slope() != SLOPE_FLAT ? SLOPE_COST : 0);
}

bool waggon_t::is_target(const grund_t* ground, const grund_t* previous) const {
    const schiene_t* track = track_on(ground);
    if (!previous || !track || !track->can_reserve(cnv->get_handle()) || !ground->is_halt() ||
        ground->get_halt() != target_halt) {
        return false;
    }
    // The direction of arrival decides which end of the platform counts. The tile ahead must not
    // belong to the same halt, so on a platform of four tiles entered from the west only the
    // easternmost one qualifies, and the platform behind it must then hold the whole train.
    const koord step = ground->get_pos().get_2d() - previous->get_pos().get_2d();
    const grund_t* beyond = ground->get_neighbour(waytype, step);
    return (!beyond || beyond->get_halt() != target_halt) && has_platform_behind(ground, step, cnv->get_tile_length());
}

// ---- Reservations

uint16_t waggon_t::reserve_route_blocks(uint32_t start, int signals) {
    const route_t& route = convoy_route();
    if (start >= route.get_count()) {
        return 0;
    }
    // The tile under the lead vehicle is held already, so a start on it moves on by one.
    const uint32_t begin = route[start] == get_pos() ? start + 1 : start;

    // The minimum taken below relies on NO_RESERVATION_END being greater than any route index.
    uint32_t next_signal = convoi_t::NO_RESERVATION_END;
    uint32_t next_crossing = convoi_t::NO_RESERVATION_END;
    uint32_t cleared_end = begin; // one past the last signal that the train may pass
    // Take begin 5, signals on tiles 8 and 12, and signals = 1. Tile 8 is passed, which sets
    // cleared_end to 9 and signals to 0; tile 12 leaves cleared_end alone and brings signals to
    // -1, which ends the loop. Tiles 5 to 12 are then held, signal 8 shows GO, and the result is
    // 13. A crossing on tile 6 would make it 7, although the tiles up to 12 stay reserved.
    for (uint32_t i = begin; signals >= 0 && i < route.get_count(); ++i) {
        schiene_t* track = track_at(route[i]);
        if (!track) {
            break;
        }
        if (!track->reserve(cnv->get_handle(), route.direction_through(i))) {
            unreserve_tiles(begin, i);
            return 0;
        }
        if (track->has_signal()) {
            next_signal = i;
            cleared_end = signals-- > 0 ? i + 1 : cleared_end;
        }
        if (track->is_crossing()) {
            next_crossing = std::min(next_crossing, i);
        }
    }

    // Signals change only after the whole stretch has been taken, so a failed attempt leaves none
    // of them on GO.
    for (uint32_t i = begin; i < cleared_end; ++i) {
        if (signal_t* signal = signal_at(route[i])) {
            signal->set_state(signal_t::GO);
        }
    }
    if (const uint32_t stop = std::min(next_signal, next_crossing); stop != convoi_t::NO_RESERVATION_END) {
        return static_cast<uint16_t>(stop + 1);
    }
    // With no signal or crossing ahead, a route that ends at a halt still gets an end, its last
    // tile. Other routes get none, and the train does not ask again.
    const grund_t* end = route_end_ground();
    return end && end->is_halt() ? static_cast<uint16_t>(route.get_count()) : convoi_t::NO_RESERVATION_END;
}

void waggon_t::unreserve_tiles(uint32_t begin, uint32_t end) const {
    for (uint32_t i = begin; i < end; ++i) {
        // The caller passes only tiles that it has just reserved, so each has a track and the
        // pointer needs no check.
        track_at(convoy_route()[i])->unreserve(cnv->get_handle());
    }
}

bool waggon_t::extend_reservation(uint32_t start, int signals) {
    const uint16_t end = reserve_route_blocks(start, signals);
    // On failure the old end stays in force, so the train can still use what it holds and asks
    // again there.
    if (end != 0) {
        cnv->set_next_reservation_index(end);
    }
    return end != 0;
}

void waggon_t::release_reservations() {
    const route_t& route = convoy_route();
    if (!is_on_map() || route_index >= route.get_count()) {
        return;
    }
    bool released_any = false;
    // Tiles that are not held are passed over until the first one is freed; after that, the first
    // tile not held ends the walk. If 4 is not held, 5 to 7 are and 8 is not, the walk ends at 8.
    for (uint32_t i = cnv->back()->get_route_index(); i < route.get_count(); ++i) {
        schiene_t* track = track_at(route[i]);
        if (!track) {
            continue;
        }
        const bool released = track->unreserve(cnv->get_handle());
        if (!released && released_any) {
            return;
        }
        released_any |= released;
        if (signal_t* signal = signal_at(route[i])) {
            signal->set_state(signal_t::STOP);
        }
        release_crossing(welt->ground_at(route[i]));
    }
}

void waggon_t::set_convoi(convoi_t* convoi) {
    if (convoi == cnv) {
        return;
    }
    // The release has to come before the base class replaces cnv, because it reads the old
    // convoy's route and handle. Taking track for the new convoy has to come after it for the same
    // reason.
    if (is_first() && cnv) {
        release_reservations();
        target_halt = {};
    }
    vehikel_t::set_convoi(convoi);
    if (is_first() && cnv) {
        restore_reservation();
    }
}

void waggon_t::restore_reservation() {
    using enum convoi_state_t;
    const route_t& route = convoy_route();
    // The flag is used up here, so that a later change of convoy reserves only up to the next
    // signal.
    const int signals = std::exchange(had_target_halt, false) ? SIGNALS_RESERVED_AFTER_LOADING : 0;
    if (cnv->get_state() == DRIVING || cnv->get_state() == LEAVING_DEPOT) {
        if (route_index >= route.get_count()) {
            dbg->warning("waggon_t::set_convoi()", "convoi %i had a too high route index! (%i of max %i)",
                         cnv->get_handle().get_id(), route_index, static_cast<int>(route.get_count()) - 1);
            cnv->request_new_route();
        } else if (!extend_reservation(route_index, signals)) {
            cnv->wait_for_clearance(KEEP_SPEED);
        }
    }
    // The state is read afresh, because the branch above may have changed it. A convoy that is
    // leaving a depot passes through both parts.
    if (!cnv->is_waiting() && cnv->get_state() != LEAVING_DEPOT) {
        return;
    }
    if (!route.is_drivable() || route.back() == get_pos()) {
        cnv->request_new_route();
        return;
    }
    const uint16_t block_end = find_block_end();
    // A train that waits in the middle of a block has not got it back, and must ask for it before it moves.
    const bool has_lost_its_block = cnv->is_waiting_for_clearance() && block_end > route_index + 1;
    // Say route_index is 5, so the train stands on tile 4, and the next signal is on tile 9.
    // block_end is then 10, which is more than 6, and a convoy waiting for clearance gets 5.
    // check_way_free() takes one off, arrives at the train's own tile and asks at once.
    cnv->set_next_reservation_index(has_lost_its_block ? route_index : block_end);
}

uint16_t waggon_t::find_block_end() const {
    const route_t& route = convoy_route();
    // The search starts on the vehicle's own tile, so a signal beneath it counts. It reserves
    // nothing and does not look at who holds the track.
    for (uint32_t i = own_route_index(); i < route.get_count(); ++i) {
        const schiene_t* track = track_at(route[i]);
        if (!track) {
            break;
        }
        if (track->has_signal() || track->is_crossing()) {
            return static_cast<uint16_t>(i + 1);
        }
    }
    return convoi_t::NO_RESERVATION_END;
}

// ---- The track ahead

bool waggon_t::check_way_free(int32_t& restart_speed) {
    if (cnv->is_waiting_to_start()) {
        if (!signal_at(get_pos())) {
            return extend_reservation(own_route_index(), 0) || stop(restart_speed);
        }
        // With a signal on its own tile the train must not reserve past it unasked. The
        // reservation end is put right behind that tile, so that the code below finds the signal
        // and asks it.
        cnv->set_next_reservation_index(static_cast<uint16_t>(own_route_index() + 1));
    }

    const grund_t* next = next_ground_or_reroute(true);
    if (!next || next->is_full()) {
        return false;
    }
    // The last tile of the reservation; "no end" wraps around to an index beyond every route.
    const auto block_end = static_cast<uint16_t>(cnv->get_next_reservation_index() - 1);
    // With route_index 10, a block that ends on tile 14 is far enough away, while one that ends on
    // 13 makes the train ask now. Asking early lets it run on without braking if the next block is
    // free.
    if (block_end > route_index + LOOKAHEAD_TILES || block_end >= convoy_route().get_count()) {
        return true;
    }

    signal_t* signal = signal_at(convoy_route()[block_end]);
    if (!signal) {
        return may_pass_block_end(block_end, restart_speed);
    }
    const bool spans_stops = signal->get_besch()->is_long_block_signal();
    const verdict_t verdict = spans_stops ? ask_stop_spanning_signal(block_end) : ask_signal(*signal, block_end);
    if (verdict == verdict_t::NEEDS_SEARCH) {
        // No search may run in a sync step: the train stops at the signal, and its convoy's step asks again.
        return route_index <= block_end;
    }
    // The reservation starts behind this signal and so does not switch it; that has to happen
    // here. On STOP the train may still use up the block that it holds.
    signal->set_state(verdict == verdict_t::GO ? signal_t::GO : signal_t::STOP);
    return verdict == verdict_t::GO || drive_up_to(block_end, restart_speed);
}

bool waggon_t::drive_up_to(uint32_t last_index, int32_t& restart_speed) const {
    // The train stands on last_index when route_index is one more: for tile 7 it goes on until
    // route_index is 8. A last_index that wrapped below zero wraps back to 0 in this sum.
    return route_index != last_index + 1 || stop(restart_speed);
}

int waggon_t::signals_to_pass(int normally) const {
    // Once a platform has been chosen, the way to it is taken in one go, so that no other train
    // can get in between.
    return target_halt.is_bound() ? ALL_SIGNALS : normally;
}

bool waggon_t::may_pass_block_end(uint16_t block_end, int32_t& restart_speed) {
    const route_t& route = convoy_route();
    // With ten route tiles and block_end 8, a route_index of 9 means that the train stands on the
    // block end and only one tile is left. There is no further block to ask for.
    if (block_end + 2U >= route.get_count() && route_index == block_end + 1) {
        return true;
    }
    // If the crossing refuses, the train has to stop on the tile before it.
    if (!request_crossing(welt->ground_at(route[block_end]))) {
        return drive_up_to(block_end - 1U, restart_speed);
    }
    // If block_end is the last route tile, nothing lies beyond and the extension fails;
    // drive_up_to() then still brings the train onto that tile.
    return extend_reservation(block_end + 1U, signals_to_pass(0)) || drive_up_to(block_end, restart_speed);
}

waggon_t::verdict_t waggon_t::ask_signal(const signal_t& signal, uint16_t block_end) {
    const bool may_choose = signal.get_besch()->is_choose();
    if (const grund_t* end = may_choose ? route_end_ground() : nullptr) {
        // This must precede the reservation, because signals_to_pass() reads target_halt. The
        // planned platform is tried first, and another one is searched for only if the way there
        // is taken.
        target_halt = end->get_halt();
    }
    if (extend_reservation(block_end + 1U, signals_to_pass(signal.get_besch()->is_pre_signal() ? 1 : 0))) {
        return verdict_t::GO;
    }
    if (!may_choose || !target_halt.is_bound()) {
        return verdict_t::STOP;
    }
    if (!cnv->is_waiting()) {
        return verdict_t::NEEDS_SEARCH;
    }
    return reroute_to_free_platform(block_end) ? verdict_t::GO : verdict_t::STOP;
}

bool waggon_t::reroute_to_free_platform(uint16_t block_end) {
    route_t& route = cnv->get_route();
    route_t detour;
    // The search calls back into is_passable() and is_target(), which read target_halt. If it
    // fails, target_halt is cleared, so that later searches and reservations follow the normal
    // rules again, and the old route is left as it was.
    if (!detour.find_route(welt, route[block_end], *this, ribi_between(get_pos(), next_pos),
                           FREE_PLATFORM_SEARCH_DEPTH)) {
        target_halt = {};
        return false;
    }
    route.truncate_after(block_end);
    route.append_route(detour);
    return extend_reservation(block_end, ALL_SIGNALS);
}

waggon_t::verdict_t waggon_t::ask_stop_spanning_signal(uint16_t block_end) {
    if (!cnv->is_waiting()) {
        return verdict_t::NEEDS_SEARCH;
    }
    // The check comes first and reserves nothing; it may look past the end of the route. The
    // reservation then covers the present route only, up to the next signal.
    return is_free_to_next_signal(block_end) && extend_reservation(block_end + 1U, 0) ? verdict_t::GO : verdict_t::STOP;
}

bool waggon_t::is_free_to_next_signal(uint16_t block_end) {
    const route_t& route = convoy_route();
    const schedule_t& schedule = *cnv->get_schedule();
    // With ten route tiles, a signal on tile 8 or 9 gives 9 here, the last index. The loop then
    // starts at leg 1, as the route already ends at the current stop. From entry 2 of a schedule
    // of three, leg 1 wraps around to entry 0.
    const uint32_t behind_signal = std::min(block_end + 1U, route.get_count() - 1);
    koord3d start = route[behind_signal];

    // When the route ends right behind the signal, the first leg is the one after the coming stop.
    for (unsigned leg = behind_signal + 1 == route.get_count() ? 1 : 0; leg < schedule.get_count(); ++leg) {
        const koord3d stop = schedule.get_entry((schedule.get_aktuell() + leg) % schedule.get_count()).pos;
        if (stop == start) {
            continue;
        }
        route_t path;
        if (!path.calc_route(welt, start, stop, *this, speed_to_kmh(cnv->get_min_top_speed()))) {
            return false;
        }
        // The first signal found settles the matter, and a taken tile before it means no. A leg
        // with neither leads on to the next one from its stop, for at most one round of the
        // schedule.
        for (const koord3d pos : path) {
            const schiene_t* track = track_at(pos);
            if (track->has_signal()) {
                return true;
            }
            if (!track->can_reserve(cnv->get_handle())) {
                return false;
            }
        }
        start = stop;
    }
    return true;
}
