#pragma once

#include "besch/obj_besch.h"
#include "foundation/dataobj/ribi.h"

/// The pieces of a bridge, in the order of its image lists. A start stands on a slope, a ramp on flat ground.
enum bridge_part_t : uint8_t {
    BRIDGE_SEGMENT_NS = 0,
    BRIDGE_SEGMENT_EW = 1,
    BRIDGE_START_NORTH = 2,
    BRIDGE_START_SOUTH = 3,
    BRIDGE_START_EAST = 4,
    BRIDGE_START_WEST = 5,
    BRIDGE_RAMP_NORTH = 6,
    BRIDGE_RAMP_SOUTH = 7,
    BRIDGE_RAMP_EAST = 8,
    BRIDGE_RAMP_WEST = 9,
    BRIDGE_PILLAR_NS = 10,
    BRIDGE_PILLAR_EW = 11,
    BRIDGE_PART_COUNT = 12,
};

/// One kind of bridge. Its name is that of its cursor skin, because older bridges have no texts of their own.
class bruecke_besch_t final : public infrastructure_besch_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::BRIDGE;

    bruecke_besch_t() : infrastructure_besch_t(KIND) {}

    const char* get_name() const;
    const char* get_author() const;

    /// 0 for a bridge without pillars.
    uint8_t get_pillars_every() const { return pillars_every; }
    bool is_pillars_asymmetric() const { return pillars_asymmetric; }
    /// 0 means no limit, for both.
    uint8_t get_max_length() const { return max_length; }
    uint8_t get_max_height() const { return max_height; }
    uint8_t get_season_count() const { return season_count; }

    /// `part` is a bridge_part_t.
    image_id_t get_background(int part, bool snow) const;
    image_id_t get_foreground(int part, bool snow) const;

    static bridge_part_t start_image_index(ribi_t ribi);
    static bridge_part_t ramp_image_index(ribi_t ribi);

    const skin_besch_t* get_cursor_skin() const override;

private:
    friend class bridge_reader_t;

    uint8_t pillars_every = 0;
    bool pillars_asymmetric = false;
    uint8_t child_offset = 0;
    uint8_t max_length = 0;
    uint8_t max_height = 0;
    uint8_t season_count = 0;
};
