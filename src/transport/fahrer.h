#pragma once

#include "foundation/dataobj/ribi.h"
#include "foundation/types.h"

#include <cstdint>

class grund_t;

/// The driver of a route search: decides where the search may go, what a step costs and what counts as a goal.
/// Player vehicles are the usual drivers; a search only borrows one.
class fahrer_t {
public:
    virtual ~fahrer_t() = default;

    virtual bool is_passable(const grund_t* ground) const = 0;
    /// The directions in which the driver may leave the ground.
    virtual ribi_t allowed_directions(const grund_t* ground) const = 0;
    virtual waytype_t driver_waytype() const = 0;
    /// The cost of entering the ground at `max_speed` km/h.
    virtual int step_cost(const grund_t* ground, int32_t max_speed) const = 0;
    /// The goal test of route_t::find_route(); `previous` is null for the start.
    virtual bool is_target(const grund_t* ground, const grund_t* previous) const = 0;
};

/// Follows power lines, for the tool that removes a stretch of them.
class electron_t final : public fahrer_t {
public:
    bool is_passable(const grund_t* ground) const override;
    ribi_t allowed_directions(const grund_t* ground) const override;
    waytype_t driver_waytype() const override { return waytype_t::INVALID; }
    int step_cost(const grund_t*, int32_t) const override { return 1; }
    bool is_target(const grund_t*, const grund_t*) const override { return false; }
};

/// Follows a river down to the sea, for the river builder.
class fluss_fahrer_t final : public fahrer_t {
public:
    bool is_passable(const grund_t* ground) const override;
    ribi_t allowed_directions(const grund_t* ground) const override;
    waytype_t driver_waytype() const override { return waytype_t::INVALID; }
    int step_cost(const grund_t*, int32_t) const override { return 1; }
    bool is_target(const grund_t* ground, const grund_t* previous) const override;
};
