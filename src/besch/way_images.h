#pragma once

#include "foundation/dataobj/ribi.h"

#include <cstddef>

/// An entry beyond the end of every image list.
constexpr size_t NO_LIST_ENTRY = 0x10000;

/// The four single slopes and the four curves both have the values 3, 6, 9 and 12; their lists follow that order.
constexpr size_t slope_list_entry(slope_t slope) {
    return slope != 0 && slope <= 12 && slope % 3 == 0 ? slope / 3 - 1 : NO_LIST_ENTRY;
}

constexpr size_t diagonal_list_entry(ribi_t ribi) {
    return ribi >= 3 ? ribi / 3 - 1 : NO_LIST_ENTRY;
}
