/*
 * Formats text in printf style, either from arguments that know their kind or from a C argument
 * list. In the checked form, `run` copies plain text and `convert` rebuilds each conversion with
 * its sizes written out, then `append` passes it to fmt if its letter suits the argument. The
 * first misfit abandons the whole result. Arguments left over at the end are ignored.
 */
#include "foundation/utils/format.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <fmt/printf.h>

namespace {

using kind_t = format_argument_t::kind_t;

/// A wider field can only be meant to exhaust the memory.
constexpr int64_t MAX_FIELD_WIDTH = 999;

/// Walks a format and its arguments side by side.
class formatter_t {
public:
    formatter_t(std::string_view format, format_arguments_t arguments)
        : rest(format), next(arguments.begin()), end(arguments.end()) {}

    std::optional<std::string> run() {
        while (true) {
            // Without a further '%', `find` gives `npos` and `take` hands over all the rest.
            result += take(rest.find('%'));
            if (rest.empty()) {
                return std::move(result);
            }
            take(1);
            if (take_if('%')) {
                result += '%';
            } else if (!convert()) {
                return std::nullopt;
            }
        }
    }

private:
    std::string_view take(size_t count) {
        const std::string_view taken = rest.substr(0, count);
        rest.remove_prefix(taken.size());
        return taken;
    }

    std::string_view take_any_of(std::string_view characters) { return take(rest.find_first_not_of(characters)); }

    // `take` cannot come back empty here; it is called to consume the character.
    bool take_if(char c) { return rest.starts_with(c) && !take(1).empty(); }

    /// Adds a width or precision, written out or taken from the arguments, to the conversion.
    bool take_field_size(std::string& conversion) {
        if (!take_if('*')) {
            const std::string digits(take_any_of("0123456789"));
            conversion += digits;
            // No digits count as 0, and `strtoll` saturates on overflow, so even an absurdly long
            // number is refused.
            return std::strtoll(digits.c_str(), nullptr, 10) <= MAX_FIELD_WIDTH;
        }
        if (next == end || next->kind != kind_t::INTEGER || next->as_signed < 0 || next->as_signed > MAX_FIELD_WIDTH) {
            return false;
        }
        // The star is replaced by its value, so that fmt later needs only the argument to be
        // converted: "%.*f" with 2 and 3.14159 becomes "%.2f" with 3.14159.
        conversion += std::to_string((next++)->as_signed);
        return true;
    }

    bool convert() {
        std::string conversion = "%";
        conversion += take_any_of("-+ #0");
        // The order matters, because a star for the width takes its argument before one for the
        // precision, and both come before the value.
        if (!take_field_size(conversion) || (take_if('.') && !take_field_size(conversion += '.'))) {
            return false;
        }
        // Length modifiers are dropped, since `append` chooses the 64-bit value itself.
        take_any_of("hlLjzt");
        if (rest.empty() || next == end) {
            return false;
        }
        conversion += take(1);
        try {
            return append(conversion, *next++);
        } catch (const fmt::format_error&) {
            return false;
        }
    }

    bool append(const std::string& conversion, const format_argument_t& argument) {
        const auto is_one_of = [&](std::string_view letters) {
            return letters.find(conversion.back()) != letters.npos;
        };
        const bool is_integer = argument.kind == kind_t::INTEGER;
        if (is_integer && is_one_of("di")) {
            result += fmt::sprintf(conversion, argument.as_signed);
        } else if (is_integer && is_one_of("uxXo")) {
            // The unsigned value was widened from the argument's own promoted type, so an `int` of
            // -1 prints with "%x" as ffffffff, not as sixteen digits.
            result += fmt::sprintf(conversion, argument.as_unsigned);
        } else if (is_integer && is_one_of("cC")) {
            result += static_cast<char>(argument.as_signed);
        } else if (argument.kind != kind_t::TEXT && is_one_of("feEgG")) {
            // Integers are accepted too, through the `real` copy that each of them carries.
            result += fmt::sprintf(conversion, argument.real);
        } else if (argument.kind == kind_t::TEXT && is_one_of("s")) {
            result += fmt::sprintf(conversion, argument.text);
        } else {
            return false;
        }
        return true;
    }

    std::string_view rest;
    const format_argument_t* next;
    const format_argument_t* end;
    std::string result;
};

} // namespace

std::optional<std::string> try_format(std::string_view format, format_arguments_t arguments) {
    return formatter_t(format, arguments).run();
}

std::string format_va_list(const char* format, std::va_list arguments) {
    // Measuring uses up an argument list, so it works on a copy and leaves the original for the
    // actual writing.
    std::va_list for_measuring;
    va_copy(for_measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, for_measuring);
    va_end(for_measuring);

    // A negative length reports a formatting error and gives an empty text.
    std::string text(std::max(length, 0), '\0');
    // The extra byte is for the terminator, which lands on the string's own.
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}
