#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// One character's picture, at most 12 x 12 pixels.
struct glyph_t {
    static constexpr int MAX_ROWS = 12;

    std::array<uint16_t, MAX_ROWS> rows{}; // bit 15 is the leftmost pixel
    uint8_t first_row = 0;                 // the rows above it are empty
    uint8_t width = 0;
    uint8_t advance = 0; // 0: the font lacks this character
};

/// A proportional bitmap font. The renderer owns the current one.
struct font_t {
    int16_t height = 0;
    int16_t descent = 0;
    uint16_t character_count = 0; // 255, or 65535 for a font that reaches beyond one byte
    /// By character code. A large font's table ends with its last character.
    std::vector<glyph_t> glyphs = std::vector<glyph_t>(1);

    /// Character 0 stands in for missing ones.
    const glyph_t& glyph(uint32_t code) const {
        const bool is_listed = code < character_count && code < glyphs.size();
        return is_listed && glyphs[code].advance != 0 ? glyphs[code] : glyphs[0];
    }
};

/// Reads a font in the BDF, the hex or the old binary format; `font` is only changed on success.
bool load_font_file(const std::string& file_name, font_t& font);
