// The record of a ground in a saved game.

#include "besch/weg_besch.h"
#include "construction/bauer/wegbauer.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/utils/log.h"
#include "map/boden/grund.h"
#include "map/boden/wege/kanal.h"
#include "map/boden/wege/schiene.h"
#include "map/boden/wege/strasse.h"
#include "map/dings/crossing.h"
#include "map/dings/label.h"
#include "world/krvworld.h"

namespace {

// Closes the list of ways in the file, so it must not equal the number of a way type.
constexpr int END_OF_WAYS = -1;
constexpr int8_t NO_OLD_OWNER = -1;
constexpr int MAX_WAYS = 2;

/// Monorails were once saved as track.
weg_t* read_track(karte_t* welt, loadsave_t& file, koord3d pos) {
    // The record has to be read as track before its description can tell what it is. Without a
    // description it is returned as it is, and load_ways discards it.
    weg_t* track = new schiene_t(welt, file);
    if (!track->get_besch() || track->get_besch()->get_waytype() != waytype_t::MONORAIL) {
        return track;
    }
    dbg->warning("grund_t::rdwr()", "converting railroad to monorail at (%i,%i)", pos.x, pos.y);
    weg_t* monorail = new monorail_t(welt);
    monorail->set_besch(track->get_besch());
    monorail->set_max_speed(track->get_max_speed());
    monorail->set_ribi(track->get_ribi_unmasked());
    monorail->set_owner_nr(track->get_owner_nr());
    // Everything worth keeping has been copied by now, and the track was never added to a ground.
    discard_loaded(track);
    return monorail;
}

weg_t* read_tram_track(karte_t* welt, loadsave_t& file) {
    weg_t* track = new schiene_t(welt, file);
    if (!track->is_tram()) {
        const uint16_t speed = track->get_max_speed();
        // Looks for a tram way that suits the old track's speed. If there is none, the track keeps
        // the description it came with.
        if (const weg_besch_t* besch = wegbauer_t::find_way_desc(waytype_t::TRAM, speed, 0, system_type_t::TRAM)) {
            track->set_besch(besch);
        }
    }
    return track;
}

weg_t* read_canal(karte_t* welt, loadsave_t& file) {
    if (file.get_version() >= save_version(0, 87, 0)) {
        return new kanal_t(welt, file);
    }
    // The oldest games kept a way record for docks, which need none.
    constexpr int STATISTICS = 4;
    int32_t unused = 0;
    // The values are of no use, but they must be consumed in this order or the next record would
    // be read from the wrong place.
    file.rdwr_i8(unused);
    file.rdwr_i16(unused);
    file.skip_i32(STATISTICS);
    return nullptr;
}

weg_t* read_way(int number, karte_t* welt, loadsave_t& file, koord3d pos) {
    switch (static_cast<waytype_t>(number)) {
    case waytype_t::ROAD:
        return new strasse_t(welt, file);
    case waytype_t::TRACK:
        return read_track(welt, file, pos);
    case waytype_t::WATER:
        return read_canal(welt, file);
    case waytype_t::MONORAIL:
        return new monorail_t(welt, file);
    case waytype_t::MAGLEV:
        return new maglev_t(welt, file);
    case waytype_t::TRAM:
        return read_tram_track(welt, file);
    case waytype_t::NARROWGAUGE:
        return new narrowgauge_t(welt, file);
    case waytype_t::AIR:
        return new runway_t(welt, file);
    default:
        // Null tells load_ways that there is no way to insert.
        return nullptr;
    }
}

} // namespace

// Saving and loading share this one path, so the order of the calls is the file format. Height,
// text, old owner and slope come first, then the ways, then the objects.
void grund_t::rdwr(loadsave_t& file) {
    xml_tag_t tag(file, "grund_t");
    const uint32_t version = file.get_version();
    const koord square = pos.get_2d();

    // Water lies at the water level, so it saves the depth of its corner instead.
    int8_t height = is_water() ? welt->get_grid_height(square) : pos.z;
    if (version < save_version(0, 101, 0)) {
        pos.rdwr(file);
        // Only the height is taken from the file; the square stays the one this ground had before
        // the read.
        pos = koord3d(square, pos.z);
        height = pos.z;
    } else {
        file.rdwr_i8(height);
        // With the water level at 0 and a bed at -2, the file holds -2, pos.z becomes 0 and the -2
        // goes on to the height grid below.
        pos.z = is_water() ? welt->get_water_level() : height;
    }

    rdwr_text(file);
    int8_t old_owner = NO_OLD_OWNER;
    if (version < save_version(0, 99, 5)) {
        // Older games stored one owner for the whole ground, which load_ways hands on to each way
        // it inserts.
        file.rdwr_i8(old_owner);
    }
    if (version >= save_version(0, 88, 9)) {
        rdwr_slope(file, slope);
    }

    if (file.is_saving()) {
        save_ways(file);
        objlist.rdwr(welt, file, pos);
        return;
    }
    const bool is_stranded = is_water() && height > welt->get_water_level();
    // The grid stores the height of the north-west corner, so a ground at 3 with that corner
    // raised enters 4. Water whose stored height lies above the water level is brought down to it.
    welt->set_grid_height(square, is_stranded ? welt->get_water_level() : height + (slope & SLOPE_CORNER_NW ? 1 : 0));
    load_ways(file, old_owner);
    objlist.rdwr(welt, file, pos);
    // This has to wait for the objects: a crossing from the file would not be found earlier, and a
    // second one would be added.
    if (is_crossing() && !find<crossing_t>()) {
        crossing_t* crossing = add_crossing(get_way_nr(0)->get_waytype(), get_way_nr(1)->get_waytype());
        crossing_logic_t::add(welt, crossing, crossing_logic_t::state_t::INVALID);
    }
}

void grund_t::rdwr_slope(loadsave_t& file, slope_t& value) {
    file.rdwr_i8(value);
    // Drops any bits that do not belong to the four corners, both when loading and when saving.
    value &= SLOPE_ALL_RAISED;
}

// An empty string in the file stands for no text. The position must be settled before this call,
// because an old label flag is turned into an object at pos.
void grund_t::rdwr_text(loadsave_t& file) {
    std::string text = has_flag(HAS_TEXT) ? get_text() : "";
    file.rdwr_str(text);
    if (file.is_loading() && !text.empty()) {
        set_text(text.c_str());
    }

    // Labels were a flag of the ground before they became objects.
    if (file.get_version() < save_version(0, 99, 7)) {
        bool has_label = false;
        file.rdwr_bool(has_label);
        if (has_label) {
            auto* label = new label_t(welt, pos, nullptr, nullptr);
            label->set_owner_nr(PLAYER_HUMAN);
            objlist.add(label);
        }
    }
}

void grund_t::save_ways(loadsave_t& file) const {
    for (unsigned index = 0; index < get_way_count(); ++index) {
        weg_t* way = get_way_nr(index);
        // The type number goes ahead of each record, because load_ways needs it to choose the
        // class that reads the rest.
        file.wr_obj_type(to_underlying(way->get_waytype()));
        way->rdwr(file);
    }
    file.wr_obj_type(END_OF_WAYS);
}

// Reads records until the end mark and keeps the usable ones. Rejected ways are discarded only
// after they have been read completely, so the file position stays right.
void grund_t::load_ways(loadsave_t& file, int8_t old_owner) {
    int entries = 0;
    for (int number = file.rd_obj_type(); number != END_OF_WAYS; number = file.rd_obj_type()) {
        // A ground holds two ways. A further record is still read to its end, for what follows it.
        const bool is_beyond_the_second = ++entries > MAX_WAYS;
        weg_t* way = read_way(number, welt, file, pos);
        if (!way) {
            continue;
        }
        if (is_beyond_the_second) {
            discard_loaded(way);
        } else if (kind == typ::FOUNDATION) {
            dbg->error("grund_t::rdwr()", "removing way from foundation at %i,%i", pos.x, pos.y);
            discard_loaded(way);
        } else if (!way->get_besch() || has_way(way->get_waytype())) {
            dbg->error("grund_t::rdwr()", "removing unusable way at %i,%i", pos.x, pos.y);
            discard_loaded(way);
        } else {
            if (old_owner != NO_OLD_OWNER) {
                way->set_owner_nr(old_owner);
            }
            // The checks above uphold what insert_way asserts, that there is still room for a way.
            insert_way(way);
        }
    }
}
