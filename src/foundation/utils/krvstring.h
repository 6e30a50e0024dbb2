#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/types.h"

int count_lines(std::string_view text);

/// The text from its first byte that is neither a blank nor a control character.
const char* skip_blanks(const char* text);

/// Removes trailing blanks and control characters; gives the index of the last byte that stays, -1 when none does.
int trim_right(std::string& text);

/// Copies as much as fits and always terminates the destination.
void bounded_copy(std::span<char> destination, std::string_view text);

/// The first two lines of a text joined into one of at most 62 characters.
std::string single_line_text(std::string_view text);

/// ASCII letters only, whatever the locale.
std::string to_lower(std::string_view text);
/// Negative, 0 or positive; the bytes compare as unsigned.
int compare_ignoring_case(std::string_view a, std::string_view b);

/// The decimal number at the start of a text, after any white space; 0 without digits, saturated when too large.
int32_t leading_int(std::string_view text);

/// Adds a half and cuts off the fraction, as numbers in files are rounded; saturated when too large.
int64_t round_to_int64(double value);

/// The result must be shorter than 16 characters.
std::string int_to_text(int value, const char* format = nullptr);

/// "1,234,567.89", with the separators of the current language.
std::string number_to_text(double value, int decimals);

/// "1,234.50$" for an amount in whole currency units; very large amounts are abbreviated.
std::string money_to_text(double amount);
/// The same for an amount as the game keeps it.
std::string cents_to_text(money_t amount);

/// A divisor so large that no amount is abbreviated.
inline constexpr double NO_LARGE_NUMBER = 1e99;

char get_decimal_separator();
void set_decimal_separator(char separator);
void set_thousands_separator(char separator);
void set_large_number(std::string_view unit, double divisor);
