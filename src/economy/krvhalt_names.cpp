/*
 * Finds a name for a new stop and keeps the register that says which halt holds which name.
 * make_unique_name tries factories, landmarks and areas around the nearest city, then numbers, and
 * takes the first name that no living halt holds. That search reserves nothing: set_name enters
 * the name when it writes the text on the ground of the halt's first tile. After loading,
 * adopt_saved_name fills the register from the texts found there. Register and ground text must
 * therefore change together.
 */
#include <array>
#include <string_view>

#include "besch/haus_besch.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/log.h"
#include "map/boden/grund.h"
#include "map/dings/gebaeude.h"
#include "map/dings/label.h"
#include "world/krvworld.h"

// An entry may outlive its halt. is_name_taken treats a handle that is no longer bound as free,
// and the next halt to get the name overwrites the entry.
std::unordered_map<std::string, halthandle_t> haltestelle_t::all_names;

namespace {

/// The squares searched for a landmark, nearest first.
constexpr std::array<koord, 24> NEIGHBOURHOOD{
    {{0, -1}, {1, 0},  {0, 1}, {-1, 0}, {1, -1}, {1, 1},  {-1, 1},  {-1, -1}, {0, -2}, {2, 0}, {0, 2},  {-2, 0},
     {1, -2}, {2, -1}, {2, 1}, {1, 2},  {-1, 2}, {-2, 1}, {-2, -1}, {-1, -2}, {2, -2}, {2, 2}, {-2, 2}, {-2, -2}}};

// Both run clockwise, so that a turn of the map is one step in them.
constexpr std::array<const char*, 4> DIAGONAL_WORDS{"nordwest", "nordost", "suedost", "suedwest"};
constexpr std::array<const char*, 4> STRAIGHT_WORDS{"nord", "ost", "sued", "west"};
// The values are indices into the two word tables, so their order must stay that of the tables.
enum diagonal_t { NORTH_WEST, NORTH_EAST, SOUTH_EAST, SOUTH_WEST };
enum straight_t { NORTH, EAST, SOUTH, WEST };

/// The first character of an area key counts its variants.
constexpr std::string_view AREA_VARIANTS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

constexpr int CITY_MARGIN = 2;
constexpr int SUBURB_WIDTH = 6;
constexpr int FAR_FACTORY_DISTANCE = 999;
constexpr int MAX_STOP_NUMBER = 65535;

int count_text_conversions(std::string_view format) {
    int count = 0;
    for (size_t at = format.find("%s"); at != std::string_view::npos; at = format.find("%s", at + 1)) {
        ++count;
    }
    return count;
}

/// Empty for a building that nobody would name a stop after.
std::string landmark_name(const gebaeude_t& building) {
    switch (building.get_besch()->get_subtype()) {
    case building_subtype_t::MONUMENT:
        return translator::translate(building.get_name());
    case building_subtype_t::TOWNHALL:
    case building_subtype_t::CITY_ATTRACTION:
    case building_subtype_t::LAND_ATTRACTION:
        return single_line_text(translator::translate(building.get_besch()->get_name()));
    default:
        return {};
    }
}

/// Makes up names for one new stop near one city. Each way of naming answers the first name that is free, if any.
class halt_namer_t {
public:
    using name_t = std::optional<std::string>;

    // low and high are the city's corners moved outwards by two squares; the tests for inside,
    // suburb and direction start from this widened rectangle. The namer keeps the pointers and the
    // city reference it is given and must not outlive them.
    halt_namer_t(const karte_t* welt, const stadt_t& city, const char* stop_type, koord pos)
        : welt(welt), city(city), stop_type(stop_type), pos(pos),
          low(city.get_top_left() - koord(CITY_MARGIN, CITY_MARGIN)),
          high(city.get_bottom_right() + koord(CITY_MARGIN, CITY_MARGIN)) {}

    name_t after_factory(halthandle_t halt) const;
    name_t after_landmark() const;
    name_t after_area() const;
    name_t by_number() const;

private:
    static name_t if_free(std::string name) {
        return haltestelle_t::is_name_taken(name) ? name_t() : name_t(std::move(name));
    }

    // The borders themselves are outside. With low.x at 10 and no margin, column 11 is inside and
    // 10 is not; with a margin of 6, column 5 is inside and 4 is not.
    bool is_within(int margin) const {
        return pos.x > low.x - margin && pos.x < high.x + margin && pos.y > low.y - margin && pos.y < high.y + margin;
    }
    bool is_inside() const { return is_within(0); }

    name_t after_building(std::string_view building) const {
        return if_free(translator::format("%s building %s %s", city.get_name(), building, stop_type));
    }
    slist_tpl<const fabrik_t*> candidate_factories(halthandle_t halt) const;
    const char* direction_key() const;
    name_t from_area_variants(std::string key) const;

    const karte_t* welt;
    const stadt_t& city;
    const char* stop_type;
    koord pos;
    koord low;
    koord high;
};

// An existing halt offers its own factory list. With an unbound handle, the squares around the
// position are searched instead.
slist_tpl<const fabrik_t*> halt_namer_t::candidate_factories(halthandle_t halt) const {
    slist_tpl<const fabrik_t*> factories;
    if (halt.is_bound()) {
        for (const fabrik_t* factory : halt->get_fab_list()) {
            if (koord::manhattan_distance(factory->get_pos().get_2d(), pos) < FAR_FACTORY_DISTANCE) {
                factories.insert(factory);
            } else {
                factories.append(factory);
            }
        }
        return factories;
    }
    for (const koord offset : NEIGHBOURHOOD) {
        const fabrik_t* factory = fabrik_t::get_fab(welt, pos + offset);
        // A factory can cover several of the searched squares, so one already found is passed
        // over.
        if (factory != nullptr && !factories.contains(factory)) {
            factories.append(factory);
        }
    }
    return factories;
}

halt_namer_t::name_t halt_namer_t::after_factory(halthandle_t halt) const {
    for (const fabrik_t* factory : candidate_factories(halt)) {
        if (name_t name = after_building(factory->get_name())) {
            return name;
        }
    }
    return {};
}

halt_namer_t::name_t halt_namer_t::after_landmark() const {
    for (const koord offset : NEIGHBOURHOOD) {
        const grund_t* gr = welt->top_ground_at(pos + offset);
        if (gr == nullptr || gr->get_typ() != grund_t::typ::FOUNDATION) {
            continue;
        }
        const gebaeude_t* building = gr->find<gebaeude_t>();
        const std::string landmark = building != nullptr ? landmark_name(*building) : "";
        // An empty landmark must not reach after_building, which would make a free name with a gap
        // in it.
        if (name_t name = landmark.empty() ? name_t() : after_building(landmark)) {
            return name;
        }
    }
    return {};
}

const char* halt_namer_t::direction_key() const {
    // North stays where it was when the map was made.
    const auto word = [turns = welt->get_settings().map_turns](const auto& words, unsigned index) {
        // The subtraction may wrap below zero, which does no harm because four divides the range
        // of unsigned numbers. After one turn, NORTH (0) gives 4294967295 % 4 = 3, the word
        // "west".
        return words[(index - turns) % words.size()];
    };
    const auto across = [&](diagonal_t western, straight_t middle, diagonal_t eastern) {
        return pos.x < low.x     ? word(DIAGONAL_WORDS, western)
               : pos.x <= high.x ? word(STRAIGHT_WORDS, middle)
                                 : word(DIAGONAL_WORDS, eastern);
    };
    // Inside the city, the outer thirds count as north and south.
    if (pos.y < low.y || (is_inside() && 3 * pos.y < high.y + 2 * low.y)) {
        return across(NORTH_WEST, NORTH, NORTH_EAST);
    }
    // Thirds are compared without dividing. With low.y 10 and high.y 40, a stop inside the city
    // counts as north when 3 * y < 60, so up to row 19, and as south when 3 * y > 90, so from row
    // 31.
    if (pos.y > high.y || (is_inside() && 3 * pos.y > low.y + 2 * high.y)) {
        return across(SOUTH_WEST, SOUTH, SOUTH_EAST);
    }
    // In the middle band the city's own position divides east from west; a stop in the same column
    // counts as west.
    return word(STRAIGHT_WORDS, pos.x > city.get_pos().x ? EAST : WEST);
}

// Takes the key by value because its first character is overwritten with each variant; the key
// must not be empty.
halt_namer_t::name_t halt_namer_t::from_area_variants(std::string key) const {
    const char* direction = translator::translate(direction_key());
    for (const char variant : AREA_VARIANTS) {
        key.front() = variant;
        const char* pattern = translator::translate(key.c_str());
        // A key without a translation comes back as its own text, so this variant does not exist.
        // The contents are compared, not the addresses, since key is a std::string.
        if (pattern == key) {
            continue;
        }
        // A pattern may leave out the direction. The arguments must fit its conversions, or the
        // stop type would land in the wrong place.
        const bool with_direction = count_text_conversions(pattern) == 3;
        if (name_t name =
                if_free(with_direction ? translator::format(key.c_str(), city.get_name(), direction, stop_type)
                                       : translator::format(key.c_str(), city.get_name(), stop_type))) {
            return name;
        }
    }
    return {};
}

// A stop inside the city tries the center keys and then the suburb keys. One outside but within
// the suburb tries suburb and then extern, and one farther out tries extern alone.
halt_namer_t::name_t halt_namer_t::after_area() const {
    name_t name;
    if (is_inside()) {
        name = from_area_variants("0center");
    }
    if (!name && is_within(SUBURB_WIDTH)) {
        name = from_area_variants("0suburb");
    }
    if (!name && !is_inside()) {
        name = from_area_variants("0extern");
    }
    return name;
}

halt_namer_t::name_t halt_namer_t::by_number() const {
    const char* key = is_inside() ? "%s city %d %s" : "%s land %d %s";
    for (int number = 1; number <= MAX_STOP_NUMBER; ++number) {
        if (name_t name = if_free(translator::format(key, city.get_name(), number, stop_type))) {
            return name;
        }
    }
    dbg->error("haltestelle_t::make_unique_name()", "no free name near %s", pos.to_text());
    return {};
}

} // namespace

// The result may be the ground's own text and not a copy, so do not hold it across a call of
// set_name.
const char* haltestelle_t::get_name() const {
    if (!has_tiles()) {
        return "Unnamed";
    }
    // An empty text, as that of a marker not yet written, is saved as none and must read the same before and after.
    const char* text = tiles.front().grund->get_text();
    return text != nullptr && *text != '\0' ? text : "Unknown";
}

// The old entry leaves the register before the new name is tested, so a halt that is given its
// present name again finds it free.
void haltestelle_t::set_name(const char* name) {
    if (!has_tiles()) {
        return;
    }
    // `name` may be the very text that is about to be replaced.
    const std::string new_name = name != nullptr ? name : "";
    grund_t* gr = tiles.front().grund;
    if (const char* old_name = gr->get_text()) {
        const auto entry = all_names.find(old_name);
        // Halts from a saved game may share a text, and then one of them owns the entry. Renaming
        // another must not take it away.
        if (entry != all_names.end() && entry->second == self) {
            all_names.erase(entry);
        }
    }
    // A marker keeps its own text.
    if (gr->find<label_t>() != nullptr) {
        return;
    }
    gr->set_text(name != nullptr ? new_name.c_str() : nullptr);
    // A name held by another living halt is still written on the ground, but the entry stays with
    // its first owner.
    if (name != nullptr && !is_name_taken(new_name)) {
        all_names[new_name] = self;
    }
}

bool haltestelle_t::is_name_taken(const std::string& name) {
    const auto entry = all_names.find(name);
    return entry != all_names.end() && entry->second.is_bound();
}

void haltestelle_t::adopt_saved_name() {
    if (!has_tiles()) {
        return;
    }
    if (const char* text = tiles.front().grund->get_text()) {
        if (!is_name_taken(text)) {
            all_names[text] = self;
        }
        return;
    }
    // Old games kept the name on the surface, also for a halt above or below it.
    grund_t* surface = welt->top_ground_at(init_pos);
    // Copied because the next line clears the text it came from. The clearing must come before
    // set_name, as the surface can be the very ground that gets the name.
    const std::string name = surface->get_text() != nullptr ? surface->get_text() : "Unknown";
    surface->set_text(nullptr);
    set_name(name.c_str());
}

std::string haltestelle_t::make_unique_name(karte_t* world, halthandle_t halt, const char* stop_type, koord pos) {
    const char* type_text = translator::translate(stop_type);
    const stadt_t* city = world->find_nearest_city(pos);
    if (city == nullptr) {
        const spieler_t* player = halt.is_bound() ? halt->owner : world->get_active_player();
        return translator::format("land stop %i %s", player != nullptr ? player->get_halts_registered() : 0, type_text);
    }

    const halt_namer_t namer(world, *city, type_text, pos);
    halt_namer_t::name_t name;
    // With numbered stations the descriptive names are left out. Otherwise a way of naming is
    // tried only while those before it have found nothing free.
    if (!world->get_settings().numbered_stations) {
        name = namer.after_factory(halt);
        name = name ? name : namer.after_landmark();
        name = name ? name : namer.after_area();
    }
    name = name ? name : namer.by_number();
    return name.value_or("Unnamed");
}
