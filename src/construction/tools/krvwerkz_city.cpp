// The tools that found and change cities and their buildings.

#include "construction/tools/krvwerkz.h"

#include "construction/bauer/hausbauer.h"
#include "construction/refusals.h"
#include "construction/tools/tool_support.h"
#include "economy/krvcity.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/random.h"
#include "gui/windows.h"
#include "map/boden/grund.h"
#include "map/dings/gebaeude.h"
#include "transport/vehicle/stadtauto.h"
#include "world/krvworld.h"

namespace {

/// A founded city starts at a tenth of a slightly small city of a new map.
int32_t founding_citizens(const einstellungen_t& settings) {
    // The product is cut to a whole number before the division, which cuts again: a mean of 1600
    // gives 1440 and then 144 citizens, while a mean of 11 gives 9 and then 0.
    return static_cast<int32_t>(settings.mean_citizen_count * 0.9) / 10;
}

// Only buildings that suit the current month and the climate at this height are candidates. There
// may be none, so the caller has to test for null.
const haus_besch_t* random_attraction(const karte_t* welt, int height) {
    return hausbauer_t::pick_random_building(hausbauer_t::get_special_list(building_subtype_t::LAND_ATTRACTION),
                                             welt->get_timeline_month(), false, welt->get_climate(height));
}

/// Factories, stops and depots have tools of their own, which also make what stands behind the building.
bool stands_by_itself(const haus_besch_t* desc) {
    return desc->get_subtype() != building_subtype_t::FACTORY && !desc->is_station_or_depot();
}

} // namespace

std::string wkz_add_city_t::tooltip_text(const spieler_t* player) const {
    return price_tooltip("Found new city", player->get_welt()->get_settings().cost_found_city);
}

// All tests come before the first change, so a refused click leaves both map and account as they
// were. As with the other tools here, nullptr means success and any other value is the refusal.
const char* wkz_add_city_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    const grund_t* const ground = visible_surface(welt, player, pos);
    if (ground == nullptr) {
        return refusal::SILENT;
    }
    // The town hall picked here is not kept. The call only finds out whether one exists for this
    // month and climate, as no city may be founded without one.
    if (ground->get_typ() != grund_t::typ::PLAIN || ground->has_ways() || ground->get_slope() != SLOPE_FLAT ||
        hausbauer_t::pick_special_building(0, building_subtype_t::TOWNHALL, welt->get_timeline_month(), false,
                                           welt->get_climate(ground->get_height())) == nullptr) {
        return refusal::UNSUITABLE_GROUND;
    }
    // The cast gives null for an object that is not a building, and a building other than a town
    // hall passes this test too.
    if (const auto* building = ding_cast<gebaeude_t>(ground->first_non_way_object());
        building && building->is_town_hall()) {
        dbg->warning("wkz_add_city()", "Already a city here");
        return refusal::TILE_NOT_EMPTY;
    }

    // The city belongs to the public player, whoever founds it; the founder only pays for it
    // further down.
    auto* const city =
        new stadt_t(welt, welt->get_public_player(), pos.get_2d(), founding_citizens(welt->get_settings()));
    // The world takes the city first, so it is already registered when its setup is completed and
    // the factories are linked to it.
    welt->add_city(city);
    city->laden_abschliessen();
    city->link_all_factories();
    spieler_t::charge_construction(player, welt->get_settings().cost_found_city, pos.get_2d());
    minimap_invalidate();
    return nullptr;
}

std::string wkz_change_city_size_t::tooltip_text(const spieler_t*) const {
    return translator::translate(parameter_number() < 0 ? "Shrink city" : "Grow city");
}

bool wkz_change_city_size_t::init(karte_t*, spieler_t*) {
    // The cursor is borrowed from the land tools: a positive number shows the one for raising, a
    // negative number the one for lowering.
    cursor = general_tools[parameter_number() > 0 ? TOOL_RAISE_LAND : TOOL_LOWER_LAND]->get_cursor();
    return true;
}

// The click need not hit a city. The nearest one is changed, and the tool does nothing when the
// map has no city.
const char* wkz_change_city_size_t::work(karte_t* welt, spieler_t*, koord3d pos) {
    stadt_t* const city = welt->find_nearest_city(pos.get_2d());
    if (city == nullptr) {
        return refusal::SILENT;
    }
    // The city is built for one newcomer after the other, and the number may come from the network.
    constexpr int32_t MOST_NEWCOMERS = 10000;
    // Only growth is capped: 25000 becomes 10000, whereas -500 stays -500.
    city->change_size(std::min(parameter_number(), MOST_NEWCOMERS));
    return nullptr;
}

std::string wkz_build_haus_t::tooltip_text(const spieler_t*) const {
    return translator::translate("Built random attraction");
}

// The footprint is marked only if the parameter names a known building. The tool can be selected
// in any case, since an empty parameter stands for a random attraction.
bool wkz_build_haus_t::init(karte_t* welt, spieler_t* player) {
    const auto placement = placement_parameter_t::parse(parameter);
    if (const haus_besch_t* const desc = placement ? hausbauer_t::get_desc(placement->rest.c_str()) : nullptr) {
        placement->mark_footprint(welt, player, desc);
    }
    return true;
}

const char* wkz_build_haus_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    const grund_t* const ground = visible_surface(welt, player, pos);
    // An empty parameter gets a default placement instead of being parsed, so a missing placement
    // below can only mean malformed text.
    const auto placement = parameter.empty() ? placement_parameter_t() : placement_parameter_t::parse(parameter);
    if (ground == nullptr || !placement) {
        return refusal::SILENT;
    }
    const haus_besch_t* const desc =
        parameter.empty() ? random_attraction(welt, pos.z) : hausbauer_t::get_desc(placement->rest.c_str());
    // This also covers a random pick that found nothing. A named factory, stop or depot is turned
    // away even though its description exists.
    if (desc == nullptr || !stands_by_itself(desc)) {
        return refusal::SILENT;
    }
    // A rotation fixed by the parameter needs no random draw. Otherwise the drawn layout is handed
    // to find_layout() as the free choice.
    const int free_choice = placement->rotation ? 0 : static_cast<int>(random_below(desc->get_layouts()));
    const std::optional<int> layout = placement->find_layout(welt, pos.get_2d(), desc, free_choice);
    if (!layout) {
        return refusal::UNSUITABLE_GROUND;
    }

    // Buildings of type SPECIAL go to the public player and others start without an owner.
    // wkz_buy_house_t relies on the same type to decide what is not for sale.
    spieler_t* const owner = desc->get_type() == building_type_t::SPECIAL ? welt->get_public_player() : nullptr;
    const gebaeude_t* const building = hausbauer_t::build(welt, owner, ground->get_pos(), *layout, desc);
    // An attraction is not counted among the buildings of a city. Anything else joins the nearest
    // one, if there is a city at all.
    if (stadt_t* const city = welt->find_nearest_city(pos.get_2d()); city != nullptr && !desc->is_attraction()) {
        city->add_gebaeude_to_stadt(building);
    }
    // The price grows with the total level: a building of total level 4 costs four times the
    // setting.
    spieler_t::charge_construction(player, welt->get_settings().cost_multiply_remove_haus * desc->get_total_level(),
                                   pos.get_2d());
    return nullptr;
}

std::string wkz_buy_house_t::tooltip_text(const spieler_t*) const {
    return translator::translate("Haus kaufen");
}

const char* wkz_buy_house_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    const grund_t* const ground = visible_surface(welt, player, pos);
    // The null test has to stand before the calls on the ground. Tiles with a way or a stop are
    // passed over without a message.
    if (player->is_public() || ground == nullptr || ground->has_ways() || ground->get_halt().is_bound()) {
        return refusal::SILENT;
    }
    const gebaeude_t* const clicked = ground->find<gebaeude_t>();
    // A click on ground without a building gets the same message as one on a special building or
    // on another player's property.
    if (clicked == nullptr || clicked->get_besch()->get_type() == building_type_t::SPECIAL ||
        !spieler_t::is_owner_or_public(clicked->get_owner(), player)) {
        return refusal::FOREIGN_PROPERTY;
    }
    // The test above lets the player's own buildings through, so they are sorted out here, before
    // anything is booked.
    if (clicked->get_owner() == player) {
        return refusal::SILENT;
    }

    const haus_besch_t* const desc = clicked->get_besch();
    // This is the upkeep of one tile, not of the whole house. With level 3 and a setting of 50 it
    // is 150, so a house of four tiles moves 600 in all.
    const int32_t upkeep = desc->get_level() * welt->get_settings().maintenance_building;
    const koord size = clicked->get_extent();
    // Ownership is tested again for each tile, so one that belongs to somebody else is left out.
    // The old owner must be relieved of the upkeep before set_owner(), because afterwards
    // get_owner() would return the buyer.
    for (gebaeude_t* tile : hausbauer_t::collect_tiles(welt, desc, ground->get_pos(), size)) {
        if (spieler_t::is_owner_or_public(tile->get_owner(), player)) {
            spieler_t::change_maintenance(tile->get_owner(), -upkeep);
            spieler_t::change_maintenance(player, upkeep);
            tile->set_owner(player);
            // The price of a tile equals its upkeep. It is negated because expenses are booked as
            // negative amounts.
            book_construction(player, -upkeep, tile->get_pos().get_2d());
        }
    }
    return nullptr;
}

std::string wkz_add_citycar_t::tooltip_text(const spieler_t*) const {
    return translator::translate("Add random citycar");
}

const char* wkz_add_citycar_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    grund_t* const ground = get_removable_way_ground(waytype_t::ROAD, player, welt, pos);
    // The null test comes first because the ground is used right after it. A tile that already
    // carries a city car gets no second one.
    if (ground == nullptr || !ribi_is_two_way(ground->get_way_ribi_unmasked(waytype_t::ROAD)) ||
        ground->find<stadtauto_t>() != nullptr) {
        return refusal::SILENT;
    }
    return stadtauto_t::create_on(welt, *ground) != nullptr ? nullptr : refusal::SILENT;
}
