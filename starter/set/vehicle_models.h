#pragma once

#include "render/model.h"

/// The turns that take a model heading south through the game's order of pictures: S, W, SW, SE, N, E, NE, NW.
constexpr float HEADINGS[] = {0, 270, 315, 45, 180, 90, 135, 225};

enum class body_t : uint8_t { MAIL, BOX, BULK, TANK, FLAT };

/// What varies between the vehicles that share a design.
struct build_t {
    int generation = 0; ///< 0 for the 1930s, 1 for the 1960s, 2 for the 1990s
    body_t body = body_t::BOX;
    std::string_view load = {}; ///< the good in view; empty for none
};

using vehicle_model_t = model_t (*)(const build_t&);

// Vehicles on land have their front at the origin and trail northwards, two units for each sixteenth of a square.
model_t bus(const build_t& build);
model_t coach(const build_t& build);
model_t trolleybus(const build_t& build);
model_t lorry(const build_t& build);
model_t lorry_trailer(const build_t& build);
model_t motor_car(int generation, rgb_t colour);

model_t tank_engine(const build_t& build);
model_t express_steam_engine(const build_t& build);
model_t tender(const build_t& build);
model_t diesel_shunter(const build_t& build);
model_t diesel_engine(const build_t& build);
model_t electric_engine(const build_t& build);
model_t railbus(const build_t& build);
model_t carriage(const build_t& build);
model_t wagon(const build_t& build);
model_t streamlined_head(const build_t& build);
model_t streamlined_tail(const build_t& build);
model_t streamlined_saloon(const build_t& build);
model_t tramcar(const build_t& build);
model_t tram_trailer(const build_t& build);
model_t monorail_car(const build_t& build);
model_t maglev_car(const build_t& build);

// Ships and aircraft are centred on the origin.
model_t ferry(const build_t& build);
model_t freighter(const build_t& build);
model_t aircraft(const build_t& build);
