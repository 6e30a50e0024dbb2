/*
 * Turns tables of vehicles, private cars and pedestrians into the nodes that the game loads, with
 * their figures, sounds and pictures. A table row goes to vehicle_node(), which calls its model
 * function, renders the result for the eight headings and writes numbers, references and images in
 * a fixed order. Lorries and wagons are first made by crossing chassis with freight bodies. Nodes
 * refer to each other by name, so the names in the tables have to match letter for letter.
 */
#include "render/renderer.h"
#include "set/catalogue.h"
#include "set/vehicle_models.h"

namespace {

// UNPOWERED has the same value as DIESEL, so the engine type cannot tell whether a vehicle has an
// engine. Test kilowatts == 0 for that, as sound_of() does.
enum engine_t : uint8_t { STEAM = 0, DIESEL = 1, ELECTRIC = 2, UNPOWERED = 1 };

constexpr const char* NOTHING = "None";
// aircraft() compares the load with this same text to decide on cabin windows, so both have to
// change together.
constexpr const char* PEOPLE = "Passagiere";
constexpr const char* LETTERS = "Post";
/// In a list of neighbours: the vehicle may run at that end of the convoy.
constexpr const char* NOBODY = "";
// Counted in sixteenths of a square. At two model units for each, 8 stands for the 16 units that a
// standard land vehicle fills.
constexpr int STANDARD_LENGTH = 8;

using names_t = std::vector<std::string>;

// One row of the tables below. The rows are filled by position, so the order of the fields has to
// follow the columns.
struct vehicle_t {
    std::string name;
    waytype_t waytype;
    era_t era;
    const char* good;
    int capacity;
    int speed;
    int tonnes;
    int kilowatts;
    engine_t engine;
    double price;
    double running_cost; ///< for each square
    vehicle_model_t model;
    // A load set here is used for the basic picture, when no other load is asked for.
    build_t build = {};
    names_t leaders = {}; ///< empty: anything
    names_t trailers = {};
    int length = STANDARD_LENGTH;
};

// One empty name differs from an empty list: the empty list allows any neighbour, while this one
// allows only the end of the convoy. On both sides it makes a vehicle run by itself. It must be
// defined above the tables, which copy it when they are initialised.
const names_t ALONE{NOBODY};
constexpr build_t MAIL_OF_1930{0, body_t::MAIL};

// clang-format off
const vehicle_t VEHICLES[] = {
    // name                  way     years         good     units km/h t    kW     engine     price   per square
    {"Motor Bus",            ROAD,   {1900, 1968}, PEOPLE,  30,  50,  5,   60,    DIESEL,    5200,   0.50, bus, {0}, ALONE, ALONE},
    {"City Bus",             ROAD,   {1958, 2000}, PEOPLE,  52,  70,  9,   130,   DIESEL,    11000,  1.00, bus, {1}, ALONE, ALONE},
    {"Low-Floor Bus",        ROAD,   {1990},       PEOPLE,  72,  85,  11,  210,   DIESEL,    19000,  1.35, bus, {2}, ALONE, ALONE},
    {"Coach",                ROAD,   {1965},       PEOPLE,  46,  110, 12,  240,   DIESEL,    21000,  1.40, coach, {}, ALONE, ALONE},
    {"Trolleybus",           ROAD,   {},           PEOPLE,  46,  60,  8,   120,   ELECTRIC,  9000,   0.50, trolleybus, {}, ALONE, ALONE},
    {"Box Trailer",          ROAD,   {1958},       "Food",  18,  100, 4,   0,     UNPOWERED, 3000,   0.30, lorry_trailer, {1}, {"Medium Box Lorry", "Heavy Box Lorry"}, ALONE},

    {"Tank Engine",          TRACK,  {1900, 1965}, NOTHING, 0,   70,  45,  620,   STEAM,     24000,  3.20, tank_engine},
    {"Express Steam Engine", TRACK,  {1900, 1970}, NOTHING, 0,   120, 85,  1700,  STEAM,     62000,  7.50, express_steam_engine, {}, {}, {"Tender"}},
    {"Tender",               TRACK,  {1900, 1970}, NOTHING, 0,   120, 30,  0,     STEAM,     4000,   0.20, tender, {}, {"Express Steam Engine"}, {}, 4},
    {"Boxcab Electric",      TRACK,  {1900, 1980}, NOTHING, 0,   100, 75,  1500,  ELECTRIC,  58000,  3.80, electric_engine, {0}},
    {"Diesel Shunter",       TRACK,  {1950},       NOTHING, 0,   80,  42,  700,   DIESEL,    28000,  2.60, diesel_shunter},
    {"Main Line Diesel",     TRACK,  {1960},       NOTHING, 0,   140, 80,  2200,  DIESEL,    88000,  7.00, diesel_engine},
    {"Express Electric",     TRACK,  {1970},       NOTHING, 0,   200, 86,  5200,  ELECTRIC,  165000, 9.50, electric_engine, {1}},
    {"Freight Electric",     TRACK,  {1990},       NOTHING, 0,   140, 88,  5600,  ELECTRIC,  150000, 7.50, electric_engine, {2}},
    {"Railbus",              TRACK,  {1935},       PEOPLE,  56,  90,  18,  160,   DIESEL,    17000,  1.50, railbus},
    {"Wooden Carriage",      TRACK,  {1900, 1965}, PEOPLE,  56,  120, 18,  0,     UNPOWERED, 4200,   0.35, carriage, {0}},
    {"Steel Carriage",       TRACK,  {1955, 2000}, PEOPLE,  72,  160, 28,  0,     UNPOWERED, 8500,   0.50, carriage, {1}},
    {"Express Carriage",     TRACK,  {1985},       PEOPLE,  84,  200, 32,  0,     UNPOWERED, 14000,  0.65, carriage, {2}},
    {"Wooden Mail Carriage", TRACK,  {1900, 1965}, LETTERS, 60,  120, 16,  0,     UNPOWERED, 3600,   0.30, carriage, MAIL_OF_1930},
    {"Steel Mail Carriage",  TRACK,  {1955, 2000}, LETTERS, 90,  160, 26,  0,     UNPOWERED, 7000,   0.45, carriage, {1, body_t::MAIL}},
    {"Express Mail Carriage",TRACK,  {1985},       LETTERS, 110, 200, 30,  0,     UNPOWERED, 11000,  0.60, carriage, {2, body_t::MAIL}},
    {"Arrow Power Car",      TRACK,  {1985},       PEOPLE,  24,  280, 60,  4800,  ELECTRIC,  170000, 7.00, streamlined_head, {}, ALONE, {"Arrow Saloon"}},
    {"Arrow Saloon",         TRACK,  {1985},       PEOPLE,  76,  280, 34,  0,     UNPOWERED, 26000,  0.90, streamlined_saloon, {}, {"Arrow Power Car", "Arrow Saloon"}, {"Arrow Saloon", "Arrow Tail Car"}},
    {"Arrow Tail Car",       TRACK,  {1985},       PEOPLE,  24,  280, 60,  4800,  ELECTRIC,  170000, 7.00, streamlined_tail, {}, {"Arrow Saloon"}, ALONE},

    {"Tramcar",              TRAM,   {1900, 1985}, PEOPLE,  48,  50,  12,  110,   ELECTRIC,  8500,   0.50, tramcar, {0}},
    {"Tram Trailer",         TRAM,   {},           PEOPLE,  52,  70,  7,   0,     UNPOWERED, 3200,   0.20, tram_trailer, {0}},
    {"City Tram",            TRAM,   {1975},       PEOPLE,  90,  75,  20,  300,   ELECTRIC,  24000,  0.95, tramcar, {2}},
    {"Monorail Car",         MONORAIL, {1960},     PEOPLE,  70,  130, 18,  320,   DIESEL,    32000,  1.50, monorail_car},
    {"Maglev Car",           MAGLEV, {1995},       PEOPLE,  80,  430, 30,  3600,  DIESEL,    190000, 6.00, maglev_car},
    {"Narrow-Gauge Engine",  NARROW_GAUGE, {},     NOTHING, 0,   55,  20,  260,   STEAM,     10500,  1.50, tank_engine},
    {"Narrow-Gauge Electric",NARROW_GAUGE, {},     NOTHING, 0,   60,  26,  480,   ELECTRIC,  19000,  1.30, electric_engine, {0}},
    {"Narrow-Gauge Carriage",NARROW_GAUGE, {},     PEOPLE,  34,  60,  8,   0,     UNPOWERED, 2000,   0.18, carriage, {0}},

    {"Steam Ferry",          WATER,  {1900, 1975}, PEOPLE,  160, 26,  180, 420,   STEAM,     38000,  4.00, ferry, {0}, ALONE, ALONE},
    {"Motor Ferry",          WATER,  {1965},       PEOPLE,  280, 42,  240, 1100,  DIESEL,    84000,  6.50, ferry, {1}, ALONE, ALONE},
    {"Mail Boat",            WATER,  {},           LETTERS, 140, 34,  60,  200,   DIESEL,    16000,  1.80, ferry, MAIL_OF_1930, ALONE, ALONE},
    {"Coastal Freighter",    WATER,  {},           "Food",  360, 28,  260, 900,   DIESEL,    58000,  7.00, freighter, {0, body_t::BOX}, ALONE, ALONE},
    {"Bulk Carrier",         WATER,  {},           "Coal",  480, 26,  280, 1150,  DIESEL,    60000,  7.50, freighter, {0, body_t::BULK}, ALONE, ALONE},
    {"Coastal Tanker",       WATER,  {},           "Oil",   460, 28,  280, 1150,  DIESEL,    66000,  8.00, freighter, {0, body_t::TANK}, ALONE, ALONE},
    {"Timber Ship",          WATER,  {},           "Logs",  400, 26,  250, 1000,  DIESEL,    54000,  7.00, freighter, {0, body_t::FLAT}, ALONE, ALONE},

    {"Propeller Airliner",   AIR,    {1900, 1975}, PEOPLE,  32,  300, 9,   1500,  DIESEL,    68000,  3.60, aircraft, {0, body_t::BOX, PEOPLE}, ALONE, ALONE},
    {"Propeller Freighter",  AIR,    {1900, 1980}, "Food",  30,  280, 10,  1900,  DIESEL,    60000,  3.00, aircraft, {0}, ALONE, ALONE},
    {"Mail Plane",           AIR,    {},           LETTERS, 40,  320, 7,   1300,  DIESEL,    52000,  3.20, aircraft, MAIL_OF_1930, ALONE, ALONE},
    {"Jet Airliner",         AIR,    {1962},       PEOPLE,  140, 820, 42,  26000, DIESEL,    420000, 15.0, aircraft, {1, body_t::BOX, PEOPLE}, ALONE, ALONE},
    {"Jet Freighter",        AIR,    {1968},       "Food",  80,  780, 44,  34000, DIESEL,    360000, 9.50, aircraft, {1}, ALONE, ALONE},
};

/// Lorries and wagons come with every body in every generation.
struct freight_body_t {
    body_t body;
    const char* good;
    // Appended to the chassis name, so "Medium" and "Box Lorry" become "Medium Box Lorry", the
    // name that the Box Trailer lists among its leaders.
    const char* lorry;
    // Null means that there is no such wagon. make_vehicles() skips these on rails before
    // with_body() would build a string from the null pointer.
    const char* wagon;
    // A factor on the capacity of the chassis, which is given for a plain box body.
    float capacity_share;
};

constexpr freight_body_t FREIGHT_BODIES[] = {
    {body_t::MAIL, LETTERS, "Mail Van",      nullptr,        2.4F},
    {body_t::BOX,  "Food",  "Box Lorry",     "Box Wagon",    1},
    {body_t::BULK, "Coal",  "Tipper Lorry",  "Hopper Wagon", 1.15F},
    {body_t::TANK, "Oil",   "Tanker Lorry",  "Tank Wagon",   1},
    {body_t::FLAT, "Logs",  "Flatbed Lorry", "Flat Wagon",   1.05F},
};

// Templates rather than finished vehicles: the name is only a prefix and the good is empty until
// with_body() fills them in.
const vehicle_t FREIGHT_CHASSIS[] = {
    // prefix        way           years         units km/h t   kW   engine     price  per square
    {"Light",        ROAD,         {1900, 1968}, "", 12, 50,  4,  75,  DIESEL,    4200,  0.60, lorry, {0}, ALONE, ALONE},
    {"Medium",       ROAD,         {1958, 2000}, "", 19, 75,  7,  190, DIESEL,    9000,  0.90, lorry, {1}, ALONE, ALONE},
    {"Heavy",        ROAD,         {1988},       "", 28, 95,  10, 360, DIESEL,    16000, 1.25, lorry, {2}, ALONE, ALONE},
    {"Light",        TRACK,        {1900, 1970}, "", 26, 75,  9,  0,   UNPOWERED, 1800,  0.22, wagon, {0}},
    {"Medium",       TRACK,        {1958, 2005}, "", 38, 100, 13, 0,   UNPOWERED, 3400,  0.28, wagon, {1}},
    {"Heavy",        TRACK,        {1988},       "", 52, 130, 16, 0,   UNPOWERED, 5600,  0.34, wagon, {2}},
    {"Narrow-Gauge", NARROW_GAUGE, {},           "", 15, 60,  5,  0,   UNPOWERED, 900,   0.13, wagon, {0}},
};
// clang-format on

vehicle_t with_body(vehicle_t vehicle, const freight_body_t& body) {
    // The chassis was passed by value, so these changes affect a copy and the table can serve the
    // next body.
    vehicle.name += std::string(" ") + (vehicle.waytype == ROAD ? body.lorry : body.wagon);
    vehicle.good = body.good;
    // Adding 0.5 before the cut to int rounds to the nearest unit: 12 units with a share of 2.4
    // give 28.8 and become 29.
    vehicle.capacity = int(float(vehicle.capacity) * body.capacity_share + 0.5F);
    vehicle.build.body = body.body;
    if (vehicle.waytype == ROAD && body.body == body_t::BOX && vehicle.build.generation > 0) {
        // The list already holds the empty name from ALONE, so these lorries may run alone or pull
        // the trailer. Generation 0 is left out, in step with the trailer's leaders, which name
        // only the medium and heavy lorries.
        vehicle.trailers.emplace_back("Box Trailer");
    }
    return vehicle;
}

/// The goods that can be seen on an open vehicle.
names_t visible_loads(body_t body) {
    // The order here fixes both the columns of the picture table and the order of the references
    // to goods in the node. Closed bodies give an empty list and need no extra pictures.
    return body == body_t::BULK   ? names_t{"Coal", "Iron Ore", "Grain"}
           : body == body_t::FLAT ? names_t{"Logs", "Planks", "Steel"}
                                  : names_t{};
}

/// A land vehicle's picture lies north and west of its position, whichever way it heads: the squares there are
/// drawn earlier and cannot cut it, and the game stops it accordingly. Road vehicles keep to the right; for left-hand
/// traffic the game moves their pictures by 12 units.
picture_t heading_picture(const model_t& model, float heading, waytype_t waytype, int length) {
    const bool is_diagonal = wrap(heading, 90) > 0;
    // How far the vehicle must be pushed forward to stay north and west of its position. South,
    // east and south-east give 0, south-west and north-east 0.5, and north, west and north-west 1.
    // The clamp is needed for the diagonals, where south-east would give about -0.2 and north-west
    // about 1.2.
    const float upwards = std::clamp(0.5F - (std::cos(radians(heading)) + std::sin(radians(heading))) / 2, 0.0F, 1.0F);
    const float lane = waytype != ROAD ? 0 : is_diagonal ? 4.2F : 5.5F;
    // A full push is the whole length of the vehicle, 16 units for a length of 8. Ships and
    // aircraft are centred on their position and need none.
    const float lead = waytype == WATER || waytype == AIR ? 0 : upwards * float(2 * length);
    // The model is moved before it is turned, so lane and lead count in the vehicle's own
    // directions: negative x is its right-hand side and positive y is forward.
    return picture_of(model.moved({-lane, lead, 0}).turned(heading), {.edge = edge_t::DARKENED});
}

pictures_t vehicle_pictures(const vehicle_t& vehicle, std::string_view load) {
    build_t build = vehicle.build;
    // An empty load keeps the one from the table row. That gives passenger aircraft their windows
    // and shows open wagons empty.
    build.load = load.empty() ? build.load : load;
    model_t model = vehicle.model(build);
    if (vehicle.waytype == NARROW_GAUGE) {
        // Narrow-gauge stock uses the ordinary models, made narrower and lower. The length stays
        // as it is, so that the spacing in a train does not change.
        model = model.stretched({0.8F, 1, 0.85F});
    }
    pictures_t pictures;
    // The position in the list is what identifies a heading, both for the game and for
    // loaded_pictures(), so the order of HEADINGS must be kept.
    for (const float heading : HEADINGS) {
        pictures.push_back(heading_picture(model, heading, vehicle.waytype, STANDARD_LENGTH));
    }
    return pictures;
}

sound_slot_t sound_of(const vehicle_t& vehicle) {
    // Vehicles without power are sent to the NO_WAY case, whatever they run on. This also silences
    // the tender, whose engine type is STEAM but whose power is 0.
    switch (vehicle.kilowatts == 0 ? NO_WAY : vehicle.waytype) {
    case NO_WAY:
        return SILENT;
    case ROAD:
        return vehicle.engine == ELECTRIC ? SOUND_ELECTRIC : SOUND_MOTOR;
    case TRAM:
        return SOUND_TRAM_BELL;
    case WATER:
        return SOUND_SHIP_HORN;
    case AIR:
        return vehicle.build.generation == 0 ? SOUND_PROPELLER : SOUND_JET;
    case MONORAIL:
    case MAGLEV:
        return SOUND_ELECTRIC;
    default:
        // Reached by ordinary and narrow-gauge railways, where the kind of engine decides.
        return vehicle.engine == STEAM ? SOUND_WHISTLE : vehicle.engine == DIESEL ? SOUND_DIESEL_HORN : SOUND_ELECTRIC;
    }
}

const char* smoke_of(const vehicle_t& vehicle) {
    // Smoke follows from the sound, so only steam and diesel engines on rails have any. A steam
    // ferry sounds a ship's horn and gets none. A change to the sounds changes the smoke as well.
    const sound_slot_t sound = sound_of(vehicle);
    return sound == SOUND_WHISTLE ? "Steam" : sound == SOUND_DIESEL_HORN ? "Exhaust" : "";
}

/// Rows are headings and columns loads.
node_t loaded_pictures(const vehicle_t& vehicle, const names_t& loads) {
    if (loads.empty()) {
        // An empty reference takes the place of the table, so that the node has the same number of
        // children before its lists of names.
        return reference_node("IMG1", "");
    }
    std::vector<pictures_t> rows(std::size(HEADINGS));
    for (const std::string& load : loads) {
        const pictures_t pictures = vehicle_pictures(vehicle, load);
        for (size_t heading = 0; heading < rows.size(); ++heading) {
            // Pictures arrive one load at a time with all headings, but the table wants one
            // heading at a time with all loads. For three loads, the eight rows end up with three
            // pictures each.
            rows[heading].push_back(pictures[heading]);
        }
    }
    return image_table(rows);
}

node_t vehicle_node(const vehicle_t& vehicle) {
    // 64 is a gear of 1. Trains get more, or a loaded one would crawl on every slope.
    const int gear = vehicle.waytype == TRACK || vehicle.waytype == NARROW_GAUGE ? 96 : 64;
    const names_t loads = visible_loads(vehicle.build.body);
    node_t node = named_node("VHCL", vehicle.name);
    // The values are written without labels, so their order and widths are the format itself. A
    // field that is added, moved or resized here shifts everything after it.
    node.versioned(8).u32(cents(vehicle.price)).u16(vehicle.capacity).u16(vehicle.speed).u16(vehicle.tonnes);
    node.data.u32(vehicle.kilowatts)
        .u16(cents(vehicle.running_cost))
        .u16(vehicle.era.first_month())
        .u16(vehicle.era.end_month());
    node.data.u16(gear).u8(vehicle.waytype).u8(sound_of(vehicle)).u8(vehicle.engine).u8(vehicle.length);
    // These counts have to agree with the references added at the end. Leaders and trailers carry
    // the same tag, so only the counts show where one list stops and the next begins.
    node.data.u8(std::ssize(vehicle.leaders)).u8(std::ssize(vehicle.trailers)).u8(std::ssize(loads));
    node.add(reference_node("GOOD", vehicle.good)).add(reference_node("SMOK", smoke_of(vehicle)));
    // The empty load asks for the basic picture. The loaded ones follow as a separate child.
    node.add(image_list(vehicle_pictures(vehicle, ""))).add(loaded_pictures(vehicle, loads));
    // The order has to be that of the counts above. ALONE is written as one reference with an
    // empty name and counts as 1, whereas an empty list writes nothing and counts as 0.
    for (const auto& [tag, names] : {std::pair{"VHCL", vehicle.leaders}, {"VHCL", vehicle.trailers}, {"GOOD", loads}}) {
        for (const std::string& name : names) {
            node.add(reference_node(tag, name));
        }
    }
    return node;
}

struct private_car_t {
    const char* name;
    // Index into the eras and speeds in private_car_node() and the outlines in motor_car(), so
    // only 0, 1 and 2 are allowed.
    int generation;
    rgb_t colour;
};

constexpr private_car_t PRIVATE_CARS[] = {
    {"Black Saloon", 0, 0x404048},     {"Maroon Saloon", 0, 0x903038},  {"Green Saloon", 0, 0x386848},
    {"Cream Sedan", 1, 0xECE0B8},      {"Red Sedan", 1, 0xD03830},      {"Turquoise Sedan", 1, 0x48B0B8},
    {"Silver Hatchback", 2, 0xC8CCD4}, {"Blue Hatchback", 2, 0x3060C0}, {"Yellow Hatchback", 2, 0xF0C830},
};

node_t private_car_node(const private_car_t& car) {
    // The eras overlap, so old and new cars mix for a while: from 1952 to 1962 the first two
    // generations are both about.
    constexpr era_t ERAS[] = {{1900, 1962}, {1952, 1995}, {1985}};
    constexpr int SPEEDS[] = {60, 100, 130};
    // Gives 10 model units, enough for the car body, which ends at -9.3.
    constexpr int LENGTH = 5;
    constexpr int WEIGHT = 10;
    pictures_t pictures;
    for (const float heading : HEADINGS) {
        pictures.push_back(heading_picture(motor_car(car.generation, car.colour), heading, ROAD, LENGTH));
    }
    node_t node = named_node("CCAR", car.name);
    node.versioned(2)
        .u16(WEIGHT)
        .u16(SPEEDS[car.generation] * 16)
        .u16(ERAS[car.generation].first_month())
        .u16(ERAS[car.generation].end_month());
    return node.add(image_list(pictures));
}

node_t pedestrian_node(const char* name, rgb_t coat, rgb_t legs) {
    constexpr int WEIGHT = 10;
    pictures_t pictures;
    for (const float heading : HEADINGS) {
        // Too small for the renderer: head, coat and legs are a pixel or two each.
        const float kerb = wrap(heading, 90) > 0 ? 9.5F : 13;
        // Puts the walker to the right of the way he is heading, further out than the lane of the
        // cars. At heading 0, which is south, this is 13 units to the west. Diagonal headings use
        // a smaller distance, as the road lanes do.
        const vec3_t foot = project({-kerb * std::cos(radians(heading)), kerb * std::sin(radians(heading)), 0});
        const picture_t figure({0, 0, 2, 6}, [&](int x, int y) {
            // From the top, the six rows are one of hair, one of face, two of coat and two of
            // legs. The right-hand column is darkened to a quarter less light, which gives the
            // figure some depth.
            return (y == 0 ? rgb_t(0x584030) : y == 1 ? rgb_t(0xECBC94) : y < 4 ? coat : legs) * (x == 0 ? 1 : 0.75F);
        });
        // Shifts the figure so that its lowest row, number 5, stands on the projected point
        // instead of hanging below it.
        pictures.push_back(figure.moved(cell(foot.x) - 1, cell(foot.y) - 5));
    }
    node_t node = named_node("PASS", name);
    node.data.u16(WEIGHT);
    return node.add(image_list(pictures));
}

} // namespace

nodes_t make_vehicles() {
    nodes_t nodes;
    for (const vehicle_t& vehicle : VEHICLES) {
        nodes.push_back(vehicle_node(vehicle));
    }
    for (const vehicle_t& chassis : FREIGHT_CHASSIS) {
        for (const freight_body_t& body : FREIGHT_BODIES) {
            // Road chassis take all five bodies and rail chassis the four that have a wagon name.
            // With three road and four rail chassis this makes 15 lorries and 16 wagons.
            if (chassis.waytype == ROAD || body.wagon != nullptr) {
                nodes.push_back(vehicle_node(with_body(chassis, body)));
            }
        }
    }
    return nodes;
}

nodes_t make_street_life() {
    nodes_t nodes{pedestrian_node("Walker", 0x3860B0, 0x383840), pedestrian_node("Shopper", 0xD04038, 0xD04038),
                  pedestrian_node("Clerk", 0x505058, 0x383840), pedestrian_node("Stroller", 0xF0E0A0, 0x486848)};
    for (const private_car_t& car : PRIVATE_CARS) {
        nodes.push_back(private_car_node(car));
    }
    return nodes;
}
