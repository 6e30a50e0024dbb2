/*
 * Holds the checks and texts that several tools share. Ground lookups pass through one visibility
 * filter, so a tool can treat ground hidden by the underground view like ground that does not
 * exist. The remaining functions book and word prices, and turn a building tool's parameter text
 * into options that later decide the footprint at the cursor and the layout to build.
 */
#include "construction/tools/tool_support.h"

#include "besch/haus_besch.h"
#include "construction/tools/krvmenu.h"
#include "display/events.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "economy/square_range.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "map/boden/grund.h"
#include "map/dings/gebaeude.h"
#include "map/dings/leitung.h"
#include "map/dings/zeiger.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

namespace {

grund_t* if_visible(const karte_t* welt, const spieler_t* player, grund_t* ground) {
    return ground != nullptr && (ground->is_visible() || !is_bound_by_view(welt, player)) ? ground : nullptr;
}

/// Sea on the map, with nothing built in it.
bool is_open_water(const karte_t* welt, koord square, koord size) {
    for (const koord pos : square_range_t::of_size(square, size)) {
        const grund_t* const ground = welt->top_ground_at(pos);
        if (ground == nullptr || ground->find<gebaeude_t>() != nullptr || ground->get_depot() != nullptr) {
            return false;
        }
    }
    return welt->is_water_area(square, size);
}

} // namespace

// A null player counts as being at the screen, so calls without a player are still bound by the
// view outside a network game.
bool is_at_screen(const karte_t* welt, const spieler_t* player) {
    return player == nullptr || player == welt->get_active_player();
}

bool is_bound_by_view(const karte_t* welt, const spieler_t* player) {
    return is_at_screen(welt, player) && !umgebung_t::network_mode;
}

// With underground_level at 3 and a margin of 1, ground at height 4 is still in reach and ground
// at height 5 is cut away.
bool is_cut_away(const karte_t* welt, const spieler_t* player, const grund_t* ground, int margin) {
    return is_bound_by_view(welt, player) && ground->get_height() > grund_t::underground_level + margin;
}

grund_t* visible_surface(const karte_t* welt, const spieler_t* player, koord3d pos) {
    return if_visible(welt, player, welt->top_ground_at(pos.get_2d()));
}

grund_t* visible_ground(const karte_t* welt, const spieler_t* player, koord3d pos) {
    return if_visible(welt, player, welt->ground_at(pos));
}

// The exact height wins. The surface of the same square is the fallback, also when the ground at
// that height exists but is hidden.
grund_t* visible_ground_or_surface(const karte_t* welt, const spieler_t* player, koord3d pos) {
    grund_t* const ground = visible_ground(welt, player, pos);
    return ground != nullptr ? ground : visible_surface(welt, player, pos);
}

grund_t* get_removable_way_ground(waytype_t waytype, const spieler_t* player, const karte_t* welt, koord3d pos) {
    grund_t* const ground = visible_ground(welt, player, pos);
    if (ground == nullptr) {
        return nullptr;
    }
    // A power line has its own lookup, so it is fetched first and replaced for every other way
    // type. For a tram, a way that is found but fails is_tram() does not count.
    const ding_t* way = ground->find_power_line();
    if (waytype != waytype_t::POWERLINE) {
        const weg_t* const found = ground->get_way(waytype_on_map(waytype));
        way = found != nullptr && (waytype != waytype_t::TRAM || found->is_tram()) ? found : nullptr;
    }
    // is_removable() answers null when nothing stands against the removal. Without a player that
    // check is skipped.
    return way != nullptr && (player == nullptr || way->is_removable(player) == nullptr) ? ground : nullptr;
}

halthandle_t halt_of_square(const karte_t* welt, koord square) {
    const planquadrat_t* const tile = welt->tile_at(square);
    return tile != nullptr ? tile->get_halt() : halthandle_t();
}

bool is_view_all_underground() {
    return grund_t::underground_mode == grund_t::underground_mode_t::ALL;
}

bool is_ctrl_command(const karte_t* welt, const spieler_t* player) {
    return get_modifier_state() == MODIFIER_CONTROL && !umgebung_t::network_mode && player == welt->get_active_player();
}

void return_to_query_tool(karte_t* welt, spieler_t* player) {
    if (player != nullptr && player == welt->get_active_player()) {
        welt->set_tool(werkzeug_t::general_tools[TOOL_QUERY], player);
    }
}

void book_construction(spieler_t* player, money_t amount, koord pos) {
    // The amount is added with its sign, so a cost is passed as a negative number.
    if (player != nullptr && amount != 0) {
        player->add_to_account(amount, COST_CONSTRUCTION);
        player->show_money_text(pos, amount);
    }
}

money_t hand_over_price(const karte_t* welt, money_t upkeep) {
    return welt->scale_to_month(upkeep * haltestelle_t::HAND_OVER_MONTHS);
}

std::string price_tooltip(const char* name, money_t cost) {
    return format_text("%s, ", translator::translate(name)) + cents_to_text(-cost);
}

std::string price_and_upkeep_tooltip(const karte_t* welt, const char* name, money_t cost, money_t upkeep) {
    return price_tooltip(name, cost) + " (" + cents_to_text(welt->scale_to_month(upkeep)) + ")";
}

std::string whole_price_tooltip(const karte_t* welt, const char* name, money_t price, money_t upkeep) {
    // Upkeep is scaled before the division, so cents are cut off the final figure only. At 100
    // cents to the unit, a price of 50099 reads 500$.
    return format_text("%s, %ld$ (%ld$)", translator::translate(name), price / CENTS_PER_UNIT,
                       welt->scale_to_month(upkeep) / CENTS_PER_UNIT);
}

std::string speed_suffix(waytype_t waytype, int32_t speed) {
    return waytype != waytype_t::POWERLINE ? format_text(", %dkm/h", speed) : std::string();
}

std::optional<placement_parameter_t> placement_parameter_t::parse(std::string_view text) {
    // Layouts above 9 carry on from '9' in the character set.
    constexpr int MAX_ROTATION = 15;
    // The last rotation character is '?', which is '0' + 15. So "1:abc" ignores climates, asks for
    // rotation 10 and leaves "abc", while "0#" respects climates, leaves the rotation open and has
    // an empty rest. A first character other than '1' means false, not an error.
    if (text.size() < 2 || (text[1] != '#' && (text[1] < '0' || text[1] > '0' + MAX_ROTATION))) {
        return std::nullopt;
    }
    return placement_parameter_t{text[0] == '1', text[1] == '#' ? std::nullopt : std::optional(text[1] - '0'),
                                 std::string(text.substr(2))};
}

void placement_parameter_t::mark_footprint(karte_t* welt, const spieler_t* player, const haus_besch_t* building) const {
    if (is_at_screen(welt, player)) {
        welt->get_cursor()->set_area(building->get_size(rotation.value_or(0) % building->get_layouts()), false);
    }
}

std::optional<int> placement_parameter_t::find_layout(const karte_t* welt, koord square, const haus_besch_t* building,
                                                      int free_choice, bool on_water) const {
    const auto climates = ignore_climates ? ALL_CLIMATES : building->get_allowed_climates();
    const auto fits = [&](int layout) {
        const koord size = building->get_size(layout);
        return on_water ? is_open_water(welt, square, size) : welt->is_area_buildable(square, size.x, size.y, climates);
    };
    const int layouts = building->get_layouts();
    // The modulo brings a non-negative number into range: with 4 layouts, a rotation of 5 means
    // layout 1 and a free choice of 7 means layout 3.
    const int layout = rotation.value_or(free_choice) % layouts;
    if (fits(layout)) {
        return layout;
    }
    // Only a free rotation may turn to the neighbour; a fixed one that does not fit gives none.
    // From layout 3 of 4 the next is 0, and no further layout is tried.
    const int turned = (layout + 1) % layouts;
    return !rotation && fits(turned) ? std::optional(turned) : std::nullopt;
}
