/*
 * Runs the two-click sequence for derived tools, with separate state for each player slot.
 * classify_click() decides what a position means; one that can start is stored, and the next
 * usable one goes with it to carry_out(). During a drag, move() sets the start and redraws the
 * preview, so that work() finds a start waiting when it is called with the end.
 */
#include "construction/tools/two_click_werkzeug.h"

#include "besch/skin_besch.h"
#include "besch/skinverwaltung.h"
#include "construction/refusals.h"
#include "display/krvgraph16.h"
#include "economy/player/spieler.h"
#include "gui/windows.h"
#include "world/krvworld.h"

#include <utility>

two_click_werkzeug_t::player_state_t& two_click_werkzeug_t::state_of(const spieler_t* player) {
    // Null uses the PLAYER_NOBODY slot. at() throws for a number outside the array.
    return states.at(player != nullptr ? player->get_player_number() : PLAYER_NOBODY);
}

image_id_t two_click_werkzeug_t::start_marker_image() const {
    return skin_image(skinverwaltung_t::builder_cursor);
}

bool two_click_werkzeug_t::init(karte_t* welt, spieler_t* player) {
    reset(welt, player);
    return true;
}

bool two_click_werkzeug_t::exit(karte_t* welt, spieler_t* player) {
    reset(welt, player);
    return true;
}

void two_click_werkzeug_t::reset(karte_t* welt, const spieler_t* player) {
    player_state_t& state = state_of(player);
    state.first_click = true;
    state.start = koord3d::invalid;
    if (player == welt->get_active_player()) {
        welt->set_two_click_start(koord3d::invalid);
    }
    cleanup(player, true);
}

void two_click_werkzeug_t::cleanup(const spieler_t* player, bool remove_start_marker) {
    player_state_t& state = state_of(player);
    if (remove_start_marker) {
        state.start_marker.clear();
    }
    state.preview.clear();
    set_static_tooltip("");
}

void two_click_werkzeug_t::set_start(karte_t* welt, const spieler_t* player, koord3d pos) {
    player_state_t& state = state_of(player);
    state.first_click = false;
    state.start = pos;
    if (player == welt->get_active_player()) {
        welt->set_two_click_start(pos);
    }
    if (grund_t* const ground = welt->ground_at(pos)) {
        state.start_marker.place(welt, ground, start_marker_image());
    }
}

/// The map may have been turned since the first click.
void two_click_werkzeug_t::follow_start_marker(const spieler_t* player) {
    player_state_t& state = state_of(player);
    // A marker on the map takes precedence over the stored start; without a valid marker position
    // the stored one stands.
    if (const koord3d pos = state.start_marker.first_position(); pos.is_valid()) {
        state.start = pos;
    }
}

const char* two_click_werkzeug_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    follow_start_marker(player);
    player_state_t& state = state_of(player);
    // A hand that trembles during the first click has not dragged anything.
    if (std::exchange(state.rests_on_start, false) && pos == state.start) {
        reset(welt, player);
    }
    // Takes the markers away but keeps state.start, which carry_out() needs below. reset() would
    // lose it and therefore comes last.
    cleanup(player, true);

    const char* result = refusal::SILENT;
    const click_use_t use = classify_click(welt, player, pos, result);
    if (state.first_click && use == click_use_t::SINGLE_CLICK) {
        return carry_out(welt, player, pos, koord3d::invalid);
    }
    if (use == click_use_t::START_OR_END) {
        if (state.first_click) {
            set_start(welt, player, pos);
            return result;
        }
        result = carry_out(welt, player, state.start, pos);
    }
    // An unusable position also ends up here, so it drops a start that was already set.
    reset(welt, player);
    return result;
}

const char* two_click_werkzeug_t::move(karte_t* welt, spieler_t* player, uint16_t buttons, koord3d pos) {
    if (buttons == 0) {
        return refusal::SILENT;
    }
    follow_start_marker(player);
    player_state_t& state = state_of(player);
    // Pressing at A and staying there keeps this true, so work() takes the release as the first
    // click. After a detour over B it is false, and a release back at A carries out from A to A.
    state.rests_on_start = state.first_click || (state.rests_on_start && pos == state.start);
    if (pos == state.start) {
        reset(welt, player);
    }
    const char* error = nullptr;
    const click_use_t use = classify_click(welt, player, pos, error);
    if (use == click_use_t::UNUSABLE) {
        return error;
    }

    // Once a start is set its marker must survive the drag, since follow_start_marker() reads the
    // start from it.
    cleanup(player, state.first_click);
    if (use == click_use_t::START_OR_END && state.first_click) {
        set_start(welt, player, pos);
    } else if (use == click_use_t::START_OR_END) {
        display_set_busy_pointer(true);
        mark_preview(welt, player, state.start, pos);
        display_set_busy_pointer(false);
    }
    return refusal::SILENT;
}
