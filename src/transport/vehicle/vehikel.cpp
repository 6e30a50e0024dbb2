/*
 * Moves the vehicles of a convoy tile by tile along the convoy's shared route and keeps their
 * place on the map. The driving loop of the base class asks hop_allowed() at a tile's end, where
 * the lead vehicle decides for the convoy, and then calls hop_tile(), which advances route_index
 * and next_pos, turns the vehicle and sets friction and speed limits. start_on_route() sets this
 * state up and set_convoi() repairs it. The route belongs to the convoy, so cnv must be set before
 * the driving methods run.
 */
#include "transport/vehicle/vehikel.h"

#include "besch/vehikel_besch.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "foundation/utils/log.h"
#include "gui/windows.h"
#include "map/boden/grund.h"
#include "map/boden/wege/schiene.h"
#include "transport/krvconvoi.h"
#include "world/krvworld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// Compounds month by month: after twelve months about 96.5 percent of the price is left.
constexpr double MONTHLY_VALUE_FACTOR = 0.997;

// One of the first two values is taken and, on a slope, one of the last two is added: a curve
// uphill gives 8 + 23 = 31, a straight run downhill 1 - 13 = -12.
constexpr int STRAIGHT_FRICTION = 1;
constexpr int CURVE_FRICTION = 8;
constexpr int UPHILL_FRICTION = 23;
constexpr int DOWNHILL_FRICTION = -13;

/// A train's speed by the number of tiles left to the end of its reservation.
constexpr std::array<int32_t, 3> BRAKING_SPEEDS{kmh_to_speed(50), kmh_to_speed(100), kmh_to_speed(200)};
constexpr int32_t LAST_TILE_SPEED = kmh_to_speed(25);

} // namespace

vehikel_t::vehikel_t(karte_t* welt) : vehikel_basis_t(welt) {
    // Until betrete_feld() has put the vehicle on a ground, this flag keeps verlasse_feld() from
    // trying to remove it from one.
    set_flag(NOT_ON_MAP);
}

vehikel_t::vehikel_t(koord3d pos, const vehikel_besch_t* besch, spieler_t* owner)
    : vehikel_basis_t(welt, pos), besch(besch), purchase_month(welt->get_absolute_month()),
      total_weight(besch->get_weight()), pos_prev(pos) {
    set_flag(NOT_ON_MAP);
    set_owner(owner);
}

vehikel_t::~vehikel_t() {
    if (welt->ground_at(get_pos())) {
        minimap_square_changed(get_pos().get_2d());
    }
}

std::unique_ptr<schedule_t> vehikel_t::create_schedule() const {
    const bool is_tram = besch->get_waytype() == waytype_t::TRAM;
    return std::make_unique<schedule_t>(is_tram ? line_type_t::TRAM : line_type_of(get_waytype()));
}

money_t vehikel_t::calc_restwert() const {
    // A purchase date from a damaged file may lie any time in the future.
    constexpr double MAX_FACTOR = 1e6;
    // Converting to double first keeps an extreme saved month from overflowing integer arithmetic.
    // A future purchase gives a negative age and so a factor above 1, which the cap below holds
    // within bounds before the cast.
    const double age = static_cast<double>(welt->get_absolute_month()) - purchase_month;
    return static_cast<money_t>(besch->get_price() * std::min(std::pow(MONTHLY_VALUE_FACTOR, age), MAX_FACTOR));
}

void credit_vehicle_sale(spieler_t& owner, money_t value, koord pos) {
    // A value of zero would book nothing, so it shows no floating text either.
    if (value != 0) {
        owner.add_to_account(value, COST_NEW_VEHICLES);
        owner.add_to_account(-value, COST_ASSETS);
        owner.show_money_text(pos, value);
    }
}

// ---- The convoy

void vehikel_t::set_convoi(convoi_t* convoi) {
    // A vehicle may join a convoy, leave it, or be given the same convoy again. To change convoys
    // it must first be detached with null.
    KRV_ASSERT(convoi == nullptr || cnv == nullptr || convoi == cnv);
    cnv = convoi;
    if (!cnv) {
        return;
    }
    if (first) {
        // The bounds test has to come before the route is indexed. A next tile equal to the
        // vehicle's own position means that nothing is left to drive.
        const route_t& route = convoy_route();
        at_route_end = !route.is_drivable() || route_index >= route.get_count() || route[route_index] == get_pos();
    }
    if (is_on_map()) {
        repair_positions();
    }
    for (ware_t& packet : freight) {
        packet.update_halts(welt);
    }
}

// Replaces positions that no longer fit the map. pos_prev falls back to the surface of the same
// square, or to the vehicle's own tile if that square has no ground.
void vehikel_t::repair_positions() {
    if (!welt->ground_at(pos_prev)) {
        dbg->error("vehikel_t::set_convoi()", "pos_prev is illegal of convoi %i at %s", cnv->get_handle().get_id(),
                   pos_prev.to_text());
        const grund_t* surface = welt->top_ground_at(pos_prev.get_2d());
        pos_prev = surface ? surface->get_pos() : get_pos();
    }
    if (next_pos.is_valid() && route_index + 1U < convoy_route().get_count()) {
        // Ships and aircraft need no way.
        const grund_t* next = welt->ground_at(next_pos);
        if (!next || !(next->has_way(get_waytype()) || is_passable(next))) {
            next_pos = convoy_route()[route_index + 1];
        }
    }
}

const route_t& vehikel_t::convoy_route() const {
    return cnv->get_route();
}

bool vehikel_t::is_convoy_route(const route_t& route) const {
    return cnv && &route == &convoy_route();
}

bool vehikel_t::needs_overhead_wire() const {
    return cnv ? cnv->needs_electrification() : besch->is_electric();
}

bool vehikel_t::is_held_up() const {
    return !cnv || cnv->is_waiting();
}

// ---- Route searches

bool vehikel_t::calc_route(koord3d start, koord3d target, int32_t max_speed, route_t& route) {
    // The reservations lie along the route that this search is about to overwrite, so they must be
    // given back while it can still be read.
    if (first && is_convoy_route(route)) {
        release_reservations();
    }
    // The search starts without a chosen halt. If it filled some other route, the halt held before
    // is put back afterwards; a search for the convoy's own route gives the old choice up.
    const halthandle_t kept_halt = std::exchange(target_halt, {});
    const bool found = route.calc_route(welt, start, target, *this, max_speed);
    if (!is_convoy_route(route) && kept_halt.is_bound()) {
        target_halt = kept_halt;
    }
    return found;
}

ribi_t vehikel_t::allowed_directions(const grund_t* ground) const {
    return ground->get_way_ribi(get_waytype());
}

int vehikel_t::slowdown_cost(int32_t max_speed, int32_t way_speed) {
    // Whole division: a convoy of 100 km/h pays 1 on a way of 60 and 2 on a way of 40. The lower
    // bound of 1 avoids dividing by zero.
    return max_speed <= way_speed ? 1 : max_speed / std::max(1, way_speed);
}

// Walks backwards against `step`, one neighbour at a time. A length of 1 needs no tile behind, so
// the answer is true at once.
bool vehikel_t::has_platform_behind(const grund_t* ground, koord step, int length) const {
    for (int i = 1; i < length; ++i) {
        ground = ground->get_neighbour(get_waytype(), -step);
        if (!ground || ground->get_halt() != target_halt) {
            return false;
        }
    }
    return true;
}

const grund_t* vehikel_t::route_end_ground() const {
    return convoy_route().empty() ? nullptr : welt->ground_at(convoy_route().back());
}

void vehikel_t::release_target_halt() {
    if (const grund_t* end = route_end_ground(); end && target_halt.is_bound()) {
        target_halt->release_tile(end, cnv->get_handle());
    }
    // The handle is cleared even when the end of the route has no ground and no tile could be
    // released.
    target_halt = {};
}

void vehikel_t::restore_target_halt() {
    const grund_t* end = route_end_ground();
    // The exchange stands first in the condition so that the flag is used up even when the route
    // has no end ground; a later call then reserves nothing.
    if (std::exchange(had_target_halt, false) && end) {
        target_halt = end->get_halt();
        if (target_halt.is_bound()) {
            target_halt->reserve_tile(end, cnv->get_handle());
        }
    }
}

// ---- Driving

void vehikel_t::start_on_route(uint16_t index, bool recalc) {
    const route_t& route = convoy_route();
    // In a route of 5 tiles, index 2 makes tile 3 the next one. Index 4 is the end: route_index
    // stays 4 and next_pos is the vehicle's own tile.
    at_route_end = index + 1U >= route.get_count();
    route_index = at_route_end ? index : index + 1;
    next_pos = route[route_index];
    recalc_height = true;
    if (is_on_map()) {
        mark_image_dirty(image);
    }

    if (recalc) {
        // pos_prev must be read before the position changes. calc_richtung() then sets the pixel
        // step from which set_entry_offsets() picks the edge.
        pos_prev = get_pos().is_valid() ? get_pos() : route[index];
        set_pos(route[index]);
        previous_direction = direction;
        direction = calc_richtung(get_pos().get_2d(), next_pos.get_2d());
        set_entry_offsets();
        height_offset = 0;
        steps = 0;
        calc_bild();
    } else {
        KRV_ASSERT(get_pos() == route[index]);
    }
    // Needed without `recalc` too, since calc_richtung() was not run then and the tile may still
    // have a shortened length from an earlier stop.
    steps_per_tile = ribi_is_single(direction) ? STRAIGHT_TILE_STEPS : get_diagonal_steps();
}

bool vehikel_t::hop_allowed() {
    // Followers are not checked again: the lead vehicle has already answered for the convoy.
    if (!first) {
        return true;
    }
    if (at_route_end) {
        cnv->target_reached();
        if (cnv->in_depot()) {
            recalc_height = false;
        }
        return false;
    }
    if (!is_next_tile_on_route()) {
        cnv->request_new_route();
        return false;
    }
    int32_t restart_speed = KEEP_SPEED;
    if (check_way_free(restart_speed)) {
        return true;
    }
    // A convoy that is in ROUTING_1 after the check is about to look for a route and must not be
    // told to wait for clearance instead.
    if (cnv->get_state() != convoi_state_t::ROUTING_1) {
        cnv->wait_for_clearance(restart_speed);
    }
    return false;
}

bool vehikel_t::is_next_tile_on_route() const {
    const route_t& route = convoy_route();
    const grund_t* next = welt->ground_at(next_pos);
    if (!next || !is_passable(next) || !route.is_drivable()) {
        return false;
    }
    // Aircraft, and a vehicle whose next tile is the last, need no way onwards. Otherwise the next
    // tile must allow the direction to the tile after it.
    if (get_waytype() == waytype_t::AIR || route_index + 1U >= route.get_count()) {
        return true;
    }
    return (allowed_directions(next) & ribi_between(next_pos, route[route_index + 1])) != 0;
}

grund_t* vehikel_t::next_ground_or_reroute(bool needs_way) const {
    grund_t* next = welt->ground_at(next_pos);
    if (!next || (needs_way && !next->has_way(get_waytype()))) {
        cnv->request_new_route();
        return nullptr;
    }
    return next;
}

void vehikel_t::hop_tile() {
    cnv->add_running_cost(-money_t{besch->get_running_cost()});

    // Must run before the positions change: it removes the vehicle from the old tile and compares
    // next_pos with it to decide whether a crossing can be released.
    verlasse_feld();
    pos_prev = get_pos();
    set_pos(next_pos);
    // On the last tile next_pos is left alone and so equals the vehicle's own position, which the
    // turning code below relies on.
    if (route_index + 1U < convoy_route().get_count()) {
        next_pos = convoy_route()[++route_index];
    } else {
        at_route_end = true;
    }
    const grund_t* ground = welt->ground_at(get_pos());
    turn_towards_next_pos(ground);
    calc_bild();
    betrete_feld();

    const weg_t* way = ground ? ground->get_way(get_waytype()) : nullptr;
    speed_limit = way ? kmh_to_speed(way->get_max_speed()) : SPEED_UNLIMITED;
    if (way && way->is_crossing()) {
        enter_crossing(ground);
    }
    // Seen from the player, a vehicle that drove to the far edge of these tiles would overshoot its stop.
    if (first && at_route_end && (direction == RIBI_NORTH || direction == RIBI_WEST)) {
        steps_per_tile = static_cast<uint8_t>(steps_per_tile / 2 + 1);
    }
    if (ground) {
        calc_drive_limits(*ground);
    }
}

// Takes the heading from the tile behind to the tile ahead, so a bend becomes a diagonal: from
// (4,5) over (5,5) to (5,6) the difference is (1,1).
void vehikel_t::turn_towards_next_pos(const grund_t* ground) {
    previous_direction = direction;
    const koord behind = pos_prev.get_2d();
    const koord ahead = next_pos.get_2d();
    if (behind == ahead) {
        if (!at_route_end) {
            direction = calc_richtung(get_pos().get_2d(), ahead);
            // Zero tells drive_across_tiles() that the vehicle turns round. It has to be set after
            // calc_richtung(), which writes a normal length.
            steps_per_tile = 0;
        }
        return;
    }
    const auto is_straight_stop = [&] {
        return ground &&
               (ground->is_halt() || (at_route_end && ribi_is_straight(ground->get_way_ribi_unmasked(get_waytype()))));
    };
    // At the route's end next_pos is the own tile, so the heading would be that of the last step.
    // It is taken at a halt or on straight way; on a bend the vehicle keeps its former heading and
    // tile length.
    if (next_pos != get_pos() || is_straight_stop()) {
        direction = calc_richtung(behind, ahead);
    }
}

void vehikel_t::calc_drive_limits(const grund_t& ground) {
    friction = previous_direction == direction ? STRAIGHT_FRICTION : CURVE_FRICTION;
    if (const slope_t slope = ground.get_way_slope(); slope != SLOPE_FLAT) {
        // Uphill requires the heading to equal the slope's direction exactly; other headings on a
        // slope get the downhill value.
        friction += ribi_slope_table[slope] == direction ? UPHILL_FRICTION : DOWNHILL_FRICTION;
    }
    if (!first) {
        return;
    }

    int32_t limit = speed_limit;
    // With the reservation index at 7 and route_index at 6, one tile is left and the limit is 100
    // km/h, unless the way allows less. At -1 just the final tile is slowed, and outside the range
    // the way's limit stands.
    const int tiles_left = cnv->get_next_reservation_index() - route_index;
    if (tiles_left >= -1 && tiles_left < std::ssize(BRAKING_SPEEDS)) {
        if (at_route_end) {
            limit = std::min(limit, LAST_TILE_SPEED);
        } else if (tiles_left >= 0) {
            limit = std::min(limit, BRAKING_SPEEDS[tiles_left]);
        }
    }
    cnv->set_akt_speed_soll(limit);
}

// ---- On the map

void vehikel_t::betrete_feld() {
    vehikel_basis_t::betrete_feld();
    if (first) {
        // The base call may have corrected the position, so it is read afterwards.
        minimap_square_changed(get_pos().get_2d());
    }
}

void vehikel_t::verlasse_feld() {
    vehikel_basis_t::verlasse_feld();
    if (last) {
        minimap_square_changed(get_pos().get_2d());
    }
}

void vehikel_t::appear_on_map() {
    // Calls the base version directly, which bypasses the overrides that do more on entering a
    // tile.
    vehikel_basis_t::betrete_feld();
    enter_crossing(get_ground());
}

void vehikel_t::leave_map() {
    if (!is_on_map()) {
        return;
    }
    mark_image_dirty(image);
    // It is the last vehicle that frees the track behind it.
    const bool was_last = std::exchange(last, true);
    verlasse_feld();
    last = was_last;
    // verlasse_feld() keeps a crossing closed when the next tile belongs to the same crossing
    // logic. A vehicle taken off the map will not get there, so it releases its own here.
    release_crossing(get_ground());
}

void vehikel_t::reserve_own_tile(convoihandle_t convoi) const {
    const grund_t* ground = is_on_map() && get_waytype() != waytype_t::AIR ? get_ground() : nullptr;
    if (schiene_t* track = ground ? as_track(ground->get_way(get_waytype())) : nullptr) {
        track->reserve(convoi);
    }
}

weg_t* vehikel_t::count_on_way() const {
    const grund_t* ground = welt->ground_at(get_pos());
    weg_t* way = ground ? ground->get_way(get_waytype()) : nullptr;
    if (way) {
        way->book(freight_amount, weg_t::STAT_GOODS);
        // Vehicles book their own freight, but the lead one alone counts the convoy, so a convoy
        // of four adds 1 and not 4.
        way->book(first ? 1 : 0, weg_t::STAT_CONVOYS);
    }
    return way;
}

void vehikel_t::rotate90() {
    vehikel_basis_t::rotate90();
    previous_direction = ribi_rotate90(previous_direction);
    pos_prev.rotate90(welt->get_max_y());
    // Two negative coordinates mean that no stop is set. Rotating them could produce a position
    // that looks real.
    if (last_stop_pos.x >= 0 || last_stop_pos.y >= 0) {
        last_stop_pos.rotate90(welt->get_max_y());
    }
}
