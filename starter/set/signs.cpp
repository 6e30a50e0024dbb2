// Signs, signals and traffic lights. They are too small to read as solids, so each is a flat board on a post.
#include "render/renderer.h"
#include "render/sketch.h"
#include "set/buttons.h"
#include "set/catalogue.h"

namespace {

// Bits that a sign may combine, as in SIGNAL | CHOOSE. sign_node writes them as one byte, so the
// values are part of the data format and none can lie above 128.
enum sign_flag_t : uint8_t {
    ONE_WAY = 1,
    CHOOSE = 2,
    PRIVATE_ROAD = 4,
    SIGNAL = 8,
    PRE_SIGNAL = 16,
    LONG_BLOCK = 64,
    END_OF_CHOICE = 128,
};

/// Boards are drawn in a box of 8 x 8 pixels. A signal's lamps are at (4, 2) and (4, 5.5).
constexpr const char* NO_ENTRY = "red disc 4 4 3.8; white rect 1.5 3 6.5 5";
// Just the dark housing. signal_board adds the lit lamp, so one shape serves both states.
constexpr const char* SIGNAL_HEAD = "ink line 4.6 4 2 4 5.6";

struct sign_t {
    const char* name;
    int flags;
    double price;
    // A std::string rather than a plain pointer, because some rows put a background in front of
    // SIGNAL_HEAD.
    std::string board;
    int minimum_speed = 0;
};

const sign_t ROAD_SIGNS[] = {
    {"One-Way Sign", ONE_WAY, 100, NO_ENTRY},
    {"Minimum Speed Sign", 0, 100, "white disc 4 4 3.9; blue disc 4 4 3.3; white line 1 2.7 2.5 5.3 2.5 3.6 5.8", 70},
    {"Private Road Sign", PRIVATE_ROAD, 100, "red disc 4 4 3.9; white disc 4 4 2.5"},
    {"Choose Stop Sign", CHOOSE, 300, "blue rect 0.5 0 7.5 8; white line 1.1 2 1.5 4 4 4 7; white line 1.1 6 1.5 4 4"},
};

const sign_t RAIL_SIGNS[] = {
    {"Signal", SIGNAL, 300, SIGNAL_HEAD},
    {"Pre-Signal", PRE_SIGNAL, 450, std::string("gold poly 4 -1 8.6 4 4 9 -0.6 4;") + SIGNAL_HEAD},
    {"Choose Signal", SIGNAL | CHOOSE, 900, std::string("blue rect 0 0 8 8;") + SIGNAL_HEAD},
    {"Long-Block Signal", SIGNAL | LONG_BLOCK, 700, std::string("white rect 0 0 8 8;") + SIGNAL_HEAD},
    {"End of Choice Marker", END_OF_CHOICE, 100, "blue rect 0.5 1 7.5 8; white line 1.3 1.8 6.8 6.2 2.2"},
    {"One-Way Marker", ONE_WAY, 100, NO_ENTRY},
};

// What sets one kind of way apart. The prefix keeps names distinct when several networks share a
// sign, as in "Tram Signal" and "Maglev Signal".
struct network_t {
    const char* prefix;
    waytype_t waytype;
    float clearance; ///< from the middle of the way to a post
    era_t era = {};
};

constexpr network_t ROADS{"", ROAD, 12.5F};
constexpr network_t TAXIWAYS{"Taxiway ", AIR, 14};
constexpr network_t RAILWAYS[] = {
    {"", TRACK, 8},
    {"Tram ", TRAM, 11.5F},
    {"Narrow-Gauge ", NARROW_GAUGE, 7},
    {"Monorail ", MONORAIL, 7, {1960}},
    {"Maglev ", MAGLEV, 8, {1995}},
};

constexpr int BOARD = 8;
constexpr int POST_HEIGHT = 8;

// Any colour but LAMP_RED gives the lower, green lamp. Each pixel is marked with the special
// colour on top of its ordinary one. The two lamps lie in different places, so both can be drawn
// on one head.
picture_t lit_lamp(special_colour_t colour, float scale) {
    picture_t glow = sketch(colour == LAMP_RED ? "red disc 4 2.5 1.7" : "green disc 4 5.5 1.7", scale);
    glow.for_each([&](int, int, pixel_t& pixel) { pixel.special = colour; });
    return glow;
}

// Board and lamp must share one scale, or the lamp would miss its place in the housing.
picture_t signal_board(const std::string& board, bool is_clear, float scale = 1) {
    return sketch(board, scale).draw(lit_lamp(is_clear ? LAMP_GREEN : LAMP_RED, scale));
}

/// The board on a post that stands at a point of the square.
picture_t planted(const picture_t& board, vec3_t foot) {
    // Two columns, one light and one dark, look like a round post. It starts in the last row of
    // the board, so no gap shows between them.
    picture_t sign({BOARD / 2 - 1, BOARD - 1, 2, POST_HEIGHT}, [](int x, int) { return x % 2 ? 0xB8BCC0 : 0x484C54; });
    const vec3_t at = project(foot);
    // The post fills columns 3 and 4 and ends in row 14. The shift by -4 and -15 puts those
    // columns on either side of the projected point and the foot in the row just above it.
    return sign.draw(board).moved(cell(at.x + 0.5F) - BOARD / 2, cell(at.y + 0.5F) - BOARD - POST_HEIGHT + 1);
}

/// For traffic heading north, south, west and east: on its right, near the end of the square.
void add_directions(pictures_t& pictures, const picture_t& board, float clearance) {
    constexpr float AHEAD = 11;
    // Here -y is north and +x is east. On a road, northbound traffic has its sign at (12.5, -11):
    // on its right, and 11 beyond the middle of the square.
    for (const vec3_t foot :
         {vec3_t{clearance, -AHEAD}, {-clearance, AHEAD}, {-AHEAD, -clearance}, {AHEAD, clearance}}) {
        pictures.push_back(planted(board, foot));
    }
}

// Writes any sign once its pictures are drawn, and adds a tool skin of the same name with the
// cursor and the button. The large board is expected at ICON_SCALE, 20 pixels wide, so moving it
// by 6 centres it on the post at x = 16.
node_t sign_node(const network_t& network, const sign_t& sign, const pictures_t& pictures,
                 const picture_t& large_board) {
    const std::string name = network.prefix + std::string(sign.name);
    node_t node = named_node("SIGN", name);
    node.versioned(3).u16(sign.minimum_speed).u32(cents(sign.price)).u8(sign.flags).u8(network.waytype);
    node.data.u16(network.era.first_month()).u16(network.era.end_month());
    const picture_t motif = sketch("steel rect 14.5 18 17.5 29; steel rect 11 28 21 30").draw(large_board.moved(6, 3));
    return node.add(image_list(pictures)).add(tool_skin_node(name, cursor(motif), button(motif)));
}

constexpr float ICON_SCALE = 2.5F;

node_t wayside_node(const network_t& network, const sign_t& sign) {
    pictures_t pictures;
    // CHOOSE is left out of this test because a road sign carries it as well; the choose signal
    // passes through its SIGNAL bit. Signals get eight pictures, four at red and then four at
    // green, and other signs get four.
    if (sign.flags & (SIGNAL | PRE_SIGNAL | LONG_BLOCK)) {
        add_directions(pictures, signal_board(sign.board, false), network.clearance);
        add_directions(pictures, signal_board(sign.board, true), network.clearance);
        // The icon shows both lamps lit, which tells a signal from a plain board.
        return sign_node(network, sign, pictures,
                         signal_board(sign.board, false, ICON_SCALE).draw(lit_lamp(LAMP_GREEN, ICON_SCALE)));
    }
    add_directions(pictures, sketch(sign.board), network.clearance);
    return sign_node(network, sign, pictures, sketch(sign.board, ICON_SCALE));
}

node_t traffic_light_node() {
    constexpr float KERB = 12.5F;
    pictures_t pictures;
    // Eight pictures for each phase: four single lights, two pairs, and two more pairs for
    // left-hand traffic. Red for north and south comes first.
    for (const bool north_south_goes : {false, true}) {
        // A light is green if its own direction is the one that goes, so the two directions never
        // show green together.
        const auto light = [&](bool on_north_south, float x, float y) {
            return planted(signal_board(SIGNAL_HEAD, on_north_south == north_south_goes), {x * KERB, y * KERB});
        };
        const picture_t south = light(true, 1, 1);
        const picture_t north = light(true, -1, -1);
        const picture_t east = light(false, 1, -1);
        const picture_t west = light(false, -1, 1);
        // The named pictures are const, so each pair is drawn on a copy.
        pictures.insert(pictures.end(),
                        {south, north, east, west, picture_t(east).draw(south), picture_t(north).draw(west)});
        // The two pairs for left-hand traffic.
        pictures.push_back(light(true, 1, -1).draw(light(false, 1, 1)));
        pictures.push_back(light(false, -1, -1).draw(light(true, -1, 1)));
    }
    const picture_t head =
        sketch("ink line 9 10 4 10 17; red disc 10 4 2.7; gold disc 10 10.5 2.7; green disc 10 17 2.7");
    // The board stays empty since the large head is passed in directly.
    return sign_node(ROADS, {"Traffic Light", 0, 600, ""}, pictures, head);
}

} // namespace

// Each of the five railways gets all six rail signs. With the four road signs, the traffic light
// and the taxiway marker that makes 36 nodes.
nodes_t make_signs() {
    nodes_t nodes{traffic_light_node(), wayside_node(TAXIWAYS, {"One-Way Marker", ONE_WAY, 100, NO_ENTRY})};
    for (const sign_t& sign : ROAD_SIGNS) {
        nodes.push_back(wayside_node(ROADS, sign));
    }
    for (const network_t& network : RAILWAYS) {
        for (const sign_t& sign : RAIL_SIGNS) {
            nodes.push_back(wayside_node(network, sign));
        }
    }
    return nodes;
}
