// Everything that moves on ways: the players' vehicles, city cars and pedestrians.

#include "besch/fussgaenger_besch.h"
#include "besch/readers/field_formats.h"
#include "besch/readers/readers.h"
#include "besch/stadtauto_besch.h"
#include "besch/vehikelbauer.h"
#include "foundation/utils/log.h"
#include "transport/speed.h"
#include "transport/vehicle/fussgaenger.h"

#include <array>

namespace {

/// Up to version 3 vehicles numbered their waytypes differently, and electric trains had one of their own.
constexpr std::array OLD_WAYTYPES = {waytype_t::ROAD,  waytype_t::TRACK,    waytype_t::WATER,   waytype_t::AIR,
                                     waytype_t::TRACK, waytype_t::MONORAIL, waytype_t::INVALID, waytype_t::TRAM};
// An index into OLD_WAYTYPES, where it maps to plain TRACK; that the vehicle was electric is kept
// in its engine type instead.
constexpr size_t OLD_ELECTRIC_TRACK = 4;
// Before version 2 no engine type was stored, and this sound number is what marks a steam engine.
constexpr int8_t OLD_STEAM_SOUND = 3;
// Written in the old date form, year times 16, because convert_old_values converts these defaults
// along with dates from files. The later one, 2999 * 16 = 47984, still fits 16 bits.
constexpr uint16_t OLD_DEFAULT_INTRO_DATE = 1900 * 16;
constexpr uint16_t OLD_DEFAULT_RETIRE_DATE = 2999 * 16;

constexpr int CITY_CAR_SPEED_SCALE = 16;
// One table for all city cars, copied into each record on registration.
constexpr std::array<uint8_t, 8> CITY_CAR_DIRECTION_STEPS = {14, 14, 14, 14, 10, 10, 18, 18};

} // namespace

void vehicle_reader_t::read_unversioned(node_data_t& data, vehikel_besch_t& besch) {
    // Back to the start: version() has already taken the first word, which in this layout holds
    // the waytype.
    data.seek(0);
    besch.waytype = static_cast<waytype_t>(data.low_byte());
    besch.capacity = data.u16();
    besch.price = data.i32();
    besch.speed = data.u16();
    besch.weight = data.u16();
    besch.power = data.u16();
    besch.running_cost = data.u16();
    besch.sound = static_cast<int8_t>(data.low_byte());
    besch.leader_count = data.low_byte();
    besch.trailer_count = data.low_byte();
    besch.intro_date = OLD_DEFAULT_INTRO_DATE;
    besch.retire_date = OLD_DEFAULT_RETIRE_DATE;
}

// The reads follow the order of the fields in the node, and each moves the position on. A field
// that only some versions have must therefore be read at exactly its place, or all later fields
// shift.
void vehicle_reader_t::read_versioned(node_data_t& data, uint16_t version, vehikel_besch_t& besch) {
    besch.price = data.i32();
    besch.capacity = data.u16();
    besch.speed = data.u16();
    besch.weight = data.u16();
    // Version 6 widened the power from 16 to 32 bits, and the gear below from 8 to 16.
    besch.power = version >= 6 ? data.u32() : data.u16();
    besch.running_cost = data.u16();
    besch.intro_date = data.u16();
    besch.retire_date = version >= 3 ? data.u16() : OLD_DEFAULT_RETIRE_DATE;
    besch.gear = version >= 6 ? data.u16() : data.u8();
    besch.waytype = read_waytype(data);
    besch.sound = data.i8();
    if (version >= 6) {
        besch.engine_type = static_cast<engine_type_t>(data.u8());
    }
    if (version >= 7) {
        besch.length = data.u8();
    }
    besch.leader_count = data.u8();
    besch.trailer_count = data.u8();
    // Versions 2 to 5 store the engine type here, behind the trailer count; from version 6 on it
    // was read further up. Version 1 has none, and convert_old_values derives it.
    if (2 <= version && version <= 5) {
        besch.engine_type = static_cast<engine_type_t>(data.u8());
    }
    if (version >= 8) {
        besch.freight_image_type = data.u8();
    }
}

// The steps build on each other: the engine type guessed from the sound comes first, so that the
// old electric waytype can overrule it. A version 1 vehicle on old waytype 4 thus ends as ELECTRIC
// on TRACK.
void vehicle_reader_t::convert_old_values(uint16_t version, vehikel_besch_t& besch) {
    if (version < 2) {
        besch.engine_type = besch.sound == OLD_STEAM_SOUND ? engine_type_t::STEAM : engine_type_t::DIESEL;
    }
    if (version < 4) {
        const auto old_waytype = static_cast<size_t>(besch.waytype);
        if (old_waytype == OLD_ELECTRIC_TRACK) {
            besch.engine_type = engine_type_t::ELECTRIC;
        }
        // Old number 5 becomes MONORAIL and 7 becomes TRAM; 8 or more lies outside the table and
        // becomes INVALID.
        besch.waytype = old_waytype < OLD_WAYTYPES.size() ? OLD_WAYTYPES[old_waytype] : waytype_t::INVALID;
    }
    if (version < 5) {
        besch.intro_date = convert_old_date(besch.intro_date);
        besch.retire_date = convert_old_date(besch.retire_date);
    }
}

obj_besch_t* vehicle_reader_t::read_node(node_data_t& data, const node_info_t&) {
    auto* const besch = create<vehikel_besch_t>();
    const uint16_t version = data.version();
    if (version == 0) {
        read_unversioned(data, *besch);
    } else if (version <= 8) {
        read_versioned(data, version, *besch);
    } else {
        dbg->fatal("vehicle_reader_t::read_node()", "Do not know how to handle version=%i", version);
    }
    convert_old_values(version, *besch);
    // Must follow the conversion, which compares the raw sound number with OLD_STEAM_SOUND.
    besch->sound = resolve_sound(besch->sound, data);
    return besch;
}

void vehicle_reader_t::register_obj(obj_besch_t*& slot) {
    auto* const besch = static_cast<vehikel_besch_t*>(slot);
    vehikelbauer_t::register_besch(besch);
    // Lets other nodes refer to this vehicle by tag and name.
    register_xref_target(get_tag(), besch->get_name(), besch);
}

bool vehicle_reader_t::loaded_check() const {
    return vehikelbauer_t::alles_geladen();
}

obj_besch_t* citycar_reader_t::read_node(node_data_t& data, const node_info_t&) {
    auto* const besch = create<stadtauto_besch_t>();
    const uint16_t version = data.version();
    // Every version but 1 and 2 is taken as the oldest layout, which holds just the weight,
    // starting at the first word. The other fields keep the record's initial values.
    if (version != 1 && version != 2) {
        data.seek(0);
        besch->distribution_weight = data.u16();
        return besch;
    }
    // Only version 1 stores its dates in the old form; the lambda keeps that choice in one place
    // for both dates.
    const auto read_date = [&] { return version == 1 ? convert_old_date(data.u16()) : data.u16(); };
    besch->distribution_weight = data.u16();
    // The file holds sixteenths of km/h: 800 / 16 gives 50 km/h, with any remainder dropped,
    // before the conversion to internal speed.
    besch->speed = static_cast<uint16_t>(kmh_to_speed(data.u16() / CITY_CAR_SPEED_SCALE));
    besch->intro_date = read_date();
    besch->retire_date = read_date();
    return besch;
}

void citycar_reader_t::register_obj(obj_besch_t*& slot) {
    auto* const besch = static_cast<stadtauto_besch_t*>(slot);
    // Set here and not in read_node, which returns early for the oldest layout, so that cars of
    // each layout get the table.
    besch->direction_steps = CITY_CAR_DIRECTION_STEPS;
    stadtauto_besch_t::register_besch(besch);
}

obj_besch_t* pedestrian_reader_t::read_node(node_data_t& data, const node_info_t&) {
    auto* const besch = create<fussgaenger_besch_t>();
    if (data.version() == 0) {
        data.seek(0);
        besch->distribution_weight = data.u16();
    }
    return besch;
}

void pedestrian_reader_t::register_obj(obj_besch_t*& slot) {
    auto* const besch = static_cast<fussgaenger_besch_t*>(slot);
    fussgaenger_besch_t::register_besch(besch);
    register_xref_target(get_tag(), besch->get_name(), besch);
}

bool pedestrian_reader_t::loaded_check() const {
    return fussgaenger_t::alles_geladen();
}
