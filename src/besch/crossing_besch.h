#pragma once

#include "besch/obj_besch.h"

/// A level crossing of two waytypes; it closes for the first to let the second pass. Speeds are in km/h.
class crossing_besch_t final : public named_besch_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::CROSSING;

    crossing_besch_t() : named_besch_t(KIND) {}

    waytype_t get_waytype1() const { return waytype1; }
    waytype_t get_waytype2() const { return waytype2; }
    int32_t get_topspeed1() const { return topspeed1; }
    int32_t get_topspeed2() const { return topspeed2; }
    uint32_t get_anim_time_1() const { return anim_time_1; }
    uint32_t get_anim_time_2() const { return anim_time_2; }
    /// Negative when the crossing is silent.
    int8_t get_sound() const { return sound; }

    /// `ns`: the second way runs north-south.
    image_id_t get_image(bool ns, bool closed) const;
    image_id_t get_front_image(bool ns, bool closed) const;

private:
    friend class crossing_reader_t;

    waytype_t waytype1{};
    waytype_t waytype2{};
    uint16_t topspeed1 = 0;
    uint16_t topspeed2 = 0;
    uint32_t anim_time_1 = 0;
    uint32_t anim_time_2 = 0;
    int8_t sound = -1;
};
