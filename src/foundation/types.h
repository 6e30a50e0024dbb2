#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

/// Money in hundredths of the currency unit.
using money_t = int64_t;
inline constexpr int CENTS_PER_UNIT = 100;

/// For display only: the game itself counts whole hundredths.
constexpr double in_currency_units(money_t amount) {
    return static_cast<double>(amount) / CENTS_PER_UNIT;
}

/// An index into the renderer's image table.
using image_id_t = uint16_t;
inline constexpr image_id_t NO_IMAGE = 0xFFFF;

/// The kinds of way, with the values that pak files and saved games store.
enum class waytype_t : uint8_t {
    NONE = 0,
    ROAD = 1,
    TRACK = 2,
    WATER = 3,
    OVERHEAD_WIRE = 4,
    MONORAIL = 5,
    MAGLEV = 6,
    TRAM = 7,
    NARROWGAUGE = 8,
    AIR = 16,
    POWERLINE = 128,
    INVALID = 255,
};

/// Climates from the sea upwards; they index tables and the bits of a `climate_bits_t`.
enum climate_t : uint8_t {
    CLIMATE_WATER,
    CLIMATE_DESERT,
    CLIMATE_TROPIC,
    CLIMATE_MEDITERRAN,
    CLIMATE_TEMPERATE,
    CLIMATE_TUNDRA,
    CLIMATE_ROCKY,
    CLIMATE_ARCTIC,
};
inline constexpr int CLIMATE_COUNT = 8;

using climate_bits_t = uint16_t;
inline constexpr climate_bits_t ALL_CLIMATES = 0xFF;

constexpr climate_bits_t climate_bit(climate_t climate) {
    return static_cast<climate_bits_t>(1U << climate);
}

inline constexpr int PLAYER_SLOTS = 16;
inline constexpr int PLAYER_HUMAN = 0;
inline constexpr int PLAYER_PUBLIC = 1;
/// The owner number of whatever belongs to nobody; this slot never holds a player.
inline constexpr int PLAYER_NOBODY = 15;

inline constexpr int MONTHS_PER_YEAR = 12;

/// The stored value of an enumerator.
template <typename E>
requires std::is_enum_v<E>
constexpr std::underlying_type_t<E> to_underlying(E value) {
    return static_cast<std::underlying_type_t<E>>(value);
}
