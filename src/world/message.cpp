/*
 * Takes in news, decides by its type how the player gets to see it, and keeps it in a list with
 * the newest in front. post_message() drops ignored types first, then feeds the ticker, then drops
 * repeats; only what is left is stored and may open windows. Without a world, posting still works:
 * the month is 0 and a player's colour becomes black.
 */
#include "world/message.h"

#include <algorithm>

#include "economy/player/spieler.h"
#include "gui/windows.h"
#include "world/krvworld.h"

namespace {

/// Turns the colour that names a player slot into that player's colour.
uint16_t resolve_colour(const karte_t* welt, uint16_t colour) {
    if ((colour & PLAYER_COLOR_FLAG) == 0) {
        return colour;
    }
    // The modulo keeps the slot below PLAYER_SLOTS; a slot without a player gives black.
    const spieler_t* player = welt != nullptr ? welt->get_player(colour % PLAYER_SLOTS) : nullptr;
    return player != nullptr ? PLAYER_COLOR_FLAG | (player->get_color_1() + 1) : COLOR_BLACK;
}

void open_message_window(karte_t* welt, const message_t::node& message, window_flags_t flags) {
    if (message.pos.is_valid()) {
        show_place_message(welt, message.text.c_str(), message.pos, flags, message.colour);
    } else {
        show_message(message.text.c_str(), flags, message.image, message.colour);
    }
}

} // namespace

message_t::message_t(karte_t* welt) : welt(welt) {
    constexpr uint32_t FIRST_SIXTEEN_TYPES = 0xFFFF;
    masks.ticker = FIRST_SIXTEEN_TYPES & ~bit_of(NEWS_HALT_FULL);
    if (welt != nullptr) {
        masks.window = bit_of(NEWS_CONVOY_STUCK) | bit_of(NEWS_PROBLEM);
        masks.auto_window = bit_of(NEWS_HALT_FULL) | bit_of(NEWS_WARNING);
    }
}

void message_t::post_message(type_t type, std::string_view text, koord pos, uint16_t colour, image_id_t image) {
    const uint32_t bit = bit_of(type);
    if ((masks.ignore & bit) != 0) {
        return;
    }
    node message{.text = std::string(text.substr(0, MAX_TEXT_LENGTH)),
                 .pos = pos,
                 .colour = resolve_colour(welt, colour),
                 .image = image,
                 .month = welt != nullptr ? welt->get_absolute_month() : 0};

    // The ticker shows repeats too.
    if ((masks.ticker & bit) != 0) {
        ticker_add_message(message.text.c_str(), pos, message.colour);
    }
    // This check must come before the message is stored, or the message would find itself and
    // count as a repeat.
    if (repeats_recent_message(message)) {
        return;
    }
    // The text moves into the list here, so the windows below read it from the stored node and no
    // longer from `message`.
    const node& stored = messages.emplace_front(std::move(message));
    if ((masks.auto_window & bit) != 0) {
        open_message_window(welt, stored, WINDOW_TIMED);
    }
    if ((masks.window & bit) != 0) {
        open_message_window(welt, stored, WINDOW_PLAIN);
    }
}

bool message_t::repeats_recent_message(const node& message) const {
    constexpr size_t RECENT_COUNT = 20;
    constexpr int32_t RECENT_MONTHS = 2;
    constexpr int BLOCK_BITS = 4;

    const auto end = messages.begin() + std::min(messages.size(), RECENT_COUNT);
    return std::any_of(messages.begin(), end, [&](const node& old) {
        // The shift compares blocks of 16 by 16 squares: x = 17 and x = 30 both give 1, while 15
        // and 16 give 0 and 1 and so do not match. In month 10, old messages count from month 8
        // on.
        return old.month >= message.month - RECENT_MONTHS && old.text == message.text &&
               old.pos.x >> BLOCK_BITS == message.pos.x >> BLOCK_BITS &&
               old.pos.y >> BLOCK_BITS == message.pos.y >> BLOCK_BITS;
    });
}

void message_t::rotate90(int16_t bound) {
    for (node& message : messages) {
        // A position with both coordinates negative is no place on the map and must not be turned
        // into one.
        if (message.pos.x >= 0 || message.pos.y >= 0) {
            message.pos.rotate90(bound);
        }
    }
}
