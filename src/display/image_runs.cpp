/*
 * Checks run-length images and scales them. Scaling unpacks the runs into a plain array padded
 * with holes, averages a block of source samples for each new pixel, and encodes every finished
 * row as runs again. Unpacking goes through walk_row, which tests no bounds, so data must have
 * passed is_well_formed before it gets here.
 */
#include "display/image_runs.h"

#include <algorithm>

namespace renderer {

namespace {

// Lies outside the range of a 16-bit word, which is why samples are 32 bits wide.
constexpr int32_t NO_SAMPLE = -1;
/// Marks holes in a scaled row. An average that happens to be this colour becomes a hole too.
constexpr uint16_t TRANSPARENT_WORD = 0x73FE;

/// An image as a plain array, padded with transparency.
struct unpacked_t {
    int width;
    std::vector<int32_t> samples;
};

unpacked_t unpack(const uint16_t* data, int rows, int padded_width, int padded_height) {
    unpacked_t image{padded_width, std::vector<int32_t>(static_cast<size_t>(padded_width) * padded_height, NO_SAMPLE)};
    for (int y = 0; y < rows; ++y) {
        data = walk_row(data, [&](int column, const uint16_t* pixels, int count) {
            // An empty run may end beyond the width, even past the array, so no address is formed
            // for it.
            if (count > 0) {
                std::copy_n(pixels, count, &image.samples[y * padded_width + column]);
            }
        });
    }
    return image;
}

// Takes denominator x denominator samples, repeating some when the numerator is above 1. At 3/4,
// new column 1 reads source columns 1, 1, 2 and 2.
uint16_t combine_samples(const unpacked_t& source, int x, int y, zoom_factor_t zoom) {
    int red = 0;
    int green = 0;
    int blue = 0;
    int visible = 0;
    for (int i = 0; i < zoom.denominator; ++i) {
        const int32_t* const row = &source.samples[(y * zoom.denominator + i) / zoom.numerator * source.width];
        for (int j = 0; j < zoom.denominator; ++j) {
            const int32_t sample = row[(x * zoom.denominator + j) / zoom.numerator];
            // The first special word found wins the whole pixel, since its value is no colour that
            // could be averaged.
            if (sample >= FIRST_PLAYER_WORD) {
                return static_cast<uint16_t>(sample);
            }
            if (sample != NO_SAMPLE) {
                red += sample >> 10;
                green += (sample >> 5) & 0x1F;
                blue += sample & 0x1F;
                ++visible;
            }
        }
    }
    if (visible == 0) {
        return TRANSPARENT_WORD;
    }
    return static_cast<uint16_t>((red / visible) << 10 | (green / visible) << 5 | blue / visible);
}

// Holes H and pixels A, B in the order H H A B H become 2, 2, A, B, 1, 0 and the closing 0. Only
// the first gap of a row can be 0, and walk_row does not take that one for the end.
void encode_row(const std::vector<uint16_t>& row, std::vector<uint16_t>& data) {
    for (auto position = row.begin(); position != row.end();) {
        const auto start = std::find_if(position, row.end(), [](uint16_t word) { return word != TRANSPARENT_WORD; });
        const auto end = std::find(start, row.end(), TRANSPARENT_WORD);
        data.push_back(static_cast<uint16_t>(start - position));
        data.push_back(static_cast<uint16_t>(end - start));
        data.insert(data.end(), start, end);
        position = end;
    }
    data.push_back(0);
}

} // namespace

bool is_well_formed(const image_source_t& image) {
    const std::span<const uint16_t> data = image.data;
    size_t position = 0;
    for (int y = 0; y < image.h; ++y) {
        size_t column = 0;
        do {
            if (position + 2 > data.size()) {
                return false;
            }
            const size_t count = data[position + 1];
            column += data[position] + count;
            position += 2 + count;
            // The word at position must exist because the loop condition reads it next. Only runs
            // with pixels are held to the width.
            if (position >= data.size() || (count > 0 && column > image.w)) {
                return false;
            }
        } while (data[position] != 0);
        ++position;
    }
    return true;
}

scaled_image_t scale_image(const uint16_t* data, int w, int h, zoom_factor_t zoom) {
    // Rounds up to a multiple of the denominator, 10 to 12 at 3/4, which then scales to exactly 9.
    // This keeps the sample blocks inside the array.
    const auto pad = [&](int length) { return (length + zoom.denominator - 1) / zoom.denominator * zoom.denominator; };
    const unpacked_t source = unpack(data, h, pad(w), pad(h));

    scaled_image_t scaled{zoom.apply(pad(w)), zoom.apply(pad(h)), {}};
    std::vector<uint16_t> row(scaled.w);
    for (int y = 0; y < scaled.h; ++y) {
        for (int x = 0; x < scaled.w; ++x) {
            row[x] = combine_samples(source, x, y, zoom);
        }
        encode_row(row, scaled.data);
    }
    return scaled;
}

} // namespace renderer
