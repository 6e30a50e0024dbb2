/*
 * Finds a place for a depot and two bus stops by weighing up each town of the running game. For
 * each town it gathers the usable streets, gives one of them to the depot and pairs up the rest as
 * stops, scored by the houses around them. The best score over all towns wins, and the result is
 * empty when no town has both a depot site and a pair of stops with houses.
 */
#include "played/bus_line_plan.h"

#include <algorithm>
#include <vector>

#include "economy/krvcity.h"
#include "map/dings/gebaeude.h"
#include "support/headless_game.h"

namespace {

using streets_t = std::vector<const grund_t*>;

/// The level, straight pieces among the streets that can be reached from the one nearest to the town hall.
streets_t plain_streets_of(const stadt_t& city) {
    streets_t reached;
    const koord hall = city.get_pos();
    for (int i = 0; i < 25 && reached.empty(); ++i) {
        // Goes row by row through the five by five squares around the hall; i = 7, for example, is
        // the offset (0, -1).
        const grund_t* ground = the_world().top_ground_at(hall + koord(i % 5 - 2, i / 5 - 2));
        if (ground != nullptr && ground->has_way(waytype_t::ROAD)) {
            reached.push_back(ground);
        }
    }
    constexpr size_t MOST_STREETS = 200;
    // The list is queue and result in one, so its size is read afresh each round and an index is
    // used, since growing may move the elements. The limit is on streets looked at; their
    // neighbours can make the list longer.
    for (size_t next = 0; next < std::min(reached.size(), MOST_STREETS); ++next) {
        for (const koord step : koord::nsow) {
            const grund_t* neighbour = reached[next]->get_neighbour(waytype_t::ROAD, step);
            if (neighbour != nullptr && std::ranges::count(reached, neighbour) == 0) {
                reached.push_back(neighbour);
            }
        }
    }
    // Bends, slopes and junctions are dropped only now, because the walk has to pass over them to
    // reach the streets beyond.
    std::erase_if(reached, [](const grund_t* street) {
        return street->get_typ() != grund_t::typ::PLAIN || street->get_slope() != SLOPE_FLAT ||
               street->has_two_ways() || !ribi_is_straight(street->get_way_ribi(waytype_t::ROAD));
    });
    return reached;
}

int houses_served_from(koord stop) {
    const int reach = the_world().get_settings().station_coverage;
    int houses = 0;
    for (int y = -reach; y <= reach; ++y) {
        for (int x = -reach; x <= reach; ++x) {
            const grund_t* ground = the_world().top_ground_at(stop + koord(x, y));
            // Counts squares with a building, not buildings, so a house on four squares counts
            // four times.
            houses += ground != nullptr && ground->find<gebaeude_t>() != nullptr ? 1 : 0;
        }
    }
    return houses;
}

/// Takes the first street with level, free land beside it out of the list.
bool choose_depot(streets_t& streets, bus_line_plan_t& plan) {
    for (const grund_t* street : streets) {
        for (const koord step : koord::nsow) {
            const grund_t* land = the_world().ground_at(street->get_pos() + step);
            if (land != nullptr && land->is_natural() && land->get_slope() == SLOPE_FLAT) {
                plan.junction = street->get_pos();
                plan.depot = land->get_pos();
                // Keeps the junction from becoming a stop as well. This invalidates the loops'
                // iterators, so the function must return at once.
                std::erase(streets, street);
                return true;
            }
        }
    }
    return false;
}

/// Chooses the two stops, out of each other's reach, that have the most journeys between them, and gives that figure.
int choose_stops(const streets_t& streets, bus_line_plan_t& plan) {
    constexpr int SHORTEST_RIDE = 9;
    int most_journeys = 0;
    for (const grund_t* first : streets) {
        const int first_houses = houses_served_from(first->get_pos().get_2d());
        for (const grund_t* second : streets) {
            // A product favours balance: 6 by 5 houses give 30, but 10 by 2 only 20.
            const int journeys = first_houses * houses_served_from(second->get_pos().get_2d());
            if (journeys > most_journeys &&
                koord::manhattan_distance(first->get_pos().get_2d(), second->get_pos().get_2d()) >= SHORTEST_RIDE) {
                most_journeys = journeys;
                plan.stops = {first->get_pos(), second->get_pos()};
            }
        }
    }
    return most_journeys;
}

} // namespace

std::optional<bus_line_plan_t> plan_bus_line() {
    std::optional<bus_line_plan_t> best;
    int most_journeys = 0;
    for (const stadt_t* city : the_world().get_cities()) {
        streets_t streets = plain_streets_of(*city);
        bus_line_plan_t plan;
        // The depot goes first because it takes its street from the list. Zero stands for a plan
        // with parts unset, which the comparison below rejects.
        const int journeys = choose_depot(streets, plan) ? choose_stops(streets, plan) : 0;
        if (journeys > most_journeys) {
            most_journeys = journeys;
            best = plan;
        }
    }
    return best;
}
