#pragma once

// Rounds of bad input. Each case runs in a process of its own and may return or end in the game's fatal message;
// a crash, a failed assertion, a sanitizer report or a hang fails the round.
//
// KERVALINE_LONG_ROUND=1 asks for the long rounds. KERVALINE_CASE=n runs case n alone.

#include <gtest/gtest.h>

#include <functional>

#include "support/damage.h"

bool is_long_round();

inline int round_size(int short_round, int long_round = 1000) {
    return is_long_round() ? long_round : short_round;
}

/// Every case starts from the state that `prepare` leaves, and with a damage seeded by its number. Neither function
/// runs in the test's own process, so they may boot the game in any way, but must throw instead of using EXPECT.
::testing::AssertionResult survives_round(int case_count, const std::function<void()>& prepare,
                                          const std::function<void(damage_t&)>& run_case);
