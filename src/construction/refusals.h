#pragma once

/// The results of tools and builders that more than one of them gives. All but the first are translation keys.
namespace refusal {

inline constexpr const char* SILENT = "";
inline constexpr const char* FOREIGN_PROPERTY = "Das Feld gehoert\neinem anderen Spieler\n";
inline constexpr const char* UNSUITABLE_GROUND = "No suitable ground!";
inline constexpr const char* TILE_NOT_EMPTY = "Tile not empty.";
inline constexpr const char* NEAR_MAP_EDGE = "Zu nah am Kartenrand";

} // namespace refusal
