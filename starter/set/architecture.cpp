/*
 * Builds the parts of houses and yards: paints for walls, roofs and grounds, and models of roofed
 * bodies, chimneys, trees and small fittings. The roofed bodies, such as gabled() and hipped(),
 * take the low and high corner of their walls, with south towards greater y, and set the roof on
 * top. facade() wraps a wall paint and chooses for each spot between entrance, window and bare
 * wall, so that one paint can serve both walls and gables. The functions share no changing state;
 * each returns a new paint or model for the caller to combine.
 */
#include "set/architecture.h"

namespace material {
paint_t brick(rgb_t colour) {
    return coursed(colour, 1.5F, 2, 0.12F);
}
paint_t stone(rgb_t colour) {
    return coursed(colour, 2, 3, 0.12F);
}
paint_t plaster(rgb_t colour) {
    return speckled(colour, 0.025F);
}
paint_t boards(rgb_t colour) {
    return coursed(colour, 2, 12, 0.2F);
}
paint_t concrete() {
    return speckled(0xC4C4BC, 0.04F);
}
paint_t tiles(rgb_t colour) {
    return coursed(colour, 1.3F, 1.5F, 0.17F);
}
paint_t slate() {
    return tiles(0x646C7C);
}
paint_t sheet_metal(rgb_t colour) {
    return ribbed(colour);
}
paint_t company_roof() {
    return striped(owner_first(0.8F), owner_first(0.64F), 1);
}
paint_t lawn() {
    return speckled(0x70A048, 0.1F);
}
paint_t paving() {
    return paved(0xB0ACA4);
}
paint_t yard(rgb_t colour) {
    return speckled(colour, 0.08F);
}
paint_t foliage(rgb_t colour) {
    return speckled(colour, 0.3F, 1.2F);
}
} // namespace material

namespace {

constexpr float EAVES = 1;
constexpr rgb_t DARK_GLASS = 0x485868;
constexpr float LIT_SHARE = 0.62F;

/// CLEAR where the wall shows.
surface_t entrance_at(const spot_t& spot, entrance_t entrance) {
    // Rounding down puts the middle on a whole unit: on a wall 15 wide it is 7, so the door's
    // frame spans 5 to 9 and its leaf 6 to 8.
    const float off_middle = std::abs(spot.u - std::floor(spot.width / 2));
    if (entrance == entrance_t::DOOR && off_middle < 2 && spot.v < 5.2F) {
        return {off_middle < 1 && spot.v < 4.4F ? 0x583828 : 0xE8E4D8};
    }
    if (entrance == entrance_t::GATE && off_middle < 4 && spot.v < 6.5F) {
        return {off_middle < 3 && spot.v < 5.6F ? rgb_t(0x4C5C58) * (wrap(spot.u, 2) < 1 ? 1 : 0.85F) : 0xB8B4A8};
    }
    // The shop front starts one unit above the ground, except near the middle, where it reaches
    // down to form the door.
    if (entrance == entrance_t::SHOP && between(spot.u, 1, spot.width - 1) &&
        between(spot.v, off_middle < 1 ? 0 : 1, 4.6F)) {
        return wrap(spot.u, 5) < 1 ? surface_t{0x40382C} : lamp(LAMP_WINDOW);
    }
    return NO_SURFACE;
}

surface_t window_at(const spot_t& spot, const glazing_t& glazing) {
    // The margin below leaves out the gap after the last window, so that the row sits centred. A
    // wall 16 wide with windows 3 wide at a pitch of 5 gets 3 of them and a margin of floor((16 -
    // 15 + 5 - 3) / 2) = 1: they cover 1 to 4, 6 to 9 and 11 to 14.
    const float count = std::floor((spot.width - 1) / glazing.pitch);
    // Whole units keep the windows on whole pixels.
    const float margin = std::floor((spot.width - count * glazing.pitch + glazing.pitch - glazing.width) / 2);
    const int column = cell((spot.u - margin) / glazing.pitch);
    const int row = cell(spot.v / glazing.storey);
    // Zero at the lower edge of the glass, with one unit of wall left above it: in a storey of 8,
    // a window 4 high spans 3 to 7, and its sill takes the 0.7 below.
    const float above_sill = wrap(spot.v, glazing.storey) - (glazing.storey - glazing.height - 1);
    // The extra unit lets the top storey go without the strip of wall above its windows: two
    // storeys of 8 fit a wall 15 high, since 16 is not more than 15 + 1.
    if (!between(float(column), 0, count) || float(row + 1) * glazing.storey > spot.height + 1 ||
        wrap(spot.u - margin, glazing.pitch) >= glazing.width || !between(above_sill, -0.7F, glazing.height)) {
        return NO_SURFACE;
    }
    if (above_sill < 0) {
        return {0xE8E4DC};
    }
    // Gives the walls of a house different numbers, and so different lit windows: at 16 by 16, the
    // south wall has 35 and the east wall 39. The added half keeps a slightly inexact normal from
    // slipping to the number below.
    const int wall = cell(spot.width + spot.height + spot.normal.x * 7 + spot.normal.y * 3 + 0.5F);
    return scatter(column, row, wall) < LIT_SHARE ? lamp(glazing.light) : surface_t{DARK_GLASS, finish_t::UNLIT};
}

} // namespace

paint_t facade(paint_t wall, glazing_t glazing) {
    return [=](const spot_t& spot) {
        // Gable triangles and sloping faces have no rows to fit windows into, so they show the
        // bare wall.
        if (!spot.is_rectangle || !spot.is_upright()) {
            return wall(spot);
        }
        // The height is that in the model, not on the wall: an upper part that starts above the
        // limit gets windows but no second entrance.
        surface_t surface =
            spot.normal.y > 0.5F && spot.at.z < STOREY + 2 ? entrance_at(spot, glazing.entrance) : NO_SURFACE;
        if (surface.finish == finish_t::CLEAR) {
            surface = window_at(spot, glazing);
        }
        if (surface.finish == finish_t::CLEAR) {
            surface = wall(spot);
            surface.colour = surface.colour * (spot.at.z < 1 ? 0.75F : 1);
        }
        return surface;
    };
}

model_t plot(const paint_t& paint, int width, int depth) {
    // Half a tile for each tile of size is half the plot, which therefore lies centred on the
    // origin.
    const vec3_t corner{float(width) * HALF_TILE, float(depth) * HALF_TILE};
    return model_t().floor(corner * -1, corner, paint);
}

model_t gabled(vec3_t low, vec3_t high, float rise, const paint_t& walls, const paint_t& roof) {
    const float middle = (low.y + high.y) / 2;
    const float ridge = high.z + rise;
    // The slope runs on past the wall, so the eaves hang below its top: with walls 10 deep and a
    // rise of 5, the slope is 1 and an overhang of 1 ends 1 lower. The depth must not be zero, as
    // half of it is the divisor.
    const float eaves = high.z - EAVES * rise / (middle - low.y);
    const float west = low.x - EAVES / 2;
    const float east = high.x + EAVES / 2;
    model_t model;
    model.box(low, high, walls);
    for (const float x : {low.x, high.x}) {
        model.face({{x, low.y, high.z}, {x, high.y, high.z}, {x, middle, ridge}}, walls);
    }
    for (const float y : {low.y - EAVES, high.y + EAVES}) {
        // The roof is lifted by 0.3 to lie clear of the gables, whose edges follow the same slope.
        model.face({{west, y, eaves + 0.3F},
                    {east, y, eaves + 0.3F},
                    {east, middle, ridge + 0.3F},
                    {west, middle, ridge + 0.3F}},
                   roof);
    }
    return model;
}

// The roof is made with x and y swapped and then transposed back, which turns its ridge to run
// north and south. Both corners passed to gabled() lie at high.z, so its own box has no height and
// adds no second set of walls.
model_t gable_fronted(vec3_t low, vec3_t high, float rise, const paint_t& walls, const paint_t& roof) {
    // The walls are made in place, so that their entrance stays in the south.
    const model_t top = gabled({low.y, low.x, high.z}, {high.y, high.x, high.z}, rise, walls, roof).transposed();
    return model_t().box(low, high, walls).add(top);
}

model_t hipped(vec3_t low, vec3_t high, float rise, const paint_t& walls, const paint_t& roof, float inset) {
    const vec3_t from{low.x - EAVES * 0.7F, low.y - EAVES * 0.7F, high.z};
    const vec3_t to{high.x + EAVES * 0.7F, high.y + EAVES * 0.7F, high.z};
    // Keeps opposite top edges from crossing. Walls of 20 by 12 give eaves of 21.4 by 13.4, so the
    // inset stops at 6.7 and the top shrinks to a ridge 8 long; a smaller inset leaves a flat top.
    inset = std::min({inset, (to.x - from.x) / 2, (to.y - from.y) / 2});
    const vec3_t eaves[] = {from, {to.x, from.y, to.z}, to, {from.x, to.y, to.z}};
    const vec3_t top[] = {eaves[0] + vec3_t{inset, inset, rise}, eaves[1] + vec3_t{-inset, inset, rise},
                          eaves[2] + vec3_t{-inset, -inset, rise}, eaves[3] + vec3_t{inset, -inset, rise}};
    model_t model;
    model.box(low, high, walls);
    for (int side = 0; side < 4; ++side) {
        // Both rings of corners run in the same order, so equal indices belong to the same corner
        // of the house.
        model.face({eaves[side], eaves[(side + 1) % 4], top[(side + 1) % 4], top[side]}, roof);
    }
    return model.floor(top[0], top[2], speckled(0x787C84, 0.06F));
}

model_t flat_roofed(vec3_t low, vec3_t high, const paint_t& walls, rgb_t trim) {
    constexpr float OUT = 0.4F;
    const vec3_t from{low.x - OUT, low.y - OUT, high.z};
    const vec3_t to{high.x + OUT, high.y + OUT, high.z + 1.3F};
    model_t model;
    model.box(low, high, walls, speckled(0x808080, 0.07F));
    model.box(from, {to.x, from.y + 1.2F, to.z}, trim).box({from.x, to.y - 1.2F, from.z}, to, trim);
    model.box(from, {from.x + 1.2F, to.y, to.z}, trim).box({to.x - 1.2F, from.y, from.z}, to, trim);
    // Smaller roofs stay empty, as these boxes have fixed sizes and distances from the corners.
    if (high.x - low.x > 11 && high.y - low.y > 11) {
        model.box({low.x + 3, low.y + 3, high.z}, {low.x + 8, low.y + 7, high.z + 3.5F}, trim, 0x989C9C);
        model.box({high.x - 6, high.y - 6, high.z}, {high.x - 4, high.y - 3, high.z + 1.5F}, 0xA8B0B4);
    }
    return model;
}

model_t saw_roofed(vec3_t low, vec3_t high, int bays, const paint_t& walls, const paint_t& roof) {
    constexpr float RISE = 4;
    // Each bay climbs southwards from the wall top and ends in an upright glazed face; 24 units in
    // 3 bays make teeth 8 deep. There must be at least one bay.
    const float bay = (high.y - low.y) / float(bays);
    model_t model;
    model.box(low, high, walls);
    for (int i = 0; i < bays; ++i) {
        const float north = low.y + bay * float(i);
        const float south = north + bay;
        model.face({{low.x, north, high.z},
                    {high.x, north, high.z},
                    {high.x, south, high.z + RISE},
                    {low.x, south, high.z + RISE}},
                   roof);
        model.wall({low.x, south, high.z}, {high.x, south, high.z}, RISE, striped(lamp(LAMP_WINDOW), 0x98B0C0, 2));
        for (const float x : {low.x, high.x}) {
            model.face({{x, north, high.z}, {x, south, high.z}, {x, south, high.z + RISE}}, walls);
        }
    }
    return model;
}

model_t barrel_roof(vec3_t low, vec3_t high, const paint_t& roof, const paint_t& ends) {
    constexpr int FACETS = 8;
    std::vector<vec3_t> arch;
    for (int i = 0; i <= FACETS; ++i) {
        // Equal steps of the angle from 0 to PI trace half an ellipse: step 0 is at low.x and
        // low.z, step 4 halfway across at high.z, and step 8 at high.x, down at low.z again.
        const float angle = PI * float(i) / FACETS;
        arch.push_back(
            {std::lerp(low.x, high.x, (1 - std::cos(angle)) / 2), low.y, std::lerp(low.z, high.z, std::sin(angle))});
    }
    const vec3_t run{0, high.y - low.y, 0};
    model_t model;
    for (size_t i = 1; i < arch.size(); ++i) {
        model.face({arch[i - 1], arch[i], arch[i] + run, arch[i - 1] + run}, roof);
    }
    const model_t end = model_t().face(arch, ends);
    return model.add(end).add(end.moved(run));
}

// Placed by its top, with the body reaching 6 units down, so the roof must lie within that depth
// or the chimney floats.
model_t chimney(vec3_t top) {
    return model_t().box(top - vec3_t{1, 1, 6}, top + vec3_t{1, 1, 0}, 0xA05C44, 0x484040);
}

model_t smokestack(vec3_t top, float radius, const paint_t& paint) {
    model_t model;
    // The foot is fixed at height 0, so top.z is the full height of the stack.
    model.cone({top.x, top.y, 0}, top, radius * 1.45F, radius, paint);
    model.cylinder(top - vec3_t{0, 0, 2}, top, radius + 0.35F, 0x585050);
    // The dark mouth lies 0.1 above the rim, as at the same height the two faces would coincide.
    return model.cylinder(top, top + vec3_t{0, 0, 0.1F}, radius - 0.3F, surface_t{0x201C1C, finish_t::UNLIT});
}

model_t tank(vec3_t foot, float radius, float height, const paint_t& paint) {
    const vec3_t top = foot + vec3_t{0, 0, height};
    return model_t()
        .cylinder(foot, top, radius, paint)
        .cone(top, top + vec3_t{0, 0, radius * 0.3F}, radius, 0.3F, paint);
}

model_t heap(vec3_t foot, float radius, float height, rgb_t colour) {
    const paint_t loose = speckled(colour, 0.25F);
    model_t model;
    model.cone(foot, foot + vec3_t{0, 0, height}, radius, radius * 0.12F, loose);
    // A lower cone to the north-east breaks the even outline: for radius 10 and height 8 it stands
    // 3 east and 3.5 north, 6 high.
    const vec3_t beside = foot + vec3_t{radius * 0.3F, -radius * 0.35F, 0};
    return model.cone(beside, beside + vec3_t{0, 0, height * 0.75F}, radius * 0.7F, radius * 0.1F, loose);
}

model_t crates(vec3_t foot) {
    model_t model;
    model.box({-3, -1.5F, 0}, {0, 1.5F, 3}, 0xC09C60).box({0.5F, -2, 0}, {3.5F, 1, 2.6F}, 0xA87C48);
    // The upper crate rests on the left one, which is 3 high, and juts out over the lower right
    // one.
    return model.box({-1.8F, -1.3F, 3}, {0.8F, 1.2F, 5.2F}, 0xD0B078).moved(foot);
}

model_t log_pile(vec3_t foot, float half_length) {
    const paint_t log = [](const spot_t& spot) {
        return surface_t{std::abs(spot.normal.y) > 0.9F ? 0xE0C48C : 0x785434};
    };
    model_t model;
    // Two logs lie over the gaps between three. Centres 2.2 apart with a radius of 1.15 make
    // neighbours overlap slightly, so no light shows between them.
    for (const auto [x, z] : {point_t{-2.2F, 1.1F}, {0, 1.1F}, {2.2F, 1.1F}, {-1.1F, 3}, {1.1F, 3}}) {
        model.cylinder({x, -half_length, z}, {x, half_length, z}, 1.15F, log);
    }
    return model.moved(foot);
}

model_t garden_tree(vec3_t foot, float height) {
    // The shade of green follows from the place, so trees on different spots can differ.
    const paint_t leaves = material::foliage(mix(0x407C34, 0x68983C, grain(foot, 1)));
    model_t model;
    model.rod({}, {0, 0, 5}, 0x584028, 1.3F).ball({0, 0, 7.5F}, 3.2F, leaves);
    model.ball({1.6F, 1, 6}, 2.3F, leaves).ball({-1.5F, 1.2F, 6.2F}, 2.2F, leaves).ball({0.5F, -1.7F, 6}, 2.2F, leaves);
    // The tree is drawn about 11 high (7.5 + 3.2 = 10.7) and scaled to suit. Moving comes last, or
    // the scaling would shift the foot too.
    return model.scaled(height / 11).moved(foot);
}

model_t hedge(vec3_t from, vec3_t to) {
    // The ends must be given from low to high, because the margins are taken off the first and
    // added to the second.
    return model_t().box(from - vec3_t{0.8F, 0.8F, 0}, to + vec3_t{0.8F, 0.8F, 2.4F}, material::foliage(0x407434));
}

model_t awning(float from_x, float to_x, float y, rgb_t colour) {
    return model_t().face({{from_x, y, 6.4F}, {to_x, y, 6.4F}, {to_x, y + 2.5F, 5}, {from_x, y + 2.5F, 5}},
                          striped(colour, 0xF0ECE0, 2));
}

model_t columns(vec3_t from, vec3_t to, int count, float height) {
    model_t model;
    for (int i = 0; i < count; ++i) {
        // The first and last column stand exactly on the ends: 5 columns leave 4 equal gaps. At
        // least two are needed, since the divisor is count - 1.
        const vec3_t foot = from + (to - from) * (float(i) / float(count - 1));
        model.cylinder(foot, foot + vec3_t{0, 0, height}, 0.8F, 0xF0ECE0);
    }
    return model;
}

model_t flag(vec3_t foot, float height, const paint_t& cloth) {
    // The cloth is 3.2 high and starts 3.5 below the tip, which leaves 0.3 of the pole above it.
    const vec3_t hoist = foot + vec3_t{0, 0, height - 3.5F};
    return model_t()
        .rod(foot, foot + vec3_t{0, 0, height}, 0xE0E0E0, 0.8F)
        .wall(hoist, hoist + vec3_t{4, -1, 0}, 3.2F, cloth);
}

model_t street_lamp(vec3_t foot) {
    const vec3_t head = foot + vec3_t{0, 0, 9};
    return model_t().rod(foot, head, 0x384440, 0.9F).ball(head, 0.9F, lamp(LAMP_WHITE));
}

model_t clock_faces(vec3_t centre, float half_side) {
    model_t dial;
    dial.cylinder({0, half_side, 0}, {0, half_side + 0.2F, 0}, 2, 0xE0B848);
    // Stands 0.1 further out than the larger disc behind it, which thus shows only as a rim.
    dial.cylinder({0, half_side, 0}, {0, half_side + 0.3F, 0}, 1.2F, lamp(LAMP_WHITE));
    // The second dial is made while the clock is still centred on the origin, so both keep the
    // distance half_side from the centre.
    return dial.facing(2).add(dial).moved(centre);
}
