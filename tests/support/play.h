#pragma once

// Using the tools as a player would. Tools act for the active player; the names are those of the starter set.

#include <string>

#include "construction/tools/tool_ids.h"
#include "support/headless_game.h"

/// A position for a tool: a square stands for its surface ground.
struct place_t {
    place_t(int x, int y) : place_t(koord(x, y)) {}
    place_t(koord square);
    place_t(int x, int y, int z) : pos(x, y, z) {}
    place_t(koord3d pos) : pos(pos) {}

    koord3d pos;
};

/// Selects the tool with that parameter, clicks and puts the tool away. The result is the tool's: null for success,
/// an empty text for a silent failure, else its message.
const char* use_tool(general_tool_t tool, const std::string& parameter, place_t place);
inline const char* use_tool(general_tool_t tool, place_t place) {
    return use_tool(tool, "", place);
}
/// The same with two clicks, unless the first is refused with a message.
const char* use_tool(general_tool_t tool, const std::string& parameter, place_t from, place_t to);

// These are for setting a scene: they throw when the tool refuses, which fails the test.

void build_with(general_tool_t tool, const std::string& parameter, place_t place);
void build_with(general_tool_t tool, const std::string& parameter, place_t from, place_t to);

inline void build_road(place_t from, place_t to, const std::string& name = "Asphalt Road") {
    build_with(TOOL_WAY, name, from, to);
}
inline void build_track(place_t from, place_t to, const std::string& name = "Main Line Track") {
    build_with(TOOL_WAY, name, from, to);
}
/// Gives the halt that the new stop belongs to.
halthandle_t build_stop(place_t place, const std::string& name = "Bus Stop");

/// Whether the mailbox holds a message that contains `text`.
bool has_news(std::string_view text);
