#pragma once

#include "besch/obj_besch.h"
#include "foundation/dataobj/ribi.h"

/// Something built along a way, such as an overhead wire. get_waytype() is the way it stands on.
class way_obj_besch_t final : public infrastructure_besch_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::WAY_OBJECT;

    way_obj_besch_t() : infrastructure_besch_t(KIND) {}

    waytype_t get_own_waytype() const { return own_waytype; }

    image_id_t get_front_image(ribi_t ribi) const;
    image_id_t get_back_image(ribi_t ribi) const;
    image_id_t get_front_slope_image(slope_t slope) const;
    image_id_t get_back_slope_image(slope_t slope) const;
    image_id_t get_front_diagonal_image(ribi_t ribi) const;
    image_id_t get_back_diagonal_image(ribi_t ribi) const;
    bool has_slope_images() const;

    const skin_besch_t* get_cursor_skin() const override;

private:
    friend class way_obj_reader_t;

    waytype_t own_waytype{};
};
