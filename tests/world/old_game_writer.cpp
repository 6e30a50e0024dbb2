/*
 * Builds a saved game value by value in the layout of a given version, in binary or XML, for a
 * small fixed world. file_of_version opens a stream_t and calls the write functions in the order
 * of the file; for the map these lead from square to ground to way and object. The stream carries
 * version and form along, so a function can ask it which fields exist. Binary numbers bear no
 * names, so the order of calls and the width of each number are the format. Where a count comes
 * before its items, the two have to agree.
 */
#include "old_game_writer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace old_game {
namespace {

constexpr int SEA_LEVEL = -2;
constexpr int NOBODY = 15;
// Closes a list of ways or of grounds, and also stands for a way in the list of objects.
constexpr int END = -1;
constexpr int LINE_ID = 3;
constexpr int NO_LINE = -1;
constexpr int HALT_COUNT = 4;
constexpr int HISTORY_ROWS = 12;

enum { NORTH = 1, EAST = 2, SOUTH = 4, WEST = 8 };
// Slopes with a bit for each raised corner, in the order of shape_t: 6 is 2 + 4, both eastern
// corners, and 9 is 1 + 8, both western ones.
enum { RISING_EAST = 6, RISING_WEST = 9 };
enum { PLAIN_GROUND = 1, WATER_GROUND = 2, FOUNDATION_GROUND = 3, TUNNEL_GROUND = 4, BRIDGE_GROUND = 5 };
enum { ROAD_WAY = 1, TRACK_WAY = 2 };
enum {
    BUILDING_OBJECT = 7,
    SIGNAL_OBJECT = 8,
    BRIDGE_OBJECT = 9,
    TUNNEL_OBJECT = 10,
    RAIL_DEPOT_OBJECT = 12,
    ROAD_DEPOT_OBJECT = 13,
    POWER_LINE_OBJECT = 16,
    TRANSFORMER_OBJECT = 18,
    PILLAR_OBJECT = 20,
    WIRE_OBJECT = 25,
    CROSSING_OBJECT = 29,
    OLD_PILLAR_OBJECT = 98
};

/// The height and the slope that the grid gives a square.
struct shape_t {
    explicit shape_t(koord pos) {
        const int corners[] = {grid_height(pos.x, pos.y + 1), grid_height(pos.x + 1, pos.y + 1),
                               grid_height(pos.x + 1, pos.y), grid_height(pos.x, pos.y)};
        height = std::ranges::min(corners);
        is_water = std::ranges::max(corners) <= SEA_LEVEL;
        // Each corner is one bit, from the south-west round by south-east and north-east to
        // north-west. On the square west of TUNNEL the two eastern corners are a level up, which
        // gives 2 + 4 = 6. A corner must not lie more than one level above the lowest, or its
        // difference would spill into a higher bit. Water keeps slope 0.
        for (int i = 0; i < 4 && !is_water; ++i) {
            slope |= (corners[i] - height) << i;
        }
    }

    int height;
    int slope = 0;
    bool is_water;
};

/// The values of both forms of the file.
class stream_t {
public:
    /// In XML, wraps all that is written during its life.
    class element_t {
    public:
        // The parameter has been moved from by now, so the tag needs the member. The end tag comes
        // with the destructor, which makes the scope of an element decide what lies inside it.
        element_t(stream_t& s, std::string name) : s(s), name(std::move(name)) { s.markup("<" + this->name + ">\n"); }
        ~element_t() { s.markup("</" + name + ">\n"); }

    private:
        stream_t& s;
        std::string name;
    };

    stream_t(int version, form_t form) : v(version), xml(form == form_t::XML) {}

    stream_t& i8(auto... values) { return numbers("i8", 1, {static_cast<int64_t>(values)...}); }
    stream_t& i16(auto... values) { return numbers("i16", 2, {static_cast<int64_t>(values)...}); }
    stream_t& i32(auto... values) { return numbers("i32", 4, {static_cast<int64_t>(values)...}); }
    stream_t& i64(auto... values) { return numbers("i64", 8, {static_cast<int64_t>(values)...}); }
    stream_t& type(int number) { return numbers("id", 1, {number}); }
    stream_t& real(double value) {
        // XML holds thousandths, so 0.6 becomes 600; binary holds the eight bytes of the double
        // itself.
        return numbers("d1000", 8, {xml ? std::llround(value * 1000) : std::bit_cast<int64_t>(value)});
    }
    // Binary uses the characters 0 and 1 here, not bytes of that value.
    stream_t& flags(auto... values) {
        (raw(xml ? (values ? "<bool>true</bool>\n" : "<bool>false</bool>\n") : (values ? "1" : "0")), ...);
        return *this;
    }
    stream_t& text(std::string_view text) {
        // Binary puts a length of two bytes before the text and nothing after it. XML takes the
        // text as it is, so it must not contain markup characters.
        return xml ? raw("<string>").raw(text).raw("</string>\n") : i16(text.size()).raw(text);
    }
    // Written in both forms: binary gets the bare name and a line end.
    stream_t& record_name(std::string_view name) { return markup("<id=\"").raw(name).markup("\"/>").raw("\n"); }

    stream_t& square(koord pos) {
        const element_t element(*this, "koord");
        return i16(pos.x, pos.y);
    }
    stream_t& place(koord pos, int z = LAND_HEIGHT) {
        const element_t element(*this, "koord3d");
        i16(pos.x, pos.y);
        // Before 99005 a level counts 16, so height -2 goes out as -32. The invalid place is not
        // scaled and keeps its -1.
        return v >= 99005 ? i8(z) : i16(pos == koord::invalid ? z : 16 * z);
    }
    stream_t& no_place() { return place(koord::invalid, -1); }

    /// Empty but for the first column of the row before the running one.
    stream_t& history(int columns, int64_t former_value = 0) {
        // The cells go row by row, so the cell whose number equals columns is the first of the
        // second row: with 4 columns it is cell 4 of 48.
        for (int cell = 0; cell < HISTORY_ROWS * columns; ++cell) {
            i64(cell == columns ? former_value : 0);
        }
        return *this;
    }

    stream_t& raw(std::string_view more) {
        bytes += more;
        return *this;
    }
    stream_t& markup(std::string_view more) { return xml ? raw(more) : *this; }

    const int v;
    const bool xml;
    std::string bytes;

private:
    stream_t& numbers(const std::string& name, int size, std::initializer_list<int64_t> values) {
        for (const int64_t value : values) {
            if (xml) {
                raw("<" + name + ">" + std::to_string(value) + "</" + name + ">\n");
            }
            for (int i = 0; i < size && !xml; ++i) {
                // Low byte first, and bytes beyond size are dropped: 300 in two bytes is 44, 1. In
                // one byte, 255 and -1 are therefore the same in binary, while XML shows them as
                // different numbers.
                bytes += static_cast<char>(value >> 8 * i);
            }
        }
        return *this;
    }
};

using element_t = stream_t::element_t;

/// A bus or a train on its way from its first stop to its second, which lies further east in the same row.
struct service_t {
    std::string_view name;
    int line_id;
    int vehicle_type;
    int old_vehicle_type;
    std::vector<std::string_view> vehicles;
    // head is the square of the first vehicle; the others stand west of it. write_route and
    // write_vehicle step along x only, so the stops have to share a row.
    koord depot, first, head, second;
};

const service_t SERVICES[] = {
    {"Old Faithful", LINE_ID, 66, 32, {"Motor Bus"}, DEPOT, FIRST_STOP, BUS, SECOND_STOP},
    {"Old Smoky",
     NO_LINE,
     67,
     33,
     {"Diesel Shunter", "Steel Carriage"},
     RAIL_DEPOT,
     FIRST_PLATFORM,
     ENGINE,
     SECOND_PLATFORM},
};

/// One ground of a square.
struct ground_t {
    koord pos;
    int z;
    int kind;
    int slope = 0;
    // False for the second ground of a square, the bridge deck or the tunnel tube.
    bool is_surface = true;

    bool has_track() const {
        // On the bridge and tunnel squares the track lies on the deck or in the tube, so the
        // surface there has none.
        const bool is_passed_by = is_surface && (pos == BRIDGE || pos == TUNNEL);
        return pos.y == RAIL_DEPOT.y && pos.x >= RAIL_DEPOT.x && pos.x <= SECOND_PLATFORM.x && !is_passed_by;
    }
};

bool is_beside(koord pos, koord middle) {
    return pos.y == middle.y && std::abs(pos.x - middle.x) == 1;
}

// An end of the row has one direction, a square between the ends gets WEST | EAST = 10.
int directions_in_row(koord pos, koord west_end, koord east_end) {
    return (pos.x > west_end.x ? WEST : 0) | (pos.x < east_end.x ? EAST : 0);
}

// A gate that guards one field stands on the same line, so that each function reads like the table of its record.
// clang-format off

void write_earliest_settings(stream_t& s) {
    const element_t element(s, "einstellungen_t");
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
    // Fifteen entries; the first two hold a 1, which matches the two players that file_of_version
    // writes from 101000 on.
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
    const element_t element(s, "einstellungen_t");
    // The gates follow the place of a field in the record, not its age: the field of 99015 stands
    // between those of 89004 and 91000. Sorting them by version would break the layout.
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
        s.history(columns).history(columns, FORMER_INHABITANTS);
        s.v < 99016 ? s.i32(0, 0, 0, 0) : s.i32(3);
    }
    if (s.v == 99015) s.i32(0, 0);
    if (s.v >= 102002) s.flags(true);
}

void write_way_base(stream_t& s, int directions) {
    const element_t element(s, "weg_t");
    if (s.v >= 99006) s.i8(0);                           // owner
    s.i8(directions).i16(50);
    if (s.v >= 89000) s.i8(0);                           // flags
    s.i32(0, 0, 0, 0);
}

void write_road(stream_t& s, int directions) {
    // The type is an argument of the constructor and so is written before the opening tag.
    const element_t element(s.type(ROAD_WAY), "strasse_t");
    write_way_base(s, directions);
    if (s.v < 89000) s.flags(false);                     // sidewalk
    s.text("Asphalt Road");
}

void write_track(stream_t& s, koord pos) {
    const element_t element(s.type(TRACK_WAY), "schiene_t");
    write_way_base(s, directions_in_row(pos, RAIL_DEPOT, SECOND_PLATFORM));
    // Squares up to the signal are in block 0 and those past it in block 1.
    if (s.v < 99008) s.i32(pos.x > SIGNAL.x);            // block
    if (s.v < 89000) s.i8(pos == ENGINE);                // electrification
    s.text("Main Line Track");
}

/// Gives the number of ways.
int write_ways(stream_t& s, const ground_t& ground) {
    const koord pos = ground.pos;
    const bool high_street = pos.y == DEPOT.y && pos.x >= DEPOT.x && pos.x <= ROAD_END.x;
    const bool lane = pos.x == CROSSING.x && std::abs(pos.y - CROSSING.y) <= 1;
    if (high_street) write_road(s, directions_in_row(pos, DEPOT, ROAD_END));
    // The northern end of the lane gets SOUTH = 4, the middle NORTH | SOUTH = 5 and the southern
    // end NORTH = 1.
    if (lane) write_road(s, (pos.y >= CROSSING.y ? NORTH : 0) | (pos.y <= CROSSING.y ? SOUTH : 0));
    if (ground.has_track()) write_track(s, pos);
    s.type(END);
    // Each true counts as 1, so a square with road and track gives 2. write_ground_base needs the
    // number for the list of objects.
    return high_street + lane + ground.has_track();
}

void write_object_base(stream_t& s, koord pos, int z, int owner = 0) {
    const element_t element(s, "ding_t");
    // From 101000 on the base no longer holds the position; write_vehicle writes it itself then.
    if (s.v < 101000) s.place(pos, z);
    s.i8(0, 0, owner);
}

std::string_view building_at(koord pos) {
    return pos == HALL       ? "Village Hall"
         : pos == HOUSE      ? "Cottage 1"
         : pos == DEPOT      ? "Road Depot"
         : pos == RAIL_DEPOT ? "Train Depot"
         : pos == FIRST_STOP || pos == SECOND_STOP         ? "Bus Stop"
         : pos == FIRST_PLATFORM || pos == SECOND_PLATFORM ? "Platform" : "";
}

void write_building(stream_t& s, koord pos, int z) {
    const bool of_city = pos == HALL || pos == HOUSE;
    s.type(pos == DEPOT ? ROAD_DEPOT_OBJECT : pos == RAIL_DEPOT ? RAIL_DEPOT_OBJECT : BUILDING_OBJECT);
    {
        const element_t element(s, "gebaeude_t");
        write_object_base(s, pos, z, of_city ? NOBODY : 0);
        s.text(building_at(pos)).i16(0).i32(0);          // tile, time of building
        if (s.v < 99006) s.i8(0);
        if (s.v >= 99014) s.i32(of_city ? 0 : -1);
    }
    // Lies outside the gebaeude_t element, which the block above has closed by now.
    if (pos == DEPOT || pos == RAIL_DEPOT) s.i32(0);     // vehicles
}

/// Gives the number of objects: none or one.
int write_object(stream_t& s, const ground_t& ground) {
    const koord pos = ground.pos;
    // Opened by begin in the branch that applies and closed when the function returns. It is built
    // in place, because a temporary would write an end tag of its own.
    std::optional<element_t> element;
    const auto begin = [&](int type, const char* name) -> stream_t& {
        element.emplace(s.type(type), name);
        write_object_base(s, pos, ground.z);
        return s;
    };
    if (!building_at(pos).empty()) {
        write_building(s, pos, ground.z);
    } else if (ground.kind == BRIDGE_GROUND) {
        // The deck above BRIDGE meets this test first, so the next branch sees just the ground
        // beneath it, which gets the pillar.
        begin(BRIDGE_OBJECT, "bruecke_t").text("Stone Rail Bridge").i32(pos == BRIDGE ? 1 : pos.x < BRIDGE.x ? 8 : 9);
    } else if (pos == BRIDGE) {
        begin(s.v < 99000 ? OLD_PILLAR_OBJECT : PILLAR_OBJECT, "pillar_t").text("Stone Rail Bridge").i8(11);
    } else if (ground.kind == TUNNEL_GROUND && (ground.is_surface || s.v > 99003)) {
        begin(TUNNEL_OBJECT, "tunnel_t");
        if (s.v > 99000) s.text("Rail Tunnel");
    } else if (pos == SIGNAL && s.v >= 89000) {
        // Files before 89000 hold the signal in write_blocks instead.
        begin(SIGNAL_OBJECT, "roadsign_t").i8(0, 0, EAST | WEST).text("Signal");
    } else if (pos == ENGINE) {
        begin(WIRE_OBJECT, "wayobj_t");
        if (s.v >= 89000) s.i8(EAST | WEST).text("Overhead Line");
    } else if (pos == CROSSING && s.v >= 99000) {
        begin(CROSSING_OBJECT, "crossing_t").i8(0, 0);   // state, north to south
        if (s.v < 99016) s.i8(0).i32(0);
        s.i8(ROAD_WAY, TRACK_WAY);
    } else if (pos.y == TRANSFORMER.y && pos.x >= POWER_LINE_END.x && pos.x <= TRANSFORMER.x) {
        begin(pos == TRANSFORMER ? TRANSFORMER_OBJECT : POWER_LINE_OBJECT, "leitung_t").i32(pos.x); // net
    } else {
        return 0;
    }
    return 1;
}

void write_ground_base(stream_t& s, const ground_t& ground) {
    const element_t element(s, "grund_t");
    const koord pos = ground.pos;
    // Water gives its grid height instead of z: z is the sea level, while the bed at x 1 lies one
    // level deeper.
    s.v < 101000 ? s.place(pos, ground.z) : s.i8(ground.kind == WATER_GROUND ? grid_height(pos.x, pos.y) : ground.z);
    s.text(pos == HALL ? "Oldham" : pos == FIRST_STOP ? "Oldham West" : building_at(pos) == "Platform" ? "Oldham Station"
           : pos == SECOND_STOP ? "Oldham East" : "");
    if (s.v < 99007) s.flags(false);                     // marker
    if (s.v < 99005) s.i8(pos.y >= DEPOT.y ? 0 : -1);    // owner of the ways
    if (s.v >= 88009) s.i8(ground.slope);
    const int ways = write_ways(s, ground);

    // The number of objects comes before the objects, so these go to a stream of their own first,
    // with the same version and form.
    stream_t objects(s.v, s.xml ? form_t::XML : form_t::BINARY);
    // Holds the number of entries less one: a road with a bus stop gives 1 + 1 - 1 = 1, an empty
    // square -1.
    s.i32(ways + write_object(objects, ground) - 1);
    for (int way = 0; way < ways; ++way) {
        s.type(END);                                     // the way's place in the list
    }
    s.raw(objects.bytes);
}

void write_ground(stream_t& s, const ground_t& ground) {
    s.type(ground.kind);
    if (ground.kind == TUNNEL_GROUND) {
        const element_t element(s, "tunnelboden_t");
        write_ground_base(s, ground);
        // Before 88009 tunnels and bridges carry the slope themselves, here in four bytes and for
        // a bridge in one; write_map adds the slopes of the squares.
        if (s.v < 88009) s.i32(ground.slope);
        // Only 99003 names the tunnel at the ground. The object has the name from 99001 on, but
        // the tube gets such an object only after 99003.
        if (s.v == 99003) s.text("Rail Tunnel");
    } else if (ground.kind == BRIDGE_GROUND) {
        const element_t element(s, "brueckenboden_t");
        write_ground_base(s, ground);
        if (s.v < 88009) s.i8(ground.slope);
        // The ramps rise towards the deck: 6 to the west of it, 9 to the east.
        s.i8(ground.pos == BRIDGE ? 0 : ground.pos.x < BRIDGE.x ? RISING_EAST : RISING_WEST);
    } else {
        write_ground_base(s, ground);
    }
}

void write_square(stream_t& s, koord pos) {
    const element_t element(s, "planquadrat_t");
    const shape_t shape(pos);
    if (shape.is_water) {
        write_ground(s, {pos, SEA_LEVEL, WATER_GROUND});
    } else if (pos == HALL || pos == HOUSE) {
        // The earliest foundations lie at the foot of their slope.
        write_ground(s, {pos, s.v > 88000 ? LAND_HEIGHT : shape.height, FOUNDATION_GROUND});
    } else {
        const int kind = is_beside(pos, BRIDGE) ? BRIDGE_GROUND : is_beside(pos, TUNNEL) ? TUNNEL_GROUND : PLAIN_GROUND;
        write_ground(s, {pos, shape.height, kind, shape.slope});
    }
    if (pos == BRIDGE) write_ground(s, {pos, way_height(pos), BRIDGE_GROUND, 0, false});
    // A second ground follows that of the surface. The tube lies at LAND_HEIGHT, one level under
    // the hilltop of its square.
    if (pos == TUNNEL) write_ground(s, {pos, way_height(pos), TUNNEL_GROUND, 0, false});
    s.type(END);
}

/// The signal is a pair of halves that face each other from two blocks.
void write_blocks(stream_t& s) {
    s.i32(2);
    for (const auto& [pos, facing] : {std::pair{SIGNAL + koord(1, 0), WEST}, std::pair{SIGNAL, EAST}}) {
        write_object_base(s.i32(1).type(SIGNAL_OBJECT), pos, LAND_HEIGHT);
        s.i8(0, 0, facing);                              // end of block, state
        s.v <= 88005 ? s.i32(0, 0) : s.i16(0);
    }
}

void write_map(stream_t& s) {
    for (int i = 0; i < SIZE * SIZE; ++i) {
        write_square(s, koord(i % SIZE, i / SIZE));
    }
    // Grid points outnumber squares by one in each row and column. After 102001 the loop does not
    // run, since its condition holds the version gate too.
    for (int i = 0; s.v <= 102001 && i < (SIZE + 1) * (SIZE + 1); ++i) {
        const int height = grid_height(i % (SIZE + 1), i / (SIZE + 1));
        s.v < 99005 ? s.i32(16 * height) : s.i8(height);
    }
    for (int i = 0; s.v < 88009 && i < SIZE * SIZE; ++i) {
        const koord pos(i % SIZE, i / SIZE);
        // Up to 88000 the house gets the slope of the grid, because its foundation lies at the
        // foot; later it lies at LAND_HEIGHT and counts as flat, as in write_square.
        s.i8(pos == HOUSE && s.v > 88000 ? 0 : shape_t(pos).slope);
    }
}

void write_mine(stream_t& s) {
    const element_t element(s, "fabrik_t");
    s.text("Coal Mine").place(MINE).i8(0);
    s.i32(0, 1);                                         // inputs, outputs
    s.text("Coal").i32(40 << 10, 600 << 10, 0, 0);
    s.i32(1, 10, 16);                                    // owner, production, factor
    if (s.v > 99016) s.i32(0);                           // power
    s.i32(0);                                            // consumers
    if (s.v > 99009) s.i16(0);                           // fields
    if (s.v >= 99014) s.i32(1, 0);                       // where its workers live
}

void write_passengers(stream_t& s, int count, koord stop) {
    s.i32(count);
    if (s.v < 99008) s.i32(0);
    if (s.v >= 88005) s.i8(0);
    s.text("Passagiere");
    s.square(stop).square(stop).square(stop + koord(0, 1));
}

void write_halts(stream_t& s) {
    // HALT_COUNT has to equal the length of this list.
    for (const koord pos : {FIRST_STOP, SECOND_STOP, FIRST_PLATFORM, SECOND_PLATFORM}) {
        const element_t element(s, "haltestelle_t");
        if (s.v < 99008) s.square(pos);
        s.i32(0);                                        // owner
        if (s.v <= 88005) s.flags(true, false, false);
        s.place(pos).no_place();
        if (pos == FIRST_STOP) write_passengers(s.text("y").i16(1), PASSENGERS_WAITING, SECOND_STOP);
        s.text("");
        if (s.v < 99013) s.i16(1).square(SECOND_STOP).text("Passagiere"); // destinations
        s.history(7);
    }
}

void write_schedule(stream_t& s, const service_t& service) {
    const element_t element(s, "fahrplan_t");
    // Stop 1 is the second, where the service is heading. Before 86010 the other number is one
    // less than the number of stops.
    s.v <= 101000 ? s.i32(1, s.v < 86010 ? 1 : 2) : s.i8(1, 2); // current stop, count
    for (const koord pos : {service.first, service.second}) {
        s.place(pos);
        s.v < 99012 ? s.i32(0) : s.i8(0);                // minimum load
        if (s.v >= 99018) s.i8(0);                       // waiting time
    }
}

void write_lines(stream_t& s, int count) {
    constexpr int ROAD_LINE = 1;
    const element_t element(s, "krvlinemgmt_t");
    if (s.v < 101000) s.record_name("Linemanagement");
    s.i32(count);
    if (count == 0) return;

    // Declared after element and so closed before it, which keeps the tags nested.
    const element_t line(s.i32(ROAD_LINE), "krvline_t");
    s.text("High Street");
    s.v < 88003 ? s.i32(LINE_ID) : s.i16(LINE_ID);
    write_schedule(s, SERVICES[0]);
    s.history(6);
    if (s.v >= 102002) s.flags(false);
}

/// Each vehicle stands on a square of its own, and the last one carries the passengers.
void write_vehicle(stream_t& s, const service_t& service, size_t index) {
    constexpr int SPEED_LIMIT = 640;
    const koord pos(service.head.x - static_cast<int>(index), service.head.y);
    // Points at the square ahead: the route starts with index 0 at the first stop, so a vehicle 3
    // squares east of it has 4.
    const int route_index = pos.x - service.first.x + 1;
    const int packets = index + 1 == service.vehicles.size();

    const element_t element(s.type(s.v < 99000 ? service.old_vehicle_type : service.vehicle_type), "vehikel_t");
    write_object_base(s, pos, LAND_HEIGHT);
    if (s.v >= 101000) s.place(pos);
    if (s.v < 86006) {
        s.i32(0, 2, 1, 0, SPEED_LIMIT, EAST, EAST, packets, route_index);
    } else {
        s.i32(YEAR * 12);
        s.v < 99018 ? s.i8(2, 1) : s.i8(128, 255);       // pixel direction, or steps made of all
        s.i16(0).i32(SPEED_LIMIT, EAST, EAST, packets).i16(route_index);
    }
    if (s.v >= 88007) s.flags(false);
    s.place(pos + koord(-1, 0));
    // Between the square behind and the square ahead, the vehicle's own is written up to 99004.
    if (s.v <= 99004) s.place(pos);
    s.place(pos + koord(1, 0));
    s.text(service.vehicles[index]);
    if (packets > 0) write_passengers(s, PASSENGERS_ABOARD, service.second);
    if (s.v < 88007) s.flags(true, true);
    if (s.v >= 99015) s.square(service.first);
}

void write_route(stream_t& s, const service_t& service) {
    const element_t element(s, "route_t");
    // Holds the last index, not the number of places: for stops 5 squares apart it is 5, and 6
    // places follow.
    s.i32(service.second.x - service.first.x);
    for (koord pos = service.first; pos.x <= service.second.x; ++pos.x) {
        s.place(pos, way_height(pos));
    }
}

void write_convoy(stream_t& s, const service_t& service) {
    constexpr int DRIVING = 6;
    if (s.v < 101000) s.record_name("Convoi");
    const element_t element(s, "convoi_t");
    s.v < 88003 ? s.i32(service.line_id) : s.i16(service.line_id);
    s.i32(service.vehicles.size());
    if (s.v < 99014) s.i32(0);
    s.i32(0).flags(false);                               // wait lock
    s.i32(0, 300, 640, 0, DRIVING, EAST);                // owner, speed, wanted speed, distance owed
    if (s.v <= 89003) s.i32(0);
    write_route(s, service);
    s.text(service.name);
    for (size_t index = 0; index < service.vehicles.size(); ++index) {
        write_vehicle(s, service, index);
        if (s.v < 99004) s.no_place();
    }
    write_schedule(s.flags(true), service);
    s.history(s.v <= 88003 ? 6 : 5);
    // The two gates differ by one version: 84009 has this number but not yet the depot.
    if (s.v >= 84009 && s.v < 99013) s.i32(0);
    if (s.v > 84009) s.place(service.depot);
    if (s.v >= 87001) s.place(service.first);
    if (s.v >= 99014) s.i16(-1);                         // steps out of the depot
    if (s.v >= 99017) s.i32(-1);                         // departure
    if (s.v >= 100001) s.i8(0);                          // overtaking
    if (s.v >= 102001) s.flags(false, false);
}

/// Of the year history and the month history together.
int account_columns(int v) {
    // The oldest files have a single history. The others have two, so 99011 gives 2 * 13 = 26
    // columns; 102003 drops from 36 to 28.
    if (v <= 84007) return v == 84007 ? 10 : 9;
    return 2 * (v < 86000 ? 10 : v < 99011 ? 12 : v < 99017 ? 13 : v < 102003 ? 18 : 14);
}

void write_player(stream_t& s, int slot) {
    const element_t element(s, "spieler_t");
    const int halts = slot == 0 ? HALT_COUNT : 0;
    s.i64(CASH + slot).i32(0);                           // months in debt
    if (s.v < 101000) s.i32(0);
    s.v < 99009 ? s.i32(4 * slot) : s.i8(8 * slot, 8 * slot + 24); // colours
    if (s.v < 99008) s.i32(halts);
    s.i32(halts);
    s.history(account_columns(s.v));
    s.flags(false);                                      // played by the computer
    if (s.v < 99014) s.i32(0, 0);
    if (s.v < 101000) s.i32(0, 0, 0, 0).square(koord::invalid).square(koord::invalid);
    // Up to 99007 the halts lie inside their owner; later file_of_version writes them before the
    // convoys.
    if (s.v < 99008 && halts > 0) write_halts(s);
    if (s.v >= 86004) s.i32(0).square(koord::invalid);   // headquarters
    if (s.v >= 88003) write_lines(s, slot == 0);
}

void write_statistics_and_scenario(stream_t& s) {
    constexpr int COLUMNS = 12;
    s.history(COLUMNS).history(COLUMNS, FORMER_INHABITANTS);
    s.i16(0).i32(-1).i64(0).square(koord::invalid);
}

} // namespace

int grid_height(int x, int y) {
    const bool border = x == 0 || y == 0 || x == SIZE || y == SIZE;
    // Raises the four grid points of the square TUNNEL, which makes its surface flat and one level
    // up.
    if ((x == TUNNEL.x || x == TUNNEL.x + 1) && (y == TUNNEL.y || y == TUNNEL.y + 1)) {
        return LAND_HEIGHT + 1;
    }
    // Squares at x 0 and x 1 have no corner above the sea level and are water; at x 2 the eastern
    // corners are land, except on the border, so the shore rises there.
    return border || x == 2 ? SEA_LEVEL : x == 1 ? SEA_LEVEL - 1 : LAND_HEIGHT;
}

int way_height(koord pos) {
    return pos == BRIDGE ? LAND_HEIGHT + 1 : LAND_HEIGHT;
}

std::string file_of_version(int version, form_t form) {
    stream_t s(version, form);
    // No zeros are padded: 99005 becomes 0.99.5 and 102003 becomes 0.102.3.
    const std::string number = "0." + std::to_string(version / 1000) + "." + std::to_string(version % 1000);
    s.raw(s.xml ? "<?xml version=\"1.0\"?>\n<Kervaline version=\"" + number + "\" pak=\"starter\">\n"
                : "Kervaline " + number + (version >= 99008 ? "binstarter\n" : "bin\n"));
    s.v < 86000 ? write_earliest_settings(s) : write_settings(s);
    // Before 86006 the year counts from 1930.
    s.i32(5000, MONTH, s.v < 86006 ? YEAR - 1930 : YEAR);
    write_city(s);
    if (s.v < 89000) write_blocks(s);
    write_map(s);
    write_mine(s.i32(1));
    // From 88003 on the line is written with its player instead.
    if (s.v < 88003) write_lines(s, 1);
    if (s.v >= 99008) write_halts(s.i32(HALT_COUNT));
    if (s.v >= 101000) s.i16(std::size(SERVICES));
    for (const service_t& service : SERVICES) {
        write_convoy(s, service);
    }
    // Before 101000 a named record ends the convoys; from then on their count stands in front.
    if (s.v < 101000) s.record_name("Ende Convois");
    for (int slot = 0; slot < (s.v < 101000 ? 8 : 2); ++slot) {
        write_player(s, slot);
    }
    s.i32(BUS.x, BUS.y);                                 // view
    if (s.v >= 99018) write_statistics_and_scenario(s);
    return s.markup("</Kervaline>\n").bytes;
}

// clang-format on

} // namespace old_game
