#pragma once

#include "besch/bildliste_besch.h"

/// A named set of images that is no map object: window parts, icons, cursors, symbols, smoke puffs and fields.
class skin_besch_t final : public image_row_besch_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::SKIN;
    static constexpr const char* TYPE_NAME = "class skin_besch_t";

    /// The two images of a building tool's skin.
    static constexpr size_t CURSOR_IMAGE = 0;
    static constexpr size_t ICON_IMAGE = 1;

    skin_besch_t() : image_row_besch_t(KIND) {}
};

/// Image i of a skin that may be missing.
inline image_id_t skin_image(const skin_besch_t* skin, size_t i = 0) {
    return image_number_of(skin != nullptr ? skin->get_bild(i) : nullptr);
}
