/*
 * Converts 16-bit characters to and from UTF-8 and steps through text by character. Decoding
 * consumes at least one byte before the end, so a loop over malformed text still finishes.
 */
#include "foundation/utils/utf8.h"

#include <algorithm>

namespace {

constexpr int PAYLOAD_BITS = 6;
constexpr unsigned PAYLOAD_MASK = 0x3F;
constexpr unsigned CONTINUATION = 0x80;
constexpr unsigned TWO_BYTE_LEAD = 0xC0;
constexpr unsigned THREE_BYTE_LEAD = 0xE0;
constexpr unsigned FIRST_OF_TWO_BYTES = 0x80;
constexpr unsigned FIRST_OF_THREE_BYTES = 0x800;

} // namespace

int utf8_encode(uint16_t character, std::string& out) {
    if (character < FIRST_OF_TWO_BYTES) {
        out += static_cast<char>(character);
        return 1;
    }
    const int continuations = character < FIRST_OF_THREE_BYTES ? 1 : 2;
    const unsigned lead = continuations == 1 ? TWO_BYTE_LEAD : THREE_BYTE_LEAD;
    // 0x20AC needs two continuations: the lead becomes 0xE2, followed by 0x82 and 0xAC.
    out += static_cast<char>(lead | (character >> (continuations * PAYLOAD_BITS)));
    for (int i = continuations - 1; i >= 0; --i) {
        out += static_cast<char>(CONTINUATION | ((character >> (i * PAYLOAD_BITS)) & PAYLOAD_MASK));
    }
    return 1 + continuations;
}

uint16_t utf8_decode(std::string_view text, size_t& position) {
    if (position >= text.size()) {
        return 0;
    }
    const char lead = text[position++];
    const size_t continuations = utf8_is_two_byte_lead(lead) ? 1 : utf8_is_three_byte_lead(lead) ? 2 : 0;
    const std::string_view tail = text.substr(position, continuations);
    // The position is just behind the lead here, so a broken sequence costs one byte and the rest
    // is read afresh.
    if (continuations == 0 || tail.size() < continuations || !std::ranges::all_of(tail, utf8_is_continuation)) {
        return static_cast<unsigned char>(lead);
    }
    // The shift leaves the lead's own payload: 0x1F for two bytes, 0x0F for three.
    unsigned character = static_cast<unsigned char>(lead) & (PAYLOAD_MASK >> continuations);
    for (const char byte : tail) {
        character = (character << PAYLOAD_BITS) | (static_cast<unsigned char>(byte) & PAYLOAD_MASK);
    }
    position += continuations;
    return static_cast<uint16_t>(character);
}

size_t utf8_prev_char(std::string_view text, size_t index) {
    index = std::min(index, text.size());
    // Testing the index first keeps it from going below 0 when the text starts with continuation
    // bytes.
    while (index > 0 && utf8_is_continuation(text[--index])) {
    }
    return index;
}

size_t utf8_next_char(std::string_view text, size_t index) {
    do {
        ++index;
    } while (index < text.size() && utf8_is_continuation(text[index]));
    return std::min(index, text.size());
}
