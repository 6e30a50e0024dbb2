// The colour tables: the 256 special colours and the screen pixel of every image word, by day and as darkened now.

#include <array>
#include <cmath>
#include <optional>

#include "display/screen.h"
#include "platform/krvsys.h"

namespace {

// A player's colour is the index of the first of eight consecutive shades, so image words reserved
// for players come as two runs of this length.
constexpr int SHADES = 8;
// From this level on, lights show their pure night colour. The darkening of ordinary colours has
// no such limit and goes on with each further level.
constexpr int FULL_NIGHT = 4;
constexpr int IMAGE_WORD_COUNT = 0x10000; // every word has an entry: those that mean nothing stay black

// clang-format off
/// One range of shades to a line.
constexpr std::array<uint32_t, 224> BASE_COLOURS = {
    0x244B67, 0x395E7C, 0x4C7191, 0x6084A7, 0x7497BD, 0x88ABD3, 0x9CBEE9, 0xB0D2FF,
    0x585858, 0x6B6B6B, 0x7D7D7D, 0x909090, 0xA2A2A2, 0xB5B5B5, 0xC8C8C8, 0xDBDBDB,
    0x113785, 0x1B4796, 0x2556A7, 0x3066B9, 0x3A75CA, 0x4585DC, 0x4F95ED, 0x5AA5FF,
    0x7B5803, 0x8E6F04, 0xA18605, 0xB49D07, 0xC6B408, 0xD9CB0A, 0xECE20B, 0xFFF90D,
    0x56200E, 0x6E2810, 0x863012, 0x9E3914, 0xB64116, 0xCE4A18, 0xE6521A, 0xFF5B1C,
    0x223B0A, 0x2C500E, 0x356512, 0x3F7A16, 0x4D8F1D, 0x5CA425, 0x6AB92C, 0x79CF34,
    0x00564E, 0x006C62, 0x008276, 0x00988A, 0x00AE9E, 0x00C4B2, 0x00DAC6, 0x00F1DB,
    0x4A077A, 0x5F158B, 0x74259C, 0x8A35AD, 0xA045BF, 0xB555D0, 0xCB65E1, 0xE175F3,
    0x3B2900, 0x533700, 0x6B4500, 0x835400, 0x9B6200, 0xB37100, 0xCB8000, 0xE38F00,
    0x57002B, 0x6F0B45, 0x871C5C, 0x9F2D73, 0xB73E8A, 0xE64AAE, 0xF579C2, 0xFF9CD1,
    0x14300A, 0x2C4A1C, 0x44632D, 0x5D7C3E, 0x76954F, 0x8FAE60, 0xA8C771, 0xC1E182,
    0x36131D, 0x522C2C, 0x6E453A, 0x8B5F48, 0xA87956, 0xC59365, 0xE2AD73, 0xFFC782,
    0x080B64, 0x0E1674, 0x14218B, 0x1A2CA2, 0x294AB9, 0x3968D0, 0x4C84E7, 0x60A0FF,
    0x2B1E2E, 0x443255, 0x5D466E, 0x765B82, 0x8F6FAA, 0xA884BE, 0xC199D2, 0xDBAEE6,
    0x3F120C, 0x5A261E, 0x753A2A, 0x914E37, 0xAC6243, 0xC87650, 0xE38A5C, 0xFF9F69,
    0x0B441E, 0x215E38, 0x367851, 0x4C936A, 0x62AE83, 0x78C99C, 0x8EE4B5, 0xA4FFCF,
    0x400000, 0x600000, 0x800000, 0xC00000, 0xFF0000, 0xFF4040, 0xFF6060, 0xFF8080,
    0x008000, 0x00C400, 0x00E100, 0x00F000, 0x00FF00, 0x40FF40, 0x5EFF5E, 0x80FF80,
    0x000080, 0x0000C0, 0x0000E0, 0x0000FF, 0x0040FF, 0x005EFF, 0x006AFF, 0x0080FF,
    0x804000, 0xC16100, 0xD76B00, 0xFF8000, 0xFF8000, 0xFF952B, 0xFFAA55, 0xFFC184,
    0x083400, 0x104000, 0x205004, 0x306004, 0x40700C, 0x548414, 0x68941C, 0x80A82C,
    0xA4A400, 0xC1C100, 0xD7D700, 0xFFFF00, 0xFFFF20, 0xFFFF40, 0xFFFF80, 0xFFFFAC,
    0x200400, 0x401408, 0x541C10, 0x6C2C1C, 0x803828, 0x944838, 0xA85C4C, 0xB86C58,
    0x400000, 0x600800, 0x701000, 0x782008, 0x8A4010, 0x9C4820, 0xAE6030, 0xC08040,
    0x202000, 0x404000, 0x606000, 0x808000, 0x909000, 0xACAC00, 0xC0C000, 0xE0E000,
    0x406008, 0x506C20, 0x607830, 0x709038, 0x80AC40, 0x96D244, 0xACEE50, 0xC0FF60,
    0x202020, 0x303030, 0x404040, 0x505050, 0x606060, 0xACACAC, 0xECECEC, 0xFFFFFF,
    0x292936, 0x3C2D46, 0x4B3E6C, 0x5F4D88, 0x716996, 0x8778B0, 0xA591DA, 0xC6BFE8,
};

/// Windows, lamps and the greys of the user interface: they are never darkened, and some light up at night.
constexpr std::array<uint32_t, LIGHT_COUNT> DAY_LIGHTS = {
    0x57656F, 0x7F9BF1, 0xFFFF53, 0xFF211D, 0x01DD01, 0x6B6B6B, 0x9B9B9B, 0xB3B3B3,
    0xC9C9C9, 0xDFDFDF, 0xE3E3FF, 0xC1B1D1, 0x4D4D4D, 0xE100E1, 0x0101FF,
};
// Must keep the order of the day list, since light_pixel mixes the two entries that share an
// index. An entry that is equal in both lists looks the same at every level.
constexpr std::array<uint32_t, LIGHT_COUNT> NIGHT_LIGHTS = {
    0xD3C380, 0x80C3D3, 0xFFFF53, 0xFF211D, 0x01DD01, 0x6B6B6B, 0x9B9B9B, 0xB3B3B3,
    0xC9C9C9, 0xDFDFDF, 0xFFFFE3, 0xD3C380, 0xD3C380, 0xE100E1, 0x0101FF,
};
// clang-format on

struct rgb_t {
    int red;
    int green;
    int blue;

    static constexpr rgb_t from_hex(uint32_t hex) {
        return {static_cast<int>(hex >> 16), static_cast<int>((hex >> 8) & 0xFF), static_cast<int>(hex & 0xFF)};
    }

    // A word holds five bits for each channel, red on top. Each lands in the upper five bits of a
    // byte, so 0x7C00 gives red 0xF8, and the brightest channel reaches 248, not 255.
    static constexpr rgb_t from_image_word(int word) {
        return {(word >> 7) & 0xF8, (word >> 2) & 0xF8, (word & 0x1F) << 3};
    }

    // Clamping matters because a negative level gives factors above one, and light_pixel then
    // mixes beyond its day colour, so channels may leave the range of a byte.
    constexpr PIXVAL to_pixel() const {
        return dr_rgb_to_pixel(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
    }
};

/// Blue fades more slowly than the other channels, which makes the night blue.
class darkening_t {
public:
    // Level 0 gives the factor 1 twice and leaves colours as they are. At level 4 the factors are
    // about 0.316 and 0.475, so a grey of 200 becomes 63, 63, 94.
    explicit darkening_t(int level) : red_and_green(factor(0.75, level)), blue(factor(0.83, level)) {}

    PIXVAL apply(rgb_t colour) const {
        return rgb_t{static_cast<int>(colour.red * red_and_green), static_cast<int>(colour.green * red_and_green),
                     static_cast<int>(colour.blue * blue)}
            .to_pixel();
    }

private:
    // The cap only takes effect at strongly negative levels. It keeps the product with a channel
    // small enough to be converted to an int.
    static double factor(double per_level, int level) { return std::min(std::pow(per_level, level), 256.0); }

    double red_and_green;
    double blue;
};

// Each member is the index of the first shade of a range in the special colours. The comparison
// decides both whether a table must be refilled and whether a new choice changes anything.
struct player_colours_t {
    color_t first;
    color_t second;

    bool operator==(const player_colours_t&) const = default;
};

// The special colours start with the 224 base colours, followed by the lights; entries after those
// stay zero.
struct colour_tables_t {
    std::array<PIXVAL, 256> special{};
    std::array<PIXVAL, IMAGE_WORD_COUNT> of_word{};
    // Empty means that the player entries must be filled before use, whoever asks next.
    std::optional<player_colours_t> held_shades; // those now in the player entries of `of_word`
};

// Copied once from the level 0 build in reset_colours. After that only its player entries change.
colour_tables_t day_tables;
colour_tables_t day_night_tables;
std::array<player_colours_t, PLAYER_SLOTS> player_colours;
int night_level = 0;

// Mixes each channel in whole numbers. At level 2 the first light has the red (87 * 2 + 211 * 2) /
// 4 = 149, halfway between day and night.
PIXVAL light_pixel(int light, int level) {
    const rgb_t day = rgb_t::from_hex(DAY_LIGHTS[light]);
    const rgb_t night = rgb_t::from_hex(NIGHT_LIGHTS[light]);
    const int weight = std::min(level, FULL_NIGHT);
    const auto mix = [weight](int by_day, int by_night) {
        return (by_day * (FULL_NIGHT - weight) + by_night * weight) / FULL_NIGHT;
    };
    return rgb_t{mix(day.red, night.red), mix(day.green, night.green), mix(day.blue, night.blue)}.to_pixel();
}

// Rebuilds everything that depends on the level except the player words, which
// select_recolour_table fills on demand.
void build_day_night_colours(int level) {
    const darkening_t darkening(level);
    colour_tables_t& tables = day_night_tables;

    for (int word = 0; word < FIRST_PLAYER_WORD; ++word) {
        tables.of_word[word] = darkening.apply(rgb_t::from_image_word(word));
    }
    for (size_t i = 0; i < BASE_COLOURS.size(); ++i) {
        tables.special[i] = darkening.apply(rgb_t::from_hex(BASE_COLOURS[i]));
    }
    for (int light = 0; light < LIGHT_COUNT; ++light) {
        // The special colour of a light keeps its day value at every level; only the image word
        // for the same light changes towards night.
        tables.special[BASE_COLOURS.size() + light] = rgb_t::from_hex(DAY_LIGHTS[light]).to_pixel();
        tables.of_word[FIRST_LIGHT_WORD + light] = light_pixel(light, level);
    }
    // The player entries still hold shades of the previous level. Without this reset, a request
    // for the same player would find matching colours and skip the refill.
    tables.held_shades.reset();
    night_level = level;
    // Images keep finished pixels of the old level, so their copies must be made again.
    renderer::invalidate_image_colours();
}

} // namespace

// Player 2, for example, starts with the ranges at 16 and 40, three ranges apart.
void renderer::reset_colours() {
    for (int player = 0; player < PLAYER_SLOTS; ++player) {
        player_colours[player] = {static_cast<color_t>(SHADES * player), static_cast<color_t>(SHADES * (player + 3))};
    }
    build_day_night_colours(0);
    // Must follow the build at level 0, which leaves colours undarkened. The copied held_shades is
    // empty too, so both tables fill their player entries at the first request.
    day_tables = day_night_tables;
}

bool renderer::is_daylight() {
    return night_level == 0;
}

// The result points into a shared table. A later call for a player with other colours overwrites
// the player entries of that same table, so finish using it first. The player number is used as an
// index without a check; callers must pass a valid one.
const PIXVAL* renderer::select_recolour_table(int player_nr, bool day_night) {
    colour_tables_t& tables = day_night ? day_night_tables : day_tables;
    const player_colours_t wanted = player_colours[player_nr];
    // An empty optional differs from every value, so a freshly built table takes this branch. Two
    // players with equal colours share the entries without a refill.
    if (tables.held_shades != wanted) {
        for (int shade = 0; shade < SHADES; ++shade) {
            tables.of_word[FIRST_PLAYER_WORD + shade] = tables.special[color_index(wanted.first + shade)];
            tables.of_word[FIRST_PLAYER_WORD + SHADES + shade] = tables.special[color_index(wanted.second + shade)];
        }
        tables.held_shades = wanted;
    }
    return tables.of_word.data();
}

// Reads the day table, so boxes, lines and outlines drawn with a colour index do not darken with
// the night level.
PIXVAL display_color_to_pixel(color_t color) {
    return day_tables.special[color];
}

// An unchanged level returns at once, because a rebuild also forces every image to be recoloured.
void display_set_night_level(int level) {
    if (level != night_level) {
        build_day_night_colours(level);
        renderer::mark_view_dirty();
    }
}

// The tables are not touched here. The next select_recolour_table for this player sees that
// held_shades differs and refills the entries. Numbers out of range and unchanged colours are
// ignored.
void display_set_player_colors(color_t first, color_t second, int player_nr) {
    const player_colours_t colours{first, second};
    if (player_nr >= 0 && player_nr < PLAYER_SLOTS && player_colours[player_nr] != colours) {
        player_colours[player_nr] = colours;
        renderer::invalidate_image_colours();
        renderer::mark_view_dirty();
    }
}
