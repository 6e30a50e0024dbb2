/*
 * Checks how pictures in PPM and BMP format become heights. The tests put the files together byte
 * by byte; read stores them in a scratch folder, has karte_t read them and returns the heights,
 * top row first. Refused files give no result, pixels that cannot be read keep the fill value, and
 * one case ends in a fatal error. The last test makes a whole world from such a file.
 */
#include "scenes.h"
#include "support/fatal_error.h"

using namespace std::string_literals;
using ::testing::ElementsAre;

namespace {

// None of the pictures contains this height, so it marks the pixels that were never set.
constexpr int8_t FILL = -7;

// Lowest byte first: 66 in four bytes becomes 66, 0, 0, 0. A negative height arrives as its two's
// complement.
std::string little_endian(uint32_t value, int size) {
    std::string bytes;
    for (int i = 0; i < size; ++i) {
        bytes += static_cast<char>(value >> 8 * i);
    }
    return bytes;
}

/// Its palette has the greys 149, 150 and 160, which are the heights -1, 0 and 1.
std::string bitmap(int width, int height, int depth, int compression, const std::string& pixels) {
    const std::string palette = "\x95\x95\x95\0\x96\x96\x96\0\xA0\xA0\xA0\0"s;
    // The two headers take 54 bytes and the palette 12, so the pixels begin at byte 66.
    return "BM" + std::string(8, 0) + little_endian(54 + palette.size(), 4) + little_endian(40, 4) +
           little_endian(width, 4) + little_endian(height, 4) + little_endian(1, 2) + little_endian(depth, 2) +
           little_endian(compression, 4) + std::string(12, 0) + little_endian(3, 4) + std::string(4, 0) + palette +
           pixels;
}

// No value means that the file was refused, which differs from an empty list, the result when only
// the size is asked for. Every file that is accepted must be 3 by 2.
std::optional<std::vector<int8_t>> read(const std::string& bytes, bool size_only = false) {
    const scratch_folder_t folder;
    std::vector<int8_t> heights;
    int16_t width = 0;
    int16_t height = 0;
    if (!karte_t::get_height_data_from_file(folder.write("map", bytes), FILL, heights, width, height, size_only)) {
        return std::nullopt;
    }
    EXPECT_EQ(koord(width, height), koord(3, 2));
    return heights;
}

const std::string TOP_ROW = "\x95\x95\x95\x96\x96\x96\xA0\xA0\xA0";
const std::string BOTTOM_ROW(9, '\xA0');

TEST(HeightMap, EveryFormatGivesTheSameHeights) {
    // A bitmap is stored from the bottom row up unless its height is negative, and its rows are
    // filled up to a multiple of four bytes, here with dots.
    const std::string files[] = {
        "P6\n3\n# a comment\n2 255\n" + TOP_ROW + BOTTOM_ROW,
        bitmap(3, 2, 24, 0, BOTTOM_ROW + "..." + TOP_ROW + "..."),
        bitmap(3, -2, 24, 0, TOP_ROW + "..." + BOTTOM_ROW + "..."),
        bitmap(3, 2, 8, 0, "\2\2\2.\0\1\2."s),
        bitmap(3, 2, 8, 1, "\3\2\0\0\0\3\0\1\2.\0\1\3\0"s),
    };
    for (const std::string& file : files) {
        EXPECT_THAT(read(file).value(), ElementsAre(-1, 0, 1, 1, 1, 1)) << &file - files;
        EXPECT_TRUE(read(file, true).value().empty());
    }
}

TEST(HeightMap, DamagedPixelsStayInsideTheImage) {
    // The file ends within the fourth pixel, and a pixel with only one of its three bytes is not
    // set.
    EXPECT_THAT(read("P6\n3 2 255\n" + TOP_ROW + "\xA0").value(), ElementsAre(-1, 0, 1, FILL, FILL, FILL));
    // A run that is too long, a jump off the image, and a colour beyond the palette.
    EXPECT_THAT(read(bitmap(3, 2, 8, 1, "\1\x77\xFF\2\0\2\xFF\xFF\xFF\1"s)).value(),
                ElementsAre(FILL, FILL, FILL, FILL, 1, 1));
}

TEST(HeightMap, RefusesWhatItCannotRead) {
    // Only the size is asked for, so the header alone must lead to the refusal. A width of 40000
    // does not fit into int16_t, and INT32_MIN has no positive counterpart.
    for (const std::string& file : {"GIF89a"s, ""s, "P6\n0 2 255\n"s, "P6\n40000 2 255\n"s, "P6\n3 2 65535\n"s,
                                    bitmap(-3, 2, 8, 0, ""), bitmap(3, INT32_MIN, 8, 0, ""), bitmap(3, 2, 4, 0, "")}) {
        EXPECT_FALSE(read(file, true)) << file;
    }
    EXPECT_FATAL(read("P6\n3 2 15\n"), "Heightfield has wrong color depth 15");
}

TEST_F(FlatWorld, HeightMapMakesAWorldOfItsSizeAndAMissingOneChangesNothing) {
    // The size of 1 by 1 is only a start; the picture's own 20 by 12 takes its place.
    einstellungen_t settings = empty_map_settings(1, 1);
    settings.heightfield_name = "maps/missing.ppm";
    EXPECT_FALSE(welt->load_heightfield(settings));
    EXPECT_EQ(welt->get_size(), koord(SIZE, SIZE));

    settings.heightfield_name = "maps/plateau.ppm";
    user_folder().write(settings.heightfield_name, "P6\n20 12 255\n" + std::string(20 * 12 * 3, '\xA0'));
    ASSERT_TRUE(welt->load_heightfield(settings));
    EXPECT_EQ(welt->get_size(), koord(20, 12));
    EXPECT_EQ(welt->get_grid_height(10, 6), 2);
    EXPECT_TRUE(has_sound_terrain(*welt));
}

} // namespace
