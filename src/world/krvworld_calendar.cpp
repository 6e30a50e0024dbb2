/*
 * Keeps the world's date, carries each month and year change through its objects, and derives
 * season and snowline. set_date fixes the starting point. new_month closes the running statistics,
 * steps the month, then notifies ways, convoys, factories, cities, players and stops in that
 * order, and calls new_year when the month wraps to 0. advance_months repeats all that work, while
 * advance_one_year only moves the date. update_season_and_snowline works apart from this chain,
 * from the tick position within the month.
 */
#include "besch/skinverwaltung.h"
#include "construction/bauer/wegbauer.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "gui/windows.h"
#include "transport/krvconvoi.h"
#include "world/interrupt.h"
#include "world/krvworld.h"
#include "world/season.h"
#include "world/umgebung.h"

namespace {

constexpr std::array<season_t, MONTHS_PER_YEAR> SEASON_OF_MONTH{WINTER, WINTER, WINTER, SPRING, SPRING, SUMMER,
                                                                SUMMER, SUMMER, SUMMER, AUTUMN, AUTUMN, WINTER};
/// How far the snow has come down at the start of each month, in percent.
constexpr std::array<int32_t, MONTHS_PER_YEAR> SNOW_PERCENT{99, 95, 80, 50, 25, 10, 0, 5, 20, 35, 65, 85};

// Amounts are stored for a month of 2^18 ticks, so at bits_per_month 18 both scaling methods
// return them unchanged.
constexpr int STORED_MONTH_BITS = 18;

int64_t shift_left(int64_t amount, int bits) {
    return bits >= 0 ? amount << bits : amount >> -bits;
}

/// Row 0 keeps its values, because some of its columns are running counts.
void start_new_period(world_history_t& history) {
    // Each row moves down one place and the last is lost. The copy runs from the back because
    // source and target overlap.
    std::copy_backward(history.begin(), history.end() - 1, history.end());
}

} // namespace

void karte_t::set_date(int32_t new_year, int32_t new_month, uint32_t new_ticks) {
    year = new_year;
    month = static_cast<int32_t>(static_cast<uint32_t>(new_month) % MONTHS_PER_YEAR);
    absolute_month = static_cast<int32_t>(int64_t{year} * MONTHS_PER_YEAR + month);
    season = SEASON_OF_MONTH[month];
    season_pass_pending = 0;
    season_pass_position = 0;

    bits_per_month = settings.bits_per_month;
    ticks = new_ticks;
    ticks_at_last_step = ticks;
    // The next multiple of the month length, even when ticks lies exactly on one: with 18 bits,
    // 300000 ticks give (1 + 1) << 18 = 524288.
    month_end_ticks = ((ticks >> bits_per_month) + 1) << bits_per_month;
    step_count = 0;
}

// With 20 bits per month an amount of 100 becomes 400. scale_from_month turns it back, but a right
// shift in either method drops the low bits.
int64_t karte_t::scale_to_month(int64_t amount) const {
    return shift_left(amount, bits_per_month - STORED_MONTH_BITS);
}

int64_t karte_t::scale_from_month(int64_t amount) const {
    return shift_left(amount, STORED_MONTH_BITS - bits_per_month);
}

void karte_t::new_month() {
    // The statistics must be brought up to date before the shift below, which copies row 0 into
    // the past.
    compute_current_statistics();
    reference_population = month_history[0][WORLD_CITIZENS];
    start_new_period(month_history);

    ++absolute_month;
    month = (month + 1) % MONTHS_PER_YEAR;

    for (weg_t* way : weg_t::get_alle_wege()) {
        way->new_month();
    }
    minimap_invalidate();
    frame_interrupt_check();

    for_each_convoy([](convoi_t& convoy) { convoy.new_month(); });
    frame_interrupt_check();
    for (fabrik_t* fab : factories) {
        fab->new_month();
    }
    frame_interrupt_check();
    for (stadt_t* city : cities) {
        city->new_month();
        frame_interrupt_check();
    }
    reweigh_cities();
    for (spieler_t* player : existing_players()) {
        player->new_month();
    }
    frame_interrupt_check();
    for (const halthandle_t halt : haltestelle_t::get_alle_haltestellen()) {
        halt->new_month();
        frame_interrupt_check();
    }

    // Until this point year still holds the old value, although month is already 0 for the objects
    // notified above.
    if (month == 0) {
        new_year();
        frame_interrupt_check();
    }
    wegbauer_t::new_month(this);
    frame_interrupt_check();
    update_vehicle_timeline();
    frame_interrupt_check();
    autosave_when_due();
}

void karte_t::autosave_when_due() {
    // The first test also keeps a zero interval out of the modulo. An interval of 3 saves in
    // months 0, 3, 6 and 9, as autosave01, 04, 07 and 10.
    if (umgebung_t::autosave > 0 && month % umgebung_t::autosave == 0) {
        speichern(format_text("save/autosave%02i.sve", month + 1), true);
    }
}

void karte_t::new_year() {
    year = absolute_month / MONTHS_PER_YEAR;
    start_new_period(year_history);
    news.post_message(message_t::NEWS_GENERAL, translator::format("Year %i has started.", year), koord::invalid,
                      COLOR_BLACK, skin_image(skinverwaltung_t::new_year, 0));
    for (const convoihandle_t cnv : convoys) {
        cnv->reset_jahresgewinn();
    }
    for (spieler_t* player : existing_players()) {
        player->new_year();
    }
}

void karte_t::advance_months(int count) {
    for (int i = 0; i < count; ++i) {
        new_month();
    }
    restart_step_timing();
}

void karte_t::advance_one_year() {
    // Adding twelve months together with one year keeps year equal to absolute_month /
    // MONTHS_PER_YEAR, from which new_year recomputes it.
    absolute_month += MONTHS_PER_YEAR;
    ++year;
    restart_step_timing();
}

bool karte_t::update_season_and_snowline() {
    constexpr int PRECISION_BITS = 12;

    const auto position = static_cast<int32_t>((ticks & (get_month_length_ticks() - 1)) >> PRECISION_BITS);
    const int32_t change = SNOW_PERCENT[(month + 1) % MONTHS_PER_YEAR] - SNOW_PERCENT[month];
    // Interpolates towards next month's value. With 18 bits, halfway through month 3 position is
    // 32 and change is -25, so -800 >> 6 gives -13 and snow is 37.
    const int32_t snow = SNOW_PERCENT[month] + (position * change >> (bits_per_month - PRECISION_BITS));

    const int32_t summer_snowline = settings.climate_tops[CLIMATE_ARCTIC] + 1;
    const auto new_snowline =
        static_cast<int16_t>(water_level + summer_snowline - (summer_snowline - settings.winter_snowline) * snow / 100);

    // Both comparisons need the old members, so they come before the assignments.
    const bool changed = new_snowline != snowline || SEASON_OF_MONTH[month] != season;
    snowline = new_snowline;
    season = SEASON_OF_MONTH[month];
    return changed;
}
