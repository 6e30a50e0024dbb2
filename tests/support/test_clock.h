#pragma once

#include <cstdint>

/// In tests the game's clock stands still, except when the game sleeps or the test moves it on.
void advance_test_clock(uint32_t milliseconds);
