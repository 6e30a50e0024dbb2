/*
 * Reads a BDF font into a map from character code to glyph, fills and replaces entries there, and
 * writes the map out again as BDF text. read_bdf keeps rows aligned to the left in 16 bits, and
 * write_glyph relies on that when it shifts them into place. The map also puts the characters in
 * ascending order and supplies the count for the header, so changes to the set have to be made
 * before any output.
 */
#include "set/font.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr int HAPPY_FACE = 30;
constexpr int UNHAPPY_FACE = 31;
constexpr int LAST_LATIN_1 = 255;
/// With this the font has 256 characters, the fewest for which the game accepts code 255.
constexpr int EURO_SIGN = 0x20AC;

// The defaults describe a blank 3 pixels wide, which make_font uses for codes that the source
// lacks.
struct glyph_t {
    int advance = 3;
    int width = 0;
    int left = 0;
    int bottom = 0;
    std::vector<unsigned> rows; ///< the leftmost pixel is bit 15
};

struct font_t {
    std::string notices;
    std::map<int, glyph_t> glyphs;
};

font_t read_bdf(const std::filesystem::path& path) {
    std::ifstream file(path);
    font_t font;
    glyph_t glyph;
    int code = 0;
    int height = 0;
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "COPYRIGHT" || keyword == "NOTICE") {
            font.notices += "COMMENT " + line.substr(0, 240) + '\n';
        } else if (keyword == "ENCODING") {
            words >> code;
            glyph = {};
        } else if (keyword == "DWIDTH") {
            words >> glyph.advance;
        } else if (keyword == "BBX") {
            words >> glyph.width >> height >> glyph.left >> glyph.bottom;
        } else if (keyword == "BITMAP") {
            // Reading the rows here keeps the outer loop from taking them for keywords.
            for (int row = 0; row < height && std::getline(file, line); ++row) {
                // Padding brings short rows to four digits: "7C" becomes 0x7C00. Pixels past the
                // sixteenth are dropped.
                glyph.rows.push_back(unsigned(std::stoul((line + "00").substr(0, 4), nullptr, 16)));
            }
            font.glyphs[code] = glyph;
        }
    }
    if (font.glyphs.empty()) {
        throw std::runtime_error("no glyphs in " + path.string());
    }
    return font;
}

void write_glyph(std::ostream& out, int code, const glyph_t& glyph) {
    // The left bearing goes into the bitmap: the game loses columns that a bearing pushes past the eighth.
    const int bearing = std::max(glyph.left, 0);
    const int width = glyph.width + bearing;
    out << "STARTCHAR C" << code << "\nENCODING " << code << "\nDWIDTH " << glyph.advance << " 0\nBBX " << width << ' '
        << glyph.rows.size() << " 0 " << glyph.bottom << "\nBITMAP\n";
    for (const unsigned row : glyph.rows) {
        // Up to 8 pixels take two digits, more take four. With bearing 1 and width 6, 0x8800 is
        // shifted by 9 and written as 44. The return to decimal matters, since std::hex would
        // otherwise last into the next glyph's numbers.
        out << std::hex << std::uppercase << std::setfill('0') << std::setw(width > 8 ? 4 : 2)
            << (row >> (width > 8 ? bearing : bearing + 8)) << std::dec << '\n';
    }
    out << "ENDCHAR\n";
}

} // namespace

std::string make_font(const std::filesystem::path& source) {
    font_t font = read_bdf(source);
    font.glyphs.erase(0);
    font.glyphs[HAPPY_FACE] = {10, 9, 0, -1, {0x3E00, 0x4100, 0x9480, 0x8080, 0xA280, 0x9C80, 0x8080, 0x4100, 0x3E00}};
    font.glyphs[UNHAPPY_FACE] = {
        10, 9, 0, -1, {0x3E00, 0x4100, 0x9480, 0x8080, 0x9C80, 0xA280, 0x8080, 0x4100, 0x3E00}};
    font.glyphs[EURO_SIGN] = {6, 5, 0, 0, {0x3800, 0x4000, 0xF000, 0x4000, 0xF000, 0x4000, 0x3800}};
    // Existing glyphs stay as they are; only gaps get the blank. Codes 1 to 255 and the euro sign
    // make the 256.
    for (int code = 1; code <= LAST_LATIN_1; ++code) {
        font.glyphs.try_emplace(code);
    }

    std::ostringstream out;
    out << "STARTFONT 2.1\n" << font.notices << "FONT kervaline-proportional\nSIZE 10 75 75\n";
    out << "FONTBOUNDINGBOX 12 11 0 -2\nCHARS " << font.glyphs.size() << '\n';
    for (const auto& [code, glyph] : font.glyphs) {
        write_glyph(out, code, glyph);
    }
    out << "ENDFONT\n";
    return out.str();
}
