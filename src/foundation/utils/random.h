#pragma once

#include <cstdint>

// The one generator behind everything that must come out the same on every machine (MT19937), and the seeded noise
// from which landscapes are made.

/// Passed as the seed, leaves the generator as it is. As a stored noise seed, it is never replaced.
inline constexpr uint32_t KEEP_SEED = 0xFFFFFFFF;

void mt_seed(uint32_t seed);

/// Always draws.
uint32_t random_u32();

/// A number below `bound`; 0 without drawing when the bound is at most 1 or random numbers are not allowed.
uint32_t random_below(uint32_t bound);

bool is_random_allowed();
/// Gives the previous value.
bool set_random_allowed(bool allowed);

/// Allows or forbids bounded draws for its own lifetime.
class random_allowed_scope_t {
public:
    explicit random_allowed_scope_t(bool allowed) : previous(set_random_allowed(allowed)) {}
    random_allowed_scope_t(const random_allowed_scope_t&) = delete;
    random_allowed_scope_t& operator=(const random_allowed_scope_t&) = delete;
    ~random_allowed_scope_t() { set_random_allowed(previous); }

private:
    bool previous;
};

/// A fingerprint of the generator's state, taken without drawing; network games compare it.
uint32_t get_random_seed();

/// Seeds the generator, which allows random numbers, and the noise. Gives the noise seed that was stored before.
int32_t set_random_seeds(uint32_t seed, uint32_t noise_seed);

/// The noise seed as stored, that is, already scrambled; `restore_noise_seed` puts such a value back.
int32_t get_noise_seed();
void restore_noise_seed(int32_t stored_seed);

/// The lattice value of a point, in (-1, 1].
double int_noise(int32_t x, int32_t y);
double smoothed_noise(int32_t x, int32_t y);
double interpolated_noise(double x, double y);
/// Six octaves of interpolated noise.
double perlin_sum(double x, double y, double persistence);

constexpr double interpolate(double a, double b, double t) {
    return a + (b - a) * t;
}

/// Speeds up the noise for 0 <= x < columns and 0 <= y < rows, at single precision; other points are computed directly.
void init_noise_cache(int32_t rows, int32_t columns);
void free_noise_cache();
