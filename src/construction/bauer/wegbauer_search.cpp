// Setting up a way builder, and its route searches.

#include "construction/bauer/wegbauer.h"

#include "besch/bruecke_besch.h"
#include "besch/tunnel_besch.h"
#include "construction/bauer/brueckenbauer.h"
#include "construction/bauer/ground_work.h"
#include "construction/bauer/tunnelbauer.h"
#include "construction/refusals.h"
#include "economy/player/spieler.h"
#include "foundation/tpl/binary_heap_tpl.h"
#include "foundation/utils/log.h"
#include "gui/windows.h"
#include "map/boden/grund.h"
#include "map/boden/tunnelboden.h"
#include "world/interrupt.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

#include <algorithm>
#include <memory>

namespace {

constexpr size_t USUAL_CANDIDATES = 32;
constexpr uint32_t NODES_PER_FRAME_CHECK = 4;
/// Nodes whose estimate lies this far above the best so far are dropped, which keeps the search to a corridor.
constexpr uint32_t CORRIDOR_WIDTH = 50;
constexpr uint32_t NO_ESTIMATE_YET = 99999999;
constexpr int32_t JUMP_COST_FOR_FREE_WAYS = 16;
constexpr int32_t MIN_RUNWAY_SPEED = 250;
/// Aircraft need this many squares around a runway to turn.
constexpr int RUNWAY_MARGIN = 5;

bool contains(std::span<const koord3d> positions, koord3d pos) {
    return std::ranges::find(positions, pos) != positions.end();
}

int distance_to_range(int value, int low, int high) {
    return value < low ? low - value : std::max(0, value - high);
}

// Goes along the axis with more left to cover, and along x on a tie. From (0, 0) to (3, 1)
// repeated calls give east, east, east, south.
koord step_towards(koord from, koord to) {
    const koord rest = to - from;
    if (std::abs(rest.x) < std::abs(rest.y)) {
        return rest.y < 0 ? koord::north : koord::south;
    }
    return rest.x < 0 ? koord::west : koord::east;
}

/// Whether a tunnel at that position lies under the land, or under the sea bed.
bool is_buried(const karte_t* welt, koord3d pos) {
    const grund_t* const surface = welt->top_ground_at(pos.get_2d());
    return surface != nullptr && pos.z < surface->get_height() &&
           (!surface->is_water() || pos.z < welt->get_grid_height(pos.get_2d()));
}

bool has_runway_margin(const karte_t* welt, koord square) {
    const koord margin(RUNWAY_MARGIN, RUNWAY_MARGIN);
    return welt->ist_in_kartengrenzen(square - margin) && welt->ist_in_kartengrenzen(square + margin);
}

bool may_join_runway(const grund_t* ground, ribi_t direction, bool must_be_runway) {
    const weg_t* const way = ground->get_way(waytype_t::AIR);
    if (way == nullptr) {
        return true;
    }
    const bool is_runway = way->get_besch()->get_system_type() != system_type_t::NORMAL;
    return is_runway == must_be_runway && !ribi_is_curve(way->get_ribi_unmasked() | direction);
}

} // namespace

struct wegbauer_t::route_node_t {
    // Null for a start. Points into the node pool, which therefore must not move or be refilled
    // before the route has been read out.
    const route_node_t* parent;
    grund_t* ground;
    // A jump can cost less than nothing, so both sums wrap around.
    uint32_t f; ///< `g` plus the estimate of the rest
    uint32_t g;
    ribi_t dir; ///< from the grandparent to this node: two directions in a bend

    koord3d pos() const { return ground->get_pos(); }
};

/// What all searches share, so that none allocates. Searches never nest: frame checks run no tools.
struct wegbauer_t::search_storage_t {
    /// The children of the last node taken may pass the step limit.
    static constexpr uint32_t SPARE_NODES = 5;

    explicit search_storage_t(uint32_t max_steps)
        : max_steps(max_steps), nodes(std::make_unique_for_overwrite<route_node_t[]>(max_steps + SPARE_NODES)) {}

    void clear() {
        open.clear();
        steps = 0;
    }

    /// A full pool drops the node; the search is then past its step limit and fails.
    void push(const route_node_t& node) {
        if (steps < max_steps + SPARE_NODES) {
            nodes[steps] = node;
            open.insert(&nodes[steps++]);
        }
    }

    const uint32_t max_steps;
    const std::unique_ptr<route_node_t[]> nodes;
    binary_heap_tpl<route_node_t> open;
    uint32_t steps = 0;
};

wegbauer_t::wegbauer_t(karte_t* welt, spieler_t* player) : player(player), welt(welt) {
    candidates.reserve(USUAL_CANDIDATES);
}

void wegbauer_t::route_fuer(uint32_t type, const weg_besch_t* way, const tunnel_besch_t* tunnel,
                            const bruecke_besch_t* bridge) {
    builder_type = type;
    if (has_flag(UNDERGROUND) && tunnel == nullptr) {
        dbg->fatal("wegbauer_t::route_fuer()", "needs a tunnel description for an underground route!");
    }
    way_desc = way;
    // Without a player neither is kept, so such a builder offers no jumps, and has_descriptions()
    // fails for it underground.
    tunnel_desc = player != nullptr ? tunnel : nullptr;
    bridge_desc = player != nullptr ? bridge : nullptr;
}

// This wish and no_speed_downgrade exclude each other: setting either one, even to false, clears
// the other.
void wegbauer_t::set_no_way_replacement(bool keep) {
    no_way_replacement = keep;
    no_speed_downgrade = false;
}

void wegbauer_t::set_no_speed_downgrade(bool keep) {
    no_speed_downgrade = keep;
    no_way_replacement = false;
}

/// A pak set may lack the way that a caller has looked for, and nobody's builder has no tunnel.
bool wegbauer_t::has_descriptions() const {
    return way_desc != nullptr && (tunnel_desc != nullptr || !has_flag(UNDERGROUND));
}

void wegbauer_t::calc_route(koord3d start, koord3d end) {
    calc_route_lists({&start, 1}, {&end, 1});
}

// Leaves the result in route; failure shows only as an empty route. The order of the squares is
// not fixed, since the cheaper search may have run from either end.
void wegbauer_t::calc_route_lists(std::span<const koord3d> start, std::span<const koord3d> ziel) {
    route.clear();
    if (!has_descriptions()) {
        return;
    }
    frame_interrupt_check();
    const bool is_runway = builder_type == AIR && way_desc->get_system_type() == system_type_t::RUNWAY;
    if (is_runway || builder_type == RIVER) {
        KRV_ASSERT(start.size() == 1 && ziel.size() == 1);
        if (is_runway) {
            calc_runway_route(start[0], ziel[0]);
        } else {
            calc_river_route(start[0], ziel[0]);
        }
    } else {
        calc_cheaper_direction(start, ziel);
    }
    frame_interrupt_check();
}

/// The corridor and the turn costs depend on the direction of the search, so both are tried.
void wegbauer_t::calc_cheaper_direction(std::span<const koord3d> starts, std::span<const koord3d> ends) {
    spare_city_roads |= has_flag(NEW_TRACK_ONLY);

    // Each search clears route, so the first result is moved aside before the second runs. Costs
    // of 120 and -1 restore the forward route, while 120 and 120 keep the backward one. If both
    // fail, the second has left route empty.
    const int64_t forward_cost = intern_calc_route(starts, ends);
    position_list_t forward_route = std::move(route);
    const int64_t backward_cost = intern_calc_route(ends, starts);
    if (forward_cost >= 0 && (backward_cost < 0 || forward_cost < backward_cost)) {
        route = std::move(forward_route);
    }
}

void wegbauer_t::calc_river_route(koord3d start, koord3d end) {
    // is_allowed_step() lets a river run level or down but not up, so the search must begin at the
    // higher end.
    if (start.z <= end.z) {
        std::swap(start, end);
    }
    intern_calc_route({&start, 1}, {&end, 1});
    // The list begins at the target, the lower end, so this cuts level squares off the mouth up to
    // the first slope. A river that is level all the way is cut to nothing.
    while (!route.empty() && welt->ground_at(route[0])->get_slope() == SLOPE_FLAT) {
        route.remove_at(0);
    }
}

/// The pool keeps the size that the first search of the run gives it.
wegbauer_t::search_storage_t& wegbauer_t::search_storage(uint32_t max_route_steps) {
    // The setting may ask for more than any machine's memory holds.
    constexpr uint32_t LARGEST_POOL = 1 << 24;
    static search_storage_t storage(std::min(max_route_steps, LARGEST_POOL));
    return storage;
}

wegbauer_t::target_box_t wegbauer_t::calc_target_box(std::span<const koord3d> targets) {
    target_box_t box{targets.front(), targets.front()};
    for (const koord3d pos : targets) {
        box.min = {std::min(box.min.x, pos.x), std::min(box.min.y, pos.y), std::min(box.min.z, pos.z)};
        box.max = {std::max(box.max.x, pos.x), std::max(box.max.y, pos.y), std::max(box.max.z, pos.z)};
    }
    return box;
}

// Charges way_straight for each square and way_slope for each level still missing to the box. From
// (7, 14, 1) to a box from (10, 10, 0) to (12, 10, 0) that is 3 + 4 squares and 1 level.
uint32_t wegbauer_t::estimate_distance(koord3d pos, const target_box_t& box) const {
    const einstellungen_t& settings = welt->get_settings();
    const uint32_t squares =
        distance_to_range(pos.x, box.min.x, box.max.x) + distance_to_range(pos.y, box.min.y, box.max.y);
    const uint32_t levels = distance_to_range(pos.z, box.min.z, box.max.z);
    return squares * settings.way_straight + levels * settings.way_slope;
}

/// A* from any start to any target. Answers the cost, or -1; the route runs from the target back to the start.
int64_t wegbauer_t::intern_calc_route(std::span<const koord3d> starts, std::span<const koord3d> targets) {
    route.clear();
    // For an empty list none_of is true as well, so calc_target_box() below always has a first
    // target to read.
    if (std::ranges::none_of(targets, [this](koord3d pos) { return welt->ground_at(pos) != nullptr; })) {
        return -1;
    }
    const target_box_t box = calc_target_box(targets);
    search_storage_t& search = search_storage(std::max(0, welt->get_settings().max_route_steps));
    tile_marker_t& marker = welt->get_marker();
    search.clear();
    marker.clear();

    for (const koord3d pos : starts) {
        if (grund_t* const ground = welt->ground_at(pos); ground != nullptr && zero_step(ground)) {
            search.push({nullptr, ground, estimate_distance(pos, box), 0, RIBI_NONE});
        }
    }
    if (search.open.empty()) {
        return -1;
    }

    uint32_t best_estimate = NO_ESTIMATE_YET;
    const route_node_t* node = nullptr;
    do {
        node = search.open.pop();
        // A ground can wait in the heap several times, and only the copy taken first counts. Here
        // continue goes on to the loop's condition, so an emptied heap still ends the loop.
        if (marker.is_marked(node->ground)) {
            continue;
        }
        marker.mark(node->ground);
        // A target counts when it is taken from the heap, not when it is pushed, so a better route
        // to it can still come first. Any other node dearer than maximum ends the search as a
        // failure.
        if (contains(targets, node->pos()) || node->g > maximum) {
            break;
        }
        collect_candidates(*node, targets);
        open_candidates(search, *node, box, best_estimate);
    } while (!search.open.empty() && search.steps < search.max_steps);
    frame_interrupt_check();

    // Fails also when a target is reached but the limit is used up, and when a start is itself a
    // target, which has no parent and so no route. Up to here route is still empty.
    if (!contains(targets, node->pos()) || search.steps >= search.max_steps || node->parent == nullptr) {
        dbg->warning("wegbauer_t::intern_calc_route()", "Too many steps (%i>=max %i) in route (too long/complex)",
                     search.steps, search.max_steps);
        return -1;
    }
    for (const route_node_t* step = node; step != nullptr; step = step->parent) {
        route.append(step->pos());
    }
    return node->g;
}

void wegbauer_t::collect_candidates(const route_node_t& node, std::span<const koord3d> targets) {
    candidates.clear();
    const route_node_t* const parent = node.parent;
    // More than one square from the parent means a jump. After one from (5, 5) to (9, 5) the
    // arrival is (4, 0), and only the step east is offered, so the far end is left in line.
    const koord arrival = parent != nullptr ? node.pos().get_2d() - parent->pos().get_2d() : koord();
    const bool arrived_by_jump = std::abs(arrival.x) + std::abs(arrival.y) > 1;

    for (const koord step : koord::nsow) {
        grund_t* const to = node.ground->get_neighbour(waytype_t::INVALID, step);
        if (to == nullptr || welt->get_marker().is_marked(to)) {
            continue;
        }
        int32_t cost = 0;
        if (is_allowed_step(node.ground, to, cost)) {
            if (!arrived_by_jump || ribi_from_koord(arrival) == ribi_from_koord(step)) {
                candidates.push_back({to, cost});
            }
        } else if (step == arrival) {
            // A single step equals the arrival only after a plain step, so no jump starts where
            // another has landed. A start has a zero arrival and never gets here, so the parent is
            // not null.
            check_for_bridge(*parent, node.ground, targets);
        }
    }
}

void wegbauer_t::open_candidates(search_storage_t& search, const route_node_t& node, const target_box_t& box,
                                 uint32_t& best_estimate) const {
    const route_node_t& turn_origin = node.parent != nullptr ? *node.parent : node;
    for (const auto [to, cost] : candidates) {
        // collect_candidates() has left out marked neighbours, but not the far ends of jumps.
        if (welt->get_marker().is_marked(to)) {
            continue;
        }
        const ribi_t dir = ribi_between(turn_origin.pos(), to->get_pos());
        uint32_t g = node.g + cost + (node.parent != nullptr ? turn_cost(node, to, dir) : 0);
        const uint32_t estimate = estimate_distance(to->get_pos(), box);
        // Makes a bend on the last step dearer, so that routes tend to run straight into the
        // target.
        if (estimate == 0 && dir != node.dir) {
            g += welt->get_settings().way_double_curve;
        }
        // The best is updated first, so the candidate nearest so far always passes. With a best of
        // 30, an estimate of 80 is kept and 81 is dropped; both are costs, not squares.
        best_estimate = std::min(best_estimate, estimate);
        if (estimate > best_estimate + CORRIDOR_WIDTH) {
            continue;
        }
        if (search.steps % NODES_PER_FRAME_CHECK == 0) {
            frame_interrupt_check();
        }
        search.push({&node, to, estimate + g, g, dir});
    }
}

// Compares directions that each span two steps, so the node needs a parent. Going east, east,
// north, north costs at least way_curve at the bend, and way_curve plus way_double_curve on the
// step after it. A zigzag that goes on east, north, east keeps north-east throughout and adds
// nothing for turning.
uint32_t wegbauer_t::turn_cost(const route_node_t& node, const grund_t* to, ribi_t dir) const {
    const einstellungen_t& settings = welt->get_settings();
    uint32_t cost = 0;
    if (dir != node.dir) {
        cost += settings.way_curve;
        if (node.parent->dir != node.dir) {
            cost += settings.way_double_curve;
        } else if (ribi_is_crossing_pair(dir, node.dir)) {
            cost += settings.way_90_curve;
        }
    } else if (builder_type == POWER_LINE && ribi_is_curve(dir)) {
        // Power lines have no diagonal images.
        cost += settings.way_double_curve;
    }

    const waytype_t waytype = way_desc->get_waytype();
    // The node is off the existing way, yet its parent and the next square are on one, and the
    // route has just bent: a short cut beside the way, which way_leaving_road discourages.
    const bool cuts_a_corner = !ribi_is_straight(node.dir) && !node.ground->has_way(waytype) &&
                               node.parent->ground->has_way(waytype) && to->has_way(waytype);
    return cuts_a_corner ? cost + settings.way_leaving_road : cost;
}

/// The way straight on is blocked: offers the far ends of a bridge or tunnel from here as candidates.
void wegbauer_t::check_for_bridge(const route_node_t& parent, const grund_t* from, std::span<const koord3d> targets) {
    if (!slope_is_buildable(from->get_slope())) {
        return;
    }
    // A square with two ways can start a jump only for a road that shares it with a tram. A single
    // way must be a tram's or of the very description being built.
    if (from->has_two_ways()) {
        if (!from->get_way_nr(1)->is_tram() || way_desc->get_waytype() != waytype_t::ROAD) {
            return;
        }
    } else if (const weg_t* way = from->get_way_nr(0); way && !way->is_tram() && way->get_besch() != way_desc) {
        return;
    }

    const koord step = from->get_pos().get_2d() - parent.pos().get_2d();
    const koord uphill = koord_from_slope(from->get_slope());
    // A bridge starts on level ground or on a slope that falls ahead, a tunnel where the slope
    // rises ahead. Heading east, that means uphill west for the bridge and uphill east for the
    // tunnel.
    if (bridge_desc != nullptr && (from->get_slope() == SLOPE_FLAT || uphill == -step) &&
        brueckenbauer_t::is_start_allowed(from, player) && from->find_power_line() == nullptr) {
        add_bridge_jumps(from, step, targets);
    } else if (tunnel_desc != nullptr && uphill == step) {
        add_tunnel_jump(from, step, targets);
    }
}

int32_t wegbauer_t::jump_cost_per_tile(int32_t maintenance) const {
    const int32_t way_maintenance = way_desc->get_maintenance();
    // Four times the ratio of the maintenances, with 3 added before dividing: 200 against 100
    // gives 803 / 100 = 8 per square. The product is taken in 64 bits so that it cannot overflow.
    // A way without maintenance cannot be divided by and gets the fixed cost.
    return way_maintenance > 0 ? static_cast<int32_t>((int64_t{maintenance} * 4 + 3) / way_maintenance)
                               : JUMP_COST_FOR_FREE_WAYS;
}

void wegbauer_t::add_bridge_jumps(const grund_t* from, koord step, std::span<const koord3d> targets) {
    const einstellungen_t& settings = welt->get_settings();
    for (const bool may_end_on_free_ground : {false, true}) {
        const char* error = nullptr;
        const koord3d end =
            brueckenbauer_t::find_end(welt, from->get_pos(), step, bridge_desc, error, may_end_on_free_ground);
        // end is of use only without an error. Jumps onto a target are left out, so that a route's
        // last step is an ordinary one.
        if (error != nullptr || contains(targets, end)) {
            continue;
        }
        grund_t* const landing = welt->ground_at(end);
        const int length = koord::manhattan_distance(from->get_pos().get_2d(), end.get_2d());
        // A jump to the next square would be built as the very step that has been refused.
        if (length == 1 || length > settings.way_max_bridge_len ||
            !brueckenbauer_t::is_start_allowed(landing, player)) {
            continue;
        }
        // Gives 2 between level squares, 1 or 0 with one slope, and -1 between two slopes. The
        // last makes the jump cheaper by way_slope and can bring its cost below zero.
        const int ramps = (landing->get_slope() == SLOPE_FLAT ? 1 : 0) + (from->get_slope() == SLOPE_FLAT ? 1 : -1);
        candidates.push_back(
            {landing, length * jump_cost_per_tile(bridge_desc->get_maintenance()) + ramps * settings.way_slope});
    }
}

void wegbauer_t::add_tunnel_jump(const grund_t* from, koord step, std::span<const koord3d> targets) {
    const koord3d end = tunnelbauer_t::find_end(welt, from->get_pos(), step, way_desc->get_waytype());
    if (end.is_valid() && !contains(targets, end)) {
        const int length = koord::manhattan_distance(from->get_pos().get_2d(), end.get_2d());
        candidates.push_back({welt->ground_at(end), length * jump_cost_per_tile(tunnel_desc->get_maintenance())});
    }
}

void wegbauer_t::calc_straight_route(koord3d start, koord3d end) {
    route.clear();
    if (!has_descriptions()) {
        return;
    }
    // Here the speed decides on a runway, whereas calc_route_lists() goes by the system type.
    if (builder_type == AIR && way_desc->get_topspeed() >= MIN_RUNWAY_SPEED) {
        calc_runway_route(start, end);
        return;
    }
    // The squares of the line depend on the direction, so the reverse may succeed where this
    // fails. route then runs from end to start.
    straight_route(start, end);
    if (route.empty()) {
        straight_route(end, start);
    }
}

void wegbauer_t::straight_route(koord3d start, koord3d end) {
    const bool underground = has_flag(UNDERGROUND);
    const grund_t* const first = welt->ground_at(start);
    const grund_t* const last = welt->ground_at(end);
    // Underground the line must begin at an existing tunnel. Above ground a missing end ground
    // passes here, and the height check after the loop rejects it.
    if (first == nullptr || !zero_step(first) ||
        (underground ? !first->is_tunnel() : last != nullptr && !zero_step(last))) {
        return;
    }
    // Only the sliced view lets the player point at a height inside a hill; otherwise the cursor rests on the surface.
    // The other machines of a network game do not know the view.
    const bool points_at_height =
        grund_t::underground_mode == grund_t::underground_mode_t::SLICED && !umgebung_t::network_mode;
    const bool any_end_height = underground && (last == nullptr || !last->is_tunnel()) && !points_at_height;

    koord3d pos = start;
    route.append(pos);
    while (pos.get_2d() != end.get_2d()) {
        const koord step = step_towards(pos.get_2d(), end.get_2d());
        if (!(underground ? step_underground(pos, step) : step_above_ground(pos, step))) {
            route.clear();
            return;
        }
        route.append(pos);
    }
    // Steps follow the land, so the right square may be reached at another height; that counts
    // only if the end's height was not meant.
    if (!any_end_height && pos != end) {
        route.clear();
    }
}

// pos is moved only on success. It has a ground on entry, as the line starts on one and every step
// lands on one.
bool wegbauer_t::step_above_ground(koord3d& pos, koord step) const {
    const grund_t* const from = welt->ground_at(pos);
    const grund_t* const to = from->get_neighbour(waytype_t::INVALID, step);
    int32_t cost = 0;
    if (to == nullptr || !is_allowed_step(from, to, cost)) {
        return false;
    }
    pos = to->get_pos();
    return true;
}

/// Where the tunnel has yet to be dug, a ground that is on no square stands in for it.
bool wegbauer_t::step_underground(koord3d& pos, koord step) const {
    const tunnelboden_t planned_from(welt, pos, SLOPE_FLAT);
    const grund_t* from = welt->ground_at(pos);
    if (from == nullptr) {
        from = &planned_from;
    }

    // The next square is looked for at the height of the edge being crossed, which lies above
    // pos.z where from rises ahead.
    const koord3d next(pos.get_2d() + step, from->get_edge_height(step));
    const tunnelboden_t planned_to(welt, next, SLOPE_FLAT);
    const grund_t* to = welt->ground_at(next);
    if (to == nullptr) {
        // A ground one level lower can still meet that edge if it slopes up towards it: at next.z
        // 3, a ground at 2 whose near edge is at 3. The edge test below confirms it.
        const grund_t* const lower = welt->ground_at(next - ONE_LEVEL);
        to = lower != nullptr && lower->get_way_slope() != SLOPE_FLAT ? lower : &planned_to;
    }

    int32_t cost = 0;
    if (!to->is_tunnel() || (!to->ist_karten_boden() && !is_buried(welt, to->get_pos())) ||
        to->get_edge_height(-step) != next.z || !is_allowed_step(from, to, cost)) {
        return false;
    }
    pos = to->get_pos();
    return true;
}

// Appends to route without clearing it first; both callers have done so.
void wegbauer_t::calc_runway_route(koord3d start, koord3d end) {
    const ribi_t direction = ribi_between(start, end);
    const grund_t* const first = welt->top_ground_at(start.get_2d());
    const grund_t* const last = welt->top_ground_at(end.get_2d());
    // start and end must differ and share a row or column.
    if (!ribi_is_single(direction) || first == nullptr || last == nullptr) {
        return;
    }
    // A human at another machine is refused there, so that must happen here too.
    const bool is_active = player == welt->get_active_player();
    if ((is_active || (player != nullptr && player->get_player_kind() == player_type_t::HUMAN)) &&
        (!has_runway_margin(welt, start.get_2d()) || !has_runway_margin(welt, end.get_2d()))) {
        if (is_active) {
            show_symbol_message(refusal::NEAR_MAP_EDGE, WINDOW_TIMED);
        }
        return;
    }
    if (!may_join_runway(first, direction, true) || !may_join_runway(last, direction, false)) {
        return;
    }

    const koord step = koord_from_ribi(direction);
    // Runs up to one square past the end so that the end itself is included: from x = 3 to 6 it
    // stops at 7.
    for (koord square = start.get_2d(); square != end.get_2d() + step; square += step) {
        const grund_t* const ground = welt->top_ground_at(square);
        int32_t cost = 0;
        // The whole runway must lie level with its first square; one unfit square discards it all.
        if (ground->get_slope() != SLOPE_FLAT || ground->get_height() != first->get_height() ||
            !air_step(ground, cost)) {
            route.clear();
            return;
        }
        route.append(ground->get_pos());
    }
}
