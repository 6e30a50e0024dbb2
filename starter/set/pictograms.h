/*
 * Holds small pictures as text: each string is a list of shapes, such as a disc or a poly, with a
 * colour and coordinates. The window and stop symbols in skins.cpp hand them through miniature to
 * sketch, which draws them at the size needed. Shapes are painted in the order written, so later
 * ones cover earlier ones, and y grows downwards. Each list ends with a semicolon, so further
 * shapes can be appended directly. Being inline, each string is a single object however many
 * sources include the header.
 */
#pragma once

// Motifs that several icons and symbols share, in the language of render/sketch.h, on a field of 32 x 32 pixels.

#include <string>

namespace pictogram {

// The handle comes first so that the lens covers its end. The sky disc of 7.6 on the steel one of
// 10 leaves a rim 2.4 wide.
inline const std::string MAGNIFIER =
    "brown line 4 20 20 27 27; steel disc 13 13 10; sky disc 13 13 7.6; white arc 13 13 5.5 1.2 190 260;";
inline const std::string ENVELOPE = "ink rect 3 8 29 25; paper rect 4 9 28 24; brown line 1.2 4.5 9.5 16 18 27.5 9.5;";
inline const std::string PERSON =
    "blue poly 6 29 8 17 16 14 24 17 26 29; skin disc 16 9 5.5; brown arc 16 9 4.6 2.6 180 360;";
// The lighter square is inset by 2 pixels, which leaves the brown one as a frame.
inline const std::string CRATE =
    "brown rect 5 7 27 27; DCB068 rect 7 9 25 25; brown line 2 7 9 25 25; brown line 2 25 9 7 25;";
inline const std::string BOLT = "gold poly 20 2 7 18 15 18 11 30 25 13 17 13;";
// The chimney is drawn before the roof, which hides its lower end.
inline const std::string HOUSE = "brown rect 21 5 24 12; paper rect 7 15 25 28; red poly 3 16 16 4 29 16; brown rect "
                                 "10 20 15 28; blue rect 18 19 23 24;";
// Neighbouring literals are joined with nothing in between, so the semicolon that ends the short
// middle one is needed to part the roof from the next house.
inline const std::string TOWN =
    "steel rect 12 4 22 28; sky rect 14 7 20 9; sky rect 14 12 20 14; paper rect 3 18 14 28; red poly 1 19 8.5 11 16 "
    "19;"
    "ECC888 rect 18 21 29 28; red poly 16 22 23.5 15 31 22; blue rect 7 21 10 25; brown rect 22 23 25 28;";
inline const std::string FACTORY = "A05038 rect 23 4 27 28; B86848 poly 3 28 3 17 10 12 10 17 17 12 17 17 24 12 24 28; "
                                   "gold rect 6 20 10 24; gold rect 12 20 16 24; gold rect 18 20 22 24;";
inline const std::string TREE = "brown rect 14 18 18 29; forest disc 16 13 10; green disc 14 11 7; grass disc 12 9 3;";
// The blank at the end of the first literal keeps the 22 apart from the 3 that follows; without it
// they would read as 223.
inline const std::string CASTLE =
    "grey poly 5 28 5 8 9 8 9 11 12 11 12 16 20 16 20 11 23 11 23 8 27 8 27 28; ink rect 13 22 19 28; ink disc 16 22 "
    "3; ink line 1 16 16 16 4; red poly 16.5 3 22 5.5 16.5 8;";
// The arc covers 270 degrees, and the missing quarter is the open jaw.
inline const std::string WRENCH = "steel line 5 7 25 19 13; steel arc 22 10 5.5 4.5 0 270;";
inline const std::string FLAG = "steel line 2 9 4 9 28; red poly 10 4 27 9.5 10 16;";
// A gold disc of 7 on a green one of 9 leaves a ring of 2, and three lines form the H inside it.
inline const std::string STOP = "steel rect 15 16 17.5 29; green disc 16 11 9; gold disc 16 11 7; green line 2 13 7.5 "
                                "13 14.5; green line 2 19 7.5 19 14.5; green line 2 13 11 19 11;";
// The wheels come last and are centred on the lower edge of the body, so half of each hangs below
// it.
inline const std::string BUS = "red rect 2 9 30 23; paper rect 2 8 30 10; sky rect 4 11 9 16; sky rect 11 11 16 16; "
                               "sky rect 18 11 23 16; sky rect 25 11 30 17; ink disc 8 23 3.2; ink disc 24 23 3.2;";
inline const std::string LORRY = "orange rect 2 8 21 21; blue poly 22 11 27 11 30 16 30 22 22 22; sky rect 24 13 27 "
                                 "16; ink rect 2 21 30 23; ink disc 8 24 3.2; ink disc 25 24 3.2;";
inline const std::string ENGINE =
    "forest rect 3 7 12 22; ink rect 2 6 13 8; sky rect 5 10 10 14; forest line 9 12 17 24 17; ink rect 22 6 26 13; "
    "gold disc 17 12 2; ink rect 2 21 30 23; red disc 8 24 4; red disc 17 24 4; red disc 25.5 25 3;";
inline const std::string SMALL_ENGINE =
    "A84830 rect 6 10 15 22; ink rect 5 9 16 11; sky rect 8 12 13 16; A84830 line 7 15 18.5 23 18.5; ink poly 20 8 26 "
    "8 24 16 22 16; ink rect 5 21 27 23; gold disc 11 24 3; gold disc 21 24 3;";
inline const std::string TRAMCAR =
    "ink line 1 2 3.5 30 3.5; ink line 1.3 14 10 19 7 15 4; gold rect 4 10 28 24; green rect 4 19 28 24; navy rect 6 "
    "12 11 17; navy rect 13.5 12 18.5 17; navy rect 21 12 26 17; ink disc 11 25 2.2; ink disc 21 25 2.2;";
inline const std::string MONORAIL_CAR =
    "grey rect 14 21 18 30; grey rect 1 18 31 22; orange line 11 8 13.5 24 13.5; navy line 3.5 8 12 24 12;";
inline const std::string MAGLEV_CAR = "steel rect 1 24 31 27; white poly 2 9 17 9 30 19 30 22 2 22; blue rect 2 18 29 "
                                      "21; navy poly 4 12 18 12 22 15 4 15;";
inline const std::string SHIP = "red rect 13 5 18 13; white rect 8 11 23 19; navy rect 10 13 21 15; navy poly 2 18 30 "
                                "17 25 26 6 26; blue rect 1 25 31 28;";
inline const std::string AIRCRAFT = "blue poly 16 10 30 20 30 23 16 18 2 23 2 20; blue poly 16 24 22 29 10 29; white "
                                    "line 5 16 5 16 25; navy line 1.5 15 6.5 17 6.5;";
inline const std::string GLOBE = "blue disc 16 16 13; grass poly 8 7 16 6 18 11 13 15 15 22 11 24 9 16 5 13; grass "
                                 "poly 21 12 27 11 28 19 23 25 20 19;";
inline const std::string CLOCK = "steel disc 16 16 12.5; white disc 16 16 10; ink line 2 16 9 16 16 21 19;";
// The slanting rays run from 7 to 25 rather than 3 to 29, which makes them 25.5 long against 26
// for the straight ones.
inline const std::string SUN = "orange line 2 16 3 16 29; orange line 2 3 16 29 16; orange line 2 7 7 25 25; orange "
                               "line 2 25 7 7 25; gold disc 16 16 8;";
// Three lines cross at (16, 16), about 60 degrees apart, to make six arms of nearly equal length.
inline const std::string SNOWFLAKE =
    "blue line 2.6 16 3 16 29; blue line 2.6 5 9.5 27 22.5; blue line 2.6 27 9.5 5 22.5; white disc 16 16 4;";

} // namespace pictogram
