#pragma once

#include <filesystem>
#include <string>

/// Turns an 11-row Latin-1 BDF font into the game's: all codes up to 255 present, no glyph left of its origin, and
/// the happy and unhappy faces as characters 30 and 31.
std::string make_font(const std::filesystem::path& source);
