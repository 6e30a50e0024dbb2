/*
 * Compares the random numbers with the standard Mersenne Twister, and the noise functions with
 * sums worked out directly. Seeds and the noise cache are shared state, so the tests set the seed
 * they need and free the cache.
 */
#include "foundation/utils/random.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

namespace {

TEST(Random, IsTheMersenneTwisterAndOnlyBoundedDrawsCanBeForbidden) {
    std::mt19937 reference(5489);
    set_random_seeds(5489, 0);
    EXPECT_EQ(get_random_seed(), 5489U);
    for (int i = 0; i < 2000; ++i) {
        // A draw with one possible result takes no number from the sequence, and neither does a
        // forbidden one. Otherwise the reference would run out of step.
        EXPECT_EQ(random_below(1), 0U);
        ASSERT_EQ(random_below(1000), reference() % 1000);
        const random_allowed_scope_t forbidden(false);
        EXPECT_EQ(random_below(1000), 0U);
        ASSERT_EQ(random_u32(), reference());
    }
}

TEST(Noise, SumsSixOctavesWhateverWasAskedBefore) {
    set_random_seeds(KEEP_SEED, 0);
    EXPECT_DOUBLE_EQ(int_noise(0, 0), 1 - 1376312589 / 1073741824.0);

    for (const uint32_t seed : {33, 34}) {
        set_random_seeds(KEEP_SEED, seed);
        // The last place asked under seed 33 is the first under seed 34, so values remembered
        // across a change of seed would show.
        for (const double x : {70, 71, -9, 70}) {
            double expected = 0;
            for (int octave = 0; octave < 6; ++octave) {
                const double frequency = std::pow(2, octave) / 64;
                expected += std::pow(0.5, octave) * interpolated_noise(x * frequency, 13 * frequency);
            }
            EXPECT_DOUBLE_EQ(perlin_sum(x, 13, 0.5), expected);
        }
    }
}

TEST(Noise, TheCacheOnlyRoundsAndServesOnlyItsOwnRange) {
    const auto sample = [] {
        return std::array{smoothed_noise(0, 0), smoothed_noise(7, 3), smoothed_noise(8, 3), smoothed_noise(-5, 2)};
    };
    const auto direct = sample();
    // The cache covers x from 0 to 7 and y from 0 to 3, so the last two samples must match
    // exactly.
    init_noise_cache(4, 8);
    const auto cached = sample();
    free_noise_cache();

    EXPECT_NEAR(cached[0], direct[0], 1e-6);
    EXPECT_NEAR(cached[1], direct[1], 1e-6);
    EXPECT_EQ(cached[2], direct[2]);
    EXPECT_EQ(cached[3], direct[3]);
}

} // namespace
