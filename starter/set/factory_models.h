#pragma once

#include "render/model.h"

// On two by two squares.
model_t coal_mine();
model_t ore_mine();
model_t coal_power_plant();
model_t steel_mill();
model_t machine_works();
model_t logging_camp();
model_t sawmill();
model_t grain_farm();
model_t food_factory();
model_t oil_well();
model_t oil_rig();
model_t refinery();

// On one square.
model_t department_store();
model_t builders_yard();
model_t market_hall();
model_t filling_station();

constexpr int TURBINE_PHASES = 6;
model_t wind_turbine(int phase);

/// The mouths of the chimneys that smoke.
constexpr vec3_t POWER_PLANT_STACK{16, -16, 56};
constexpr vec3_t STEEL_MILL_STACK{16, -16, 50};
constexpr vec3_t WORKS_STACK{16, -16, 36};
constexpr vec3_t REFINERY_FLARE{16, -16, 46};
