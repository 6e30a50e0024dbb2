/*
 * Reads buildings and their tiles from several generations of layouts and brings them all to the
 * present subtypes. read_node() fills the record from either the unversioned or the versioned
 * layout, then checks its size against the number of children. register_obj() runs after the
 * children have been read, so it can check the tiles themselves. It then converts old stops,
 * depots and station buildings, by name or by number, and hands the result to hausbauer_t. The
 * conversion must come before that call, since it changes subtype, waytype and enabled services.
 */
#include "besch/haus_besch.h"
#include "besch/readers/field_formats.h"
#include "besch/readers/readers.h"
#include "construction/bauer/hausbauer.h"

#include <array>
#include <string_view>

namespace {

using enum building_subtype_t;

// All bits of a 16-bit climate mask but the lowest.
constexpr uint32_t ALL_CLIMATES_BUT_WATER = 0xFFFE;
constexpr uint16_t DEFAULT_STATION_LEVEL = 4;

constexpr uint8_t PASSENGERS = haus_besch_t::ENABLES_PASSENGERS;
constexpr uint8_t MAIL = haus_besch_t::ENABLES_MAIL;
constexpr uint8_t GOODS = haus_besch_t::ENABLES_GOODS;
constexpr waytype_t ANY_WAY{};

/// Before buildings stated what they are, the end of the name did.
struct old_stop_t {
    std::string_view name_ending;
    building_subtype_t subtype;
    waytype_t waytype;
    uint8_t enables;
};

// No ending in this table is the end of another, so at most one entry matches a name and the order
// of the entries does not matter.
constexpr old_stop_t OLD_STOPS[] = {
    {"BusStop", STOP, waytype_t::ROAD, PASSENGERS},
    {"CarStop", STOP, waytype_t::ROAD, GOODS},
    {"TrainStop", STOP, waytype_t::TRACK, PASSENGERS | GOODS},
    {"ShipStop", HARBOUR, waytype_t::WATER, PASSENGERS | GOODS},
    {"ChannelStop", STOP, waytype_t::WATER, PASSENGERS | GOODS},
    {"PostOffice", STATION_BUILDING, ANY_WAY, MAIL},
    {"StationBlg", STATION_BUILDING, ANY_WAY, PASSENGERS | GOODS},
};

struct old_depot_t {
    std::string_view name;
    waytype_t waytype;
    bool ending_suffices = false;
};

// Names must match in full, except where ending_suffices is set: any name that ends in "AirDepot"
// is an air depot.
constexpr old_depot_t OLD_DEPOTS[] = {
    {"AirDepot", waytype_t::AIR, true},     {"TrainDepot", waytype_t::TRACK}, {"TramDepot", waytype_t::TRAM},
    {"MonorailDepot", waytype_t::MONORAIL}, {"CarDepot", waytype_t::ROAD},    {"ShipDepot", waytype_t::WATER},
};

/// Later each waytype had a subtype of its own: eight kinds of stop, then their station buildings.
constexpr size_t OLD_STOP_SUBTYPES = 8;
// Indexed by the distance of the old subtype from FIRST_STATION. Entries 0 to 7 are the stops and
// 8 to 14 the station buildings, so the order must stay as it is.
constexpr std::array OLD_SUBTYPE_WAYTYPES = {
    waytype_t::TRACK,    waytype_t::ROAD, waytype_t::ROAD,     waytype_t::WATER, waytype_t::WATER, waytype_t::AIR,
    waytype_t::MONORAIL, ANY_WAY,         waytype_t::TRACK,    waytype_t::ROAD,  waytype_t::ROAD,  ANY_WAY,
    waytype_t::WATER,    waytype_t::AIR,  waytype_t::MONORAIL,
};

} // namespace

void building_reader_t::read_unversioned(node_data_t& data, haus_besch_t& besch) {
    // version() has already taken the first word, which in this layout belongs to the type.
    data.seek(0);
    besch.type = static_cast<building_type_t>(data.low_byte());
    // The type fills four bytes, of which the first counts: low_byte() takes two and this passes
    // over the others.
    data.skip(2);
    besch.subtype = static_cast<building_subtype_t>(data.u32());
    besch.level = static_cast<uint16_t>(data.u32());
    besch.extra_data = static_cast<uint16_t>(data.u32());
    besch.groesse = read_koord(data);
    besch.layouts = static_cast<uint8_t>(data.u32());
    besch.flags = data.u32();
}

void building_reader_t::read_versioned(node_data_t& data, uint16_t version, haus_besch_t& besch) {
    besch.type = static_cast<building_type_t>(data.u8());
    besch.subtype = static_cast<building_subtype_t>(data.u8());
    besch.level = data.u16();
    besch.extra_data = static_cast<uint16_t>(data.u32());
    besch.groesse = read_koord(data);
    besch.layouts = data.u8();
    // The fields stand in file order, not in the order in which versions added them: the climates
    // of version 4 come before the services of version 3. Moving a read would shift all that
    // follow it.
    if (version >= 4) {
        besch.allowed_climates = data.u16();
    }
    if (version >= 3) {
        besch.enables = data.u8();
    }
    besch.flags = data.u8();
    besch.chance = data.u8();
    if (version >= 2) {
        besch.intro_date = data.u16();
        besch.retire_date = data.u16();
    }
    if (version >= 5) {
        besch.animation_time = data.u16();
    }
}

obj_besch_t* building_reader_t::read_node(node_data_t& data, const node_info_t& info) {
    auto* const besch = create<haus_besch_t>();
    // Set before reading, so that layouts older than version 4, which store no climates, keep this
    // value.
    besch->allowed_climates = ALL_CLIMATES_BUT_WATER;
    const uint16_t version = data.version();
    // Versions 1 to 5 have a versioned layout. Any other first word is taken as the start of
    // unversioned data.
    if (version == 0 || version > 5) {
        read_unversioned(data, *besch);
    } else {
        read_versioned(data, version, *besch);
    }

    // The product is formed in 64 bits because 255 layouts of a large size would overflow 32. For
    // example, 2 layouts of 2 by 1 need 4 tile children after the first FIRST_TILE_CHILD ones, and
    // a fifth means that there is a cursor.
    const int64_t tile_count = int64_t{besch->layouts} * besch->groesse.x * besch->groesse.y;
    const int64_t spare_children = info.child_count - haus_besch_t::FIRST_TILE_CHILD - tile_count;
    // Width is tested by itself because two negative sides give a positive product: -1 by -1 with
    // one layout would pass as 1 tile.
    if (besch->groesse.x < 1 || tile_count < 1 || spare_children < 0) {
        data.fail("the size of a building does not match its tiles");
    }
    if (spare_children > 0) {
        besch->flags |= haus_besch_t::HAS_CURSOR;
    }
    // This judges the subtype as stored, since old kinds are converted later, in register_obj().
    if (besch->level == 0 && (besch->subtype == FACTORY || besch->is_station_or_depot())) {
        besch->level = DEFAULT_STATION_LEVEL;
    }
    return besch;
}

void building_reader_t::convert_old_stop_or_depot(haus_besch_t& besch) {
    const std::string_view name = besch.get_name();
    // Unknown services mark a building whose name must tell whether it is a stop. "OldBusStop"
    // becomes a road STOP for passengers. Without a match the building stays OTHER and enables
    // nothing.
    if (besch.enables == haus_besch_t::ENABLES_UNKNOWN) {
        besch.enables = 0;
        for (const old_stop_t& stop : OLD_STOPS) {
            if (name.ends_with(stop.name_ending)) {
                besch.subtype = stop.subtype;
                besch.extra_data = static_cast<uint16_t>(stop.waytype);
                besch.enables = stop.enables;
            }
        }
        return;
    }
    for (const old_depot_t& depot : OLD_DEPOTS) {
        if (depot.ending_suffices ? name.ends_with(depot.name) : name == depot.name) {
            besch.subtype = DEPOT;
            besch.extra_data = static_cast<uint16_t>(depot.waytype);
        }
    }
}

void building_reader_t::convert_old_kind(haus_besch_t& besch) {
    if (besch.subtype == FACTORY) {
        // These two stand in the water and bring their own station.
        const std::string_view name = besch.get_name();
        if (name == "Oelbohrinsel") {
            besch.enables = PASSENGERS | MAIL | GOODS;
        } else if (name == "fish_swarm") {
            besch.enables = GOODS;
        }
    } else if (besch.subtype == OTHER) {
        convert_old_stop_or_depot(besch);
    } else if (FIRST_STATION <= besch.subtype && besch.subtype < DEPOT) {
        const size_t old_kind = static_cast<size_t>(besch.subtype) - static_cast<size_t>(FIRST_STATION);
        const waytype_t waytype = old_kind < OLD_SUBTYPE_WAYTYPES.size() ? OLD_SUBTYPE_WAYTYPES[old_kind] : ANY_WAY;
        besch.extra_data = static_cast<uint16_t>(waytype);
        // A harbour keeps its subtype and has only its waytype set.
        if (besch.subtype != HARBOUR) {
            besch.subtype = old_kind < OLD_STOP_SUBTYPES ? STOP : STATION_BUILDING;
        }
    }
}

void building_reader_t::register_obj(obj_besch_t*& slot) {
    auto* const besch = static_cast<haus_besch_t*>(slot);
    for (int index = 0; index < besch->get_tile_count(); ++index) {
        const haus_tile_besch_t* const tile = besch->get_tile(index);
        // A tile is null if its child node had an unknown tag, as read_nodes() then leaves the
        // slot empty. The index comes from the file and must lie below the tile count.
        // reject_file() does not return, so a building that gets past this loop has all its tiles.
        if (tile == nullptr || tile->get_index() >= besch->get_tile_count()) {
            reject_file("a building lacks one of its tiles");
        }
    }
    convert_old_kind(*besch);
    hausbauer_t::register_besch(besch);
}

bool building_reader_t::loaded_check() const {
    return hausbauer_t::alles_geladen();
}

obj_besch_t* tile_reader_t::read_node(node_data_t& data, const node_info_t&) {
    auto* const tile = create<haus_tile_besch_t>();
    const uint16_t version = data.version();
    if (version != 1 && version != 2) {
        // Other layouts have their fields from offset 4 on. Versions 1 and 2 go on right after the
        // version word.
        data.seek(4);
    }
    tile->phases = data.low_byte();
    tile->index = data.u16();
    if (version == 2) {
        tile->season_count = data.u8();
    }
    return tile;
}
