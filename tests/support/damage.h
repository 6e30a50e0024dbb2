#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

/// Spoils the bytes of a file in the ways that disks, transfers and careless hands do.
/// The same seed always does the same damage.
class damage_t {
public:
    explicit damage_t(uint32_t seed) : random(seed) {}

    /// A number below `bound`, for choices of the test's own.
    size_t below(size_t bound) { return bound == 0 ? 0 : random() % bound; }

    /// A few bytes overwritten where they are, often with the extremes of 8-, 16- and 32-bit numbers.
    std::string in_place(std::string bytes);
    /// Overwritten, or else cut short, or with a stretch lost, doubled or turned into noise.
    std::string binary(std::string bytes);
    /// Numbers made extreme; lines lost, swapped or overlong; stray markup; now and then binary damage.
    std::string text(std::string text);
    std::string noise(size_t length);

private:
    void spoil_number(std::string& text);
    void spoil_line(std::string& text);

    std::mt19937 random;
};
