#pragma once

#include <array>
#include <cstdint>
#include <vector>

class tab_record_t;

/// A pattern of squares that must surround a square for a city to put a road or a house there.
struct city_rule_t {
    /// Patterns are centred in a grid of this size, whose centre is the square under test.
    static constexpr int GRID_SIZE = 7;
    static constexpr int GRID_CENTRE = 3;

    struct cell_t {
        uint8_t x;
        uint8_t y;
        char letter;
    };

    /// The rule is looked at in one of `chance` + 8 building steps.
    int32_t chance = 0;
    std::vector<cell_t> cells;
};

/// How much one class of city building likes a square: a start value and what each building near it adds.
struct zoning_score_t {
    int32_t start;
    /// By the class of the building near it: residential, commercial, industrial.
    std::array<int32_t, 3> near;
};

/// The tunable constants and the patterns of city growth, as "cityrules.tab" gives them.
/// stadt_t keeps the one set in use.
struct city_rules_t {
    int32_t minimum_city_distance = 16;
    int32_t renovation_percentage = 25;
    int32_t minimum_building_density = 25;
    /// A city asks for more industry at 1, 2, 4 ... 128 times this many citizens; 0 is never.
    int32_t industry_increase_every = 0;

    zoning_score_t residential{0, {8, 0, -8}};
    zoning_score_t commercial{-10, {1, 8, 1}};
    zoning_score_t industrial{0, {-8, 0, 8}};

    std::vector<city_rule_t> house_rules;
    std::vector<city_rule_t> road_rules;

    /// Keys that the record lacks keep their defaults; a malformed pattern is fatal.
    static city_rules_t parse(const tab_record_t& record);

    bool is_industry_threshold(int32_t citizens) const;
};
