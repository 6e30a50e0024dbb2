/*
 * Turns the brightness of an image's pixels into terrain heights. The first two bytes of the file
 * choose a decoder, which reads the header, has height_image_t check the size and allocate the
 * grid, and only then puts pixels into it. Row 0 of the grid is the top of the picture, so
 * bottom-up BMP rows are turned over. A size query takes the same path but stops short of the
 * pixels and leaves the caller's vector untouched.
 */
#include <algorithm>
#include <array>
#include <fstream>
#include <limits>

#include "foundation/utils/log.h"
#include "foundation/utils/paths.h"
#include "world/krvworld.h"

// Reads images as height maps: binary PPM, and BMP with 24 bits or with a palette, plain or run-length encoded.

namespace {

constexpr int END_OF_FILE = std::char_traits<char>::eof();

// Green weighs most and blue least. The weights add up to 6, so white gives 1530 / 4 = 382, then
// 382 / 16 = 23 and a height of 9, while black gives -14.
int8_t pixel_height(int red, int green, int blue) {
    constexpr int BRIGHTNESS_PER_STEP = 16;
    constexpr int HEIGHT_OF_BLACK = -14;
    return static_cast<int8_t>((2 * red + 3 * green + blue) / 4 / BRIGHTNESS_PER_STEP + HEIGHT_OF_BLACK);
}

/// Where the decoders put their result. Without `heights` only the size is wanted.
struct height_image_t {
    std::vector<int8_t>* heights;
    int8_t fill_height;
    int width = 0;
    int height = 0;

    bool size_only() const { return heights == nullptr; }

    // Takes 64-bit values so that what a header claims is checked before it is narrowed.
    bool set_size(int64_t new_width, int64_t new_height) {
        if (new_width < 1 || new_width > karte_t::MAX_SIDE || new_height < 1 || new_height > karte_t::MAX_SIDE) {
            return false;
        }
        width = static_cast<int>(new_width);
        height = static_cast<int>(new_height);
        if (!size_only()) {
            // Pixels that the file lacks or skips keep this height.
            heights->assign(static_cast<size_t>(width) * height, fill_height);
        }
        return true;
    }

    // Positions outside the image are dropped, since row padding and run-length data can lead past
    // its edges. Needs a grid, so it must not be called for a size query.
    void put(int64_t x, int64_t y, int8_t value) {
        if (x >= 0 && x < width && y >= 0 && y < height) {
            (*heights)[x + y * width] = value;
        }
    }
};

/// The next `count` bytes, or as many as the file still has.
std::vector<uint8_t> read_bytes(std::istream& file, size_t count) {
    std::vector<uint8_t> bytes(count);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(file.gcount());
    return bytes;
}

// Skips white space and # comments first. Gives 0 when no number follows or the stream has already
// failed.
int64_t read_ppm_number(std::istream& file) {
    int c = file.peek();
    // The end of the file is a negative value and thus also below a space; without the separate
    // test the loop would never end.
    while (c == '#' || (c != END_OF_FILE && c <= ' ')) {
        if (c == '#') {
            file.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        } else {
            file.get();
        }
        c = file.peek();
    }
    int64_t number = 0;
    file >> number;
    return number;
}

bool read_ppm(std::istream& file, height_image_t& image) {
    constexpr int REQUIRED_COLOUR_RANGE = 255;

    const int64_t width = read_ppm_number(file);
    const int64_t height = read_ppm_number(file);
    const int64_t colour_range = read_ppm_number(file);
    // A header number that cannot be read leaves the stream failed, so the later ones are 0 and
    // the file is turned down here. A size query fails without a message.
    if (colour_range != REQUIRED_COLOUR_RANGE) {
        if (!image.size_only()) {
            dbg->fatal("karte_t::load_heightfield()", "Heightfield has wrong color depth %d",
                       static_cast<int>(colour_range));
        }
        return false;
    }
    if (!image.set_size(width, height)) {
        return false;
    }
    file.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    for (int y = 0; !image.size_only() && y < image.height; ++y) {
        const std::vector<uint8_t> row = read_bytes(file, image.width * 3);
        for (size_t x = 0; x < row.size() / 3; ++x) {
            image.put(x, y, pixel_height(row[3 * x], row[3 * x + 1], row[3 * x + 2]));
        }
    }
    return true;
}

/// Decodes one BMP file into a height image. A file that ends early leaves the rest at the fill height.
class bmp_reader_t {
public:
    bmp_reader_t(std::istream& file, height_image_t& image) : file(file), image(image) {}

    bool read() {
        const uint32_t pixel_offset = field(PIXEL_OFFSET_FIELD, 4);
        const int64_t width = static_cast<int32_t>(field(WIDTH_FIELD, 4));
        // A negative height means that the rows are stored from top to bottom. In 64 bits even the
        // smallest 32-bit value has an absolute value.
        const int64_t height = static_cast<int32_t>(field(HEIGHT_FIELD, 4));
        const uint32_t depth = field(DEPTH_FIELD, 2);
        const uint32_t compression = field(COMPRESSION_FIELD, 4);
        if ((depth != PALETTE_DEPTH && depth != TRUE_COLOUR_DEPTH) || compression > RLE8_COMPRESSION) {
            if (!image.size_only()) {
                dbg->fatal("karte_t::get_height_data_from_file()",
                           "Can only use 8Bit (RLE or normal) or 24 bit bitmaps!");
            }
            return false;
        }
        if (!image.set_size(width, std::abs(height))) {
            return false;
        }
        if (image.size_only()) {
            return true;
        }
        if (depth == PALETTE_DEPTH) {
            read_palette();
        }
        // Must come after read_palette, which moves the read position.
        seek(pixel_offset);
        if (depth == PALETTE_DEPTH && compression == RLE8_COMPRESSION) {
            read_runs();
        } else {
            read_rows(depth / 8, height < 0);
        }
        return true;
    }

private:
    enum : uint32_t {
        PIXEL_OFFSET_FIELD = 10,
        WIDTH_FIELD = 18,
        HEIGHT_FIELD = 22,
        DEPTH_FIELD = 28,
        COMPRESSION_FIELD = 30,
        COLOUR_COUNT_FIELD = 46,
        PALETTE_START = 54,
    };
    // Meaning of the second byte after a count of 0; values from 3 up are the length of a literal
    // run.
    enum : int { END_OF_LINE = 0, END_OF_IMAGE = 1, JUMP = 2 };
    static constexpr uint32_t PALETTE_DEPTH = 8;
    static constexpr uint32_t TRUE_COLOUR_DEPTH = 24;
    static constexpr uint32_t RLE8_COMPRESSION = 1;

    void seek(uint32_t offset) {
        // A short read leaves the fail bit set, and seekg would then do nothing.
        file.clear();
        file.seekg(offset);
    }

    // The lowest byte comes first: 0x36 0x04 0 0 gives 0x436. Bytes beyond the end of the file
    // count as 0.
    uint32_t field(uint32_t offset, size_t size) {
        seek(offset);
        uint32_t value = 0;
        int shift = 0;
        for (const uint32_t byte : read_bytes(file, size)) {
            value |= byte << shift;
            shift += 8;
        }
        return value;
    }

    void read_palette() {
        const size_t stated_count = field(COLOUR_COUNT_FIELD, 4);
        // A stated count of 0 stands for all 256 entries, and a larger count is cut to the size of
        // the table.
        const size_t count = stated_count == 0 ? palette.size() : std::min(stated_count, palette.size());
        seek(PALETTE_START);
        const std::vector<uint8_t> entries = read_bytes(file, 4 * count);
        palette.fill(image.fill_height);
        for (size_t i = 0; i < entries.size() / 4; ++i) {
            palette[i] = pixel_height(entries[4 * i + 2], entries[4 * i + 1], entries[4 * i]);
        }
    }

    void read_rows(size_t pixel_size, bool top_down) {
        // Stored rows are filled up to a multiple of four bytes: 5 pixels of 3 bytes take 15,
        // padded to 16. With one byte per pixel the padding is decoded too, and put drops it.
        const size_t padded_size = (image.width * pixel_size + 3) / 4 * 4;
        for (int stored_row = 0; stored_row < image.height; ++stored_row) {
            const int y = top_down ? stored_row : image.height - 1 - stored_row;
            const std::vector<uint8_t> row = read_bytes(file, padded_size);
            for (size_t x = 0; x < row.size() / pixel_size; ++x) {
                const uint8_t* pixel = &row[x * pixel_size];
                image.put(x, y, pixel_size == 1 ? palette[*pixel] : pixel_height(pixel[2], pixel[1], pixel[0]));
            }
        }
    }

    void read_runs() {
        int64_t x = 0;
        int64_t y = image.height - 1;
        for (;;) {
            const int count = file.get();
            const int value = file.get();
            if (value == END_OF_FILE || (count == 0 && value == END_OF_IMAGE)) {
                return;
            }
            if (count > 0) {
                // The pair 3, 7 paints three pixels with palette entry 7. A run does not wrap at
                // the right edge.
                for (int i = 0; i < count; ++i) {
                    image.put(x++, y, palette[value]);
                }
            } else if (value == END_OF_LINE) {
                x = 0;
                --y;
            } else if (value == JUMP) {
                // Moves right and up, as the rows run from the bottom of the picture.
                x += file.get();
                y -= file.get();
            } else {
                for (const uint8_t index : read_bytes(file, value)) {
                    image.put(x++, y, palette[index]);
                }
                if (file.tellg() % 2 == 1) {
                    file.get();
                }
            }
        }
    }

    std::istream& file;
    height_image_t& image;
    // Holds heights instead of colours, so each entry is converted only once.
    std::array<int8_t, 256> palette{};
};

} // namespace

// When this returns false, the output parameters keep their values. Otherwise heights holds the
// rows one after another, map_width entries each.
bool karte_t::get_height_data_from_file(const std::string& file_name, int8_t fill_height, std::vector<int8_t>& heights,
                                        int16_t& map_width, int16_t& map_height, bool size_only) {
    std::ifstream file(paths::in_user_dir(file_name), std::ios::binary);
    if (!file) {
        return false;
    }
    const std::vector<uint8_t> magic_bytes = read_bytes(file, 2);
    const std::string magic(magic_bytes.begin(), magic_bytes.end());
    if (magic != "P6" && magic != "BM") {
        dbg->error("karte_t::load_heightfield()", "Heightfield has wrong image type %s instead P6/BM", magic.c_str());
        return false;
    }
    height_image_t image{.heights = size_only ? nullptr : &heights, .fill_height = fill_height};
    if (!(magic == "P6" ? read_ppm(file, image) : bmp_reader_t(file, image).read())) {
        return false;
    }
    map_width = static_cast<int16_t>(image.width);
    map_height = static_cast<int16_t>(image.height);
    return true;
}
