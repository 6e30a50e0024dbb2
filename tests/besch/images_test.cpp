/*
 * Checks how images are decoded, shared, refused and rotated, and how ground tiles are blended and
 * looked up. The first tests feed handwritten bytes to the image reader. In these, a row is a run
 * of transparent pixels, a count, that many colours and a closing 0. The GroundImages tests create
 * whole worlds instead and compare image numbers with the offset at which the ground images begin.
 */
#include "besch/ground_texture.h"
#include "besch/grund_besch.h"
#include "besch/pak_bytes.h"
#include "display/krvgraph16.h"
#include "support/fatal_error.h"
#include "support/game_test.h"

namespace {

using ::testing::ElementsAre;

// Wraps the words of the rows in a header. The word count comes from the list, so a test can break
// the rows without also breaking the length.
const bild_besch_t& image(int w, int h, std::initializer_list<int> words) {
    const int len = static_cast<int>(words.size());
    return decode<bild_besch_t, image_reader_t>(bytes_t().u16({0, 0}).u8({w, h, 1}).u16({len}).u8({1}).u16(words));
}

// Compares addresses: decoding equal pixels again must give back the first image and not an equal
// copy. An image without any size gets no number of its own.
TEST(Images, IdenticalImagesShareANumber) {
    const bild_besch_t& first = image(3, 1, {0, 3, 1, 0, 1, 0});
    EXPECT_EQ(&image(3, 1, {0, 3, 1, 0, 1, 0}), &first);
    // The same checksum, but other pixels.
    EXPECT_NE(image(3, 1, {0, 3, 0, 2, 0, 0}).get_number(), first.get_number());
    EXPECT_EQ(image(0, 0, {}).get_number(), NO_IMAGE);
}

// The rows begin with 3 and 4 transparent pixels. The smaller margin of 3 comes off both, which
// leaves 0 and 1. Colour 0x8003 becomes 0x8004, while the ordinary colour 5 stays.
TEST(Images, OldestLayoutLosesItsMarginAndRenumbersPlayerColours) {
    const bytes_t bytes = bytes_t().u8({3, 2, 9, 2}).u32({8}).u16({0}).u8({1, 0}).u16({3, 1, 0x8003, 0, 4, 1, 5, 0});
    const bild_t& pic = decode<bild_besch_t, image_reader_t>(bytes).pic;
    EXPECT_THAT(pic.data, ElementsAre(0, 1, 0x8004, 0, 1, 1, 5, 0));
    EXPECT_EQ(koord(pic.x, pic.y), koord(3, 9));
}

TEST(Images, BrokenRowsNeverReachTheRenderer) {
    // The row announces 9 colours, but only two words follow.
    EXPECT_FATAL(image(2, 1, {0, 9, 1, 0}), "overrun");
    // The height promises two rows and the data ends after one.
    EXPECT_FATAL(image(1, 2, {0, 1, 1, 0}), "overrun");
    EXPECT_FATAL(image(1, 1, {0, 1, 0x801F, 0}), "unknown colour");
    // The row adds up to 0 + 1 + 300 + 1 = 302 pixels.
    EXPECT_FATAL(image(2, 1, {0, 1, 1, 300, 1, 1, 0}), "too wide");
    // The header says 1, but the row covers 0 + 1 + 5 + 1 = 7 pixels, and the width follows the
    // row.
    EXPECT_EQ(image(1, 1, {0, 1, 1, 5, 1, 1, 0}).pic.w, 7);
}

TEST(Images, SquaresTurn) {
    const bild_besch_t& square = image(2, 2, {0, 2, 'P', 'Q', 0, 0, 2, 'R', 'S', 0});
    // The angles turn against the clock: at 90 the right column, Q and S, becomes the top row.
    for (const auto& [angle, expected] : {std::pair{0, "PQRS"}, {90, "QSPR"}, {180, "SRQP"}, {270, "RPSQ"}}) {
        const auto turned = square.copy_rotate(angle);
        std::string pixels;
        // Each row takes five words, so its two pixels are at 2 and 3, then at 7 and 8.
        for (const size_t word : {2, 3, 7, 8}) {
            pixels += static_cast<char>(turned->pic.data[word]);
        }
        EXPECT_EQ(pixels, expected) << angle;
    }
}

/// A full square whose pixels are `colour_at(row, column)`.
std::unique_ptr<bild_besch_t> square(uint8_t width, const std::function<int(int, int)>& colour_at) {
    auto square = std::make_unique<bild_besch_t>();
    square->pic.w = square->pic.h = width;
    // Three words a row besides the pixels: the transparent run, the count and the closing 0. The
    // new words are zero, so only the count and the pixels need filling in.
    square->pic.data.resize(width * (width + 3));
    for (int row = 0; row < width; ++row) {
        square->pic.data[square->square_index(row, -1)] = width;
        for (int column = 0; column < width; ++column) {
            square->pic.data[square->square_index(row, column)] = static_cast<uint16_t>(colour_at(row, column));
        }
    }
    return square;
}

TEST(Images, ABlendMaskIsStretchedOverTheCornersOfTheSlope) {
    constexpr int WIDTH = 16;
    // The middle value in each of the three colour channels, at which the textures keep their own
    // colours.
    constexpr int NEUTRAL_LIGHT = 16 << 10 | 16 << 5 | 16;
    const auto plain = [](int colour) { return square(WIDTH, [=](int, int) { return colour; }); };
    // The mask's quarters: pure blue, red, green, and blue with red.
    const auto mask = square(2, [](int row, int column) {
        return std::array{1, 1 << 10, 1 << 5, 0x401}[2 * row + column];
    });
    const auto pixel = [&](slope_t slope, int row, int column) {
        const auto tile = blend_texture_tile(*plain(NEUTRAL_LIGHT), {*plain(2), *plain(20), *plain(7)}, slope, *mask);
        return tile->pic.data[tile->square_index(row, column)];
    };
    // Near the left, top, bottom and right corners of the flat diamond.
    EXPECT_THAT((std::array{pixel(0, 12, 1), pixel(0, 9, 8), pixel(0, 15, 8), pixel(0, 12, 15)}),
                ElementsAre(2, 20, 7, 11));
    // Raising the top and bottom corners moves the diagonal above what was the top.
    EXPECT_EQ(pixel(SLOPE_CORNER_NW | SLOPE_CORNER_SE, 9, 8), 7);
}

using GroundImages = GameTest;

TEST_F(GroundImages, FollowTheClimateBandsAndAreReplacedForEachWorld) {
    einstellungen_t settings = empty_map_settings(32, 32);
    settings.climate_tops = {0, 0, 0, 0, 10, 0, 0, 20};
    new_flat_world(settings);
    // Numbers are compared relative to this, so images registered earlier do not matter.
    const int offset = grund_besch_t::get_image_offset();
    EXPECT_EQ(display_image_count() - offset, 87);

    const int water = welt->get_water_level();
    const int snowline = welt->get_snowline();
    // Keeps the height of water + 1 clear of the snow, so that the checks below meet different
    // bands.
    ASSERT_GT(snowline, water + 2);
    const auto image_at = [&](int height, slope_t slope) {
        return grund_besch_t::get_ground_image(height, slope) - offset;
    };
    EXPECT_EQ(image_at(water, 3), 3);
    EXPECT_EQ(image_at(water + 1, 0), 29);
    EXPECT_EQ(image_at(water + 1, 3), 29 + 3);
    EXPECT_EQ(image_at(snowline, 3), 29 + 43 + 3);

    // A second world must reuse the same numbers. If its images were appended, the offset or the
    // count would change.
    new_flat_world(settings);
    EXPECT_EQ(grund_besch_t::get_image_offset(), offset);
    EXPECT_EQ(display_image_count() - offset, 87);
}

TEST_F(GroundImages, WaterDeeperThanItsListShowsTheDeepestRowButOne) {
    new_flat_world(empty_map_settings(32, 32));
    const int level = welt->get_water_level();
    const grund_besch_t* water = grund_besch_t::water;
    ASSERT_EQ(water->get_row_count(), 5);
    EXPECT_EQ(grund_besch_t::get_ground_image(level, SLOPE_FLAT), water->get_image_nr(0));
    EXPECT_EQ(grund_besch_t::get_ground_image(level - 2, SLOPE_FLAT), water->get_image_nr(2));
    // Five rows down would be row 5, but the list has rows 0 to 4, and the lookup stops at 5 - 2 =
    // 3.
    EXPECT_EQ(grund_besch_t::get_ground_image(level - 5, SLOPE_FLAT), water->get_image_nr(3));

    // A list of one row still has water to show.
    grund_besch_t::water = grund_besch_t::ausserhalb;
    ASSERT_EQ(grund_besch_t::water->get_row_count(), 1);
    ASSERT_NE(grund_besch_t::water->get_image_nr(0), NO_IMAGE);
    // With one row the same limit would be 1 - 2 = -1, so row 0 has to be used.
    EXPECT_EQ(grund_besch_t::get_ground_image(level - 3, SLOPE_FLAT), grund_besch_t::water->get_image_nr(0));
    // The pointer is static and outlives the test, so it is put back for whatever runs next.
    grund_besch_t::water = water;
}

} // namespace
