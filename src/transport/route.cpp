/*
 * Finds the tiles a vehicle drives, either by cost through a heap or by breadth through a queue,
 * and edits the resulting list of positions. Both searches take their nodes from one pool, link
 * each node to its parent, and hand the goal node to take_path_to(), which follows the links back
 * to the start. The pool is restarted for a new search, so nodes are valid only until then. The
 * cost search also shares its heap and the world's tile marker between routes.
 */
#include "transport/route.h"

#include "foundation/dataobj/loadsave.h"
#include "foundation/tpl/binary_heap_tpl.h"
#include "foundation/utils/log.h"
#include "map/boden/grund.h"
#include "transport/fahrer.h"
#include "world/interrupt.h"
#include "world/krvworld.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

struct route_node_t {
    const route_node_t* parent;
    const grund_t* ground;
    uint32_t f; ///< `g` plus the estimate for the rest
    uint32_t g; ///< the cost from the start
    ribi_t dir; ///< from the parent's parent to this node
    // Steps from the start, so the path to this node has count + 1 positions.
    uint32_t count;
};

namespace {

constexpr uint32_t TURN_COST = 3;
constexpr uint32_t SECOND_TURN_COST = 10;
constexpr uint32_t RIGHT_ANGLE_COST = 25;
constexpr uint32_t POPS_PER_FRAME_CHECK = 256;
constexpr uint32_t NODES_PER_FRAME_CHECK = 128;

/// The nodes of the running search. The pool grows as needed and is kept for the next search; nodes never move.
class node_pool_t {
public:
    /// The node limit of the program's first search holds for all later ones.
    void restart(const karte_t& welt) {
        if (!route_step_limit) {
            route_step_limit = static_cast<uint32_t>(std::max(0, welt.get_settings().max_route_steps));
        }
        count = 0;
    }

    route_node_t& add(const route_node_t& node) {
        if (count == chunks.size() * CHUNK_SIZE) {
            // With 16384 nodes per chunk, node 16384 opens chunk 1 at slot 0. The memory is
            // uninitialised, so a slot may be read only after add() has filled it.
            chunks.push_back(std::make_unique_for_overwrite<chunk_t>());
        }
        return (*this)[count++] = node;
    }

    route_node_t& operator[](uint32_t index) { return (*chunks[index / CHUNK_SIZE])[index % CHUNK_SIZE]; }
    uint32_t get_count() const { return count; }
    // Needs a restart() before it, since the limit has no value until then.
    bool is_exhausted() const { return count >= *route_step_limit; }

    void report_failure(const char* who) const {
        dbg->warning(who, "Too many steps (%i>=max %i) in route (too long/complex)", count, *route_step_limit);
    }

private:
    static constexpr uint32_t CHUNK_SIZE = 1 << 14;
    using chunk_t = std::array<route_node_t, CHUNK_SIZE>;

    // Chunks are held by pointer: growing this vector moves the pointers but not the nodes, on
    // whose addresses `parent` and the heap rely.
    std::vector<std::unique_ptr<chunk_t>> chunks;
    uint32_t count = 0;
    std::optional<uint32_t> route_step_limit;
};

node_pool_t route_node_pool;

uint32_t route_distance(koord3d a, koord3d b) {
    return static_cast<uint32_t>(koord::manhattan_distance(a.get_2d(), b.get_2d()) + std::abs(a.z - b.z) / 16);
}

/// Along the longer distance first, and against it last.
std::array<ribi_t, 4> preferred_directions(koord from, koord to) {
    const ribi_t along_x = to.x <= from.x ? RIBI_WEST : RIBI_EAST;
    const ribi_t along_y = to.y <= from.y ? RIBI_NORTH : RIBI_SOUTH;
    // Equal distances take y first. From (2, 2) to (5, 3) the order is east, south, north, west.
    const bool x_first = std::abs(to.x - from.x) > std::abs(to.y - from.y);
    const ribi_t primary = x_first ? along_x : along_y;
    const ribi_t secondary = x_first ? along_y : along_x;
    return {primary, secondary, ribi_backward[secondary], ribi_backward[primary]};
}

uint32_t turn_cost(const route_node_t& node, ribi_t new_dir) {
    // The start has no direction yet, so the first step is free of turn costs.
    if (!node.parent || new_dir == node.dir) {
        return 0;
    }
    // The last step changed direction too, so this change costs 3 + 10 = 13. The start's RIBI_NONE
    // counts as a direction here, so a change on the second step costs 13 as well.
    if (node.dir != node.parent->dir) {
        return TURN_COST + SECOND_TURN_COST;
    }
    return ribi_is_crossing_pair(node.dir, new_dir) ? TURN_COST + RIGHT_ANGLE_COST : TURN_COST;
}

/// One-way signs and signals close a way against a direction.
bool is_closed_against(const grund_t& ground, waytype_t waytype, ribi_t direction) {
    const weg_t* way = ground.get_way(waytype);
    return way && (way->get_ribi_maske() & direction) != 0;
}

const grund_t* step_from(const karte_t& welt, const grund_t& ground, waytype_t waytype, ribi_t direction) {
    const koord step = koord_from_ribi(direction);
    return waytype == waytype_t::AIR ? welt.top_ground_at(ground.get_pos().get_2d() + step)
                                     : ground.get_neighbour(waytype, step);
}

void expand(karte_t& welt, const route_node_t& node, koord3d target, const fahrer_t& driver, int32_t max_speed,
            binary_heap_tpl<route_node_t>& open) {
    const waytype_t waytype = driver.driver_waytype();
    const ribi_t allowed = driver.allowed_directions(node.ground);
    // At the start node `behind` is the node itself, so `dir` is then a single step; later it
    // spans two steps and shows a bend as a pair of bits.
    const koord3d behind = (node.parent ? node.parent : &node)->ground->get_pos();
    for (const ribi_t direction : preferred_directions(node.ground->get_pos().get_2d(), target.get_2d())) {
        const grund_t* next = allowed & direction ? step_from(welt, *node.ground, waytype, direction) : nullptr;
        // Marked grounds are settled. A ground that is only waiting in the heap is not marked, so
        // a cheaper node for it can still be added.
        if (!next || welt.get_marker().is_marked(next) || !driver.is_passable(next) ||
            is_closed_against(*next, waytype, direction)) {
            continue;
        }
        const ribi_t dir = ribi_between(behind, next->get_pos());
        const uint32_t g = node.g + static_cast<uint32_t>(driver.step_cost(next, max_speed)) + turn_cost(node, dir);
        const uint32_t f = g + route_distance(next->get_pos(), target);
        open.insert(&route_node_pool.add({&node, next, f, g, dir, node.count + 1}));
    }
}

bool stops_at_platform_end(waytype_t waytype) {
    using enum waytype_t;
    return waytype == TRACK || waytype == MONORAIL || waytype == TRAM || waytype == MAGLEV || waytype == NARROWGAUGE;
}

} // namespace

bool route_t::calc_route(karte_t* welt, koord3d start, koord3d target, const fahrer_t& driver, int32_t max_speed,
                         uint32_t max_cost) {
    clear();
    frame_interrupt_check();
    // The target comes before the start here, the reverse of this method's own order. Both have
    // the same type, so the compiler would not notice a swap.
    const bool found = intern_calc_route(welt, target, start, driver, max_speed, max_cost);
    frame_interrupt_check();
    if (!found) {
        append(target);
    } else if (stops_at_platform_end(driver.driver_waytype())) {
        // Needs two positions for the driving direction, which a successful search guarantees.
        extend_to_platform_end(welt, driver);
    }
    return found;
}

bool route_t::intern_calc_route(karte_t* welt, koord3d target, koord3d start, const fahrer_t& driver, int32_t max_speed,
                                uint32_t max_cost) {
    const grund_t* start_ground = welt->ground_at(start);
    if (!start_ground || !welt->ground_at(target) || !driver.is_passable(start_ground)) {
        return false;
    }

    static binary_heap_tpl<route_node_t> open;
    tile_marker_t& visited = welt->get_marker();
    // A search that ended early leaves nodes in the heap, and their storage is about to be reused.
    open.clear();
    visited.clear();
    route_node_pool.restart(*welt);
    const route_node_t* current = nullptr;
    open.insert(&route_node_pool.add({nullptr, start_ground, route_distance(start, target), 0, RIBI_NONE, 0}));

    uint32_t pops = 0;
    do {
        if (++pops % POPS_PER_FRAME_CHECK == 0) {
            frame_interrupt_check();
        }
        // A ground may be in the heap several times; only its cheapest node counts.
        const route_node_t* node = open.pop();
        if (visited.is_marked(node->ground)) {
            // This jumps to the loop condition, which reads `current`. The start is popped first
            // and is not marked then, so `current` is set by that time.
            continue;
        }
        visited.mark(node->ground);
        current = node;
        if (node->ground->get_pos() == target) {
            break;
        }
        expand(*welt, *node, target, driver, max_speed, open);
    } while (!open.empty() && !route_node_pool.is_exhausted() && current->g < max_cost);

    // A goal counts only if the node limit was not met, and a start that is itself the target
    // fails because it has no parent.
    if (current->ground->get_pos() != target || route_node_pool.is_exhausted() || !current->parent) {
        route_node_pool.report_failure("route_t::intern_calc_route()");
        return false;
    }
    take_path_to(*current);
    return true;
}

void route_t::extend_to_platform_end(karte_t* welt, const fahrer_t& driver) {
    const grund_t* ground = welt->ground_at(back());
    const halthandle_t halt = ground->get_halt();
    if (!halt.is_bound()) {
        return;
    }
    const waytype_t waytype = driver.driver_waytype();
    // The last step of the route gives the direction: (3, 2) to (4, 2) gives (1, 0), so (5, 2) is
    // tried next.
    const koord step = back().get_2d() - positions[get_count() - 2].get_2d();
    while ((ground = ground->get_neighbour(waytype, step)) && ground->get_halt() == halt &&
           driver.is_passable(ground) && driver.allowed_directions(ground) != RIBI_NONE &&
           !is_closed_against(*ground, waytype, ribi_from_koord(step))) {
        append(ground->get_pos());
    }
}

bool route_t::find_route(karte_t* welt, koord3d start, const fahrer_t& driver, ribi_t first_directions,
                         uint32_t max_depth) {
    clear();
    const grund_t* start_ground = welt->ground_at(start);
    if (!start_ground || !driver.is_passable(start_ground)) {
        return false;
    }
    frame_interrupt_check();

    // The pool is the queue: nodes are taken in the order in which they were made.
    route_node_pool.restart(*welt);
    route_node_pool.add({nullptr, start_ground, 0, 0, RIBI_NONE, 0});
    // Grounds are noted when queued, not when taken, so each gets one node, and that one has the
    // fewest steps.
    std::unordered_set<const grund_t*> seen{start_ground};
    uint32_t taken = 0;
    do {
        if (route_node_pool.get_count() % NODES_PER_FRAME_CHECK == 0) {
            frame_interrupt_check();
        }
        const route_node_t& node = route_node_pool[taken++];
        if (driver.is_target(node.ground, node.parent ? node.parent->ground : nullptr)) {
            take_path_to(node);
            frame_interrupt_check();
            return true;
        }
        const ribi_t allowed = driver.allowed_directions(node.ground) & (node.parent ? RIBI_ALL : first_directions);
        for (const ribi_t direction : ribi_nsow) {
            const koord step = koord_from_ribi(direction);
            // This is the distance on the map, not the steps driven, so a winding route may be
            // longer than `max_depth`. The same value also bounds the nodes waiting in the queue.
            const auto depth = koord::manhattan_distance(start.get_2d(), node.ground->get_pos().get_2d() + step);
            if (!(allowed & direction) || static_cast<uint32_t>(depth) >= max_depth) {
                continue;
            }
            const grund_t* next = node.ground->get_neighbour(driver.driver_waytype(), step);
            if (next && driver.is_passable(next) && seen.insert(next).second) {
                route_node_pool.add({&node, next, 0, 0, RIBI_NONE, node.count + 1});
            }
        }
    } while (taken < route_node_pool.get_count() && !route_node_pool.is_exhausted() &&
             route_node_pool.get_count() - taken < max_depth);

    route_node_pool.report_failure("route_t::find_route()");
    frame_interrupt_check();
    return false;
}

void route_t::take_path_to(const route_node_t& last) {
    clear();
    positions.resize(last.count + 1);
    for (const route_node_t* node = &last; node; node = node->parent) {
        append(node->ground->get_pos());
    }
    std::reverse(positions.begin(), positions.end());
}

bool route_t::extend_straight_to(karte_t* welt, koord3d target) {
    const koord goal = target.get_2d();
    if (!welt->ist_in_kartengrenzen(goal)) {
        return false;
    }
    // Steps along the longer rest, x on a tie: (0, 0) to (3, 1) passes (1, 0), (2, 0) and (3, 0).
    // The route must not be empty; on failure the tiles added so far remain.
    for (koord pos = back().get_2d(); pos != goal;) {
        const koord rest = goal - pos;
        pos += std::abs(rest.x) >= std::abs(rest.y) ? koord(rest.x > 0 ? 1 : -1, 0) : koord(0, rest.y > 0 ? 1 : -1);
        const grund_t* ground = welt->top_ground_at(pos);
        if (!ground) {
            return false;
        }
        append(ground->get_pos());
    }
    return true;
}

void route_t::append_route(const route_t& other) {
    // Removes the whole run of equal positions at the end, so A B C C and C D give A B C D.
    while (!empty() && !other.empty() && back() == other.front()) {
        positions.truncate(get_count() - 1);
    }
    for (const koord3d pos : other) {
        append(pos);
    }
}

void route_t::truncate_after(uint32_t index) {
    positions.truncate(index + 1);
}

void route_t::prepend(koord3d pos) {
    positions.insert_at(0, pos);
}

ribi_t route_t::direction_through(uint32_t index) const {
    // Both ends are clamped: in a route of four, index 0 looks from 0 to 1 and index 3 from 2 to
    // 3. The route must not be empty, as get_count() - 1 would wrap.
    return ribi_between(positions[std::max(index, 1U) - 1], positions[std::min(index + 1, get_count() - 1)]);
}

void route_t::rdwr(loadsave_t& file) {
    const xml_tag_t tag(file, "route_t");
    // The file holds the last index: 4 positions give 3, and an empty route gives -1, for which
    // the loop does not run.
    int32_t last_index = static_cast<int32_t>(get_count()) - 1;
    file.rdwr_i32(last_index);
    if (file.is_loading()) {
        clear();
    }
    // The count of a damaged file must not decide how much memory is taken, so the route grows as it is read.
    for (int64_t i = 0; i <= last_index; ++i) {
        (file.is_loading() ? positions.append({}) : positions[static_cast<uint32_t>(i)]).rdwr(file);
    }
}
