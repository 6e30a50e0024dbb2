#pragma once

#include "render/model.h"
#include "set/catalogue.h"

enum class building_type_t : uint8_t { RESIDENTIAL = 0, COMMERCIAL = 1, INDUSTRIAL = 2, SPECIAL = 3 };

enum class building_kind_t : uint8_t {
    TOWN_HOUSE = 0,
    CITY_ATTRACTION = 1,
    LAND_ATTRACTION = 2,
    MONUMENT = 3,
    FACTORY = 4,
    TOWN_HALL = 5,
    FOUNDATION = 6,
    HEADQUARTERS = 7,
    HARBOUR = 11,
    DEPOT = 33,
    STOP = 34,
    EXTENSION = 35,
};

enum serves_t : uint8_t { PASSENGERS = 1, MAIL = 2, FREIGHT = 4 };

/// All that the game needs to know of a building, with the model from which its pictures are made.
struct building_t {
    std::string name;
    building_type_t type = building_type_t::SPECIAL;
    building_kind_t kind = building_kind_t::TOWN_HOUSE;
    int level = 0;
    int extra = 0; ///< the waytype served, the population that brings it, or the stage of a headquarters
    int width = 1;
    int depth = 1;
    int layouts = 4;
    int serves = 0;
    int chance = 100;
    int climates = ALL_LAND;
    era_t era = {};
    int phases = 1;
    /// Centred on the footprint.
    std::function<model_t(int layout, int phase)> model = {};
    /// Which points are drawn over passing vehicles; none when empty.
    std::function<bool(vec3_t at, int layout)> is_in_front = {};
    /// Shown on the tool's icon; no tool when empty.
    model_t sample = {};
};

/// For a building whose layouts are one model facing south, east, north and west.
std::function<model_t(int, int)> in_turns(model_t model);

node_t building_node(const building_t& building);
