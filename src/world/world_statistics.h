#pragma once

#include <array>
#include <cstdint>

#include "foundation/dataobj/koord.h"
#include "foundation/handles.h"

class spieler_t;

/// The columns of the world's statistics. Ratios count 10000 for 100 %.
enum world_statistic_t : uint8_t {
    WORLD_CITIZENS,
    WORLD_GROWTH,
    WORLD_CITY_COUNT,
    WORLD_FACTORY_COUNT,
    WORLD_CONVOY_COUNT,
    WORLD_CITY_CAR_COUNT,
    WORLD_PASSENGERS_CARRIED_RATIO,
    WORLD_PASSENGERS_GENERATED,
    WORLD_MAIL_CARRIED_RATIO,
    WORLD_MAIL_GENERATED,
    WORLD_GOODS_SUPPLIED_RATIO,
    WORLD_GOODS_TRANSPORTED,
    WORLD_STATISTIC_COUNT
};

constexpr int WORLD_HISTORY_ROWS = 12;

/// Twelve months or years, indexed [age][column]; row 0 is the running one.
using world_history_t = std::array<std::array<int64_t, WORLD_STATISTIC_COUNT>, WORLD_HISTORY_ROWS>;

/// The fastest run on one kind of way. It is a candidate until it has an owner.
struct speed_record_t {
    convoihandle_t convoy;
    int32_t speed = 0;
    koord pos = koord::invalid;
    const spieler_t* owner = nullptr;
    int32_t month = 0;
};
