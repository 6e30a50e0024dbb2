// A vehicle's record in saved games, and the replacement of descriptions that the pak set lacks.

#include "transport/vehicle/vehikel.h"

#include "besch/vehikel_besch.h"
#include "besch/vehikelbauer.h"
#include "besch/ware_besch.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "foundation/version.h"
#include "transport/vehicle/aircraft.h"
#include "transport/vehicle/automobil.h"
#include "transport/vehicle/schiff.h"
#include "transport/vehicle/waggon.h"
#include "world/krvworld.h"

#include <map>
#include <string>

namespace {

// The name under which the loading helpers below write to the log.
constexpr const char* WHO = "vehikel_t::rdwr_from_convoi()";

/// The type numbers of old saved games.
enum old_type_number_t { OLD_ROAD_VEHICLE = 32, OLD_RAIL_VEHICLE, OLD_SHIP, OLD_AIRCRAFT, OLD_MONORAIL_VEHICLE };

// Accepts both numberings. The old one runs from 32 to 36 and has no entry for maglev or narrow
// gauge. A current type number must not fall into that range, since equal case labels do not
// compile. An unknown number gives null.
std::unique_ptr<vehikel_t> make_empty_vehicle(int type_number, karte_t* welt) {
    using enum ding_t::typ;
    switch (type_number) {
    case OLD_ROAD_VEHICLE:
    case to_underlying(ROAD_VEHICLE):
        return std::make_unique<automobil_t>(welt);
    case OLD_RAIL_VEHICLE:
    case to_underlying(RAIL_VEHICLE):
        return std::make_unique<waggon_t>(welt);
    case OLD_MONORAIL_VEHICLE:
    case to_underlying(MONORAIL_VEHICLE):
        return std::make_unique<monorail_waggon_t>(welt);
    case to_underlying(MAGLEV_VEHICLE):
        return std::make_unique<maglev_waggon_t>(welt);
    case to_underlying(NARROWGAUGE_VEHICLE):
        return std::make_unique<narrowgauge_waggon_t>(welt);
    case OLD_SHIP:
    case to_underlying(SHIP):
        return std::make_unique<schiff_t>(welt);
    case OLD_AIRCRAFT:
    case to_underlying(AIRCRAFT):
        return std::make_unique<aircraft_t>(welt);
    default:
        return nullptr;
    }
}

} // namespace

// For an unknown type number it returns null and has read nothing from the file. Otherwise the
// record is read first, because `finish_loading` needs the description and the freight from it.
std::unique_ptr<vehikel_t> vehikel_t::load(int type_number, karte_t* welt, loadsave_t& file, bool is_first,
                                           bool is_last) {
    std::unique_ptr<vehikel_t> vehicle = make_empty_vehicle(type_number, welt);
    if (vehicle) {
        vehicle->rdwr_from_convoi(file);
        vehicle->finish_loading(is_first, is_last);
    }
    return vehicle;
}

void vehikel_t::finish_loading(bool is_first, bool is_last) {
    // A replacement must fit the vehicle loaded before it.
    static std::map<waytype_t, const vehikel_besch_t*> last_replacement;
    // A reference into the map, so assigning to `previous` stores the value for the next vehicle
    // of this waytype. The map outlives the call, therefore the vehicles of a convoy must be
    // loaded in order and the first one must clear what the convoy before it left behind.
    const vehikel_besch_t*& previous = last_replacement[get_waytype()];
    if (is_first) {
        previous = nullptr;
    }
    if (!besch) {
        besch = find_replacement(previous, is_first, is_last);
        // Empty packets are dropped only after the search, because until then `saved_good_or` can
        // read from them what the vehicle used to carry.
        std::erase_if(freight, [](const ware_t& packet) { return packet.menge == 0; });
    }
    recount_load();
    // The search may fail too. Image and weight are then left alone, as both read from `besch`.
    if (besch) {
        previous = besch;
        calc_bild();
        calc_total_weight();
    }
}

// The first packet speaks for the whole load; `fallback` is used only when there is no packet at
// all.
const ware_besch_t* vehikel_t::saved_good_or(const ware_besch_t* fallback) const {
    return freight.empty() ? fallback : good_of(freight.front());
}

void vehikel_t::report_replacement_search(const char* who, const char* wanted) {
    dbg->warning(who, "try to find a fitting vehicle for %s.", wanted);
}

// Writes nothing itself and must not be used for loading; the record goes through
// `rdwr_from_convoi`.
void vehikel_t::rdwr(loadsave_t& file) {
    KRV_ASSERT(file.is_saving());
}

void vehikel_t::rdwr_from_convoi(loadsave_t& file) {
    const xml_tag_t tag(file, "vehikel_t");
    const uint32_t version = file.get_version();

    // An empty vehicle saves one empty packet, so that a loader without its description knows what it carried.
    const bool saves_empty_packet = file.is_saving() && freight.empty() && carries_goods();
    // Must agree with the number of packets written further down, including the single empty one,
    // or a loader would read past the freight or stop short of its end. When loading, the value
    // from the file replaces it.
    int32_t freight_count = saves_empty_packet ? 1 : static_cast<int32_t>(freight.size());

    ding_t::rdwr(file);
    if (version >= save_version(0, 101, 0)) {
        koord3d pos = get_pos();
        pos.rdwr(file);
        set_pos(pos);
    }
    if (version < save_version(0, 86, 6)) {
        load_oldest_motion(file, freight_count);
    } else {
        rdwr_motion(file, freight_count);
    }
    if (file.is_loading()) {
        // Needs the direction that has just been read. It also replaces the `dx` and `dy` that the
        // oldest games stored, and it must come before the steps are derived from offsets.
        calc_dx_dy();
        if (version < save_version(0, 99, 18)) {
            derive_steps_from_offsets();
        }
    }
    rdwr_route_state(file);
    // The description has to come before the freight, since `load_freight` keeps empty packets
    // only when `besch` is missing.
    rdwr_description(file);

    if (file.is_loading()) {
        load_freight(file, freight_count);
    } else if (saves_empty_packet) {
        ware_t(besch->get_good()).rdwr(welt, file);
    } else {
        for (ware_t& packet : freight) {
            packet.rdwr(welt, file);
        }
    }

    // These games hold two flags here that are no longer used. They are still passed through so
    // that what follows is read from the right place.
    if (version < save_version(0, 88, 7)) {
        bool old_flag = false;
        file.rdwr_bool(old_flag);
        file.rdwr_bool(old_flag);
    }
    if (version >= save_version(0, 99, 15)) {
        last_stop_pos.rdwr(file);
    }
}

// The order of the calls is the file format, so a new field needs a version check of its own.
// `freight_count` travels by reference because the packets themselves follow only after the
// description.
void vehikel_t::rdwr_motion(loadsave_t& file, int32_t& freight_count) {
    file.rdwr_i32(purchase_month);
    rdwr_steps(file);
    file.rdwr_i16(height_offset);
    file.rdwr_i32(speed_limit, 0, SPEED_UNLIMITED);
    file.rdwr_i32(direction);
    file.rdwr_i32(previous_direction);
    file.rdwr_i32(freight_count);
    file.rdwr_i16(route_index);
}

void vehikel_t::load_oldest_motion(loadsave_t& file, int32_t& freight_count) {
    uint32_t purchase_ticks = 0;
    file.rdwr_i32(purchase_ticks);
    // Turns ticks into whole months and adds the start of the game. With 20 bits per month,
    // 3145728 ticks are 3 months; in a game starting in 1930 that gives 3 + 23160 = 23163.
    purchase_month = static_cast<int32_t>(purchase_ticks >> welt->get_bits_per_month()) +
                     welt->get_settings().starting_year * MONTHS_PER_YEAR;
    file.rdwr_i32(dx);
    file.rdwr_i32(dy);
    file.rdwr_i32(height_offset);
    file.rdwr_i32(speed_limit, 0, SPEED_UNLIMITED);
    file.rdwr_i32(direction);
    file.rdwr_i32(previous_direction);
    file.rdwr_i32(freight_count);
    file.rdwr_i32(route_index);
}

void vehikel_t::rdwr_route_state(loadsave_t& file) {
    if (file.get_version() >= save_version(0, 88, 7)) {
        // Only the fact that there was a target halt is saved, not which one. Loading keeps it in
        // `had_target_halt`, while saving sets that flag to false.
        bool has_target_halt = target_halt.is_bound();
        file.rdwr_bool(has_target_halt);
        had_target_halt = file.is_loading() && has_target_halt;
    }
    pos_prev.rdwr(file);
    // Games up to this version have one more position here, which is read and thrown away.
    if (file.get_version() <= save_version(0, 99, 4)) {
        koord3d().rdwr(file);
    }
    next_pos.rdwr(file);
}

void vehikel_t::rdwr_description(loadsave_t& file) {
    // Saving needs a description, as its name is all that is stored of it.
    std::string name = file.is_saving() ? besch->get_name() : "";
    file.rdwr_str(name);
    if (file.is_saving()) {
        return;
    }
    besch = vehikelbauer_t::get_info(name.c_str());
    // The second attempt uses the name that the compatibility table gives for the saved one. If
    // that fails as well, `besch` stays null and `finish_loading` looks for a replacement.
    if (!besch && !name.empty()) {
        besch = vehikelbauer_t::get_info(translator::compat_name(name.c_str()));
    }
    if (!besch) {
        dbg->warning(WHO, "no vehicle pak for '%s' search for something similar", name.c_str());
    }
}

void vehikel_t::load_freight(loadsave_t& file, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const ware_t packet(welt, file);
        // An empty packet matters only as a hint for the search for a replacement, so it is
        // dropped when the description was found. A real packet is kept if its target lies on the
        // map.
        const bool is_wanted = packet.menge == 0 ? !besch : welt->ist_in_kartengrenzen(packet.target_pos);
        if (is_wanted) {
            // Dropped empty packets pass silently, while lost cargo is reported below.
            freight.insert(freight.begin(), packet);
        } else if (packet.menge > 0) {
            dbg->error(WHO, "%i of %s to %s ignored!", static_cast<int>(packet.menge), good_of(packet)->get_name(),
                       packet.target_pos.to_text());
        }
    }
}
