/*
 * Paints the ground images for a world's climates and finds the right one for a height and slope.
 * register_besch keeps the grounds needed by name in static pointers, and calc_textures reads
 * them, so they must be loaded first. It sorts the heights into climate bands, paints and
 * registers the images band by band, and remembers the first image's number. get_ground_image
 * rebuilds the same layout as arithmetic on that number, so the painting order and the index
 * formula must change together.
 */
#include "besch/grund_besch.h"

#include "besch/ground_texture.h"
#include "besch/special_objects.h"
#include "display/krvgraph16.h"
#include "foundation/utils/log.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

constexpr special_object_t<grund_besch_t> SPECIAL_GROUNDS[] = {
    {&grund_besch_t::climate_texture, "ClimateTexture"},
    {&grund_besch_t::light_texture, "LightTexture"},
    {&grund_besch_t::shore_trans, "ShoreTrans"},
    {&grund_besch_t::slope_trans, "SlopeTrans"},
    {&grund_besch_t::basement, "Basement"},
    {&grund_besch_t::slopes, "Slopes"},
    {&grund_besch_t::fence, "Fence"},
    {&grund_besch_t::marker, "Marker"},
    {&grund_besch_t::borders, "Borders"},
    {&grund_besch_t::water, "Water"},
    {&grund_besch_t::ausserhalb, "Outside"},
};

// Indexed by climate number, so the order must follow climate_t.
constexpr std::array<const char*, CLIMATE_COUNT> CLIMATE_NAMES = {"Water",     "desert", "tropic", "mediterran",
                                                                  "temperate", "tundra", "rocky",  "arctic"};

// The computed images follow each other in the renderer's table: flat water, the shores, the snowy shores; then for
// each band its flat and sloped images, the slopes up to the next band and those up to the snow. The snow band has
// only its flat and sloped images.
constexpr int SLOPES = 14;
// 29, as flat water takes index 0, the shores 1 to 14 and the snowy shores 15 to 28.
constexpr int FIRST_BAND_IMAGE = 1 + 2 * SLOPES;
// 43, as a band has its flat image at 0, its own slopes at 1 to 14, those to the next band at 15
// to 28 and those to the snow at 29 to 42.
constexpr int IMAGES_PER_BAND = 1 + 3 * SLOPES;

/// The pak set draws four masks; each slope uses one of them, turned.
struct mask_choice_t {
    uint8_t row;
    int16_t angle;
};

// Entry 0 belongs to slope 1, since flat ground needs no mask: slope 3 takes row 0 turned by 180.
constexpr std::array<mask_choice_t, SLOPES> MASK_OF_SLOPE = {{{2, 180},
                                                              {2, 270},
                                                              {0, 180},
                                                              {2, 0},
                                                              {3, 90},
                                                              {0, 270},
                                                              {1, 270},
                                                              {2, 90},
                                                              {0, 90},
                                                              {3, 0},
                                                              {1, 180},
                                                              {0, 0},
                                                              {1, 90},
                                                              {1, 0}}};

using image_list_t = std::vector<std::unique_ptr<bild_besch_t>>;

/// Holds the pixels for as long as the renderer uses them.
image_list_t computed_images;

[[noreturn]] void reject_image(const grund_besch_t& ground, size_t row, const char* problem) {
    dbg->fatal("grund_besch_t::calc_textures()", "image %zu of ground %s %s", row, ground.get_name(), problem);
}

const bild_besch_t& required_image(const grund_besch_t& ground, size_t row) {
    if (ground.get_image_nr(row) == NO_IMAGE) {
        reject_image(ground, row, "is missing");
    }
    return *ground.get_bild_ptr(row);
}

const bild_besch_t& required_square(const grund_besch_t& ground, size_t row) {
    const bild_besch_t& image = required_image(ground, row);
    if (!image.is_full_square()) {
        reject_image(ground, row, "is no full square");
    }
    return image;
}

// The width must equal that of the Outside image, from which register_besch takes the raster
// width.
const bild_besch_t& texture_of(climate_t climate) {
    const bild_besch_t& texture = required_square(*grund_besch_t::climate_texture, climate);
    if (texture.pic.w != required_image(*grund_besch_t::ausserhalb, 0).pic.w) {
        reject_image(*grund_besch_t::climate_texture, climate, "is not as wide as a tile");
    }
    return texture;
}

const bild_besch_t& light_of(slope_t slope) {
    return required_image(*grund_besch_t::light_texture, slope);
}

/// The masks of the slopes 1 to 14.
image_list_t turn_masks(const grund_besch_t& source) {
    image_list_t masks;
    for (const mask_choice_t& choice : MASK_OF_SLOPE) {
        const bild_besch_t& mask = required_square(source, choice.row);
        if (mask.pic.x != 0 || mask.pic.y != 0) {
            reject_image(source, choice.row, "does not lie at the origin");
        }
        // One copy for each slope, so slope s finds its mask at s - 1.
        masks.push_back(mask.copy_rotate(choice.angle));
    }
    return masks;
}

// The order of calls decides each image's place in the layout. Moving the pointer into the list
// leaves the image itself where it is.
void add_image(std::unique_ptr<bild_besch_t> image) {
    image->register_image();
    computed_images.push_back(std::move(image));
}

void add_plain_images(climate_t climate) {
    for (slope_t slope = 0; slope <= SLOPES; ++slope) {
        add_image(light_texture_tile(light_of(slope), texture_of(climate)));
    }
}

/// Slopes that lead from `low` over `middle` up to `high`.
void add_transitions(climate_t low, climate_t middle, climate_t high, const image_list_t& masks) {
    // Within a band `low` and `middle` are the same climate, so red and green then weigh one
    // texture.
    const blend_textures_t textures{.blue = texture_of(high), .red = texture_of(low), .green = texture_of(middle)};
    for (slope_t slope = 1; slope <= SLOPES; ++slope) {
        add_image(blend_texture_tile(light_of(slope), textures, slope, *masks[slope - 1]));
    }
}

// `bands` must not be empty and must end with the arctic climate.
void compute_images(const std::vector<climate_t>& bands) {
    const image_list_t shore_masks = turn_masks(*grund_besch_t::shore_trans);
    const image_list_t slope_masks = turn_masks(*grund_besch_t::slope_trans);

    add_image(light_texture_tile(light_of(0), texture_of(CLIMATE_WATER)));
    // The desert lends its sand to the beach.
    add_transitions(CLIMATE_WATER, CLIMATE_DESERT, bands.front(), shore_masks);
    add_transitions(CLIMATE_WATER, CLIMATE_DESERT, CLIMATE_ARCTIC, shore_masks);
    // If the next band is the snow, both sets of transitions come out alike. They are still added
    // twice, so that each block keeps its 43 images.
    for (size_t band = 0; band + 1 < bands.size(); ++band) {
        add_plain_images(bands[band]);
        add_transitions(bands[band], bands[band], bands[band + 1], slope_masks);
        add_transitions(bands[band], bands[band], CLIMATE_ARCTIC, slope_masks);
    }
    add_plain_images(CLIMATE_ARCTIC);
}

/// The climate with the lowest top that still reaches the height. A top above the arctic one switches a climate off.
climate_t climate_at(int height, std::span<const int16_t, CLIMATE_COUNT> tops) {
    climate_t best = CLIMATE_ARCTIC;
    // One above the int16_t range, so that any top which reaches the height beats it.
    int best_top = INT16_MAX + 1;
    for (uint8_t climate = 0; climate < CLIMATE_COUNT; ++climate) {
        // With top 0 a switched-off climate can match height 0 only, which calc_textures leaves
        // out of the bands.
        const int top = tops[climate] > tops[CLIMATE_ARCTIC] ? 0 : tops[climate];
        // The strict comparison gives a tie to the lower climate number. With tops 4, 9 and 6,
        // height 5 takes the climate with top 6.
        if (height <= top && top < best_top) {
            best = static_cast<climate_t>(climate);
            best_top = top;
        }
    }
    return best;
}

} // namespace

bool grund_besch_t::register_besch(const grund_besch_t* ground) {
    const std::string_view name = ground->get_name();
    if (name == "Outside" && ground->get_image_nr(0) != NO_IMAGE) {
        const int width = ground->get_bild_ptr(0)->pic.w;
        dbg->message("grund_besch_t::register_besch()", "setting raster width to %i", width);
        display_set_base_raster_width(width);
    } else if (name == "Water") {
        water_animation_stages = 1;
        // Counts the columns of row 0 up to the first gap: if 0 to 2 are filled and 3 is empty,
        // there are 3 stages.
        while (ground->get_image_2d(0, water_animation_stages) != NO_IMAGE) {
            ++water_animation_stages;
        }
        if (water_animation_stages == 1) {
            umgebung_t::water_animation_ms = 0;
        }
    }
    return special_objects::register_besch(SPECIAL_GROUNDS, ground);
}

bool grund_besch_t::alles_geladen() {
    return special_objects::alles_geladen(SPECIAL_GROUNDS);
}

const char* grund_besch_t::get_climate_name(int climate) {
    return 0 <= climate && climate < CLIMATE_COUNT ? CLIMATE_NAMES[climate] : nullptr;
}

void grund_besch_t::calc_textures(karte_t* welt, std::span<climate_t, CLIMATE_HEIGHTS> climate_of_height) {
    world = welt;
    std::fputs("Calculating textures ...", stdout);
    // NO_IMAGE marks the first run. Later on the renderer has to drop the old images before
    // clear() destroys their pixels.
    if (image_offset != NO_IMAGE) {
        display_free_images_from(image_offset);
    }
    computed_images.clear();

    for (size_t height = 0; height < CLIMATE_HEIGHTS; ++height) {
        climate_of_height[height] = climate_at(static_cast<int>(height), welt->get_settings().climate_tops);
    }
    // Height 0 is water or shore, so the bands start at height 1. Entries 0 and 1 of
    // band_of_height are not written and stay 0, the first band.
    std::vector<climate_t> bands = {climate_of_height[1]};
    for (size_t height = 2; height < CLIMATE_HEIGHTS; ++height) {
        if (climate_of_height[height] != bands.back()) {
            bands.push_back(climate_of_height[height]);
        }
        band_of_height[height] = static_cast<uint8_t>(bands.size() - 1);
    }
    // The layout needs a snow band even if no height in the table is arctic.
    if (bands.back() != CLIMATE_ARCTIC) {
        bands.push_back(CLIMATE_ARCTIC);
    }
    last_band = static_cast<uint8_t>(bands.size() - 1);

    compute_images(bands);
    // Adding an index to this number works only while the images are registered with consecutive
    // numbers.
    image_offset = computed_images.front()->get_number();
    std::fputs("done\n", stdout);
}

// The cast makes a negative height huge, so it is treated like one above the table: it gets the
// last band below the snow, or 0 if snow is the only band.
uint8_t grund_besch_t::get_band(int height_above_water) {
    return static_cast<size_t>(height_above_water) < CLIMATE_HEIGHTS ? band_of_height[height_above_water]
                                                                     : static_cast<uint8_t>(std::max(last_band - 1, 0));
}

image_id_t grund_besch_t::get_ground_image(int height, slope_t slope) {
    const int above_water = height - world->get_water_level();
    if (above_water < 0 || (above_water == 0 && slope == 0)) {
        // Depth picks the row, 0 at the surface and 1 a step below it; the last row but one serves
        // all greater depths.
        const int deepest_row = std::max(water->get_row_count() - 2, 0);
        return water->get_image_nr(std::min(-above_water, deepest_row));
    }

    const int snowline = world->get_snowline();
    // A slope rises above its own height, so it meets the snow one step below the snowline.
    const bool reaches_snow = height + 1 >= snowline;
    if (above_water == 0) {
        return static_cast<image_id_t>(image_offset + slope + (reaches_snow ? SLOPES : 0));
    }

    // From the snowline up the snow band applies, whatever band the height has in the table.
    const uint8_t band = height >= snowline ? last_band : get_band(above_water);
    // Band 1 with slope 5 gives 29 + 43 + 5 = 77; the same slope is 91 towards the next band and
    // 105 towards the snow.
    int image = FIRST_BAND_IMAGE + band * IMAGES_PER_BAND + slope;
    if (band != last_band && slope != 0) {
        // Snow is tested first, so it wins where the next climate begins at the same height.
        if (reaches_snow) {
            image += 2 * SLOPES;
        } else if (get_band(above_water + 1) != band) {
            image += SLOPES;
        }
    }
    return static_cast<image_id_t>(image_offset + image);
}

// Differences from 0 to 2 give a + 3 * b: 1 and 2 make 7, and 2 and 2 make 8, the highest.
// Opposite signs take 9 or 10, depending on which corner is below. Next to a 0, a negative
// difference counts as 0.
uint8_t grund_besch_t::slope_pair_index(int8_t a, int8_t b) {
    constexpr uint8_t FIRST_CORNER_BELOW = 9;
    constexpr uint8_t SECOND_CORNER_BELOW = 10;
    if (a == b) {
        return static_cast<uint8_t>(4 * a);
    }
    if (a * b < 0) {
        return a < 0 ? FIRST_CORNER_BELOW : SECOND_CORNER_BELOW;
    }
    return static_cast<uint8_t>(std::max<int>(a, 0) + 3 * std::max<int>(b, 0));
}
