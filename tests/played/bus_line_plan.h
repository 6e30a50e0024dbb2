#pragma once

#include <array>
#include <optional>

#include "foundation/dataobj/koord3d.h"

/// Where a first bus line goes.
struct bus_line_plan_t {
    std::array<koord3d, 2> stops;
    /// A road from this piece of street to the free square beside it leads to the depot.
    koord3d junction;
    koord3d depot;
};

/// Looks over the towns of the game that runs inside the test, as a player would over the map.
std::optional<bus_line_plan_t> plan_bus_line();
