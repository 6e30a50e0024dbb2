/*
 * Builds the models of the industries, four shops and a wind turbine out of simple solids, with z
 * rising from the ground. Apart from oil_rig, which stands on its own legs, the models begin with
 * a plot and then add buildings, stacks and heaps to it. Local helpers such as lattice_tower and
 * fir shape a piece around the origin and move it to its foot last. Positions are plain numbers,
 * so a part that rests on or feeds another matches it by value alone, and both have to change
 * together.
 */
#include "set/factory_models.h"

#include "set/architecture.h"

using namespace material;

namespace {

// The heaps of the mine, the power plant and the steel mill share this colour, so a change shows
// on all three.
constexpr rgb_t COAL = 0x34343C;
constexpr rgb_t ORE = 0xA85838;
constexpr rgb_t SILVER = 0xD0D4D8;

paint_t works_brick() {
    return facade(brick(0xA45C44), WORKS_GLAZING);
}

/// A tapering tower of four legs with cross braces.
model_t lattice_tower(vec3_t foot, float base, float top, float height, rgb_t colour) {
    // `base` and `top` are half the tower's width at the foot and at the head. The side built here
    // holds one leg, at positive x and y, and the bracing of the face next to it.
    constexpr int PANELS = 4;
    model_t side;
    side.rod({base, base, 0}, {top, top, height}, colour, 1.2F);
    for (int i = 0; i < PANELS; ++i) {
        // Half-widths at the lower and upper end of the panel, so that the braces stay on the
        // slanting legs. With base 5, top 3 and height 34, the first brace runs from {5, 5, 0} to
        // {-4.5, 4.5, 8.5}.
        const float lower = std::lerp(base, top, float(i) / PANELS);
        const float upper = std::lerp(base, top, float(i + 1) / PANELS);
        const float z = height * float(i + 1) / PANELS;
        side.rod({lower, lower, z - height / PANELS}, {-upper, upper, z}, colour, 0.8F)
            .rod({upper, upper, z}, {-upper, upper, z}, colour, 0.8F);
    }
    // Turning the side works about the origin, so the move to the foot has to come after all four
    // copies are together.
    return model_t().add(side).add(side.facing(1)).add(side.facing(2)).add(side.facing(3)).moved(foot);
}

// The post under the middle starts at z 0, so it fits only where the ground is at that level. From
// {-10, 16, 8} to {13, 14, 16} it stands at {1.5, 15} and is 12 high.
model_t conveyor(vec3_t from, vec3_t to) {
    const vec3_t middle = (from + to) * 0.5F;
    return model_t().rod(from, to, 0x788088, 3).rod({middle.x, middle.y, 0}, middle, 0x585C60, 1.2F);
}

model_t fir(vec3_t foot, float height) {
    model_t model;
    // Each tier is 0.38 of the height, more than the distance between tiers, so they overlap, and
    // the last one ends at 0.62 + 0.38, exactly the full height.
    for (const float z : {0.15F, 0.4F, 0.62F}) {
        model.cone({0, 0, z * height}, {0, 0, (z + 0.38F) * height}, (1 - z) * height * 0.27F, 0.2F, foliage(0x346438));
    }
    // The trunk is 4 high whatever the tree, while the lowest tier begins at 0.15 of the height. A
    // tree taller than about 26.6 would show a gap between them.
    return model.rod({}, {0, 0, 4}, 0x584028, 1.4F).moved(foot);
}

// The stack is 4 high, and sawmill sets one at z 4 on top of another, so the two numbers go
// together.
model_t plank_stack(vec3_t foot) {
    return model_t().box({-2.5F, -5, 0}, {2.5F, 5, 4}, boards(0xE0C080), ribbed(0xE8CC90)).moved(foot);
}

model_t pump_jack(vec3_t foot) {
    model_t model;
    model.box({-2, -7, 0}, {2, 7, 1}, concrete())
        .rod({0, -2, 1}, {0, 0, 10}, 0x404448, 1.3F)
        .rod({0, 2, 1}, {0, 0, 10}, 0x404448, 1.3F);
    // The middle of the beam is {0, 0, 10}, just where the two legs meet, so it rests on them as
    // on a pivot.
    model.rod({0, -6, 8.5F}, {0, 6, 11.5F}, 0xE8A820, 1.8F).ellipsoid({0, 6.5F, 11}, {0.9F, 1.4F, 3}, 0xD04028);
    // The thin rod ends at z 9, inside the head, which reaches down to about z 8.
    return model.rod({0, 7, 1}, {0, 7, 9}, 0x303030, 0.8F)
        .cylinder({-1, -5.5F, 4}, {1, -5.5F, 4}, 2.5F, 0x404448)
        .moved(foot);
}

} // namespace

model_t coal_mine() {
    model_t model = plot(yard(0x787068), 2, 2).add(lattice_tower({-14, -4, 0}, 5, 3, 34, 0xA83828));
    model.box({-18, -8, 34}, {-10, 0, 35}, 0x584848).rod({-14, -4, 33}, {-14, -22, 8}, 0xA83828, 1.6F);
    // The wheels have radius 3.8 around z 38.5, so they dip to 34.7, slightly into the platform
    // whose top is at 35.
    for (const float x : {-16.0F, -12.5F}) {
        model.cylinder({x, -4, 38.5F}, {x + 0.6F, -4, 38.5F}, 3.8F, 0x484C54);
    }
    model.add(gabled({-27, -28, 0}, {-1, -16, 10}, 5, works_brick(), slate()));
    model.add(gable_fronted({-26, 9, 0}, {-10, 27, 16}, 5, works_brick(), sheet_metal()));
    // The conveyor leaves the wall of the gabled building at x -10 and ends above the first heap,
    // 2 short of its centre.
    return model.add(heap({15, 14, 0}, 14, 13, COAL))
        .add(heap({17, -16, 0}, 11, 9, COAL))
        .add(conveyor({-10, 16, 8}, {13, 14, 16}));
}

model_t ore_mine() {
    model_t model = plot(yard(0xB08C68), 2, 2);
    // Terraces 6 high. A step ends at radius 17 and the next starts at 14.5, which leaves a ledge
    // 2.5 wide.
    for (const float step : {0.0F, 1.0F, 2.0F}) {
        model.cone({-11, -11, step * 6}, {-11, -11, step * 6 + 6}, 20 - step * 5.5F, 17 - step * 5.5F,
                   speckled(mix(ORE, 0x988470, step / 3), 0.2F, 1.5F));
    }
    model.box({-15, 2, 0}, {-7, 11, 8}, facade(boards(), {entrance_t::GATE, 99}));
    // Equal half-widths give upright legs. The tower's height of 10 is also the floor of the house
    // on top, which overhangs the legs by 2 on all sides.
    model.add(lattice_tower({19, -14, 0}, 4, 4, 10, 0x586068))
        .add(gabled({13, -20, 10}, {25, -8, 21}, 4, sheet_metal(0xC8A838), sheet_metal()));
    model.add(conveyor({-2, -12, 13}, {14, -14, 19}))
        .add(heap({17, 16, 0}, 12, 10, ORE))
        .add(conveyor({19, -8, 12}, {17, 14, 13}));
    return model.add(gabled({-27, 18, 0}, {-11, 28, 7}, 4, facade(boards()), sheet_metal(0x9C6C54)));
}

model_t coal_power_plant() {
    model_t model = plot(yard(0x949088), 2, 2);
    constexpr float RADII[] = {13, 10.5F, 8.6F, 8, 8.6F};
    // Each cone joins two neighbouring radii, hence the start at 1: five radii make four rings of
    // 9, and the waist is at the fourth radius.
    for (size_t i = 1; i < std::size(RADII); ++i) {
        model.cone({-16, -16, float(i - 1) * 9}, {-16, -16, float(i) * 9}, RADII[i - 1], RADII[i], concrete());
    }
    // A thin dark disc on the rim passes for the opening. Its z of 36 is four rings of 9, so
    // another entry in RADII would mean raising it.
    model.cylinder({-16, -16, 36}, {-16, -16, 36.1F}, 7.6F, surface_t{0x585C60, finish_t::UNLIT});
    model.add(flat_roofed({-27, 5, 0}, {7, 27, 19}, facade(brick(0xA45C44), {entrance_t::GATE, 5, 2, 13, 18})));
    model.add(smokestack(POWER_PLANT_STACK, 2.6F, banded(0xE8E4DC, 0xC84030, 9)));
    return model.add(heap({20, 18, 0}, 9, 8, COAL))
        .add(conveyor({20, 14, 4}, {7, 10, 16}))
        .add(lattice_tower({24, -2, 0}, 2.5F, 0.5F, 18, 0x98A0A8));
}

model_t steel_mill() {
    const paint_t rusty = speckled(0x705850, 0.15F, 2);
    model_t model = plot(yard(0x807870), 2, 2)
                        .add(gabled({-28, 9, 0}, {14, 28, 13}, 6, facade(sheet_metal(0x607080), WORKS_GLAZING),
                                    sheet_metal(0x885C48)));
    model.cylinder({-16, -14, 0}, {-16, -14, 8}, 7.2F, banded(rusty, surface_t{0xFF8820, finish_t::UNLIT}, 2.7F));
    // The frame starts at z 30, below the furnace top at 34. There the cone's radius is about 4.6,
    // while the legs stand 5.7 from the axis, so they show outside it.
    model.cone({-16, -14, 8}, {-16, -14, 34}, 8, 4, rusty).add(lattice_tower({-16, -14, 30}, 4, 3, 12, 0x484C54));
    for (const float y : {-24.0F, -14.0F, -4.0F}) {
        // The ball has the cylinder's radius and is centred on its end, which gives a round top at
        // z 28.
        model.cylinder({2, y, 0}, {2, y, 24}, 4, 0x98A0A8).ball({2, y, 24}, 4, 0x98A0A8);
    }
    // The pipe runs from the frame around the furnace top down to z 28, the top of the middle
    // dome.
    model.rod({-16, -14, 40}, {2, -14, 28}, rusty, 3).add(smokestack(STEEL_MILL_STACK, 2.4F, brick(0x885040)));
    return model.add(heap({23, 4, 0}, 7, 6, ORE)).add(heap({23, 21, 0}, 7, 6, COAL));
}

model_t machine_works() {
    model_t model =
        plot(yard(), 2, 2).add(saw_roofed({-28, -28, 0}, {8, 8, 12}, 4, works_brick(), sheet_metal(0x6880A0)));
    model.add(flat_roofed({-28, 10, 0}, {-4, 26, 19}, facade(brick(0xA45C44))))
        .add(smokestack(WORKS_STACK, 2, brick()));
    // Two pairs of slanting legs meet at y 19 and z 15, inside the beam that is added next.
    for (const float x : {4.0F, 27.0F}) {
        model.rod({x, 14, 0}, {x, 19, 15}, 0xE8B020, 1.5F).rod({x, 24, 0}, {x, 19, 15}, 0xE8B020, 1.5F);
    }
    return model.box({3, 18, 14}, {28, 20, 16}, 0xE8B020)
        .add(crates({12, 19, 0}))
        .add(crates({20, 23, 0}))
        .add(crates({21, 2, 0}));
}

model_t logging_camp() {
    model_t model = plot(speckled(0x788448, 0.14F), 2, 2).floor({-8, 0}, {28, 30}, yard(0xA08860));
    for (int i = 0; i < 14; ++i) {
        // Seven trees stand along the back and seven along the west side, 8.5 apart from -26 to
        // 25.
        const float along = float(i % 7) * 8.5F - 26;
        // Scatter moves a tree at most to -16. A fir 26 high has a radius just under 6 there, so
        // it barely clears the cabin's back wall at y -10.
        const float back = -25 + 9 * scatter(i);
        model.add(fir(i < 7 ? vec3_t{along, back, 0} : vec3_t{back, along, 0}, 18 + 8 * scatter(i, 1)));
    }
    model.add(gabled({-6, -10, 0}, {10, 0, 6}, 4, facade(boards(0x886038)), tiles(0x687058)));
    return model.add(log_pile({2, 18, 0}, 8)).add(log_pile({12, 19, 0}, 8)).add(log_pile({22, 12, 0}, 8));
}

model_t sawmill() {
    model_t model =
        plot(yard(0xC0A878), 2, 2)
            .add(gabled({-28, -22, 0}, {8, -2, 11}, 7, facade(boards(0xA05038), WORKS_GLAZING), sheet_metal()));
    // machine_works, sawmill and food_factory share the point WORKS_STACK, so all three layouts
    // have to keep the ground around {16, -16} free, and moving it moves the three chimneys.
    model.add(smokestack(WORKS_STACK, 1.3F, 0x585858))
        .add(heap({22, -3, 0}, 7, 7, 0xE8CC88))
        .add(conveyor({8, -6, 6}, {21, -3, 10}));
    model.add(log_pile({-23, 16, 0}, 10)).add(log_pile({-13, 16, 0}, 10));
    return model.add(plank_stack({4, 20, 0}))
        .add(plank_stack({13, 20, 0}))
        .add(plank_stack({22, 20, 0}))
        .add(plank_stack({13, 20, 4}));
}

model_t grain_farm() {
    model_t model = plot(lawn(), 2, 2).floor({-12, -8}, {26, TILE}, yard(0xB8A47C));
    model.add(gable_fronted({-8, -28, 0}, {12, -5, 11}, 9, facade(boards(0xB04030), {entrance_t::GATE, 99}),
                            sheet_metal(0x78808C)));
    model.add(gabled({-29, 3, 0}, {-10, 17, 12}, 7, facade(plaster()), tiles())).add(chimney({-24, 10, 22}));
    for (const float y : {-22.0F, -11.0F}) {
        // The ball is 0.1 narrower than the silo, so its lower half stays hidden inside the banded
        // wall.
        model.cylinder({21, y, 0}, {21, y, 21}, 4.5F, banded(SILVER, 0xB8BCC4, 2)).ball({21, y, 21}, 4.4F, SILVER);
    }
    for (const auto [x, y] : {point_t{19, 12}, {13, 21}, {21, 23}}) {
        // The bales lie on their sides: the axis is as high as the radius, 2.3, so they just touch
        // the ground.
        model.cylinder({x, y - 2, 2.3F}, {x, y + 2, 2.3F}, 2.3F, speckled(0xE0C060));
    }
    return model.add(garden_tree({-22, -16, 0}, 17)).add(garden_tree({-22, 26, 0}));
}

model_t food_factory() {
    model_t model =
        plot(yard(0xA8A498), 2, 2)
            .add(flat_roofed({-27, 2, 0}, {20, 24, 17}, facade(plaster(0xF0DCA0), WORKS_GLAZING), 0xC84838));
    for (const float x : {-22.0F, -11.0F, 0.0F}) {
        model.add(tank({x, -16, 0}, 5.5F, 33, plaster(0xF0ECE0)));
    }
    // This gallery runs across the tops of the three tanks, whose height of 33 and x positions it
    // has to follow.
    model.add(gabled({-25, -19, 34}, {3, -13, 38}, 2, sheet_metal(), tiles()))
        .add(smokestack(WORKS_STACK, 1.8F, brick()));
    // The conveyor comes down from the tanks to z 19, 2 above the flat roof at 17.
    return model.add(conveyor({-4, -12, 30}, {-4, 6, 19})).add(crates({26, 14, 0}));
}

model_t oil_well() {
    model_t model = plot(yard(0xA09070), 2, 2).ellipsoid({-4, 2, 0}, {8, 6, 0.2F}, 0x484038);
    model.add(lattice_tower({-15, -15, 0}, 7, 1.5F, 44, 0x50545C))
        .box({-17.5F, -17.5F, 44}, {-12.5F, -12.5F, 46}, 0xD04028);
    return model.add(pump_jack({-18, 17, 0})).add(pump_jack({14, 16, 0})).add(tank({18, -17, 0}, 8, 10, 0x586068));
}

model_t oil_rig() {
    // One leg with its brace is modelled and turned to the four sides. The legs carry a deck from
    // z 12 to 15, so whatever stands on the deck starts at 15.
    model_t model;
    for (int turn = 0; turn < 4; ++turn) {
        model.add(model_t()
                      .cylinder({16, 16, 0}, {16, 16, 12}, 3, 0xE8A020)
                      .rod({16, 16, 2}, {-16, 16, 12}, 0xC88818, 1.4F)
                      .facing(turn));
    }
    model.box({-22, -22, 12}, {22, 22, 15}, 0x687078, yard(0x909498))
        .add(lattice_tower({-9, -9, 15}, 6, 1.5F, 36, 0xD04028));
    model.add(flat_roofed({-20, 6, 15}, {0, 20, 27}, facade(plaster(), {entrance_t::NONE})))
        .add(tank({12, -13, 15}, 5, 7, SILVER));
    return model.cylinder({13, 12, 15}, {13, 12, 18}, 8, 0x408058).cylinder({13, 12, 18}, {13, 12, 18.1F}, 3, 0xF0E070);
}

model_t refinery() {
    model_t model =
        plot(yard(0xA0A09C), 2, 2).add(tank({-18, 18, 0}, 10, 11, 0xECECE8)).add(tank({5, 21, 0}, 8, 9, 0xECECE8));
    // The pairs hold an x and a height, not a point on the ground.
    for (const auto [x, height] : {point_t{-23, 42}, {-13, 33}, {-3, 26}}) {
        model.add(tank({x, -17, 0}, 3.2F, height, banded(SILVER, 0xA0A8B0, 4)));
        // Ring and pipe follow the column's height: for 42 the ring is at z 29.4 and the pipe
        // starts at 25.2. It ends at y -5 and z 5, on the main pipe added below.
        model.cylinder({x, -17, height * 0.7F}, {x, -17, height * 0.7F + 1}, 4.5F, 0xE0B028)
            .rod({x, -13, height * 0.6F}, {x, -5, 5}, 0x889098, 1.2F);
    }
    model.rod({-26, -5, 5}, {24, -5, 5}, 0xC8A030, 1.6F).rod({-26, -2, 4}, {24, -2, 4}, 0x889098, 1.6F);
    // At z 4, where the foot ends, the ball is about 5.2 in radius, wider than the foot's 4, so
    // the edge of the foot is hidden.
    model.ball({23, 8, 7}, 6, SILVER).cylinder({23, 8, 0}, {23, 8, 4}, 4, 0x687078);
    model.add(smokestack(REFINERY_FLARE, 1, banded(0xE8E4DC, 0xC84030, 6)));
    // The flame starts at the same constant as the stack's mouth, so the two cannot drift apart.
    return model.cone(REFINERY_FLARE, REFINERY_FLARE + vec3_t{0, 0, 5}, 1.4F, 0.2F, lamp(LAMP_YELLOW));
}

model_t department_store() {
    model_t model =
        plot(paving()).add(flat_roofed({-14, -14, 0}, {14, 12, 25}, facade(stone(0xE8D4B0), OFFICE_GLAZING), 0x883050));
    // The dome reaches z 33.4, so the flag's foot at 33 is sunk into it.
    model.cylinder({8, 6, 25}, {8, 6, 29}, 4.5F, 0xE8D4B0)
        .ball({8, 6, 29}, 4.4F, 0xE0B838)
        .add(flag({8, 6, 33}, 8, 0xB03060));
    return model.add(awning(-13, 13, 12, 0xB03060));
}

model_t builders_yard() {
    model_t model =
        plot(yard(0xB8A888))
            .add(gabled({-14, -14, 0}, {14, -3, 9}, 4, facade(sheet_metal(0x508860), WORKS_GLAZING), sheet_metal()));
    model.add(plank_stack({-11, 8, 0})).add(plank_stack({-4, 8, 0})).add(heap({8, 9, 0}, 5, 4, 0xD8C080));
    // The jib lies at z 26, the height of the mast, and crosses it off centre to give one short
    // and one long arm.
    return model.add(lattice_tower({11, 0, 0}, 1.2F, 1.2F, 26, 0xE8B020))
        .rod({14, -2, 26}, {-8, 10, 26}, 0xE8B020, 1.5F);
}

model_t market_hall() {
    model_t model = plot(paving()).box({-11, -14, 0}, {11, 6, 9}, facade(brick(0xC08858), WORKS_GLAZING));
    // The roof repeats the footprint of the hall and starts at its wall height, 9.
    model.add(barrel_roof({-11, -14, 9}, {11, 6, 18}, sheet_metal(0x60A088), striped(lamp(LAMP_WINDOW), 0xE0E0D8, 2)));
    for (const auto& [x, colour] : {std::pair{-13.0F, 0xD03830}, {6.0F, 0x389048}}) {
        model.box({x + 1, 11, 0}, {x + 6, 13, 2.5F}, boards(), speckled(0xE09028, 0.4F))
            .add(awning(x, x + 7, 10, colour));
    }
    return model;
}

model_t filling_station() {
    model_t model = plot(yard(0x88888C))
                        .add(flat_roofed({-14, -14, 0}, {6, -4, 7}, facade(plaster(), {entrance_t::SHOP}), 0xD03828));
    for (const float x : {-7.0F, 3.0F}) {
        model.box({x - 1, 7, 0}, {x + 1, 9, 4}, 0xD03828, 0xF0F0F0).rod({x, 6, 0}, {x, 6, 10}, SILVER, 1.2F);
    }
    // The canopy's underside is at z 10, where the two poles end.
    model.box({-11, 1, 10}, {7, 9, 11.6F}, 0xD03828, 0xF0ECE4);
    return model.rod({12, 12, 0}, {12, 12, 15}, SILVER, 1.2F).ball({12, 12, 16}, 2.4F, lamp(LAMP_YELLOW));
}

model_t wind_turbine(int phase) {
    const vec3_t hub{0, 3.5F, 42};
    model_t model = plot(lawn()).cylinder({}, {0, 0, 1}, 4, concrete()).cone({}, {0, 0, 42}, 1.8F, 1, 0xF0F0F0);
    model.ellipsoid({0, 0, 42}, {1.6F, 4, 1.6F}, 0xF0F0F0);
    for (int blade = 0; blade < 3; ++blade) {
        // Three blades look the same after a third of a turn, so the phases divide 120 degrees
        // into steps of 20 and phase TURBINE_PHASES would repeat phase 0. Phase 3 puts the blades
        // at 60, 180 and 300 degrees.
        const float angle = radians(120 * (float(blade) + float(phase) / TURBINE_PHASES));
        model.cone(hub, hub + vec3_t{std::cos(angle), 0, std::sin(angle) * 1.1F} * 17, 1, 0.5F,
                   surface_t{0xECECF0, finish_t::UNLIT});
    }
    return model;
}
