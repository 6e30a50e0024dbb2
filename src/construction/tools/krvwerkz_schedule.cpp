// The tools that work on schedules and on the halts they call at.

#include "construction/tools/krvwerkz.h"

#include "construction/bauer/wegbauer.h"
#include "construction/refusals.h"
#include "construction/tools/tool_support.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "gui/windows.h"
#include "map/boden/grund.h"
#include "transport/krvconvoi.h"
#include "transport/krvdepot.h"
#include "transport/krvline.h"
#include "transport/krvlinemgmt.h"
#include "world/krvworld.h"

#include <algorithm>

namespace {

// Works on the stops in schedules: adds clicked grounds to them, hands halts over to the public
// and moves stops to another place. The two schedule tools share wkz_fahrplan_insert_aux(), which
// checks the ground before the schedule takes it. Moving needs two clicks: the first stores its
// waytypes, halt and marker, and the second lets move_stops() rewrite the schedules of the
// player's convoys and lines by means of old_stop_t. An empty `waytypes` means that the next click
// is a first one, so init() has to clear all three fields together.
bool may_stop_on(const grund_t* ground, waytype_t waytype, const spieler_t* player) {
    // Where there is a halt, it alone decides. The owners of the way and the depot matter only on
    // a ground without one.
    if (const halthandle_t halt = ground->get_halt(); halt.is_bound()) {
        return halt->is_usable_by(player);
    }
    const weg_t* const way = ground->get_way(waytype_on_map(waytype));
    const depot_t* const depot = ground->get_depot();
    // A missing way or depot is no obstacle, but each one that exists must belong to a suitable
    // owner.
    return (way == nullptr || wegbauer_t::owner_compatible(way->get_owner(), player)) &&
           (depot == nullptr || spieler_t::is_owner_or_public(depot->get_owner(), player));
}

// Null means that there is nothing to tell the player: either the stop was entered, or there was
// no schedule or visible ground to work with.
const char* wkz_fahrplan_insert_aux(karte_t* welt, const spieler_t* player, koord3d pos, schedule_t* schedule,
                                    bool append) {
    if (schedule == nullptr) {
        dbg->warning("wkz_fahrplan_insert_aux()", "Schedule is (null), doing nothing");
        return nullptr;
    }
    const grund_t* const ground = visible_ground(welt, player, pos);
    if (ground == nullptr) {
        return nullptr;
    }
    // The schedule judges the ground before its owner is looked at, so an unsuitable foreign
    // ground gets the message of the schedule.
    if (!schedule->is_stop_allowed(ground)) {
        return schedule->get_error_msg();
    }
    if (!may_stop_on(ground, schedule->get_waytype(), player)) {
        return refusal::FOREIGN_PROPERTY;
    }
    // A full schedule shows a message of its own.
    return (append ? schedule->append(ground) : schedule->insert(ground)) ? nullptr : refusal::SILENT;
}

/// Every tile of the platform that runs through `pos`.
std::vector<koord3d> platform_through(const karte_t* welt, koord3d pos, waytype_t waytype) {
    std::vector<koord3d> tiles{pos};
    // There must be a ground at `pos`. The move tool makes sure of that by forgetting its first
    // click when the ground of the marker is gone.
    const ribi_t directions = welt->ground_at(pos)->get_way_ribi_unmasked(waytype);
    // Every direction that is not north-south counts as east-west, so there is an axis to follow
    // in any case.
    const koord axis = ribi_is_north_south(directions) ? koord::south : koord::east;
    for (const koord step : {axis, -axis}) {
        for (koord3d next = pos + step;; next += step) {
            const grund_t* const ground = welt->ground_at(next);
            // The next tile must have a way that leads back to the one before. Going east, a tile
            // counts only if its way has a western direction, which keeps out stops that merely
            // lie beside the end of the platform.
            if (ground == nullptr || !ground->is_halt() ||
                (ground->get_way_ribi_unmasked(waytype) & ribi_from_koord(-step)) == 0) {
                break;
            }
            tiles.push_back(next);
        }
    }
    return tiles;
}

/// The stops of one waytype that are to be moved: all of a halt for ships and aircraft, else those on certain tiles.
class old_stop_t {
public:
    // Ships and aircraft get the whole halt, other vehicles off the road the platform, and road
    // vehicles and waypoints the one tile. Either `whole_halt` is bound or `tiles` has at least
    // one entry, and matches() relies on that.
    old_stop_t(const karte_t* welt, koord3d pos, halthandle_t halt, waytype_t waytype) : welt(welt) {
        if (halt.is_bound() && (waytype == waytype_t::WATER || waytype == waytype_t::AIR)) {
            whole_halt = halt;
        } else if (halt.is_bound() && waytype != waytype_t::ROAD) {
            tiles = platform_through(welt, pos, waytype);
        } else {
            tiles = {pos};
        }
    }

    /// True when the schedule had such a stop.
    bool move_in(schedule_t* schedule, const spieler_t* owner, const grund_t* target) const {
        // A schedule that can't stop at the target is left untouched, even if it calls at the old
        // stop.
        if (schedule == nullptr || !schedule->is_stop_allowed(target)) {
            return false;
        }
        bool moved = false;
        // All entries are visited, since a schedule may call at the same stop more than once.
        for (unsigned i = 0; i < schedule->get_count(); ++i) {
            if (koord3d& pos = schedule->get_entry(i).pos; matches(pos, owner)) {
                pos = target->get_pos();
                moved = true;
            }
        }
        if (moved) {
            // Entries that differed before can now be equal: calls at two tiles of one platform
            // both become calls at the target. The schedule is therefore tidied after a change.
            schedule->cleanup();
        }
        return moved;
    }

private:
    bool matches(koord3d pos, const spieler_t* owner) const {
        // For a whole halt the entry is traced to the halt that its owner would use there, so the
        // exact square of the entry doesn't matter.
        return whole_halt.is_bound() ? haltestelle_t::halt_at(welt, pos, owner) == whole_halt
                                     : std::ranges::find(tiles, pos) != tiles.end();
    }

    const karte_t* welt;
    halthandle_t whole_halt;
    std::vector<koord3d> tiles;
};

// The result is empty on land without ways. check_click() refuses such a ground for a first click,
// so that a stored list is not mistaken for a click yet to come.
std::vector<waytype_t> waytypes_of(const grund_t* ground) {
    if (ground->is_water()) {
        return {waytype_t::WATER};
    }
    std::vector<waytype_t> waytypes;
    for (unsigned i = 0; i < ground->get_way_count(); ++i) {
        waytypes.push_back(ground->get_way_nr(i)->get_waytype());
    }
    return waytypes;
}

// Must agree with waytypes_of(): on water only ships are served, whatever ways the ground may
// have.
bool serves(const grund_t* ground, waytype_t waytype) {
    return ground->is_water() ? waytype == waytype_t::WATER : ground->has_way(waytype);
}

} // namespace

const char* wkz_fahrplan_add_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    return wkz_fahrplan_insert_aux(welt, player, pos, get_schedule(), true);
}

const char* wkz_fahrplan_ins_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    return wkz_fahrplan_insert_aux(welt, player, pos, get_schedule(), false);
}

std::string wkz_make_stop_public_t::tooltip_text(const spieler_t* player) const {
    const karte_t* const welt = player->get_welt();
    const money_t price = hand_over_price(welt, welt->get_settings().maintenance_building);
    return translator::format("make stop public (or join with public stop next) costs %i per tile and level",
                              price / CENTS_PER_UNIT);
}

bool wkz_make_stop_public_t::init(karte_t*, spieler_t*) {
    // Clears the estimate that an earlier pass of the cursor may have left behind.
    set_static_tooltip("");
    return true;
}

const char* wkz_make_stop_public_t::move(karte_t* welt, spieler_t* player, uint16_t, koord3d pos) {
    const halthandle_t halt = halt_of_square(welt, pos.get_2d());
    // An upkeep of 0 stands for "no estimate": there is no halt, or its owner doesn't suit the
    // player. The tooltip is then emptied.
    const money_t upkeep =
        halt.is_bound() && wegbauer_t::owner_compatible(halt->get_owner(), player) ? halt->building_maintenance() : 0;
    set_static_tooltip(upkeep > 0 ? price_tooltip("Building costs estimates", -hand_over_price(welt, upkeep)) : "");
    return refusal::SILENT;
}

const char* wkz_make_stop_public_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    // Only the square counts here, not the height of the click.
    const halthandle_t halt = halt_of_square(welt, pos.get_2d());
    if (!halt.is_bound()) {
        return "No stop here!";
    }
    if (!wegbauer_t::owner_compatible(halt->get_owner(), player)) {
        return refusal::FOREIGN_PROPERTY;
    }
    halt->transfer_to_public(player);
    return nullptr;
}

std::string wkz_stop_moving_t::tooltip_text(const spieler_t*) const {
    return translator::translate("replace stop");
}

// Returns the tool to waiting for a first click. The clicks themselves call it too, after a move
// and when a first click has to be forgotten.
bool wkz_stop_moving_t::init(karte_t*, spieler_t*) {
    marker.clear();
    waytypes.clear();
    last_halt = {};
    return true;
}

/// A click that contradicts the first one makes the tool forget that.
const char* wkz_stop_moving_t::check_click(karte_t* welt, spieler_t* player, const grund_t* ground, halthandle_t halt) {
    const bool is_second_click = !waytypes.empty();
    // Both clicks must hit a halt, or neither. Otherwise a waypoint would turn into a stop or the
    // other way round.
    if (is_second_click && last_halt.is_bound() != halt.is_bound()) {
        init(welt, player);
        return "Can only move from halt to halt or waypoint to waypoint.";
    }
    if (halt.is_bound() && !halt->is_usable_by(player)) {
        init(welt, player);
        return refusal::FOREIGN_PROPERTY;
    }
    // A halt may be found for a ground that is no part of it. That is accepted only on water at a
    // halt with a dock. This refusal and the last one keep the first click, so the player can try
    // another target.
    if (halt.is_bound() && !ground->is_halt() && !(ground->is_water() && halt->has_station_type(haltestelle_t::DOCK))) {
        return refusal::UNSUITABLE_GROUND;
    }
    const auto is_served = [ground](waytype_t waytype) { return serves(ground, waytype); };
    // The second click needs only one of the stored waytypes. After a first click on road and tram
    // track, a plain road will do, and move_stops() then leaves the tram stops alone.
    const bool fits =
        is_second_click ? std::ranges::any_of(waytypes, is_served) : ground->is_water() || ground->has_ways();
    return fits ? nullptr : refusal::UNSUITABLE_GROUND;
}

const char* wkz_stop_moving_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    grund_t* const ground = visible_ground(welt, player, pos);
    if (ground == nullptr) {
        return refusal::SILENT;
    }
    // The first click is lost with its marker, when that has been built over.
    const koord3d last_pos = marker.first_position();
    if (welt->ground_at(last_pos) == nullptr) {
        init(welt, player);
    }
    const halthandle_t halt = haltestelle_t::halt_at(welt, pos, player);
    if (const char* const error = check_click(welt, player, ground, halt)) {
        return error;
    }

    if (waytypes.empty()) {
        waytypes = waytypes_of(ground);
        last_halt = halt;
        marker.place(welt, ground, cursor);
        // The click was accepted, but the work is only half done, so this is not reported as a
        // success.
        return refusal::SILENT;
    }
    move_stops(welt, player, last_pos, ground);
    // Announces the change of schedules once for the whole move, after all of them have been
    // rewritten.
    welt->increment_schedule_change_counter();
    init(welt, player);
    return nullptr;
}

void wkz_stop_moving_t::move_stops(karte_t* welt, spieler_t* player, koord3d last_pos, const grund_t* target) const {
    for (const waytype_t waytype : waytypes) {
        if (!serves(target, waytype)) {
            continue;
        }
        // Built anew for each waytype, because the same click can stand for a whole platform of a
        // railway but for a single tile of a road.
        const old_stop_t old_stop(welt, last_pos, last_halt, waytype);
        for (const convoihandle_t convoy : welt->get_convoys()) {
            // Convoys with a line are left out, as their line is dealt with below. move_in()
            // stands before is_finished(), so a finished schedule gets its new stops too and only
            // skips apply_schedule().
            if (convoy->get_owner() == player && !convoy->get_line().is_bound() &&
                old_stop.move_in(convoy->get_schedule(), player, target) && !convoy->get_schedule()->is_finished()) {
                convoy->apply_schedule();
            }
        }
        for (const linehandle_t line : player->get_lines().get_lines()) {
            if (old_stop.move_in(line->get_schedule(), player, target)) {
                // A waypoint has no halt that could list the line. The line is updated only after
                // the old halt has dropped it.
                if (last_halt.is_bound()) {
                    last_halt->remove_line(line);
                }
                player->get_lines().update_line(line);
            }
        }
    }
}
