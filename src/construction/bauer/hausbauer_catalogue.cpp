/*
 * Keeps the building descriptions under their names, sorts them into lists by kind, and draws
 * buildings from those lists by chance. Descriptions enter the name table one at a time;
 * alles_geladen() then distributes the table over the lists that the pickers and the menu read, so
 * it has to run before any of them. The monuments not built yet are a separate copy, filled by
 * reset_unbuilt_monuments() and thinned out by mark_monument_built(). The pickers filter a list by
 * date and other needs, enter what is left in a lottery with a weight, and draw one. The lists are
 * shared by the whole program and belong to no single map.
 */
#include "construction/bauer/hausbauer.h"

#include "besch/special_objects.h"
#include "construction/bauer/registry.h"
#include "foundation/tpl/weighted_vector_tpl.h"
#include "world/krvworld.h"

#include <array>

namespace {

using desc_list_t = std::vector<const haus_besch_t*>;
using climate_choice_t = hausbauer_t::climate_choice_t;

/// A station building of this level times its squares is as unlikely a pick as any larger one.
constexpr int STATION_WEIGHT_LIMIT = 16;

string_hashmap_tpl<haus_besch_t*> buildings_by_name;

/// By building_type_t.
std::array<desc_list_t, 3> houses;
desc_list_t city_attractions;
desc_list_t land_attractions;
desc_list_t monuments;
// A copy of `monuments` that shrinks as they are built. alles_geladen() does not refill it, so
// reset_unbuilt_monuments() has to follow.
desc_list_t unbuilt_monuments;
desc_list_t town_halls;
desc_list_t headquarters;
desc_list_t station_buildings;

const haus_besch_t* monorail_ground = nullptr;
const special_object_t<haus_besch_t> NAMED_BUILDINGS[] = {{&monorail_ground, "MonorailGround"}};

/// Collects descriptions by weight and draws one.
class lottery_t {
public:
    void enter(const haus_besch_t* desc, uint32_t weight) { tickets.append(desc, weight, GROWTH); }
    bool empty() const { return tickets.empty(); }

    /// A lone candidate wins whatever its weight, and costs no random number.
    const haus_besch_t* draw() const {
        if (tickets.get_count() <= 1) {
            return empty() ? nullptr : tickets[0];
        }
        return tickets.pick_random();
    }

private:
    static constexpr uint32_t GROWTH = 16;
    weighted_vector_tpl<const haus_besch_t*> tickets;
};

bool suits_climate(const haus_besch_t* desc, climate_choice_t climate) {
    return !climate || desc->is_allowed_climate(*climate);
}

// A building that is not introduced yet is refused in either case; `ignore_retirement` lifts only
// the later limit.
bool suits_date(const haus_besch_t* desc, uint16_t date, bool ignore_retirement) {
    return !desc->is_future(date) && (ignore_retirement || !desc->is_retired(date));
}

general_tool_t tool_kind_for(const haus_besch_t& desc) {
    switch (desc.get_subtype()) {
    case building_subtype_t::DEPOT:
        return TOOL_DEPOT;
    case building_subtype_t::HEADQUARTERS:
        return TOOL_HEADQUARTER;
    default:
        return TOOL_STATION;
    }
}

/// Null for a kind of special building that is in no list.
desc_list_t* special_list_for(building_subtype_t kind) {
    using enum building_subtype_t;
    switch (kind) {
    case CITY_ATTRACTION:
        return &city_attractions;
    case LAND_ATTRACTION:
        return &land_attractions;
    case MONUMENT:
        return &monuments;
    case TOWNHALL:
        return &town_halls;
    case HEADQUARTERS:
        return &headquarters;
    // These five kinds share one list, so its readers must still compare the subtype, as
    // pick_random_station() and fill_menu() do.
    case HARBOUR:
    case OLD_HARBOUR_BUILDING:
    case DEPOT:
    case STOP:
    case STATION_BUILDING:
        return &station_buildings;
    default:
        return nullptr;
    }
}

void sort_by_level(desc_list_t& list) {
    // The string_view makes equal levels compare by the letters of the name; bare pointers would
    // compare by address.
    std::ranges::sort(list, {}, [](const haus_besch_t* desc) {
        return std::tuple(desc->get_level(), std::string_view(desc->get_name()));
    });
}

} // namespace

bool hausbauer_t::register_besch(haus_besch_t* desc) {
    special_objects::register_besch(NAMED_BUILDINGS, desc);
    // A description of the same name is pushed out of the table but not deleted here. Its tool is
    // retired and unset before the new description gets one. The sorted lists may point to the old
    // one until alles_geladen() makes them anew.
    retire_tool_of(enter_description(buildings_by_name, desc, "hausbauer_t::register_besch()"));
    if (desc->get_icon_image() != NO_IMAGE) {
        give_tool(*desc, tool_kind_for(*desc));
    }
    desc->link_tiles();
    return true;
}

bool hausbauer_t::alles_geladen() {
    // Add-ons are read in a second pass, after which the lists are made anew.
    houses = {};
    city_attractions = land_attractions = monuments = town_halls = headquarters = station_buildings = {};

    for (const auto& [name, desc] : buildings_by_name) {
        // Type numbers below 3 are houses and serve directly as the index into `houses`; a larger
        // number is sorted by its subtype instead.
        if (const size_t type = to_underlying(desc->get_type()); type < houses.size()) {
            houses[type].push_back(desc);
        } else if (desc_list_t* const list = special_list_for(desc->get_subtype())) {
            list->push_back(desc);
        } else if (desc->get_subtype() != building_subtype_t::FACTORY && desc != monorail_ground) {
            // Factories and the monorail foundation belong to no list and pass silently. Anything
            // else that gets here is left out of the lists, though get_desc() still finds it by
            // name.
            dbg->error("hausbauer_t::alles_geladen()", "unknown subtype %i of \"%s\" ignored",
                       to_underlying(desc->get_subtype()), name);
        }
    }
    // pick_building_of_level() relies on rising levels. Names are unique in the table, so they
    // settle ties and the order does not depend on the hash table.
    std::ranges::for_each(houses, sort_by_level);
    sort_by_level(headquarters);
    sort_by_level(station_buildings);
    // The sort must be stable to keep the order by level and name among buildings with equal
    // enables.
    std::ranges::stable_sort(station_buildings, {}, &haus_besch_t::get_enables);
    special_objects::warne_ungeladene(NAMED_BUILDINGS);
    return true;
}

hausbauer_t::building_list_t hausbauer_t::get_city_list(building_type_t type) {
    // The span looks into the live vector, so it must be fetched again after another
    // alles_geladen().
    return to_underlying(type) < houses.size() ? building_list_t(houses[to_underlying(type)]) : building_list_t();
}

hausbauer_t::building_list_t hausbauer_t::get_special_list(building_subtype_t kind) {
    // Monuments are answered from the shrinking copy, not from the full list. A span of it is out
    // of date once mark_monument_built() has erased an entry.
    const desc_list_t* const list = kind == building_subtype_t::MONUMENT ? &unbuilt_monuments : special_list_for(kind);
    return list != nullptr ? building_list_t(*list) : building_list_t();
}

const haus_besch_t* hausbauer_t::get_monorail_ground() {
    return monorail_ground;
}

const haus_besch_t* hausbauer_t::get_desc(const char* name) {
    return buildings_by_name.get(name);
}

const haus_tile_besch_t* hausbauer_t::find_tile(const char* name, int index) {
    const haus_besch_t* const desc = get_desc(name);
    if (desc == nullptr || desc->get_tile_count() <= 0) {
        return nullptr;
    }
    // The conversion to unsigned keeps a negative index from leaving a negative remainder. With 6
    // tiles, index 7 gives tile 1.
    return desc->get_tile(static_cast<int>(static_cast<unsigned>(index) % desc->get_tile_count()));
}

/// A building with fewer layouts than asked for uses the one that looks the same from that side.
int hausbauer_t::normalise_layout(const haus_besch_t* desc, int layout) {
    const int layouts = desc->get_layouts();
    const bool is_square = desc->get_groesse().x == desc->get_groesse().y;
    // Each period is taken off at most once, from large to small. A square building with one
    // layout brings 7 to 3, 1 and then 0; one with two layouts stops at 1. One that is not square
    // is never turned by the last step, so a remaining 1 is rejected by get_tile() if it has a
    // single layout.
    for (const int period : {4, 2, 1}) {
        if (layout >= period && layouts <= period && (period > 1 || is_square)) {
            layout -= period;
        }
    }
    return layout;
}

const haus_tile_besch_t* hausbauer_t::get_tile(const haus_besch_t* desc, int layout, int x, int y) {
    layout = normalise_layout(desc, layout);
    const koord size = desc->get_size(layout);
    if (layout < 0 || layout >= desc->get_layouts() || x < 0 || x >= size.x || y < 0 || y >= size.y) {
        dbg->fatal("hausbauer_t::get_tile()", "invalid request for l=%d, x=%d, y=%d on building %s (l=%d, x=%d, y=%d)",
                   layout, x, y, desc->get_name(), desc->get_layouts(), desc->get_groesse().x, desc->get_groesse().y);
    }
    // Tiles are stored layout by layout, then row by row. With a size of 3 by 2, layout 1 starts
    // at tile 6, and its x=2, y=1 is (2 * 1 + 1) * 3 + 2 = 11.
    return desc->get_tile((size.y * layout + y) * size.x + x);
}

// Needs a list in rising order of level, since it stops at the first level above the one it has
// settled on. For levels 1, 3, 3, 5 and a wanted level of 2, the 1 is kept in reserve, both 3s
// enter the lottery, and the 5 ends the search.
const haus_besch_t* hausbauer_t::pick_building_of_level(building_list_t list, int level, uint16_t date,
                                                        climate_choice_t climate) {
    lottery_t candidates;
    const haus_besch_t* highest_below = nullptr;
    for (const haus_besch_t* desc : list) {
        if (desc->get_level() > level && !candidates.empty()) {
            break;
        }
        if (desc->get_chance() == 0 || !desc->is_available(date) || !suits_climate(desc, climate)) {
            continue;
        }
        if (desc->get_level() < level) {
            // Later entries overwrite earlier ones, so the last suitable house below the wanted
            // level remains. It is used without a draw.
            highest_below = desc;
        } else {
            // Raising the level to that of the first match makes the check at the top of the loop
            // stop before any higher level can join.
            level = desc->get_level();
            candidates.enter(desc, desc->get_chance());
        }
    }
    return candidates.empty() ? highest_below : candidates.draw();
}

const haus_besch_t* hausbauer_t::get_residential(int level, uint16_t date, climate_choice_t climate) {
    return pick_building_of_level(get_city_list(building_type_t::RESIDENTIAL), level, date, climate);
}

const haus_besch_t* hausbauer_t::get_commercial(int level, uint16_t date, climate_choice_t climate) {
    return pick_building_of_level(get_city_list(building_type_t::COMMERCIAL), level, date, climate);
}

const haus_besch_t* hausbauer_t::get_industrial(int level, uint16_t date, climate_choice_t climate) {
    return pick_building_of_level(get_city_list(building_type_t::INDUSTRIAL), level, date, climate);
}

const haus_besch_t* hausbauer_t::pick_random_building(building_list_t list, uint16_t date, bool ignore_retirement,
                                                      climate_choice_t climate) {
    lottery_t candidates;
    for (const haus_besch_t* desc : list) {
        // A chance of 0 keeps a building out of this draw altogether, even if it would be the lone
        // candidate.
        if (desc->get_chance() > 0 && suits_climate(desc, climate) && suits_date(desc, date, ignore_retirement)) {
            candidates.enter(desc, desc->get_chance());
        }
    }
    return candidates.draw();
}

const haus_besch_t* hausbauer_t::pick_special_building(int32_t population, building_subtype_t kind, uint16_t date,
                                                       bool ignore_retirement, climate_choice_t climate) {
    // Any kind but a town hall means an attraction here, and the population decides which: land
    // attractions for ANY_POPULATION, city attractions for a given number.
    const desc_list_t& attractions = population == ANY_POPULATION ? land_attractions : city_attractions;
    lottery_t candidates;
    for (const haus_besch_t* desc : kind == building_subtype_t::TOWNHALL ? town_halls : attractions) {
        if ((population == ANY_POPULATION || desc->get_extra_data() == population) && suits_climate(desc, climate) &&
            suits_date(desc, date, ignore_retirement)) {
            candidates.enter(desc, desc->get_chance());
        }
    }
    return candidates.draw();
}

const haus_besch_t* hausbauer_t::pick_random_station(building_subtype_t kind, waytype_t waytype, uint16_t date,
                                                     uint8_t enables) {
    lottery_t candidates;
    for (const haus_besch_t* desc : station_buildings) {
        if (desc->get_subtype() == kind && desc->get_waytype() == waytype && desc->is_available(date) &&
            (enables == 0 || (enables & desc->get_enables()) != 0)) {
            // A total level of 4 weighs 16 - 4 = 12, while 15, 16 and 40 all weigh 1, so large
            // buildings stay possible. The signed 64-bit type lets the difference go below zero
            // before it is raised to 1.
            const int64_t bulk = desc->get_total_level();
            candidates.enter(desc, static_cast<uint32_t>(std::max<int64_t>(1, STATION_WEIGHT_LIMIT - bulk)));
        }
    }
    return candidates.draw();
}

void hausbauer_t::reset_unbuilt_monuments() {
    unbuilt_monuments = monuments;
}

bool hausbauer_t::mark_monument_built(const haus_besch_t* desc) {
    // Compares pointers, so it takes the very description that is in the list. A second call for
    // the same monument answers false.
    return std::erase(unbuilt_monuments, desc) > 0;
}

void hausbauer_t::fill_menu(const karte_t* welt, tool_palette_t& palette, building_subtype_t kind, waytype_t waytype) {
    // The menu follows the order of the list: by enables, then level, then name.
    for (const haus_besch_t* desc : station_buildings) {
        if (desc->get_subtype() == kind && desc->get_waytype() == waytype && desc->get_tool() != nullptr &&
            desc->is_available(welt->get_timeline_month())) {
            palette.add_tool(desc->get_tool());
        }
    }
}
