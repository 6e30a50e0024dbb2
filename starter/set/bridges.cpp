// Bridges and tunnel portals. Each is rendered whole for the back picture; what may hide a vehicle is cut out of
// that for the front picture.
#include "render/renderer.h"
#include "set/buttons.h"
#include "set/catalogue.h"
#include "set/way_models.h"

namespace {

// Each row of the two tables becomes one node: small model functions are combined into spans,
// ramps and pillars or into a portal, rendered without and with snow, and written beside the row's
// figures. Models are built for a way running north to south and then transposed or turned for the
// other directions. layers_t collects the full pictures and, cut out by position in space, the
// parts drawn over vehicles. The picture lists carry no labels, so the order in which pictures are
// added has to stay as it is.
enum class structure_t : uint8_t { STONE, STEEL, CONCRETE, NONE };

struct crossing_work_t {
    const char* name;
    waytype_t waytype;
    int speed;
    double price;
    double upkeep;
    way_model_t way;
    // From the middle of the way to the inner face of a parapet, or to the side of a tunnel's
    // bore. The cut between back and front pictures depends on it too.
    float half_width;
    structure_t structure;
    // Left empty it means 1900 to 2999; {1975} sets only the first year.
    era_t era = {};
    int longest = 0; ///< squares; 0 for no limit
};

// clang-format off
const crossing_work_t BRIDGES[] = {
    // name                    way           km/h price upkeep
    {"Stone Road Bridge",      ROAD,         50,  300,  2,  asphalt_road,       11,   structure_t::STONE, {}, 8},
    {"Steel Road Bridge",      ROAD,         130, 700,  5,  asphalt_road,       11,   structure_t::STEEL},
    {"Stone Rail Bridge",      TRACK,        80,  420,  3,  light_track,        7.5F, structure_t::STONE, {}, 10},
    {"Steel Rail Bridge",      TRACK,        160, 900,  7,  main_line_track,    7.5F, structure_t::STEEL},
    {"High-Speed Rail Bridge", TRACK,        320, 1900, 14, high_speed_track,   7.5F, structure_t::CONCRETE, {1975}},
    {"Narrow-Gauge Bridge",    NARROW_GAUGE, 60,  240,  2,  narrow_gauge_track, 6.5F, structure_t::STONE},
    {"Monorail Bridge",        MONORAIL,     140, 800,  6,  monorail_beam,      5.5F, structure_t::CONCRETE, {1960}},
    {"Maglev Bridge",          MAGLEV,       450, 2600, 18, maglev_guideway,    6.5F, structure_t::CONCRETE, {1995}},
    {"Aqueduct",               WATER,        30,  2400, 8,  canal,              12,   structure_t::STONE},
    {"Power Line Span",        POWER,        1,   240,  2,  power_wires,        0,    structure_t::NONE, {}, 8},
};

const crossing_work_t TUNNELS[] = {
    {"Road Tunnel",            ROAD,         130, 1400, 6,  asphalt_road,       10,   structure_t::STONE},
    {"Rail Tunnel",            TRACK,        160, 1600, 8,  main_line_track,    6.5F, structure_t::STONE},
    {"High-Speed Rail Tunnel", TRACK,        320, 3200, 16, high_speed_track,   6.5F, structure_t::CONCRETE, {1975}},
    {"Narrow-Gauge Tunnel",    NARROW_GAUGE, 60,  900,  4,  narrow_gauge_track, 5.5F, structure_t::STONE},
    {"Monorail Tunnel",        MONORAIL,     140, 1800, 9,  monorail_beam,      6,    structure_t::CONCRETE, {1960}},
    {"Maglev Tunnel",          MAGLEV,       450, 4200, 20, maglev_guideway,    6.5F, structure_t::CONCRETE, {1995}},
};
// clang-format on

constexpr float PARAPET = 1.5F;

// STEEL gets coursed stone as well, so steel bridges have stone pillars and abutments; only
// CONCRETE differs.
paint_t masonry(structure_t structure) {
    return structure == structure_t::CONCRETE ? speckled(0xC8C8C4, 0.04F) : coursed(0xB8A88C, 2.5F, 4, 0.18F);
}

// One side girder, centred on `x`. The diagonals zigzag from the deck at y = -16, 0 and 16 up to
// the top beam at y = -8 and 8.
model_t truss(float x) {
    const surface_t steel = owner_first(0.55F);
    model_t model;
    model.box({x - 0.6F, -HALF_TILE, -3}, {x + 0.6F, HALF_TILE, 0.8F}, steel);
    model.rod({x, -HALF_TILE, 9}, {x, HALF_TILE, 9}, steel, 1.4F);
    for (const float y : {-8.0F, 8.0F}) {
        model.rod({x, y - 8, 0}, {x, y, 9}, steel, 1.1F).rod({x, y, 9}, {x, y + 8, 0}, steel, 1.1F);
    }
    return model;
}

/// One square of deck from north to south.
model_t deck(const crossing_work_t& bridge) {
    model_t model = bridge.way(straight_shape());
    if (bridge.structure == structure_t::NONE) {
        return model;
    }
    const float edge = bridge.half_width;
    model.box({-edge, -HALF_TILE, -2.5F}, {edge, HALF_TILE, -0.1F}, masonry(bridge.structure), 0x908C84);
    model_t side;
    if (bridge.structure == structure_t::STEEL) {
        side = truss(edge + 0.6F);
    } else {
        side.box({edge, -HALF_TILE, -3}, {edge + PARAPET, HALF_TILE, 2.2F}, masonry(bridge.structure), 0xD4CCBC);
    }
    // Only the side at positive x is modelled; its mirror image makes the other.
    return model.add(side).add(side.mirrored());
}

model_t span(const crossing_work_t& bridge) {
    model_t model = deck(bridge);
    if (bridge.structure == structure_t::STONE) {
        const paint_t stone = masonry(bridge.structure);
        // The opening is an ellipse around y = -2, z = -14, with half axes of 14 and 11. At the
        // foot it reaches from y = -16 to 12, where the pillar begins, and its crown touches z =
        // -3, the top of this wall and the underside of the parapet. Change these numbers together
        // with those in pillar() and deck().
        const paint_t arch = [stone](const spot_t& spot) {
            return std::hypot((spot.at.y + 2) / 14, (spot.at.z + 14) / 11) < 1 ? NO_SURFACE : stone(spot);
        };
        const float edge = bridge.half_width + PARAPET;
        model.wall({edge, -HALF_TILE, -14}, {edge, HALF_TILE, -14}, 11, arch);
    }
    return model;
}

/// The wedge between a ramp and level ground, or, `level_top`, between a level deck and a falling hillside.
model_t abutment(const crossing_work_t& bridge, bool level_top) {
    if (bridge.structure == structure_t::NONE) {
        return power_pylon()
            .moved({0, 0, level_top ? -4.0F : 4.0F})
            .rod({0, 0, level_top ? -8.0F : 0}, {0, 0, 5}, 0x98A0A8, 3);
    }
    // Slightly narrower than the parapets, so that the sides of the wedge do not share a plane
    // with their outer faces.
    const float edge = bridge.half_width + PARAPET - 0.1F;
    const float foot = level_top ? -HEIGHT_STEP : 0;
    // Corners are (y, z). With `level_top` the upper edge is level and the lower one falls by
    // HEIGHT_STEP to the south; otherwise the lower edge is level and the upper one rises as the
    // ramp does. The 0.2 keeps it below the deck's surface.
    const outline_t wedge{{-HALF_TILE, -0.2F}, {HALF_TILE, foot - 0.2F}, {HALF_TILE, foot + HEIGHT_STEP - 0.2F}};
    return model_t().prism_x(wedge, -edge, edge, masonry(bridge.structure));
}

/// At the south end of its square, where it leaves room for a way to pass underneath.
model_t pillar(const crossing_work_t& bridge) {
    // bridge_pictures() still adds pictures of this empty model, so the back list has the same
    // length for every bridge.
    if (bridge.structure == structure_t::NONE) {
        return {};
    }
    // Concrete gets a slender column, others a wall as wide as the bridge: 3.75 to each side for
    // the high-speed bridge, against 9 for the stone rail bridge.
    const float edge = bridge.structure == structure_t::CONCRETE ? bridge.half_width / 2 : bridge.half_width + PARAPET;
    return model_t().box({-edge, 12, 0}, {edge, HALF_TILE, HEIGHT_STEP}, masonry(bridge.structure));
}

struct layers_t {
    pictures_t back;
    pictures_t front;

    // Both lists grow by one even if nothing is in front, so equal positions in them belong to the
    // same view.
    void add(const rendering_t& rendering, const std::function<bool(vec3_t)>& is_in_front) {
        back.push_back(rendering.picture);
        front.push_back(rendering.part(is_in_front));
    }
    void add_to(node_t& node) const { node.add(image_list(back)).add(image_list(front)); }
};

layers_t bridge_pictures(const crossing_work_t& bridge, bool snow) {
    const view_t view{snow, bridge.structure == structure_t::NONE ? edge_t::FINE : edge_t::EXACT};
    layers_t layers;
    const auto add = [&](const model_t& model, bool runs_east) {
        // Only the parapet or girder on the east or south side can hide a vehicle. It starts at
        // half_width, 11 for a road, and the cut at 10.7 takes in its inner face with a little to
        // spare.
        layers.add(render(model, view),
                   [&](vec3_t at) { return (runs_east ? at.y : at.x) > bridge.half_width - 0.3F; });
    };
    add(span(bridge), false);
    add(span(bridge).transposed(), true);
    for (const model_t& end :
         {deck(bridge).add(abutment(bridge, true)), deck(bridge).climbing_south().add(abutment(bridge, false))}) {
        // North, south, east, west, first for the level ends and then for the ramps. Odd turns
        // make the way run east, which switches the cut from x to y.
        for (const int turns : {2, 0, 1, 3}) {
            add(end.facing(turns), turns % 2 == 1);
        }
    }
    // Pillars have no front picture, so the back list ends up two longer than the front list.
    layers.back.push_back(picture_of(pillar(bridge)));
    layers.back.push_back(picture_of(pillar(bridge).transposed()));
    return layers;
}

node_t bridge_node(const crossing_work_t& bridge) {
    constexpr int HIGHEST = 7;
    const bool has_pillars = bridge.structure != structure_t::NONE;
    node_t node = named_node("BRDG", bridge.name);
    node.versioned(8).u16(bridge.speed).u32(cents(bridge.price)).u32(cents(bridge.upkeep)).u8(bridge.waytype);
    node.data.u8(has_pillars).u8(bridge.longest).u16(bridge.era.first_month()).u16(bridge.era.end_month());
    node.data.u8(has_pillars).u8(HIGHEST).u8(1);
    bridge_pictures(bridge, false).add_to(node);
    // The pillar's top comes to z = -1, inside the deck's slab, so no gap shows on the icon. The
    // pylons of a power line stand at y = 14 and -14 instead.
    const model_t support =
        has_pillars ? pillar(bridge).moved({0, 0, -HEIGHT_STEP - 1}) : power_pylon().moved({0, 14, 0});
    const model_t sample = span(bridge).add(support).add(support.moved({0, has_pillars ? -TILE : -28, 0}));
    // The table's speed of 1 for the power line means nothing to a player; 0 keeps the number off
    // the icon.
    node.add(tool_skin(bridge.name, sample, has_pillars ? bridge.speed : 0));
    bridge_pictures(bridge, true).add_to(node);
    return node;
}

constexpr float PORTAL_FACE = 11;
constexpr float PORTAL_HEIGHT = 15;

/// A portal facing south in a hillside that rises to the north.
model_t portal(const crossing_work_t& tunnel) {
    const float bore = tunnel.half_width;
    const float edge = bore + 3;
    const paint_t stone = masonry(tunnel.structure);
    const paint_t headwall = [=](const spot_t& spot) -> surface_t {
        // Up to z = 6 only x counts, which gives straight sides; above that an ellipse closes the
        // bore at 6 + 6.5 = 12.5. Below 1 is the hole, from 1 to 1.2 a light ring, beyond it
        // masonry. In the road tunnel, with a bore of 10, x = 9 at the foot is open and x = 11
        // lies in the ring.
        const float from_axis = std::hypot(spot.at.x / bore, std::max(0.0F, spot.at.z - 6) / 6.5F);
        if (!spot.is_upright() || std::abs(spot.normal.y) < 0.5F || from_axis > 1.2F) {
            return stone(spot);
        }
        return from_axis < 1 ? NO_SURFACE : surface_t{0xDCD4C4};
    };
    // Bare rock suits every climate; turf would match the ground of only one.
    const paint_t rubble = speckled(0x8C8474, 0.2F, 1.6F);
    model_t model = tunnel.way(straight_shape());
    model.wall({-edge, PORTAL_FACE, 0}, {edge, PORTAL_FACE, 0}, PORTAL_HEIGHT, headwall);
    model.box({-edge - 0.4F, PORTAL_FACE - 2.5F, PORTAL_HEIGHT - 1},
              {edge + 0.4F, PORTAL_FACE + 0.4F, PORTAL_HEIGHT + 0.6F}, stone, 0xD0C8B8);
    // Closes the bore behind the headwall with unlit darkness. At 13 it is higher than the crown
    // of the opening at 12.5, so nothing shows above it.
    model.wall({-bore, 3, 0}, {bore, 3, 0}, 13, surface_t{0x101014, finish_t::UNLIT});
    model.floor({-edge, -13, PORTAL_HEIGHT - 0.5F}, {edge, PORTAL_FACE - 2}, rubble);

    model_t side;
    side.wall({bore, 3, 0}, {bore, PORTAL_FACE, 0}, 13, surface_t{0x28282C, finish_t::UNLIT});
    side.box({bore + 0.1F, PORTAL_FACE - 2.5F, 0}, {edge, PORTAL_FACE - 0.1F, PORTAL_HEIGHT - 1}, stone);
    side.prism_x({{PORTAL_FACE, 0}, {HALF_TILE, 0}, {HALF_TILE, 1}, {PORTAL_FACE, 6}}, bore + 0.5F, edge, stone);
    // The cover slopes down from the top of the headwall to z = 3.5, but is kept within the
    // square.
    side.face({{edge, -13, PORTAL_HEIGHT - 0.5F},
               {edge, PORTAL_FACE - 2, PORTAL_HEIGHT - 0.5F},
               {std::min(edge + 7, HALF_TILE), PORTAL_FACE - 2, 3.5F}},
              rubble);
    // Fills the upright triangle under the front edge of that slope, which would otherwise be
    // open.
    side.face({{edge, PORTAL_FACE - 2, PORTAL_HEIGHT - 0.5F},
               {std::min(edge + 7, HALF_TILE), PORTAL_FACE - 2, 3.5F},
               {edge, PORTAL_FACE - 2, 3.5F}},
              stone);
    return model.add(side).add(side.mirrored());
}

/// The hillside around the portal, which hides the buried parts; the ground's own picture shows in its place.
model_t hillside(const crossing_work_t& tunnel) {
    const surface_t hill{{}, finish_t::HOLDOUT};
    model_t model;
    model.floor({-TILE, -HALF_TILE}, {-tunnel.half_width - 1, HALF_TILE}, hill);
    model.floor({tunnel.half_width + 1, -HALF_TILE}, {TILE, HALF_TILE}, hill);
    // The half turn below takes this strip to the north of y = 3, just behind the portal's dark
    // back wall. The two strips before it leave the approach uncovered.
    model.floor({-TILE, -3}, {TILE, HALF_TILE}, hill);
    // The last floor is added after the turn, so its coordinates are final: the level hilltop
    // beyond the north edge.
    return model.climbing_south().facing(2).floor({-TILE, -2 * TILE, HEIGHT_STEP}, {TILE, -HALF_TILE}, hill);
}

layers_t portal_pictures(const crossing_work_t& tunnel, bool snow) {
    layers_t layers;
    // South, north, west, east.
    for (const int turns : {0, 2, 3, 1}) {
        layers.add(render(portal(tunnel).add(hillside(tunnel)).facing(turns), {snow}), [&](vec3_t at) {
            const bool faces_viewer = turns < 2;
            // Even turns have the bore's width along x, odd ones along y. There is no lower limit,
            // so the far side of the headwall is also left out of the front up to z = 12.5, the
            // crown of the bore. Portals facing away go into the front picture whole and cover the
            // vehicle.
            const bool is_inside = (turns % 2 == 0 ? at.x : at.y) < tunnel.half_width && at.z < 12.5F;
            return !(faces_viewer && is_inside);
        });
    }
    return layers;
}

node_t tunnel_node(const crossing_work_t& tunnel) {
    node_t node = named_node("TUNL", tunnel.name);
    node.versioned(2).u32(tunnel.speed).u32(cents(tunnel.price)).u32(cents(tunnel.upkeep)).u8(tunnel.waytype);
    node.data.u16(tunnel.era.first_month()).u16(tunnel.era.end_month()).u8(1);
    portal_pictures(tunnel, false).add_to(node);
    // Without the hillside the icon would show the buried parts of the portal.
    node.add(tool_skin(tunnel.name, portal(tunnel).add(hillside(tunnel)), tunnel.speed));
    portal_pictures(tunnel, true).add_to(node);
    return node;
}

} // namespace

nodes_t make_bridges_and_tunnels() {
    nodes_t nodes;
    for (const crossing_work_t& bridge : BRIDGES) {
        nodes.push_back(bridge_node(bridge));
    }
    for (const crossing_work_t& tunnel : TUNNELS) {
        nodes.push_back(tunnel_node(tunnel));
    }
    return nodes;
}
