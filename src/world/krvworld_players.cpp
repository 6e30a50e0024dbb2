#include "construction/tools/two_click_werkzeug.h"
#include "economy/player/ai_goods.h"
#include "economy/player/ai_passenger.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "map/dings/zeiger.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

namespace {

std::unique_ptr<spieler_t> create_player(karte_t* welt, uint8_t slot, player_type_t type) {
    switch (type) {
    case player_type_t::NONE:
        return nullptr;
    case player_type_t::HUMAN:
        return std::make_unique<spieler_t>(welt, slot);
    case player_type_t::GOODS_AI:
        return std::make_unique<ai_goods_t>(welt, slot);
    case player_type_t::PASSENGER_AI:
        return std::make_unique<ai_passenger_t>(welt, slot);
    }
    dbg->fatal("karte_t::new_spieler()", "Unknow AI type %i!", to_underlying(type));
}

} // namespace

uint8_t karte_t::sp2num(const spieler_t* sp) const {
    if (sp == nullptr) {
        return PLAYER_NOBODY;
    }
    const auto found = std::ranges::find(players, sp, &std::unique_ptr<spieler_t>::get);
    if (found == players.end()) {
        dbg->fatal("karte_t::sp2num()", "called with an invalid player!");
    }
    return static_cast<uint8_t>(found - players.begin());
}

void karte_t::new_spieler(int slot, player_type_t type) {
    KRV_ASSERT(slot >= 0 && slot < PLAYER_NOBODY);
    KRV_ASSERT(players[slot] == nullptr);
    players[slot] = create_player(this, static_cast<uint8_t>(slot), type);
    settings.player_type[slot] = type;
}

void karte_t::change_active_player(int start_slot) {
    int slot = start_slot % PLAYER_SLOTS;
    for (int tried = 0; tried < PLAYER_SLOTS && get_player(slot) == nullptr; ++tried) {
        slot = (slot + 1) % PLAYER_SLOTS;
    }
    if (settings.player_change_allowed) {
        hand_over_to_player(slot);
    } else {
        active_player_slot = PLAYER_HUMAN;
        if (slot != PLAYER_HUMAN) {
            news.post_message(message_t::NEWS_PROBLEM,
                              translator::translate("On this map, you are not\nallowed to change player!\n"),
                              koord::invalid, message_t::player_colour(PLAYER_HUMAN));
        }
    }
    cursor->set_image(selected_tool[active_player_slot]->get_cursor());
}

void karte_t::hand_over_to_player(int slot) {
    const koord3d cursor_pos = cursor->get_pos();
    cursor->set_image(NO_IMAGE);
    cursor->change_pos(koord3d::invalid);
    if (two_click_werkzeug_t* tool = two_click_tool_of(active_player_slot)) {
        tool->cleanup(players[active_player_slot].get(), false);
    }
    // Only the public player has tools of its own.
    const bool toolbars_change = active_player_slot == PLAYER_PUBLIC || slot == PLAYER_PUBLIC;

    active_player_slot = static_cast<uint8_t>(slot);
    news.post_message(message_t::NEWS_WARNING, translator::format("Now active as %s.\n", players[slot]->get_name()),
                      koord::invalid, message_t::player_colour(slot));

    cursor->set_area(koord(1, 1), false);
    cursor->change_pos(cursor_pos);
    if (toolbars_change) {
        werkzeug_t::update_toolbars(this);
        set_dirty();
    }
}

void karte_t::select_query_tool_for_all() {
    // A tool may hold a first click or have changed the view, and neither belongs in the next game.
    for (spieler_t* player : existing_players()) {
        selected_tool[player->get_player_number()]->exit(this, player);
    }
    selected_tool.fill(werkzeug_t::general_tools[TOOL_QUERY]);
}

two_click_werkzeug_t* karte_t::two_click_tool_of(int slot) const {
    return players[slot] ? dynamic_cast<two_click_werkzeug_t*>(selected_tool[slot]) : nullptr;
}

// A start whose marker is gone after the save would still be built from at the next click. In a network game,
// though, every machine keeps every player's first click and a save runs on one machine only: there the click and
// its marker stay, and markers are never written into a file.
void karte_t::put_away_tool_clicks_for_saving() {
    for (int slot = 0; slot < PLAYER_SLOTS; ++slot) {
        two_click_werkzeug_t* tool = two_click_tool_of(slot);
        if (tool != nullptr && umgebung_t::network_mode) {
            tool->cleanup(players[slot].get(), false);
        } else if (tool != nullptr) {
            tool->reset(this, players[slot].get());
        }
    }
}
