#pragma once

#include <concepts>
#include <cstdarg>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

/// One argument of a checked printf format, which knows what kind of value it is. It does not own a text.
struct format_argument_t {
    enum class kind_t : uint8_t { INTEGER, REAL, TEXT };

    template <std::integral T>
    format_argument_t(T value)
        : kind(kind_t::INTEGER), as_signed(static_cast<int64_t>(value)),
          as_unsigned(static_cast<std::make_unsigned_t<decltype(+value)>>(value)), real(static_cast<double>(value)) {}
    template <typename E>
    requires std::is_enum_v<E> format_argument_t(E value)
        : format_argument_t(static_cast<std::underlying_type_t<E>>(value)) {}
    format_argument_t(double value) : kind(kind_t::REAL), real(value) {}
    format_argument_t(std::string_view value) : kind(kind_t::TEXT), text(value) {}
    format_argument_t(const std::string& value) : kind(kind_t::TEXT), text(value) {}
    format_argument_t(const char* value) : kind(kind_t::TEXT), text(value != nullptr ? value : "(null)") {}

    kind_t kind;
    int64_t as_signed = 0;
    uint64_t as_unsigned = 0;
    double real = 0;
    std::string_view text;
};

using format_arguments_t = std::initializer_list<format_argument_t>;

/// printf for formats that cannot be trusted: nothing when a conversion does not fit its argument, or has none.
/// Length modifiers make no difference, since each argument knows its own width.
std::optional<std::string> try_format(std::string_view format, format_arguments_t arguments);

/// The formatted text, or the format as it stands when it does not fit the arguments.
template <typename... Args>
std::string format_text(std::string_view format, const Args&... arguments) {
    auto text = try_format(format, {format_argument_t(arguments)...});
    return text ? std::move(*text) : std::string(format);
}

/// The body of a variadic printf-style function whose format the compiler has checked.
[[gnu::format(printf, 1, 0)]] std::string format_va_list(const char* format, std::va_list arguments);
