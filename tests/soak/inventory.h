#pragma once

#include <gtest/gtest.h>

#include <array>

#include "foundation/dataobj/loadsave.h"

inline constexpr std::array SAVE_FORMATS{loadsave_t::BINARY, loadsave_t::ZIPPED, loadsave_t::XML,
                                         loadsave_t::XML_ZIPPED};

/// Saves and loads the game. Cash, maintenance, convoys, their cargo, the waiting goods and the height grid must come
/// back as they were; the failure names what has not.
::testing::AssertionResult reloads_unchanged(loadsave_t::mode_t format);
