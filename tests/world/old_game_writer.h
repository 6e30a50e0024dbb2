#pragma once

#include <cstdint>
#include <string>

#include "foundation/dataobj/koord.h"

/// A small game whose file is written out field by field, without any of the game's own code, in the layout of any
/// version: a village with a house and a hall, a mine, a track, and a road with a depot and two stops, between which a
/// bus of a line is on its way. The sea lies along the west side.
namespace old_game {

inline constexpr int SIZE = 16;
inline constexpr int LAND_HEIGHT = -1;
inline constexpr int YEAR = 1935;
inline constexpr int MONTH = 4;
inline constexpr int64_t CASH = 1234500;
inline constexpr int PASSENGERS_WAITING = 5;
inline constexpr int PASSENGERS_ABOARD = 7;
/// Where the village's history starts: its inhabitants a month ago.
inline constexpr int64_t FORMER_INHABITANTS = 90;

inline constexpr koord DEPOT{4, 8};
inline constexpr koord FIRST_STOP{5, 8};
inline constexpr koord BUS{8, 8};
inline constexpr koord SECOND_STOP{12, 8};
inline constexpr koord ROAD_END{13, 8};
inline constexpr koord TRACK{6, 11};
inline constexpr koord HALL{9, 7};
/// It stands on the slope of the south shore.
inline constexpr koord HOUSE{7, 15};
inline constexpr koord MINE{10, 2};

int grid_height(int x, int y);

/// `version` is minor * 1000 + patch.
std::string file_of_version(int version);

} // namespace old_game
