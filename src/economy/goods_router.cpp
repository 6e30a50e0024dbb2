/*
 * Finds the way of a freight packet from a halt to any halt that serves its target square. The
 * targets are collected first; the search then expands the nearest open halt again and again until
 * it takes a target from the open list. The chain of links is walked back from there to get the
 * first halt on the way. All working data are members reused from search to search, so each search
 * must begin with a new generation.
 */
#include <algorithm>
#include <array>
#include <limits>

#include "economy/krvhalt.h"
#include "world/krvworld.h"

/// The best-first search over the halts' connections. It runs for every packet, so there is one router for the whole
/// program and all its storage is fixed; searches never overlap.
class goods_router_t {
public:
    goods_route_t find(const karte_t& welt, const haltestelle_t& start, ware_t& packet, koord& last_transfer,
                       bool avoid_overcrowded);

private:
    using node_index_t = uint16_t;

    static constexpr node_index_t MAX_NODES = 32000;
    static constexpr node_index_t START_NODE = 0;
    // Marks a halt that was seen but needs no node. MAX_NODES lies below it, so no real index can
    // be equal to it.
    static constexpr node_index_t NO_NODE = std::numeric_limits<node_index_t>::max();
    static constexpr size_t HANDLE_SLOTS = size_t{1} << 16;
    static constexpr int32_t WEIGHT_PER_TRANSFER = 10;

    struct node_t {
        halthandle_t halt;
        /// The summed weight from the start.
        uint16_t depth = 0;
        // Index of the node from which this one was reached; the start links to itself.
        node_index_t link = START_NODE;
    };

    /// A halt has been seen in this search when its mark equals the generation; only then is `node` valid.
    struct visit_t {
        uint8_t mark = 0;
        node_index_t node = 0;
    };

    void collect_targets(const karte_t& welt, const ware_t& packet);
    bool is_target(halthandle_t halt) const {
        return std::find(targets.begin(), targets.begin() + target_count, halt) != targets.begin() + target_count;
    }
    void begin_search(halthandle_t start);
    void expand(node_index_t index);
    node_index_t take_nearest(uint16_t current_depth);
    goods_route_t walk_back(node_index_t last, ware_t& packet, koord& last_transfer, bool avoid_overcrowded) const;

    uint8_t generation = 0;
    uint8_t catg = 0;
    uint16_t limit = 0;
    uint8_t target_count = 0;
    node_index_t node_count = 0;
    node_index_t open_count = 0;
    // Holds as many entries as the 8-bit target_count can count.
    std::array<halthandle_t, std::numeric_limits<uint8_t>::max()> targets{};
    std::array<visit_t, HANDLE_SLOTS> visits{};
    std::array<node_t, MAX_NODES> nodes{};
    std::array<node_index_t, MAX_NODES> open{};
};

void goods_router_t::collect_targets(const karte_t& welt, const ware_t& packet) {
    target_count = 0;
    const planquadrat_t* square = welt.tile_at(packet.target_pos);
    // Without a square there are no targets, and find() reports no route.
    if (square == nullptr) {
        return;
    }
    const uint8_t kind = haltestelle_t::served_kind_of(packet.goods_index);
    for (const halthandle_t halt : square->get_haltlist()) {
        if ((halt->served_kinds & kind) != 0) {
            targets[target_count++] = halt;
        }
    }
}

void goods_router_t::begin_search(halthandle_t start) {
    // Raising the generation makes all marks stale without touching the table. After 255 comes 0,
    // and then the marks must be cleared, or those of old searches would look current again.
    // Generation 0 is skipped because cleared marks hold it.
    if (++generation == 0) {
        std::fill_n(visits.begin(), halthandle_t::get_size(), visit_t{});
        generation = 1;
    }
    nodes[START_NODE] = {start, 0, START_NODE};
    visits[start.get_id()] = {generation, START_NODE};
    node_count = 1;
    // The start is not put in the open list, since find() expands it directly.
    open_count = 0;
}

void goods_router_t::expand(node_index_t index) {
    const haltestelle_t::category_t& category = nodes[index].halt->categories[catg];
    for (size_t i = 0; i < category.connections.size(); ++i) {
        const halthandle_t halt = category.connections[i];
        // Kept in 32 bits until it has been compared with the limit; what passes fits the 16 bits
        // of a node.
        const uint32_t depth = nodes[index].depth + category.connection_weights[i];
        if (!halt.is_bound() || depth > limit) {
            continue;
        }
        const node_t reached{halt, static_cast<uint16_t>(depth), index};
        visit_t& visit = visits[halt.get_id()];
        if (visit.mark == generation) {
            if (visit.node != NO_NODE && nodes[visit.node].depth > depth) {
                // A shorter way overwrites the node in place, so its index and its entry in the
                // open list remain valid.
                nodes[visit.node] = reached;
            }
            continue;
        }
        // Goods change vehicles only where schedules meet, so other halts lead nowhere.
        visit = {generation, NO_NODE};
        // Halts that fail this test keep NO_NODE and are passed over when another connection
        // reaches them. The same happens to new halts once the node table is full.
        if (node_count < MAX_NODES && (halt->categories[catg].transfer_count > 1 || is_target(halt))) {
            visit.node = node_count++;
            nodes[visit.node] = reached;
            open[open_count++] = visit.node;
        }
    }
}

// The open list must not be empty. No open node should be nearer than the one just expanded, so
// the scan stops at the first of equal depth. For depths 30, 20, 20 and current depth 20 it takes
// the second entry without looking at the third.
goods_router_t::node_index_t goods_router_t::take_nearest(uint16_t current_depth) {
    // The order of the open list decides between equal routes, so it is scanned and not kept as a heap.
    node_index_t best = 0;
    for (node_index_t i = 1; i < open_count && nodes[open[best]].depth != current_depth; ++i) {
        if (nodes[open[i]].depth < nodes[open[best]].depth) {
            best = i;
        }
    }
    const node_index_t nearest = open[best];
    // The last entry fills the gap, which changes the order of the list for later ties.
    open[best] = open[--open_count];
    return nearest;
}

// For start, A, B, T the links lead from T over B to A, so final_halt is T, next_halt is A and
// last_transfer is the position of B. On a direct connection next_halt equals final_halt and
// last_transfer is that of the start.
goods_route_t goods_router_t::walk_back(node_index_t last, ware_t& packet, koord& last_transfer,
                                        bool avoid_overcrowded) const {
    packet.final_halt = nodes[last].halt;
    last_transfer = nodes[nodes[last].link].halt->init_pos;

    const node_t* node = &nodes[last];
    while (node->link != START_NODE) {
        node = &nodes[node->link];
        // Only halts where the goods change are tested, not the start or the destination. When one
        // is overcrowded, final_halt is already set but next_halt keeps its old value.
        if (avoid_overcrowded && node->halt->is_overcrowded(catg)) {
            return goods_route_t::OVERCROWDED;
        }
    }
    packet.next_halt = node->halt;
    return goods_route_t::FOUND;
}

goods_route_t goods_router_t::find(const karte_t& welt, const haltestelle_t& start, ware_t& packet,
                                   koord& last_transfer, bool avoid_overcrowded) {
    last_transfer = koord::invalid;
    collect_targets(welt, packet);
    // Goods already at a halt that serves the target need no transport: next_halt is cleared and
    // last_transfer stays invalid.
    if (is_target(start.self)) {
        packet.final_halt = start.self;
        packet.next_halt = {};
        return goods_route_t::FOUND;
    }

    if (target_count > 0) {
        const einstellungen_t& settings = welt.get_settings();
        catg = packet.get_catg_index();
        // Limits the summed weight of a route; 9 transfers allow 90.
        limit = static_cast<uint16_t>(int64_t{WEIGHT_PER_TRANSFER} * settings.max_transfers);
        begin_search(start.self);

        node_index_t current = START_NODE;
        int32_t expanded = 0;
        do {
            expand(current);
            if (open_count == 0) {
                break;
            }
            current = take_nearest(nodes[current].depth);
            // Tested when a halt is taken from the list, not when it is first reached, so that a
            // shorter way found in between still counts.
            if (is_target(nodes[current].halt)) {
                return walk_back(current, packet, last_transfer, avoid_overcrowded);
            }
        } while (++expanded < settings.max_hops);
    }

    // Clears both halts so that the packet does not keep an earlier route.
    packet.final_halt = {};
    packet.next_halt = {};
    return goods_route_t::NO_ROUTE;
}

goods_route_t haltestelle_t::plan_goods_route(ware_t& packet, koord* last_transfer, bool avoid_overcrowded) {
    // One instance keeps the large tables off the stack, and constinit has them ready before the
    // program runs.
    static constinit goods_router_t router;
    koord unused;
    // The search always writes the last transfer, so a caller who passes null gets a local
    // variable in its place.
    return router.find(*welt, *this, packet, last_transfer != nullptr ? *last_transfer : unused, avoid_overcrowded);
}
