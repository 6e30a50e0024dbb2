/*
 * Reads images and image lists, checks the pixels and shares images that are alike. An image
 * passes through its header, its words and then the check of its rows, which also removes the
 * common left margin and corrects the width. After that a checksum of the finished words is looked
 * up among the images read before. A match returns the earlier record, otherwise the new one is
 * registered and kept. The checksum must come last, as the earlier steps change the words.
 */
#include "besch/bildliste2d_besch.h"
#include "besch/readers/readers.h"
#include "display/krvgraph16.h"
#include "foundation/utils/log.h"

#include <zlib.h>

#include <algorithm>
#include <tuple>

namespace {

/// In the first layout this is the third byte of a 32-bit length, and thus 0.
constexpr size_t VERSION_OFFSET = 6;
constexpr uint16_t LAST_SPECIAL_PIXEL = FIRST_LIGHT_WORD + LIGHT_COUNT - 1;
constexpr int MAX_WIDTH = UINT8_MAX;

// Here each position byte is followed by its size, and the length has four bytes, unlike in
// version 1.
void read_header_version_0(node_data_t& data, bild_t& pic) {
    pic.x = data.u8();
    pic.w = data.u8();
    pic.y = data.u8();
    pic.h = data.u8();
    pic.len = static_cast<uint16_t>(data.u32());
    data.skip(2);
    pic.zoomable = data.u8();
    data.skip(1);
}

void read_header_version_1(node_data_t& data, bild_t& pic) {
    pic.x = data.i16();
    pic.y = data.i16();
    pic.w = data.u8();
    pic.h = data.u8();
    // Passes over the version byte at offset 6, which read_image() has already looked at.
    data.skip(1);
    pic.len = data.u16();
    pic.zoomable = data.u8();
}

void read_words(node_data_t& data, uint8_t version, bild_t& pic) {
    for (uint16_t& word : pic.data) {
        word = data.u16();
        // The first layout numbered the player colours one lower.
        if (version == 0 && FIRST_PLAYER_WORD <= word && word < FIRST_LIGHT_WORD) {
            ++word;
        }
    }
}

struct row_layout_t {
    std::vector<size_t> row_starts;
    int right_edge = 0; ///< the column after the rightmost coloured pixel
};

/// Walks every run, so that nobody who draws the image has to test it.
row_layout_t check_rows(const node_data_t& data, const bild_t& pic) {
    size_t position = 0;
    const auto next_word = [&] {
        if (position == pic.data.size()) {
            data.fail("the rows of an image overrun its data");
        }
        return pic.data[position++];
    };

    row_layout_t layout;
    for (int row = 0; row < pic.h; ++row) {
        layout.row_starts.push_back(position);
        int64_t column = 0;
        uint16_t gap = next_word();
        do {
            const uint16_t count = next_word();
            for (int i = 0; i < count; ++i) {
                if (next_word() > LAST_SPECIAL_PIXEL) {
                    data.fail("an image has a pixel of an unknown colour");
                }
            }
            column += gap + count;
            // A run without pixels moves the column but does not widen the image.
            if (count > 0) {
                // The cap keeps the column within int. A capped value is still far above MAX_WIDTH
                // after the margin is taken off, so the image is refused later.
                layout.right_edge = std::max<int>(layout.right_edge, std::min<int64_t>(column, UINT16_MAX));
            }
            gap = next_word();
        } while (gap != 0);
    }
    return layout;
}

/// Takes away the transparent margin that all rows share: `x` already stands for it.
void normalise_rows(const node_data_t& data, bild_t& pic) {
    const row_layout_t layout = check_rows(data, pic);
    // Starting from MAX_WIDTH also limits the margin to 255.
    uint16_t margin = MAX_WIDTH;
    for (const size_t start : layout.row_starts) {
        margin = std::min(margin, pic.data[start]);
    }
    if (margin < pic.x) {
        dbg->warning("image_reader_t::read_node()", "left(%i)<x(%i) (may be intended)", margin, pic.x);
    }
    for (const size_t start : layout.row_starts) {
        // First gaps of 3 and 5 become 0 and 2. A 0 is allowed in this place, as it does not end
        // the row. With a right edge of 20 the width is then 17.
        pic.data[start] -= margin;
    }

    // Clipping and redrawing trust the width to cover every pixel.
    const int width = layout.right_edge - margin;
    if (width > MAX_WIDTH) {
        data.fail("an image is too wide");
    }
    // A larger width from the header is kept, a smaller one is raised.
    pic.w = static_cast<uint8_t>(std::max<int>(pic.w, width));
}

void read_image(node_data_t& data, bild_t& pic) {
    // The version byte is in the middle of the header, so it is read first and the cursor then
    // goes back to the start.
    data.seek(VERSION_OFFSET);
    const uint8_t version = data.u8();
    data.seek(0);
    if (version == 0) {
        read_header_version_0(data, pic);
    } else if (version == 1) {
        read_header_version_1(data, pic);
    } else {
        dbg->fatal("image_reader_t::read_node()", "illegal versions %d", version);
    }
    // The size set here also tells read_words() how many words to take.
    pic.data.resize(pic.len);
    if (pic.h > 0 && pic.len > 0) {
        read_words(data, version, pic);
        normalise_rows(data, pic);
    }
}

uint32_t checksum(const bild_t& pic) {
    const auto* const bytes = reinterpret_cast<const Bytef*>(pic.data.data());
    return static_cast<uint32_t>(adler32(adler32(0, nullptr, 0), bytes, pic.len * sizeof(uint16_t)));
}

// Needed because the checksum covers the pixel words alone: images may share it and still differ
// in position or size, or even in their words.
bool looks_the_same(const bild_t& a, const bild_t& b) {
    return std::tie(a.x, a.y, a.w, a.h, a.zoomable, a.data) == std::tie(b.x, b.y, b.w, b.h, b.zoomable, b.data);
}

} // namespace

obj_besch_t* image_reader_t::read_node(node_data_t& data, const node_info_t&) {
    auto record = std::make_unique<bild_besch_t>();
    bild_besch_t* const image = record.get();
    read_image(data, image->pic);

    if (image->pic.len > 0) {
        // The map keeps the first image for a checksum. A different image with the same checksum
        // is registered and kept too, but does not enter the map. Images without words are neither
        // shared nor registered.
        const auto [first, is_new] = image_by_checksum.try_emplace(checksum(image->pic), image);
        if (!is_new && looks_the_same(first->second->pic, image->pic)) {
            // The new record is destroyed on return, and the parent gets the earlier one.
            return first->second;
        }
        image->register_image();
    }
    keep(std::move(record));
    return image;
}

obj_besch_t* imagelist_reader_t::read_node(node_data_t& data, const node_info_t&) {
    return create<bildliste_besch_t>(data.u16());
}

obj_besch_t* imagelist2d_reader_t::read_node(node_data_t& data, const node_info_t&) {
    return create<bildliste2d_besch_t>(data.u16());
}
