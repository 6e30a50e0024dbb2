#pragma once

#include <cstdint>

/// A screen pixel, red 5, green 6 and blue 5 bits.
using PIXVAL = uint16_t;

/// An index into the 256 special colours. They come in ranges of eight shades, darkest first.
using color_t = uint8_t;

/// A colour index in the low byte with the flags below in the high one.
using flagged_color_t = uint16_t;

enum : flagged_color_t {
    PLAYER_COLOR_FLAG = 0x8000,
    BLEND_25 = 0x2000,
    BLEND_50 = 0x4000,
    BLEND_75 = 0x6000,
    BLEND_STRENGTH_MASK = 0x6000,
    BLEND_OUTLINE = 0x0800, // paint the image's shape in the colour instead of its own pixels
};

constexpr color_t color_index(flagged_color_t color) {
    return static_cast<color_t>(color & 0xFF);
}

inline constexpr color_t COLOR_BLACK = 240;
inline constexpr color_t COLOR_WHITE = 215;
inline constexpr color_t COLOR_RED = 131;
inline constexpr color_t COLOR_DARK_RED = 128;
inline constexpr color_t COLOR_GREEN = 140;
inline constexpr color_t COLOR_DARK_GREEN = 136;
inline constexpr color_t COLOR_BLUE = 147;
inline constexpr color_t COLOR_DARK_BLUE = 144;
inline constexpr color_t COLOR_ORANGE = 155;
inline constexpr color_t COLOR_DARK_ORANGE = 153;
inline constexpr color_t COLOR_YELLOW = 171;
inline constexpr color_t COLOR_MINT = 127;
inline constexpr color_t COLOR_CYAN = 55;
inline constexpr color_t COLOR_CHARCOAL = 208;
inline constexpr color_t COLOR_DARK_GREY = 212;
inline constexpr color_t COLOR_GREY = 11;
inline constexpr color_t COLOR_SILVER = 213;
inline constexpr color_t COLOR_LIGHT_GREY = 15;

// The five greys of the user interface, darkest first.
inline constexpr color_t COLOR_SHADOW = 229;
inline constexpr color_t COLOR_WINDOW = 230;
inline constexpr color_t COLOR_BAR = 231;
inline constexpr color_t COLOR_FACE = 232;
inline constexpr color_t COLOR_HIGHLIGHT = 233;

inline constexpr color_t COLOR_TEXT = COLOR_BLACK;
inline constexpr color_t COLOR_GREYED_TEXT = COLOR_GREY;
inline constexpr color_t COLOR_TITLE_BAR = 154; // of windows without an owner
inline constexpr color_t COLOR_CITY_NEWS = 209;
