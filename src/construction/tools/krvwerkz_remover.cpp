// The tools that act on whatever lies at the clicked position: the remover and the query tool.

#include "construction/tools/krvwerkz.h"

#include "besch/bruecke_besch.h"
#include "besch/roadsign_besch.h"
#include "besch/tunnel_besch.h"
#include "construction/bauer/brueckenbauer.h"
#include "construction/bauer/ground_work.h"
#include "construction/bauer/hausbauer.h"
#include "construction/bauer/tunnelbauer.h"
#include "construction/refusals.h"
#include "construction/tools/tool_support.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "gui/windows.h"
#include "map/boden/boden.h"
#include "map/dings/bruecke.h"
#include "map/dings/field.h"
#include "map/dings/label.h"
#include "map/dings/leitung.h"
#include "map/dings/signal.h"
#include "map/dings/tunnel.h"
#include "map/dings/wayobj.h"
#include "transport/krvdepot.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

#include <algorithm>

namespace {

// Removes one thing for each successful click, or opens the windows that tell about a clicked
// ground. The remover's click goes through remover_remove_at(), which looks up the visible ground
// and lets a removal_t try its operations in a fixed order until one gives an answer. building()
// calls remover_remove_at() again for the origin of a larger building, which is why it is declared
// ahead of the class. A null result means success, and a text or refusal::SILENT means that the
// ground was left as it was. The query tool walks over a copy of the same object list and changes
// nothing on the map.
const char* remover_remove_at(karte_t* welt, spieler_t* player, koord3d pos);

/// One click of the remover. Each operation deals with one kind of thing: it answers nothing when the ground has none
/// of that kind, and otherwise the result of the tool.
class removal_t {
public:
    using outcome_t = std::optional<const char*>;

    removal_t(karte_t* welt, spieler_t* player, grund_t* ground) : welt(welt), player(player), ground(ground) {}

    // The order of the table is the order of precedence. On a road with a label and a car, the
    // first click takes the label, the second the car, and a later one the road. way() comes last
    // and has to give a final answer, because nothing is left to try after it.
    const char* run() {
        for (const auto remove : {&removal_t::label, &removal_t::road_user, &removal_t::power_line, &removal_t::sign,
                                  &removal_t::stop, &removal_t::way_object, &removal_t::bridge_or_tunnel,
                                  &removal_t::field, &removal_t::building, &removal_t::loose_objects}) {
            // This tests whether there is an outcome, not whether there is an error text. An
            // outcome that holds a null pointer is a success and ends the click too.
            if (const outcome_t outcome = (this->*remove)()) {
                return *outcome;
            }
        }
        return way();
    }

private:
    // Three results must be kept apart: an empty optional sends run() on to the next operation, an
    // optional with a null pointer reports success, and one with a text reports a refusal.
    static constexpr outcome_t NOT_HERE = std::nullopt;
    static constexpr const char* REMOVED = nullptr;

    // A refusal counts as an answer. A label that the player may not remove therefore ends the
    // click and shields whatever else lies on the ground.
    outcome_t remove_if_allowed(ding_t* object) const {
        if (object == nullptr) {
            return NOT_HERE;
        }
        const char* const error = object->is_removable(player);
        if (error == nullptr) {
            demolish(object, player);
        }
        // After a demolition `error` is null, which is the same value as REMOVED.
        return error;
    }

    outcome_t label() { return remove_if_allowed(ground->find<label_t>()); }
    outcome_t way_object() { return remove_if_allowed(ground->find<wayobj_t>()); }

    // Takes one car or, if there is none, one pedestrian for each click. Neither is asked whether
    // the player may remove it.
    outcome_t road_user() {
        for (const ding_t::typ type : {ding_t::typ::CITY_CAR, ding_t::typ::PEDESTRIAN}) {
            if (const ding_t* const user = ground->get_objlist().find_type(type)) {
                delete user;
                return REMOVED;
            }
        }
        return NOT_HERE;
    }

    /// A line on a bridge goes only with its bridge.
    outcome_t power_line() {
        leitung_t* const line = ground->find_power_line();
        // Unlike remove_if_allowed(), a line that may not be removed gives no error here, so the
        // click goes on to the other things on the ground.
        if (line == nullptr || line->is_removable(player) != nullptr || ground->is_bridge()) {
            return NOT_HERE;
        }
        demolish(line, player);
        return REMOVED;
    }

    outcome_t sign() {
        signal_t* const signal = ground->find<signal_t>();
        // A signal is preferred to a plain road sign when the ground has both.
        const outcome_t outcome = remove_if_allowed(signal != nullptr ? signal : ground->find<roadsign_t>());
        // The ways keep flags about their signs, which must be worked out again once the sign is
        // gone. Every way on the ground is updated, since the sign may have concerned either of
        // them.
        for (unsigned i = 0; outcome && i < ground->get_way_count(); ++i) {
            ground->get_way_nr(i)->update_sign_flags();
        }
        return outcome;
    }

    // Where the player may not vacate the halt, or a factory stands on the square, the click
    // passes on, so that building() can still deal with what stands there.
    outcome_t stop() {
        if (!ground->get_halt().is_bound() || !may_vacate_halt(ground, player) ||
            fabrik_t::get_fab(welt, ground->get_pos().get_2d()) != nullptr) {
            return NOT_HERE;
        }
        const char* error = nullptr;
        if (haltestelle_t::remove(welt, player, ground->get_pos(), error)) {
            return REMOVED;
        }
        // A failure without a text must not be returned as null, since that would read as REMOVED.
        return error != nullptr ? error : refusal::SILENT;
    }

    outcome_t bridge_or_tunnel() {
        // A bridge is handled here only where its ground is the surface of the square. Elsewhere
        // the search goes on, and way() refuses to take the first way from under a bridge.
        if (const bruecke_t* const bridge = ground->find<bruecke_t>();
            bridge != nullptr && ground->ist_karten_boden()) {
            return brueckenbauer_t::remove(welt, player, ground->get_pos(), bridge->get_besch()->get_waytype());
        }
        // The waytype comes from the first way, so there must be one before it is asked.
        if (ground->is_tunnel_mouth() && ground->has_ways()) {
            return tunnelbauer_t::remove(welt, player, ground->get_pos(), ground->get_way_nr(0)->get_waytype());
        }
        return NOT_HERE;
    }

    /// The field's square keeps its height, with the slope that fits its neighbours there. Where the land would fit
    /// only at another height, it stays flat as the field lay: a slope is good only for the height it was found for.
    outcome_t field() {
        const outcome_t outcome = remove_if_allowed(ground->find<field_t>());
        // True only for an outcome that holds null. Neither a missing field nor a refusal may
        // reshape the land.
        if (outcome == REMOVED) {
            const koord3d pos = ground->get_pos();
            int8_t fitting_height = pos.z;
            // `fitting_height` goes in as the field's height and may come back changed. If the
            // field lay at 2 and the land would fit at 3, the comparison below fails and the
            // square stays flat at 2.
            const slope_t fitting_slope = welt->fit_slope_to_neighbours(pos.get_2d(), fitting_height);
            const slope_t slope = fitting_height == pos.z ? fitting_slope : SLOPE_FLAT;
            replace_surface(welt, new boden_t(welt, pos, slope))->calc_bild();
        }
        return outcome;
    }

    outcome_t building() {
        gebaeude_t* const tile = ground->find<gebaeude_t>();
        if (tile == nullptr) {
            return NOT_HERE;
        }
        if (const char* const error = tile->is_removable(player)) {
            return error;
        }
        if (!tile->get_besch()->can_rotate() && welt->cannot_save()) {
            return "Not possible in this rotation!";
        }
        // A larger building is removed through its origin tile. The whole sequence of run() starts
        // again there, so a label on the origin square would go first. At the origin the two
        // positions are equal, so this happens once at most.
        if (const koord3d origin = tile->get_origin(); origin != ground->get_pos()) {
            return remover_remove_at(welt, player, origin);
        }
        if (!tile->is_town_hall()) {
            hausbauer_t::remove(welt, player, tile);
            return REMOVED;
        }
        // Removing a town hall means removing its city. If there is no city, or it can't be
        // removed, the click is refused and the building stays.
        stadt_t* const city = welt->find_nearest_city(tile->get_origin().get_2d());
        return city != nullptr && welt->remove_city(city) ? REMOVED : refusal::FOREIGN_PROPERTY;
    }

    /// Trees, depots and the like, all at once. A power line, a crossing, a bridge and a tunnel are not among them.
    outcome_t loose_objects() {
        std::vector<ding_t*> loose;
        // The ways are the first entries of the object list, and skipping them leaves them to
        // way().
        for (ding_t* object : ground->get_objects().subspan(ground->get_way_count())) {
            const ding_t::typ type = object->get_typ();
            if (!is_power_type(type) && type != ding_t::typ::CROSSING) {
                // All objects are asked before the first is demolished. A single refusal therefore
                // leaves everything standing, instead of clearing the ground halfway.
                if (const char* const error = object->is_removable(player)) {
                    return error;
                }
                loose.push_back(object);
            }
        }
        // Bridges and tunnels had their say in the check above, but they are dropped before the
        // demolition. If nothing else was found, the click goes on to way().
        std::erase_if(loose, [](const ding_t* object) {
            return object->get_typ() == ding_t::typ::BRIDGE || object->get_typ() == ding_t::typ::TUNNEL;
        });
        if (loose.empty()) {
            return NOT_HERE;
        }
        for (ding_t* object : loose) {
            demolish(object, player);
        }
        return REMOVED;
    }

    // Takes the second way if there is one that the player may remove, otherwise the first. On a
    // bridge with two ways the second can thus go while the bridge stays.
    const char* way() {
        const weg_t* way = ground->get_way_nr(1);
        if (way == nullptr || way->is_removable(player) != nullptr) {
            way = ground->get_way_nr(0);
            // The first way carries the bridge, or the tunnel that the second way needs.
            if (way == nullptr || ground->is_bridge() || (ground->is_tunnel() && ground->has_two_ways())) {
                return refusal::SILENT;
            }
            if (const char* const error = way->is_removable(player)) {
                return error;
            }
        }

        // The tunnel goes together with the last way. With two ways it is still needed by the one
        // that remains.
        if (!ground->has_two_ways()) {
            demolish(ground->find<tunnel_t>(), player);
        }
        const koord square = ground->get_pos().get_2d();
        // The cost of the removal is negated because expenses are booked as negative amounts: a
        // cost of 500 is booked as -500.
        book_construction(player, -ground->remove_way(way->get_waytype()), square);
        // A ground that is not the surface of its square has no purpose once it is empty. It is
        // deleted here, so nobody may use `ground` after this point.
        if (!ground->ist_karten_boden() && ground->get_object_count() == 0) {
            delete_ground(welt, ground, player);
        }
        return REMOVED;
    }

    karte_t* welt;
    spieler_t* player;
    grund_t* ground;
};

const char* remover_remove_at(karte_t* welt, spieler_t* player, koord3d pos) {
    grund_t* const ground = visible_ground(welt, player, pos);
    return ground != nullptr ? removal_t(welt, player, ground).run() : refusal::SILENT;
}

/// The objects that answer a click, bottom first. Showing one window may change the ground's list.
std::vector<ding_t*> objects_to_show(const grund_t* ground) {
    std::vector<ding_t*> objects(ground->get_objects().begin(), ground->get_objects().end());
    std::erase_if(objects, [](const ding_t* object) {
        const ding_t::typ type = object->get_typ();
        return type == ding_t::typ::WAY_OBJECT || type == ding_t::typ::PILLAR || type == ding_t::typ::CURSOR;
    });
    return objects;
}

} // namespace

std::string wkz_remover_t::tooltip_text(const spieler_t*) const {
    return translator::translate("Abriss");
}

const char* wkz_remover_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    if (const char* const error = remover_remove_at(welt, player, pos)) {
        return error;
    }
    // The neighbours are refreshed only after a success, as their look may depend on what has
    // gone.
    for (const koord step : koord::nsow) {
        refresh_surface(welt, pos.get_2d() + step);
    }
    minimap_square_changed(pos.get_2d());
    return nullptr;
}

std::string wkz_abfrage_t::tooltip_text(const spieler_t*) const {
    return translator::translate("Abfrage");
}

// Gives null on every path, because a query has nothing to refuse. With several windows allowed,
// the ground comes first and then its objects from the bottom up. With a single window the order
// is reversed, so the topmost object answers and the ground is the last resort.
const char* wkz_abfrage_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    grund_t* const ground = visible_ground_or_surface(welt, player, pos);
    if (ground == nullptr) {
        return nullptr;
    }
    const bool one_window_only = umgebung_t::only_single_info;
    std::vector<ding_t*> objects = objects_to_show(ground);
    if (one_window_only) {
        std::ranges::reverse(objects);
    } else {
        ground->zeige_info();
    }

    // An object need not open a window when asked, so the count of opened windows before and after
    // tells whether it did.
    const auto opens_window = [](ding_t* object) {
        const uint32_t windows = windows_opened();
        object->zeige_info();
        return windows_opened() != windows;
    };
    for (ding_t* object : objects) {
        // On water the search goes on even when one window is wanted, so several objects there can
        // answer.
        if (opens_window(object) && one_window_only && !ground->is_water()) {
            return nullptr;
        }
    }
    depot_t* const depot = ground->get_depot();
    const bool opened_depot = depot != nullptr && depot->get_owner() == player && opens_window(depot);
    // Reached with a single window when no object has answered, or on water. In the other mode the
    // ground has been shown already.
    if (one_window_only && !opened_depot) {
        ground->zeige_info();
    }
    return nullptr;
}
