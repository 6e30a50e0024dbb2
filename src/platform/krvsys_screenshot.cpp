/*
 * Writes 5-6-5 pixels to an image file, as PNG through libpng or as a bitmap put together by hand.
 * For PNG each pixel is widened to three bytes, while the bitmap keeps the 16-bit values and
 * describes them by channel masks. Both expect rows that follow each other without gaps.
 */
#include <png.h>

#include <fstream>
#include <vector>

#include "platform/krvsys_sdl.h"

namespace {

/// Stretches a channel of `bits` bits over 0..255.
uint8_t widen(unsigned channel, int bits) {
    // The top bits are repeated at the bottom so that full intensity stays full: 5 bits of 31 give
    // 248 | 7 = 255, and 16 gives 128 | 4 = 132.
    return static_cast<uint8_t>((channel << (8 - bits)) | (channel >> (2 * bits - 8)));
}

// Writes the low byte first, as the bitmap format wants it, whatever the machine's own byte order.
void put_u16(std::ostream& out, uint32_t value) {
    out.put(static_cast<char>(value & 0xFF)).put(static_cast<char>((value >> 8) & 0xFF));
}

void put_u32(std::ostream& out, uint32_t value) {
    put_u16(out, value);
    put_u16(out, value >> 16);
}

} // namespace

bool sdl_layer::write_png(const char* file_name, const uint16_t* pixels, int width, int height) {
    const size_t count = static_cast<size_t>(width) * height;
    std::vector<uint8_t> rgb;
    rgb.reserve(3 * count);
    for (size_t i = 0; i < count; ++i) {
        rgb.push_back(widen(pixels[i] >> 11, 5));
        rgb.push_back(widen((pixels[i] >> 5) & 0x3F, 6));
        rgb.push_back(widen(pixels[i] & 0x1F, 5));
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, file_name, 0, rgb.data(), 0, nullptr) != 0;
}

bool sdl_layer::write_bmp(const char* file_name, const uint16_t* pixels, int width, int height) {
    // 14 bytes of file header, 40 of info header and 12 for the three masks.
    constexpr uint32_t DATA_OFFSET = 66;
    constexpr uint32_t INFO_HEADER_SIZE = 40;
    constexpr uint32_t BIT_FIELD_COMPRESSION = 3;
    const uint32_t data_size = 2U * width * height;

    std::ofstream out(file_name, std::ios::binary);
    out << "BM";
    for (const uint32_t field : {DATA_OFFSET + data_size, 0U, DATA_OFFSET, INFO_HEADER_SIZE}) {
        put_u32(out, field);
    }
    put_u32(out, width);
    put_u32(out, height);
    put_u16(out, 1);  // planes
    put_u16(out, 16); // bits per pixel
    // The resolution and the palette sizes are unused; the three channel masks follow them.
    for (const uint32_t field : {BIT_FIELD_COMPRESSION, data_size, 0U, 0U, 0U, 0U, 0xF800U, 0x07E0U, 0x001FU}) {
        put_u32(out, field);
    }
    // A bitmap with a positive height stores its bottom row first.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            put_u16(out, pixels[static_cast<size_t>(y) * width + x]);
        }
    }
    return out.flush().good();
}
