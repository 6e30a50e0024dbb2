/*
 * Reads and writes a player's record in the layouts of many savegame versions. rdwr() serves both
 * directions, so the order of its calls is the file format and must stay the same for each
 * version. Values that old files hold but nobody needs are skipped, and figures that follow from
 * others are computed again by derive_row() after loading. laden_abschliessen() completes the
 * player once the world can be asked for its convoys.
 */
#include <algorithm>

#include "construction/bauer/hausbauer.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/utils/log.h"
#include "foundation/version.h"
#include "transport/krvlinemgmt.h"

namespace {

/// A counter must have room to count on.
constexpr int32_t HIGHEST_COUNTER = INT32_MAX / 2;

/// The accounts gained their columns one by one.
bool is_column_stored(uint32_t version, size_t column) {
    if (version >= save_version(0, 102, 3)) {
        // Files from this version on leave out the columns from COST_NET_WEALTH to COST_MARGIN.
        return column < COST_NET_WEALTH || column > COST_MARGIN;
    }
    // The versions must stay in ascending order, as the first match wins: a file of version 0.90.0
    // passes the first two tests and ends with COST_TRANSPORTED.
    const player_cost_t last = version < save_version(0, 84, 7)    ? COST_GROSS_PROFIT
                               : version < save_version(0, 86, 0)  ? COST_OPS_PROFIT
                               : version < save_version(0, 99, 11) ? COST_TRANSPORTED
                               : version < save_version(0, 99, 17) ? COST_POWERLINES
                                                                   : COST_SCENARIO;
    return column <= last;
}

// The file holds row after row. A column that is not stored keeps the value it had in memory.
void rdwr_account(loadsave_t& file, spieler_t::account_t& account) {
    for (size_t row = 0; row < spieler_t::account_t::ROWS; ++row) {
        for (size_t column = 0; column < MAX_PLAYER_COST; ++column) {
            if (is_column_stored(file.get_version(), column)) {
                file.rdwr_amount(account.at(row, column));
            }
        }
    }
}

/// The computer players' plans of old games cannot be taken up again.
void skip_old_plans(loadsave_t& file) {
    if (file.get_version() < save_version(0, 99, 14)) {
        file.skip_i32(2);
    }
    if (file.get_version() < save_version(0, 101, 0)) {
        file.skip_i32(4);
        // Two positions are read into temporaries just to move the file on.
        koord().rdwr(file);
        koord().rdwr(file);
    }
}

} // namespace

void spieler_t::rdwr(loadsave_t& file) {
    const xml_tag_t tag(file, "spieler_t");
    file.rdwr_amount(cash);
    file.rdwr_i32(months_in_debt, 0, HIGHEST_COUNTER);
    if (file.get_version() < save_version(0, 101, 0)) {
        file.skip_i32(1);
    }
    rdwr_colors(file);

    // Old games kept the halts inside their owner's record.
    int32_t old_halt_count = 0;
    if (file.get_version() < save_version(0, 99, 8)) {
        file.rdwr_i32(old_halt_count);
    }
    // The lower bound lets a negative count through, so that the check further down can stop with
    // a clear message.
    file.rdwr_i32(halts_registered, INT32_MIN, HIGHEST_COUNTER);
    rdwr_accounts(file);
    file.rdwr_bool(ai_active);
    skip_old_plans(file);

    if (old_halt_count < 0 || halts_registered < 0) {
        dbg->fatal("spieler_t::rdwr()", "Halt count is out of bounds: %d -> corrupt savegame?",
                   std::min(old_halt_count, halts_registered));
    }
    // The old halts follow the plans in the file, so they can be read no earlier than here.
    if (file.is_loading()) {
        load_old_halts(file, old_halt_count);
        start_undo_recording(undo_waytype, 0);
    }
    if (file.get_version() >= save_version(0, 86, 4)) {
        rdwr_headquarter(file);
    }
    if (file.get_version() >= save_version(0, 88, 3)) {
        lines->rdwr(file);
    }
}

void spieler_t::rdwr_colors(loadsave_t& file) {
    if (file.get_version() >= save_version(0, 99, 9)) {
        file.rdwr_i8(color_1);
        file.rdwr_i8(color_2);
        return;
    }
    // Colour ranges were half as long.
    uint32_t old_color = 0;
    // An old colour of 3 becomes 6, and the second colour lies SECOND_COLOR_OFFSET above it. Both
    // are cut to 8 bits.
    file.rdwr_i32(old_color);
    color_1 = static_cast<uint8_t>(2 * old_color);
    color_2 = static_cast<uint8_t>(color_1 + SECOND_COLOR_OFFSET);
}

void spieler_t::rdwr_accounts(loadsave_t& file) {
    rdwr_account(file, account_year);
    // Older files have no monthly account, which then keeps its initial figures.
    if (file.get_version() >= save_version(0, 84, 8)) {
        rdwr_account(file, account_month);
    }
    // Saving must leave the figures alone; all that follows is repair after loading.
    if (file.is_saving()) {
        return;
    }
    if (file.get_version() < save_version(0, 99, 18)) {
        // Row 1 is the month before the current one. A stored maintenance of -500 there books 500
        // to cash and to the current rows, and this has to happen before the rows are derived.
        add_to_account(-account_month.at(1, COST_MAINTENANCE), COST_MAINTENANCE);
    }
    for (size_t row = 0; row < account_t::ROWS; ++row) {
        derive_row(account_year, row);
        derive_row(account_month, row);
    }
}

// The owner is asked of the halt itself and may be a player other than this one.
void spieler_t::load_old_halts(loadsave_t& file, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const halthandle_t halt = haltestelle_t::new_halt(welt, file);
        // A halt leaves only the list of its owner when it goes.
        if (spieler_t* owner = halt->get_owner()) {
            owner->halts.insert(halt);
        }
        if (!halt->has_tiles()) {
            dbg->warning("spieler_t::rdwr()", "empty halt id %i qill be ignored", halt.get_id());
        }
    }
}

void spieler_t::rdwr_headquarter(loadsave_t& file) {
    file.rdwr_i32(hq_level);
    hq_pos.rdwr(file);
    // A negative level counts as no headquarters, so its position is cleared as well.
    if (hq_level < 0) {
        set_headquarter(0, koord::invalid);
    }
    // The loaded building set may offer fewer headquarters than the game was saved with: level 7
    // becomes 5 when there are just 5 of them.
    const auto levels = std::ssize(hausbauer_t::get_special_list(building_subtype_t::HEADQUARTERS));
    hq_level = std::min(hq_level, static_cast<int32_t>(levels));
}

// update_assets() adds up the convoys of the world, so they must be loaded before this is called.
void spieler_t::laden_abschliessen() {
    lines->laden_abschliessen();
    set_colors(color_1, color_2);
    update_assets();
}
