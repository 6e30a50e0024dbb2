// The tools that work along a way that is there: its removal, its overhead lines, and its signs and signals.

#include "construction/tools/krvwerkz.h"

#include "besch/bruecke_besch.h"
#include "besch/roadsign_besch.h"
#include "besch/vehikel_besch.h"
#include "besch/vehikelbauer.h"
#include "besch/way_obj_besch.h"
#include "construction/bauer/brueckenbauer.h"
#include "construction/bauer/ground_work.h"
#include "construction/refusals.h"
#include "construction/tools/tool_support.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "gui/windows.h"
#include "map/boden/grund.h"
#include "map/dings/bruecke.h"
#include "map/dings/leitung.h"
#include "map/dings/signal.h"
#include "map/dings/wayobj.h"
#include "transport/fahrer.h"
#include "transport/route.h"
#include "transport/vehicle/vehikel.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

#include <algorithm>

namespace {

// Both drag tools answer this whenever their calc_route fails. For the way remover that includes a
// route that was found but has a tile which may_clear_way turns down.
constexpr const char* NOT_CONNECTED = "Ways not connected";
constexpr const char* NO_PLACE_FOR_SIGN = "Hier kann kein\nSignal aufge-\nstellt werden!\n";
constexpr uint16_t SCOUT_SPEED = 500;
/// A sign with more images than directions is a traffic light.
constexpr int IMAGES_OF_A_PLAIN_SIGN = 4;

// Shared by all instances of wkz_wayobj_t. read_parameter writes it in build mode, and find_desc
// falls back on it when the parameter names no description. It is null until a first description
// has been read.
const way_obj_besch_t* last_wayobj_choice = nullptr;

/// The way from start to end as a vehicle of the player, or the current in a power line, would take it.
bool follow_way(karte_t* welt, spieler_t* player, waytype_t waytype, koord3d start, koord3d end,
                position_list_t& positions) {
    // Cleared before any check, so a false answer leaves an empty list and nothing of an earlier
    // route.
    positions.clear();
    const grund_t* const first = welt->ground_at(start);
    const bool is_power_line = waytype == waytype_t::POWERLINE;
    // A power line is an object on the ground and not a way, so it needs its own test. Only the
    // start is tested here; whether `end` can be reached is left to the route search.
    if (first == nullptr || (is_power_line ? first->find_power_line() == nullptr : !first->has_way(waytype))) {
        return false;
    }
    // Both clicks on one tile make a route of a single entry, with no search at all.
    if (start == end) {
        positions.append(start);
        return true;
    }

    route_t route;
    bool found = false;
    if (is_power_line) {
        found = route.calc_route(welt, start, end, electron_t(), 0);
    } else {
        // Declared before the scout that is given its address, so it is destroyed after the scout.
        // The scout itself exists only for the search and goes at the end of this branch.
        const vehikel_besch_t scout_desc(waytype, SCOUT_SPEED);
        const std::unique_ptr<vehikel_t> scout = vehikelbauer_t::baue(start, player, &scout_desc);
        found = route.calc_route(welt, start, end, *scout, 0);
    }
    if (!found) {
        return false;
    }
    // A train's route runs on to the end of a platform; the player has asked for no more than `end`.
    for (const koord3d pos : route) {
        positions.append(pos);
        // A found route A B C D with `end` at C is copied as A B C.
        if (pos == end) {
            break;
        }
    }
    return true;
}

// Judges one tile for the way remover. The ground must not be null, and a single refused tile
// makes calc_route fail for the whole route.
bool may_clear_way(const grund_t* ground, waytype_t waytype, const spieler_t* player) {
    const leitung_t* const line = ground->find_power_line();
    if (waytype == waytype_t::POWERLINE) {
        return line != nullptr && line->is_removable(player) == nullptr;
    }
    const weg_t* const way = ground->get_way(waytype);
    // A route over water may cross tiles that carry no way. They are accepted here, and carry_out
    // later skips water tiles, so nothing is removed there.
    if (way == nullptr) {
        return ground->is_water();
    }
    if (way->is_removable(player) != nullptr || !may_vacate_halt(ground, player) || ground->get_depot() != nullptr) {
        return false;
    }
    // The ways come first in the object list, so skipping get_way_count() entries leaves the other
    // objects. The way to be removed has already been checked above.
    return std::ranges::all_of(ground->get_objects().subspan(ground->get_way_count()), [&](const ding_t* object) {
        // Vehicles bar the removal by their type alone. An aircraft does not, but it must still
        // pass is_removable like other objects. A power line across the way is tolerated even if
        // the player could not remove it.
        const bool needs_the_way =
            is_player_vehicle_type(object->get_typ()) && object->get_typ() != ding_t::typ::AIRCRAFT;
        return !needs_the_way && (object == line || object->is_removable(player) == nullptr);
    });
}

bool is_bridge_of(const grund_t* ground, waytype_t waytype) {
    const bruecke_t* const bridge = ground->find<bruecke_t>();
    return bridge != nullptr && bridge->get_besch()->get_waytype() == waytype;
}

/// Removes the bridges that have a ramp on the route: all of them, or none when one is in use.
const char* remove_bridges(karte_t* welt, spieler_t* player, const position_list_t& route, waytype_t waytype) {
    // A ramp is the part of a bridge that stands on the map's own ground; a deck does not. The
    // null test matters because the second loop asks again after bridges have been removed.
    const auto is_ramp = [&](koord3d pos) {
        const grund_t* const ground = welt->ground_at(pos);
        return ground != nullptr && ground->ist_karten_boden() && is_bridge_of(ground, waytype);
    };
    // This loop only checks. It has to finish before the first removal, since a bridge already
    // removed could not be brought back when a later one refuses.
    for (const koord3d pos : route) {
        if (const char* const error =
                is_ramp(pos) ? brueckenbauer_t::check_removable(welt, player, pos, waytype) : nullptr) {
            return error;
        }
    }
    for (const koord3d pos : route) {
        // Asked anew for each position: where an earlier removal has already taken the bridge
        // away, the position no longer counts as a ramp and is passed over.
        if (is_ramp(pos)) {
            brueckenbauer_t::remove(welt, player, pos, waytype);
        }
    }
    return nullptr;
}

/// Removes all directions of the way but `keep`; false when a halt refuses.
bool clear_way(karte_t* welt, spieler_t* player, grund_t* ground, waytype_t waytype, ribi_t keep) {
    if (waytype == waytype_t::POWERLINE) {
        // A line is not cut down to fewer directions: it goes whole or stays whole. With `keep`
        // east and west, a line running north and south is demolished, while one that also
        // branches east stays.
        if (leitung_t* const line = ground->find_power_line(); line != nullptr && (line->get_ribi() & keep) == 0) {
            demolish(line, player);
        }
        return true;
    }
    // A portal that loses its way is replaced, so the ground must not be asked afterwards.
    const bool is_surface = ground->ist_karten_boden();
    if (!ground->remove_way_and_objects(waytype, keep, player)) {
        return false;
    }
    // `is_surface` is tested first so that a surface ground, which may just have been replaced, is
    // not touched through the old pointer. What remains is ground off the surface that is not part
    // of a bridge.
    const bool is_own_structure = !is_surface && ground->find<bruecke_t>() == nullptr;
    // Such ground is given up once neither this way nor a road is left on it. If `keep` left part
    // of the way, has_way still holds and the ground stays. Before deletion the halt is vacated
    // and any other way removed.
    if (is_own_structure && !ground->has_way(waytype) && !ground->has_way(waytype_t::ROAD)) {
        vacate_halt(welt, ground, player);
        if (const weg_t* const other_way = ground->get_way_nr(0)) {
            ground->remove_way_and_objects(other_way->get_waytype(), RIBI_NONE, player);
        }
        delete_ground(welt, ground, player);
        welt->set_dirty();
    }
    return true;
}

/// The first direction after `after` in the order north, south, east, west that is in `directions`.
ribi_t next_direction(ribi_t directions, ribi_t after = RIBI_NONE) {
    // `after` must be RIBI_NONE or one of the four single directions, because the search starts
    // one place behind it. When no direction is left, the whole set is returned. For north and
    // south: none gives north, north gives south, and south gives both again.
    const auto start = after == RIBI_NONE ? ribi_nsow.begin() : std::ranges::find(ribi_nsow, after) + 1;
    const auto found = std::find_if(start, ribi_nsow.end(), [=](ribi_t direction) { return directions & direction; });
    return found != ribi_nsow.end() ? *found : directions;
}

/// Both ways, then each direction alone, then both ways again.
ribi_t next_signal_direction(ribi_t current, ribi_t way_directions) {
    // On an east-west way, clicks lead from both to east, then west, then both. A value that is
    // neither two-way nor single is reset to all directions of the way.
    if (ribi_is_two_way(current)) {
        return next_direction(way_directions);
    }
    return ribi_is_single(current) ? next_direction(way_directions, current) : way_directions;
}

// Used both when building and when turning, and the two must agree: a sign built with one
// direction is the one that turn_sign can flip to the opposite side.
bool faces_one_direction(const roadsign_besch_t* desc) {
    return desc->is_one_way() || desc->is_choose();
}

bool sign_fits(const roadsign_besch_t* desc, const grund_t* ground, ribi_t way_directions) {
    // A signal of another description bars the tile. One of the same description passes, so that a
    // second click gets as far as turn_sign.
    const signal_t* const signal = ground->find<signal_t>();
    if ((signal != nullptr && signal->get_besch() != desc) || (desc->is_signal() && ground->find<roadsign_t>())) {
        return false;
    }
    const bool is_directional = desc->is_one_way() || desc->is_signal() || desc->is_pre_signal();
    if (is_directional && ribi_is_two_way(way_directions)) {
        return true;
    }
    // A sign with 4 images is plain, as 4 > 4 is false, and fits unless it is directional. One
    // with 5 needs a junction here. A directional sign on a two-way stretch has already been
    // accepted above.
    return desc->get_image_count() > IMAGES_OF_A_PLAIN_SIGN ? ribi_is_junction(way_directions) : !is_directional;
}

void turn_sign(roadsign_t* sign, const roadsign_besch_t* tool_desc, ribi_t way_directions) {
    // The tool's description decides how to turn, not that of the standing sign. A sign that is
    // neither a signal nor faces one direction is left as it is.
    if (tool_desc->is_any_signal()) {
        sign->set_dir(next_signal_direction(sign->get_dir(), way_directions));
    } else if (faces_one_direction(tool_desc)) {
        // Takes the directions of the way that the sign does not have yet: on an east-west way,
        // east becomes west and west becomes east.
        sign->set_dir(way_directions & ~sign->get_dir());
    }
}

} // namespace

waytype_t wkz_wayremover_t::get_waytype() const {
    // The number is passed on as given. Code that compares it or looks on the ground with it maps
    // it through waytype_on_map first, except classify_click, which hands it over unmapped.
    return static_cast<waytype_t>(parameter_number());
}

std::string wkz_wayremover_t::tooltip_text(const spieler_t*) const {
    static constexpr std::pair<waytype_t, const char*> TEXTS[] = {
        {waytype_t::ROAD, "remove roads"},           {waytype_t::TRACK, "remove tracks"},
        {waytype_t::WATER, "remove channels"},       {waytype_t::MONORAIL, "remove monorails"},
        {waytype_t::MAGLEV, "remove maglev tracks"}, {waytype_t::NARROWGAUGE, "remove narrowgauge tracks"},
        {waytype_t::AIR, "remove airstrips"},        {waytype_t::POWERLINE, "remove powerlines"},
    };
    for (const auto& [waytype, text] : TEXTS) {
        // Compared after mapping, so waytypes that share a way on the map share a text. A number
        // without an entry gives an empty tooltip.
        if (waytype == waytype_on_map(get_waytype())) {
            return translator::translate(text);
        }
    }
    return {};
}

two_click_werkzeug_t::click_use_t wkz_wayremover_t::classify_click(karte_t* welt, spieler_t* player, koord3d pos,
                                                                   const char*& error) {
    const grund_t* const ground = get_removable_way_ground(get_waytype(), player, welt, pos);
    if (ground == nullptr) {
        return click_use_t::UNUSABLE;
    }
    // Refused at the click with a reason. Otherwise the player would learn of it only at the end
    // of the drag, as may_clear_way rejects a depot too.
    if (ground->get_depot() != nullptr) {
        error = refusal::UNSUITABLE_GROUND;
        return click_use_t::UNUSABLE;
    }
    return click_use_t::START_OR_END;
}

bool wkz_wayremover_t::calc_route(karte_t* welt, koord3d start, koord3d end, position_list_t& route,
                                  spieler_t* player) const {
    const waytype_t waytype = waytype_on_map(get_waytype());
    // The tiles are judged only after a route was found. When one is refused the list stays
    // filled, so callers must go by the answer and not by the list.
    return follow_way(welt, player, waytype, start, end, route) && std::ranges::all_of(route, [&](koord3d pos) {
               return may_clear_way(welt->ground_at(pos), waytype, player);
           });
}

void wkz_wayremover_t::mark_preview(karte_t* welt, spieler_t* player, koord3d start, koord3d end) {
    // Uses the same calc_route as carry_out, so a route that would be refused shows no markers at
    // all.
    if (position_list_t route; calc_route(welt, start, end, route, player)) {
        for (const koord3d pos : route) {
            preview_of(player).place(welt, welt->ground_at(pos), cursor);
        }
    }
}

const char* wkz_wayremover_t::carry_out(karte_t* welt, spieler_t* player, koord3d start, koord3d end) {
    position_list_t route;
    if (!calc_route(welt, start, end, route, player)) {
        return NOT_CONNECTED;
    }
    const waytype_t waytype = waytype_on_map(get_waytype());
    // Bridges come first because they can still refuse the whole job while no tile has been
    // cleared. Their removal can take grounds away, hence the null test in the loop below.
    if (const char* const error = remove_bridges(welt, player, route, waytype)) {
        return error;
    }
    bool is_complete = true;
    for (uint32_t i = 0; i < route.get_count(); ++i) {
        // A deck goes only with its whole bridge.
        if (grund_t* const ground = welt->ground_at(route[i]);
            ground != nullptr && !ground->is_water() && !is_bridge_of(ground, waytype)) {
            // On a route of three or more tiles each tile keeps the directions the route does not
            // use: a middle tile crossed from north to south keeps a branch to the east. With one
            // or two tiles nothing is kept, and the way goes completely.
            const ribi_t branches = route.get_count() > 2 ? RIBI_ALL & ~route.get_ribi(i) : RIBI_NONE;
            // A refusing tile does not stop the loop. The others are still cleared, and the
            // failure is reported once at the end.
            is_complete &= clear_way(welt, player, ground, waytype, branches);
        }
    }
    return is_complete ? nullptr : refusal::SILENT;
}

const way_obj_besch_t* wkz_wayobj_t::find_desc(const karte_t* welt) const {
    // A description named by the parameter wins, then the last choice, then the default for the
    // current month. The result can still be null, which callers must check.
    if (const way_obj_besch_t* const named = wayobj_t::find_besch(parameter.c_str())) {
        return named;
    }
    // The machines of a network game do not all remember the same choice.
    const bool has_choice = last_wayobj_choice != nullptr && !umgebung_t::network_mode;
    return has_choice ? last_wayobj_choice : wayobj_t::find_default_catenary(welt->get_timeline_month());
}

bool wkz_wayobj_t::is_current_tool(karte_t* welt) const {
    const auto* const current = dynamic_cast<wkz_wayobj_t*>(welt->get_selected_tool(welt->get_active_player_slot()));
    // Compares what the tools would build, not their parameters, so a button with a name and one
    // without can both count as current. The build_mode test keeps out the remover, which derives
    // from this class.
    return current != nullptr && current->build_mode && current->find_desc(welt) == find_desc(welt);
}

std::string wkz_wayobj_t::tooltip_text(const spieler_t* player) const {
    // The remover reads the parameter itself and not wayobj_waytype, so its text is right even
    // before init has run.
    if (!build_mode) {
        const char* const way_name = weg_t::waytype_to_string(static_cast<waytype_t>(parameter_number()));
        return translator::format("Remove wayobj %s", translator::translate(way_name));
    }
    const way_obj_besch_t* const desc = find_desc(player->get_welt());
    if (desc == nullptr) {
        return {};
    }
    return whole_price_tooltip(player->get_welt(), desc->get_name(), desc->get_price(), desc->get_maintenance()) +
           speed_suffix(desc->get_waytype(), desc->get_topspeed());
}

bool wkz_wayobj_t::init(karte_t* welt, spieler_t* player) {
    two_click_werkzeug_t::init(welt, player);
    // The tool is accepted or rejected by this answer alone; that of the base class is dropped.
    return read_parameter(welt);
}

/// False when the parameter gives the tool nothing to work with.
bool wkz_wayobj_t::read_parameter(const karte_t* welt) {
    // The remover sets only the waytype. Its wayobj_desc stays null and may be used only under
    // build_mode.
    if (!build_mode) {
        wayobj_waytype = static_cast<waytype_t>(parameter_number());
        return wayobj_waytype != waytype_t::NONE;
    }
    const way_obj_besch_t* const desc = find_desc(welt);
    if (desc != nullptr) {
        // A fallback description is remembered just like a named one. If none is found, the fields
        // keep their earlier values and only the answer tells of the failure.
        wayobj_desc = last_wayobj_choice = desc;
        wayobj_waytype = desc->get_waytype();
        cursor = desc->get_cursor_image();
    }
    return desc != nullptr;
}

two_click_werkzeug_t::click_use_t wkz_wayobj_t::classify_click(karte_t* welt, spieler_t* player, koord3d pos,
                                                               const char*&) {
    // In a network game all players share this tool, and a machine that has joined late has not seen it being selected.
    if ((wayobj_waytype == waytype_t::NONE || umgebung_t::network_mode) && !read_parameter(welt)) {
        return click_use_t::UNUSABLE;
    }
    return get_removable_way_ground(wayobj_waytype, player, welt, pos) != nullptr ? click_use_t::START_OR_END
                                                                                  : click_use_t::UNUSABLE;
}

bool wkz_wayobj_t::calc_route(karte_t* welt, koord3d start, koord3d end, position_list_t& route,
                              spieler_t* player) const {
    // Unlike the way remover, this does not judge the tiles one by one; carry_out passes over
    // objects the player may not remove.
    return follow_way(welt, player, waytype_on_map(wayobj_waytype), start, end, route);
}

/// Answers what the work on this ground will cost.
money_t wkz_wayobj_t::preview_tile(karte_t* welt, const spieler_t* player, grund_t* ground, ribi_t directions) {
    marker_set_t& markers = preview_of(player);
    const wayobj_t* const present = ground->get_wayobj(waytype_on_map(wayobj_waytype));
    if (!build_mode) {
        if (present == nullptr) {
            return 0;
        }
        markers.place(welt, ground, cursor);
        return present->get_besch()->get_price();
    }

    const way_obj_besch_t& desc = *wayobj_desc;
    // Joined with the directions already there, so the preview shows the object as it will look
    // after the work.
    directions |= present != nullptr ? present->get_dir() : RIBI_NONE;
    // A slope image takes precedence, then a diagonal one if the description has it for this
    // curve, and last the plain image.
    if (const slope_t slope = ground->get_way_slope(); slope != SLOPE_FLAT) {
        markers.place(welt, ground, desc.get_back_slope_image(slope), desc.get_front_slope_image(slope));
    } else if (ribi_is_curve(directions) && desc.get_front_diagonal_image(directions) != NO_IMAGE) {
        markers.place(welt, ground, desc.get_back_diagonal_image(directions),
                      desc.get_front_diagonal_image(directions));
    } else {
        markers.place(welt, ground, desc.get_back_image(directions), desc.get_front_image(directions));
    }
    // An object at least as fast as the new one costs nothing: 120 present against 100 wanted
    // gives 0, while 100 against 120 gives the full price.
    return present != nullptr && present->get_besch()->get_topspeed() >= desc.get_topspeed() ? 0 : desc.get_price();
}

void wkz_wayobj_t::mark_preview(karte_t* welt, spieler_t* player, koord3d start, koord3d end) {
    position_list_t route;
    if (!calc_route(welt, start, end, route, player)) {
        return;
    }
    money_t total = 0;
    for (uint32_t i = 0; i < route.get_count(); ++i) {
        total += preview_tile(welt, player, welt->ground_at(route[i]), route.get_ribi(i));
    }
    // The sum is gathered as a positive cost and negated for the tooltip, as is done for signs.
    set_static_tooltip(price_tooltip("Building costs estimates", -total));
}

const char* wkz_wayobj_t::carry_out(karte_t* welt, spieler_t* player, koord3d start, koord3d end) {
    position_list_t route;
    if (!calc_route(welt, start, end, route, player)) {
        return NOT_CONNECTED;
    }
    for (uint32_t i = 0; i < route.get_count(); ++i) {
        if (build_mode) {
            wayobj_t::extend_wayobj(welt, route[i], player, route.get_ribi(i), wayobj_desc);
        } else if (wayobj_t* const object = welt->ground_at(route[i])->get_wayobj(waytype_on_map(wayobj_waytype));
                   object != nullptr && object->is_removable(player) == nullptr) {
            demolish(object, player);
        }
    }
    return nullptr;
}

std::string wkz_roadsign_t::tooltip_text(const spieler_t*) const {
    const roadsign_besch_t* const desc = roadsign_t::find_besch(parameter.c_str());
    // Turned into money_t before the minus is applied, so the negation happens in that type and
    // not in whatever type the price has.
    return desc != nullptr ? price_tooltip(desc->get_name(), -money_t{desc->get_price()}) : std::string();
}

const char* wkz_roadsign_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    if (parameter.empty()) {
        return refusal::SILENT;
    }
    const roadsign_besch_t* const desc = roadsign_t::find_besch(parameter.c_str());
    // An unknown name ends in a fatal error, and the lines below rely on it: they use `desc`
    // without another test.
    if (desc == nullptr) {
        dbg->fatal("wkz_roadsign_t::work()", "No roadsign \"%s\"", parameter.c_str());
    }
    grund_t* const ground = get_removable_way_ground(desc->get_waytype(), player, welt, pos);
    weg_t* const way = ground != nullptr ? ground->get_way(waytype_on_map(desc->get_waytype())) : nullptr;
    // The null test comes first because sign_fits needs a ground; a way can only have been found
    // if there was one.
    if (way == nullptr || !sign_fits(desc, ground, way->get_ribi_unmasked())) {
        return NO_PLACE_FOR_SIGN;
    }

    const ribi_t directions = way->get_ribi_unmasked();
    roadsign_t* sign = desc->is_any_signal() ? ground->find<signal_t>() : ground->find<roadsign_t>();
    if (sign != nullptr) {
        // A standing sign is only turned, and only for its owner or as public property. This path
        // returns before the charge, so turning is free.
        if (!spieler_t::is_owner_or_public(sign->get_owner(), player)) {
            return refusal::FOREIGN_PROPERTY;
        }
        turn_sign(sign, desc, directions);
        return nullptr;
    }

    if (desc->is_any_signal()) {
        // A new signal starts with all directions of the way, so the next click narrows it to the
        // first single one. A sign that faces one direction starts with that single one.
        sign = new signal_t(welt, player, pos, directions, desc);
    } else {
        sign = new roadsign_t(welt, player, pos, faces_one_direction(desc) ? next_direction(directions) : directions,
                              desc);
    }
    ground->add_object(sign);
    sign->laden_abschliessen();
    // Takes no sign as argument, so it has to come after add_object has put the sign on the
    // ground.
    way->update_sign_flags();
    spieler_t::charge_construction(player, -money_t{desc->get_price()}, pos.get_2d());
    return nullptr;
}
