/*
 * Registers hand-made images and reads the frame buffer back to check drawing, clipping, zoom,
 * night colours, player colours, blending, dirty tiles and screenshots. An image is a list of
 * 16-bit words: each row holds pairs of a gap and a run length, each followed by the run's pixels,
 * and ends with a 0. The helpers build such lists and keep them until the test ends. Plain words
 * hold 5 bits for each colour, while the screen has 6 for green.
 */
#include <deque>
#include <filesystem>
#include <vector>

#include "display_fixture.h"

namespace {

using words_t = std::vector<uint16_t>;
using ::testing::ElementsAre;

constexpr uint16_t WHITE_WORD = 0x7FFF;
// The 5 bits of green move up by one, so the lowest green bit stays 0. A word's white is thus
// FFDF, while COLOR_WHITE gives FFFF.
constexpr PIXVAL WHITE_BY_DAY = 0xFFDF;

class Renderer : public Display {
protected:
    // The words move into the deque, where later additions do not move them. Width and height must
    // fit 8 bits.
    image_id_t add_image(int w, int h, words_t words) {
        kept.push_back(std::move(words));
        return display_register_image(
            {.w = static_cast<uint8_t>(w), .h = static_cast<uint8_t>(h), .zoomable = true, .data = kept.back()});
    }

    // Every row is one run without a gap; a block of 1 x 1 with word 1 becomes {0, 1, 1, 0}.
    image_id_t add_block(int w, int h, uint16_t word) {
        words_t words;
        for (int y = 0; y < h; ++y) {
            words.insert(words.end(), {0, static_cast<uint16_t>(w)});
            words.insert(words.end(), w, word);
            words.push_back(0);
        }
        return add_image(w, h, words);
    }

    // Counts over the whole screen, so anything drawn earlier must be blacked out first.
    static int painted_pixels() {
        int count = 0;
        for (int y = 0; y < display_get_height(); ++y) {
            for (int x = 0; x < display_get_width(); ++x) {
                count += display_get_pixel(x, y) != 0 ? 1 : 0;
            }
        }
        return count;
    }

private:
    std::deque<words_t> kept;
};

TEST_F(Renderer, RefusesImagesThatCannotBeWalkedSafely) {
    const std::vector<words_t> broken = {
        {},                          // no data
        {0, 2, 1, 1, 0},             // the second row is missing
        {0, 9, 1, 1, 0, 0, 0, 0},    // a run longer than the data
        {1, 2, 1, 1, 0, 0, 0, 0},    // pixels beyond the width
        {0, 2, 1, 1, 0, 0, 2, 1, 1}, // no end of the last row
    };
    for (const words_t& words : broken) {
        EXPECT_EQ(add_image(2, 2, words), NO_IMAGE) << ::testing::PrintToString(words);
    }
    // A refused image takes up no number either.
    EXPECT_EQ(display_image_count(), 0);
}

TEST_F(Renderer, CopiesRunsOfEveryLengthAndCutsThemAtEveryEdge) {
    for (int length = 1; length <= 70; ++length) {
        // The gap of one leaves column 0 black, and pixel i lands in column i. Each length has its
        // own screen row, so the check one column past the run finds a pixel copied too far.
        words_t words = {1, static_cast<uint16_t>(length)};
        for (int i = 1; i <= length; ++i) {
            words.push_back(static_cast<uint16_t>(i << 5));
        }
        words.push_back(0);
        display_image(add_image(length + 1, 1, words), 0, length, false);
        for (int x = 0; x <= length + 1; ++x) {
            // Word i << 5 counts upwards from the green bits. On the screen these sit one bit
            // higher, so x << 6 is expected, also beyond 31, where the count carries into red.
            ASSERT_EQ(display_get_pixel(x, length), x <= length ? x << 6 : 0) << length << " at " << x;
        }
    }

    display_fill_rect(0, 0, 640, 480, COLOR_BLACK);
    const image_id_t block = add_block(20, 20, WHITE_WORD);
    display_clip_rect_set(100, 100, 50, 50);
    for (const auto& [x, y] : {std::pair{85, 85}, {145, 85}, {85, 145}, {145, 145}, {-30000, 120}, {120, 30000}}) {
        display_image(block, x, y, true);
    }
    // Each corner block overlaps the clip rectangle by 5 x 5 pixels: the one at 85 ends at 104,
    // and the clip starts at 100. The two distant blocks add nothing.
    EXPECT_EQ(painted_pixels(), 4 * 5 * 5);
}

TEST_F(Renderer, ZoomsInStepsAndKeepsPlayerColoursPure) {
    std::vector<int> widths;
    set_zoom_factor(0);
    do {
        widths.push_back(display_get_raster_width());
    } while (display_zoom_out());
    // From a base of 64, the steps are 3/2, 4/3, 1, 3/4, 2/3, 1/2, 1/3 and 1/4, with fractions cut
    // off: 64 * 4/3 gives 85.
    EXPECT_THAT(widths, ElementsAre(96, 85, 64, 48, 42, 32, 21, 16));

    set_zoom_factor(5);
    const image_rect_t halved = display_get_image_offset(add_block(64, 31, WHITE_WORD));
    // The odd height is rounded up, from 15.5 to 16, so the last row is not lost.
    EXPECT_EQ(std::pair(halved.w, halved.h), std::pair(32, 16));

    // Three blocks of 2 x 2: one with a player pixel, an empty one, and one with two blues.
    display_player_image(add_image(6, 2, {0, 2, 31, 31, 2, 2, 10, 20, 0, 0, 2, 31, 0x8000, 0}), 0, 0, 2, true, false);
    // One player pixel among the four decides the block's colour. Mixing it with its neighbours
    // would give a colour outside the player's range.
    EXPECT_EQ(display_get_pixel(0, 0), display_color_to_pixel(16));
    EXPECT_EQ(display_get_pixel(1, 0), 0);
    // Only the two solid pixels are averaged, (10 + 20) / 2 = 15; the two empty ones do not darken
    // it.
    EXPECT_EQ(display_get_pixel(2, 0), 15);

    set_zoom_factor(0);
    // 200 * 3/2 = 300 no longer fits the 8 bits of the registered width, so the zoomed size needs
    // a wider type.
    EXPECT_EQ(display_get_image_offset(add_block(200, 200, WHITE_WORD)).w, 300);
}

TEST_F(Renderer, NightDarkensTheWorldButNotTheWindows) {
    const image_id_t image = add_image(3, 1, {0, 3, WHITE_WORD, FIRST_LIGHT_WORD, 0xFFFF, 0});
    const auto drawn = [] {
        return words_t{display_get_pixel(0, 0), display_get_pixel(1, 0), display_get_pixel(2, 0)};
    };

    display_image(image, 0, 0, false);
    EXPECT_THAT(drawn(), ElementsAre(WHITE_BY_DAY, 0x532D, 0));
    display_set_night_level(4);
    display_image(image, 0, 0, false);
    // At night the white gets darker and the light brighter than by day. The word FFFF stays black
    // in both.
    EXPECT_THAT(drawn(), ElementsAre(0x4A6E, 0xD610, 0));
    // The night level is still 4 here, yet the window image comes out in day colours.
    display_gui_image(image, 0, 0);
    EXPECT_THAT(drawn(), ElementsAre(WHITE_BY_DAY, 0x532D, 0));
}

TEST_F(Renderer, EachPlayerIsDrawnInHisCurrentColours) {
    // 8000 is the first shade of the player's first colour and 8009 the second shade of the second
    // one, hence second + 1 below.
    const image_id_t image = add_image(2, 1, {0, 2, 0x8000, 0x8009, 0});
    const auto expect_colours = [&](int player, color_t first, color_t second) {
        display_player_image(image, 0, 0, player, true, false);
        EXPECT_EQ(display_get_pixel(0, 0), display_color_to_pixel(first)) << player;
        EXPECT_EQ(display_get_pixel(1, 0), display_color_to_pixel(second + 1)) << player;
    };
    expect_colours(2, 16, 40);
    expect_colours(3, 24, 48);
    expect_colours(0, 0, 24);
    display_set_player_colors(128, 136, 2);
    // The same image was drawn for player 2 before, so pixels kept from then would show up here.
    // Player 3 must not change along with him.
    expect_colours(2, 128, 136);
    expect_colours(3, 24, 48);
}

TEST_F(Renderer, BlendsAtThreeStrengths) {
    // In outline mode only the shape of the image counts; its own word 1 would be a dark blue.
    const image_id_t dot = add_block(1, 1, 1);
    display_image_blended(dot, 0, 0, COLOR_WHITE | BLEND_OUTLINE | BLEND_25, false);
    display_image_blended(dot, 1, 0, COLOR_WHITE | BLEND_OUTLINE | BLEND_50, false);
    display_image_blended(dot, 2, 0, COLOR_WHITE | BLEND_OUTLINE | BLEND_75, false);
    // A quarter of white, with fractions cut off, is 7, 15 and 7 for red, green and blue. Three
    // quarters are three times that, 21, 45 and 21, and not 23, 47 and 23.
    EXPECT_EQ(display_get_pixel(0, 0), 0x39E7);
    EXPECT_EQ(display_get_pixel(1, 0), 0x7BEF);
    EXPECT_EQ(display_get_pixel(2, 0), 0xADB5);
}

TEST_F(Renderer, ChangedTileIsCopiedInTwoFrames) {
    EXPECT_EQ(display_get_width(), 640);
    display_fill_rect(20, 20, 30, 5, COLOR_RED);
    for (int frame = 0; frame < 3; ++frame) {
        for (int column = 0; column < 5; ++column) {
            // Tiles are 16 pixels wide and high. Columns 20 to 49 touch tiles 1 to 3, and rows 20
            // to 24 lie in tile row 1. The tiles are dirty before the first and second flush and
            // clean after that.
            EXPECT_EQ(is_tile_dirty(column, 1), frame < 2 && column >= 1 && column <= 3) << frame << " " << column;
        }
        EXPECT_FALSE(is_tile_dirty(1, 0));
        dr_flush_frame();
    }
}

TEST_F(Renderer, ScreenshotTakesTheFirstFreeNumberAndFallsBackOnBitmap) {
    // A number is taken if either kind of file has it, so 03 is the first free one.
    for (const char* name : {"krvscr00.png", "krvscr01.png", "krvscr02.bmp"}) {
        folder.write(std::string("screenshot/") + name, "");
    }
    ASSERT_TRUE(display_screenshot());
    EXPECT_EQ(folder.read("screenshot/krvscr03.png").substr(1, 3), "PNG");

    // A folder of that name keeps the PNG from being written, which forces the bitmap.
    std::filesystem::create_directory(folder.path("blocked.png"));
    // Bitmaps start with the bottom row, so the lower left pixel comes right after the 66 header
    // bytes, low byte first.
    display_put_pixel(0, 479, 0x1234);
    ASSERT_EQ(dr_write_screenshot(folder.path("blocked.bmp")), 0);
    const std::string bitmap = folder.read("blocked.bmp");
    EXPECT_EQ(bitmap.size(), 66U + 2 * 640 * 480);
    EXPECT_EQ(bitmap.substr(66, 2), "\x34\x12");

    EXPECT_EQ(dr_write_screenshot(folder.path("no/such/folder.bmp")), -1);
}

} // namespace
