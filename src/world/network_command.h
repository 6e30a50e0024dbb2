#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/dataobj/koord3d.h"
#include "foundation/types.h"

/// The use of a tool, as it travels to the server and back to every machine.
struct tool_command_t {
    enum class action_t : uint8_t { INIT, WORK };

    action_t action = action_t::INIT;
    int32_t step = 0; ///< the sender's step in a request; the step at which to run it in the server's answer
    uint32_t random_state = 0;
    uint16_t tool_id = 0xFFFF;
    int16_t player = PLAYER_NOBODY;
    koord3d pos{-1, -1, 0};
    std::string parameter;

    /// Reads "init ..." or "work ...", the text after "do:". Fields that are missing keep their defaults.
    static std::optional<tool_command_t> parse(std::string_view text);

    /// The "ask:" message.
    std::string to_request() const;
};

/// The decimal number after `keyword` at the start of `text`; 0 when there is none.
int32_t command_argument(std::string_view text, std::string_view keyword);
