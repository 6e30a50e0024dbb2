#pragma once

#include "display/krvgraph16.h"

/// Shows the busy pointer for its own lifetime.
class busy_pointer_t {
public:
    busy_pointer_t() { display_set_busy_pointer(true); }
    busy_pointer_t(const busy_pointer_t&) = delete;
    busy_pointer_t& operator=(const busy_pointer_t&) = delete;
    ~busy_pointer_t() { display_set_busy_pointer(false); }
};
