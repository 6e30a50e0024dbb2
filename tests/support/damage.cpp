/*
 * Turns the contents of a good file into damaged ones for tests that feed the game bad input. The
 * widest entry is text, whose blows spoil a number, a line or the markup, or hand over to binary,
 * which in turn often hands over to in_place. All choices come from the one generator that the
 * constructor seeds, so a result depends on the order of the draws: one draw more or less changes
 * what follows for the same seed. Empty input passes through each path, because below(0) gives 0.
 */
#include "support/damage.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using namespace std::string_view_literals;

constexpr size_t MOST_BLOWS = 4;
constexpr size_t LONGEST_STRETCH = 64;
constexpr size_t OVERLONG_LINE = 5000;
constexpr const char* DIGITS = "0123456789";

// The sv suffix takes the length from the literal, so zero bytes count; a plain C string would end
// at the first of them.
constexpr std::array EXTREME_BYTES{"\0"sv,
                                   "\1"sv,
                                   "\x7F"sv,
                                   "\x80"sv,
                                   "\xFF"sv,
                                   "\0\0"sv,
                                   "\xFF\x7F"sv,
                                   "\0\x80"sv,
                                   "\xFF\xFF"sv,
                                   "\0\0\0\0"sv,
                                   "\0\0\0\x80"sv,
                                   "\xFF\xFF\xFF\x7F"sv,
                                   "\xFF\xFF\xFF\xFF"sv};

constexpr std::array EXTREME_NUMBERS{""sv,
                                     "0"sv,
                                     "1"sv,
                                     "-1"sv,
                                     "31"sv,
                                     "64"sv,
                                     "127"sv,
                                     "128"sv,
                                     "255"sv,
                                     "256"sv,
                                     "32767"sv,
                                     "-32768"sv,
                                     "65535"sv,
                                     "65536"sv,
                                     "1e300"sv,
                                     "2147483647"sv,
                                     "-2147483648"sv,
                                     "4294967295"sv,
                                     "99999999999999999999"sv};

constexpr std::array MARKUP{"%"sv,     "%s"sv,  "%n"sv,  "%d"sv,   "%999999d"sv, "\\"sv,          "<"sv,
                            ">"sv,     "</"sv,  "\""sv,  "&"sv,    "="sv,        ","sv,           ",,,,,,,,"sv,
                            "["sv,     "]]>"sv, "#"sv,   " "sv,    "\t"sv,       "\r"sv,          "\n"sv,
                            "\n-\n"sv, "\0"sv,  "../"sv, "\xC2"sv, "\xE2\x82"sv, "\xEF\xBF\xBF"sv};

} // namespace

std::string damage_t::noise(size_t length) {
    std::string bytes(length, '\0');
    // Each byte costs one draw, of which the cast keeps the low eight bits.
    std::ranges::generate(bytes, [this] { return static_cast<char>(random()); });
    return bytes;
}

std::string damage_t::in_place(std::string bytes) {
    for (size_t blows = 1 + below(MOST_BLOWS); blows > 0; --blows) {
        const std::string blow = below(2) == 0 ? noise(1) : std::string(EXTREME_BYTES[below(EXTREME_BYTES.size())]);
        const size_t place = below(bytes.size());
        // The copy stops at the end of the data, so the length stays the same: four bytes struck
        // at place 8 of 10 change only the last two.
        blow.copy(bytes.data() + place, bytes.size() - place);
    }
    return bytes;
}

std::string damage_t::binary(std::string bytes) {
    constexpr size_t CHOICES = 8;
    const size_t place = below(bytes.size());
    // From 1 to 64 bytes, but fewer near the end, where substr stops. The cases below use the size
    // it really got.
    const std::string stretch = bytes.substr(place, 1 + below(LONGEST_STRETCH));
    switch (below(CHOICES)) {
    case 0:
        return bytes.erase(place);
    case 1:
        return bytes.erase(place, stretch.size());
    case 2:
        return bytes.insert(place, stretch);
    case 3:
        return bytes.replace(place, stretch.size(), noise(stretch.size()));
    // Choices 4 to 7 end here, so about half of the damage is plain overwriting.
    default:
        return in_place(std::move(bytes));
    }
}

std::string damage_t::text(std::string text) {
    constexpr size_t CHOICES = 8;
    for (size_t blows = 1 + below(MOST_BLOWS); blows > 0; --blows) {
        // Of eight choices, one is binary damage, one a line, two are markup and four a number. A
        // later blow works on what the earlier ones left, which may be empty by then.
        switch (below(CHOICES)) {
        case 0:
            text = binary(std::move(text));
            break;
        case 1:
            spoil_line(text);
            break;
        case 2:
        case 3: {
            const std::string_view markup = MARKUP[below(MARKUP.size())];
            text.insert(below(text.size()), markup);
            break;
        }
        default:
            spoil_number(text);
        }
    }
    return text;
}

void damage_t::spoil_number(std::string& text) {
    // Holds the start and length of each run of digits. Signs and points stay outside: "-12.5" has
    // the runs 12 and 5, and -1 in place of the first gives "--1.5".
    std::vector<std::pair<size_t, size_t>> numbers;
    for (size_t start = text.find_first_of(DIGITS); start != std::string::npos;) {
        // For digits that reach the end of the text this is npos. The length is then too large,
        // but replace cuts it to fit, and the next search finds nothing and ends the loop.
        const size_t end = text.find_first_not_of(DIGITS, start);
        numbers.emplace_back(start, end - start);
        start = text.find_first_of(DIGITS, end);
    }
    if (numbers.empty()) {
        spoil_line(text);
        return;
    }
    const auto [start, length] = numbers[below(numbers.size())];
    text.replace(start, length, EXTREME_NUMBERS[below(EXTREME_NUMBERS.size())]);
}

void damage_t::spoil_line(std::string& text) {
    // Without a line end before it, npos + 1 is the start of the text.
    const auto some_line_start = [&] { return text.rfind('\n', below(text.size())) + 1; };
    // In "a=1\nb=2", a draw of 5 finds the line end at 3, so the line starts at 4 and is "b=2".
    const size_t start = some_line_start();
    const std::string line = text.substr(start, text.find('\n', start) - start);
    switch (below(3)) {
    case 0:
        text.erase(start, line.size() + 1);
        break;
    case 1:
        // Draws a second place and leaves the original line where it was, so the text now holds it
        // twice.
        text.insert(some_line_start(), line + '\n');
        break;
    default:
        text.insert(start + line.size(), OVERLONG_LINE, line.empty() ? 'x' : line.back());
    }
}
