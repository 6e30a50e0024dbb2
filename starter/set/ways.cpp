/*
 * Turns the table of ways into the nodes of the picture set, one node for each row. make_ways
 * passes every row to way_node, which writes the numbers, then the pictures without snow, the skin
 * and the pictures with snow. add_pictures draws the row's model in the shapes a way can take, and
 * way_skin chooses the icon. Nothing but position tells the fields and child nodes apart, so their
 * order must stay as it is.
 */
#include "render/renderer.h"
#include "set/buttons.h"
#include "set/catalogue.h"
#include "set/way_models.h"

namespace {

// ELEVATED and RUNWAY share the value 1, so a system means something only together with the way
// type. Code that tests for one of them must test the way type too.
enum system_t : uint8_t { PLAIN = 0, ELEVATED = 1, RUNWAY = 1, TRAMWAY = 7 };

struct way_t {
    const char* name;
    waytype_t waytype;
    system_t system;
    int speed;
    double price;
    double upkeep;
    way_model_t model;
    // Rows that leave this out get a default era.
    era_t era = {};
};

/// The price of the ways that no player can build.
constexpr double NOT_FOR_SALE = 0;

// clang-format off
const way_t WAYS[] = {
    // name                way           system    km/h price         upkeep
    {"Gravel Road",        ROAD,         PLAIN,    50,  40,           0.4, gravel_road},
    {"Asphalt Road",       ROAD,         PLAIN,    80,  100,          1.0, asphalt_road},
    {"Highway",            ROAD,         PLAIN,    130, 260,          2.6, highway, {1960}},
    {"city_road",          ROAD,         PLAIN,    50,  NOT_FOR_SALE, 1.0, town_street},
    {"Light Track",        TRACK,        PLAIN,    80,  90,           1.2, light_track},
    {"Main Line Track",    TRACK,        PLAIN,    160, 200,          2.8, main_line_track},
    {"High-Speed Track",   TRACK,        PLAIN,    320, 520,          7.0, high_speed_track, {1975}},
    {"Tram Track",         TRACK,        TRAMWAY,  80,  80,           1.0, tram_track},
    {"Narrow-Gauge Track", NARROW_GAUGE, PLAIN,    60,  45,           0.6, narrow_gauge_track},
    {"Monorail Track",     MONORAIL,     PLAIN,    140, 240,          3.0, monorail_beam, {1960}},
    {"Elevated Monorail",  MONORAIL,     ELEVATED, 140, 520,          4.5, elevated_monorail, {1960}},
    {"Maglev Track",       MAGLEV,       PLAIN,    450, 900,          9.0, maglev_guideway, {1995}},
    {"Canal",              WATER,        PLAIN,    30,  600,          1.5, canal},
    {"Stream",             WATER,        PLAIN,    0,   NOT_FOR_SALE, 0.0, stream},
    {"River",              WATER,        PLAIN,    20,  NOT_FOR_SALE, 0.0, river},
    {"Wide River",         WATER,        PLAIN,    35,  NOT_FOR_SALE, 0.0, wide_river},
    {"Taxiway",            AIR,          PLAIN,    100, 300,          3.0, taxiway},
    {"Runway",             AIR,          RUNWAY,   400, 1200,         12,  runway},
    {"Power Line",         POWER,        PLAIN,    1,   60,           0.6, power_line},
};
// clang-format on

constexpr int ANY_WEIGHT = 999;

/// A power line has no diagonals. In their place: spans over an east-west way and over any other, then the
/// north-south and east-west spans that alternate with pylons.
std::vector<model_t> power_spans() {
    // The straight shape runs north-south, and transposing it gives the east-west span. The list
    // needs one entry for each of the BENDS, because add_pictures indexes it with the same
    // counter.
    const model_t span = power_wires(straight_shape());
    return {span, span.transposed(), span, span.transposed()};
}

void add_pictures(node_t& node, const way_t& way, bool snow) {
    const view_t view{snow, way.waytype == POWER ? edge_t::FINE : edge_t::EXACT};
    pictures_t level;
    for (int directions = 0; directions < DIRECTION_SETS; ++directions) {
        // The position in the list is the direction set itself: picture 5 is NORTH | SOUTH, and
        // picture 0 has no neighbours.
        level.push_back(picture_of(way.model(junction_shape(directions)), view));
    }
    if (way.waytype == TRACK || way.waytype == NARROW_GAUGE) {
        // Switch pictures follow the 16 plain ones: 16 to 20 for the one setting, 21 to 25 for
        // north-east. The tram track gets them as well, as its way type is TRACK.
        for (const bool is_set_north_east : {false, true}) {
            for (const int directions : JUNCTIONS) {
                level.push_back(picture_of(way.model(switch_shape(directions, is_set_north_east)), view));
            }
        }
    }
    pictures_t slopes;
    for (const int turns : SLOPE_TURNS) {
        // One model serves the four slopes: it climbs south and is then turned.
        slopes.push_back(picture_of(way.model(straight_shape()).climbing_south().facing(turns), view));
    }
    pictures_t diagonals;
    for (size_t i = 0; i < std::size(BENDS); ++i) {
        diagonals.push_back(
            picture_of(way.waytype == POWER ? power_spans()[i] : way.model(diagonal_shape(BENDS[i])), view));
    }
    node.add(image_list(level)).add(image_list(slopes)).add(image_list(diagonals));
}

node_t way_skin(const way_t& way) {
    // Such a way still gets a skin node with its name, but without pictures.
    if (way.price == NOT_FOR_SALE) {
        return skin_node("CURS", way.name, {}, zoom_t::FIXED);
    }
    // These ways are shown as they are; the others get a sample on grass. A power line passes 0 in
    // place of its table speed of 1.
    const bool stands_clear = way.waytype == POWER || (way.waytype == MONORAIL && way.system == ELEVATED);
    if (stands_clear) {
        return tool_skin(way.name, way.model(straight_shape()), way.waytype == POWER ? 0 : way.speed);
    }
    return close_up_tool_skin(way.name, way_sample(way.model), way.speed);
}

node_t way_node(const way_t& way) {
    // Whatever rises above the ground is drawn in turn with the objects, or the next square would cut it.
    const bool is_object = way.waytype == MONORAIL && way.system == ELEVATED;
    node_t node = named_node("WAY", way.name);
    // Price and upkeep are converted by cents, while the speed goes in as the table has it.
    node.versioned(4).u32(cents(way.price)).u32(cents(way.upkeep)).u32(way.speed).u32(ANY_WEIGHT);
    node.data.u16(way.era.first_month()).u16(way.era.end_month()).u8(way.waytype).u8(way.system).u8(is_object).u8(1);
    add_pictures(node, way, false);
    node.add(way_skin(way));
    // The same three lists again, drawn with snow. They must come after the skin.
    add_pictures(node, way, true);
    return node;
}

} // namespace

nodes_t make_ways() {
    nodes_t nodes;
    for (const way_t& way : WAYS) {
        nodes.push_back(way_node(way));
    }
    return nodes;
}
