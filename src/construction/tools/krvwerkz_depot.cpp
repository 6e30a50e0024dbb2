// The tools that build depots and the headquarters.

#include "construction/tools/krvwerkz.h"

#include "besch/weg_besch.h"
#include "construction/bauer/hausbauer.h"
#include "construction/bauer/station_layout.h"
#include "construction/refusals.h"
#include "construction/tools/tool_support.h"
#include "economy/krvcity.h"
#include "economy/player/spieler.h"
#include "economy/square_range.h"
#include "map/boden/grund.h"
#include "map/dings/gebaeude.h"
#include "world/krvworld.h"

#include <algorithm>

namespace {

// Shared by both refusals in place_depot(), so that they read the same to the player.
constexpr const char* NO_PLACE_FOR_DEPOT = "Cannot built depot here!";

// Ties a way type to the text and price of its depot. The cost is a pointer to a member, so a row
// names the setting to read and not an amount; the price always comes from the settings of the
// world at hand.
struct depot_offer_t {
    waytype_t waytype;
    const char* tooltip;
    money_t einstellungen_t::*cost;
};

// Track, monorail, maglev, tram and narrow gauge share the rail price. A depot whose way type has
// no row here gets an empty tooltip, and building it ends in the fatal error in
// wkz_depot_t::work().
constexpr depot_offer_t DEPOT_OFFERS[] = {
    {waytype_t::ROAD, "Build road depot", &einstellungen_t::cost_depot_road},
    {waytype_t::TRACK, "Build train depot", &einstellungen_t::cost_depot_rail},
    {waytype_t::WATER, "Build ship depot", &einstellungen_t::cost_depot_ship},
    {waytype_t::MONORAIL, "Build monorail depot", &einstellungen_t::cost_depot_rail},
    {waytype_t::MAGLEV, "Build maglev depot", &einstellungen_t::cost_depot_rail},
    {waytype_t::TRAM, "Build tram depot", &einstellungen_t::cost_depot_rail},
    {waytype_t::NARROWGAUGE, "Build narrowgauge depot", &einstellungen_t::cost_depot_rail},
    {waytype_t::AIR, "Build air depot", &einstellungen_t::cost_depot_air},
};

// The search compares way types only and stops at the first match, so a second row for the same
// way type would have no effect.
const depot_offer_t* find_offer(const haus_besch_t* desc) {
    const auto offer = std::ranges::find(DEPOT_OFFERS, desc->get_waytype(), &depot_offer_t::waytype);
    return offer != std::end(DEPOT_OFFERS) ? offer : nullptr;
}

// A building that has the right name but is no depot counts as not found. The tool looks its
// parameter up anew on each call and keeps no pointer to the description.
const haus_besch_t* find_depot_desc(const std::string& name) {
    const haus_besch_t* const desc = hausbauer_t::get_desc(name.c_str());
    return desc != nullptr && desc->get_subtype() == building_subtype_t::DEPOT ? desc : nullptr;
}

// Gives null if there is no ground, no building, a building of another kind or the headquarters of
// another player, so callers need only one test.
gebaeude_t* headquarters_tile_at(const karte_t* welt, koord square, const spieler_t* player) {
    const grund_t* const ground = welt->top_ground_at(square);
    gebaeude_t* const building = ground != nullptr ? ground->find<gebaeude_t>() : nullptr;
    return building != nullptr && building->is_headquarters() && building->get_owner() == player ? building : nullptr;
}

/// As karte_t::is_area_buildable(), but the player's old headquarters, which is about to go, counts as free land.
bool has_room_for_headquarters(const karte_t* welt, const spieler_t* player, koord origin, koord size,
                               climate_bits_t climates) {
    // The tile is used without a null test, so this may only be called where there is ground. That
    // is why the condition below looks at is_free first.
    const auto top_of = [welt](koord square) { return welt->top_ground_at(square)->get_top_height(); };
    // Squares are judged one at a time because the new site may overlap the old headquarters in
    // part. Under the old building the climate must still fit; elsewhere the usual test decides.
    // All tops must be level with the origin: with the origin at 3, a single square at 4 refuses
    // the site.
    for (const koord square : square_range_t::of_size(origin, size)) {
        const bool is_free = headquarters_tile_at(welt, square, player) != nullptr
                                 ? (climates & climate_bit(welt->get_climate(top_of(square)))) != 0
                                 : welt->is_area_buildable(square, 1, 1, climates);
        if (!is_free || top_of(square) != top_of(origin)) {
            return false;
        }
    }
    return true;
}

std::optional<int> headquarters_layout(const karte_t* welt, const spieler_t* player, koord origin,
                                       const haus_besch_t* desc) {
    // At most layouts 0 and 1 are tried, and the first that fits wins. The size is asked for each
    // layout, as it can change when the building is turned.
    for (int layout = 0; layout < std::min<int>(2, desc->get_layouts()); ++layout) {
        if (has_room_for_headquarters(welt, player, origin, desc->get_size(layout), desc->get_allowed_climates())) {
            return layout;
        }
    }
    return std::nullopt;
}

} // namespace

// The public player sees no icon, in line with init() and work(), which turn that player away.
// Without a player the icon is shown.
image_id_t wkz_depot_t::icon_for_player(const spieler_t* player) const {
    return player != nullptr && player->is_public() ? NO_IMAGE : icon;
}

std::string wkz_depot_t::tooltip_text(const spieler_t* player) const {
    const haus_besch_t* const desc = find_depot_desc(parameter);
    const depot_offer_t* const offer = desc != nullptr ? find_offer(desc) : nullptr;
    if (offer == nullptr) {
        return {};
    }
    const einstellungen_t& settings = player->get_welt()->get_settings();
    // The arrow binds more tightly than the member pointer, so this reads the setting that the
    // offer names. The upkeep is converted to money_t before multiplying, so the product is formed
    // in that type.
    return price_and_upkeep_tooltip(player->get_welt(), offer->tooltip, settings.*offer->cost,
                                    money_t{settings.maintenance_building} * desc->get_level());
}

bool wkz_depot_t::init(karte_t*, spieler_t* player) {
    const haus_besch_t* const desc = find_depot_desc(parameter);
    if (desc == nullptr || player->is_public()) {
        return false;
    }
    cursor = desc->get_cursor_image();
    return true;
}

// The tests from init() are repeated, so a click does not depend on the tool having been selected
// first. place_depot() then does the building and booking, and only a monorail depot needs more
// afterwards.
const char* wkz_depot_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    const haus_besch_t* const desc = find_depot_desc(parameter);
    if (desc == nullptr || player->is_public() || !welt->ist_in_kartengrenzen(pos.get_2d())) {
        return refusal::SILENT;
    }
    const depot_offer_t* const offer = find_offer(desc);
    if (offer == nullptr) {
        // Reached when a depot's way type is absent from DEPOT_OFFERS. The call must not return,
        // because the offer is used right after it.
        dbg->fatal("wkz_depot()", "called with unknown besch %s", desc->get_name());
    }
    const money_t price = welt->get_settings().*offer->cost;
    // The map is searched for the way type from waytype_on_map(), while the offer keeps its own,
    // which the monorail test below needs.
    if (const char* const error = place_depot(welt, player, pos, desc, waytype_on_map(offer->waytype), price)) {
        return error;
    }

    // A depot on an elevated monorail gets a base to stand on.
    const grund_t* const surface = welt->top_ground_at(pos.get_2d());
    // The base is only for a depot that hangs above natural, flat land, for example one at height
    // 2 over land at height 1. At equal height there is no gap to fill.
    if (offer->waytype == waytype_t::MONORAIL && surface->is_natural() && surface->get_slope() == SLOPE_FLAT &&
        surface->get_height() < pos.z && hausbauer_t::get_monorail_ground() != nullptr) {
        hausbauer_t::build(welt, player, surface->get_pos(), 0, hausbauer_t::get_monorail_ground());
    }
    return nullptr;
}

const char* wkz_depot_t::place_depot(karte_t* welt, spieler_t* player, koord3d pos, const haus_besch_t* desc,
                                     waytype_t waytype, money_t price) const {
    const grund_t* ground = welt->top_ground_at(pos.get_2d());
    // Open water needs no way for a ship depot, so the surface itself is used. In all other cases,
    // including a water way on land, the tile must carry a way the player may remove.
    if (waytype != waytype_t::WATER || !ground->is_water()) {
        ground = get_removable_way_ground(waytype, player, welt, pos);
    }
    // Null must be ruled out first. For air, the way itself is also examined, and only one of the
    // normal system type will do.
    if (ground == nullptr || ground->has_two_ways() ||
        (waytype == waytype_t::AIR &&
         ground->get_way(waytype)->get_besch()->get_system_type() != system_type_t::NORMAL)) {
        return NO_PLACE_FOR_DEPOT;
    }
    if (const char* const error = ground->check_all_removable(player)) {
        return error;
    }
    // Open water has no way to take a direction from, so south stands in and gives a fixed layout.
    // Elsewhere the way must end on this tile, or there is no layout and the depot is refused.
    const std::optional<int> layout =
        layout_of_dead_end(ground->is_water() ? RIBI_SOUTH : ground->get_way_ribi_unmasked(waytype));
    if (ground->is_halt() || ground->get_depot() != nullptr || !layout || ground->get_way_slope() != SLOPE_FLAT) {
        return NO_PLACE_FOR_DEPOT;
    }

    // Everything that can refuse lies above this line. After a success the query tool takes over,
    // so another depot means choosing this tool again.
    hausbauer_t::neues_gebaeude(welt, player, ground->get_pos(), *layout, desc);
    book_construction(player, price, pos.get_2d());
    return_to_query_tool(welt, player);
    play_sound_effect(success_sound);
    return nullptr;
}

// The extra data of a headquarters is the level a player must have to build it: level 0 finds the
// first one. Null means that there is nothing further to build. The result is the list's element,
// not an iterator, so it outlives the local list.
const haus_besch_t* wkz_headquarter_t::headquarter_description_for(const spieler_t* player) {
    const auto list = hausbauer_t::get_special_list(building_subtype_t::HEADQUARTERS);
    const auto desc = std::ranges::find(list, player->get_hq_level(), &haus_besch_t::get_extra_data);
    return desc != list.end() ? *desc : nullptr;
}

std::string wkz_headquarter_t::tooltip_text(const spieler_t* player) const {
    const haus_besch_t* const desc = headquarter_description_for(player);
    if (desc == nullptr) {
        return {};
    }
    const einstellungen_t& settings = player->get_welt()->get_settings();
    return price_and_upkeep_tooltip(player->get_welt(), player->get_hq_level() == 0 ? "build HQ" : "upgrade HQ",
                                    settings.cost_multiply_headquarter * desc->get_total_level(),
                                    settings.maintenance_building * desc->get_total_level());
}

bool wkz_headquarter_t::init(karte_t*, spieler_t* player) {
    return headquarter_description_for(player) != nullptr;
}

const char* wkz_headquarter_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    const haus_besch_t* const desc = headquarter_description_for(player);
    if (desc == nullptr) {
        dbg->message("wkz_headquarter()", "Already at maximum level!");
        return refusal::SILENT;
    }
    const money_t price = welt->get_settings().cost_multiply_headquarter * desc->get_total_level();
    // Prices are negative, hence the sign: a price of -5000 is refused with 4000 in cash but
    // accepted with exactly 5000.
    if (-price > player->get_cash()) {
        return "Not enough money!";
    }
    if (visible_surface(welt, player, pos) == nullptr) {
        return refusal::SILENT;
    }
    const koord square = pos.get_2d();
    // The site is settled while the old headquarters still stands, so a refusal does not cost the
    // player the old building.
    const std::optional<int> layout = headquarters_layout(welt, player, square, desc);
    if (!layout) {
        return refusal::UNSUITABLE_GROUND;
    }

    // The old building has to go first, as the new one may cover its squares. A player without a
    // headquarters yields null here and nothing is removed.
    if (gebaeude_t* const old_building = headquarters_tile_at(welt, player->get_hq_pos(), player)) {
        hausbauer_t::remove(welt, player, old_building);
    }
    const gebaeude_t* const building =
        hausbauer_t::build(welt, player, welt->top_ground_at(square)->get_pos(), *layout, desc);
    if (stadt_t* const city = welt->find_nearest_city(square)) {
        city->add_gebaeude_to_stadt(building);
    }
    // Storing the extra data plus one makes the next lookup find the following stage: after
    // building the one with 0, the level is 1 and the one with 1 is offered.
    player->set_headquarter(desc->get_extra_data() + 1, square);
    book_construction(player, price, square);
    return_to_query_tool(welt, player);
    return nullptr;
}
