/*
 * Chooses passenger vehicles and bus stops, finds a town's hub or a place for one, and sets up bus
 * lines. A town line begins with the hub alone; a walk along the streets adds stops to its
 * schedule, and a bus is launched only if there is then more than one. The walk shares the world's
 * marker, which must be cleared before it starts. The chosen bus is kept in `bus_desc`, which the
 * other parts of this player also read.
 */
#include <algorithm>

#include "besch/haus_besch.h"
#include "besch/vehikelbauer.h"
#include "besch/warenbauer.h"
#include "economy/krvcity.h"
#include "economy/krvhalt.h"
#include "economy/player/ai_passenger.h"
#include "economy/player/nearest_square.h"
#include "economy/square_range.h"
#include "map/boden/grund.h"
#include "world/krvworld.h"

namespace {

/// Open land counts as this much farther away than an existing road.
constexpr int NEW_ROAD_PENALTY = 2;
// The load a bus waits for at the far end of a line to an attraction or factory.
constexpr uint8_t OUTING_LOAD = 10;

constexpr uint32_t TOWN_BUS_WEIGHT = 1;
constexpr uint32_t TOWN_BUS_SPEED = 50;
// The hub counts too, so a walk adds at most five stops.
constexpr unsigned TOWN_LINE_STOPS = 6;
constexpr int MIN_HOUSES_FOR_STOP = 3;
/// A new stop is worth its cost while less than a third of its catchment is served.
constexpr int SERVED_SHARE_DIVISOR = 3;

} // namespace

const vehikel_besch_t* ai_passenger_t::best_vehicle(waytype_t waytype, uint32_t weight, uint32_t speed,
                                                    bool not_obsolete) const {
    return vehikelbauer_t::find_best_vehicle(waytype, get_date(), weight, speed, warenbauer_t::passengers, false,
                                             not_obsolete);
}

const haus_besch_t* ai_passenger_t::pick_bus_stop() const {
    return pick_stop(waytype_t::ROAD, haus_besch_t::ENABLES_PASSENGERS);
}

/// The player's first bus stop in a town, at which all its lines there meet.
halthandle_t ai_passenger_t::find_town_hub(const stadt_t* town) const {
    const square_range_t area(town->get_top_left(), town->get_bottom_right());
    for (const halthandle_t halt : get_halts()) {
        if (halt->serves_passengers() && halt->has_station_type(haltestelle_t::BUS_STOP) &&
            area.contains(halt->get_init_pos())) {
            return halt;
        }
    }
    return {};
}

// Prefers the existing hub, so new lines meet there. Otherwise it searches near the town's
// position, and the result can be invalid.
koord ai_passenger_t::town_stop_place(const stadt_t* town) const {
    const halthandle_t hub = find_town_hub(town);
    return hub.is_bound() ? hub->get_init_pos()
                          : search_road_stop_tile(town->get_top_left(), town->get_bottom_right(), town->get_pos());
}

// An own usable halt on a road ends the search at once, however far it is from `target`. Failing
// that, the lowest score wins: a straight road at distance 4 beats open land at distance 3, which
// scores 3 + 2 = 5. Both end squares are included.
koord ai_passenger_t::search_road_stop_tile(koord from, koord to, koord target) const {
    nearest_square_t best;
    for (int x = from.x; x <= to.x; ++x) {
        for (int y = from.y; y <= to.y; ++y) {
            const koord pos(x, y);
            const grund_t* gr = welt->top_ground_at(pos);
            // Leaves out bridges, buildings, slopes and squares whose first object belongs to
            // another company.
            if (gr == nullptr || gr->get_typ() != grund_t::typ::PLAIN || gr->get_slope() != SLOPE_FLAT ||
                (gr->get_object_count() > 0 && !is_owner_or_public(gr->object_at(0)->get_owner(), this))) {
                continue;
            }
            const int distance = koord::manhattan_distance(pos, target);
            // A halt that cannot be used is passed over entirely, even when its road is straight.
            if (gr->is_halt()) {
                if (gr->has_way(waytype_t::ROAD) && usable_halt_at(pos).is_bound()) {
                    return pos;
                }
            } else if (ribi_is_straight(gr->get_way_ribi_unmasked(waytype_t::ROAD))) {
                best.offer(pos, distance);
            } else if (gr->is_natural()) {
                best.offer(pos, distance + NEW_ROAD_PENALTY);
            }
        }
    }
    return best.get_pos();
}

// `start` must be one of the two stops. When it is the first, the schedule gets index 1, so the
// bus standing there is sent to the other one.
void ai_passenger_t::create_shuttle_bus_line(koord start, std::array<koord, 2> stops, bool waiting) {
    const uint8_t load = waiting ? OUTING_LOAD : 0;
    const auto schedule = make_schedule(line_type_t::ROAD, {{stops[0]}, {stops[1], load}}, start == stops[0] ? 1 : 0);
    // create_town_bus_line() may have left `bus_desc` null, in which case a coach is chosen again
    // here.
    if (schedule != nullptr && (bus_desc != nullptr || choose_bus_and_road())) {
        launch_convoys(make_line(*schedule), {&bus_desc, 1}, surface_pos(start));
    }
}

void ai_passenger_t::create_town_bus_line(koord hub) {
    const auto schedule = make_schedule(line_type_t::ROAD, {{hub}}, 0);
    if (schedule == nullptr || convoihandle_t::is_exhausted()) {
        return;
    }
    // Marks left by an earlier walk would close streets to this one.
    welt->get_marker().clear();
    extend_town_bus_net(*schedule, welt->top_ground_at(hub), TOWN_LINE_STOPS);

    // Replaces the coach with a town bus, which may be smaller and slower. The stops put up by the
    // walk stay even if no line comes of it.
    bus_desc = best_vehicle(waytype_t::ROAD, TOWN_BUS_WEIGHT, TOWN_BUS_SPEED, false);
    if (bus_desc != nullptr && schedule->get_count() > 1) {
        launch_convoys(make_line(*schedule), {&bus_desc, 1}, surface_pos(hub));
    }
}

/// Walks the streets depth first and puts up stops on the way. A branch of the walk ends where it leaves the town.
void ai_passenger_t::extend_town_bus_net(schedule_t& schedule, const grund_t* from, unsigned limit) {
    // Checked on every entry, so that once the schedule is full the whole recursion unwinds
    // without building more.
    if (schedule.get_count() >= limit) {
        return;
    }
    for (const ribi_t direction : ribi_nsow) {
        const grund_t* to = (from->get_way_ribi(waytype_t::ROAD) & direction) != 0
                                ? from->get_neighbour(waytype_t::ROAD, koord_from_ribi(direction))
                                : nullptr;
        if (to == nullptr || welt->get_marker().is_marked(to)) {
            continue;
        }
        const weg_t* road = to->get_way(waytype_t::ROAD);
        // Streets without an owner, public ones and the player's own may be used; those of another
        // company are not entered.
        if (const spieler_t* owner = road->get_owner(); owner != nullptr && owner != this && !owner->is_public()) {
            continue;
        }
        // Marked before going deeper, so a ring of streets cannot send the walk round for ever.
        welt->get_marker().mark(to);
        // Bends and junctions are walked through without a stop. On a straight square without
        // houses the walk returns, and the remaining directions of `from` are not tried either.
        if (ribi_is_straight(road->get_ribi_unmasked()) && !consider_town_stop(schedule, to)) {
            return;
        }
        extend_town_bus_net(schedule, to, limit);
    }
}

/// Builds a stop where houses are unserved. False when there is no house around at all.
bool ai_passenger_t::consider_town_stop(schedule_t& schedule, const grund_t* gr) {
    const koord pos = gr->get_pos().get_2d();
    const koord reach(get_coverage(), get_coverage());
    const auto is_own_stop = [this](halthandle_t halt) {
        return halt->get_owner() == this && halt->serves_passengers();
    };
    int served = 0;
    int houses = 0;
    // The end of the range is exclusive, so the extra (1, 1) makes the square symmetrical around
    // `pos`. Squares off the map are skipped.
    for (const koord square : square_range_t(pos - reach, pos + reach + koord(1, 1))) {
        if (const planquadrat_t* plan = welt->tile_at(square)) {
            served += std::ranges::any_of(plan->get_haltlist(), is_own_stop) ? 1 : 0;
            houses += plan->get_karten_boden()->get_typ() == grund_t::typ::FOUNDATION ? 1 : 0;
        }
    }

    // With a coverage of 2 the side is 5, and 25 / 3 gives 8: a stop is built while at most 7
    // squares are served. The building comes last in the test, so money is spent only when all
    // else fits, and the schedule gets only stops that exist.
    const int side = 2 * get_coverage() + 1;
    if (served < side * side / SERVED_SHARE_DIVISOR && houses >= MIN_HOUSES_FOR_STOP && gr->ist_karten_boden() &&
        build_station(pick_bus_stop(), pos)) {
        schedule.append(gr);
    }
    return houses > 0;
}
