/*
 * Keeps the world's figures: the monthly and yearly history, the speed records and what the
 * timeline says about vehicles and city roads. The histories are added up from those of the towns
 * and players, where age 0 is the running period and higher ages lie further back.
 * compute_current_statistics refreshes row 0, and rebuild_statistics recreates the older rows
 * before calling it. Records and bonus speeds are looked up through one table of vehicle kinds,
 * whose order matters.
 */
#include "besch/vehikelbauer.h"
#include "besch/weg_besch.h"
#include "construction/bauer/wegbauer.h"
#include "economy/krvcity.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "transport/krvconvoi.h"
#include "transport/vehicle/stadtauto.h"
#include "transport/vehicle/vehikel.h"
#include "world/krvworld.h"

namespace {

enum class period_t : uint8_t { MONTH, YEAR };

using history_row_t = world_history_t::value_type;

int64_t sum_over_cities(const karte_t& welt, period_t period, size_t age, city_column_t column) {
    int64_t sum = 0;
    for (const stadt_t* city : welt.get_cities()) {
        sum += (period == period_t::MONTH ? city->get_history_month() : city->get_history_year()).at(age, column);
    }
    return sum;
}

/// Fills the columns that tell how well passengers, mail and goods are served.
void sum_up_transport(const karte_t& welt, period_t period, size_t age, history_row_t& row) {
    // Ratios are in ten-thousandths. The added 1 prevents a division by zero and rounds slightly
    // down: 50 of 99 gives 500000 / 100 = 5000, while 99 of 99 gives 9900.
    constexpr int64_t WHOLE = 10000;

    const auto sum = [&](city_column_t column) { return sum_over_cities(welt, period, age, column); };
    const auto ratio = [&](city_column_t part, city_column_t all) {
        return sum(part) * WHOLE / std::max<int64_t>(sum(all) + 1, 1);
    };
    row[WORLD_PASSENGERS_CARRIED_RATIO] = ratio(CITY_PAX_TRANSPORTED, CITY_PAX_GENERATED);
    row[WORLD_PASSENGERS_GENERATED] = sum(CITY_PAX_GENERATED);
    row[WORLD_MAIL_CARRIED_RATIO] = ratio(CITY_MAIL_TRANSPORTED, CITY_MAIL_GENERATED);
    row[WORLD_MAIL_GENERATED] = sum(CITY_MAIL_GENERATED);
    row[WORLD_GOODS_SUPPLIED_RATIO] = ratio(CITY_GOODS_SUPPLIED, CITY_GOODS_NEEDED);

    // This figure comes from the players' accounts, not the towns. It is added up in place, so it
    // has to be cleared first or each refresh would count on top of the last.
    row[WORLD_GOODS_TRANSPORTED] = 0;
    for (int slot = 0; slot < PLAYER_SLOTS; ++slot) {
        if (const spieler_t* player = welt.get_player(slot)) {
            const auto& account = period == period_t::MONTH ? player->get_account_month() : player->get_account_year();
            row[WORLD_GOODS_TRANSPORTED] += account.at(age, COST_TRANSPORTED);
        }
    }
}

void rebuild_past(const karte_t& welt, period_t period, world_history_t& history) {
    constexpr size_t OLDEST = WORLD_HISTORY_ROWS - 1;
    // Runs from old to young because growth needs the citizens of the row before it in time, at
    // age + 1. The oldest row has none and gets 0. Row 0 is left to compute_current_statistics,
    // and columns that towns and players cannot supply stay untouched.
    for (size_t age = OLDEST; age > 0; --age) {
        history_row_t& row = history[age];
        row[WORLD_CITIZENS] = sum_over_cities(welt, period, age, CITY_INHABITANTS);
        row[WORLD_GROWTH] = age == OLDEST ? 0 : row[WORLD_CITIZENS] - history[age + 1][WORLD_CITIZENS];
        sum_up_transport(welt, period, age, row);
    }
}

/// What the world knows about each kind of vehicle. The position in the table is the slot of its speed-bonus speed.
struct vehicle_kind_t {
    waytype_t waytype;
    const char* name;
    /// Trams compete with trains.
    size_t record_slot;
    const char* record_text;
};

// The placeholders take the speed first and the convoy's name second; a changed text must keep
// that order.
constexpr const char* RAILWAY_RECORD_TEXT = "New world record for railways: %.1f km/h by %s.";
// Road has to stay first, since kind_index falls back to position 0. Eight kinds share seven
// record slots, because rail cars and street cars both use slot 0.
constexpr std::array<vehicle_kind_t, 8> VEHICLE_KINDS{{
    {waytype_t::ROAD, "road vehicle", 4, "New world record for motorcars: %.1f km/h by %s."},
    {waytype_t::TRACK, "rail car", 0, RAILWAY_RECORD_TEXT},
    {waytype_t::WATER, "water vehicle", 5, "New world record for ship: %.1f km/h by %s."},
    {waytype_t::MONORAIL, "monorail vehicle", 1, "New world record for monorails: %.1f km/h by %s."},
    {waytype_t::MAGLEV, "maglev vehicle", 2, "New world record for maglevs: %.1f km/h by %s."},
    {waytype_t::TRAM, "street car", 0, RAILWAY_RECORD_TEXT},
    {waytype_t::NARROWGAUGE, "narrowgauge vehicle", 3, "New world record for narrowgauges: %.1f km/h by %s."},
    {waytype_t::AIR, "airplane", 6, "New world record for planes: %.1f km/h by %s."},
}};

/// Whatever is not in the table counts as a road vehicle.
size_t kind_index(waytype_t waytype) {
    const auto found = std::ranges::find(VEHICLE_KINDS, waytype, &vehicle_kind_t::waytype);
    return found != VEHICLE_KINDS.end() ? found - VEHICLE_KINDS.begin() : 0;
}

/// To a tenth of a km/h.
double record_speed_in_kmh(int32_t speed) {
    // Converting ten times the speed keeps one decimal even if the conversion yields whole
    // numbers: 1234 becomes 123.4.
    return speed_to_kmh(speed * 10) / 10.0;
}

} // namespace

void karte_t::compute_current_statistics() {
    const int64_t citizens = sum_over_cities(*this, period_t::MONTH, 0, CITY_INHABITANTS);
    for (history_row_t* row : {&month_history[0], &year_history[0]}) {
        (*row)[WORLD_CITIZENS] = citizens;
        (*row)[WORLD_CITY_COUNT] = cities.get_count();
        (*row)[WORLD_FACTORY_COUNT] = factories.get_count();
        (*row)[WORLD_CONVOY_COUNT] = convoys.get_count();
    }
    // Without citizens last year, growth is shown as 0, so that the founding of a world does not
    // appear as growth.
    const int64_t last_year = year_history[1][WORLD_CITIZENS];
    year_history[0][WORLD_GROWTH] = last_year == 0 ? 0 : citizens - last_year;
    month_history[0][WORLD_GROWTH] = citizens - reference_population;
    sum_up_transport(*this, period_t::MONTH, 0, month_history[0]);
    sum_up_transport(*this, period_t::YEAR, 0, year_history[0]);
}

// The past has to be rebuilt first: the reference population is last month's row, and the yearly
// growth of the running year reads last year's.
void karte_t::rebuild_statistics() {
    rebuild_past(*this, period_t::MONTH, month_history);
    rebuild_past(*this, period_t::YEAR, year_history);
    reference_population = month_history[1][WORLD_CITIZENS];
    compute_current_statistics();
}

// The refresh of row 0 leaves this column alone, so it is kept as a running total; a negative
// count lowers it.
void karte_t::add_city_cars(int64_t count) {
    month_history[0][WORLD_CITY_CAR_COUNT] += count;
    year_history[0][WORLD_CITY_CAR_COUNT] += count;
}

int32_t karte_t::current_speed_record(waytype_t waytype) const {
    const vehicle_kind_t& kind = VEHICLE_KINDS[kind_index(waytype)];
    // A waytype missing from the table would otherwise be given the road record through the
    // fallback in kind_index.
    return kind.waytype == waytype ? speed_records[kind.record_slot].speed : 0;
}

// Expects a convoy with at least one vehicle and a speed above current_speed_record; a slower run
// would replace the better record. A run at 120 is stored as 119, so the holder passes that test
// again at 120, while another convoy that merely equals it is turned away.
void karte_t::check_speed_record(convoihandle_t cnv, int32_t speed, koord pos) {
    const vehicle_kind_t& kind = VEHICLE_KINDS[kind_index(cnv->front()->get_waytype())];
    speed_record_t& record = speed_records[kind.record_slot];

    // The record is kept one below the speed reached, so that its holder goes on reporting it. It counts once it has
    // been driven again at the same place in a later month.
    if (cnv != record.convoy && speed == record.speed + 1) {
        return;
    }
    // A faster run, or one by the holder at another place, starts over as an unconfirmed record:
    // the owner is null and the month is the current one.
    if (pos != record.pos || speed > record.speed + 1) {
        record = {.convoy = cnv, .speed = speed - 1, .pos = pos, .owner = nullptr, .month = absolute_month};
        return;
    }
    record.convoy = cnv;
    record.speed = speed - 1;
    // The owner is set only on confirmation, so each record is announced once.
    if (record.owner == nullptr && record.month != absolute_month) {
        record.owner = cnv->get_owner();
        news.post_message(message_t::NEWS_VEHICLE,
                          translator::format(kind.record_text, record_speed_in_kmh(record.speed), cnv->get_name()), pos,
                          message_t::player_colour(record.owner->get_player_number()));
    }
}

int32_t karte_t::get_speedbonus_speed(waytype_t waytype) const {
    return speedbonus_speeds[kind_index(waytype)];
}

void karte_t::update_vehicle_timeline() {
    constexpr uint32_t CITY_ROAD_SPEED = 50;

    stadtauto_t::build_timeline_list(this);
    const uint16_t date = get_timeline_month();
    for (size_t i = 0; i < VEHICLE_KINDS.size(); ++i) {
        // Stored by table position, the same index that get_speedbonus_speed uses.
        speedbonus_speeds[i] = vehikelbauer_t::get_speedbonus(date, VEHICLE_KINDS[i].waytype);
    }
    if (uses_timeline()) {
        announce_vehicles();
    }
    // The road type from the settings comes first; if it cannot be had at this date, an ordinary
    // road is looked up by speed.
    city_road = wegbauer_t::get_desc(settings.city_road_type.c_str(), date);
    if (city_road == nullptr) {
        city_road = wegbauer_t::find_way_desc(waytype_t::ROAD, CITY_ROAD_SPEED, date, system_type_t::NORMAL);
    }
}

void karte_t::announce_vehicles() {
    constexpr uint16_t VEHICLE_NEWS_COLOUR = 76;

    for (const vehicle_kind_t& kind : VEHICLE_KINDS) {
        for (const vehikel_besch_t* vehicle : vehikelbauer_t::get_info(kind.waytype)) {
            const auto announce = [&](const char* text) {
                news.post_message(message_t::NEWS_VEHICLE,
                                  translator::format(text, translator::translate(kind.name),
                                                     translator::translate(vehicle->get_name())),
                                  koord::invalid, VEHICLE_NEWS_COLOUR, vehicle->get_image_nr(0, nullptr));
            };
            // Dates are compared for equality with the current month, so this should run once a
            // month: a second call would repeat the news, and a skipped month would lose its own.
            if (vehicle->get_intro_date() == absolute_month) {
                announce("New %s now available:\n%s\n");
            }
            if (vehicle->get_retire_date() == absolute_month) {
                announce("Production of %s has been stopped:\n%s\n");
            }
        }
    }
}
