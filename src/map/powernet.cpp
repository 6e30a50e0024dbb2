/*
 * Buffers power between suppliers and consumers: supply_power() fills the next period while
 * withdraw_power() empties the current one, and sync_step() changes them over.
 */
#include "map/powernet.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "map/dings/leitung.h"

namespace {

constexpr uint32_t PERIOD_MS = 1000;

uint32_t nets_made = 0;

} // namespace

powernet_t::powernet_t() : id(++nets_made) {}

powernet_t::~powernet_t() {
    // Only when the world is destroyed does a net go before its lines.
    for (leitung_t* line : lines) {
        line->net = nullptr;
    }
}

void powernet_t::supply_power(uint32_t amount) {
    // Adds no more than the room left, so the sum can neither pass MAX_SUPPLY nor overflow.
    next_supply += std::min(amount, MAX_SUPPLY - next_supply);
}

uint32_t powernet_t::withdraw_power(uint32_t amount) {
    const uint32_t granted = std::min(amount, current_supply);
    current_supply -= granted;
    return granted;
}

int32_t powernet_t::get_history_average() const {
    return static_cast<int32_t>(std::accumulate(history.begin(), history.end(), 0U) >> POWER_SHIFT);
}

bool powernet_t::sync_step(uint32_t delta_ms) {
    elapsed += delta_ms;
    if (elapsed > PERIOD_MS) {
        elapsed -= PERIOD_MS;
        // What was not withdrawn is lost, not carried over.
        current_supply = std::exchange(next_supply, 0);
        history[history_index] = current_supply;
        history_index = static_cast<uint8_t>((history_index + 1) % history.size());
    }
    // False once no line is left, which ends the net's stepping.
    return !lines.empty();
}
