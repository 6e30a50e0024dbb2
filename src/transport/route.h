#pragma once

#include "foundation/dataobj/koord3d.h"
#include "foundation/dataobj/position_list.h"
#include "foundation/dataobj/ribi.h"

#include <cstdint>

class fahrer_t;
class karte_t;
class loadsave_t;
struct route_node_t;

/// The tiles to drive, first to last, and the two searches that find them. A route is a value inside its convoy,
/// tool or computer player. All searches share their working storage, so none may start from a sync step.
class route_t {
public:
    static constexpr uint32_t NO_COST_LIMIT = UINT32_MAX;

    /// A* search; a rail route to a halt runs on to the far end of the platform. `max_speed` is in km/h.
    /// On failure the route holds only `target`.
    bool calc_route(karte_t* welt, koord3d start, koord3d target, const fahrer_t& driver, int32_t max_speed,
                    uint32_t max_cost = NO_COST_LIMIT);

    /// Breadth-first search for the nearest ground that the driver accepts as a goal. On failure the route is empty.
    bool find_route(karte_t* welt, koord3d start, const fahrer_t& driver, ribi_t first_directions, uint32_t max_depth);

    /// Appends a staircase over the surface from the last position to the target's square.
    bool extend_straight_to(karte_t* welt, koord3d target);

    /// Appends `other`, merging the position at which the two meet.
    void append_route(const route_t& other);
    void truncate_after(uint32_t index);
    void append(koord3d pos) { positions.append(pos); }
    void prepend(koord3d pos);
    void clear() { positions.clear(); }

    uint32_t get_count() const { return positions.get_count(); }
    bool empty() const { return get_count() == 0; }
    /// True when there is somewhere to drive to: at least two positions.
    bool is_drivable() const { return get_count() >= 2; }
    koord3d operator[](uint32_t index) const { return positions[index]; }
    koord3d front() const { return positions[0]; }
    koord3d back() const { return positions[get_count() - 1]; }
    auto begin() const { return positions.begin(); }
    auto end() const { return positions.end(); }

    /// The direction from the tile before `index` to the tile after it: a pair of bits in a bend.
    ribi_t direction_through(uint32_t index) const;

    void rotate90(int16_t ymax) { positions.rotate90(ymax); }
    void rdwr(loadsave_t& file);

private:
    bool intern_calc_route(karte_t* welt, koord3d target, koord3d start, const fahrer_t& driver, int32_t max_speed,
                           uint32_t max_cost);
    void extend_to_platform_end(karte_t* welt, const fahrer_t& driver);
    void take_path_to(const route_node_t& last);

    position_list_t positions;
};
