/*
 * Builds roads that tie new towns to the old ones and to each other. The planner lists the pairs
 * of towns within the length limit that include a new town, then grows networks by always trying
 * the shortest link to a town outside, much like Prim's algorithm for a spanning tree. The pairs
 * still open after that are examined as shortcuts inside a network, so spanning has to come first.
 * Each link ends as built or excluded, and the number of settled links drives the progress bar.
 */
#include "world/intercity_roads.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <tuple>
#include <vector>

#include "besch/haus_besch.h"
#include "besch/vehikel_besch.h"
#include "besch/weg_besch.h"
#include "construction/bauer/brueckenbauer.h"
#include "construction/bauer/tunnelbauer.h"
#include "construction/bauer/wegbauer.h"
#include "economy/krvcity.h"
#include "foundation/utils/log.h"
#include "map/dings/gebaeude.h"
#include "transport/route.h"
#include "transport/vehicle/automobil.h"
#include "world/krvworld.h"
#include "world/progress_bar.h"
#include "world/umgebung.h"

namespace {

constexpr uint32_t FALLBACK_ROAD_SPEED = 80;
/// Asks for the plainest bridges and tunnels.
constexpr uint32_t STRUCTURE_SPEED = 15;
constexpr uint16_t TEST_DRIVER_SPEED = 500;

// An unknown road name leads to a search by speed and date instead. The caller has to test the
// result for null.
const weg_besch_t* choose_road(const karte_t& welt) {
    const char* name = umgebung_t::intercity_road_type.c_str();
    if (const weg_besch_t* road = wegbauer_t::get_desc(name)) {
        return road;
    }
    dbg->warning("karte_t::init()", "road type '%s' not found", name);
    return wegbauer_t::find_way_desc(waytype_t::ROAD, FALLBACK_ROAD_SPEED, welt.get_timeline_month(),
                                     system_type_t::NORMAL);
}

/// Where a town's roads begin: just south of its town hall. Invalid without one.
koord3d road_point_of(const karte_t& welt, const stadt_t& city) {
    const grund_t* ground = welt.top_ground_at(city.get_pos());
    const gebaeude_t* hall = ground != nullptr ? ground->find<gebaeude_t>() : nullptr;
    if (hall == nullptr || !hall->is_town_hall()) {
        return koord3d::invalid;
    }
    // The hall's layout decides its depth: at (10, 10) with a depth of 2 the roads begin at (10,
    // 12).
    const int depth = hall->get_besch()->get_y(hall->get_tile()->get_layout());
    const grund_t* road = welt.top_ground_at(city.get_pos() + koord(0, depth));
    return road != nullptr ? road->get_pos() : koord3d::invalid;
}

/// Only pairs of towns that are near enough for a road are ever looked at, which keeps large maps fast.
class road_planner_t {
public:
    road_planner_t(karte_t& welt, const weg_besch_t* road, uint32_t first_new_city)
        : welt(welt), road(road), first_new_city(first_new_city) {
        for (const stadt_t* city : welt.get_cities()) {
            towns.push_back({.road_point = road_point_of(welt, *city)});
        }
        for (uint32_t a = 0; a < towns.size(); ++a) {
            // Leaves out pairs of two old towns. With five towns and first_new_city = 3, town 0 is
            // paired with 3 and 4, and town 3 with 4.
            for (uint32_t b = std::max(a + 1, first_new_city); b < towns.size(); ++b) {
                const int distance = koord::manhattan_distance(point_of(a), point_of(b));
                if (distance < umgebung_t::intercity_road_length) {
                    links.push_back({.distance = distance, .a = a, .b = b});
                }
            }
        }
        // The town numbers break ties, so equal distances still give a fixed order.
        std::ranges::sort(links, {}, [](const link_t& link) { return std::tuple(link.distance, link.a, link.b); });
        for (link_t& link : links) {
            // Both ends point to the same link and see its state change. The pointers hold only
            // while links is neither resized nor sorted again.
            towns[link.a].links.push_back(&link);
            towns[link.b].links.push_back(&link);
        }
    }

    void build(progress_bar_t& progress, int64_t parts) {
        const int64_t first_part = progress.get_part();
        // With 40 parts and 3 of 10 links settled, the bar stands 12 past the first part. Only
        // settle calls this, so there is at least one link and the divisor is not 0.
        report_progress = [&, first_part] { progress.set(first_part + parts * settled / std::ssize(links)); };
        span_towns();
        add_shortcuts();
    }

private:
    enum class link_state_t : uint8_t { OPEN, BUILT, EXCLUDED };
    static constexpr uint32_t NO_NETWORK = 0;

    /// A pair of towns, a before b, of which at least b is new.
    struct link_t {
        int distance;
        uint32_t a;
        uint32_t b;
        link_state_t state = link_state_t::OPEN;

        uint32_t other_end(uint32_t town) const { return town == a ? b : a; }
    };

    struct town_t {
        koord3d road_point;
        /// Towns of the same network are linked by roads.
        uint32_t network = NO_NETWORK;
        std::vector<link_t*> links{};
    };

    /// Distance, the town in the network, the town outside it; the smallest comes first.
    using candidate_t = std::tuple<int, uint32_t, uint32_t, link_t*>;
    using frontier_t = std::priority_queue<candidate_t, std::vector<candidate_t>, std::greater<>>;

    koord point_of(uint32_t town) const { return towns[town].road_point.get_2d(); }

    // Called once per link, while it is still open, so that settled ends at the number of links.
    void settle(link_t& link, link_state_t state) {
        link.state = state;
        ++settled;
        report_progress();
    }

    bool build_road(uint32_t from, uint32_t to) {
        if (!towns[from].road_point.is_valid() || !towns[to].road_point.is_valid()) {
            return false;
        }
        const uint16_t date = welt.get_timeline_month();
        wegbauer_t builder(&welt, welt.get_public_player());
        builder.route_fuer(wegbauer_t::ROAD, road,
                           tunnelbauer_t::find_tunnel_desc(waytype_t::ROAD, STRUCTURE_SPEED, date),
                           brueckenbauer_t::find_bridge_desc(waytype_t::ROAD, STRUCTURE_SPEED, date));
        builder.set_maximum(umgebung_t::intercity_road_length);
        builder.set_no_way_replacement(true);
        builder.calc_route(towns[from].road_point, towns[to].road_point);
        // A count of 1 or less means that there is no route to build.
        if (builder.get_count() <= 1) {
            return false;
        }
        builder.build();
        return true;
    }

    void join_network(uint32_t town, uint32_t network, frontier_t& frontier) {
        towns[town].network = network;
        for (link_t* link : towns[town].links) {
            frontier.emplace(link->distance, town, link->other_end(town), link);
        }
    }

    /// Adds the nearest town outside the network to it, again and again.
    void grow_network(uint32_t network, frontier_t& frontier) {
        while (!frontier.empty()) {
            const auto [distance, from, to, link] = frontier.top();
            frontier.pop();
            // Entries can be outdated: since this one was queued, its link may have been settled
            // or its far town may have joined a network.
            if (link->state != link_state_t::OPEN || towns[to].network != NO_NETWORK) {
                continue;
            }
            if (build_road(from, to)) {
                settle(*link, link_state_t::BUILT);
                join_network(to, network, frontier);
                continue;
            }
            // What keeps the town from the nearest one will keep it from the rest of the network too.
            for (link_t* other : towns[to].links) {
                // If town 7 cannot be reached from town 2, it loses its links to 2 and 4 in this
                // network but keeps the one to 9 outside. Should 9 join later, 7 is tried again
                // from there.
                if (other->state == link_state_t::OPEN && towns[other->other_end(to)].network == network) {
                    settle(*other, link_state_t::EXCLUDED);
                }
            }
        }
    }

    // All old towns start in network 1, whether or not roads link them. A new town that stays
    // unreached founds the next network, which may take in other leftovers. The frontier can be
    // reused because grow_network empties it.
    void span_towns() {
        frontier_t frontier;
        uint32_t network = 1;
        for (uint32_t town = 0; town < first_new_city; ++town) {
            join_network(town, network, frontier);
        }
        grow_network(network, frontier);
        for (uint32_t town = first_new_city; town < towns.size(); ++town) {
            if (towns[town].network == NO_NETWORK) {
                join_network(town, ++network, frontier);
                grow_network(network, frontier);
            }
        }
    }

    bool has_road(uint32_t from, uint32_t to) const {
        return std::ranges::any_of(towns[from].links, [&](const link_t* link) {
            return link->state == link_state_t::BUILT && link->other_end(from) == to;
        });
    }

    /// Whether a town that lies between the two has a road to each.
    bool is_linked_through_third_town(const link_t& pair) const {
        return std::ranges::any_of(towns[pair.a].links, [&](const link_t* link) {
            const uint32_t third = link->other_end(pair.a);
            // A negative dot product means that the angle at the third town is wider than 90
            // degrees. For a at (0, 0) and b at (10, 0), a town at (4, 3) gives -24 + 9 = -15 and
            // lies between; one at (4, 6) gives -24 + 36 = 12 and does not.
            const koord to_a = point_of(pair.a) - point_of(third);
            const koord to_b = point_of(pair.b) - point_of(third);
            return link->state == link_state_t::BUILT && to_a.x * to_b.x + to_a.y * to_b.y < 0 &&
                   has_road(third, pair.b);
        });
    }

    void add_shortcuts() {
        const vehikel_besch_t placeholder(waytype_t::ROAD, TEST_DRIVER_SPEED);
        automobil_t driver(koord3d::invalid, &placeholder, welt.get_public_player());
        driver.set_flag(ding_t::NOT_ON_MAP);
        route_t route;

        for (link_t& link : links) {
            if (link.state != link_state_t::OPEN) {
                continue;
            }
            const town_t& a = towns[link.a];
            const town_t& b = towns[link.b];
            // The route search is the costly test and therefore comes last. A pair is wanted only
            // if that search fails.
            const bool wanted = a.network == b.network && !is_linked_through_third_town(link) &&
                                !route.calc_route(&welt, a.road_point, b.road_point, driver, 0);
            // Unwanted links are excluded as well, which brings the progress to its end. A road
            // built here counts when longer pairs look for a third town.
            settle(link, wanted && build_road(link.a, link.b) ? link_state_t::BUILT : link_state_t::EXCLUDED);
        }
    }

    karte_t& welt;
    const weg_besch_t* road;
    uint32_t first_new_city;
    std::vector<town_t> towns;
    /// Shortest first.
    std::vector<link_t> links;
    int64_t settled = 0;
    // Set by build; settle must not run before that.
    std::function<void()> report_progress;
};

} // namespace

// first_new_city is an index into the world's city list and must not exceed its length; the towns
// before it count as old. Without a road type nothing is built and the progress stays where it is.
void build_intercity_roads(karte_t& welt, uint32_t first_new_city, progress_bar_t& progress, int64_t parts) {
    if (const weg_besch_t* road = choose_road(welt)) {
        road_planner_t(welt, road, first_new_city).build(progress, parts);
    }
}
