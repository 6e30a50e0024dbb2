#pragma once

#include "besch/bild_besch.h"

/// A row of images. Entries may be missing.
class bildliste_besch_t final : public obj_besch_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::IMAGE_LIST;

    explicit bildliste_besch_t(uint16_t count) : obj_besch_t(KIND), count(count) {}

    uint16_t get_count() const { return count; }
    const bild_besch_t* get_bild(size_t i) const { return i < count ? get_child<bild_besch_t>(i) : nullptr; }
    image_id_t get_image_nr(size_t i) const { return image_number_of(get_bild(i)); }

private:
    uint16_t count;
};

/// A named record whose third child is a row of images: skins, city cars and pedestrians.
class image_row_besch_t : public named_besch_t {
public:
    using named_besch_t::named_besch_t;

    uint16_t get_image_count() const {
        const bildliste_besch_t* const images = get_images();
        return images != nullptr ? images->get_count() : 0;
    }
    const bild_besch_t* get_bild(size_t i) const {
        const bildliste_besch_t* const images = get_images();
        return images != nullptr ? images->get_bild(i) : nullptr;
    }
    image_id_t get_image_nr(size_t i) const { return image_number_of(get_bild(i)); }

private:
    const bildliste_besch_t* get_images() const { return get_child<bildliste_besch_t>(2); }
};
