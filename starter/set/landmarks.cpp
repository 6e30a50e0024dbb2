// Town halls, attractions, monuments and headquarters.
#include "set/architecture.h"
#include "set/building.h"

namespace {

using namespace material;

// For the three town halls. Fields not named here keep their defaults, the entrance among them.
constexpr glazing_t TALL_WINDOWS{.pitch = 5, .height = 5, .storey = 8};
constexpr rgb_t POND = 0x4C90B8;

paint_t copper_roof() {
    return sheet_metal(0x60A088);
}

// Built around the origin and moved to `foot` last, so the heights inside count from the foot. The
// roof grows with the width: a half side of 3.5 gives 9.1. The clock faces get the same half side
// as the walls, which puts them on all of these.
model_t clock_tower(vec3_t foot, float half_side, float height, const paint_t& wall) {
    model_t model =
        hipped({-half_side, -half_side, 0}, {half_side, half_side, height}, half_side * 2.6F, wall, copper_roof());
    return model.add(clock_faces({0, 0, height - 3.5F}, half_side)).moved(foot);
}

// Everything but the basin's height of 2 scales with the radius. At 5, the pedestal widens up to z
// = 4 and the jet narrows from there to 8.
model_t fountain_basin(vec3_t foot, float radius) {
    model_t model;
    // The basin is a solid drum, so the water is a disc laid 0.1 over its top. It is 1.2 narrower,
    // which leaves the rim; the radius must be larger than that.
    model.cylinder({}, {0, 0, 2}, radius, 0xD0C8B8).cylinder({0, 0, 2}, {0, 0, 2.1F}, radius - 1.2F, speckled(POND));
    model.cone({}, {0, 0, radius * 0.8F}, radius * 0.1F, radius * 0.35F, 0xD0C8B8);
    return model.cone({0, 0, radius * 0.8F}, {0, 0, radius * 1.6F}, radius * 0.22F, 0.3F, speckled(0xC8E4F4))
        .moved(foot);
}

// Places one tree on the diagonal and turns it about the origin by quarters, so `distance` is
// measured along both axes.
model_t corner_trees(float distance, float height) {
    model_t model;
    for (int turn = 0; turn < 4; ++turn) {
        model.add(garden_tree({distance, distance, 0}, height).facing(turn));
    }
    return model;
}

model_t village_hall() {
    model_t model =
        plot(paving()).add(hipped({-13, -11, 0}, {13, 6, 17}, 7, facade(plaster(0xF0DCA8), TALL_WINDOWS), tiles()));
    // The tower starts 1 above the walls, where the roof slopes hide its foot, and at y = -2.5,
    // the middle of the hall's depth from -11 to 6.
    model.add(clock_tower({0, -2.5F, 18}, 3.5F, 14, plaster())).add(flag({12, 12, 0}, 16, 0xD03830));
    return model.box({-4, 6, 0}, {4, 9, 1}, 0xD8D4C8).add(garden_tree({-12, 12, 0}, 8));
}

// The forecourt for the two larger town halls and the company tower. Lawns begin at y = 15 and the
// fountain at 17, so buildings added to it have to stay behind that; the city hall's steps come
// closest, at 12.
model_t civic_square() {
    model_t model = plot(paving(), 2, 2);
    for (const float side : {-1.0F, 1.0F}) {
        model.floor({side * 21 - 8, 15}, {side * 21 + 8, 29}, lawn()).add(garden_tree({side * 24, 23, 0}));
        model.add(street_lamp({side * 11, 27, 0}));
    }
    return model.add(fountain_basin({0, 22, 0}, 5));
}

model_t town_hall() {
    const paint_t walls = facade(brick(0xB86848), TALL_WINDOWS);
    model_t model = civic_square().add(gabled({-24, -22, 0}, {24, -2, 18}, 10, walls, slate()));
    // The wings, from -28 to -14 and 14 to 28, overlap the ends of the middle block at -24 and 24,
    // so no gap shows, and come 9 further forward.
    for (const float west : {-28.0F, 14.0F}) {
        model.add(gable_fronted({west, -25, 0}, {west + 14, 7, 18}, 8, walls, slate()));
    }
    // The shaft is 10 wide around y = -1 and ends at 33. The clock tower continues it with the
    // same middle, half side and height, so move or resize both together.
    return model.box({-5, -6, 0}, {5, 4, 33}, facade(stone(), TALL_WINDOWS))
        .add(clock_tower({0, -1, 33}, 5, 9, stone()));
}

model_t city_hall() {
    model_t model = civic_square().add(
        hipped({-29, -27, 0}, {29, 3, 25}, 6, facade(stone(0xE0D8C0), TALL_WINDOWS), copper_roof(), 8));
    // Heights build on each other: steps to 2, columns of 17 to 19, and the gable from 19.
    model.box({-13, 3, 0}, {13, 12, 2}, 0xD8D4C8).add(columns({-10, 9, 2}, {10, 9, 2}, 6, 17));
    model.add(gable_fronted({-12, 3, 19}, {12, 10.5F, 21}, 6, 0xECE4D0, copper_roof()));
    // The ball is centred on the top of the drum, so its upper half is the dome. The lower half
    // disappears in the drum, which is 9 high against a radius of 8. The flag's 47 is the top of
    // the dome, 39 + 8.
    model.cylinder({0, -12, 30}, {0, -12, 39}, 8.5F, 0xE0D8C0).ball({0, -12, 39}, 8, speckled(0x68A890, 0.06F));
    return model.add(flag({0, -12, 47}, 10, 0xD03830));
}

model_t parish_church() {
    const glazing_t lancets{.pitch = 6, .height = 7, .storey = 12};
    model_t model = plot(lawn(), 1, 2).floor({-2, 20}, {2, TILE}, yard(0xC8BC9C));
    // Nave, choir and tower overlap by 1 in y: the choir reaches to -19 where the nave starts at
    // -20, and the tower starts at 12 where the nave ends at 13.
    model.add(gable_fronted({-8, -20, 0}, {8, 13, 14}, 10, facade(stone(), lancets), tiles(0xA04834)));
    model.add(hipped({-5, -27, 0}, {5, -19, 12}, 6, facade(stone(), {entrance_t::NONE, 6, 2, 7, 12}), tiles(0xA04834)));
    model.box({-5, 12, 0}, {5, 22, 25}, facade(stone(), lancets))
        .add(hipped({-5, 12, 25}, {5, 22, 33}, 20, stone(), slate()));
    // The clock faces take the tower's middle, y = 17 between 12 and 22, and its half side of 5.
    return model.add(clock_faces({0, 17, 29}, 5)).add(garden_tree({-11, 26, 0})).add(garden_tree({12, -26, 0}));
}

model_t town_park() {
    model_t model = plot(lawn(), 2, 2);
    model.floor({-2, -TILE}, {2, TILE}, yard(0xD0C4A0)).floor({-TILE, -2}, {TILE, 2}, yard(0xD0C4A0));
    // The water is 1 smaller all round than the bank and 0.2 higher, so it covers the bank except
    // for a rim.
    model.ellipsoid({17, 16, 0}, {12, 10, 0.2F}, 0xB8AC88)
        .ellipsoid({17, 16, 0.2F}, {11, 9, 0.2F}, speckled(POND, 0.06F));
    model.cylinder({}, {0, 0, 1.5F}, 7, 0xD8D0C0).cone({0, 0, 8}, {0, 0, 13}, 7.5F, 0.3F, copper_roof());
    // Turns of 0 and 2 give a row of two columns at y = 4 and one at -4. They start at 1, inside
    // the platform of 1.5, and end at 8, where the roof begins.
    for (int turn = 0; turn < 2; ++turn) {
        model.add(columns({-4, 4, 1}, {4, 4, 1}, 2, 7).facing(turn * 2));
    }
    for (const auto [x, y] : {point_t{-24, -24}, {-12, -20}, {-23, -10}, {12, -24}, {24, -13}, {-24, 22}, {-11, 25}}) {
        // The height comes from the tree's position, so the trees differ but do not change between
        // builds.
        model.add(garden_tree({x, y, 0}, 13 + 5 * scatter(int(x), int(y))));
    }
    return model.add(hedge({-28, 6, 0}, {-10, 6, 0})).add(street_lamp({4, 27, 0})).add(street_lamp({27, -4, 0}));
}

model_t stadium() {
    // Lines use the distances from the middle, so a single test serves both halves: the halfway
    // line, a border 1 wide and a circle between 3.6 and 4.4. The spot (2.4, 3.2) is 4 from the
    // middle and so on the circle. The mown stripes, 4 wide, use x with its sign.
    const paint_t pitch = [](const spot_t& spot) {
        const float x = std::abs(spot.at.x);
        const float y = std::abs(spot.at.y);
        const bool is_line = x < 0.4F || x > 20 || y > 13 || std::abs(std::hypot(x, y) - 4) < 0.4F;
        return surface_t{is_line ? 0xE8F0E0 : wrap(spot.at.x, 8) < 4 ? 0x58A040 : 0x4C9038};
    };
    // Upright faces are bare wall; sloping ones are filled with spectators. Grey is listed twice
    // to come up more often. The index relies on grain() staying below 1, as 1 would give 5, past
    // the end.
    const paint_t crowd = [](const spot_t& spot) {
        constexpr rgb_t COATS[] = {0xC84038, 0xE8E4DC, 0x4060A8, 0x888C90, 0x888C90};
        return surface_t{spot.is_upright() ? 0xC0BCB4 : COATS[int(grain(spot.at, 1.2F) * 5)]};
    };
    // One long stand, one end stand and two floodlights. Added again after a half turn, they make
    // the full ring with a light near each corner. The stands start at 17 and 23, outside the
    // pitch of 21 by 14.
    model_t half;
    half.prism_x({{17, 0}, {29, 0}, {29, 10}, {17, 1.5F}}, -23, 23, crowd)
        .prism_y({{23, 0}, {30, 0}, {30, 6}, {23, 1.5F}}, -16, 16, crowd);
    for (const float x : {-27.0F, 27.0F}) {
        half.rod({x, 24, 0}, {x, 24, 24}, 0x989CA0, 1.2F)
            .box({x - 1.5F, 22.5F, 24}, {x + 1.5F, 25.5F, 26.5F}, lamp(LAMP_WHITE));
    }
    return plot(paving(), 2, 2).floor({-21, -14}, {21, 14}, pitch).add(half).add(half.facing(2));
}

model_t castle() {
    const paint_t rubble = stone(0xB0AC9C);
    // Cuts gaps 2 wide out of every 4 units in the top 2 of the wall by giving no surface there.
    // On the parapet of 3 the lowest 1 stays whole.
    const paint_t battlements = [rubble](const spot_t& spot) {
        return spot.v > spot.height - 2 && wrap(spot.u, 4) < 2 ? NO_SURFACE : rubble(spot);
    };
    // One wall and the tower at one of its ends. Four quarter turns close the ring without
    // doubling a tower.
    model_t side;
    side.box({-22, 20, 0}, {22, 23, 10}, rubble).wall({-22, 23, 10}, {22, 23, 10}, 3, battlements);
    side.cylinder({22, 22, 0}, {22, 22, 19}, 5, rubble).cone({22, 22, 19}, {22, 22, 29}, 6, 0.2F, speckled(0xB05038));
    model_t model = plot(lawn(), 2, 2).floor({-21, -21}, {21, 21}, yard()).floor({-3, 21}, {3, TILE}, yard());
    for (int turn = 0; turn < 4; ++turn) {
        model.add(side.facing(turn));
    }
    // The gatehouse runs from y = 18 to 26 and so straddles the south wall between 20 and 23, in
    // line with the path.
    model.add(hipped({-7, 18, 0}, {7, 26, 15}, 5, facade(rubble, {entrance_t::GATE, 6, 1, 3, 14}), tiles()));
    model.add(hipped({-13, -14, 0}, {3, 2, 33}, 10, facade(rubble, {entrance_t::DOOR, 5, 1, 3, 8}), tiles()));
    return model.add(flag({-5, -6, 42}, 9, 0xE8C030));
}

// Frames in a quarter turn. As there are four sails, the picture after a quarter turn equals the
// first, so the cycle closes. The node's `phases` and the angle in windmill() must both use this
// number.
constexpr int WINDMILL_PHASES = 6;

model_t windmill(int layout, int phase) {
    model_t model;
    model.cone({}, {0, 0, 22}, 7, 4.4F, speckled(0xB86C4C)).ball({0, 0, 22}, 4.6F, speckled(0x684830));
    model.box({-1.2F, 5, 0}, {1.2F, 7.1F, 4.5F}, 0x583828).box({-1, 4, 11}, {1, 5.9F, 14}, lamp(LAMP_WINDOW));
    // The hub is at y = 7.5, in front of the door at 7.1, so the sails pass clear of the building.
    const vec3_t hub{0, 7.5F, 22};
    for (int sail = 0; sail < 4; ++sail) {
        // Each phase adds 15 degrees: sail 1 in phase 3 stands at 90 * 1.5 = 135. The conversion
        // to float keeps the division from dropping to 0.
        const float angle = radians(90 * (float(sail) + float(phase) / WINDMILL_PHASES));
        const vec3_t out{std::cos(angle), 0, std::sin(angle)};
        // A quarter turn of `out`, 3.2 long, so that the cloth lies on one side of its spar, from
        // 4 to 15 along it.
        const vec3_t across{-out.z * 3.2F, 0, out.x * 3.2F};
        model.face({hub + out * 4, hub + out * 15, hub + out * 15 + across, hub + out * 4 + across},
                   surface_t{0xF8F4E8, finish_t::UNLIT});
        model.rod(hub, hub + out * 15, 0x583828);
    }
    return model.add(plot(lawn())).floor({-1.5F, 6}, {1.5F, HALF_TILE}, yard()).facing(layout);
}

model_t standing_stones() {
    const paint_t rock = speckled(0xA8A8A0, 0.18F, 1.5F);
    model_t model = plot(lawn()).box({-2.5F, -1.5F, 0}, {2.5F, 1.5F, 2}, rock);
    for (int i = 0; i < 6; ++i) {
        model_t gate;
        gate.box({-3.6F, 10, 0}, {-1.2F, 12, 7}, rock).box({1.2F, 10, 0}, {3.6F, 12, i % 3 ? 7.0F : 4.0F}, rock);
        // Gates 0 and 3, opposite each other, are ruins with one stone of 4 and no lintel. For the
        // others the lintel rests at 7, the height of both stones.
        model.add((i % 3 ? gate.box({-4, 9.8F, 7}, {4, 12.2F, 9}, rock) : gate).turned(60 * float(i) + 15));
    }
    return model;
}

// The platform is 1 high, so what obelisk() and statue() put on it starts at z = 1.
model_t monument_square() {
    return plot(paving()).box({-7, -7, 0}, {7, 7, 1}, 0xD0C8B8).add(corner_trees(12, 7));
}

model_t obelisk() {
    model_t model = monument_square().box({-4, -4, 1}, {4, 4, 5}, stone());
    // One face and its gilded tip. At every height x reaches as far as y, so the four turned
    // copies meet at the edges and close at the point, 35 up.
    model_t side;
    side.face({{-2.6F, 2.6F, 5}, {2.6F, 2.6F, 5}, {1.6F, 1.6F, 31}, {-1.6F, 1.6F, 31}}, plaster(0xE0D4B8));
    side.face({{-1.6F, 1.6F, 31}, {1.6F, 1.6F, 31}, {0, 0, 35}}, 0xE8C040);
    return model.add(side).add(side.facing(1)).add(side.facing(2)).add(side.facing(3));
}

model_t fountain() {
    return plot(paving()).add(fountain_basin({}, 9.5F)).add(corner_trees(12.5F, 7));
}

model_t statue() {
    const rgb_t bronze = 0x589078;
    model_t model =
        monument_square().box({-3, -3, 1}, {3, 3, 10}, stone()).box({-3.6F, -3.6F, 10}, {3.6F, 3.6F, 11}, 0xD8D0C0);
    return model.cone({0, 0, 11}, {0, 0, 20}, 2.2F, 1.4F, bronze)
        .ball({0, 0, 21.5F}, 1.3F, bronze)
        .rod({0, 0, 19}, {-2, 3, 24}, bronze, 1.2F);
}

model_t company_office() {
    model_t model = plot(paving()).add(hipped({-12, -10, 0}, {12, 7, 13}, 6, facade(brick()), company_roof()));
    return model.add(flag({11, 12, 0}, 18, owner_second())).add(garden_tree({-11, 12, 0}, 8));
}

model_t company_house() {
    model_t model =
        plot(paving()).add(hipped({-14, -12, 0}, {14, 8, 25}, 6, facade(stone(0xE0D8C0)), company_roof(), 6));
    model.add(columns({-5, 12, 0}, {5, 12, 0}, 3, 7)).box({-7, 8, 7}, {7, 13, 8.5F}, owner_first());
    return model.add(flag({0, -2, 31}, 11, owner_second()));
}

model_t company_tower() {
    model_t model = civic_square().add(flat_roofed({-27, -27, 0}, {27, 8, 13}, facade(concrete(), OFFICE_GLAZING)));
    model.add(flat_roofed({-12, -21, 13}, {12, 2, 68}, facade(plaster(), OFFICE_GLAZING)));
    // Two slabs cross through the tower and stand 1 out from its walls, one at front and back, the
    // other at the sides. Their tops differ, 73 and 71, so they do not coincide; the flag stands
    // on the higher.
    model.box({-4, -22, 13}, {4, 3, 73}, owner_first()).box({-13, -12, 13}, {13, -7, 71}, owner_first());
    return model.add(flag({0, -9, 73}, 12, owner_second()));
}

/// The piers under a depot on an elevated monorail.
model_t monorail_foundation() {
    // The deck starts at 14, the height of the piers below it.
    model_t model = plot(paving()).box({-15, -15, 14}, {15, 15, 16}, concrete());
    for (int turn = 0; turn < 4; ++turn) {
        model.add(model_t().box({10, 10, 0}, {13, 13, 14}, concrete()).facing(turn));
    }
    return model;
}

struct landmark_t {
    const char* name;
    building_kind_t kind;
    int level;
    // Citizens for town halls and city attractions, the stage for headquarters, 0 where neither
    // applies.
    int extra;
    // Width and depth in tiles must match the size that the model passes to plot().
    int width;
    int depth;
    model_t (*model)();
};

using enum building_kind_t;

// clang-format off
const landmark_t LANDMARKS[] = {
    // name             kind             level citizens or stage, size
    {"Village Hall",    TOWN_HALL,       6,  0,     1, 1, village_hall},
    {"Town Hall",       TOWN_HALL,       12, 2500,  2, 2, town_hall},
    {"City Hall",       TOWN_HALL,       24, 10000, 2, 2, city_hall},
    {"Parish Church",   CITY_ATTRACTION, 16, 600,   1, 2, parish_church},
    {"Town Park",       CITY_ATTRACTION, 12, 2000,  2, 2, town_park},
    {"Stadium",         CITY_ATTRACTION, 40, 6000,  2, 2, stadium},
    {"Castle",          LAND_ATTRACTION, 36, 0,     2, 2, castle},
    {"Standing Stones", LAND_ATTRACTION, 28, 0,     1, 1, standing_stones},
    {"Obelisk",         MONUMENT,        8,  0,     1, 1, obelisk},
    {"Fountain",        MONUMENT,        8,  0,     1, 1, fountain},
    {"Statue",          MONUMENT,        8,  0,     1, 1, statue},
    {"Company Office",  HEADQUARTERS,    2,  0,     1, 1, company_office},
    {"Company House",   HEADQUARTERS,    4,  1,     1, 1, company_house},
    {"Company Tower",   HEADQUARTERS,    5,  2,     2, 2, company_tower},
    {"MonorailGround",  FOUNDATION,      0,  0,     1, 1, monorail_foundation},
};
// clang-format on

} // namespace

// The windmill comes first and outside the table, because its model takes a layout and a phase,
// while a row holds a function without parameters. The others are built once each and handed to
// in_turns().
nodes_t make_landmarks() {
    nodes_t nodes{building_node(
        {.name = "Windmill", .kind = LAND_ATTRACTION, .level = 28, .phases = WINDMILL_PHASES, .model = windmill})};
    for (const landmark_t& landmark : LANDMARKS) {
        nodes.push_back(building_node({.name = landmark.name,
                                       .kind = landmark.kind,
                                       .level = landmark.level,
                                       .extra = landmark.extra,
                                       .width = landmark.width,
                                       .depth = landmark.depth,
                                       .model = in_turns(landmark.model())}));
    }
    return nodes;
}
