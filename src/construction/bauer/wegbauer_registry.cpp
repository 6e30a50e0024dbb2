/*
 * Keeps the table of way descriptions by name and answers which way fits a waytype, speed, system
 * type and date. register_besch() fills the table; alles_geladen() then picks a default out of it
 * for each row of a fixed list, so it must run after the registrations, and get_default_desc()
 * answers null until it has. Lookups, menus and the monthly news read the same table, and the
 * pointers handed out refer to the registered descriptions themselves.
 */
#include "construction/bauer/wegbauer.h"

#include "construction/bauer/registry.h"
#include "foundation/dataobj/translator.h"
#include "map/boden/wege/weg.h"
#include "world/krvworld.h"

#include <optional>

namespace {

constexpr uint16_t WAY_NEWS_COLOUR = 76;

string_hashmap_tpl<weg_besch_t*> ways_by_name;

struct way_wish_t {
    uint32_t speed;
    system_type_t system_type = system_type_t::NORMAL;
};

struct default_way_t {
    waytype_t waytype;
    way_wish_t first_choice;
    std::optional<way_wish_t> fallback = std::nullopt;
    const weg_besch_t* chosen = nullptr;
};

default_way_t default_ways[] = {
    {waytype_t::ROAD, {50}, way_wish_t{1}},
    {waytype_t::TRACK, {80}, way_wish_t{1}},
    {waytype_t::MONORAIL, {1}, way_wish_t{1, system_type_t::ELEVATED}},
    {waytype_t::MAGLEV, {1}},
    {waytype_t::NARROWGAUGE, {1}},
    {waytype_t::WATER, {1}, way_wish_t{0, system_type_t::ANY}},
    {waytype_t::AIR, {1}},
    {waytype_t::POWERLINE, {1}},
};

// Tram tracks are described as TRACK with system type TRAM, so a wish for TRAM looks for that and
// ignores the system_type argument.
bool is_of_kind(const weg_besch_t& desc, waytype_t waytype, system_type_t system_type) {
    if (waytype == waytype_t::TRAM && desc.get_waytype() == waytype_t::TRACK) {
        return desc.get_system_type() == system_type_t::TRAM;
    }
    return desc.get_waytype() == waytype &&
           (system_type == system_type_t::ANY || desc.get_system_type() == system_type);
}

// Prefers the fastest way up to the speed, and failing that the slowest above it. For speed 80 a
// best of 120 gives way to 100, that to 60, and that to 80; a tie keeps the earlier one.
bool is_nearer_to_speed(const weg_besch_t& desc, const weg_besch_t& best, int64_t speed) {
    if (best.get_topspeed() > speed) {
        return desc.get_topspeed() < best.get_topspeed();
    }
    return best.get_topspeed() < desc.get_topspeed() && desc.get_topspeed() <= speed;
}

void announce(karte_t* welt, const char* text, const weg_besch_t& desc) {
    welt->get_news().post_message(message_t::NEWS_VEHICLE,
                                  translator::format(text, translator::translate(desc.get_name())), koord::invalid,
                                  WAY_NEWS_COLOUR, desc.get_image_nr(RIBI_NORTH_SOUTH, false));
}

} // namespace

bool wegbauer_t::register_besch(weg_besch_t* desc) {
    retire_tool_of(enter_description(ways_by_name, desc, "wegbauer_t::register_besch()"));
    if (desc->get_icon_image() != NO_IMAGE) {
        give_tool(*desc, TOOL_WAY);
    }
    return true;
}

bool wegbauer_t::alles_geladen() {
    for (default_way_t& way : default_ways) {
        way.chosen = find_way_desc(way.waytype, way.first_choice.speed, 0, way.first_choice.system_type);
        // The monorail row, for example, takes an elevated one where no normal one exists.
        if (way.chosen == nullptr && way.fallback) {
            way.chosen = find_way_desc(way.waytype, way.fallback->speed, 0, way.fallback->system_type);
        }
    }
    return true;
}

const weg_besch_t* wegbauer_t::get_default_desc(waytype_t waytype) {
    for (const default_way_t& way : default_ways) {
        if (way.waytype == waytype_on_map(waytype)) {
            return way.chosen;
        }
    }
    return nullptr;
}

const weg_besch_t* wegbauer_t::find_way_desc(waytype_t waytype, uint32_t speed, uint16_t date,
                                             system_type_t system_type) {
    const weg_besch_t* best = nullptr;
    for (const auto& [name, desc] : ways_by_name) {
        if (desc->get_icon_image() == NO_IMAGE || !is_of_kind(*desc, waytype, system_type)) {
            continue;
        }
        const bool available = desc->is_available(date);
        // Being available outranks speed, so speed only decides between two ways that are both
        // available or both not. If none is available at the date, an unavailable one is still
        // returned; null means that no way of this kind has an icon.
        if (best == nullptr ||
            (available == best->is_available(date) ? is_nearer_to_speed(*desc, *best, speed) : available)) {
            best = desc;
        }
    }
    return best;
}

const weg_besch_t* wegbauer_t::get_desc(const char* name, uint16_t date) {
    const weg_besch_t* const desc = ways_by_name.get(name);
    return desc != nullptr && desc->is_available(date) ? desc : nullptr;
}

// Looks at intro dates alone: roads without an icon or no longer available count too.
const weg_besch_t* wegbauer_t::get_earliest_road() {
    const weg_besch_t* earliest = nullptr;
    for (const auto& [name, desc] : ways_by_name) {
        if (desc->get_waytype() == waytype_t::ROAD &&
            (earliest == nullptr || desc->get_intro_date() < earliest->get_intro_date())) {
            earliest = desc;
        }
    }
    return earliest;
}

void wegbauer_t::fill_menu(const karte_t* welt, tool_palette_t& palette, waytype_t waytype, system_type_t system_type) {
    fill_palette(palette, ways_by_name, welt->get_timeline_month(), [=](const weg_besch_t& desc) {
        return desc.get_waytype() == waytype && desc.get_system_type() == system_type;
    });
}

void wegbauer_t::new_month(karte_t* welt) {
    const uint16_t month = welt->get_timeline_month();
    if (month == 0) {
        return;
    }
    for (const auto& [name, desc] : ways_by_name) {
        // Both dates are compared for equality, so a month for which this is not called loses its
        // news.
        if (desc->get_intro_date() == month) {
            announce(welt, "way %s now available:\n", *desc);
        }
        if (desc->get_retire_date() == month) {
            announce(welt, "way %s cannot longer used:\n", *desc);
        }
    }
}
