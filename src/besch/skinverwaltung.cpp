/*
 * Sorts skins into the static pointers of skinverwaltung_t. The kind of a skin selects a table of
 * required names, and a match stores the skin in the slot listed there. What matches no required
 * name is handled by kind: menu skins are kept in a list for lookup by name, cursors and symbols
 * try a shared optional table, and the rest is accepted without being stored. Once loading is
 * done, alles_geladen() checks the same required tables.
 */
#include "besch/skinverwaltung.h"

#include "besch/special_objects.h"
#include "foundation/utils/log.h"

#include <cstring>
#include <ranges>
#include <span>
#include <vector>

namespace {

using skins = skinverwaltung_t;
using skin_slot_t = special_object_t<skin_besch_t>;

constexpr skin_slot_t MENU_SKINS[] = {
    {&skins::window_skin, "WindowSkin"},   {&skins::general_tools, "GeneralTools"},
    {&skins::simple_tools, "SimpleTools"}, {&skins::dialog_tools, "DialogeTools"},
    {&skins::bar_tools, "BarTools"},
};

// "GeneralTools" is also a menu skin, so the kind has to pick the table before names are compared.
constexpr skin_slot_t CURSOR_SKINS[] = {
    {&skins::builder_cursor, "Builder"},
    {&skins::general_cursors, "GeneralTools"},
    {&skins::marked_cursor, "Marked"},
};

constexpr skin_slot_t SYMBOL_SKINS[] = {
    {&skins::seasons, "Seasons"},
    {&skins::message_options, "MessageOptions"},
    {&skins::color_options, "ColorOptions"},
    {&skins::logo, "Logo"},
    {&skins::new_year, "NewYear"},
    {&skins::new_world, "NewWorld"},
    {&skins::flags, "Flags"},
    {&skins::message, "Message"},
    {&skins::electricity, "Electricity"},
    {&skins::in_town, "InTown"},
    {&skins::passengers, "Passagiere"},
    {&skins::mail, "Post"},
    {&skins::goods, "Waren"},
};

constexpr skin_slot_t MISC_SKINS[] = {
    {&skins::power_dest, "PowerDest"},
    {&skins::power_source, "PowerSource"},
    {&skins::construction, "Construction"},
    {&skins::sidewalk, "Sidewalk"},
};

// alles_geladen() does not look at this table, so these slots may stay null.
constexpr skin_slot_t OPTIONAL_SKINS[] = {
    {&skins::big_logo, "BigLogo"},       {&skins::mouse, "Mouse"},
    {&skins::train_stop, "TrainStop"},   {&skins::car_stop, "CarStop"},
    {&skins::ship_stop, "ShipStop"},     {&skins::bus_stop, "BusStop"},
    {&skins::air_stop, "AirStop"},       {&skins::monorail_stop, "MonorailStop"},
    {&skins::maglev_stop, "MaglevStop"}, {&skins::narrowgauge_stop, "NarrowgaugeStop"},
    {&skins::tram_stop, "TramStop"},
};

/// Menu skins that only the menu configuration knows, oldest first.
std::vector<const skin_besch_t*> extra_skins;

std::span<const skin_slot_t> required_skins(skin_kind_t kind) {
    switch (kind) {
    case skin_kind_t::MENU:
        return MENU_SKINS;
    case skin_kind_t::CURSOR:
        return CURSOR_SKINS;
    case skin_kind_t::SYMBOL:
        return SYMBOL_SKINS;
    case skin_kind_t::MISC:
        return MISC_SKINS;
    default:
        // With an empty table nothing matches on registration and nothing can be reported missing.
        return {};
    }
}

} // namespace

bool skinverwaltung_t::register_besch(skin_kind_t kind, const skin_besch_t* skin) {
    if (special_objects::register_besch(required_skins(kind), skin)) {
        return true;
    }
    switch (kind) {
    case skin_kind_t::REFERENCED:
        return true;
    case skin_kind_t::MENU:
        extra_skins.push_back(skin);
        dbg->message("skinverwaltung_t::register_besch()", "Extra object %s added.", skin->get_name());
        return true;
    case skin_kind_t::CURSOR:
    case skin_kind_t::SYMBOL:
        // An unlisted cursor or symbol gives false here, whereas unlisted menu and misc skins give
        // true.
        return special_objects::register_besch(OPTIONAL_SKINS, skin);
    case skin_kind_t::MISC:
        dbg->warning("skinverwaltung_t::register_besch()",
                     "Spurious object '%s' loaded (will not be referenced anyway)!", skin->get_name());
        return true;
    }
    return false;
}

bool skinverwaltung_t::alles_geladen(skin_kind_t kind) {
    return special_objects::alles_geladen(required_skins(kind));
}

const skin_besch_t* skinverwaltung_t::get_extra(const char* name, size_t length) {
    for (const skin_besch_t* skin : extra_skins | std::views::reverse) {
        // Only a prefix is compared: "Bar" with length 3 also finds "BarExtra". Walking backwards
        // lets a later skin win over an earlier one.
        if (std::strncmp(skin->get_name(), name, length) == 0) {
            return skin;
        }
    }
    return nullptr;
}
