/*
 * Keeps two indexes over the same vehicle descriptions, by name and by waytype, and builds
 * vehicles from them. Registration fills both indexes while descriptions load, and alles_geladen()
 * then sorts the waytype lists, so it belongs after the last registration. The expected speed
 * comes from a table of points read once into bonus_slots; without points it falls back to the
 * average of the registered vehicles, and then to a built-in figure. Building picks the vehicle
 * class by waytype and books the price to the player.
 */
#include "besch/vehikelbauer.h"

#include "display/krvgraph16.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/tabfile.h"
#include "foundation/utils/log.h"
#include "transport/vehicle/aircraft.h"
#include "transport/vehicle/automobil.h"
#include "transport/vehicle/schiff.h"
#include "transport/vehicle/waggon.h"
#include "world/umgebung.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

// Each key views the name text of the first description registered under it, even after an overlay
// has replaced the value, so that text has to outlive the map.
std::map<std::string_view, const vehikel_besch_t*> vehicles_by_name;
// Holds the same pointers as the map above; a description must enter and leave both together.
std::map<waytype_t, std::vector<const vehikel_besch_t*>> vehicles_by_waytype;

// The month counts from year 0. Both fields are 64 bits wide so that the product in interpolate()
// cannot overflow.
struct bonus_point_t {
    int64_t month;
    int64_t speed;
};

// The built-in speed serves games without timeline, and months in which neither points nor
// available powered vehicles give an answer.
struct bonus_slot_t {
    const char* key;
    int32_t built_in_speed;
    std::vector<bonus_point_t> points = {};
};

/// By waytype, from 1 on; aircraft take the place of the overhead wire.
std::array<bonus_slot_t, 8> bonus_slots = {{
    {"road", 60},
    {"track", 80},
    {"water", 35},
    {"air", 350},
    {"monorail_track", 80},
    {"maglev_track", 200},
    {"tram_track", 60},
    {"narrowgauge_track", 60},
}};

// The modulo keeps every number inside the array: 1 selects the first slot, 9 would select it
// again, and 0 wraps around as unsigned and ends at the last.
const bonus_slot_t& bonus_slot_of(waytype_t waytype) {
    const unsigned number = to_underlying(waytype == waytype_t::AIR ? waytype_t::OVERHEAD_WIRE : waytype);
    return bonus_slots[(number - 1) % bonus_slots.size()];
}

// Needs at least one point, in ascending order of month. Before the first point and after the last
// one the speed stays level; in between it runs in a straight line. With speed 40 at month 100 and
// 60 at month 220, month 160 gives 40 + 20 * 60 / 120 = 50.
int32_t interpolate(const std::vector<bonus_point_t>& points, int32_t month) {
    const auto next = std::ranges::find_if(points, [&](const bonus_point_t& point) { return point.month > month; });
    if (next == points.begin()) {
        return static_cast<int32_t>(next->speed);
    }
    const bonus_point_t& last = *std::prev(next);
    if (next == points.end()) {
        return static_cast<int32_t>(last.speed);
    }
    // The divisor is at least 1, because last.month <= month < next->month.
    return static_cast<int32_t>(last.speed +
                                (next->speed - last.speed) * (month - last.month) / (next->month - last.month));
}

/// Goods, then size, engine and speed; among otherwise equal vehicles those without power come last.
auto display_order(const vehikel_besch_t& besch) {
    constexpr uint32_t UNPOWERED = 0x7FFFFFF;
    const ware_besch_t& good = *besch.get_good();
    // Whatever has neither hold nor power is taken for a tender and sorted with the steam engines.
    const bool is_tender = besch.get_capacity() == 0 && besch.get_power() == 0;
    // The good's index counts only in category 0, since goods of a real category share vehicles.
    // The name comes last because it is unique in the registry, which makes the order independent
    // of the loading order.
    return std::tuple(good.get_catg(), good.get_catg() == 0 ? good.get_index() : 0, besch.get_capacity(),
                      is_tender ? engine_type_t::STEAM : besch.get_engine_type(), besch.get_speed(),
                      besch.get_power() != 0 ? besch.get_power() : UNPOWERED, besch.get_intro_date(),
                      std::string_view(besch.get_name()));
}

std::unique_ptr<vehikel_t> construct_vehicle(koord3d pos, spieler_t* player, const vehikel_besch_t* besch) {
    switch (besch->get_waytype()) {
    case waytype_t::ROAD:
        return std::make_unique<automobil_t>(pos, besch, player);
    case waytype_t::TRACK:
    case waytype_t::TRAM:
        return std::make_unique<waggon_t>(pos, besch, player);
    case waytype_t::WATER:
        return std::make_unique<schiff_t>(pos, besch, player);
    case waytype_t::MONORAIL:
        return std::make_unique<monorail_waggon_t>(pos, besch, player);
    case waytype_t::MAGLEV:
        return std::make_unique<maglev_waggon_t>(pos, besch, player);
    case waytype_t::NARROWGAUGE:
        return std::make_unique<narrowgauge_waggon_t>(pos, besch, player);
    case waytype_t::AIR:
        return std::make_unique<aircraft_t>(pos, besch, player);
    default:
        // fatal() ends the program, so no path leaves this function without a vehicle.
        dbg->fatal("vehikelbauer_t::baue()", "cannot built a vehicle with waytype %i",
                   to_underlying(besch->get_waytype()));
    }
}

} // namespace

bool vehikelbauer_t::register_besch(const vehikel_besch_t* besch) {
    // A new name creates a null entry here, which is how an overlay is told from a first
    // registration.
    const vehikel_besch_t*& entry = vehicles_by_name[besch->get_name()];
    if (entry != nullptr) {
        dbg->warning("vehikelbauer_t::register_besch()", "Object %s was overlaid by addon!", besch->get_name());
        // The old description must go before its entry is overwritten, and from the list of its
        // own waytype, which may differ from the new one's. Otherwise lists would still offer a
        // vehicle that its name no longer finds.
        std::erase(vehicles_by_waytype[entry->get_waytype()], entry);
    }
    entry = besch;
    vehicles_by_waytype[besch->get_waytype()].push_back(besch);

    // The images are shifted at registration, so drive_left has to be set before the vehicles
    // load.
    if (besch->get_waytype() == waytype_t::ROAD && umgebung_t::drive_left) {
        shift_images_to_left_lane(*besch);
    }
    return true;
}

void vehikelbauer_t::shift_to_left_lane(image_id_t image, uint8_t direction) {
    // The offsets are given for tiles 64 pixels wide and scale with the raster: a width of 128
    // gives 24 and 12. Multiplying first keeps the precision that an early division would lose.
    const int x = display_get_raster_width() * 12 / 64;
    const int y = display_get_raster_width() * 6 / 64;
    const std::array<koord, vehikel_besch_t::DIRECTION_COUNT> shifts = {
        {{x, y}, {-x, y}, {0, y}, {x, 0}, {-x, -y}, {x, -y}, {0, -y}, {-(x + y), 0}}};
    if (image != NO_IMAGE) {
        display_set_base_image_offset(image, shifts[direction].x, shifts[direction].y);
    }
}

void vehikelbauer_t::shift_images_to_left_lane(const vehikel_besch_t& besch) {
    for (uint8_t direction = 0; direction < vehikel_besch_t::DIRECTION_COUNT; ++direction) {
        shift_to_left_lane(image_number_of(besch.get_empty_image(direction)), direction);
    }
    // At least one freight column is visited, even when freight_image_type is 0.
    for (size_t column = 0; column < std::max<size_t>(besch.freight_image_type, 1); ++column) {
        for (uint8_t direction = 0; direction < vehikel_besch_t::DIRECTION_COUNT; ++direction) {
            shift_to_left_lane(image_number_of(besch.get_freight_image(direction, column)), direction);
        }
    }
}

// Call it after the goods are numbered, because the order uses their indices. A vehicle registered
// later stays at the end of its list until the next call.
bool vehikelbauer_t::alles_geladen() {
    for (auto& [waytype, vehicles] : vehicles_by_waytype) {
        std::ranges::sort(vehicles, compare_vehicles);
    }
    return true;
}

bool vehikelbauer_t::compare_vehicles(const vehikel_besch_t* a, const vehikel_besch_t* b) {
    return display_order(*a) < display_order(*b);
}

const vehikel_besch_t* vehikelbauer_t::get_info(const char* name) {
    const auto entry = vehicles_by_name.find(name);
    return entry != vehicles_by_name.end() ? entry->second : nullptr;
}

// The span points into the registry's own list, so registering another vehicle of this waytype can
// invalidate it.
std::span<const vehikel_besch_t* const> vehikelbauer_t::get_info(waytype_t waytype) {
    const auto entry = vehicles_by_waytype.find(waytype);
    if (entry == vehicles_by_waytype.end()) {
        return {};
    }
    return entry->second;
}

// If the file cannot be opened, the slots stay as they are.
void vehikelbauer_t::speedbonus_init(const std::string& pak_path) {
    tab_reader_t file;
    if (!file.open(pak_path + "config/speedbonus.tab")) {
        dbg->error("vehikelbauer_t::speedbonus_init()", "Can't read speedbonus.tab");
        return;
    }
    tab_record_t contents;
    file.read(contents);
    for (bonus_slot_t& slot : bonus_slots) {
        const std::vector<int32_t> numbers = contents.get_ints(slot.key);
        if (numbers.size() % 2 != 0) {
            dbg->fatal("vehikelbauer_t::speedbonus_init()",
                       "Ill formed line in speedbonus.tab\nFormat is year,speed[year,speed]!");
        }
        // Clearing first lets a second call replace the points instead of appending to them.
        slot.points.clear();
        for (size_t i = 0; i < numbers.size(); i += 2) {
            const int64_t speed = std::clamp<int64_t>(numbers[i + 1], 0, UINT16_MAX);
            // The points are stored in the order of the file, and interpolate() relies on
            // ascending years there.
            slot.points.push_back({int64_t{numbers[i]} * MONTHS_PER_YEAR, speed});
        }
    }
}

int32_t vehikelbauer_t::get_speedbonus(int32_t month, waytype_t waytype) {
    const bonus_slot_t& slot = bonus_slot_of(waytype);
    if (month == 0) {
        return slot.built_in_speed;
    }
    if (!slot.points.empty()) {
        return interpolate(slot.points, month);
    }

    // Without a table, people expect what the average vehicle of the day can do.
    int32_t speed_sum = 0;
    int32_t count = 0;
    for (const vehikel_besch_t* besch : get_info(waytype)) {
        // Unpowered trailers and wagons are left out, as their speed limit says nothing about what
        // engines reach. Speeds of 50, 80 and 95 give 225 / 3 = 75.
        if (besch->get_power() > 0 && besch->is_available(static_cast<uint16_t>(month))) {
            speed_sum += besch->get_speed();
            ++count;
        }
    }
    return count > 0 ? speed_sum / count : slot.built_in_speed;
}

// The player must not be null. The balance is not checked here, and the caller owns the vehicle
// returned.
std::unique_ptr<vehikel_t> vehikelbauer_t::baue(koord3d pos, spieler_t* player, const vehikel_besch_t* besch) {
    std::unique_ptr<vehikel_t> vehicle = construct_vehicle(pos, player, besch);
    const money_t price = besch->get_price();
    // The same amount is booked twice with opposite signs: as money spent and as a gain in assets.
    player->add_to_account(-price, COST_NEW_VEHICLES);
    player->add_to_account(price, COST_ASSETS);
    if (price != 0) {
        player->show_money_text(pos.get_2d(), -price);
    }
    return vehicle;
}
