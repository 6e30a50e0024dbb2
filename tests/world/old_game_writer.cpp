#include "old_game_writer.h"

#include <algorithm>
#include <bit>
#include <initializer_list>
#include <string_view>

namespace old_game {
namespace {

constexpr int SEA_LEVEL = -2;
constexpr int NOBODY = 15;
constexpr int END = -1;
constexpr int LINE_ID = 3;
constexpr int HISTORY_ROWS = 12;

enum { EAST = 2, WEST = 8 };
enum { PLAIN_GROUND = 1, WATER_GROUND = 2, FOUNDATION_GROUND = 3 };
enum { ROAD_WAY = 1, TRACK_WAY = 2 };
enum { BUILDING_OBJECT = 7, ROAD_DEPOT_OBJECT = 13, OLD_ROAD_VEHICLE_OBJECT = 32, ROAD_VEHICLE_OBJECT = 66 };

/// The height and the slope that the grid gives a square.
struct shape_t {
    explicit shape_t(koord pos) {
        const int corners[] = {grid_height(pos.x, pos.y + 1), grid_height(pos.x + 1, pos.y + 1),
                               grid_height(pos.x + 1, pos.y), grid_height(pos.x, pos.y)};
        height = std::ranges::min(corners);
        is_water = std::ranges::max(corners) <= SEA_LEVEL;
        for (int i = 0; i < 4 && !is_water; ++i) {
            slope |= (corners[i] - height) << i;
        }
    }

    int height;
    int slope = 0;
    bool is_water;
};

/// The values of the binary format.
class stream_t {
public:
    explicit stream_t(int version) : v(version) {}

    stream_t& i8(auto... values) { return numbers(1, {static_cast<int64_t>(values)...}); }
    stream_t& i16(auto... values) { return numbers(2, {static_cast<int64_t>(values)...}); }
    stream_t& i32(auto... values) { return numbers(4, {static_cast<int64_t>(values)...}); }
    stream_t& i64(auto... values) { return numbers(8, {static_cast<int64_t>(values)...}); }
    stream_t& real(double value) { return i64(std::bit_cast<int64_t>(value)); }
    stream_t& flags(auto... values) { return i8((values ? '1' : '0')...); }
    stream_t& text(std::string_view text) { return i16(text.size()).raw(text); }
    stream_t& line(std::string_view text) { return raw(text).raw("\n"); }

    stream_t& square(koord pos) { return i16(pos.x, pos.y); }
    stream_t& place(koord pos, int z = LAND_HEIGHT) { return v >= 99005 ? square(pos).i8(z) : square(pos).i16(16 * z); }
    stream_t& no_place() { return v >= 99005 ? i16(-1, -1).i8(-1) : i16(-1, -1, -1); }

    stream_t& empty_history(int columns) { return raw(std::string(sizeof(int64_t) * HISTORY_ROWS * columns, 0)); }
    /// Empty but for the first column of the row before the running one.
    stream_t& history_of_inhabitants(int columns) {
        for (int cell = 0; cell < HISTORY_ROWS * columns; ++cell) {
            i64(cell == columns ? FORMER_INHABITANTS : 0);
        }
        return *this;
    }

    const int v;
    std::string bytes;

private:
    stream_t& raw(std::string_view more) {
        bytes += more;
        return *this;
    }

    stream_t& numbers(int size, std::initializer_list<int64_t> values) {
        for (const int64_t value : values) {
            for (int i = 0; i < size; ++i) {
                bytes += static_cast<char>(value >> 8 * i);
            }
        }
        return *this;
    }
};

// A gate that guards one field stands on the same line, so that each function reads like the table of its record.
// clang-format off

void write_earliest_settings(stream_t& s) {
    s.i32(SIZE, 33, 0, 1, 0, 0, 0, 16 * SEA_LEVEL);      // map number, -, cities, -, city cars, pedestrians
    s.real(160);
    s.real(0.6);
}

void write_settings_of_free_slots(stream_t& s) {
    s.i16(0, 0);                                         // noise origin
    s.i32(16);                                           // passenger factor
    if (s.v > 102001) s.i32(40, 20, 20, 0, 400, 200, 100).i16(33, 16, 77);
    s.i32(330).i16(6).flags(false).i16(33).flags(false).i32(36).flags(false);
    s.text("city_road");
    s.i32(1000000, 9, 2000, 1500);
    s.text("en");
    for (int slot = 0; slot < NOBODY; ++slot) {
        s.flags(false).i8(slot < 2).text("");
    }
    s.flags(false).i64(20000000).i32(5000);
    for (int cost = 0; cost < (s.v <= 102001 ? 23 : 20); ++cost) {
        s.i64(-10000);
    }
    s.i32(1, 2, 6, 15, 10, 8, 15, 25);
}

void write_settings(stream_t& s) {
    s.i32(SIZE, 33, 1, 330, 0, 1600, 1);                 // map, chains, electricity, sights, town size, towns
    if (s.v < 101000) s.i32(0);
    s.i32(0, 0, s.v < 99005 ? 16 * SEA_LEVEL : SEA_LEVEL);
    s.real(160).real(0.6);
    if (s.v >= 86003) s.i32(2);                          // station coverage
    if (s.v >= 86006) s.i32(SIZE);
    if (s.v >= 86011) s.i8(1, 0).i16(1930);              // player change, timeline, starting year
    if (s.v >= 88005) s.i16(20);                         // bits per month
    if (s.v >= 89003) s.flags(false);                    // beginner mode
    if (s.v >= 89004) s.flags(true);                     // just in time
    if (s.v >= 99015) s.i8(0);                           // turns
    if (s.v >= 91000) s.i16(0, 0, 0, 3, 6, 8, 10, 10, 7);
    if (s.v >= 99019) s.i16(724);                        // diagonal multiplier
    if (s.v >= 101000) write_settings_of_free_slots(s);
    if (s.v > 101000) s.flags(false).i8(0).i16(0, 16, 16, 256);
    if (s.v > 102000) s.flags(false);
    if (s.v > 102001) s.flags(false, false);
    if (s.v > 102002) s.i32(77, 20);                     // random seed, frame rate
}

void write_city(stream_t& s) {
    s.text("Oldham");
    s.square(HALL);
    s.i32(HOUSE.x, HALL.y, HALL.x, HOUSE.y, 1, 100, 100, 100); // bounds, owner, citizens, jobs, homes
    if (s.v < 99018) s.i32(0, 0);
    if (s.v >= 86000) {
        const int columns = s.v < 99016 ? 4 : 11;
        s.empty_history(columns).history_of_inhabitants(columns);
        s.v < 99016 ? s.i32(0, 0, 0, 0) : s.i32(3);
    }
    if (s.v == 99015) s.i32(0, 0);
    if (s.v >= 102002) s.flags(true);
}

void write_way(stream_t& s, int waytype, int directions, std::string_view name) {
    s.i8(waytype);
    if (s.v >= 99006) s.i8(0);                           // owner
    s.i8(directions).i16(50);
    if (s.v >= 89000) s.i8(0);                           // flags
    s.i32(0, 0, 0, 0);
    if (waytype == TRACK_WAY && s.v < 99008) s.i32(0);
    if (s.v < 89000) waytype == ROAD_WAY ? s.flags(false) : s.i8(0); // sidewalk, electrification
    s.text(name);
}

/// Gives the number of ways.
int write_ways(stream_t& s, koord pos) {
    const auto directions = [&](int west, int east) { return (pos.x > west ? WEST : 0) | (pos.x < east ? EAST : 0); };
    const bool road = pos.y == DEPOT.y && pos.x >= DEPOT.x && pos.x <= ROAD_END.x;
    const bool track = pos.y == TRACK.y && std::abs(pos.x - TRACK.x) <= 1;
    if (road) write_way(s, ROAD_WAY, directions(DEPOT.x, ROAD_END.x), "Asphalt Road");
    if (track) write_way(s, TRACK_WAY, directions(TRACK.x - 1, TRACK.x + 1), "Main Line Track");
    s.i8(END);
    return road + track;
}

void write_object_base(stream_t& s, koord pos, int z, int owner) {
    if (s.v < 101000) s.place(pos, z);
    s.i8(0, 0, owner);
}

void write_objects(stream_t& s, koord pos, int z, int ways) {
    const bool of_city = pos == HALL || pos == HOUSE;
    const std::string_view building = pos == HALL    ? "Village Hall"
                                      : pos == HOUSE ? "Cottage 1"
                                      : pos == DEPOT ? "Road Depot"
                                      : pos == FIRST_STOP || pos == SECOND_STOP ? "Bus Stop" : "";
    s.i32(ways + !building.empty() - 1);
    if (ways > 0) s.i8(END);                             // the way's place in the list
    if (building.empty()) return;

    s.i8(pos == DEPOT ? ROAD_DEPOT_OBJECT : BUILDING_OBJECT);
    write_object_base(s, pos, z, of_city ? NOBODY : 0);
    s.text(building).i16(0).i32(0);                      // tile, time of building
    if (s.v < 99006) s.i8(0);
    if (s.v >= 99014) s.i32(of_city ? 0 : -1);
    if (pos == DEPOT) s.i32(0);                          // vehicles
}

void write_square(stream_t& s, koord pos) {
    const shape_t shape(pos);
    const bool foundation = pos == HALL || pos == HOUSE;
    // The earliest foundations lie at the foot of their slope.
    const int z = shape.is_water ? SEA_LEVEL : foundation && s.v > 88000 ? LAND_HEIGHT : shape.height;

    s.i8(shape.is_water ? WATER_GROUND : foundation ? FOUNDATION_GROUND : PLAIN_GROUND);
    s.v < 101000 ? s.place(pos, z) : s.i8(shape.is_water ? grid_height(pos.x, pos.y) : z);
    s.text(pos == HALL ? "Oldham" : pos == FIRST_STOP ? "Oldham West" : pos == SECOND_STOP ? "Oldham East" : "");
    if (s.v < 99007) s.flags(false);                     // marker
    if (s.v < 99005) s.i8(pos.y == DEPOT.y ? 0 : -1);    // owner of the ways
    if (s.v >= 88009) s.i8(foundation ? 0 : shape.slope);
    write_objects(s, pos, z, write_ways(s, pos));
    s.i8(END);
}

void write_map(stream_t& s) {
    for (int i = 0; i < SIZE * SIZE; ++i) {
        write_square(s, koord(i % SIZE, i / SIZE));
    }
    for (int i = 0; s.v <= 102001 && i < (SIZE + 1) * (SIZE + 1); ++i) {
        const int height = grid_height(i % (SIZE + 1), i / (SIZE + 1));
        s.v < 99005 ? s.i32(16 * height) : s.i8(height);
    }
    for (int i = 0; s.v < 88009 && i < SIZE * SIZE; ++i) {
        const koord pos(i % SIZE, i / SIZE);
        s.i8(pos == HOUSE && s.v > 88000 ? 0 : shape_t(pos).slope);
    }
}

void write_mine(stream_t& s) {
    s.text("Coal Mine").place(MINE).i8(0);
    s.i32(0, 1);                                         // inputs, outputs
    s.text("Coal").i32(40 << 10, 600 << 10, 0, 0);
    s.i32(1, 10, 16);                                    // owner, production, factor
    if (s.v > 99016) s.i32(0);                           // power
    s.i32(0);                                            // consumers
    if (s.v > 99009) s.i16(0);                           // fields
    if (s.v >= 99014) s.i32(1, 0);                       // where its workers live
}

void write_passengers(stream_t& s, int count) {
    s.i32(count);
    if (s.v < 99008) s.i32(0);
    if (s.v >= 88005) s.i8(0);
    s.text("Passagiere");
    s.square(SECOND_STOP).square(SECOND_STOP).square(SECOND_STOP + koord(0, 1));
}

void write_halts(stream_t& s) {
    for (const koord pos : {FIRST_STOP, SECOND_STOP}) {
        if (s.v < 99008) s.square(pos);
        s.i32(0);                                        // owner
        if (s.v <= 88005) s.flags(true, false, false);
        s.place(pos).no_place();
        if (pos == FIRST_STOP) write_passengers(s.text("y").i16(1), PASSENGERS_WAITING);
        s.text("");
        if (s.v < 99013) s.i16(1).square(SECOND_STOP).text("Passagiere"); // destinations
        s.empty_history(7);
    }
}

void write_schedule(stream_t& s) {
    s.v <= 101000 ? s.i32(1, s.v < 86010 ? 1 : 2) : s.i8(1, 2); // current stop, count
    for (const koord pos : {FIRST_STOP, SECOND_STOP}) {
        s.place(pos);
        s.v < 99012 ? s.i32(0) : s.i8(0);                // minimum load
        if (s.v >= 99018) s.i8(0);                       // waiting time
    }
}

void write_lines(stream_t& s, int count) {
    constexpr int ROAD_LINE = 1;
    if (s.v < 101000) s.line("Linemanagement");
    s.i32(count);
    if (count == 0) return;

    s.i32(ROAD_LINE).text("High Street");
    s.v < 88003 ? s.i32(LINE_ID) : s.i16(LINE_ID);
    write_schedule(s);
    s.empty_history(6);
    if (s.v >= 102002) s.flags(false);
}

void write_bus(stream_t& s) {
    constexpr int SPEED_LIMIT = 640;
    const int route_index = BUS.x - FIRST_STOP.x + 1;

    s.i8(s.v < 99000 ? OLD_ROAD_VEHICLE_OBJECT : ROAD_VEHICLE_OBJECT);
    write_object_base(s, BUS, LAND_HEIGHT, 0);
    if (s.v >= 101000) s.place(BUS);
    if (s.v < 86006) {
        s.i32(0, 2, 1, 0, SPEED_LIMIT, EAST, EAST, 1, route_index);
    } else {
        s.i32(YEAR * 12);
        s.v < 99018 ? s.i8(2, 1) : s.i8(128, 255);       // pixel direction, or steps made of all
        s.i16(0).i32(SPEED_LIMIT, EAST, EAST, 1).i16(route_index);
    }
    if (s.v >= 88007) s.flags(false);
    s.place(BUS + koord(-1, 0));
    if (s.v <= 99004) s.place(BUS);
    s.place(BUS + koord(1, 0));
    s.text("Motor Bus");
    write_passengers(s, PASSENGERS_ABOARD);
    if (s.v < 88007) s.flags(true, true);
    if (s.v >= 99015) s.square(FIRST_STOP);
}

void write_convoy(stream_t& s) {
    constexpr int DRIVING = 6;
    s.v < 88003 ? s.i32(LINE_ID) : s.i16(LINE_ID);
    s.i32(1);                                            // vehicles
    if (s.v < 99014) s.i32(0);
    s.i32(0).flags(false);                               // wait lock
    s.i32(0, 300, 640, 0, DRIVING, EAST);                // owner, speed, wanted speed, distance owed
    if (s.v <= 89003) s.i32(0);
    s.i32(SECOND_STOP.x - FIRST_STOP.x);
    for (int x = FIRST_STOP.x; x <= SECOND_STOP.x; ++x) {
        s.place(koord(x, BUS.y));
    }
    s.text("Old Faithful");
    write_bus(s);
    if (s.v < 99004) s.no_place();
    write_schedule(s.flags(true));
    s.empty_history(s.v <= 88003 ? 6 : 5);
    if (s.v >= 84009 && s.v < 99013) s.i32(0);
    if (s.v > 84009) s.place(DEPOT);
    if (s.v >= 87001) s.place(FIRST_STOP);
    if (s.v >= 99014) s.i16(-1);                         // steps out of the depot
    if (s.v >= 99017) s.i32(-1);                         // departure
    if (s.v >= 100001) s.i8(0);                          // overtaking
    if (s.v >= 102001) s.flags(false, false);
}

/// Of the year history and the month history together.
int account_columns(int v) {
    if (v <= 84007) return v == 84007 ? 10 : 9;
    return 2 * (v < 86000 ? 10 : v < 99011 ? 12 : v < 99017 ? 13 : v < 102003 ? 18 : 14);
}

void write_player(stream_t& s, int slot) {
    const int halts = slot == 0 ? 2 : 0;
    s.i64(CASH + slot).i32(0);                           // months in debt
    if (s.v < 101000) s.i32(0);
    s.v < 99009 ? s.i32(4 * slot) : s.i8(8 * slot, 8 * slot + 24); // colours
    if (s.v < 99008) s.i32(halts);
    s.i32(halts);
    s.empty_history(account_columns(s.v));
    s.flags(false);                                      // played by the computer
    if (s.v < 99014) s.i32(0, 0);
    if (s.v < 101000) s.i32(0, 0, 0, 0).square(koord::invalid).square(koord::invalid);
    if (s.v < 99008 && halts > 0) write_halts(s);
    if (s.v >= 86004) s.i32(0).square(koord::invalid);   // headquarters
    if (s.v >= 88003) write_lines(s, slot == 0);
}

void write_statistics_and_scenario(stream_t& s) {
    constexpr int COLUMNS = 12;
    s.empty_history(COLUMNS).history_of_inhabitants(COLUMNS);
    s.i16(0).i32(-1).i64(0).square(koord::invalid);
}

} // namespace

int grid_height(int x, int y) {
    const bool border = x == 0 || y == 0 || x == SIZE || y == SIZE;
    return border || x == 2 ? SEA_LEVEL : x == 1 ? SEA_LEVEL - 1 : LAND_HEIGHT;
}

std::string file_of_version(int version) {
    stream_t s(version);
    s.line("Kervaline 0." + std::to_string(version / 1000) + "." + std::to_string(version % 1000) +
           (version >= 99008 ? "binstarter" : "bin"));
    s.v < 86000 ? write_earliest_settings(s) : write_settings(s);
    s.i32(5000, MONTH, s.v < 86006 ? YEAR - 1930 : YEAR);
    write_city(s);
    if (s.v < 89000) s.v <= 88005 ? s.i32(1, 0, 0, 0) : s.i32(1, 0).i16(0); // one block without signals
    write_map(s);
    write_mine(s.i32(1));
    if (s.v < 88003) write_lines(s, 1);
    if (s.v >= 99008) write_halts(s.i32(2));
    s.v < 101000 ? s.line("Convoi") : s.i16(1);
    write_convoy(s);
    if (s.v < 101000) s.line("Ende Convois");
    for (int slot = 0; slot < (s.v < 101000 ? 8 : 2); ++slot) {
        write_player(s, slot);
    }
    s.i32(BUS.x, BUS.y);                                 // view
    if (s.v >= 99018) write_statistics_and_scenario(s);
    return s.bytes;
}

// clang-format on

} // namespace old_game
