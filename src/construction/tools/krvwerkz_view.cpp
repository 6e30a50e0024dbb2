// The tools that change how the map is seen, marked or played rather than what is built on it.

#include "construction/tools/krvwerkz.h"

#include "construction/refusals.h"
#include "construction/tools/tool_support.h"
#include "display/krvgraph16.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "gui/windows.h"
#include "map/boden/grund.h"
#include "map/boden/wege/schiene.h"
#include "map/dings/label.h"
#include "map/dings/zeiger.h"
#include "transport/krvconvoi.h"
#include "transport/vehicle/vehikel.h"
#include "world/krvworld.h"

#include <algorithm>

namespace {

using view_mode_t = grund_t::underground_mode_t;

// The commands are the first character of the tool's parameter. SLICE_AT_CURSOR cuts at once at
// the cursor's height, while SLICE_AT_CLICK waits for the player to choose a square.
enum underground_command_t : char {
    TOGGLE_UNDERGROUND = 'U',
    SLICE_AT_CLICK = 'C',
    SLICE_AT_CURSOR = 'K',
    SLICE_DOWN = 'D',
    SLICE_UP = 'I',
};

constexpr int HIGHEST_SLICE = 20;
// Counted down from the water level: with the water at 0, slices go down to -5.
constexpr int DEEPEST_SLICE_BELOW_SEA = 5;
constexpr koord SLICE_NUMBER_OFFSET{4, 4};

/// What leaving the full underground view returns to.
int8_t previous_slice = INT8_MIN;

/// Runs `change` with the cursor's marks off the map, since they lie on grounds that the view chooses. When it answers
/// true, everything that depends on the view is brought up to date.
template <class change_type>
void switch_view(karte_t* welt, change_type change) {
    zeiger_t* const cursor = welt->get_cursor();
    const koord3d cursor_pos = cursor->get_pos();
    // Read before the change, which overwrites it. It is stored only after a successful change, so
    // the toggle can still read the earlier slice while `change` runs.
    const int8_t old_slice = grund_t::underground_level;
    cursor->change_pos(koord3d::invalid);
    const bool changed = change(cursor_pos.z);
    // The cursor returns even when the command did nothing, or it would stay off the map.
    cursor->change_pos(cursor_pos);
    if (changed) {
        previous_slice = old_slice;
        // The toolbars show which view is active and at what slice, so they have to follow the
        // change.
        werkzeug_t::update_toolbars(welt);
        welt->recalc_all_images();
    }
}

// Searches all ways of the map, so the convoy's whole reservation goes, wherever it lies. The way
// type is compared first because the next test uses the way as a track without a null check; the
// caller passes the type of a real track.
void release_reservations(convoihandle_t convoy, waytype_t waytype) {
    for (weg_t* way : weg_t::get_alle_wege()) {
        if (way->get_waytype() == waytype && as_track(way)->get_reserved_by() == convoy) {
            as_track(way)->unreserve(convoy);
        }
    }
}

} // namespace

char wkz_show_underground_t::command() const {
    // A tool without a parameter is the toggle.
    return parameter.empty() ? char{TOGGLE_UNDERGROUND} : parameter[0];
}

bool wkz_show_underground_t::is_current_tool(karte_t*) const {
    // Both slicing tools appear pressed in a sliced view, whichever of them started it. The up and
    // down tools never do, as they act once.
    if (command() == SLICE_AT_CLICK || command() == SLICE_AT_CURSOR) {
        return grund_t::underground_mode == view_mode_t::SLICED;
    }
    return command() == TOGGLE_UNDERGROUND && is_view_all_underground();
}

void wkz_show_underground_t::paint_over_icon(karte_t* welt, koord pos) const {
    werkzeug_t::paint_over_icon(welt, pos);
    if (grund_t::underground_mode == view_mode_t::SLICED) {
        const koord at = pos + SLICE_NUMBER_OFFSET;
        display_text_clip(at.x, at.y, format_text("%i", grund_t::underground_level), COLOR_YELLOW);
    }
}

std::string wkz_show_underground_t::tooltip_text(const spieler_t*) const {
    switch (command()) {
    case SLICE_AT_CLICK:
    case SLICE_AT_CURSOR:
        return translator::translate("sliced underground mode");
    case SLICE_DOWN:
        return translator::translate("decrease underground view level");
    case SLICE_UP:
        return translator::translate("increase underground view level");
    default:
        return translator::translate("underground mode");
    }
}

/// False when the command means nothing in the present view.
bool wkz_show_underground_t::change_view(const karte_t* welt, int cursor_height) const {
    const view_mode_t mode = grund_t::underground_mode;
    const int slice = grund_t::underground_level;
    switch (command()) {
    case TOGGLE_UNDERGROUND: {
        // The two extreme values stand for views that had no slice. Toggling from a slice at 2
        // stores 2, and toggling back restores the slice at 2; from the normal view it returns to
        // normal.
        const bool was_sliced = previous_slice != INT8_MIN && previous_slice != INT8_MAX;
        const view_mode_t previous_mode = was_sliced ? view_mode_t::SLICED : view_mode_t::NORMAL;
        grund_t::set_underground_mode(mode == view_mode_t::ALL ? previous_mode : view_mode_t::ALL, previous_slice);
        return true;
    }
    case SLICE_AT_CLICK:
    case SLICE_AT_CURSOR:
        // Either slicing command ends an existing slice. SLICE_AT_CLICK changes no mode from the
        // normal view, since its height comes later from work().
        if (mode == view_mode_t::SLICED) {
            grund_t::set_underground_mode(view_mode_t::NORMAL, 0);
        } else if (mode == view_mode_t::NORMAL && command() == SLICE_AT_CURSOR) {
            grund_t::set_underground_mode(view_mode_t::SLICED, cursor_height);
        }
        // Slicing has no effect in the full underground view, which must be left first.
        return mode != view_mode_t::ALL;
    case SLICE_DOWN:
        // At the limit the slice stays where it is, but the answer is still true because the
        // command is valid in this view.
        if (mode == view_mode_t::SLICED && slice > welt->get_water_level() - DEEPEST_SLICE_BELOW_SEA) {
            grund_t::set_underground_mode(mode, slice - 1);
        }
        return mode == view_mode_t::SLICED;
    case SLICE_UP:
        if (mode == view_mode_t::SLICED && slice < HIGHEST_SLICE) {
            grund_t::set_underground_mode(mode, slice + 1);
        }
        return mode == view_mode_t::SLICED;
    default:
        dbg->error("wkz_show_underground_t::init()", "Unknown command string \"%s\"", parameter.c_str());
        return false;
    }
}

bool wkz_show_underground_t::init(karte_t* welt, spieler_t*) {
    // Must be decided before the view is switched. SLICE_AT_CLICK in a sliced view returns to
    // normal, and a test made afterwards would take that for a request to choose a new slice.
    const bool waits_for_click = command() == SLICE_AT_CLICK && grund_t::underground_mode == view_mode_t::NORMAL;
    switch_view(welt, [&](int cursor_height) { return change_view(welt, cursor_height); });
    // True keeps the tool selected for the click; the other commands are finished here.
    return waits_for_click;
}

const char* wkz_show_underground_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    // The slice is cut at the height of the clicked square, so the cursor's height is ignored.
    switch_view(welt, [pos](int) {
        grund_t::set_underground_mode(view_mode_t::SLICED, pos.z);
        return true;
    });
    // One click completes the choice, and later clicks should not move the slice.
    return_to_query_tool(welt, player);
    return nullptr;
}

std::string wkz_marker_t::tooltip_text(const spieler_t* player) const {
    return price_tooltip("Marker", player->get_welt()->get_settings().cost_buy_land);
}

const char* wkz_marker_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    grund_t* const ground = welt->top_ground_at(pos.get_2d());
    if (ground == nullptr) {
        return refusal::FOREIGN_PROPERTY;
    }
    if (is_cut_away(welt, player, ground)) {
        return refusal::SILENT;
    }
    // The first object alone stands for the ownership of the square. The player's own is accepted,
    // even a building; of public property anything but a building is accepted; what belongs to
    // others is refused.
    const ding_t* const first = ground->object_at(0);
    const bool is_taken =
        first != nullptr && first->get_owner() != player &&
        (!spieler_t::is_owner_or_public(first->get_owner(), player) || first->get_typ() == ding_t::typ::BUILDING);
    // A square that already has a text cannot take a second one.
    if (is_taken || ground->get_text() != nullptr) {
        return refusal::FOREIGN_PROPERTY;
    }

    auto* const label = new label_t(welt, ground->get_pos(), player, "");
    ground->add_object(label);
    // The label joins the ground before its window opens, and the window appears just for the
    // player at this screen, though the label is placed for everyone.
    if (is_at_screen(welt, player)) {
        label->zeige_info();
    }
    // The marker is not finished until its text has been typed, so no sound is played.
    return refusal::SILENT;
}

std::string wkz_clear_reservation_t::tooltip_text(const spieler_t*) const {
    return translator::translate("Clear block reservation");
}

bool wkz_clear_reservation_t::init(karte_t* welt, spieler_t*) {
    // Reservations are drawn while this shared flag is set. exit() must clear it, or they would
    // stay visible under other tools.
    schiene_t::show_reservations = true;
    welt->set_dirty();
    return true;
}

bool wkz_clear_reservation_t::exit(karte_t* welt, spieler_t*) {
    schiene_t::show_reservations = false;
    welt->set_dirty();
    return true;
}

const char* wkz_clear_reservation_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    const grund_t* const ground = visible_ground_or_surface(welt, player, pos);
    // A square can carry several ways, and each is handled by itself. A missing ground ends the
    // loop before it starts.
    for (unsigned i = 0; ground != nullptr && i < ground->get_way_count(); ++i) {
        const schiene_t* const track = as_track(ground->get_way_nr(i));
        if (track == nullptr || !track->is_reserved()) {
            continue;
        }
        // Kept as a copy because the track may lose its reservation further down.
        const convoihandle_t convoy = track->get_reserved_by();
        // A driving convoy has to search again, since it can no longer count on the track ahead.
        if (convoy->get_state() == convoi_state_t::DRIVING) {
            convoy->request_new_route();
        }
        // Looks for any vehicle of the same type as the convoy's first one, not for that vehicle
        // itself. If one is found the reservation stays, so track under a train is not freed. A
        // convoy without vehicles counts as not standing here.
        const bool stands_here =
            convoy->front() != nullptr && ground->get_objlist().find_type(convoy->front()->get_typ());
        if (!stands_here) {
            release_reservations(convoy, track->get_waytype());
            welt->set_dirty();
        }
    }
    return nullptr;
}

std::string wkz_lock_game_t::tooltip_text(const spieler_t*) const {
    return translator::translate("Lock game");
}

bool wkz_lock_game_t::init(karte_t* welt, spieler_t*) {
    // Once the game is locked this answers false, so the tool cannot be selected again.
    return welt->get_settings().player_change_allowed;
}

const char* wkz_lock_game_t::work(karte_t* welt, spieler_t*, koord3d) {
    destroy_all_windows();
    // The human player becomes active before changing players is forbidden, so the game is locked
    // with that player in control.
    welt->change_active_player(PLAYER_HUMAN);
    welt->get_settings().player_change_allowed = false;
    // Leaves the lock tool, whose work is done, for the harmless query tool.
    welt->set_tool(general_tools[TOOL_QUERY], welt->get_player(PLAYER_HUMAN));
    return nullptr;
}
