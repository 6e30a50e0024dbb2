#include "set/height_maps.h"

#include "pak/bytes.h"
#include "render/maths.h"

namespace {

constexpr int SIDE = 192;

/// Gives the height in steps above the default sea level; `east` and `south` run from 0 to 1.
using landscape_t = float (*)(float east, float south);

/// From -1 to 1, with about `hills` hills to a side and smaller ones upon them.
float rolling(float east, float south, int hills, int seed) {
    const auto octave = [&](int cells) { return tiling_noise(east * float(cells), south * float(cells), cells, seed); };
    return 1.4F * octave(hills) + 0.45F * octave(hills * 2 + 1) + 0.15F * octave(hills * 4 + 3) - 1;
}

float islands(float east, float south) {
    const float from_middle = std::hypot(east - 0.5F, south - 0.5F);
    return 2 + 7 * rolling(east, south, 6, 3) - 10 * ramp(from_middle, 0.44F, 0.66F);
}

/// A long lake between two ranges.
float lake_valley(float east, float south) {
    const float from_axis = std::abs(south - 0.5F - 0.1F * std::sin(east * 2 * PI));
    const float from_rim = std::min({east, south, 1 - east, 1 - south});
    const float lake = (1 - ramp(from_axis, 0.02F, 0.09F)) * (1 - ramp(std::abs(east - 0.5F), 0.22F, 0.36F));
    const float ranges = ramp(from_axis, 0.14F, 0.3F) * (7.5F + 5 * rolling(east, south, 8, 1));
    return (2.5F - 5 * lake + ranges + 1.6F * rolling(east, south, 9, 2)) * ramp(from_rim, 0, 0.08F);
}

/// The game makes a step of every 16 in one and a half times the grey; the default sea level is at this grey.
constexpr float SEA_LEVEL_GREY = 118;
constexpr float GREY_PER_STEP = 16 / 1.5F;

std::string ppm_file(landscape_t landscape) {
    bytes_t file;
    file.raw("P6\n" + std::to_string(SIDE) + ' ' + std::to_string(SIDE) + "\n255\n");
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            const float steps = landscape(float(x) / SIDE, float(y) / SIDE);
            const int grey = std::clamp(cell(SEA_LEVEL_GREY + steps * GREY_PER_STEP), 0, UINT8_MAX);
            file.u8(grey).u8(grey).u8(grey);
        }
    }
    return file.get();
}

} // namespace

void write_height_maps(const std::filesystem::path& folder) {
    write_file(folder / "Islands.ppm", ppm_file(islands));
    write_file(folder / "Lake Valley.ppm", ppm_file(lake_valley));
}
