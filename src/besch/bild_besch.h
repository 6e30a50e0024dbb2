#pragma once

#include "besch/obj_besch.h"

#include <memory>
#include <vector>

/// An image as the renderer takes it.
/// `data` holds h rows. A row is a series of runs (transparent count, colour count n, n pixels) and ends with a 0 in
/// the place of the next transparent count. Pixels are RGB 5-5-5, or special colours from 0x8000 to 0x801E.
/// The pak reader has checked all this, so the rows can be walked without further tests.
struct bild_t {
    int16_t x = 0; ///< offset of the top left corner within the tile picture
    int16_t y = 0;
    uint8_t w = 0;
    uint8_t h = 0;
    uint8_t zoomable = 0;         ///< bit 0: follows the map's zoom
    uint16_t len = 0;             ///< words in `data`
    image_id_t number = NO_IMAGE; ///< given by the renderer
    std::vector<uint16_t> data;
};

/// One picture of a pak file. Identical pictures share a record.
class bild_besch_t final : public obj_besch_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::IMAGE;

    bild_besch_t() : obj_besch_t(KIND) {}

    image_id_t get_number() const { return pic.number; }

    /// Enters the image into the renderer's table, which goes on using this record's pixels.
    void register_image();

    /// The image is a square without holes: w rows of the form (0, w, w pixels, 0).
    bool is_full_square() const;

    /// Where a full square keeps a pixel within its data.
    size_t square_index(int row, int column) const { return static_cast<size_t>(row * (pic.w + 3) + 2 + column); }

    /// An unregistered copy, turned by 90, 180 or 270 degrees. Only a full square at the origin can be turned.
    std::unique_ptr<bild_besch_t> copy_rotate(int angle) const;

    bild_t pic;
};

inline image_id_t image_number_of(const bild_besch_t* image) {
    return image != nullptr ? image->get_number() : NO_IMAGE;
}
