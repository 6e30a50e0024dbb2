/*
 * Feeds damaged height maps to the map loader. One small hill is written as a PPM and as three
 * kinds of BMP, and each case spoils one of them, stores it in the copied game and tries to build
 * a world from it. A file that still loads is also played for a while.
 */
#include "besch/pak_bytes.h"
#include "broken/game_copy.h"
#include "foundation/utils/format.h"

namespace {

constexpr int SIDE = 16;
constexpr int PALETTE_SIZE = 256;

/// A hill in the sea.
int brightness(int x, int y) {
    // Runs from 250 in the middle to 250 - 14 * 16 = 26 at the corner {0, 0}, so each value fits
    // in a byte.
    return 250 - 14 * (std::abs(x - SIDE / 2) + std::abs(y - SIDE / 2));
}

bytes_t pixels(int bytes_per_pixel) {
    bytes_t bytes;
    for (int i = 0; i < SIDE * SIDE * bytes_per_pixel; ++i) {
        bytes.u8({brightness(i / bytes_per_pixel % SIDE, i / bytes_per_pixel / SIDE)});
    }
    return bytes;
}

/// Each row holds a run, a jump, four literal pixels and its end.
bytes_t run_length_pixels() {
    bytes_t bytes;
    for (int y = 0; y < SIDE; ++y) {
        // The run covers 8 pixels, the jump skips 4 and 4 literal ones follow, which makes up the
        // 16 of a row.
        bytes.u8({SIDE / 2, brightness(0, y), 0, 2, 4, 0, 0, 4, 90, 150, 200, 250, 0, 0});
    }
    return bytes.u8({0, 1});
}

struct image_t {
    std::string header;
    std::string body;
};

image_t bmp(int depth, int compression, const bytes_t& data) {
    constexpr int HEADERS_SIZE = 54;
    bytes_t body;
    for (int grey = 0; depth == 8 && grey < PALETTE_SIZE; ++grey) {
        body.u8({grey, grey, grey, 0});
    }
    // The palette counts as part of the body, so with 8 bits the pixels start at 54 + 256 * 4 =
    // 1078.
    const int data_start = HEADERS_SIZE + static_cast<int>(body.size());
    bytes_t header;
    header.raw("BM").u32({0, 0, data_start, 40, SIDE, SIDE}).u16({1, depth}).u32({compression, 0, 0, 0, 0, 0});
    return {header.as_text(), body.add(data).as_text()};
}

std::string spoilt(const image_t& image, damage_t& damage) {
    if (damage.below(2) == 0) {
        return damage.binary(image.header + image.body);
    }
    // Damage to the header alone gets past the first checks more often. The binary header keeps
    // its length, so the body stays where the header says.
    return (image.header.starts_with("P6") ? damage.text(image.header) : damage.in_place(image.header)) + image.body;
}

TEST(Broken, HeightMaps) {
    const image_t images[] = {{format_text("P6\n# a hill\n%d %d\n255\n", SIDE, SIDE), pixels(3).as_text()},
                              bmp(24, 0, pixels(3)),
                              bmp(8, 0, pixels(1)),
                              bmp(8, 1, run_length_pixels())};
    const auto prepare = [] {
        copy_game();
        new_flat_world(SIDE, SIDE);
    };
    EXPECT_TRUE(survives_round(round_size(8), prepare, [&](damage_t& damage) {
        einstellungen_t settings = small_world_settings();
        settings.heightfield_name = replace_file("hill", spoilt(images[damage.below(std::size(images))], damage));

        // A header may well ask for a huge map. That is no fault, but takes too long to build here.
        constexpr int LARGEST_AREA = 128 * 128;
        std::vector<int8_t> heights;
        int16_t width = 0;
        int16_t height = 0;
        karte_t::get_height_data_from_file(settings.heightfield_name, 0, heights, width, height, true);
        // If no size could be read, both are still 0 and pass this check, so load_heightfield()
        // gets such files as well.
        if (width * height <= LARGEST_AREA && the_world().load_heightfield(settings)) {
            play_a_little();
        }
    }));
}

} // namespace
