#pragma once

#include <cstdint>
#include <string>

#include "foundation/dataobj/koord.h"

/// A small game whose file is written out field by field, without any of the game's own code, in the layout of any
/// version: a village with a house and a hall, a mine with a power line, and a road with a depot and two stops, between
/// which a bus of a line is on its way. A train is heading along a wired railway for a signal, a level crossing, a
/// bridge and a tunnel. The sea lies along the west side.
namespace old_game {

inline constexpr int SIZE = 24;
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
inline constexpr koord HALL{9, 7};
/// It stands on the slope of the south shore.
inline constexpr koord HOUSE{7, 23};
inline constexpr koord MINE{10, 2};
inline constexpr koord POWER_LINE_END{6, 2};
inline constexpr koord TRANSFORMER{9, 2};

inline constexpr koord RAIL_DEPOT{3, 12};
inline constexpr koord FIRST_PLATFORM{4, 12};
inline constexpr koord ENGINE{7, 12};
inline constexpr koord SIGNAL{9, 12};
inline constexpr koord CROSSING{11, 12};
/// A ramp lies on either side of it.
inline constexpr koord BRIDGE{14, 12};
/// A portal lies on either side of it.
inline constexpr koord TUNNEL{18, 12};
inline constexpr koord SECOND_PLATFORM{22, 12};

int grid_height(int x, int y);
/// Of the road or the track on that square.
int way_height(koord pos);

/// The XML form is the old one, with its texts in elements named "string".
enum class form_t { BINARY, XML };

/// `version` is minor * 1000 + patch.
std::string file_of_version(int version, form_t form = form_t::BINARY);

} // namespace old_game
