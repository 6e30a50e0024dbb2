/*
 * Sets up a player's accounts and colours, keeps its list of halts, reports stuck convoys and
 * undoes the last way construction. For an undo, start_undo_recording() opens a new list,
 * record_undo_tile() adds squares to it, and undo_last_construction() uses it up. Map positions
 * held here have to follow each rotation of the map.
 */
#include "economy/player/spieler.h"

#include <algorithm>

#include "construction/bauer/ground_work.h"
#include "display/krvgraph16.h"
#include "economy/krvhalt.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/format.h"
#include "gui/windows.h"
#include "map/boden/grund.h"
#include "map/dings/leitung.h"
#include "transport/krvconvoi.h"
#include "transport/krvlinemgmt.h"
#include "transport/vehicle/vehikel.h"
#include "world/krvworld.h"

// `cash` reads the settings through the member `welt`, which works because `welt` is declared
// before it. Colours come in blocks of 8 shades: number 2 gets 16 as its first colour and 16 + 24
// = 40 as its second.
spieler_t::spieler_t(karte_t* world, uint8_t number)
    : welt(world), name(format_text("player %i", number - 1)), cash(welt->get_settings().starting_money),
      player_number(number), lines(std::make_unique<krvlinemgmt_t>(world, this)) {
    const int first_color = number * SHADES_PER_COLOR;
    set_colors(static_cast<uint8_t>(first_color), static_cast<uint8_t>(first_color + SECOND_COLOR_OFFSET));
    // Every row of both tables starts with the initial cash, so past periods show that sum and not
    // zero.
    for (account_t* account : {&account_year, &account_month}) {
        for (size_t row = 0; row < account_t::ROWS; ++row) {
            account->at(row, COST_CASH) = account->at(row, COST_NET_WEALTH) = cash;
        }
    }
}

spieler_t::~spieler_t() {
    destroy_window_by_magic(magic_of(this));
}

bool spieler_t::enable_ai(bool active) {
    ai_active = active;
    return ai_active;
}

const char* spieler_t::get_name() const {
    return translator::translate(name.c_str());
}

bool spieler_t::is_public() const {
    return player_number == PLAYER_PUBLIC;
}

bool spieler_t::is_owner_or_public(const spieler_t* owner, const spieler_t* actor) {
    // Property without an owner is open to everyone, even to a null actor. A null actor is refused
    // as soon as there is an owner.
    return owner == actor || owner == nullptr || (actor != nullptr && actor->is_public());
}

void spieler_t::set_colors(uint8_t first, uint8_t second) {
    color_1 = first;
    color_2 = second;
    display_set_player_colors(color_1, color_2, player_number);
}

uint16_t spieler_t::get_message_color() const {
    return message_t::player_colour(player_number);
}

void spieler_t::rotate90(int16_t ymax) {
    lines->rotate90(ymax);
    // The position is (-1,-1) until a headquarters is set, and such a placeholder must not be
    // turned into other coordinates.
    if (hq_pos.is_valid()) {
        hq_pos.rotate90(ymax);
    }
    for (koord3d& square : undo_squares) {
        square.rotate90(ymax);
    }
    for (money_text_t& text : money_texts) {
        text.pos.rotate90(ymax);
    }
}

void spieler_t::notify_convoy_stuck(convoihandle_t cnv, koord3d) {
    // Only the player who is active in this world gets the news; for the others the call does
    // nothing.
    if (this != welt->get_active_player()) {
        return;
    }
    const char* key = nullptr;
    switch (cnv->get_state()) {
    case convoi_state_t::NO_ROUTE:
        key = "Vehicle %s can't find a route!";
        break;
    case convoi_state_t::WAITING_FOR_CLEARANCE_ONE_MONTH:
    case convoi_state_t::CAN_START_ONE_MONTH:
        key = "Vehicle %s is stucked!";
        break;
    default:
        return;
    }
    welt->get_news().post_message(message_t::NEWS_CONVOY_STUCK, translator::format(key, cnv->get_name()),
                                  cnv->get_pos().get_2d(), get_message_color(),
                                  cnv->front() != nullptr ? cnv->front()->get_image() : NO_IMAGE);
}

// ---- Halts

halthandle_t spieler_t::create_halt(koord pos) {
    const halthandle_t halt = haltestelle_t::new_halt(welt, pos, this);
    add_halt(halt);
    return halt;
}

void spieler_t::add_halt(halthandle_t halt) {
    // Adding a listed halt again changes nothing. The counter grows with each real addition and
    // remove_halt() leaves it alone, so it can exceed the length of the list.
    if (!halts.contains(halt)) {
        halts.append(halt);
        ++halts_registered;
    }
}

void spieler_t::remove_halt(halthandle_t halt) {
    halts.remove(halt);
}

// ---- Undo

void spieler_t::start_undo_recording(waytype_t waytype, uint32_t max_squares) {
    undo_squares.clear();
    undo_recording = true;
    // The number serves only as a switch here, not as a limit: with 0 the list is still cleared,
    // but the previous way type stays.
    if (max_squares > 0) {
        undo_waytype = waytype;
    }
}

void spieler_t::record_undo_tile(koord3d pos) {
    if (undo_recording) {
        undo_squares.push_back(pos);
    }
}

/// False once anything has been built on the square, or a vehicle stands there that needs the way.
bool spieler_t::can_undo_at(koord3d pos) const {
    const grund_t* gr = welt->ground_at(pos);
    if (gr == nullptr || gr->get_typ() != grund_t::typ::PLAIN) {
        return false;
    }
    const auto objects = gr->get_objects();
    // The first object is accepted whatever its type; only those after it are judged. The empty
    // test has to come first, because subspan(1) needs at least one element.
    return objects.empty() || std::ranges::all_of(objects.subspan(1), [this](const ding_t* object) {
               switch (object->get_typ()) {
               case ding_t::typ::POWER_LINE:
               case ding_t::typ::WAY:
               case ding_t::typ::PEDESTRIAN:
               case ding_t::typ::CITY_CAR:
                   return true;
               case ding_t::typ::AIRCRAFT:
                   // An aircraft blocks the undo only when the way to be removed is itself for
                   // aircraft.
                   return undo_waytype != waytype_t::AIR;
               default:
                   return false;
               }
           });
}

bool spieler_t::undo_last_construction() {
    // Takes the list away at once, so a second call finds nothing to undo, even if this one is
    // refused.
    const std::vector<koord3d> squares = std::exchange(undo_squares, {});
    // All squares are checked before the first is touched, so a single blocked one leaves the
    // whole construction standing. The check also ensures that the ground used below exists. An
    // empty list passes, but then the answer is false as nothing gets removed.
    if (!std::ranges::all_of(squares, [this](koord3d pos) { return can_undo_at(pos); })) {
        return false;
    }
    bool removed_any = false;
    for (const koord3d pos : squares) {
        grund_t* gr = welt->ground_at(pos);
        if (undo_waytype != waytype_t::POWERLINE) {
            removed_any |= gr->remove_way(waytype_on_map(undo_waytype)) != 0;
        } else if (leitung_t* power_line = gr->find_power_line()) {
            demolish(power_line, nullptr);
            removed_any = true;
        }
    }
    return removed_any;
}
