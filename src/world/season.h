#pragma once

#include <cstdint>

/// In the order in which pak sets list the images of the seasons.
enum season_t : uint8_t { SUMMER, AUTUMN, WINTER, SPRING, SEASON_COUNT };
