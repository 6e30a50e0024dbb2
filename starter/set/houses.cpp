// Town houses. Each design is built in several variants, which differ in their materials and details.
#include "set/architecture.h"
#include "set/building.h"
#include "set/vehicle_models.h"

namespace {

using namespace material;

// Maps a variant to one of seven walls. The modulo lets callers pass sums and multiples freely: 8
// gives index 1, the brick. The conversion to size_t comes first, so even a negative number would
// yield an index within the array.
paint_t wall_of(int variant) {
    const paint_t walls[] = {plaster(0xF0E8D4), brick(),         plaster(0xECD098), brick(0xC89468),
                             plaster(0xE4C0B0), stone(0xC8C0B0), plaster(0xC8D4D0)};
    return walls[size_t(variant) % std::size(walls)];
}

// Works like wall_of but over five roofs, so equal numbers pair walls and roofs differently as
// they grow: 7 gives wall 0 again but roof 2.
paint_t roof_of(int variant) {
    const paint_t roofs[] = {tiles(), slate(), tiles(0xA04834), tiles(0x80584C), tiles(0xB87450)};
    return roofs[size_t(variant) % std::size(roofs)];
}

rgb_t accent_of(int variant) {
    constexpr rgb_t ACCENTS[] = {0xC83830, 0x308050, 0x3060B0, 0xE09020};
    return ACCENTS[size_t(variant) % std::size(ACCENTS)];
}

// Lays the plot for the detached houses: lawn, a path from the middle of the tile to its front
// edge, a boundary and a flower bed. `path_x` is the middle of the path, and callers pass the
// middle of their front wall, such as -3 for a cottage from -11 to 5. The bed takes path_x + 3 to
// path_x + 8, so the house must end behind y = 9.
model_t garden(int variant, float path_x) {
    model_t model = plot(lawn());
    model.floor({path_x - 1.5F, 0}, {path_x + 1.5F, HALF_TILE}, yard(0xC8BC9C));
    // Two stretches of boundary leave an opening of 6 around the path of 3. With the path at -3
    // they run from -14 to -6 and from 0 to 14.
    for (const auto [from, to] : {point_t{-14, path_x - 3}, {path_x + 3, 14}}) {
        if (variant % 2) {
            model.add(hedge({from, 14, 0}, {to, 14, 0}));
        } else {
            model.wall({from, 14.5F, 0}, {to, 14.5F, 0}, 2.6F, railing(0xF0ECE0, 2));
        }
    }
    // The colour is chosen spot by spot: where the grain is below 0.3 there is a bloom, elsewhere
    // leaves. The variant is captured by value, so the paint does not depend on this call's
    // locals.
    const paint_t blooms = [variant](const spot_t& spot) {
        return surface_t{grain(spot.at, 1) < 0.3F ? accent_of(variant * 3) * 1.2F : 0x487834};
    };
    return model.box({path_x + 3, 9, 0}, {path_x + 8, 11, 0.8F}, blooms);
}

// Builds the window around its own origin with its foot at z = 1, then shifts it so that the foot
// lands on `sill`. The front comes to lie at sill.y and the body reaches 4 back from there, which
// is what sinks it into a roof slope. The roof takes the same number as the house below, so that
// the two match.
model_t dormer(vec3_t sill, int variant) {
    const glazing_t one_window{.entrance = entrance_t::NONE, .pitch = 3, .height = 2, .storey = 3.5F};
    return gable_fronted({-2, -4, 1}, {2, 0, 4.5F}, 1.5F, facade(plaster(), one_window), roof_of(variant))
        .moved(sill - vec3_t{0, 0, 1});
}

// The walls run from -11 to 5, so the path at -3 meets their middle. Even variants have a boarded
// shed in the back corner and the tree further forward; odd ones put the tree where the shed would
// be.
model_t cottage(int variant) {
    model_t model = garden(variant, -3);
    model.add(gabled({-11, -7, 0}, {5, 5, 7}, 6, facade(wall_of(variant)), roof_of(variant)));
    model.add(chimney({-7, -1, 15.5F})).add(garden_tree({11, variant % 2 ? -9.0F : 4.0F, 0}));
    return variant % 2 ? model : model.add(gabled({6, -13, 0}, {13, -7, 4}, 2.5F, boards(), slate()));
}

// A gabled front part with a lower wing that shares its edge at x = 2. Both take variant + 2 for
// walls and roof, so they look like one house, and the wing has no entrance of its own. Passing
// variant + 1 to the garden swaps hedge and railing against the cottage of the same number.
model_t family_house(int variant) {
    const paint_t walls = facade(wall_of(variant + 2));
    model_t model = garden(variant + 1, -4);
    model.add(gable_fronted({-10, -9, 0}, {2, 7, 12}, 6, walls, roof_of(variant + 2)));
    model.add(
        gabled({2, -7, 0}, {11, 3, 7}, 4, facade(wall_of(variant + 2), {entrance_t::NONE}), roof_of(variant + 2)));
    return model.add(chimney({-6, -4, 20})).add(garden_tree({-12, -12, 0}, 10)).add(garden_tree({12, 9, 0}, 7));
}

// Symmetrical about x = 0, where the path runs. Doubling the variant still reaches a different
// wall for each of the six variants, as 2 and 7 share no factor: 0, 2, 4, 6, 1, 3.
model_t villa(int variant) {
    model_t model = garden(variant, 0);
    model.add(hipped({-10, -9, 0}, {10, 6, 13}, 6, facade(wall_of(variant * 2)), roof_of(variant + 1)));
    // The columns are 5.5 high and the slab starts at 5.5, so change both together. The slab
    // begins at the front wall, y = 6, and reaches 1 past the columns.
    model.add(columns({-2.5F, 9, 0}, {2.5F, 9, 0}, 2, 5.5F)).box({-3.5F, 6, 5.5F}, {3.5F, 10, 6.5F}, 0xE8E4D8);
    return model.add(chimney({-5, -3, 21})).add(chimney({5, -3, 21})).add(garden_tree({-12.5F, 10, 0}, 9));
}

/// Houses side by side along the street, with yards behind.
model_t house_row(int variant, int storeys, entrance_t entrance) {
    // Both houses fill their half of the plot and meet at x = 0 without a gap. Their front is at y
    // = 12, which the awnings share.
    model_t model = plot(paving()).floor({-15, -15}, {15, -6}, lawn());
    for (int i = 0; i < 2; ++i) {
        const float west = -15 + 15 * float(i);
        // Integer arithmetic adds one storey where i + variant leaves 2 when divided by 3, and
        // none otherwise. Variant 0 has two equal houses, variant 1 a taller second one and
        // variant 2 a taller first one.
        const float eaves = STOREY * float(storeys + (i + variant) % 3 / 2) + 1;
        // Neighbours are 3 apart, and 3 is a multiple of neither 7 walls nor 5 roofs, so the pair
        // never gets the same wall or the same roof entry.
        const int look = variant * 2 + i * 3;
        model.add(gabled({west, -4, 0}, {west + 15, 12, eaves}, 7, facade(wall_of(look), {entrance}), roof_of(look)));
        // Chimney and dormer are placed relative to the eaves, so they follow the extra storey.
        model.add(chimney({west + 2, 3, eaves + 9.5F})).add(dormer({west + 8, 10, eaves + 1.5F}, look));
        if (entrance == entrance_t::SHOP) {
            model.add(awning(west + 1, west + 14, 12, accent_of(variant + i)));
        }
    }
    return model.add(garden_tree({variant % 2 ? 8.0F : -8.0F, -11, 0}));
}

model_t terrace(int variant) {
    return house_row(variant, 2, entrance_t::DOOR);
}

// The body shared by tenement, mansion block, hotel and emporium, which differ in look, storeys
// and entrance. Heights above the first floor hang on `eaves`, so another number of storeys needs
// no other change here.
model_t mansard_block(int look, int storeys, entrance_t entrance) {
    const float eaves = STOREY * float(storeys) + 1;
    model_t model = plot(paving());
    model.add(hipped({-14, -9, 0}, {14, 12, eaves}, 6, facade(wall_of(look), {entrance}), roof_of(look), 5));
    // The ledge over the ground floor stands 0.4 out from the walls on every side; flush with them
    // it would not show.
    model.box({-14.4F, -9.4F, STOREY}, {14.4F, 12.4F, STOREY + 0.8F}, 0xE0D8C8);
    for (const float x : {-8.0F, 0.0F, 8.0F}) {
        // The block runs from y = -9 to 12, so its middle is at 1.5, not at the origin about which
        // facing() turns. The dormer is therefore set 10.5 from the middle, half the depth, then
        // turned, and only then moved by 1.5. The front one ends at 10.5 + 1.5 = 12 and the back
        // one at -10.5 + 1.5 = -9, each on its wall line.
        const model_t window = dormer({x, 10.5F, eaves + 0.5F}, look);
        model.add(window.moved({0, 1.5F, 0})).add(window.facing(2).moved({0, 1.5F, 0}));
    }
    return model.add(chimney({-7, 1, eaves + 9})).add(chimney({7, 1, eaves + 9}));
}

model_t tenement(int variant) {
    return mansard_block(variant * 2 + 1, 3, entrance_t::DOOR).add(garden_tree({9, -13, 0}, 8));
}

// Variants 2, 5 and 8 get a fifth storey. With the table's three levels these are just the ones
// that make_houses puts on the highest level, 14.
model_t mansion_block(int variant) {
    return mansard_block(variant, 4 + variant % 3 / 2, entrance_t::DOOR);
}

// Builds a flat-roofed block between two corners, with balconies at front and back. The width must
// be at least 16, or the two columns of balconies run into each other: each is 6 wide and 2 in
// from its corner. The trees stand at fixed places near y = 13 and -13, so the block and its
// balconies have to end short of them.
model_t balconied_block(vec3_t low, vec3_t high, const paint_t& wall, rgb_t accent) {
    model_t model = plot(lawn()).floor({-3, 0}, {3, HALF_TILE}, paving());
    model.add(flat_roofed(low, high, facade(wall)));
    // Starts at the first floor, as the entrance is below. The limit keeps the top of a balcony, 2
    // above its foot, under the roof edge.
    for (float z = STOREY; z < high.z - 2; z += STOREY) {
        for (const float x : {low.x + 2, high.x - 8}) {
            // One box goes right through the building and sticks out 1.5 at both ends, so it makes
            // the front and the back balcony at once.
            model.box({x, low.y - 1.5F, z}, {x + 6, high.y + 1.5F, z + 2}, mix(accent, 0xE8E4DC, 0.45F), 0xA8A49C);
        }
    }
    return model.add(garden_tree({-11, 13, 0}, 8)).add(garden_tree({12, -13, 0}, 8));
}

// The variant's remainder by 4 is halved, so variants 2 and 3 are a storey higher than 0, 1, 4 and
// 5. With four levels in the table, the higher ones land on levels 13 and 14.
model_t apartments(int variant) {
    return balconied_block({-13, -8, 0}, {13, 8, 25 + STOREY * float(variant % 4 / 2)}, wall_of(variant * 3),
                           accent_of(variant));
}

// Every variant adds a storey, and the table has four variants for four levels, so height and
// level rise together. More variants would start again at the lowest level with still taller
// towers.
model_t tower_block(int variant) {
    return balconied_block({-10, -9, 0}, {10, 9, 43 + STOREY * float(variant)}, variant % 2 ? concrete() : plaster(),
                           accent_of(variant + 1));
}

/// Wide eaves on a boarded upper floor, for the cold heights.
model_t chalet(int variant) {
    // The boarded part has no entrance because it starts a storey above the ground; the way in
    // belongs to the stone floor beneath.
    const paint_t timber = facade(boards(variant % 2 ? 0x8C4830 : 0x987048), {entrance_t::NONE});
    // The eaves are at two storeys, or three where the variant leaves 2 when divided by 3. Over
    // the table's three levels that is the highest one, so changing the level range would part
    // height from level.
    const float eaves = STOREY * float(2 + variant % 3 / 2);
    model_t model = plot(yard(0x8C9070)).box({-9, -9, 0}, {7, 6, STOREY}, facade(stone(0xB8B4A8)));
    // The upper floor reaches 1 beyond the stone walls on all four sides. The gallery in the next
    // step continues from its front at y = 7.
    model.add(gable_fronted({-10, -10, STOREY}, {8, 7, eaves}, 6, timber, slate()));
    model.box({-10, 7, STOREY}, {8, 9.5F, STOREY + 2}, ribbed(0x684830)).add(chimney({-5, -4, eaves + 7}));
    return model.add(log_pile({11, 10, 0}, 3));
}

/// Flat roofs and small windows around a yard, for the hot lowlands.
model_t courtyard_house(int variant) {
    // The west wing keeps its height, while the north wing grows by a storey with each of the
    // three levels: variant 5 is on level 2 and has two storeys more.
    const paint_t wall = plaster(variant % 2 ? 0xF4F0E4 : 0xE0BC88);
    model_t model = plot(yard(0xCCB888));
    model.add(flat_roofed({-13, -12, 0}, {-2, 9, 7}, facade(wall, {entrance_t::DOOR, 6, 2, 2}), 0xE8DCC4));
    model.add(flat_roofed({-2, -12, 0}, {12, -2, 7 + STOREY * float(variant % 3)},
                          facade(wall, {entrance_t::NONE, 5, 2, 2}), 0xE8DCC4));
    // Two low walls close the yard to the south and east. The southern one is at y = 12 but the
    // west wing ends at 9, which leaves an opening of 3 into the yard.
    model.box({-2, 12, 0}, {13, 13, 3}, wall).box({12, -2, 0}, {13, 12, 3}, wall);
    return model.add(awning(0, 9, -2, accent_of(variant))).add(garden_tree({6, 7, 0}, 8));
}

// The car is scaled before it is moved, so that `at` stays in the coordinates of the plot and is
// not shrunk as well.
model_t parked_car(vec3_t at, int look) {
    constexpr rgb_t COLOURS[] = {0xC83830, 0xE0E0E4, 0x3060B0, 0x404448, 0xE0B830};
    return motor_car(1, COLOURS[size_t(look) % std::size(COLOURS)]).scaled(0.8F).moved(at);
}

// Shared by the bungalow and the town houses. The values are given by position, so a new field in
// the middle of glazing_t would shift them.
constexpr glazing_t PICTURE_WINDOWS{entrance_t::DOOR, 6, 4, 3};

// House and garage are side by side, and the drive, garage door and car share the middle x = 9.5.
// The hedge stops at 3 to leave the drive open.
model_t bungalow(int variant) {
    const paint_t wall = variant % 2 ? plaster(0xF4F0E8) : brick(0xD0A878);
    model_t model = plot(lawn()).floor({6, -2}, {13, HALF_TILE}, paving()).add(hedge({-14, 14, 0}, {3, 14, 0}));
    model.add(hipped({-13, -8, 0}, {5, 6, 6}, 3.5F, facade(wall, PICTURE_WINDOWS), roof_of(variant * 2 + 1)));
    // The garage door is set 0.1 in front of the garage wall at y = 0; in the same plane the two
    // surfaces would compete.
    model.box({5, -8, 0}, {14, 0, 5}, wall, 0x787C84).wall({6.5F, 0.1F, 0}, {12.5F, 0.1F, 0}, 4, accent_of(variant));
    return model.add(parked_car({9.5F, 7, 0}, variant)).add(garden_tree({-9, -12, 0}, 8));
}

/// Cubes side by side, each with a storey in colour.
model_t town_houses(int variant) {
    // The paving begins at y = 9, level with the fronts of the outer houses.
    model_t model = plot(lawn()).floor({-HALF_TILE, 9}, {HALF_TILE, HALF_TILE}, paving());
    const float top = STOREY * float(2 + variant % 4 / 2) + 1;
    for (int i = 0; i < 3; ++i) {
        // A step of 9.5 for houses of 9 leaves a slit of 0.5 between them: they start at -14, -4.5
        // and 5, and the last ends at 14. The middle one is set back by 3.
        const float west = -14 + 9.5F * float(i);
        const float front = i == 1 ? 6 : 9;
        // Neighbours take successive accents, and with four accents the three houses always
        // differ.
        const paint_t wall = banded(plaster(0xF0F0EC), plaster(mix(accent_of(variant + i), 0xE8E4DC, 0.5F)), 6.5F);
        model.add(flat_roofed({west, -6, 0}, {west + 9, front, top}, facade(wall, PICTURE_WINDOWS), 0xE8E8E4));
    }
    return model.add(garden_tree({-7, -12, 0}, 9)).add(garden_tree({9, -12, 0}, 7));
}

model_t modern_flats(int variant) {
    return balconied_block({-13, -7, 0}, {13, 7, 19 + STOREY * float(variant % 4 / 2)},
                           variant % 2 ? concrete() : plaster(0xF4F0E8), accent_of(variant));
}

model_t supermarket(int variant) {
    const paint_t bays = [](const spot_t& spot) {
        return surface_t{spot.at.y > 6 && wrap(spot.at.x, 6) < 0.7F ? 0xE0E0D8 : 0x74767C};
    };
    model_t model = plot(bays);
    model.add(
        flat_roofed({-14, -14, 0}, {14, 2, 8}, facade(plaster(0xE8E8E4), {entrance_t::SHOP, 99}), accent_of(variant)));
    model.rod({14, 13, 0}, {14, 13, 11}, 0xD0D0D0).box({12, 12.5F, 10}, {HALF_TILE, 13.5F, 14}, accent_of(variant));
    return model.add(parked_car({-9, 10, 0}, variant))
        .add(parked_car({variant % 2 ? 3.0F : -3.0F, 10, 0}, variant + 1));
}

// The stair tower joins the offices at x = 9 and stands 4 above their roof at any height. Variants
// 2 and 3, on levels 8 and 9, have a storey more.
model_t business_centre(int variant) {
    const paint_t ribbons =
        facade(variant % 2 ? concrete() : plaster(0xF0F0F0), {entrance_t::SHOP, 3, 2.6F, 3, STOREY, LAMP_GLASS});
    const float top = 19 + STOREY * float(variant % 4 / 2);
    model_t model = plot(paving()).add(flat_roofed({-13, -12, 0}, {9, 8, top}, ribbons));
    model.box({9, -7, 0}, {14, 2, top + 4}, plaster(mix(accent_of(variant), 0xC8C8C8, 0.4F)), 0x909498);
    return model.add(garden_tree({-9, 12.5F, 0}, 7)).add(garden_tree({9, 12.5F, 0}, 7));
}

model_t corner_shop(int variant) {
    model_t model = plot(paving()).floor({-15, -15}, {15, -7}, lawn());
    model.add(gable_fronted({-11, -6, 0}, {4, 10, 12}, 6, facade(wall_of(variant + 4), {entrance_t::SHOP}),
                            roof_of(variant + 3)));
    model.add(flat_roofed({4, -3, 0}, {13, 7, 6}, facade(wall_of(variant + 4), {entrance_t::NONE})));
    return model.add(awning(-10, 3, 10, accent_of(variant))).add(crates({9, 11, 0})).add(garden_tree({8, -11, 0}));
}

model_t inn(int variant) {
    // Beams 0.9 wide: upright ones every 4 units along the wall and level ones at every storey,
    // measured from the ground. Odd variants get a plain wall instead.
    const paint_t timbered = [](const spot_t& spot) {
        return surface_t{wrap(spot.u, 4) < 0.9F || wrap(spot.at.z, STOREY) < 0.9F ? 0x684830 : 0xF0E8D0};
    };
    model_t model = plot(yard(0xB8AC90));
    model.add(
        gabled({-13, -11, 0}, {13, 3, 13}, 8, facade(variant % 2 ? wall_of(variant) : timbered), roof_of(variant * 2)));
    model.add(dormer({-6, 2, 14}, variant * 2)).add(dormer({6, 2, 14}, variant * 2)).add(chimney({0, -5, 24}));
    for (const float x : {-9.0F, 8.0F}) {
        model.rod({x, 10, 0}, {x, 10, 5}, 0xE0E0E0).cone({x, 10, 4.5F}, {x, 10, 6.2F}, 3.6F, 0.2F, accent_of(variant));
    }
    return model;
}

model_t high_street_shops(int variant) {
    return house_row(variant + 3, 2, entrance_t::SHOP);
}

model_t bank(int variant) {
    const paint_t wall = stone(variant % 2 ? 0xD8C8A4 : 0xD0CCC4);
    model_t model = plot(paving());
    model.add(hipped({-13, -12, 0}, {13, 7, 19}, 4, facade(wall), variant % 2 ? slate() : sheet_metal(0x68A088), 7));
    // The steps are 1 high and the columns 11, so the gable in the next statement has to start at
    // 12. All three begin at the wall line y = 7.
    model.box({-9, 7, 0}, {9, 14, 1}, 0xD8D4C8).add(columns({-7, 11, 1}, {7, 11, 1}, 4, 11));
    return model.add(gable_fronted({-8.5F, 7, 12}, {8.5F, 12.5F, 13.5F}, 4, 0xE8E4D8, slate()));
}

// The flag's foot at 31 is a fixed number and does not follow the 4 storeys passed here; change
// them together.
model_t hotel(int variant) {
    model_t model = mansard_block(variant * 2, 4, entrance_t::SHOP).add(awning(-5, 5, 12, accent_of(variant)));
    return model.add(flag({0, 2, 31}, 9, accent_of(variant)));
}

model_t emporium(int variant) {
    return mansard_block(variant * 3 + 2, 5, entrance_t::SHOP).add(awning(-13, 13, 12, accent_of(variant + 1)));
}

// A tower set back on all sides stands on a base 25 high. Both parts share one paint, and their 25
// must agree.
model_t office_block(int variant) {
    const paint_t walls = facade(wall_of(variant * 2 + 1), OFFICE_GLAZING);
    model_t model = plot(paving()).add(flat_roofed({-14, -13, 0}, {14, 13, 25}, walls));
    return model.add(flat_roofed({-9, -9, 25}, {9, 8, 38 + STOREY * float(variant % 2)}, walls));
}

model_t office_tower(int variant) {
    const rgb_t tint = variant % 2 ? 0x78A8B0 : 0x7898C0;
    // Paints frames first: a band 1.5 high at each storey and a post 0.6 wide every 4 units. What
    // remains is glass, one tone to a pane.
    const paint_t curtain_wall = [tint](const spot_t& spot) -> surface_t {
        if (wrap(spot.v, STOREY) < 1.5F || wrap(spot.u, 4) < 0.6F) {
            return {0xD8DCE0};
        }
        // The number depends on the pane's column, storey and wall, so a pane is even in colour
        // and keeps its look from one build to the next. The 1.5 keeps the value made from the
        // normal positive: -1, 0 and 1 become 0.5, 1.5 and 2.5. Panes below 0.25 are lit. The rest
        // brighten with height: a pane of 0.5 at v = 50 gets 0.75 + 0.1 + 0.2 = 1.05.
        const float pane = scatter(cell(spot.u / 4), cell(spot.v / STOREY), cell(spot.normal.x + 1.5F));
        return pane < 0.25F ? lamp(LAMP_GLASS) : surface_t{tint * (0.75F + 0.2F * pane + spot.v / 250)};
    };
    model_t model = plot(paving()).add(flat_roofed({-14, -14, 0}, {14, 13, 7}, facade(concrete(), OFFICE_GLAZING)));
    const float top = 61 + 2 * STOREY * float(variant);
    return model.add(flat_roofed({-10, -10, 7}, {10, 10, top}, curtain_wall))
        .rod({4, -4, top}, {4, -4, top + 10}, 0xD0D0D0);
}

paint_t works_wall(int variant) {
    const paint_t walls[] = {brick(0xA05C48), brick(0xB89868), plaster(0xC8C4B4)};
    return facade(walls[size_t(variant) % std::size(walls)], WORKS_GLAZING);
}

paint_t works_roof(int variant) {
    return variant % 2 ? sheet_metal(0x9C6C54) : sheet_metal(0x848C94);
}

model_t workshop(int variant) {
    model_t model = plot(yard());
    model.add(gable_fronted({-12, -11, 0}, {4, 6, 8}, 5, works_wall(variant), works_roof(variant)));
    model.add(gabled({4, -10, 0}, {13, -2, 5}, 2, boards(), works_roof(variant + 1)));
    return model.add(crates({9, 6, 0})).add(chimney({-8, -6, 16})).add(garden_tree({-12, 12, 0}, 8));
}

model_t timber_store(int variant) {
    model_t model = plot(yard(0xAC9C7C));
    model.add(gabled({-13, -13, 0}, {13, -1, 8}, 4, facade(boards(variant % 2 ? 0x8C5040 : 0x987850), WORKS_GLAZING),
                     works_roof(variant)));
    return model.add(log_pile({-9, 8, 0}, 5)).add(crates({9, 8, 0}));
}

model_t storehouse(int variant) {
    model_t model = plot(yard());
    for (const float west : {-14.0F, 0.0F}) {
        model.add(gable_fronted({west, -13, 0}, {west + 14, 8, 16}, 5, works_wall(variant + 1),
                                variant % 2 ? slate() : tiles(0x985C44)));
    }
    return model.add(crates({-1, 12, 0}));
}

model_t weaving_shed(int variant) {
    model_t model =
        plot(yard()).add(saw_roofed({-14, -13, 0}, {9, 11, 9}, 3, works_wall(variant), works_roof(variant)));
    return model.add(smokestack({12.5F, -10, 26}, 1.5F, brick())).add(crates({12, 8, 0}));
}

// The hall and the taller brewhouse meet at y = -2. The tanks, 7 across and 8 apart, leave a gap
// of 1 between them and stay clear of the hall, which ends at x = 6.
model_t brewery(int variant) {
    model_t model = plot(yard()).add(gabled({-14, -2, 0}, {6, 12, 16}, 5, works_wall(variant), slate()));
    model.add(hipped({-14, -14, 0}, {-2, -2, 25}, 6, works_wall(variant), slate()));
    model.add(tank({11, 8, 0}, 3.5F, 11, 0xC08858)).add(tank({11, 0, 0}, 3.5F, 11, 0xC08858));
    return model.add(smokestack({6, -10, 34}, 1.7F, brick()));
}

// The stair tower stands out from the corner by 0.5 to the east and 2.5 to the front, so its walls
// do not coincide with those of the mill.
model_t spinning_mill(int variant) {
    model_t model = plot(yard()).add(flat_roofed({-14, -8, 0}, {14, 11, 25}, works_wall(variant), 0xB8A890));
    return model.add(hipped({6, 5, 0}, {14.5F, 13.5F, 33}, 5, works_wall(variant), slate()))
        .add(smokestack({-9, -12, 42}, 2, brick()));
}

model_t assembly_hall(int variant) {
    const paint_t cladding = sheet_metal(variant % 2 ? 0xB8C4CC : 0xD8D4C4);
    model_t model = plot(yard(0x989898));
    model.add(flat_roofed({-14, -14, 0}, {14, 5, 17}, facade(cladding, {entrance_t::GATE, 6, 5, 2, 16}),
                          accent_of(variant + 2)));
    model.add(flat_roofed({-14, 5, 0}, {-4, 13, 12}, facade(plaster(), OFFICE_GLAZING)));
    return model.add(tank({10, 10, 0}, 3, 14, 0xD0D4D8));
}

model_t trading_unit(int variant) {
    const paint_t cladding = sheet_metal(mix(accent_of(variant + 1), 0xC8CCD0, 0.7F));
    model_t model = plot(yard(0x989898));
    model.add(
        gable_fronted({-13, -13, 0}, {7, 6, 9}, 2, facade(cladding, {entrance_t::GATE, 99}), sheet_metal(0xC8CCD0)));
    model.box({9, -12, 0}, {14, 0, 5}, sheet_metal(accent_of(variant)));
    return model.add(parked_car({11, 9, 0}, variant)).add(crates({-10, 11, 0}));
}

// One row of the table below, filled in by position. A row that names climates must therefore also
// give an era, if only `{}` as the chalet does.
struct design_t {
    const char* name;
    building_type_t type;
    // Both ends of the range count: 3 to 6 means four levels.
    int lowest_level;
    int highest_level;
    // Must be no less than the number of levels, or the highest ones get no building. Several
    // designs also derive their height from the variant's remainder by the number of levels.
    int variants;
    model_t (*model)(int variant);
    era_t era = {};
    int climates = ALL_LAND;
};

using enum building_type_t;

// The levels leave no gaps: a town renovates by one level at a time, and would leap over a gap to the tall buildings.
// clang-format off
const design_t DESIGNS[] = {
    // name               type         levels  variants
    {"Cottage",           RESIDENTIAL, 0,  0,  6, cottage},
    {"Family House",      RESIDENTIAL, 1,  2,  7, family_house},
    {"Chalet",            RESIDENTIAL, 0,  2,  12, chalet, {}, TUNDRA | ROCKY | ARCTIC},
    {"Courtyard House",   RESIDENTIAL, 0,  2,  12, courtyard_house, {}, DESERT | TROPIC},
    {"Bungalow",          RESIDENTIAL, 0,  1,  8, bungalow, {1955}},
    {"Town Houses",       RESIDENTIAL, 3,  6,  8, town_houses, {1970}},
    {"Flats",             RESIDENTIAL, 7,  10, 8, modern_flats, {1955}},
    {"Villa",             RESIDENTIAL, 2,  3,  6, villa},
    {"Terrace",           RESIDENTIAL, 3,  6,  8, terrace},
    {"Tenement",          RESIDENTIAL, 7,  10, 8, tenement},
    {"Apartment House",   RESIDENTIAL, 11, 14, 6, apartments},
    {"Mansion Block",     RESIDENTIAL, 12, 14, 9, mansion_block},
    {"Tower Block",       RESIDENTIAL, 15, 18, 4, tower_block, {1960}},
    {"Corner Shop",       COMMERCIAL,  0,  1,  6, corner_shop},
    {"Inn",               COMMERCIAL,  1,  2,  4, inn},
    {"High Street Shops", COMMERCIAL,  2,  5,  8, high_street_shops},
    {"Supermarket",       COMMERCIAL,  2,  5,  4, supermarket, {1965}},
    {"Business Centre",   COMMERCIAL,  6,  9,  4, business_centre, {1960}},
    {"Bank",              COMMERCIAL,  6,  7,  2, bank},
    {"Hotel",             COMMERCIAL,  6,  9,  4, hotel},
    {"Office Block",      COMMERCIAL,  10, 13, 4, office_block},
    {"Emporium",          COMMERCIAL,  12, 13, 4, emporium},
    {"Office Tower",      COMMERCIAL,  14, 16, 3, office_tower, {1965}},
    {"Workshop",          INDUSTRIAL,  0,  1,  4, workshop},
    {"Timber Store",      INDUSTRIAL,  1,  2,  2, timber_store},
    {"Storehouse",        INDUSTRIAL,  2,  4,  3, storehouse},
    {"Weaving Shed",      INDUSTRIAL,  3,  5,  3, weaving_shed},
    {"Trading Unit",      INDUSTRIAL,  0,  5,  6, trading_unit, {1965}},
    {"Brewery",           INDUSTRIAL,  6,  8,  3, brewery},
    {"Spinning Mill",     INDUSTRIAL,  8,  10, 3, spinning_mill},
    {"Assembly Hall",     INDUSTRIAL,  11, 12, 2, assembly_hall, {1960}},
};
// clang-format on

} // namespace

// Turns each design into as many nodes as it has variants, in the order of the table.
nodes_t make_houses() {
    nodes_t nodes;
    for (const design_t& design : DESIGNS) {
        for (int variant = 0; variant < design.variants; ++variant) {
            // The brackets in the name matter: without them a character would be added to a
            // pointer instead of a string. Names count from 1. Levels are dealt out in rotation:
            // the chalet's variant 4 is "Chalet 5" on level 0 + 4 % 3 = 1.
            nodes.push_back(building_node(
                {.name = design.name + (' ' + std::to_string(variant + 1)),
                 .type = design.type,
                 .level = design.lowest_level + variant % (design.highest_level - design.lowest_level + 1),
                 .climates = design.climates,
                 .era = design.era,
                 .model = in_turns(design.model(variant))}));
        }
    }
    return nodes;
}
