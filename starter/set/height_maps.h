#pragma once

#include <filesystem>

/// Writes sample landscapes as grey PPM pictures, one pixel to a square, from which the game can make new worlds.
void write_height_maps(const std::filesystem::path& folder);
