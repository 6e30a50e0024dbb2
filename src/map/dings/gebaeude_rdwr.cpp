// The record of a building, and the replacement of buildings that the pak set no longer has.

#include <cctype>
#include <optional>
#include <string_view>

#include "besch/haus_besch.h"
#include "construction/bauer/hausbauer.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/log.h"
#include "map/dings/gebaeude.h"
#include "world/krvworld.h"

namespace {

constexpr const char* WHO = "gebaeude_t::rwdr";
constexpr int32_t NO_CITY = -1;

// The level counts from zero, while the number in a name counts from one: "12_WOHN_A" becomes
// level 11 and "COM_00_3" level 2.
struct house_class_t {
    building_type_t type;
    int level;
};

/// Houses were named by type and level, as in "12_WOHN_A" or "COM_00_3".
std::optional<house_class_t> parse_generic_name(std::string_view name) {
    // Both styles show their kind at index 3: "WOHN_A" in the one, "_00_3" in the other. The min
    // keeps substr from throwing on a shorter name, which leaves rest empty.
    constexpr size_t PREFIX_LENGTH = 3;
    const std::string_view rest = name.substr(std::min(PREFIX_LENGTH, name.size()));

    // With a leading number the name cannot fail: whatever is neither WOHN nor FAB counts as
    // commercial.
    if (const int number = leading_int(name); number > 0) {
        const building_type_t type = rest.starts_with("WOHN")  ? building_type_t::RESIDENTIAL
                                     : rest.starts_with("FAB") ? building_type_t::INDUSTRIAL
                                                               : building_type_t::COMMERCIAL;
        return house_class_t{type, number - 1};
    }
    // The number follows the last underscore. An empty name gets 0 and leaves below, before
    // front() would read a character that is not there.
    const int number = rest.starts_with('_') ? leading_int(name.substr(name.rfind('_') + 1)) : 0;
    if (number <= 0) {
        return std::nullopt;
    }
    switch (std::toupper(static_cast<unsigned char>(name.front()))) {
    case 'R':
        return house_class_t{building_type_t::RESIDENTIAL, number - 1};
    case 'C':
        return house_class_t{building_type_t::COMMERCIAL, number - 1};
    case 'I':
        return house_class_t{building_type_t::INDUSTRIAL, number - 1};
    default:
        return std::nullopt;
    }
}

const haus_tile_besch_t* find_similar_house(const karte_t& welt, const char* name, int height) {
    const std::optional<house_class_t> wanted = parse_generic_name(name);
    if (!wanted) {
        return nullptr;
    }
    const auto houses = hausbauer_t::get_city_list(wanted->type);
    // The first try respects the current month and the climate at the building's height. The
    // second gives up both, so a house out of its time or climate is preferred to none.
    const haus_besch_t* house =
        hausbauer_t::pick_building_of_level(houses, wanted->level, welt.get_timeline_month(), welt.get_climate(height));
    if (!house) {
        house = hausbauer_t::pick_building_of_level(houses, wanted->level, 0, hausbauer_t::ANY_CLIMATE);
    }
    if (!house) {
        return nullptr;
    }
    static constexpr const char* TYPE_NAMES[] = {"residence", "commercial", "industrie"};
    dbg->message(WHO, "replace unknown building %s with %s level %i by %s", name,
                 TYPE_NAMES[to_underlying(wanted->type)], wanted->level, house->get_name());
    // The saved tile index belonged to the lost building, so the replacement uses its own tile 0.
    return house->get_tile(0);
}

const char* basic_station_within(std::string_view name) {
    for (const char* station : {"TrainStop", "BusStop", "ShipStop", "PostOffice", "StationBlg"}) {
        if (name.find(station) != std::string_view::npos) {
            return station;
        }
    }
    return nullptr;
}

} // namespace

void gebaeude_t::rdwr(loadsave_t& file) {
    // A factory saves its own buildings.
    KRV_ASSERT(!get_fab());
    xml_tag_t tag(file, "gebaeude_t");
    ding_t::rdwr(file);

    std::string name = tile ? get_besch()->get_name() : "";
    uint16_t index = tile ? tile->get_index() : 0;
    file.rdwr_str(name, SAVED_NAME_SIZE);
    file.rdwr_i16(index);
    file.rdwr_i32(build_time);
    // This needs the position that ding_t::rdwr has read, and must precede rdwr_city, which
    // assigns a city only to a building with a tile.
    if (file.is_loading()) {
        load_tile(name.c_str(), index);
    }
    // Older files hold one more byte here. It is read and dropped to keep the following fields in
    // place.
    if (file.get_version() < save_version(0, 99, 6)) {
        uint8_t old_sync_flag = 0;
        file.rdwr_i8(old_sync_flag);
    }
    if (file.get_version() >= save_version(0, 99, 14)) {
        rdwr_city(file);
    }
    if (file.get_version() < save_version(0, 88, 2)) {
        set_yoff(0);
    }
}

// Tries the saved name, then its compatible name, then a replacement by kind. If all of them fail,
// tile stays null and the registrations at the end are skipped.
void gebaeude_t::load_tile(const char* name, int index) {
    tile = hausbauer_t::find_tile(name, index);
    if (!tile && *name) {
        tile = hausbauer_t::find_tile(translator::compat_name(name), index);
    }
    if (!tile) {
        const char* station = basic_station_within(name);
        // A station word in the name rules out a house: if that station has no tile for the index,
        // no similar house is sought.
        tile = station ? hausbauer_t::find_tile(station, index) : find_similar_house(*welt, name, get_pos().z);
    }
    if (!tile) {
        dbg->warning(WHO, "description %s for building at %d,%d not found (will be removed)!", name, get_pos().x,
                     get_pos().y);
        return;
    }

    if (is_monument()) {
        hausbauer_t::mark_monument_built(get_besch());
    }
    if (is_attraction()) {
        welt->add_attraction(this);
    }
    update_sync_registration();
}

void gebaeude_t::rdwr_city(loadsave_t& file) {
    const auto& cities = welt->get_cities();
    // The city is saved as its position in the world's list, so on loading that list must already
    // be filled, in the same order.
    int32_t index = get_stadt() ? static_cast<int32_t>(cities.index_of(get_stadt())) : NO_CITY;
    file.rdwr_i32(index);
    if (file.is_loading() && index != NO_CITY && tile && get_besch()->is_city_type()) {
        set_stadt(cities.get(index));
    }
}
