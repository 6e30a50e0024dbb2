/*
 * Supplies reproducible MT19937 random numbers and a seeded noise for landscapes. Draws take words
 * from a shared state that is refilled 624 at a time, and a flag can make bounded draws return 0
 * without advancing it. The noise depends only on coordinates and its own seed: hashed lattice
 * values are smoothed, interpolated within a cell and summed over octaves. Set the noise seed
 * before filling the lattice cache, because changing the seed does not refill it.
 */
#include "foundation/utils/random.h"

#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

// All unsigned arithmetic in this file is meant to wrap around.

namespace {

constexpr int STATE_WORDS = 624;
// One past the index of a used-up state: both cause a refill, but only this value makes the refill
// seed itself first.
constexpr int NEVER_SEEDED = STATE_WORDS + 1;

// The standard engine does not show its state, of which `get_random_seed` needs a word.
std::array<uint32_t, STATE_WORDS> state;
int state_index = NEVER_SEEDED;
bool random_allowed = false;

void mt_refill() {
    constexpr uint32_t DEFAULT_SEED = 5489;
    constexpr int SHIFT = 397;
    constexpr uint32_t UPPER_BIT = 0x80000000;
    constexpr uint32_t TWIST = 0x9908B0DF;

    if (state_index == NEVER_SEEDED) {
        mt_seed(DEFAULT_SEED);
    }
    // Works in place and in ascending order: from i = 227 on, (i + 397) % 624 reaches words that
    // this pass has already renewed, as the algorithm requires.
    for (int i = 0; i < STATE_WORDS; ++i) {
        const uint32_t joined = (state[i] & UPPER_BIT) | (state[(i + 1) % STATE_WORDS] & ~UPPER_BIT);
        state[i] = state[(i + SHIFT) % STATE_WORDS] ^ (joined >> 1) ^ ((joined & 1) != 0 ? TWIST : 0);
    }
    state_index = 0;
}

constexpr int OCTAVES = 6;
constexpr double LONGEST_WAVE = 64;

uint32_t noise_seed = 0;

/// The lattice values of the world being made, with a margin of one point on every side.
struct noise_cache_t {
    int32_t rows = 0;
    int32_t columns = 0;
    std::vector<float> values;

    // Leaves out the margin, because smoothing a covered point also reads its eight neighbours,
    // which must be stored too.
    bool covers(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < columns && y < rows; }
    // The shift by one makes room for the margin: with 10 columns a row takes 12 values, (-1, -1)
    // is at 0 and (0, 0) at 13.
    size_t index_of(int32_t x, int32_t y) const { return static_cast<size_t>(y + 1) * (columns + 2) + (x + 1); }
};
noise_cache_t noise_cache;

/// The smoothed noise at the corners of one lattice cell.
struct noise_cell_t {
    noise_cell_t(int32_t x, int32_t y)
        : x(x), y(y), top_left(smoothed_noise(x, y)), top_right(smoothed_noise(x + 1, y)),
          bottom_left(smoothed_noise(x, y + 1)), bottom_right(smoothed_noise(x + 1, y + 1)) {}

    int32_t x;
    int32_t y;
    double top_left;
    double top_right;
    double bottom_left;
    double bottom_right;
};

/// Neighbouring map points mostly fall into the same cell of an octave, so each octave keeps its last one.
std::array<std::optional<noise_cell_t>, OCTAVES> recent_cells;

double interpolate_in(std::optional<noise_cell_t>& cell, double x, double y) {
    // Rounds down rather than towards zero, so -0.5 lies in cell -1 with a fraction of 0.5, and
    // fractions never become negative.
    const auto cell_x = static_cast<int32_t>(std::floor(x));
    const auto cell_y = static_cast<int32_t>(std::floor(y));
    if (!cell || cell->x != cell_x || cell->y != cell_y) {
        cell.emplace(cell_x, cell_y);
    }
    const double top = interpolate(cell->top_left, cell->top_right, x - cell_x);
    const double bottom = interpolate(cell->bottom_left, cell->bottom_right, x - cell_x);
    return interpolate(top, bottom, y - cell_y);
}

template <typename Lattice>
double smooth(int32_t x, int32_t y, Lattice at) {
    const double corners = at(x - 1, y - 1) + at(x + 1, y - 1) + at(x - 1, y + 1) + at(x + 1, y + 1);
    const double sides = at(x - 1, y) + at(x + 1, y) + at(x, y - 1) + at(x, y + 1);
    // The weights add up to 4 * 2 + 4 * 1 + 4 = 16, so a uniform lattice keeps its value.
    return (2 * sides + corners + 4 * at(x, y)) / 16;
}

} // namespace

void mt_seed(uint32_t seed) {
    constexpr uint32_t MULTIPLIER = 1812433253;
    state[0] = seed;
    for (uint32_t i = 1; i < STATE_WORDS; ++i) {
        state[i] = MULTIPLIER * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
    }
    // Marks the words as used up, so the next draw refills before it reads.
    state_index = STATE_WORDS;
}

uint32_t random_u32() {
    if (state_index >= STATE_WORDS) {
        mt_refill();
    }
    uint32_t word = state[state_index++];
    // Tempers a copy; the state keeps the raw word for the next refill.
    word ^= word >> 11;
    word ^= (word << 7) & 0x9D2C5680;
    word ^= (word << 15) & 0xEFC60000;
    return word ^ (word >> 18);
}

uint32_t random_below(uint32_t bound) {
    // The test of the bound also prevents a division by zero.
    return random_allowed && bound > 1 ? random_u32() % bound : 0;
}

bool is_random_allowed() {
    return random_allowed;
}

bool set_random_allowed(bool allowed) {
    return std::exchange(random_allowed, allowed);
}

uint32_t get_random_seed() {
    // After the last word of a block the index is 624, outside the array, so word 0 stands in.
    return state[state_index < STATE_WORDS ? state_index : 0];
}

int32_t set_random_seeds(uint32_t seed, uint32_t new_noise_seed) {
    constexpr uint32_t SCRAMBLE = 15731;
    if (seed != KEEP_SEED) {
        mt_seed(seed);
        random_allowed = true;
    }
    const int32_t previous = get_noise_seed();
    if (noise_seed != KEEP_SEED) {
        restore_noise_seed(static_cast<int32_t>(new_noise_seed * SCRAMBLE));
    }
    return previous;
}

int32_t get_noise_seed() {
    return static_cast<int32_t>(noise_seed);
}

void restore_noise_seed(int32_t stored_seed) {
    noise_seed = static_cast<uint32_t>(stored_seed);
    // The remembered cells were computed with the old seed.
    recent_cells = {};
}

double int_noise(int32_t x, int32_t y) {
    // Negative coordinates wrap around as unsigned numbers, which keeps the sum well defined.
    uint32_t n = static_cast<uint32_t>(x) + 101 * static_cast<uint32_t>(y) + noise_seed;
    n ^= n << 13;
    const uint32_t mixed = (n * (n * n * 15731 + 789221) + 1376312589) & 0x7FFFFFFF;
    // The 31-bit value divided by 2^30 lies in [0, 2): 0 gives 1, and the largest value gives just
    // above -1.
    return 1 - mixed / 1073741824.0;
}

double smoothed_noise(int32_t x, int32_t y) {
    if (!noise_cache.covers(x, y)) {
        return smooth(x, y, int_noise);
    }
    return smooth(x, y, [](int32_t column, int32_t row) -> double {
        return noise_cache.values[noise_cache.index_of(column, row)];
    });
}

double interpolated_noise(double x, double y) {
    // A cell of its own, so single queries do not displace those kept for the octaves.
    std::optional<noise_cell_t> cell;
    return interpolate_in(cell, x, y);
}

double perlin_sum(double x, double y, double persistence) {
    double sum = 0;
    double amplitude = 1;
    double frequency = 1 / LONGEST_WAVE;
    // The wavelength halves from 64 to 2 over the six octaves; a persistence of 0.5 lowers the
    // amplitude from 1 to 0.03125.
    for (std::optional<noise_cell_t>& cell : recent_cells) {
        sum += amplitude * interpolate_in(cell, x * frequency, y * frequency);
        amplitude *= persistence;
        frequency *= 2;
    }
    return sum;
}

void init_noise_cache(int32_t rows, int32_t columns) {
    noise_cache = {rows, columns, std::vector<float>(static_cast<size_t>(rows + 2) * (columns + 2))};
    for (int32_t y = -1; y <= rows; ++y) {
        for (int32_t x = -1; x <= columns; ++x) {
            noise_cache.values[noise_cache.index_of(x, y)] = static_cast<float>(int_noise(x, y));
        }
    }
    // Cells computed before hold double precision values, which can differ slightly from those of
    // the cache.
    recent_cells = {};
}

void free_noise_cache() {
    // With no rows and columns no point is covered, so the noise is computed directly again.
    noise_cache = {};
    recent_cells = {};
}
