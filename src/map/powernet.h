#pragma once

#include <array>
#include <cstdint>
#include <unordered_set>

#include "world/sync_steppable.h"

class leitung_t;

/// All power lines that touch. What is fed in during one period of a second is handed out during the next.
/// The world's sync list owns the nets, and drops one in the first step after its last line has gone.
class powernet_t final : public sync_steppable {
public:
    /// Internal power units are shown, and paid for, in lots of 2 to this power.
    static constexpr int POWER_SHIFT = 11;
    static constexpr uint32_t MAX_SUPPLY = 47500 << POWER_SHIFT;

    powernet_t();
    ~powernet_t() override;

    /// Tells nets apart in information texts.
    uint32_t get_id() const { return id; }
    void supply_power(uint32_t amount);
    /// Answers how much of the amount was there.
    uint32_t withdraw_power(uint32_t amount);
    int32_t get_history_average() const;

    bool sync_step(uint32_t delta_ms) override;

private:
    friend class leitung_t;

    uint32_t id;
    uint32_t elapsed = 0;
    std::array<uint32_t, 8> history{};
    uint8_t history_index = 0;
    uint32_t current_supply = 0;
    uint32_t next_supply = 0;
    std::unordered_set<leitung_t*> lines;
};
