#pragma once

#include "besch/bild_besch.h"
#include "foundation/dataobj/ribi.h"

class weg_besch_t;

/// One kind of tunnel with the images of its portals.
class tunnel_besch_t final : public infrastructure_besch_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::TUNNEL;

    tunnel_besch_t() : infrastructure_besch_t(KIND) {}

    uint8_t get_season_count() const { return season_count; }

    /// The portal on a single slope; null for any other slope.
    const bild_besch_t* get_background(slope_t slope, bool snow) const;
    const bild_besch_t* get_foreground(slope_t slope, bool snow) const;
    image_id_t get_background_nr(slope_t slope, bool snow) const;
    image_id_t get_foreground_nr(slope_t slope, bool snow) const;

    /// The way that is laid inside, or null when the builder is free to choose.
    const weg_besch_t* get_own_way() const;

    /// The oldest paks hold only a tunnel's name and images (top speed 0). Gives such a tunnel its values.
    void complete_old_format();

    const skin_besch_t* get_cursor_skin() const override;

private:
    friend class tunnel_reader_t;

    const bild_besch_t* get_portal(size_t summer_index, size_t winter_index, slope_t slope, bool snow) const;

    uint8_t season_count = 0;
    bool version3_flag = false; ///< a way description follows the images
};
