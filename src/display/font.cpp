/*
 * Loads a bitmap font from one of three file formats into a font_t. The first byte of the file
 * picks the reader, and each reader fills a glyph table indexed by character code, with rows
 * left-aligned at bit 15. The result travels as an optional, so the caller's font is replaced only
 * once a reader has succeeded. A glyph whose advance stays 0 counts as missing and is drawn as
 * glyph 0.
 */
#include "display/font.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

namespace {

constexpr int BYTE_CODES = 256;
constexpr uint16_t SMALL_FONT = 255;
constexpr uint16_t LARGE_FONT = 65535;
// Keeps the leftmost twelve pixels of a row, bits 15 to 4.
constexpr uint16_t TWELVE_COLUMNS = 0xFFF0;

// All 256 entries start with advance 0, so codes that a reader does not fill count as missing.
font_t make_font(int height, int descent, uint16_t character_count) {
    return {static_cast<int16_t>(height), static_cast<int16_t>(descent), character_count,
            std::vector<glyph_t>(BYTE_CODES)};
}

// A glyph without pixels gets first_row 12, one past its last row.
void find_first_row(glyph_t& glyph) {
    const auto first = std::ranges::find_if(glyph.rows, [](uint16_t row) { return row != 0; });
    glyph.first_row = static_cast<uint8_t>(first - glyph.rows.begin());
}

/// 0 where the text has no such digits.
unsigned parse_hex(std::string_view text, size_t start, size_t digits) {
    // Clamping the start matters for short lines: substr throws when it begins beyond the end.
    const std::string_view field = text.substr(std::min(start, text.size()), digits);
    unsigned value = 0;
    std::from_chars(field.data(), field.data() + field.size(), value, 16);
    return value;
}

/// A table of widths, a table of advances, and ten rows of one byte for each character.
std::optional<font_t> read_old_font(std::istream& in, const char* name) {
    constexpr int ROWS = 10;

    std::printf("Loading font '%s'\n", name);
    // Widths lie at 0, advances at 256 and rows from 512 on, 3072 bytes in all. Row 3 of character
    // 65 is byte 512 + 650 + 3 = 1165.
    std::array<uint8_t, (2 + ROWS) * BYTE_CODES> bytes;
    if (!in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) {
        std::fprintf(stderr, "Error: %s wrong size for old format prop font!\n", name);
        return std::nullopt;
    }
    font_t font = make_font(ROWS, -1, SMALL_FONT);
    for (int code = 0; code < BYTE_CODES; ++code) {
        glyph_t& glyph = font.glyphs[code];
        glyph.width = bytes[code];
        glyph.advance = bytes[BYTE_CODES + code];
        for (int row = 0; row < ROWS; ++row) {
            glyph.rows[row] = static_cast<uint16_t>(bytes[2 * BYTE_CODES + code * ROWS + row] << 8);
        }
        find_first_row(glyph);
    }
    font.glyphs[' '].advance = 4;
    font.glyphs[' '].width = 0;
    std::fprintf(stderr, "%s sucessfully loaded as old format prop font!\n", name);
    return font;
}

/// Lines of the form "0041:" followed by seven rows of two digits.
font_t read_hex_font(std::istream& in, const char* name) {
    constexpr int ROWS = 7;
    constexpr size_t CODE_DIGITS = 4;

    std::fprintf(stderr, "Reading hex-font %s.\n", name);
    font_t font = make_font(ROWS, -1, SMALL_FONT);
    // Codes without a line of their own become blanks four pixels wide instead of counting as
    // missing.
    std::ranges::fill(font.glyphs, glyph_t{.width = 3, .advance = 4});
    for (std::string line; std::getline(in, line);) {
        const unsigned code = parse_hex(line, 0, CODE_DIGITS);
        if (line.size() <= CODE_DIGITS || code >= BYTE_CODES) {
            continue;
        }
        for (int row = 0; row < ROWS; ++row) {
            // The 1 skips the colon. Row 2 starts at position 4 + 1 + 4 = 9, and its byte moves up
            // to the leftmost eight columns.
            font.glyphs[code].rows[row] = static_cast<uint16_t>(parse_hex(line, CODE_DIGITS + 1 + 2 * row, 2) << 8);
        }
    }
    std::fprintf(stderr, "%s sucessful loaded as old format hex font!\n", name);
    return font;
}

/// Reads the Glyph Bitmap Distribution Format line by line.
class bdf_reader_t {
public:
    explicit bdf_reader_t(std::istream& in) : in(in) {}

    // FONTBOUNDINGBOX has to come before CHARS, because start_font takes the height from it, and
    // characters ahead of CHARS are skipped. The font is moved out at the end, so a reader serves
    // for one call.
    std::optional<font_t> read() {
        while (next_line()) {
            if (keyword == "FONTBOUNDINGBOX") {
                font_box = read_box();
            } else if (keyword == "CHARS") {
                start_font(read_number());
            } else if (keyword == "STARTCHAR" && font) {
                read_character();
            }
        }
        if (!font || font->height <= 0) {
            return std::nullopt;
        }
        font->glyphs[0] = replacement_box();
        return std::move(font);
    }

private:
    struct box_t {
        int w = 0;
        int h = 0;
        int x = 0;
        int y = 0;
    };

    bool next_line() {
        std::string line;
        if (!std::getline(in, line)) {
            return false;
        }
        fields = std::istringstream(line);
        keyword.clear();
        fields >> keyword;
        return true;
    }

    int read_number() {
        constexpr int LIMIT = 1 << 20; // keeps the sums below from overflowing
        int number = 0;
        // A missing or unreadable number yields 0.
        fields >> number;
        return std::clamp(number, -LIMIT, LIMIT);
    }

    // Braces evaluate their elements from left to right, which keeps the four reads in the order
    // of the file.
    box_t read_box() { return {read_number(), read_number(), read_number(), read_number()}; }

    void start_font(int count) {
        const int height = std::clamp(font_box.h, 0, 255);
        font = make_font(height, height + font_box.y, count < BYTE_CODES ? SMALL_FONT : LARGE_FONT);
        // A default for files without a space, half the height: 5 for a height of 11. A space in
        // the file overwrites it.
        font->glyphs[' '].advance = static_cast<uint8_t>(std::clamp(height / 2, 3, 12));
    }

    // Collects the fields up to ENDCHAR and stores the glyph only if its code fits the font. BBX
    // must precede BITMAP, since the box decides where the rows go.
    void read_character() {
        int code = 0;
        box_t box;
        std::optional<int> advance;
        glyph_t glyph;
        while (next_line() && keyword != "ENDCHAR") {
            if (keyword == "ENCODING") {
                code = read_number();
            } else if (keyword == "BBX") {
                box = read_box();
            } else if (keyword == "DWIDTH") {
                advance = read_number();
            } else if (keyword == "BITMAP") {
                read_bitmap(box, glyph);
            }
        }
        // Code 0 is refused because read puts the replacement box there.
        if (code <= 0 || code >= font->character_count) {
            std::fprintf(stderr, "Unexpected character (%i) for %i character font!\n", code, font->character_count);
            return;
        }
        glyph.width = static_cast<uint8_t>(std::clamp(box.w, 0, 255));
        glyph.advance = static_cast<uint8_t>(std::clamp(advance.value_or(box.w + 1), 0, 255));
        find_first_row(glyph);
        // The table only grows. Codes skipped on the way keep advance 0 and so count as missing.
        font->glyphs.resize(std::max<size_t>(font->glyphs.size(), code + 1));
        font->glyphs[code] = glyph;
    }

    void read_bitmap(const box_t& box, glyph_t& glyph) {
        // The first row below the glyph, counted from the top of the font's box. With a font box
        // of height 11 at y -2, a glyph of height 7 at y 0 has bottom 9 and fills rows 2 to 8.
        const int bottom = font_box.h + font_box.y - box.y;
        // The row is tested before a line is taken, so ENDCHAR is left for read_character. Rows
        // above the font's box are read but dropped; those past the twelfth fall through to
        // read_character, which ignores them.
        for (int row = bottom - box.h; row < std::min(bottom, glyph_t::MAX_ROWS) && next_line(); ++row) {
            if (row >= 0) {
                // The first two digits are the left eight pixels, the next two the rest of a wider
                // glyph.
                const unsigned bits = parse_hex(keyword, 0, 2) << 8 | (box.w > 8 ? parse_hex(keyword, 2, 2) : 0);
                // The shift applies the left bearing: F8 at x 1 turns from 0xF800 into 0x7C00. A
                // negative bearing counts as 0.
                glyph.rows[row] = static_cast<uint16_t>((bits >> std::clamp(box.x, 0, 16)) & TWELVE_COLUMNS);
            }
        }
    }

    // Draws a hollow frame over columns 1 to 6, from row 1 to the font's last row but one, for
    // instance rows 1 to 9 at height 11.
    glyph_t replacement_box() const {
        constexpr uint16_t EDGE = 0x7E00;
        constexpr uint16_t SIDES = 0x4200;

        glyph_t glyph{.first_row = 1, .width = 7, .advance = 8};
        const int last_row = std::clamp(font->height - 2, 1, glyph_t::MAX_ROWS - 1);
        for (int row = 1; row <= last_row; ++row) {
            glyph.rows[row] = row == 1 || row == last_row ? EDGE : SIDES;
        }
        return glyph;
    }

    std::istream& in;
    std::string keyword;
    std::istringstream fields;
    box_t font_box;
    std::optional<font_t> font;
};

std::optional<font_t> read_bdf_font(std::istream& in, const char* name) {
    std::fprintf(stderr, "Loading BDF font '%s'\n", name);
    std::optional<font_t> font = bdf_reader_t(in).read();
    if (font) {
        std::fprintf(stderr, "Loading BDF font %s with %i characters\n", name, font->character_count);
    }
    return font;
}

} // namespace

bool load_font_file(const std::string& file_name, font_t& font) {
    const char* const name = file_name.c_str();
    std::ifstream in(file_name, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "Error: Cannot open '%s'\n", name);
        return false;
    }
    const int first_byte = in.peek();
    if (!in.good()) {
        std::fprintf(stderr, "Error: Cannot parse font '%s'\n", name);
        return false;
    }

    std::optional<font_t> loaded;
    // The old format opens with the width of character 0, so a first byte below 32 selects it. Hex
    // lines start with the digit 0, and whatever remains is tried as BDF.
    if (first_byte < ' ') {
        loaded = read_old_font(in, name);
    } else if (first_byte == '0') {
        loaded = read_hex_font(in, name);
    } else {
        loaded = read_bdf_font(in, name);
    }
    if (loaded) {
        font = std::move(*loaded);
    }
    return loaded.has_value();
}
