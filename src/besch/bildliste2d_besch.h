#pragma once

#include "besch/bildliste_besch.h"

/// A table of images: a list of rows, which may differ in length.
class bildliste2d_besch_t final : public obj_besch_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::IMAGE_LIST_2D;

    explicit bildliste2d_besch_t(uint16_t count) : obj_besch_t(KIND), count(count) {}

    /// The number of rows.
    uint16_t get_count() const { return count; }
    const bildliste_besch_t* get_row(size_t row) const {
        return row < count ? get_child<bildliste_besch_t>(row) : nullptr;
    }
    const bild_besch_t* get_bild(size_t row, size_t column) const {
        const bildliste_besch_t* const images = get_row(row);
        return images != nullptr ? images->get_bild(column) : nullptr;
    }
    image_id_t get_image_nr(size_t row, size_t column) const { return image_number_of(get_bild(row, column)); }

private:
    uint16_t count;
};

/// A named record whose third child is a table of images: grounds, trees and ground objects.
class image_table_besch_t : public named_besch_t {
public:
    using named_besch_t::named_besch_t;

    uint16_t get_row_count() const {
        const bildliste2d_besch_t* const table = get_images();
        return table != nullptr ? table->get_count() : 0;
    }
    const bild_besch_t* get_bild(size_t row, size_t column) const {
        const bildliste2d_besch_t* const table = get_images();
        return table != nullptr ? table->get_bild(row, column) : nullptr;
    }
    image_id_t get_image_2d(size_t row, size_t column) const { return image_number_of(get_bild(row, column)); }

private:
    const bildliste2d_besch_t* get_images() const { return get_child<bildliste2d_besch_t>(2); }
};
