#pragma once

#include <cstdint>

// A tool id is the tool's index in its list plus the bit that names the list. Ids travel over the network and the
// indices appear in menu configurations, so neither may ever be renumbered.
constexpr uint16_t GENERAL_TOOL_BIT = 0x1000;
constexpr uint16_t SIMPLE_TOOL_BIT = 0x2000;
constexpr uint16_t DIALOG_TOOL_BIT = 0x4000;
constexpr uint16_t TOOLBAR_BIT = 0x8000;
constexpr uint16_t TOOL_INDEX_MASK = 0x0FFF;
constexpr uint16_t NO_TOOL_ID = 0xFFFF;

/// Tools that act on map positions: indices into werkzeug_t::general_tools.
enum general_tool_t : uint16_t {
    TOOL_QUERY = 0,
    TOOL_REMOVER = 1,
    TOOL_RAISE_LAND = 2,
    TOOL_LOWER_LAND = 3,
    TOOL_SET_SLOPE = 4,
    TOOL_RESTORE_SLOPE = 5,
    TOOL_MARKER = 6,
    TOOL_CLEAR_RESERVATION = 7,
    TOOL_TRANSFORMER = 8,
    TOOL_ADD_CITY = 9,
    TOOL_CHANGE_CITY_SIZE = 10,
    TOOL_PLANT_TREE = 11,
    TOOL_SCHEDULE_APPEND = 12,
    TOOL_SCHEDULE_INSERT = 13,
    TOOL_WAY = 14,
    TOOL_BRIDGE = 15,
    TOOL_TUNNEL = 16,
    TOOL_WAY_REMOVER = 17,
    TOOL_WAYOBJ = 18,
    TOOL_STATION = 19,
    TOOL_ROADSIGN = 20,
    TOOL_DEPOT = 21,
    TOOL_BUILD_HOUSE = 22,
    TOOL_LAND_CHAIN = 23,
    TOOL_CITY_CHAIN = 24,
    TOOL_BUILD_FACTORY = 25,
    TOOL_LINK_FACTORY = 26,
    TOOL_HEADQUARTER = 27,
    TOOL_LOCK_GAME = 28,
    TOOL_ADD_CITYCAR = 29,
    TOOL_FOREST = 30,
    TOOL_STOP_MOVING = 31,
    TOOL_MAKE_STOP_PUBLIC = 32,
    TOOL_WAYOBJ_REMOVER = 33,
    TOOL_SHOW_UNDERGROUND = 34,
    TOOL_BUY_HOUSE = 35,
    FIXED_GENERAL_TOOLS = 36
};

/// Tools that act at once when selected: indices into werkzeug_t::simple_tools.
enum simple_tool_t : uint16_t {
    SIMPLE_PAUSE = 0,
    SIMPLE_FAST_FORWARD = 1,
    SIMPLE_SCREENSHOT = 2,
    SIMPLE_INCREASE_INDUSTRY = 3,
    SIMPLE_UNDO = 4,
    SIMPLE_SWITCH_PLAYER = 5,
    SIMPLE_STEP_YEAR = 6,
    SIMPLE_GAME_SPEED = 7,
    SIMPLE_ZOOM_IN = 8,
    SIMPLE_ZOOM_OUT = 9,
    SIMPLE_SHOW_COVERAGE = 10,
    SIMPLE_SHOW_NAMES = 11,
    SIMPLE_SHOW_GRID = 12,
    SIMPLE_SHOW_TREES = 13,
    SIMPLE_SHOW_HOUSES = 14,
    SIMPLE_SHOW_UNDERGROUND = 15,
    SIMPLE_ROTATE_MAP = 16,
    SIMPLE_QUIT = 17,
    SIMPLE_FILL_TREES = 18,
    SIMPLE_DAYNIGHT_LEVEL = 19,
    SIMPLE_VEHICLE_TOOLTIPS = 20,
    FIXED_SIMPLE_TOOLS = 21
};

/// Tools that open a window: indices into werkzeug_t::dialog_tools.
enum dialog_tool_t : uint16_t {
    DIALOG_HELP = 0,
    DIALOG_OPTIONS = 1,
    DIALOG_MINIMAP = 2,
    DIALOG_LINES = 3,
    DIALOG_MESSAGES = 4,
    DIALOG_FINANCES = 5,
    DIALOG_PLAYERS = 6,
    DIALOG_DISPLAY = 7,
    DIALOG_SOUND = 8,
    DIALOG_LANGUAGE = 9,
    DIALOG_PLAYER_COLOR = 10,
    DIALOG_JUMP = 11,
    DIALOG_LOAD = 12,
    DIALOG_SAVE = 13,
    DIALOG_HALT_LIST = 14,
    DIALOG_CONVOY_LIST = 15,
    DIALOG_CITY_LIST = 16,
    DIALOG_GOODS_LIST = 17,
    DIALOG_FACTORY_LIST = 18,
    DIALOG_ATTRACTION_LIST = 19,
    DIALOG_FACTORY_EDITOR = 20,
    DIALOG_ATTRACTION_EDITOR = 21,
    DIALOG_HOUSE_EDITOR = 22,
    DIALOG_TREE_EDITOR = 23,
    DIALOG_ENLARGE_MAP = 24,
    DIALOG_MARKER_LIST = 25,
    DIALOG_CLIMATES = 26,
    FIXED_DIALOG_TOOLS = 27
};
