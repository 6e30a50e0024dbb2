// Trees, rocks, animals and smoke.
#include "render/renderer.h"
#include "set/catalogue.h"
#include "set/vehicle_models.h"

namespace {

// The order counts: tree_node renders one picture per value from SUMMER up to SEASON_COUNT and
// writes that count ahead of the pictures. SNOWED is the one value rendered with snow cover.
enum season_t { SUMMER, AUTUMN, WINTER, SPRING, SNOWED, SEASON_COUNT };

constexpr rgb_t BARK = 0x604830;

/// Leaves with gaps between them, darker towards the ground.
paint_t leaves(rgb_t colour, float gaps = 0.16F) {
    // The grain at a spot decides both whether there is a leaf and how bright it is, so the leaves
    // beside a gap are the darkest. A clump of 0.5 at z = 10 gives 0.66 + 0.21 + 0.12 = 0.99 of
    // the colour, while a clump of 0.1 is a hole at the default gaps.
    return [=](const spot_t& spot) {
        const float clump = grain(spot.at, 1.3F);
        return clump < gaps ? NO_SURFACE : surface_t{colour * (0.66F + 0.42F * clump + spot.at.z * 0.012F)};
    };
}

// Declared ahead because tree_model_t names it in its signature, while species_t in turn holds a
// tree_model_t.
struct species_t;
using tree_model_t = model_t (*)(const species_t&, season_t);

struct species_t {
    const char* name;
    // One bit per climate, joined with |, and written as 16 bits.
    int climates;
    // Written as a single byte by tree_node, so it must stay below 256.
    int weight;
    tree_model_t model;
    float height;
    float spread;
    rgb_t summer;
    // Read by broadleaf alone, and there only in AUTUMN. A species with that model needs a colour
    // here, while the others may leave it empty or write {} to reach the bark field behind it.
    rgb_t autumn = {};
    rgb_t bark = BARK;
};

// A tapering trunk with 13 boughs winding up around it. Each bough is a ball of leaves in the
// green seasons, and a twig with a sparse ball around it when the tree is bare.
model_t broadleaf(const species_t& tree, season_t season) {
    constexpr int BOUGHS = 13;
    const bool is_bare = season == WINTER || season == SNOWED;
    const rgb_t colour = season == AUTUMN   ? tree.autumn
                         : season == SPRING ? mix(tree.summer, 0xA8D060, 0.45F)
                                            : tree.summer;
    model_t model;
    model.cone({}, {0, 0, tree.height * 0.8F}, 1.1F, 0.3F, tree.bark);
    for (int i = 0; i < BOUGHS; ++i) {
        // The half keeps the boughs off both ends of the range: share runs from 0.04 to 0.96.
        const float share = (float(i) + 0.5F) / BOUGHS;
        // A turn of 2.4 radians is close to the golden angle, so no bough stands right above one
        // of its near neighbours. The height only shifts the start, which makes species of
        // different height look different.
        const float angle = float(i) * 2.4F + tree.height;
        // The crown follows an ellipse, widest at a share of 0.31. The bracket runs from -0.39 for
        // the lowest bough to 0.94 for the highest, which gives 0.92 and 0.33 of the full reach.
        // It must stay within -1 and 1, or the root is taken of a negative number.
        const float reach = tree.spread * 0.62F * std::sqrt(1 - std::pow(share * 1.45F - 0.45F, 2.0F));
        const vec3_t tip{std::cos(angle) * reach, std::sin(angle) * reach, tree.height * (0.36F + 0.5F * share)};
        if (is_bare) {
            const vec3_t end{tip.x * 1.4F, tip.y * 1.4F, tip.z + 2};
            // The twig runs 40 % further out than the tip and 2 higher, so it sticks out of the
            // ball. With gaps of 0.88 instead of 0.16 far less of that ball is left.
            model.rod({0, 0, tip.z * 0.55F}, end, mix(tree.bark, 0x887858, 0.6F), 0.5F)
                .ball(tip, tree.spread * 0.5F, leaves(0xA09464, 0.88F));
        } else {
            model.ball(tip, tree.spread * (0.42F + 0.16F * scatter(i)),
                       leaves(colour * (0.92F + 0.16F * scatter(i, 1))));
        }
    }
    return model;
}

// Passes SUMMER whatever the season, so the crown stays full and green in winter too. The snow of
// SNOWED comes from the renderer, as tree_node asks for it there.
model_t evergreen(const species_t& tree, season_t) {
    return broadleaf(tree, SUMMER);
}

model_t spruce(const species_t& tree, season_t season) {
    // The tiers are too steep to catch snow by themselves.
    const paint_t needles = [green = leaves(tree.summer, 0.12F), season](const spot_t& spot) {
        const surface_t surface = green(spot);
        // Gaps have to pass through untouched, because the surface built below would fill them
        // with colour.
        if (surface.finish == finish_t::CLEAR) {
            return surface;
        }
        // White gathers where v is low, with a ragged limit drawn by the grain. At v = 1 a grain
        // of 0.5 gives 2.0 and turns white, while 0.95 gives 2.9 and stays green.
        const bool is_laden = season == SNOWED && spot.v + 2 * grain(spot.at, 1.5F) < 2.8F;
        return surface_t{is_laden ? 0xF0F4F8 : surface.colour, finish_t::SWEPT};
    };
    constexpr int TIERS = 6;
    model_t model;
    model.rod({}, {0, 0, 6}, tree.bark, 1.6F);
    for (int i = 0; i < TIERS; ++i) {
        const float share = float(i) / TIERS;
        // The feet lie 0.13 of the height apart while a tier is 0.24 tall, so each tier overlaps
        // the next by almost half and no trunk shows between them. The last one starts at 0.77 and
        // ends at 1.01 of the height.
        const float foot = tree.height * (0.12F + 0.78F * share);
        const float radius = tree.spread * (1 - share * 0.92F);
        model.cone({0, 0, foot}, {0, 0, foot + tree.height * 0.24F}, radius, radius * 0.15F, needles);
    }
    return model;
}

model_t pine(const species_t& tree, season_t) {
    model_t model;
    model.cone({}, {0.8F, 0, tree.height * 0.8F}, 1, 0.6F, tree.bark);
    for (int i = 0; i < 7; ++i) {
        const float reach = i == 0 ? 0 : tree.spread * 0.55F;
        const vec3_t tip{std::cos(float(i) * 1.05F) * reach, std::sin(float(i) * 1.05F) * reach,
                         tree.height * (i == 0 ? 0.88F : 0.68F + 0.14F * scatter(i))};
        model.rod({0.5F, 0, tree.height * 0.5F}, tip, tree.bark, 0.8F)
            .ellipsoid(tip, {tree.spread * 0.5F, tree.spread * 0.5F, 2.6F}, leaves(tree.summer));
    }
    return model;
}

// The ellipsoid fills 0.06 to 0.78 of the height and the cone 0.55 to the top, so the two merge
// into one slender shape. For a height of 23 the foliage starts at 1.4, below the end of the trunk
// at 3.
model_t cypress(const species_t& tree, season_t) {
    model_t model;
    model.rod({}, {0, 0, 3}, tree.bark, 1.3F)
        .ellipsoid({0, 0, tree.height * 0.42F}, {tree.spread, tree.spread, tree.height * 0.36F},
                   leaves(tree.summer, 0.1F));
    return model.cone({0, 0, tree.height * 0.55F}, {0, 0, tree.height}, tree.spread * 0.9F, 0.2F,
                      leaves(tree.summer, 0.1F));
}

model_t palm(const species_t& tree, season_t) {
    const vec3_t crown{2, -1, tree.height};
    model_t model;
    model.cone({}, crown, 1.1F, 0.7F, banded(tree.bark, tree.bark * 0.8F, 1));
    for (int i = 0; i < 9; ++i) {
        // Nine steps of 0.7 radians make 6.3, just about a full turn, so the fronds are evenly
        // spaced.
        const vec3_t out = vec3_t{std::cos(float(i) * 0.7F), std::sin(float(i) * 0.7F), 0} * tree.spread;
        const vec3_t arch = crown + out * 0.55F + vec3_t{0, 0, 1 + 1.5F * scatter(i)};
        // A frond is two cones that meet at the arch: one rises and widens from the crown, the
        // other narrows and droops to 2.5 below it.
        model.cone(crown, arch, 0.4F, 1.1F, leaves(tree.summer, 0))
            .cone(arch, crown + out - vec3_t{0, 0, 2.5F}, 1.1F, 0.3F, leaves(tree.summer, 0));
    }
    return model;
}

model_t cactus(const species_t& tree, season_t) {
    const paint_t skin = speckled(tree.summer, 0.12F);
    model_t model;
    model.cylinder({}, {0, 0, tree.height}, 1.3F, skin).ball({0, 0, tree.height}, 1.25F, skin);
    // One arm on either side, the second 2.5 higher. Since y is the negative of x, both lie on the
    // same diagonal of the square. The upper arm ends at 7.5 + 4.5 = 12, just below the stem's
    // height of 13 in the table.
    for (const auto [side, z] : {point_t{1, 5}, {-1, 7.5F}}) {
        const vec3_t elbow{side * tree.spread, -side * tree.spread, z};
        model.cylinder({0, 0, z - 0.5F}, elbow, 0.9F, skin).cylinder(elbow, elbow + vec3_t{0, 0, 4.5F}, 0.9F, skin);
    }
    return model;
}

// clang-format off
const species_t SPECIES[] = {
    // name     climates                              weight    height spread
    {"Oak",     MEDITERRANEAN | TEMPERATE,            5, broadleaf, 23, 8,    0x4C8434, 0xB87830},
    {"Holm Oak", MEDITERRANEAN | TEMPERATE,           8, evergreen, 19, 7.5F, 0x548444},
    {"Olive",   MEDITERRANEAN,                        5, evergreen, 15, 6.5F, 0x7C9860},
    {"Fig",     TROPIC,                               6, evergreen, 26, 9.5F, 0x3C8838},
    {"Maple",   MEDITERRANEAN | TEMPERATE,            3, broadleaf, 20, 7,    0x5C9438, 0xB05C34},
    {"Birch",   TEMPERATE | TUNDRA,                   4, broadleaf, 22, 5.5F, 0x78A448, 0xD8B840, 0xD8D4C8},
    {"Poplar",  TEMPERATE,                            2, broadleaf, 29, 4.4F, 0x588C40, 0xC8B040},
    {"Spruce",  TEMPERATE | TUNDRA | ROCKY | ARCTIC,  8, spruce,    27, 6,    0x3C7448},
    {"Pine",    MEDITERRANEAN | TUNDRA | ROCKY,       5, pine,      23, 7,    0x447440, {}, 0x885838},
    {"Cypress", MEDITERRANEAN,                        4, cypress,   23, 2.8F, 0x447440},
    {"Palm",    DESERT | TROPIC,                      6, palm,      19, 7.5F, 0x549838, {}, 0x987850},
    {"Cactus",  DESERT,                               4, cactus,    13, 2.3F, 0x689858},
};
// clang-format on

/// The model with the shadow that it throws on the ground.
model_t shadowed(model_t model) {
    // tree_node adds this after scaling, so the shadow has the same size at every age.
    return model.floor({-10, -17}, {14, 8}, surface_t{{}, finish_t::SHADOW});
}

// Renders five ages by five seasons, with the ages as rows and the seasons as columns. An oak of
// height 23 grows from 12.7 to 25.3 over the ages.
node_t tree_node(const species_t& tree) {
    std::vector<pictures_t> ages;
    for (const float size : {0.55F, 0.72F, 0.88F, 1.0F, 1.1F}) {
        pictures_t& seasons = ages.emplace_back();
        for (int season = SUMMER; season < SEASON_COUNT; ++season) {
            seasons.push_back(
                picture_of(shadowed(tree.model(tree, season_t(season)).scaled(size)), {.snow = season == SNOWED}));
        }
    }
    node_t node = named_node("TREE", tree.name);
    // The fields are written one after another, so their order and widths are part of the format
    // that versioned(2) announces.
    node.versioned(2).u16(tree.climates).u8(tree.weight).u8(SEASON_COUNT);
    return node.add(image_table(ages));
}

// Each stone is centred near the ground and so partly buried: the largest reaches from -3 to 5.
// That way no rounded underside shows.
model_t boulders() {
    const paint_t rock = speckled(0x9C9890, 0.16F, 1.5F);
    model_t model;
    model.ellipsoid({-1, -1, 1}, {4.5F, 3.5F, 4}, rock).ellipsoid({4, 2, 0.5F}, {2.5F, 3, 2.4F}, rock);
    return model.ellipsoid({-3, 5, 0.3F}, {1.8F, 1.6F, 1.5F}, rock);
}

model_t field_stones() {
    return boulders().scaled(0.6F);
}

model_t thicket() {
    const paint_t green = leaves(0x68A044);
    return model_t().ball({-3, 0, 2}, 3, green).ball({2, -3, 1.5F}, 2.5F, green).ball({3, 3, 1.5F}, 2.2F, green);
}

/// Long grass: a faint change of ground that keeps a plain from looking tiled.
model_t tussocks() {
    model_t model;
    for (int i = 0; i < 16; ++i) {
        // Different second arguments give x and y independent values. Without them the tufts would
        // line up along a diagonal.
        const vec3_t foot{scatter(i, 1) * 22 - 11, scatter(i, 2) * 18 - 9};
        model.ellipsoid(foot, {1.2F, 1.2F, 1.3F}, speckled(i % 3 ? 0x6C9848 : 0x9CB060));
    }
    return model;
}

// Flowers thin out from the middle, as every 40 units of distance add 1 to the pick and nothing is
// drawn above 0.3. A grain of 0.1 at a distance of 4 makes 0.2 and gives a pale flower; the same
// grain in the middle gives a yellow one.
model_t wild_flowers() {
    return model_t().floor({-9, -9}, {9, 9}, [](const spot_t& spot) {
        const float pick = grain(spot.at, 1.2F) + length(spot.at) / 40;
        return pick > 0.3F ? NO_SURFACE : surface_t{pick < 0.16F ? 0xE8D850 : pick < 0.23F ? 0xF0F0E8 : 0xD05848};
    });
}

// The water is centred 0.1 above the bank and 1.5 smaller all round, so it covers the middle and
// leaves a rim.
model_t pond() {
    model_t model;
    model.ellipsoid({}, {11, 9, 0.1F}, speckled(0x8C9060))
        .ellipsoid({0, 0, 0.1F}, {9.5F, 7.5F, 0.1F}, speckled(0x5090B0, 0.05F));
    return model.ball({-8, -5, 1}, 2.2F, leaves(0x588838)).ball({-4, -8, 1}, 1.8F, leaves(0x588838));
}

// The body shared by sheep, cow and deer, with its head towards +y. The legs end at 2.5, inside
// the belly that starts at 1.4. Callers scale the result or add to it.
model_t grazer(const paint_t& coat, rgb_t head) {
    model_t model;
    model.ellipsoid({0, 0, 3}, {1.5F, 2.8F, 1.6F}, coat).ellipsoid({0, 3.2F, 3.6F}, {0.9F, 1.2F, 1}, head);
    for (const auto [x, y] : {point_t{-0.8F, -1.7F}, {0.8F, -1.7F}, {-0.8F, 1.6F}, {0.8F, 1.6F}}) {
        model.rod({x, y, 0}, {x, y, 2.5F}, head, 0.9F);
    }
    return model;
}

model_t sheep() {
    return grazer(speckled(0xF0ECE0, 0.06F), 0x484040).scaled(0.85F);
}

model_t cow() {
    return grazer([](const spot_t& spot) { return surface_t{grain(spot.at, 1.8F) < 0.5F ? 0x403830 : 0xF0ECE4}; },
                  0x403830)
        .scaled(1.15F);
}

model_t deer() {
    return grazer(0xA87040, 0x885830)
        .rod({0, 3, 4}, {1.4F, 2.6F, 7}, 0xD8C8A8)
        .rod({0, 3, 4}, {-1.4F, 2.6F, 7}, 0xD8C8A8);
}

// A row of the table below. A speed above 0 makes the object an animal, which is drawn by heading;
// the others are drawn by slope.
struct ground_object_t {
    const char* name;
    int climates;
    int weight;
    double removal_price;
    model_t (*model)();
    // Each variant becomes a node of its own, so 0 would drop the object from the set.
    int variants = 1;
    bool fits_slopes = false;
    int speed = 0;
};

// clang-format off
const ground_object_t GROUND_OBJECTS[] = {
    // name          climates                                     weight, price of removal, model, variants
    {"Boulders",     TUNDRA | ROCKY | ARCTIC | DESERT,            6, 150, boulders, 3, true},
    {"Field Stones", ALL_LAND,                                    1, 50,  field_stones, 2, true},
    {"Thicket",      TROPIC | MEDITERRANEAN | TEMPERATE | TUNDRA, 3, 20,  thicket, 4, true},
    {"Long Grass",   TROPIC | MEDITERRANEAN | TEMPERATE | TUNDRA, 6, 0,   tussocks, 4},
    {"Wild Flowers", MEDITERRANEAN | TEMPERATE | TUNDRA,          3, 0,   wild_flowers, 2},
    {"Pond",         TROPIC | MEDITERRANEAN | TEMPERATE,          1, 300, pond},
    {"Sheep",        MEDITERRANEAN | TEMPERATE | TUNDRA | ROCKY,  4, 20,  sheep, 1, false, 2},
    {"Cow",          TROPIC | MEDITERRANEAN | TEMPERATE,          3, 40,  cow, 1, false, 2},
    {"Deer",         ALL_LAND,                                    2, 20,  deer, 1, false, 5},
};
// clang-format on

std::vector<pictures_t> ground_object_pictures(const ground_object_t& object, int variant) {
    // Animals get one row per heading with a single picture. Anything else gets one row per slope,
    // 16 if it fits slopes and otherwise just the flat one, each with a plain and a snowy picture.
    std::vector<pictures_t> rows;
    if (object.speed > 0) {
        for (const float heading : HEADINGS) {
            rows.push_back({picture_of(object.model().turned(heading), {.edge = edge_t::DARKENED})});
        }
        return rows;
    }
    for (unsigned slope = 0; slope < (object.fits_slopes ? 16U : 1U); ++slope) {
        // The middle of a square lies on the fold between its north-west and south-east corners.
        const float height = float((slope >> 1 & 1) + (slope >> 3 & 1)) * HEIGHT_STEP / 2;
        // Variants differ by a turn and a size of 1, 1.15 or 1.3, after which variant 3 is back at
        // 1. The lift follows in a separate step, so that it is not scaled as well.
        const model_t shape = object.model().turned(100.0F * float(variant)).scaled(1 + 0.15F * float(variant % 3));
        const model_t model = shape.moved({0, 0, height});
        rows.push_back({picture_of(model), picture_of(model, {.snow = true})});
    }
    return rows;
}

node_t ground_object_node(const ground_object_t& object, int variant) {
    const std::vector<pictures_t> rows = ground_object_pictures(object, variant);
    // The first variant keeps the plain name and the next ones count from 2, as in "Boulders 2".
    node_t node = named_node("GOBJ", object.name + (variant > 0 ? ' ' + std::to_string(variant + 1) : ""));
    node.versioned(1)
        .u16(object.climates)
        .u16(object.weight)
        .u8(std::ssize(rows[0]))
        .u8(object.removal_price == 0 || object.speed > 0); // may stand among trees
    node.data.u16(object.speed).u16(NO_WAY).u32(cents(object.removal_price));
    return node.add(image_table(rows));
}

/// A puff that swells and thins out. There is no transparency, so it thins by losing pixels.
node_t smoke_node(std::string_view name, rgb_t colour, float first_radius, float last_radius, float height) {
    constexpr int STAGES = 8;
    pictures_t stages;
    // Dividing by STAGES - 1 lets the age reach exactly 1 at the last stage. Chimney smoke thus
    // grows from a radius of 2.5 to 6 and rises from 2 to 5.
    for (int stage = 0; stage < STAGES; ++stage) {
        const float age = float(stage) / (STAGES - 1);
        const float radius = std::lerp(first_radius, last_radius, age);
        const paint_t tint = mix(colour, 0xE8E8EC, age * 0.5F);
        model_t puff;
        puff.ball({}, radius, tint)
            .ball({radius * 0.6F, -radius * 0.3F, 0}, radius * 0.7F, tint)
            .ball({0, radius * 0.6F, radius * 0.4F}, radius * 0.6F, tint);
        picture_t picture = picture_of(puff.moved({age * 2, -age * 2, height + age * 3}));
        picture.for_each([&](int x, int y, pixel_t& pixel) {
            pixel.colour = mix(pixel.colour, colour, 0.5F);
            // The limit climbs from 0 to 0.85, so more pixels drop out at each stage. The stage
            // also goes into scatter, so the holes are not in the same places each time.
            // Multiplying keeps the soft cover of edge pixels that remain.
            pixel.cover *= scatter(x, y, stage) > age * 0.85F ? 1.0F : 0.0F;
        });
        stages.push_back(picture);
    }
    return skin_node("SMOK", name, stages, zoom_t::WITH_MAP);
}

} // namespace

// Gathers three kinds of smoke, one node per species and one per variant of each ground object: 3
// + 12 + 19 = 34 nodes.
nodes_t make_nature() {
    nodes_t nodes{smoke_node("Chimney Smoke", 0xB8B8BC, 2.5F, 6, 2), smoke_node("Steam", 0xF4F4F4, 1.6F, 4, 4),
                  smoke_node("Exhaust", 0x787880, 1, 2.4F, 2)};
    for (const species_t& tree : SPECIES) {
        nodes.push_back(tree_node(tree));
    }
    for (const ground_object_t& object : GROUND_OBJECTS) {
        for (int variant = 0; variant < object.variants; ++variant) {
            nodes.push_back(ground_object_node(object, variant));
        }
    }
    return nodes;
}
