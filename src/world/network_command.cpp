/*
 * Translates tool commands between their text form and tool_command_t. parse() and to_request()
 * must keep the same order of fields, since a field is known only by its place between the commas.
 * The parameter comes last because it may itself contain commas.
 */
#include "world/network_command.h"

#include <algorithm>
#include <charconv>

#include "foundation/utils/format.h"

namespace {

/// Reads comma-separated decimal numbers. After the first fault it reads nothing more.
class field_reader_t {
public:
    explicit field_reader_t(std::string_view text) : rest(text) {}

    template <typename integer_t>
    void read(integer_t& field) {
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        // The wide type holds the full range of each field, including a random state above
        // 2147483647; the cast then narrows it to the field's type.
        int64_t value = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        if (error != std::errc()) {
            rest = {};
            return;
        }
        field = static_cast<integer_t>(value);
        rest.remove_prefix(end - rest.data());
        // Anything but a comma after a number ends the reading. In "5,7;" the second read gives 7,
        // and a third leaves its field unchanged.
        rest = rest.starts_with(',') ? rest.substr(1) : std::string_view();
    }

    std::string_view last_field() const { return rest.substr(0, rest.find(';')); }

private:
    std::string_view rest;
};

} // namespace

std::optional<tool_command_t> tool_command_t::parse(std::string_view text) {
    constexpr std::string_view INIT_WORD = "init";
    constexpr std::string_view WORK_WORD = "work";

    tool_command_t command;
    if (text.starts_with(WORK_WORD)) {
        command.action = action_t::WORK;
    } else if (!text.starts_with(INIT_WORD)) {
        return std::nullopt;
    }
    // Both words have four letters, so the length of one serves for either.
    field_reader_t fields(text.substr(INIT_WORD.size()));
    fields.read(command.step);
    fields.read(command.random_state);
    fields.read(command.tool_id);
    fields.read(command.player);
    fields.read(command.pos.x);
    fields.read(command.pos.y);
    fields.read(command.pos.z);
    command.parameter = fields.last_field();
    return command;
}

std::string tool_command_t::to_request() const {
    // A ";" in the parameter would end the command early and let the rest pass for another one.
    const std::string safe_parameter = parameter.substr(0, parameter.find(';'));
    // The tool number travels as a signed value: 0xFFFF is written as -1, and the cast in read()
    // turns that back into 0xFFFF.
    return format_text(action == action_t::INIT ? "ask:init %li,%lu,%hi,%hi,%hi,%hi,%hi,%s;"
                                                : "ask:work %li,%lu,%hi,%hi,%hi,%hi,%hi,%s;",
                       step, random_state, static_cast<int16_t>(tool_id), player, pos.x, pos.y, int16_t{pos.z},
                       safe_parameter);
}

int32_t command_argument(std::string_view text, std::string_view keyword) {
    int32_t value = 0;
    // `text` must be at least as long as `keyword`, or substr() throws. The caller checks that it
    // really begins with it.
    field_reader_t(text.substr(keyword.size())).read(value);
    return value;
}
