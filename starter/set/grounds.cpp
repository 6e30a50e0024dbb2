// The terrain: textures and light for the game to combine, water, walls, and the marks drawn on squares.
#include "render/renderer.h"
#include "set/catalogue.h"

namespace {

// Slopes 0 to 14 are sums of the corner bits below. 15 would raise all four corners, which is
// level ground again.
constexpr int SLOPE_COUNT = 15;
constexpr int WATER_DEPTHS = 4;
constexpr int WATER_STAGES = 16;
constexpr area_t FULL_SQUARE{0, 0, RASTER, RASTER};
constexpr rgb_t SHALLOW_WATER = 0x3C80A8;
constexpr rgb_t DEEP_WATER = 0x2C6498;

// A set bit means that this corner is one HEIGHT_STEP up. Other functions do arithmetic on these
// values, so they cannot be renumbered freely.
enum slope_bit_t { SOUTH_WEST = 1, SOUTH_EAST = 2, NORTH_EAST = 4, NORTH_WEST = 8 };

vec3_t corner(int slope, slope_bit_t which) {
    return {which == SOUTH_EAST || which == NORTH_EAST ? HALF_TILE : -HALF_TILE,
            which == SOUTH_WEST || which == SOUTH_EAST ? HALF_TILE : -HALF_TILE, slope & which ? HEIGHT_STEP : 0};
}

/// The height in steps at a point of a sloped square; `east` and `south` run from 0 to 1.
float height_at(int slope, float east, float south) {
    // A blend between the four corners: with both northern corners up, the height falls from 1 at
    // south 0 to 0 at south 1, whatever the value of east.
    const auto up = [&](slope_bit_t which) { return slope & which ? 1.0F : 0.0F; };
    return std::lerp(std::lerp(up(NORTH_WEST), up(NORTH_EAST), east), std::lerp(up(SOUTH_WEST), up(SOUTH_EAST), east),
                     south);
}

float across_square(float coordinate) {
    return (coordinate + HALF_TILE) / TILE;
}

/// How bright a slope is beside level ground. Mostly one value for the square, softened towards its corners.
float slope_light(int slope, vec3_t at) {
    // Pulls the point towards the middle, so 0 to 1 becomes 0.2 to 0.8 and the light varies less
    // across the square.
    const float east = std::lerp(0.5F, across_square(at.x), 0.6F);
    const float south = std::lerp(0.5F, across_square(at.y), 0.6F);
    const float rise_east = height_at(slope, 1, south) - height_at(slope, 0, south);
    const float rise_south = height_at(slope, east, 1) - height_at(slope, east, 0);
    // Ground that rises to the east or falls to the south gets brighter. With the north edge up,
    // rise_south is -1 and the result about 1.1; with the south edge up it is 0.87. Level ground
    // gives exactly 1.
    const float towards_sun = 0.2F * rise_east - 0.13F * rise_south;
    return 1 + towards_sun * (towards_sun > 0 ? 0.75F : 1);
}

picture_t ground_shape(int slope, const paint_t& paint) {
    model_t ground;
    // The square is split from north-west to south-east because its four corners need not lie in
    // one plane. Cropping gives the pictures of all slopes the same area.
    ground.face({corner(slope, NORTH_WEST), corner(slope, SOUTH_EAST), corner(slope, SOUTH_WEST)}, paint);
    ground.face({corner(slope, NORTH_WEST), corner(slope, NORTH_EAST), corner(slope, SOUTH_EAST)}, paint);
    return picture_of(ground, {.edge = edge_t::GENEROUS}).cropped(FULL_SQUARE);
}

// Each picture becomes a row of its own, so the order of the list decides the row in the table.
node_t ground_node(std::string_view name, const pictures_t& pictures) {
    std::vector<pictures_t> rows;
    for (const picture_t& picture : pictures) {
        rows.push_back({picture});
    }
    return named_node("GRND", name).add(image_table(rows));
}

/// Noise over the picture of a level square that continues on its neighbours.
float ground_noise(int x, int y, int cells, int seed) {
    // Turns picture coordinates back into ground coordinates. A step of TILE right and half a TILE
    // down adds 1 to east and nothing to south, so a neighbour's noise is shifted by exactly
    // `cells`, the period of the noise.
    const float east = (float(x) / 2 + float(y)) / TILE;
    const float south = (float(y) - float(x) / 2) / TILE;
    return tiling_noise(east * float(cells), south * float(cells), cells, seed);
}

struct climate_look_t {
    rgb_t base;
    rgb_t patch;
    rgb_t fleck;
    // The share of pixels that take the fleck colour instead of the blend of base and patch.
    float fleck_share;
    // The largest change of brightness either way: 0.08 gives factors from 0.92 to 1.08.
    float roughness;
};

// The position in this list is both the row in the climate texture table and the seed of the
// noise.
constexpr climate_look_t CLIMATE_LOOKS[] = {
    {0x3C80A8, 0x4084A8, 0x5898B8, 0.02F, 0.02F},  // water at the shore
    {0xCCBC88, 0xC4B07C, 0xB09C6C, 0.02F, 0.04F},  // desert, and every beach
    {0x4C8C38, 0x3C7C34, 0x68A440, 0.05F, 0.08F},  // tropic
    {0x7CA04C, 0x709848, 0x90A858, 0.05F, 0.05F},  // mediterranean
    {0x6C9848, 0x609044, 0x80A450, 0.05F, 0.05F},  // temperate
    {0x789054, 0x6C8450, 0x909468, 0.06F, 0.08F},  // tundra
    {0x8C8C7C, 0x78806C, 0xA8A498, 0.08F, 0.10F},  // rocky
    {0xE4E8F0, 0xD8E0EC, 0xF0F4F8, 0.05F, 0.015F}, // arctic
};

pictures_t climate_textures() {
    pictures_t textures;
    for (const climate_look_t& look : CLIMATE_LOOKS) {
        const int seed = int(textures.size());
        textures.emplace_back(FULL_SQUARE, [&](int x, int y) {
            const float patchiness = 0.2F * ground_noise(x, y, 9, seed) + 0.8F * ground_noise(x, y, 19, seed);
            const rgb_t colour = scatter(x, y, seed) < look.fleck_share
                                     ? look.fleck
                                     : mix(look.base, look.patch, ramp(patchiness, 0.25F, 0.75F));
            // Swapped coordinates and another seed keep the grain independent of the choice of
            // flecks above.
            return colour * (1 + (scatter(y, x, seed + 50) - 0.5F) * 2 * look.roughness);
        });
    }
    return textures;
}

pictures_t light_textures() {
    constexpr rgb_t NEUTRAL = 0x808080;
    pictures_t lights;
    for (int slope = 0; slope < SLOPE_COUNT; ++slope) {
        picture_t light = ground_shape(slope, [=](const spot_t& spot) {
            return surface_t{NEUTRAL * slope_light(slope, spot.at), finish_t::UNLIT};
        });
        // A channel has only 32 levels: dither between them.
        light.for_each([](int x, int y, pixel_t& pixel) {
            // Levels are 8 apart in an 8-bit channel, so a nudge of up to 3.5 either way covers
            // nearly one step.
            const float nudge = (scatter(x, y, 99) - 0.5F) * 7;
            pixel.colour = pixel.colour + rgb_t(nudge, nudge, nudge);
        });
        lights.push_back(light);
    }
    return lights;
}

/// The four shapes of slope from which the game turns all others. A mask's columns run north and its rows east.
pictures_t transition_masks(rgb_t (*weights_at)(float height)) {
    pictures_t masks;
    // In order: the north edge up, all but the south-west corner up, only the north-east corner
    // up, and two opposite corners up. The cast gives the list a single type, as the other entries
    // are already int.
    for (const int slope : {NORTH_WEST | NORTH_EAST, 15 - SOUTH_WEST, int(NORTH_EAST), NORTH_WEST | SOUTH_EAST}) {
        masks.emplace_back(FULL_SQUARE, [&](int column, int row) {
            // Dividing by RASTER - 1 makes the first and last pixels land exactly on the edges, 0
            // and 1.
            const float east = float(row) / (RASTER - 1);
            const float north = float(column) / (RASTER - 1);
            const float height = height_at(slope, east, 1 - north);
            const float ragged = tiling_noise(east * 5, north * 5, 5, 1) * 0.6F + scatter(column / 2, row / 2) * 0.4F;
            // The factor height * (1 - height) makes the raggedness vanish at heights 0 and 1 and
            // peak halfway, at about 0.14 either way. Fully low and fully high ground thus keep
            // their pure weights.
            return weights_at(height + (ragged - 0.5F) * 1.1F * height * (1 - height));
        });
    }
    return masks;
}

/// Red weighs the water, green the sand, blue the land.
rgb_t shore_weights(float height) {
    // Sand is complete at 0.18 and stays pure up to 0.42; from 0.68 on there is only land.
    return mix(mix(0xF80000, 0x00F800, ramp(height, 0, 0.18F)), 0x0000F8, ramp(height, 0.42F, 0.68F));
}

/// Red weighs the lower climate, blue the upper.
rgb_t hillside_weights(float height) {
    return mix(0xF80000, 0x0000F8, ramp(height, 0.25F, 0.75F));
}

picture_t water(rgb_t colour, int stage) {
    picture_t picture = ground_shape(0, 0x000000);
    picture.for_each([&](int x, int y, pixel_t& pixel) {
        // Ripples are short level dashes, each of which swells and fades once in the cycle.
        const int dash = cell(float(x) / 4 + scatter(y) * 4);
        // The stages cover one full period of the sine, so the last leads smoothly back to the
        // first. The scatter gives each dash its own starting point.
        const float swell = std::sin(2 * PI * (float(stage) / WATER_STAGES + scatter(dash, y, 1)));
        const float strength = scatter(dash, y, 2);
        // Only dashes stronger than 0.7 get the pale tint, and only in the rising half of the
        // wave, up to 8 percent.
        pixel.colour = mix(colour, 0xC8E4F0, strength > 0.7F ? 0.08F * ramp(swell, 0, 1) : 0) *
                       (1 + 0.05F * swell * strength + 0.04F * (scatter(x, y, 3) - 0.5F));
    });
    return picture;
}

node_t water_node() {
    // The game never shows the last row.
    std::vector<pictures_t> rows(WATER_DEPTHS + 1);
    // The row is the depth and the column the stage of the ripples, from SHALLOW_WATER in row 0 to
    // DEEP_WATER in the last.
    for (int depth = 0; depth <= WATER_DEPTHS; ++depth) {
        for (int stage = 0; stage < WATER_STAGES; ++stage) {
            rows[size_t(depth)].push_back(water(mix(SHALLOW_WATER, DEEP_WATER, float(depth) / WATER_DEPTHS), stage));
        }
    }
    return named_node("GRND", "Water").add(image_table(rows));
}

/// The west walls and then the north walls that close the gap up to a higher neighbour.
pictures_t back_walls(const paint_t& paint) {
    // Heights in steps at the two ends of a wall. At -1 the wall starts from the middle of the
    // edge instead, which leaves a triangle over half of it. Both sides use the same eleven pairs,
    // so the north wall for {2, 0} is picture 11 + 2 = 13.
    constexpr point_t HEIGHTS[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1},  {1, 1}, {2, 1},
                                   {0, 2}, {1, 2}, {2, 2}, {-1, 1}, {1, -1}};
    pictures_t walls;
    for (const auto& [first, second] : {std::pair{SOUTH_WEST, NORTH_WEST}, {NORTH_WEST, NORTH_EAST}}) {
        for (const auto [first_height, second_height] : HEIGHTS) {
            const vec3_t middle = (corner(0, first) + corner(0, second)) * 0.5F;
            const vec3_t from = first_height < 0 ? middle : corner(0, first);
            const vec3_t to = second_height < 0 ? middle : corner(0, second);
            const auto up = [](float steps) { return vec3_t{0, 0, std::max(steps, 0.0F) * HEIGHT_STEP}; };
            walls.push_back(
                picture_of(model_t().face({from, to, to + up(second_height), from + up(first_height)}, paint),
                           {.edge = edge_t::GENEROUS}));
        }
    }
    return walls;
}

surface_t earth(const spot_t& spot) {
    // The colour depends on height, in layers 2.5 thick, and the noise along the wall makes their
    // borders waver.
    const float layer = scatter(cell(spot.at.z / 2.5F + tiling_noise(spot.u / 8, 0, 4, 2)));
    return {mix(0x8C6C48, 0xA88C64, layer) * (0.88F + 0.24F * scatter(cell(spot.u), cell(spot.v)))};
}

pictures_t fences() {
    pictures_t pictures;
    for (const paint_t& paint : {railing(0x8C6C44), railing(0x70787C, 2)}) {
        // The fence stands half a unit inside the west edge; transposing it swaps x and y and
        // gives the north one. Each railing yields west, north and both, in this order.
        const model_t west = model_t().wall({-15.5F, -16, 0}, {-15.5F, 16, 0}, 4, paint);
        for (const model_t& fence : {west, west.transposed(), west.transposed().add(west)}) {
            pictures.push_back(picture_of(fence));
        }
    }
    return pictures;
}

/// The two front or the two back edges of each of the eight shapes that three corners can take.
void add_edges(pictures_t& pictures, slope_bit_t middle, surface_t surface, float thickness) {
    for (int shape = 0; shape < 8; ++shape) {
        // For the front, the three bits of `shape` are already the slope. For the back, bits 2 and
        // 4 move up to north-east and north-west: shape 5 becomes slope 9, south-west and
        // north-west up.
        const int slope = middle == SOUTH_EAST ? shape : (shape & 1) | (shape & 6) << 1;
        model_t edges;
        edges.rod(corner(slope, SOUTH_WEST), corner(slope, middle), surface, thickness);
        edges.rod(corner(slope, middle), corner(slope, NORTH_EAST), surface, thickness);
        pictures.push_back(picture_of(edges));
    }
}

pictures_t markers() {
    pictures_t pictures;
    // The front edges come first as pictures 0 to 7, then the back edges as 8 to 15.
    add_edges(pictures, SOUTH_EAST, lamp(LAMP_YELLOW), 1.3F);
    add_edges(pictures, NORTH_WEST, lamp(LAMP_YELLOW), 1.3F);
    return pictures;
}

pictures_t grid_lines() {
    pictures_t pictures;
    // Two edges a square are enough, since its front edges are the back edges of its neighbours.
    add_edges(pictures, NORTH_WEST, {0x485840, finish_t::UNLIT}, 1);
    return pictures;
}

pictures_t sidewalks() {
    const paint_t slabs = paved(0xB0ACA4);
    pictures_t pictures;
    for (int slope = 0; slope < SLOPE_COUNT; ++slope) {
        pictures.push_back(ground_shape(slope, [&](const spot_t& spot) {
            // The slope's light is multiplied in here and the surface left unlit, so slabs are
            // shaded by the same rule as the ground.
            return surface_t{slabs(spot).colour * slope_light(slope, spot.at), finish_t::UNLIT};
        }));
    }
    return pictures;
}

} // namespace

nodes_t make_outside() {
    return {ground_node("Outside", {water(DEEP_WATER * 0.9F, 0)})};
}

nodes_t make_grounds() {
    return {
        ground_node("ClimateTexture", climate_textures()),
        ground_node("LightTexture", light_textures()),
        ground_node("ShoreTrans", transition_masks(shore_weights)),
        ground_node("SlopeTrans", transition_masks(hillside_weights)),
        ground_node("Slopes", back_walls(earth)),
        ground_node("Basement", back_walls(coursed(0xB0A898, 4, 6, 0.2F))),
        ground_node("Fence", fences()),
        ground_node("Marker", markers()),
        ground_node("Borders", grid_lines()),
        water_node(),
        skin_node("MISC", "Sidewalk", sidewalks(), zoom_t::WITH_MAP),
    };
}
