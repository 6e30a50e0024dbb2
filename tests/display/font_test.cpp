/*
 * Loads small fonts written by the tests in three file formats, then checks text widths and the
 * pixels drawn. Rows of the screen are turned into strings of # and dots, which works because the
 * display starts black. Each successful load replaces the font of the one before.
 */
#include "display/font.h"

#include "display_fixture.h"

namespace {

class Font : public Display {
protected:
    bool load(std::string_view bytes) { return display_load_font(folder.write("font.fnt", bytes)); }

    static std::string picture_of_row(int y, int width) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            row += display_get_pixel(x, y) != 0 ? '#' : '.';
        }
        return row;
    }
};

// The glyph for B comes before the font's bounding box and is skipped, so B counts as missing. The
// glyph 916, a Greek delta, is 14 rows high in a font of 12 and sticks out by one row at the top
// and at the bottom.
constexpr std::string_view BDF_FONT = R"(STARTFONT 2.1
STARTCHAR too early
ENCODING 66
ENDCHAR
FONTBOUNDINGBOX 12 12 0 -2
CHARS 300
STARTCHAR wide
ENCODING 65
DWIDTH 13 0
BBX 12 2 0 8
BITMAP
8010
7FE0
ENDCHAR
STARTCHAR taller than the font
ENCODING 916
BBX 1 14 1 -3
BITMAP
80
80
80
80
80
80
80
80
80
80
80
80
80
80
ENDCHAR
STARTCHAR without a code
ENCODING -1
ENDCHAR
)";

TEST_F(Font, BdfGlyphsAreDrawnWholeAndCutToTheClipRectangle) {
    ASSERT_TRUE(load(BDF_FONT));
    EXPECT_EQ(display_text(0, 0, "A", TEXT_LEFT, COLOR_WHITE), 13);
    // 8010 sets bits 0 and 11 from the left; the thirteenth column is only advance width.
    EXPECT_EQ(picture_of_row(0, 13), "#..........#.");
    EXPECT_EQ(picture_of_row(1, 13), ".##########..");

    // The clip covers columns 3 to 8 from row 21 down. Right-aligned at 13, the 13 pixels wide
    // text starts at column 0, so its first row is cut off and the second keeps six pixels.
    display_clip_rect_set(3, 21, 6, 10);
    display_text(13, 20, "A", TEXT_RIGHT | TEXT_CLIP, COLOR_WHITE);
    EXPECT_EQ(picture_of_row(20, 13), ".............");
    EXPECT_EQ(picture_of_row(21, 13), "...######....");
}

TEST_F(Font, MissingCharactersMeasureAsTheReplacementBox) {
    ASSERT_TRUE(load(BDF_FONT));
    // Without Unicode the two bytes of the delta count as two missing characters of 8 pixels each;
    // with it they are one glyph, 1 pixel wide plus 1 for spacing.
    EXPECT_EQ(display_text_width("B \xCE\x94"), 8 + 6 + 8 + 8);
    display_set_unicode(true);
    EXPECT_EQ(display_text_width("B \xCE\x94"), 8 + 6 + 2);
}

TEST_F(Font, ReadsTheTwoOlderFormats) {
    std::string old_font(3072, '\0');
    // This format has a width for each character from byte 256 and ten rows for each from byte
    // 512, so 512 + 10 * 256 = 3072 bytes. The space has width 0 here but still measures 4: 5 + 5
    // + 4 = 14.
    old_font[256 + 'A'] = 5;
    old_font[512 + 10 * 'A' + 3] = '\xA0';
    ASSERT_TRUE(load(old_font));
    EXPECT_EQ(display_text(0, 0, "AA ", TEXT_LEFT, COLOR_WHITE), 14);
    EXPECT_EQ(picture_of_row(3, 8), "#.#..#.#");

    // Each pair of hex digits is one row. Code 0F41 ends in the same byte as A, 41, and its full
    // rows must not replace those of A.
    ASSERT_TRUE(load("0041:E0000000000040\n0F41:FFFFFFFFFFFFFF\n"));
    EXPECT_EQ(display_text(0, 20, "A", TEXT_LEFT, COLOR_WHITE), 4);
    EXPECT_EQ(picture_of_row(20, 4), "###.");
    EXPECT_EQ(picture_of_row(26, 4), ".#..");

    for (const std::string& broken : {old_font.substr(1), std::string(), std::string("STARTFONT 2.1\n")}) {
        EXPECT_FALSE(load(broken));
        // A failed load leaves the font of 7 rows from above in use.
        EXPECT_EQ(display_font_height(), 7);
    }
}

} // namespace
