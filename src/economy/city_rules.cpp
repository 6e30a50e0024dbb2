/*
 * Loads the rules of city growth and tests their patterns against the map. The rule file becomes
 * one record, which is parsed into the static set that every city shares. Each pattern is reduced
 * to the cells that carry a condition, placed in a common grid around the square under test.
 * Matching turns those cells around that square and checks the ground under each, so the rules
 * must be loaded before cities use them.
 */
#include "economy/city_rules.h"

#include <string>
#include <string_view>

#include "economy/krvcity.h"
#include "foundation/dataobj/tabfile.h"
#include "foundation/utils/format.h"
#include "foundation/utils/log.h"
#include "foundation/utils/paths.h"
#include "map/boden/grund.h"
#include "map/dings/gebaeude.h"
#include "world/krvworld.h"

city_rules_t stadt_t::rules;

namespace {

constexpr const char* READER = "stadt_t::cityrules_init()";
// Each letter here has a case in cell_matches(). A new one must be added in both places, or
// parsing drops it with a warning.
constexpr std::string_view CELL_LETTERS = "SsnHhTtUu";
constexpr int MIN_PATTERN_SIZE = 3;
constexpr int INDUSTRY_THRESHOLDS = 8;
constexpr int QUARTER_TURN = 90;

/// The keys and complaints of one of the two rule lists.
struct rule_family_t {
    const char* pattern_key;
    const char* chance_key;
    const char* bad_format;
    const char* bad_letter;
};

constexpr rule_family_t HOUSE_RULES{"house_%d", "house_%d.chance", "house rule %d has bad format!",
                                    "house rule %d entry (%d,%d) is '%c' and will be ignored"};
constexpr rule_family_t ROAD_RULES{"road_%d", "road_%d.chance", "road rule %d has bad format!",
                                   "road rule %d entry (%d,%d) is '%c' and will be ignored"};

// The length of the first row gives the size of the whole square pattern. Rows follow each other
// with one separating character, so size 3 needs 3 * 3 + 2 = 11 characters. The size must be odd
// for the pattern to have a centre. A pattern of spaces only gives size 0 and is rejected.
std::vector<city_rule_t::cell_t> parse_pattern(std::string_view pattern, const rule_family_t& family, int number) {
    pattern.remove_prefix(std::min(pattern.find_first_not_of(' '), pattern.size()));
    const auto size = static_cast<int>(std::min(pattern.find(' '), pattern.size()));
    if (size < MIN_PATTERN_SIZE || size > city_rule_t::GRID_SIZE || size % 2 == 0 ||
        std::ssize(pattern) < (size + 1) * size - 1) {
        dbg->fatal(READER, "%s", format_text(family.bad_format, number).c_str());
    }

    // Centres smaller patterns in the grid: size 5 gets margin 1, so its middle column 2 becomes x
    // = 3.
    const int margin = (city_rule_t::GRID_SIZE - size) / 2;
    std::vector<city_rule_t::cell_t> cells;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const city_rule_t::cell_t cell{static_cast<uint8_t>(column + margin), static_cast<uint8_t>(row + margin),
                                           pattern[row * (size + 1) + column]};
            // A dot sets no condition, and the centre is the building square itself, so its letter
            // is not even checked.
            if (cell.letter == '.' || (cell.x == city_rule_t::GRID_CENTRE && cell.y == city_rule_t::GRID_CENTRE)) {
                continue;
            }
            if (CELL_LETTERS.find(cell.letter) != std::string_view::npos) {
                cells.push_back(cell);
            } else {
                dbg->warning(READER, "%s", format_text(family.bad_letter, number, cell.x, cell.y, cell.letter).c_str());
            }
        }
    }
    return cells;
}

std::vector<city_rule_t> parse_rules(const tab_record_t& record, const rule_family_t& family) {
    std::vector<city_rule_t> rules;
    // Numbers start at 1 and the first empty pattern ends the list, so rules after a gap in the
    // numbering are not read.
    for (int number = 1;; ++number) {
        const char* pattern = record.get_string(format_text(family.pattern_key, number));
        if (*pattern == '\0') {
            return rules;
        }
        rules.push_back(
            {record.get_int(format_text(family.chance_key, number), 0), parse_pattern(pattern, family, number)});
    }
}

bool cell_matches(const grund_t& gr, char letter) {
    const bool is_foundation = gr.get_typ() == grund_t::typ::FOUNDATION;
    switch (letter) {
    case 's':
        return gr.has_way(waytype_t::ROAD);
    case 'S':
        return !gr.has_way(waytype_t::ROAD);
    case 'n':
        // Natural ground counts only when nothing on it objects to removal; a null result means no
        // objection.
        return gr.is_natural() && gr.check_all_removable(nullptr) == nullptr;
    case 'h':
        return is_foundation && ding_cast<gebaeude_t>(gr.object_at(0)) != nullptr;
    case 'H':
        // Not the exact opposite of 'h': a foundation whose first object is not a building matches
        // neither letter.
        return !is_foundation;
    case 't':
        return gr.is_halt();
    case 'T':
        return !gr.is_halt();
    case 'u':
        return !slope_is_buildable(gr.get_slope());
    case 'U':
        return slope_is_buildable(gr.get_slope());
    default:
        return true;
    }
}

// Expects a multiple of 90 degrees. Cell (4,3) has offset (1,0), which becomes (0,-1) at 90,
// (-1,0) at 180 and (0,1) at 270.
koord turned_offset(const city_rule_t::cell_t& cell, int angle) {
    const koord offset(cell.x - city_rule_t::GRID_CENTRE, cell.y - city_rule_t::GRID_CENTRE);
    switch (angle / QUARTER_TURN) {
    case 1:
        return {offset.y, -offset.x};
    case 2:
        return -offset;
    case 3:
        return {-offset.y, offset.x};
    default:
        return offset;
    }
}

} // namespace

city_rules_t city_rules_t::parse(const tab_record_t& record) {
    city_rules_t rules;
    // Passes the present value as the default, so a missing key changes nothing.
    const auto read = [&record](const char* key, int32_t& value) { value = record.get_int(key, value); };
    read("minimum_city_distance", rules.minimum_city_distance);
    read("renovation_percentage", rules.renovation_percentage);
    // Older rule files misspell this key.
    read("minimum_building_desity", rules.minimum_building_density);
    // Read second, so the correct spelling wins when a file has both keys.
    read("minimum_building_density", rules.minimum_building_density);
    read("industry_increase_every", rules.industry_increase_every);

    // The three keys must come in the order of zoning_score_t::near: residential, commercial,
    // industrial.
    const auto read_score = [&read](zoning_score_t& score, const char* start, std::array<const char*, 3> near) {
        read(start, score.start);
        for (size_t i = 0; i < near.size(); ++i) {
            read(near[i], score.near[i]);
        }
    };
    read_score(rules.residential, "res_start_score", {"res_near_res", "res_near_com", "res_near_ind"});
    read_score(rules.commercial, "com_start_score", {"com_near_res", "com_near_com", "com_near_ind"});
    read_score(rules.industrial, "ind_start_score", {"ind_near_res", "ind_near_com", "ind_near_ind"});

    rules.house_rules = parse_rules(record, HOUSE_RULES);
    rules.road_rules = parse_rules(record, ROAD_RULES);
    return rules;
}

bool city_rules_t::is_industry_threshold(int32_t citizens) const {
    for (int i = 0; i < INDUSTRY_THRESHOLDS && industry_increase_every > 0; ++i) {
        // Only exact hits count: with 1000 the thresholds are 1000, 2000, 4000 up to 128000, and
        // 3000 is none. The 64-bit shift keeps large settings from overflowing.
        if (int64_t{industry_increase_every} << i == citizens) {
            return true;
        }
    }
    return false;
}

void stadt_t::cityrules_init() {
    tab_reader_t file;
    // The pak set's file takes precedence; the program's own is opened only if that fails, and the
    // two are never merged.
    if (!file.open(paths::pak_dir() + "cityrules.tab") && !file.open(paths::program_dir + "config/cityrules.tab")) {
        dbg->fatal("stadt_t::init()", "Can't read cityrules.tab");
    }
    tab_record_t record;
    file.read(record);
    rules = city_rules_t::parse(record);
}

bool stadt_t::rule_matches_rotated(koord square, const city_rule_t& rule, int angle) const {
    // A square without ground fails the rule. A rule without cells matches everywhere.
    return std::ranges::all_of(rule.cells, [&](const city_rule_t::cell_t& cell) {
        const grund_t* gr = welt->top_ground_at(square + turned_offset(cell, angle));
        return gr != nullptr && cell_matches(*gr, cell.letter);
    });
}

// A pattern needs to be listed in one direction only, as the first fitting turn is enough. Mirror
// images are not tried and need a rule of their own.
bool stadt_t::rule_matches(koord square, const city_rule_t& rule) const {
    for (int turn = 0; turn < 4; ++turn) {
        if (rule_matches_rotated(square, rule, turn * QUARTER_TURN)) {
            return true;
        }
    }
    return false;
}
