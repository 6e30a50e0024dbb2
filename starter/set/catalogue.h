#pragma once

#include "pak/node.h"

enum waytype_t : uint8_t {
    NO_WAY = 0,
    ROAD = 1,
    TRACK = 2,
    WATER = 3,
    OVERHEAD_WIRE = 4,
    MONORAIL = 5,
    MAGLEV = 6,
    TRAM = 7,
    NARROW_GAUGE = 8,
    AIR = 16,
    POWER = 128,
};

enum climate_bits_t : uint16_t {
    SEA = 1,
    DESERT = 2,
    TROPIC = 4,
    MEDITERRANEAN = 8,
    TEMPERATE = 16,
    TUNDRA = 32,
    ROCKY = 64,
    ARCTIC = 128,
    ALL_LAND = 0xFE,
    ANYWHERE = 0xFF,
};

/// The numbers under which sound/sound.tab lists the effects. The game itself asks for CLICK, REFUSAL and CASH.
enum sound_slot_t : int8_t {
    SILENT = -1,
    SOUND_MOTOR = 0,
    SOUND_DIESEL_HORN = 1,
    SOUND_TRAM_BELL = 2,
    SOUND_WHISTLE = 3,
    SOUND_SHIP_HORN = 4,
    SOUND_PROPELLER = 5,
    SOUND_JET = 6,
    SOUND_ELECTRIC = 7,
    SOUND_CROSSING_BELL = 8,
    SOUND_CLICK = 9,
    SOUND_REFUSAL = 10,
    SOUND_DEMOLITION = 11,
    SOUND_DIGGING = 12,
    SOUND_HAMMER = 13,
    SOUND_CHIME = 14,
    SOUND_CASH = 15,
};

/// The years in which something can be built or bought.
struct era_t {
    int from = 1900;
    int until = 2999;

    int first_month() const { return from * 12; }
    int end_month() const { return until * 12; }
};

/// The tables give money in whole units; the files hold hundredths.
inline int64_t cents(double amount) {
    return std::llround(amount * 100);
}

// One function for each pak file.
nodes_t make_outside();
nodes_t make_grounds();
nodes_t make_ways();
nodes_t make_bridges_and_tunnels();
nodes_t make_way_fittings();
nodes_t make_signs();
nodes_t make_stations();
nodes_t make_goods();
nodes_t make_vehicles();
nodes_t make_street_life();
nodes_t make_houses();
nodes_t make_landmarks();
nodes_t make_factories();
nodes_t make_nature();
nodes_t make_window_skin();
nodes_t make_big_logo();
nodes_t make_symbols();
nodes_t make_tool_icons();
