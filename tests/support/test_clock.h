#pragma once

#include <cstdint>
#include <string>

/// In tests the game's clock stands still, except when the game sleeps or the test moves it on.
void advance_test_clock(uint32_t milliseconds);

/// The file system dates files by the real clock, and the game shows saved games newest first. This dates each file of
/// the folder that has been written since the last call by the test clock instead, so that what a test finds there does
/// not depend on how busy the machine was or at what time of day it ran.
void date_by_test_clock(const std::string& folder);
