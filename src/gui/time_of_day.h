#pragma once

#include <array>
#include <cstdint>

#include "world/krvworld.h"
#include "world/umgebung.h"

/// The values of `umgebung_t::show_month`.
enum date_format_t : uint8_t { DATE_SEASON, DATE_MONTH, DATE_YEAR_FIRST, DATE_MONTH_FIRST, DATE_DAY_FIRST };

/// The clock that the status bar shows and that day and night follow.
/// The game itself only knows months: in the date formats without days, a month is a single day long.
struct time_of_day_t {
    int day; // from 1
    int hour;
    int minute;

    static time_of_day_t of(const karte_t& welt) {
        static constexpr std::array<int, MONTHS_PER_YEAR> DAYS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        constexpr int MINUTES_PER_DAY = 24 * 60;

        const uint64_t days = umgebung_t::show_month > DATE_MONTH ? DAYS.at(welt.get_month()) : 1;
        const uint64_t ticks = welt.get_ticks() % welt.get_month_length_ticks();
        const auto minutes = static_cast<int>((days * MINUTES_PER_DAY * ticks) >> welt.get_bits_per_month());
        return {minutes / MINUTES_PER_DAY + 1, minutes % MINUTES_PER_DAY / 60, minutes % 60};
    }
};
