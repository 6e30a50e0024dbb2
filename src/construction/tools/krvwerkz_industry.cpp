// The tools that place and connect factories.

#include "construction/tools/krvwerkz.h"

#include "besch/fabrik_besch.h"
#include "construction/bauer/fabrikbauer.h"
#include "construction/bauer/factory_sites.h"
#include "construction/refusals.h"
#include "construction/tools/tool_support.h"
#include "economy/krvfab.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/random.h"
#include "map/boden/grund.h"
#include "map/dings/gebaeude.h"
#include "map/dings/leitung.h"
#include "world/krvworld.h"

#include <algorithm>

namespace {

/// What one of the three building tools has been told to build.
struct factory_order_t {
    // Null only in a default order; parse() and for_click() return no order at all when they find
    // no factory.
    const fabrik_besch_t* desc = nullptr;
    placement_parameter_t placement;
    std::optional<int32_t> production; ///< in a month of this game

    /// None when the parameter is malformed or names no factory.
    static std::optional<factory_order_t> parse(const std::string& parameter) {
        const auto placement = placement_parameter_t::parse(parameter);
        // What follows the placement reads as production, comma, name. In "300,mill" the comma is
        // at index 3 and the name starts at 4. The first comma counts, so a name may contain
        // further ones.
        const size_t comma = placement ? placement->rest.find(',') : std::string::npos;
        const fabrik_besch_t* const desc =
            comma != std::string::npos ? fabrikbauer_t::get_fabesch(placement->rest.c_str() + comma + 1) : nullptr;
        if (desc == nullptr) {
            return std::nullopt;
        }
        // A negative production becomes 0. A parsed order always carries a value, so finish() sets
        // the production even if the number is 0.
        return factory_order_t{desc, *placement, std::max(0, leading_int(placement->rest))};
    }

    /// Without a parameter, a random consumer that suits the ground.
    static std::optional<factory_order_t> for_click(const karte_t* welt, const std::string& parameter,
                                                    const grund_t* ground) {
        // An order therefore proves that there is ground. The work() methods rely on this: they
        // test only the order and then use the ground.
        if (ground == nullptr) {
            return std::nullopt;
        }
        // A malformed parameter leads to no order; it does not fall back to a random consumer.
        if (!parameter.empty()) {
            return parse(parameter);
        }
        const fabrik_besch_t* const desc = fabrikbauer_t::get_random_consumer(
            false, climate_bit(welt->get_climate(ground->get_height())), welt->get_timeline_month());
        // The random order has neither a rotation nor a production, so the layout is drawn later
        // and the factory keeps the production it was built with.
        return desc != nullptr ? std::optional(factory_order_t{desc, {}, std::nullopt}) : std::nullopt;
    }

    std::optional<int> find_layout(const karte_t* welt, koord square, int free_choice) const {
        return placement.find_layout(welt, square, desc->get_building(), free_choice,
                                     desc->get_placement() == factory_placement_t::WATER);
    }

    /// Settles up for `count` new factories, the ordered one of which stands at `square`.
    const char* finish(karte_t* welt, spieler_t* player, koord square, int count) const {
        // A count of zero means that the builder found no site, so nothing is charged and the view
        // stays where it is.
        if (count <= 0) {
            return refusal::UNSUITABLE_GROUND;
        }
        // The view moves only for the player sitting at this screen, not when another player's
        // click is carried out.
        if (is_at_screen(welt, player)) {
            welt->set_view_offset(square, 0, 0);
        }
        // Each new factory costs the same: a chain of four is charged four times the setting, all
        // booked at the square of the ordered one.
        spieler_t::charge_construction(player, welt->get_settings().cost_multiply_found_industry * count, square);
        // The ordered figure is per month of this game and has to be converted into the base
        // production. An order without a figure leaves the factory alone.
        if (fabrik_t* const factory = fabrik_t::get_fab(welt, square); factory != nullptr && production) {
            factory->set_base_production(static_cast<uint32_t>(welt->scale_from_month(*production)));
        }
        // All factories are linked anew, not just the new ones, since an older factory may also
        // find a supplier among those just built.
        if (welt->get_settings().crossconnect_factories) {
            for (fabrik_t* factory : welt->get_factories()) {
                factory->link_all_suppliers();
            }
        }
        return nullptr;
    }

    const char* build_chain(karte_t* welt, spieler_t* player, koord3d pos, int rotation) const {
        // Builds the ordered factory together with its suppliers for the public player. The number
        // built goes to finish(), which turns zero into a refusal and otherwise charges for all of
        // them.
        const int count = fabrikbauer_t::build_factory_with_chain(welt, koord::invalid, desc, rotation, pos,
                                                                  welt->get_public_player(), fabrikbauer_t::ALL_INPUTS);
        return finish(welt, player, pos.get_2d(), count);
    }

    /// For a factory that stands where the player has clicked.
    const char* build_chain_at(karte_t* welt, spieler_t* player, const grund_t* ground) const {
        // With a rotation fixed by the parameter, no random number is drawn.
        const int free_choice = placement.rotation ? 0 : random_factory_rotation(desc->get_building());
        const std::optional<int> layout = find_layout(welt, ground->get_pos().get_2d(), free_choice);
        return layout ? build_chain(welt, player, ground->get_pos(), *layout) : refusal::UNSUITABLE_GROUND;
    }
};

// Shared by the init() methods of the three building tools. A false result keeps a tool with an
// unusable parameter from being selected; a good one also marks the footprint of the building.
bool select_factory_tool(karte_t* welt, const spieler_t* player, const std::string& parameter) {
    const auto order = factory_order_t::parse(parameter);
    if (order) {
        order->placement.mark_footprint(welt, player, order->desc->get_building());
    }
    return order.has_value();
}

} // namespace

std::string wkz_build_industries_land_t::tooltip_text(const spieler_t*) const {
    return translator::translate("Build land consumer");
}

bool wkz_build_industries_land_t::init(karte_t* welt, spieler_t* player) {
    // An empty parameter is valid here and means a random consumer, so there is no footprint to
    // mark yet.
    return parameter.empty() || select_factory_tool(welt, player, parameter);
}

const char* wkz_build_industries_land_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    const grund_t* const ground = visible_surface(welt, player, pos);
    const auto order = factory_order_t::for_click(welt, parameter, ground);
    return order ? order->build_chain_at(welt, player, ground) : refusal::SILENT;
}

std::string wkz_build_industries_city_t::tooltip_text(const spieler_t*) const {
    return translator::translate("Build city market");
}

bool wkz_build_industries_city_t::init(karte_t* welt, spieler_t* player) {
    return parameter.empty() || select_factory_tool(welt, player, parameter);
}

const char* wkz_build_industries_city_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    const grund_t* const ground = visible_surface(welt, player, pos);
    const auto order = factory_order_t::for_click(welt, parameter, ground);
    if (!order) {
        return refusal::SILENT;
    }
    // Only a city factory looks for its own site; any other would be put down on whatever has been clicked.
    return order->desc->get_placement() == factory_placement_t::CITY
               ? order->build_chain(welt, player, ground->get_pos(), 0)
               : order->build_chain_at(welt, player, ground);
}

std::string wkz_build_factory_t::tooltip_text(const spieler_t*) const {
    return translator::translate("Build city market");
}

bool wkz_build_factory_t::init(karte_t* welt, spieler_t* player) {
    // An empty parameter is refused here, unlike in the two tools above, because it contains no
    // comma and so yields no order.
    return select_factory_tool(welt, player, parameter);
}

const char* wkz_build_factory_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    const grund_t* const ground = visible_surface(welt, player, pos);
    const auto order = factory_order_t::for_click(welt, parameter, ground);
    if (!order) {
        return refusal::SILENT;
    }
    const uint32_t free_choice =
        order->placement.rotation ? 0 : random_below(order->desc->get_building()->get_layouts());
    const std::optional<int> layout = order->find_layout(welt, pos.get_2d(), static_cast<int>(free_choice));
    if (!layout) {
        return refusal::UNSUITABLE_GROUND;
    }
    // Builds this one factory without its suppliers, so finish() is told a count of 1. It finds
    // the factory again by its square to set the production.
    fabrikbauer_t::build_factory(welt, koord::invalid, order->desc, *layout, ground->get_pos(),
                                 welt->get_public_player());
    return order->finish(welt, player, pos.get_2d(), 1);
}

std::string wkz_link_factory_t::tooltip_text(const spieler_t*) const {
    return translator::translate("Connect factory");
}

bool wkz_link_factory_t::init(karte_t*, spieler_t*) {
    // Drops a factory left over from an earlier use, so the next click starts a new pair.
    first_factory.clear();
    return true;
}

// Linking takes two clicks: the first marks a factory, the second connects another one to it and
// clears the mark.
const char* wkz_link_factory_t::work(karte_t* welt, spieler_t*, koord3d pos) {
    fabrik_t* const clicked = fabrik_t::get_fab(welt, pos.get_2d());
    // The first factory is looked up by its position on each click and not kept as a pointer. If
    // it has vanished in the meantime, the result is null and this click counts as the first.
    fabrik_t* const first = fabrik_t::get_fab(welt, first_factory.first_position().get_2d());
    // Clicking the marked factory again changes nothing, and the mark stays.
    if (clicked == nullptr || clicked == first) {
        return refusal::SILENT;
    }
    // The clicked factory is first asked to take the marked one as supplier, and the reverse is
    // tried only if that fails. If neither works, the mark stays and the player can try another
    // partner.
    if (first != nullptr && !clicked->link_supplier(first) && !first->link_supplier(clicked)) {
        return refusal::SILENT;
    }
    // After a link this ends the pair. On a first click it removes any stale mark before the new
    // one is placed.
    first_factory.clear();
    if (first == nullptr) {
        first_factory.place(welt, welt->top_ground_at(pos.get_2d()), cursor);
    }
    return nullptr;
}

std::string wkz_transformer_t::tooltip_text(const spieler_t* player) const {
    // The settings hold costs as negative amounts, so both are negated to show positive figures.
    const einstellungen_t& settings = player->get_welt()->get_settings();
    return whole_price_tooltip(player->get_welt(), "Build drain", -settings.cost_transformer,
                               -settings.cost_maintain_transformer);
}

const char* wkz_transformer_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    grund_t* const ground = visible_surface(welt, player, pos);
    // The null test leads the chain, as every later test uses the ground. Objects that the player
    // may remove do not count against the tile, but a building does.
    const bool is_free = ground != nullptr && ground->get_slope() == SLOPE_FLAT && !ground->is_water() &&
                         !ground->is_bridge() && !ground->has_ways() &&
                         ground->check_all_removable(player) == nullptr && ground->find<gebaeude_t>() == nullptr;
    // Factories are searched for only if the tile is free, so an unfit tile and a missing
    // neighbour end in the same message.
    fabrik_t* const factory = is_free ? leitung_t::find_factory_next_to(pos.get_2d()) : nullptr;
    if (factory == nullptr) {
        return "Transformer only next to factory!";
    }

    // The tile is cleared only now that a factory is known, so a refused click destroys nothing.
    ground->delete_all_objects(player);
    transformer_t* transformer = nullptr;
    // The factory decides the kind: a producer of electricity gets a pumpe_t, any other a senke_t.
    if (factory->get_besch()->is_electricity_producer()) {
        transformer = new pumpe_t(player, welt, ground->get_pos());
    } else {
        transformer = new senke_t(player, welt, ground->get_pos());
    }
    // The transformer knows its factory and stands on the ground before its setup is completed by
    // the last call.
    transformer->set_fab(factory);
    ground->add_object(transformer);
    transformer->laden_abschliessen();
    return nullptr;
}
