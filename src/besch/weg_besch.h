#pragma once

#include "besch/obj_besch.h"
#include "foundation/dataobj/ribi.h"

/// A variant of a waytype. The same value means "elevated" on the ground and "runway" for aircraft.
enum class system_type_t : uint8_t { NORMAL = 0, ELEVATED = 1, RUNWAY = 1, TRAM = 7, ANY = 255 };

/// One kind of road, track, canal, runway or power line. Tram tracks are tracks of system type TRAM.
class weg_besch_t final : public infrastructure_besch_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::WAY;

    weg_besch_t() : infrastructure_besch_t(KIND) {}

    uint32_t get_max_weight() const { return max_weight; }
    system_type_t get_system_type() const { return system_type; }
    bool is_draw_as_object() const { return draw_as_object; }
    uint8_t get_season_count() const { return season_count; }

    image_id_t get_image_nr(ribi_t ribi, bool snow) const;
    image_id_t get_slope_image_nr(slope_t slope, bool snow) const;
    image_id_t get_diagonal_image_nr(ribi_t ribi, bool snow) const;
    /// A junction with its points set to `state` (0 or 1); the plain image for ways without such images.
    image_id_t get_switch_image_nr(ribi_t ribi, bool snow, uint8_t state) const;
    bool has_diagonal_images() const;
    /// The length of the list by direction set: above 16 when it holds switches.
    uint16_t get_image_count() const;

    const skin_besch_t* get_cursor_skin() const override;

private:
    friend class way_reader_t;

    uint32_t max_weight = 0;
    system_type_t system_type = system_type_t::NORMAL;
    bool draw_as_object = false;
    uint8_t season_count = 0;
};
