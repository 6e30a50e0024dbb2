#pragma once

#include "render/picture.h"

#include <string_view>

/// Draws a flat pictogram from a list of shapes, separated by ';'. Each is a colour, a kind and numbers:
///
///     rect left top right bottom        disc x y radius          ring x y radius thickness
///     poly x y x y ...                  line thickness x y x y ...
///     arc x y radius thickness from to  (degrees, clockwise from the right)
///
/// A colour is a name from the palette in sketch.cpp or six hexadecimal digits. Later shapes cover earlier ones.
picture_t sketch(std::string_view shapes, float scale = 1);
