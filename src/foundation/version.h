#pragma once

#include <cstdint>

inline constexpr const char* PRODUCT_NAME = "Kervaline";
inline constexpr const char* PRODUCT_VERSION = "102.2.1";
inline constexpr const char* RELEASE_DATE = "December 2026";

/// The number that a file version "major.minor.patch" is compared by.
constexpr uint32_t save_version(uint32_t major, uint32_t minor, uint32_t patch) {
    return (major * 1000 + minor) * 1000 + patch;
}

/// Files before 0.99.5 count heights in sixteenths of a level.
inline constexpr int OLD_HEIGHT_UNIT = 16;

/// The file version that this program writes.
inline constexpr const char* SAVE_VERSION_TEXT = "0.102.2";
inline constexpr uint32_t CURRENT_SAVE_VERSION = save_version(0, 102, 2);
