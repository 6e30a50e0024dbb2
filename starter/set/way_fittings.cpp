// Overhead wires and level crossings.
#include "render/renderer.h"
#include "set/buttons.h"
#include "set/catalogue.h"
#include "set/way_models.h"

namespace {

// Shared by the wires and by the front and back split in add_wire_lists, so a change here moves
// both together.
constexpr float WIRE_HEIGHT = 13;

struct wire_t {
    const char* name;
    waytype_t waytype;
    int speed;
    double price;
    double upkeep;
    // Drawn only beneath the tool picture in wire_node; the wire pictures themselves hold no way.
    way_model_t way;
    float mast_distance;
    rgb_t mast_colour;
    era_t era = {};
};

// clang-format off
const wire_t WIRES[] = {
    // name                        way           km/h price upkeep
    {"Overhead Line",              TRACK,        160, 70,  0.8, main_line_track,    7.5F,  0x586860},
    {"High-Speed Overhead Line",   TRACK,        320, 170, 2.0, high_speed_track,   7.5F,  0xB8BCC0, {1975}},
    {"Tram Wire",                  TRAM,         80,  30,  0.3, tram_track,         11.5F, 0x40604C},
    {"Trolleybus Wire",            ROAD,         80,  30,  0.3, asphalt_road,       11.5F, 0x787C84},
    {"Narrow-Gauge Overhead Line", NARROW_GAUGE, 60,  35,  0.4, narrow_gauge_track, 6.5F,  0x785838},
};
// clang-format on

model_t overhead_line(const wire_t& wire, const way_shape_t& shape) {
    const surface_t copper{0x484848, finish_t::UNLIT};
    const vec3_t up{0, 0, WIRE_HEIGHT};
    model_t model;
    // A road gets a pair of wires 5 units either side of its middle, other ways a single wire
    // above it.
    for (const float lane : wire.waytype == ROAD ? std::vector{-5.0F, 5.0F} : std::vector{0.0F}) {
        model.add(swept_along(shape, {lane - 0.2F, WIRE_HEIGHT}, {lane + 0.2F, WIRE_HEIGHT + 0.25F}, copper, copper));
    }
    // Shapes with several paths get wires but no mast. What follows reads paths[0], so a shape
    // must bring at least one path.
    if (shape.paths.size() > 1) {
        return model;
    }
    const path_t& path = shape.paths[0];
    // Averages the two central points of an even path and takes the same point twice for an odd
    // one: 4 points use indices 2 and 1, 5 points use index 2 both times.
    const vec3_t middle = (path[path.size() / 2] + path[(path.size() - 1) / 2]) * 0.5F;
    vec3_t outwards = cross(unit(path.back() - path.front()), {0, 0, 1});
    // Behind a straight way and outside a diagonal, but inside a bend: an unwired track may run past its outside.
    const vec3_t wrong_side = length(middle) < 2 ? vec3_t{1, 1} : middle * (shape.is_diagonal ? 1.0F : -1.0F);
    // A straight path heading along +y starts with outwards = (1, 0). Its dot product with (1, 1)
    // is positive, so it turns to (-1, 0) and the mast stands at negative x.
    if (dot(outwards, wrong_side) > 0) {
        outwards = outwards * -1;
    }
    const vec3_t foot = middle + outwards * wire.mast_distance;
    const surface_t mast{wire.mast_colour, finish_t::SWEPT};
    model.rod(foot, foot + up + vec3_t{0, 0, 3}, mast, 0.7F);
    // The arm slopes from one unit below the mast's top to the wire. On a road it runs 5 units
    // past the middle to hold the far wire as well as the near one.
    return model.rod(foot + up + vec3_t{0, 0, 2}, middle + up - outwards * (wire.waytype == ROAD ? 5.0F : 0.5F), mast,
                     0.45F);
}

/// Adds the front list and then the back list. All that hangs above the vehicles is in front of them.
void add_wire_lists(node_t& node, const std::vector<model_t>& models,
                    const std::function<float(vec3_t, size_t)>& ground_at) {
    pictures_t front;
    pictures_t back;
    for (const model_t& model : models) {
        const rendering_t rendering = render(model, {.edge = edge_t::FINE});
        // back.size() serves as the index of the current model, as back still lacks its picture
        // while both parts are cut. Filling back before front would test the front part against
        // the ground of the next model.
        const auto is_high = [&](vec3_t at) { return at.z - ground_at(at, back.size()) > WIRE_HEIGHT - 1; };
        front.push_back(rendering.part(is_high));
        // Negating the same test puts each point in exactly one of the two lists.
        back.push_back(rendering.part(std::not_fn(is_high)));
    }
    node.add(image_list(front)).add(image_list(back));
}

// The order of the calls is the layout of the node: data fields first, then a front and a back
// list for level shapes, slopes and diagonals in turn, and the tool skin last.
node_t wire_node(const wire_t& wire) {
    node_t node = named_node("WYOB", wire.name);
    node.versioned(1).u32(cents(wire.price)).u32(cents(wire.upkeep)).u32(wire.speed);
    node.data.u16(wire.era.first_month()).u16(wire.era.end_month()).u8(wire.waytype).u8(OVERHEAD_WIRE);

    const auto level_ground = [](vec3_t, size_t) { return 0.0F; };
    std::vector<model_t> level;
    // The direction set is also the picture's index in the list, so no set may be skipped.
    for (int directions = 0; directions < DIRECTION_SETS; ++directions) {
        level.push_back(overhead_line(wire, junction_shape(directions)));
    }
    add_wire_lists(node, level, level_ground);

    const model_t straight = overhead_line(wire, straight_shape());
    const model_t up_south = straight.climbing_south();
    // Mirroring before the half turn brings the mast back to its usual side: from x = -7.5 to 7.5
    // and back to -7.5.
    const model_t up_north = straight.mirrored().climbing_south().facing(2);
    add_wire_lists(node, {up_south, up_south.transposed(), up_north.transposed(), up_north},
                   [](vec3_t at, size_t slope) {
                       // Must keep the order of the four models passed above. Each entry grows
                       // towards the high edge of its slope, so the ground is 0 where it equals
                       // -HALF_TILE.
                       const float uphill[] = {at.y, at.x, -at.x, -at.y};
                       return (uphill[slope] + HALF_TILE) * HEIGHT_STEP / TILE;
                   });

    std::vector<model_t> diagonals;
    for (const int bend : BENDS) {
        diagonals.push_back(overhead_line(wire, diagonal_shape(bend)));
    }
    add_wire_lists(node, diagonals, level_ground);

    model_t sample = wire.way(straight_shape()).add(straight);
    // Two yellow triangles make a zigzag flash in the upright plane x = -y, from height 30 down to
    // 13.
    sample.face({{0, 0, 30}, {-6, 6, 20}, {-1, 1, 21}}, 0xFFD820)
        .face({{3, -3, 23}, {-2, 2, 22}, {-3, 3, 13}}, 0xFFD820);
    // Scaling comes before lowering, so the tip of the flash at 30 ends at 30 * 0.75 - 7 = 15.5.
    return node.add(close_up_tool_skin(wire.name, sample.scaled(0.75F).moved({0, 0, -7}), wire.speed));
}

struct crossing_t {
    const char* name;
    waytype_t yielding;
    waytype_t closing;
    int yielding_speed;
    int closing_speed;
    way_model_t yielding_way;
    // Null for WATER, where crossing_model returns or branches by waytype before it could be
    // called. A new row with another closing waytype needs a model here.
    way_model_t closing_way;
};

// clang-format off
const crossing_t CROSSINGS[] = {
    {"Level Crossing",              ROAD,         TRACK,        80,  160, asphalt_road,       tram_track},
    {"Monorail Crossing",           ROAD,         MONORAIL,     50,  140, asphalt_road,       monorail_beam},
    {"Maglev Crossing",             ROAD,         MAGLEV,       50,  200, asphalt_road,       maglev_guideway},
    {"Narrow-Gauge Level Crossing", ROAD,         NARROW_GAUGE, 80,  60,  asphalt_road,       narrow_gauge_track},
    {"Diamond Crossing",            NARROW_GAUGE, TRACK,        40,  120, narrow_gauge_track, tram_track},
    {"Road River Bridge",           ROAD,         WATER,        80,  20,  asphalt_road,       nullptr},
    {"Rail River Bridge",           TRACK,        WATER,        120, 20,  main_line_track,    nullptr},
    {"Narrow-Gauge River Bridge",   NARROW_GAUGE, WATER,        60,  20,  narrow_gauge_track, nullptr},
};
// clang-format on

model_t barrier(bool closed) {
    const vec3_t hinge{11.5F, 10, 3};
    // The closed arm lies level and ends at x = -3.5, past the middle of the way; the open one
    // rises to height 16, leaning slightly inwards.
    const vec3_t tip = hinge + (closed ? vec3_t{-15, 0, 0} : vec3_t{-2, 0, 13});
    model_t model;
    model.box({10.6F, 9.1F, 0}, {12.4F, 10.9F, 4}, 0xD8D8D0);
    constexpr int STRIPES = 5;
    for (int i = 0; i < STRIPES; ++i) {
        const vec3_t step = (tip - hinge) * (1.0F / STRIPES);
        model.rod(hinge + step * float(i), hinge + step * float(i + 1),
                  surface_t{i % 2 ? 0xF0F0E8 : 0xD83028, finish_t::UNLIT}, 1.1F);
    }
    return closed ? model.ball({11.5F, 10, 5.2F}, 1, lamp(LAMP_RED)) : model;
}

/// The yielding way runs north to south.
model_t crossing_model(const crossing_t& crossing, bool closed) {
    // The half turn puts the second barrier at (-11.5, -10), so each side of the crossing has one
    // arm, hinged at opposite edges.
    const model_t barriers = barrier(closed).facing(2).add(barrier(closed));
    model_t model = crossing.yielding_way(straight_shape());
    if (crossing.closing != WATER) {
        model.add(crossing.closing_way(straight_shape()).transposed());
        // Without a road there are no barriers, so the open and closed pictures of such a crossing
        // are alike.
        return crossing.yielding == ROAD ? model.add(barriers) : model;
    }
    // Leaves room for the way between the railings: a road surface reaches 9.6 units from the
    // middle, a track bed less than 7.5.
    const float edge = crossing.yielding == ROAD ? 10.5F : 7;
    model_t side;
    // The deck stays just below height 0, under the way. Only the half with positive x is built,
    // and its mirror image completes the bridge.
    side.box({0, -13, -1.5F}, {edge + 0.5F, 13, -0.1F}, 0x585C60);
    side.wall({edge, -13, 0}, {edge, 13, 0}, 3.5F, railing(0xE0E0D8, 3.25F));
    model.add(side).add(side.mirrored());
    return closed ? model.add(barriers) : model;
}

node_t crossing_node(const crossing_t& crossing) {
    node_t node = named_node("CRSS", crossing.name);
    node.versioned(1)
        .u8(crossing.yielding)
        .u8(crossing.closing)
        .u16(crossing.yielding_speed)
        .u16(crossing.closing_speed);
    node.data.u32(0).u32(0).u8(SOUND_CROSSING_BELL);
    // Open comes before closed, and each state adds four lists: both directions in full, then the
    // front parts of both. Changing the order changes what each list stands for.
    for (const bool closed : {false, true}) {
        const model_t model = crossing_model(crossing, closed);
        const rendering_t closing_east_west = render(model);
        const rendering_t closing_north_south = render(model.facing(1));
        // Picks what rises above the surface near the edges of high x or y. A barrier post at
        // (11.5, 10) passes; its partner at (-11.5, -10) fails and stays only in the full picture.
        const auto is_in_front = [](vec3_t at) {
            return at.z > 0.5F && std::max(at.x, at.y) > 6.5F && std::min(at.x, at.y) > -14;
        };
        node.add(image_list({closing_east_west.picture})).add(image_list({closing_north_south.picture}));
        node.add(image_list({closing_east_west.part(is_in_front)}))
            .add(image_list({closing_north_south.part(is_in_front)}));
    }
    return node;
}

} // namespace

nodes_t make_way_fittings() {
    nodes_t nodes;
    for (const wire_t& wire : WIRES) {
        nodes.push_back(wire_node(wire));
    }
    for (const crossing_t& crossing : CROSSINGS) {
        nodes.push_back(crossing_node(crossing));
    }
    return nodes;
}
