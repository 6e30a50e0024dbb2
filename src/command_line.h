#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The program's arguments. Options are looked up by name, so their order does not matter, and what nobody asks for
/// has no effect.
class command_line_t {
public:
    /// `arguments` does not hold the program's name.
    explicit command_line_t(std::vector<std::string> arguments) : arguments(std::move(arguments)) {}

    bool has(std::string_view option) const { return get_option(option, 0).has_value(); }
    /// The argument after the option.
    std::optional<std::string> value_of(std::string_view option) const { return get_option(option, 1); }

private:
    std::optional<std::string> get_option(std::string_view name, size_t offset) const {
        for (size_t i = 0; i + offset < arguments.size(); ++i) {
            if (arguments[i] == name) {
                return arguments[i + offset];
            }
        }
        return std::nullopt;
    }

    std::vector<std::string> arguments;
};
