/*
 * Loads and saves the objects that stand on one square. Saving writes the highest index and then,
 * per object, either its type number with its record or an empty mark. Loading walks the same
 * sequence: the type number picks a reader from a table, the reader builds the object from its
 * record, and the object joins the list if its type and position fit. A record is read to its end
 * even when its object is dropped, since the next entry starts right behind it. Until the list
 * accepts an object, a smart pointer owns it.
 */
#include <memory>
#include <utility>

#include "besch/bruecke_besch.h"
#include "besch/haus_besch.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/utils/log.h"
#include "map/dingliste.h"
#include "map/dings/baum.h"
#include "map/dings/bruecke.h"
#include "map/dings/crossing.h"
#include "map/dings/gebaeude.h"
#include "map/dings/groundobj.h"
#include "map/dings/label.h"
#include "map/dings/leitung.h"
#include "map/dings/movingobj.h"
#include "map/dings/pillar.h"
#include "map/dings/signal.h"
#include "map/dings/tunnel.h"
#include "map/dings/wayobj.h"
#include "map/dings/wolke.h"
#include "map/dings/zeiger.h"
#include "transport/krvdepot.h"
#include "transport/vehicle/fussgaenger.h"
#include "transport/vehicle/stadtauto.h"

namespace {

using typ = ding_t::typ;

// Stands where a type number would, so that skipped objects do not upset the count written ahead
// of them.
constexpr int EMPTY_ENTRY = -1;
// Exceeding this only brings a message; the entries are still all read, or the file would be out
// of step for the next square.
constexpr int32_t HIGHEST_SANE_INDEX = 254;

// Objects that never reach the list go through discard_loaded instead of a plain delete.
struct discard_t {
    void operator()(ding_t* object) const { discard_loaded(object); }
};

template <class T>
using loaded_t = std::unique_ptr<T, discard_t>;

/// The type id behind a number in a saved game: some objects had other numbers once.
int current_type_number(int number) {
    // For example, an old 97 is looked up as a sign and an old 41 as a city car.
    constexpr std::pair<int, typ> RENUMBERED[] = {
        {41, typ::CITY_CAR},  {42, typ::PEDESTRIAN},      {97, typ::SIGN},        {98, typ::PILLAR},
        {99, typ::AIR_DEPOT}, {100, typ::MONORAIL_DEPOT}, {101, typ::TRAM_DEPOT},
    };
    for (const auto& [old_number, type] : RENUMBERED) {
        if (old_number == number) {
            return to_underlying(type);
        }
    }
    // Numbers without an entry pass unchanged, unknown ones too; reader_for deals with those.
    return number;
}

/// Whether the pak set has what the loaded object needs.
template <class T>
bool is_usable(const T& object) {
    // Depots derived from gebaeude_t take this branch as well, so a building of any kind is judged
    // by its tile.
    if constexpr (std::is_base_of_v<gebaeude_t, T>) {
        return object.get_tile() != nullptr;
    } else if constexpr (std::is_same_v<T, pillar_t>) {
        // A description alone is not enough for a pillar: one without a positive spacing is
        // dropped too.
        return object.get_besch() && object.get_besch()->get_pillars_every() > 0;
    } else {
        return object.get_besch() != nullptr;
    }
}

// The constructor does the reading, so creating the object is what moves the file forward.
template <class T>
loaded_t<T> read(karte_t* welt, loadsave_t& file) {
    return loaded_t<T>(new T(welt, file));
}

template <class T>
loaded_t<ding_t> read_always(karte_t* welt, loadsave_t& file) {
    return read<T>(welt, file);
}

template <class T>
loaded_t<ding_t> read_if_usable(karte_t* welt, loadsave_t& file) {
    // The test has to wait until the record is read, even for an object that turns out to be
    // useless.
    loaded_t<T> object = read<T>(welt, file);
    return is_usable(*object) ? std::move(object) : nullptr;
}

template <class T>
loaded_t<ding_t> read_and_drop(karte_t* welt, loadsave_t& file) {
    // The temporary is discarded at the end of this statement; it exists only to get past the
    // record.
    read<T>(welt, file);
    return nullptr;
}

/// Monorail and tram depots once shared the rail depot's number; only the building tells them apart.
loaded_t<ding_t> read_rail_depot(karte_t* welt, loadsave_t& file) {
    const loaded_t<gebaeude_t> building = read<gebaeude_t>(welt, file);
    const haus_tile_besch_t* tile = building->get_tile();
    // Without a tile the waytype is unknown. TRACK is then assumed so that some depot exists to
    // read the vehicles, and the result is dropped at the end.
    const waytype_t waytype = tile ? building->get_besch()->get_waytype() : waytype_t::TRACK;

    loaded_t<depot_t> depot;
    if (waytype == waytype_t::MONORAIL) {
        depot.reset(new monoraildepot_t(welt, building->get_pos(), nullptr, tile));
    } else if (waytype == waytype_t::TRAM) {
        depot.reset(new tramdepot_t(welt, building->get_pos(), nullptr, tile));
    } else {
        depot.reset(new bahndepot_t(welt, building->get_pos(), nullptr, tile));
    }
    // The record's building part has already been read into `building`, so it is handed over here
    // before the depot reads on in the file.
    depot->take_over_record(*building);
    depot->vehikel_laden(file);
    // Dropping the depot earlier would leave its vehicles unread in the file.
    return tile ? std::move(depot) : nullptr;
}

// Ties a current type number to the function that reads such a record. Old numbers need no entry,
// as they are translated before the search.
struct object_reader_t {
    typ type;
    /// Answers null for an object that is dropped.
    loaded_t<ding_t> (*read)(karte_t*, loadsave_t&);
};

/// The commonest objects come first.
constexpr object_reader_t OBJECT_READERS[] = {
    {typ::TREE, read_if_usable<baum_t>},
    {typ::BUILDING, read_if_usable<gebaeude_t>},
    {typ::GROUND_OBJECT, read_if_usable<groundobj_t>},
    {typ::CURSOR, read_always<zeiger_t>},
    {typ::SMOKE, read_and_drop<wolke_t>},
    {typ::ASYNC_SMOKE, read_and_drop<async_wolke_t>},
    {typ::SIGNAL, read_if_usable<signal_t>},
    {typ::BRIDGE, read_always<bruecke_t>},
    {typ::TUNNEL, read_always<tunnel_t>},
    {typ::OLD_RECORD, read_and_drop<dummy_ding_t>},
    {typ::RAIL_DEPOT, read_rail_depot},
    {typ::ROAD_DEPOT, read_if_usable<strassendepot_t>},
    {typ::SHIP_DEPOT, read_if_usable<schiffdepot_t>},
    {typ::SMOKE_EMITTER, read_and_drop<raucher_t>},
    {typ::POWER_LINE, read_always<leitung_t>},
    {typ::POWER_FEEDER, read_always<pumpe_t>},
    {typ::POWER_CONSUMER, read_always<senke_t>},
    {typ::SIGN, read_if_usable<roadsign_t>},
    {typ::PILLAR, read_if_usable<pillar_t>},
    {typ::AIR_DEPOT, read_if_usable<airdepot_t>},
    {typ::MONORAIL_DEPOT, read_if_usable<monoraildepot_t>},
    {typ::TRAM_DEPOT, read_if_usable<tramdepot_t>},
    {typ::MAGLEV_DEPOT, read_if_usable<maglevdepot_t>},
    {typ::WAY_OBJECT, read_if_usable<wayobj_t>},
    {typ::LABEL, read_always<label_t>},
    {typ::CROSSING, read_always<crossing_t>},
    {typ::NARROWGAUGE_DEPOT, read_if_usable<narrowgaugedepot_t>},
    {typ::PEDESTRIAN, read_if_usable<fussgaenger_t>},
    {typ::CITY_CAR, read_if_usable<stadtauto_t>},
    {typ::MOVING_OBJECT, read_if_usable<movingobj_t>},
};

const object_reader_t& reader_for(int number) {
    const int current = current_type_number(number);
    for (const object_reader_t& reader : OBJECT_READERS) {
        if (to_underlying(reader.type) == current) {
            return reader;
        }
    }
    // The length of an unknown record cannot be known, so loading cannot skip it. No return
    // follows: this call must not come back.
    dbg->fatal("dingliste_t::laden()", "During loading: Unknown object type '%d'", number);
}

/// Gives the object the ground's position, unless its record names another or it is of the wrong type.
bool settle_loaded(ding_t& object, typ expected, koord3d pos) {
    // The reader for rail depots may answer a monorail or tram depot, so a differing type is no
    // error there.
    const bool is_converted_depot = expected == typ::RAIL_DEPOT;
    if (object.get_typ() != expected && !is_converted_depot) {
        dbg->warning("dingliste_t::rdwr()", "typ error : %i instead %i on %i,%i, object ignored!",
                     to_underlying(object.get_typ()), to_underlying(expected), pos.x, pos.y);
        return false;
    }
    if (!object.get_pos().is_valid()) {
        object.set_pos(pos);
    }
    // The height counts as well, not just the square.
    if (const koord3d at = object.get_pos(); at != pos) {
        dbg->warning("dingliste_t::rdwr()", "position error: %i,%i,%i instead %i,%i,%i (object will be ignored)", at.x,
                     at.y, at.z, pos.x, pos.y, pos.z);
        return false;
    }
    return true;
}

/// Grounds save their ways, convoys their vehicles, factories their buildings and fields; smoke is not worth it.
bool is_saved_by_list(const ding_t& object) {
    switch (const typ type = object.get_typ()) {
    case typ::SMOKE:
    case typ::ASYNC_SMOKE:
    case typ::SMOKE_EMITTER:
    case typ::FIELD:
        return false;
    case typ::BUILDING:
        // A building that belongs to a factory is left out, or it would be in the file twice.
        return static_cast<const gebaeude_t&>(object).get_fab() == nullptr;
    default:
        return !object.has_flag(ding_t::NOT_SAVED) && !is_player_vehicle_type(type);
    }
}

/// Corrects a wrong height; false for an object that believes itself on another square.
bool settle_for_saving(ding_t& object, koord3d pos) {
    const koord3d at = object.get_pos();
    if (at.get_2d() != pos.get_2d()) {
        dbg->error("dingliste_t::rdwr()",
                   "unresolvable position error: %i,%i instead %i,%i (object type %i will be not saved!)", at.x, at.y,
                   pos.x, pos.y, to_underlying(object.get_typ()));
        return false;
    }
    // Saving the wrong height would lose the object: settle_loaded compares all three coordinates.
    // An object at height 3 on a ground at height 4 is therefore moved to 4 before its record is
    // written.
    if (at.z != pos.z) {
        dbg->warning("dingliste_t::rdwr()", "position error: z pos corrected on %i,%i from %i to %i", pos.x, pos.y,
                     at.z, pos.z);
        object.set_pos(pos);
    }
    return true;
}

} // namespace

void dingliste_t::rdwr(karte_t* welt, loadsave_t& file, koord3d pos) {
    if (file.is_saving()) {
        save(file, pos);
    } else {
        load(welt, file, pos);
    }
}

void dingliste_t::save(loadsave_t& file, koord3d pos) {
    // Three objects give 2. An empty list gives -1, and the loop in load then does not run at all.
    int32_t highest_index = top - 1;
    file.rdwr_i32(highest_index);
    for (ding_t* object : get_objects()) {
        // The position is checked second, so objects that others save cause no messages or
        // corrections here.
        if (is_saved_by_list(*object) && settle_for_saving(*object, pos)) {
            // The number must precede the record, because load chooses the reader by it.
            file.wr_obj_type(to_underlying(object->get_typ()));
            object->rdwr(file);
        } else {
            file.wr_obj_type(EMPTY_ENTRY);
        }
    }
}

void dingliste_t::load(karte_t* welt, loadsave_t& file, koord3d pos) {
    int32_t highest_index = 0;
    file.rdwr_i32(highest_index);
    if (highest_index > HIGHEST_SANE_INDEX) {
        dbg->error("dingliste_t::laden()", "Too many objects (%i) at (%i,%i), some vehicle may not appear immediately.",
                   highest_index, pos.x, pos.y);
    }
    // The index is wider than the limit, so that counting past the largest 32-bit value cannot
    // overflow.
    for (int64_t index = 0; index <= highest_index; ++index) {
        const int number = file.rd_obj_type();
        if (number == EMPTY_ENTRY) {
            continue;
        }
        const object_reader_t& reader = reader_for(number);
        loaded_t<ding_t> object = reader.read(welt, file);
        // The tests run from left to right, so only an object that has been settled is offered to
        // the list. If a step fails, the pointer discards the object at the end of this round.
        if (object && settle_loaded(*object, reader.type, pos) && add(object.get())) {
            // The list has the object now; without the release it would be discarded while still
            // listed.
            object.release();
        }
    }
}
