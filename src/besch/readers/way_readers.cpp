// Ways and what is built along them: bridges, tunnels, way objects, crossings and signs.

#include "besch/bruecke_besch.h"
#include "besch/crossing_besch.h"
#include "besch/readers/field_formats.h"
#include "besch/readers/readers.h"
#include "besch/roadsign_besch.h"
#include "besch/tunnel_besch.h"
#include "besch/way_obj_besch.h"
#include "besch/weg_besch.h"
#include "construction/bauer/brueckenbauer.h"
#include "construction/bauer/tunnelbauer.h"
#include "construction/bauer/wegbauer.h"
#include "foundation/utils/log.h"
#include "map/crossing_logic.h"
#include "map/dings/roadsign.h"
#include "map/dings/wayobj.h"
#include "transport/speed.h"

#include <cstdio>

namespace {

// What older layouts leave unsaid.
constexpr int32_t DEFAULT_WAY_PRICE = 10000;
// Also stands in for bridges of the first two layouts, which store no maintenance.
constexpr int32_t DEFAULT_MAINTENANCE = 800;
// Serves both as a top speed and as a maximum weight.
constexpr int32_t NO_LIMIT = 999;
// Air ways of version 1 and 2 do not say whether they are runways; at this speed or above they
// count as one.
constexpr int32_t MIN_RUNWAY_SPEED = 250;
constexpr uint8_t DEFAULT_PILLAR_HEIGHT = 7;
constexpr int32_t DEFAULT_SIGN_PRICE = 50000;
// Older files marked a monorail as a TRACK way with this system type.
constexpr auto OLD_MONORAIL_SYSTEM = static_cast<system_type_t>(5);

/// The builders negate these amounts and subtract them from each other, in 32 bits.
int32_t read_money(node_data_t& data) {
    // Both ends are excluded, so an amount is at most 1073741823 either way. The widest
    // difference, 1073741823 minus -1073741823, is 2147483646 and just fits a signed 32-bit
    // number.
    constexpr int32_t LIMIT = 1 << 30;
    const int32_t cents = data.i32();
    if (cents <= -LIMIT || cents >= LIMIT) {
        data.fail("a price or maintenance cost is out of range");
    }
    return cents;
}

} // namespace

obj_besch_t* way_reader_t::read_node(node_data_t& data, const node_info_t& info) {
    auto* const besch = create<weg_besch_t>();
    // A node without data is a layout of its own: a plain road with default values, which has no
    // version word to read.
    if (info.data_size == 0) {
        besch->price = DEFAULT_WAY_PRICE;
        besch->maintenance = DEFAULT_MAINTENANCE;
        besch->topspeed = NO_LIMIT;
        besch->max_weight = NO_LIMIT;
        besch->waytype = waytype_t::ROAD;
        return besch;
    }

    // The version bit is cleared without being tested, so a first word without it also passes if
    // its value is 1 to 4.
    const int version = data.u16() & ~node_data_t::VERSION_BIT;
    if (version < 1 || version > 4) {
        dbg->fatal("way_reader_t::read_node()", "Invalid version %d", version);
    }
    besch->price = read_money(data);
    besch->maintenance = read_money(data);
    besch->topspeed = data.i32();
    besch->max_weight = data.u32();
    // Version 1 stores a single date, in 32 bits and in the old form. It has no retire date, so
    // that field keeps the record's initial value.
    if (version == 1) {
        besch->intro_date = convert_old_date(data.u32());
    } else {
        besch->intro_date = data.u16();
        besch->retire_date = data.u16();
    }
    besch->waytype = read_waytype(data);
    besch->system_type = static_cast<system_type_t>(data.u8());
    // The test of the version comes first, so the byte is read only where it exists. Swapping the
    // operands would shift the reads for versions 1 and 2.
    besch->draw_as_object = version >= 3 && data.u8() != 0;
    besch->season_count = version >= 4 ? data.u8() : 0;

    // Brings trams and monorails to the form used after loading: a tram is a TRACK way of the
    // system type TRAM, while a monorail has a waytype of its own and the system type NORMAL. Only
    // one branch applies, so a tram that was just turned into TRACK is not tested again as a
    // monorail.
    if (besch->waytype == waytype_t::TRAM) {
        besch->waytype = waytype_t::TRACK;
        besch->system_type = system_type_t::TRAM;
    } else if (besch->waytype == waytype_t::TRACK && besch->system_type == OLD_MONORAIL_SYSTEM) {
        besch->waytype = waytype_t::MONORAIL;
        besch->system_type = system_type_t::NORMAL;
    } else if (version <= 2 && besch->waytype == waytype_t::AIR && besch->topspeed >= MIN_RUNWAY_SPEED) {
        // From version 3 on the stored system type is kept, whatever the speed.
        besch->system_type = system_type_t::RUNWAY;
    }
    return besch;
}

void way_reader_t::register_obj(obj_besch_t*& slot) {
    auto* const besch = static_cast<weg_besch_t*>(slot);
    wegbauer_t::register_besch(besch);
    // Makes the way a target for references by name, besides its entry with the builder.
    register_xref_target(get_tag(), besch->get_name(), besch);
}

bool way_reader_t::loaded_check() const {
    return wegbauer_t::alles_geladen();
}

obj_besch_t* bridge_reader_t::read_node(node_data_t& data, const node_info_t&) {
    auto* const besch = create<bruecke_besch_t>();
    const uint16_t version = data.version();
    // Set before the version is looked at, since the first two layouts have no such field; the
    // third branch overwrites it.
    besch->maintenance = DEFAULT_MAINTENANCE;
    if (version == 0 || version > 8) {
        // Versions above 8 also come here and are read like a node without a version. Going back
        // to the start makes the first word count as the waytype again.
        data.seek(0);
        besch->waytype = static_cast<waytype_t>(data.low_byte());
        // Passes over two bytes whose value is not used, to reach the price.
        data.skip(2);
        besch->price = read_money(data);
        besch->topspeed = NO_LIMIT;
    } else if (version == 1) {
        besch->waytype = static_cast<waytype_t>(data.low_byte());
        besch->topspeed = data.u16();
        besch->price = read_money(data);
    } else {
        besch->topspeed = data.u16();
        besch->price = read_money(data);
        besch->maintenance = read_money(data);
        besch->waytype = read_waytype(data);
        // Zero means that the file gave no pillar distance, and it also keeps the default height
        // below from being applied.
        besch->pillars_every = version >= 3 ? data.u8() : 0;
        besch->max_length = version >= 4 ? data.u8() : 0;
        if (version >= 5) {
            besch->intro_date = data.u16();
            besch->retire_date = data.u16();
        }
        // These two fields came with version 7 but lie in front of the season count of version 6,
        // so the tests cannot be sorted by version number.
        if (version >= 7) {
            besch->pillars_asymmetric = data.u8() != 0;
            besch->max_height = data.u8();
        }
        besch->season_count = version >= 6 ? data.u8() : 0;
        besch->child_offset = version >= 8 ? 2 : 0;
    }
    // Layouts before version 7 store no height limit, so a version 3 bridge with pillars gets 7
    // here. A stored 0 in a newer file is treated the same way.
    if (besch->pillars_every > 0 && besch->max_height == 0) {
        besch->max_height = DEFAULT_PILLAR_HEIGHT;
    }
    return besch;
}

void bridge_reader_t::register_obj(obj_besch_t*& slot) {
    brueckenbauer_t::register_besch(static_cast<bruecke_besch_t*>(slot));
}

bool bridge_reader_t::loaded_check() const {
    return brueckenbauer_t::alles_geladen();
}

obj_besch_t* tunnel_reader_t::read_node(node_data_t& data, const node_info_t& info) {
    auto* const besch = create<tunnel_besch_t>();
    // An empty node is accepted and yields a record with its initial values only, much as with
    // ways.
    if (info.data_size == 0) {
        return besch;
    }
    const uint16_t version = data.version();
    if (version < 1 || version > 3) {
        dbg->fatal("tunnel_reader_t::read_node()", "illegal version %d", version);
    }
    besch->topspeed = data.i32();
    besch->price = read_money(data);
    besch->maintenance = read_money(data);
    besch->waytype = read_waytype(data);
    besch->intro_date = data.u16();
    besch->retire_date = data.u16();
    besch->season_count = version >= 2 ? data.u8() : 0;
    // The flag byte exists from version 3 on; the short circuit keeps it from being read in older
    // nodes.
    besch->version3_flag = version >= 3 && data.u8() != 0;
    return besch;
}

void tunnel_reader_t::register_obj(obj_besch_t*& slot) {
    auto* const besch = static_cast<tunnel_besch_t*>(slot);
    std::printf("tunnel_reader_t::register_obj(): Tunnel %s geladen\n", besch->get_name());
    tunnelbauer_t::register_besch(besch);
}

bool tunnel_reader_t::loaded_check() const {
    return tunnelbauer_t::alles_geladen();
}

obj_besch_t* way_obj_reader_t::read_node(node_data_t& data, const node_info_t&) {
    const uint16_t version = data.version();
    // Checked before the record is made, so a refused node leaves none behind.
    if (version != 1) {
        dbg->fatal("way_obj_reader_t::read_node()", "Invalid version %d", version);
    }
    auto* const besch = create<way_obj_besch_t>();
    besch->price = read_money(data);
    besch->maintenance = read_money(data);
    besch->topspeed = data.i32();
    besch->intro_date = data.u16();
    besch->retire_date = data.u16();
    // Two waytypes follow each other in the node, so these lines must not change places.
    besch->waytype = read_waytype(data);
    besch->own_waytype = read_waytype(data);
    return besch;
}

void way_obj_reader_t::register_obj(obj_besch_t*& slot) {
    wayobj_t::register_besch(static_cast<way_obj_besch_t*>(slot));
}

bool way_obj_reader_t::loaded_check() const {
    return wayobj_t::alles_geladen();
}

obj_besch_t* crossing_reader_t::read_node(node_data_t& data, const node_info_t&) {
    auto* const besch = create<crossing_besch_t>();
    if (data.version() == 0) {
        // Reported as an error and not as fatal, so loading goes on. This layout gives no speeds,
        // and register_obj passes on only crossings with topspeed1 above 0.
        dbg->error("crossing_reader_t::read_node()", "Old version of crossings cannot be used!");
        data.seek(0);
        besch->waytype1 = static_cast<waytype_t>(data.low_byte());
        besch->waytype2 = read_waytype(data);
        return besch;
    }
    besch->waytype1 = read_waytype(data);
    besch->waytype2 = read_waytype(data);
    besch->topspeed1 = data.u16();
    besch->topspeed2 = data.u16();
    besch->anim_time_1 = data.u32();
    besch->anim_time_2 = data.u32();
    // The file holds a sound number; the record keeps what resolve_sound makes of it.
    besch->sound = resolve_sound(data.i8(), data);
    return besch;
}

void crossing_reader_t::register_obj(obj_besch_t*& slot) {
    const auto* const besch = static_cast<crossing_besch_t*>(slot);
    // A crossing without a first speed is dropped silently; its record stays in memory but never
    // reaches crossing_logic_t.
    if (besch->topspeed1 > 0) {
        crossing_logic_t::register_besch(besch);
    }
}

obj_besch_t* roadsign_reader_t::read_node(node_data_t& data, const node_info_t&) {
    const uint16_t version = data.version();
    if (version < 1 || version > 3) {
        dbg->fatal("roadsign_reader_t::read_node()", "version 0 not supported. File corrupt?");
    }
    auto* const besch = create<roadsign_besch_t>();
    // Stored in km/h, kept in internal speed units.
    besch->min_speed = static_cast<uint16_t>(kmh_to_speed(data.u16()));
    // Version 1 has no price field, and reading one would take the flags and the bytes after them.
    besch->price = version >= 2 ? read_money(data) : DEFAULT_SIGN_PRICE;
    besch->flags = data.u8();
    // Versions 1 and 2 name no waytype, so their signs belong to roads. Their dates keep the
    // record's initial values.
    besch->waytype = waytype_t::ROAD;
    if (version >= 3) {
        besch->waytype = read_waytype(data);
        besch->intro_date = data.u16();
        besch->retire_date = data.u16();
    }
    return besch;
}

void roadsign_reader_t::register_obj(obj_besch_t*& slot) {
    roadsign_t::register_besch(static_cast<roadsign_besch_t*>(slot));
}
