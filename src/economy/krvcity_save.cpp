/*
 * Loads and saves a city through one shared routine and prepares it for play after loading. rdwr()
 * serves both directions, so the order of its calls is the file format, and version tests keep
 * older saves readable. laden_abschliessen() then resets the running state that is not stored.
 */
#include <algorithm>

#include "economy/krvcity.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/version.h"
#include "world/krvworld.h"

namespace {

/// The pace of passenger generation until the first step has worked out the real one.
constexpr uint32_t FIRST_ROUND_MS = 524288;
constexpr uint32_t FIRST_TURNS_PER_BUILDING = 4;

constexpr int32_t MOST_PEOPLE = 100000000;

// Saves before 0.99.16 hold just these columns. Their order in the file follows the column
// numbers, not this list.
constexpr std::array<city_column_t, 4> OLD_COLUMNS{CITY_INHABITANTS, CITY_GROWTH, CITY_PAX_TRANSPORTED,
                                                   CITY_PAX_GENERATED};

} // namespace

stadt_t::stadt_t(karte_t* world, loadsave_t& file) : stadt_t(world) {
    rdwr(file);
    link_all_factories();
}

void stadt_t::rdwr(loadsave_t& file) {
    file.rdwr_str(name);
    pos.rdwr(file);
    for (koord* corner : {&top_left, &bottom_right}) {
        file.rdwr_i32(corner->x);
        file.rdwr_i32(corner->y);
    }
    int32_t owner_number = file.is_saving() ? welt->sp2num(owner) : 0;
    file.rdwr_i32(owner_number);
    // When saving, this simply looks the owner up again; the mask bounds the number read from a
    // file.
    owner = welt->get_player(owner_number & PLAYER_NOBODY);
    for (int32_t* people : {&citizens, &jobs, &homes}) {
        file.rdwr_i32(*people, -MOST_PEOPLE, MOST_PEOPLE);
    }
    // Values no longer used must still be consumed, or everything after them would be read from
    // the wrong place.
    if (file.get_version() < save_version(0, 99, 18)) {
        file.skip_i32(2);
    }

    rdwr_history(file);
    if (file.get_version() == save_version(0, 99, 15)) {
        file.skip_i32(2);
    }
    if (file.get_version() >= save_version(0, 102, 2)) {
        file.rdwr_bool(allow_growth);
    }
    if (file.is_loading()) {
        recalc_bounds();
    }
}

void stadt_t::rdwr_history(loadsave_t& file) {
    if (file.is_loading()) {
        history_year.clear();
        history_month.clear();
        // This relies on the people counts read earlier in rdwr(). Saves before 0.86.0 return
        // below with this single entry as their history.
        history_year[CITY_INHABITANTS] = get_inhabitants();
    }
    if (file.get_version() < save_version(0, 86, 0)) {
        return;
    }

    const bool is_short = file.get_version() < save_version(0, 99, 16);
    for (history_t* history : {&history_year, &history_month}) {
        for (size_t row = 0; row < history_t::ROWS; ++row) {
            for (size_t column = 0; column < MAX_CITY_COLUMNS; ++column) {
                if (!is_short || std::ranges::find(OLD_COLUMNS, column) != OLD_COLUMNS.end()) {
                    file.rdwr_amount(history->at(row, column));
                }
            }
        }
    }
    if (is_short) {
        file.skip_i32(4);
    } else {
        file.rdwr_i32(extra_value);
    }
}

void stadt_t::laden_abschliessen() {
    if (name.empty()) {
        set_name("krvcity");
    }
    if (building_list.empty()) {
        grow();
    }
    destinations_old.clear();
    destinations_new.clear();
    destinations_changed = 0;
    gen_index = 0;
    gen_timer = 0;
    growth_timer = 0;
    // Ten buildings give 524288 / 41 = 12787. The added 1 prevents a division by zero for an empty
    // list, and the lower limit keeps the interval from becoming 0.
    gen_interval = std::max(FIRST_ROUND_MS / (FIRST_TURNS_PER_BUILDING * building_list.get_count() + 1), 1U);
    recalc_bounds();
}
