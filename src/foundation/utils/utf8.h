#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// UTF-8 for characters of 16 bits, which take one to three bytes.

constexpr bool utf8_is_ascii(char byte) {
    return (byte & 0x80) == 0;
}
constexpr bool utf8_is_continuation(char byte) {
    return (byte & 0xC0) == 0x80;
}
constexpr bool utf8_is_two_byte_lead(char byte) {
    return (byte & 0xE0) == 0xC0;
}
constexpr bool utf8_is_three_byte_lead(char byte) {
    return (byte & 0xF0) == 0xE0;
}

/// Appends the character to `out`; gives the number of bytes it took.
int utf8_encode(uint16_t character, std::string& out);

/// Reads the character at `position` and moves `position` behind it; 0 at the end of the text.
/// A byte that starts no complete sequence is read as a character of its own value.
uint16_t utf8_decode(std::string_view text, size_t& position);

/// The start of the character before `index`; 0 at the start of the text.
size_t utf8_prev_char(std::string_view text, size_t index);
/// The start of the character after the one at `index`; at most the length of the text.
size_t utf8_next_char(std::string_view text, size_t index);
