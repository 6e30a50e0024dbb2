/*
 * Trims, copies and compares text and turns numbers and money into the form of the current
 * language. The separators and the large-number unit are shared by the whole program, so a setter
 * affects every later conversion. Money passes from `cents_to_text` through `money_to_text` and
 * `number_to_text` to `with_separators`, which works on printf's plain output.
 */
#include "foundation/utils/krvstring.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "foundation/utils/format.h"
#include "foundation/utils/log.h"

namespace {

char thousands_separator = ',';
char decimal_separator = '.';
std::string large_number_unit = "M";
double large_number_divisor = NO_LARGE_NUMBER;

// The null byte is excluded so that `skip_blanks` stops at the end of its text. The unsigned
// comparison keeps bytes from 128 upwards, as in UTF-8, from passing as control characters.
bool is_blank_or_control(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte != 0 && byte <= ' ';
}

// Only ASCII letters change, whatever the locale, so the bytes of multi-byte characters stay
// intact.
char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Turns a number as printf writes it into the form of the current language.
std::string with_separators(std::string number) {
    constexpr size_t GROUP = 3;
    const size_t first_digit = number.starts_with('-') ? 1 : 0;
    auto group_end = static_cast<size_t>(std::ranges::find(number, '.') - number.begin());
    if (group_end < number.size()) {
        number[group_end] = decimal_separator;
    }
    // Groups are cut off from the right, so an insertion never shifts the places still to come.
    // "-1234567.5" becomes "-1234,567.5" and then "-1,234,567.5"; counting from `first_digit`
    // prevents a separator right after the minus sign.
    while (group_end > first_digit + GROUP) {
        group_end -= GROUP;
        number.insert(group_end, 1, thousands_separator);
    }
    return number;
}

} // namespace

int count_lines(std::string_view text) {
    return static_cast<int>(std::ranges::count(text, '\n'));
}

const char* skip_blanks(const char* text) {
    while (is_blank_or_control(*text)) {
        ++text;
    }
    return text;
}

// Gives the index of the last character kept, or -1 when nothing is left.
int trim_right(std::string& text) {
    while (!text.empty() && is_blank_or_control(text.back())) {
        text.pop_back();
    }
    return static_cast<int>(text.size()) - 1;
}

void bounded_copy(std::span<char> destination, std::string_view text) {
    if (!destination.empty()) {
        // Clearing everything first provides the terminator and leaves no old bytes behind a
        // shorter text. Four characters of room turn "abcdef" into "abc".
        std::ranges::fill(destination, '\0');
        text.copy(destination.data(), destination.size() - 1);
    }
}

std::string single_line_text(std::string_view text) {
    constexpr size_t MAX_LENGTH = 62;
    constexpr int MAX_LINES = 2;
    const auto take_gap = [&text] {
        const std::string_view gap = text.substr(0, text.find_first_not_of("\n "));
        text.remove_prefix(gap.size());
        return gap;
    };

    std::string summary;
    take_gap();
    // Each pass adds one byte, so the summary never exceeds `MAX_LENGTH`. A gap counts all its
    // line breaks but becomes one space: "Hello\n world \nmore" gives "Hello world", as the second
    // break ends the loop.
    for (int lines = 0; !text.empty() && lines < MAX_LINES && summary.size() < MAX_LENGTH;) {
        if (static_cast<unsigned char>(text.front()) > ' ') {
            summary += text.front();
            text.remove_prefix(1);
        } else if (const std::string_view gap = take_gap(); !gap.empty()) {
            lines += count_lines(gap);
            summary += ' ';
        } else {
            break; // Any other control character ends the summary.
        }
    }
    trim_right(summary);
    return summary;
}

std::string to_lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), ascii_lower);
    return lower;
}

int compare_ignoring_case(std::string_view a, std::string_view b) {
    return to_lower(a).compare(to_lower(b));
}

int32_t leading_int(std::string_view text) {
    using limits = std::numeric_limits<int32_t>;
    // The copy supplies the terminator that `strtoll` needs. Text without a leading number gives
    // 0, and "3000000000" is clamped to 2147483647.
    const long long value = std::strtoll(std::string(text).c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, limits::min(), limits::max()));
}

int64_t round_to_int64(double value) {
    constexpr double LIMIT = 9e18;
    // Converting NaN or a value out of range to an integer is undefined, hence the zero and the
    // limit just inside the range of `int64_t`.
    return std::isnan(value) ? 0 : static_cast<int64_t>(std::clamp(value + 0.5, -LIMIT, LIMIT));
}

std::string int_to_text(int value, const char* format) {
    std::string text = format_text(format != nullptr ? format : "%d", value);
    // Callers' formats have to keep the text below 16 characters.
    KRV_ASSERT(text.size() < 16);
    return text;
}

std::string number_to_text(double value, int decimals) {
    return with_separators(format_text("%.*f", std::max(decimals, 0), value));
}

std::string money_to_text(double amount) {
    constexpr double SMALLEST_ABBREVIATED = 1000;
    // With a divisor of 1000000 and the unit "M", 2500000000 is above the threshold of 1000000000
    // and becomes "2,500.0M$".
    if (amount > SMALLEST_ABBREVIATED * large_number_divisor) {
        return number_to_text(amount / large_number_divisor, 1) + large_number_unit + '$';
    }
    return number_to_text(amount, 2) + '$';
}

std::string cents_to_text(money_t amount) {
    return money_to_text(in_currency_units(amount));
}

char get_decimal_separator() {
    return decimal_separator;
}

void set_decimal_separator(char separator) {
    decimal_separator = separator;
}

void set_thousands_separator(char separator) {
    thousands_separator = separator;
}

// The divisor applies to whole currency units, not to hundredths, because `cents_to_text` converts
// before the comparison.
void set_large_number(std::string_view unit, double divisor) {
    large_number_unit = unit;
    large_number_divisor = divisor;
}
