/*
 * Plays a server that misbehaves towards a game that joins it. The busy world is saved once and
 * handed out as the server's game; then garbage or well-formed but senseless commands follow in
 * pieces. Each case gets a fresh server, and after the talk the connection is dropped and the game
 * must run on alone and let go of its world. The damage_t object makes all random choices.
 */
#include "broken/busy_world.h"
#include "broken/game_copy.h"
#include "construction/tools/krvmenu.h"
#include "foundation/utils/format.h"
#include "support/test_clock.h"
#include "world/stub_server.h"
#include "world/umgebung.h"

namespace {

// Returns a copy. The choices must not be empty.
auto one_of(const auto& choices, damage_t& damage) {
    return *std::next(std::begin(choices), damage.below(std::distance(std::begin(choices), std::end(choices))));
}

/// Mostly below `usual_bound`.
int64_t wild_number(damage_t& damage, int usual_bound) {
    constexpr int64_t EXTREMES[] = {-1, 15, 16, INT8_MAX, INT8_MIN, INT16_MAX, INT16_MIN, INT32_MAX, INT32_MIN};
    // One number in twelve is an extreme, and may be negative or too large for its field.
    return damage.below(12) == 0 ? one_of(EXTREMES, damage) : damage.below(usual_bound);
}

std::string wild_parameter(const werkzeug_t& tool, damage_t& damage) {
    const char* const EDITOR_PARAMETERS[] = {"10Cottage 1", "1#100,Coal Mine", "0#100,Market Hall", "10,Oak", "100"};
    const auto any_tools = [&] { return one_of(werkzeug_t::general_tools, damage)->get_parameter(); };
    // Half of the cases, 3 to 5, keep the tool's own parameter, so that many commands get far
    // enough to do real work.
    switch (damage.below(6)) {
    case 0:
        return any_tools();
    case 1:
        return damage.text(one_of(EDITOR_PARAMETERS, damage));
    case 2:
        return std::to_string(wild_number(damage, 20));
    default:
        return tool.get_parameter();
    }
}

/// Well-formed commands for one tool, which nobody has checked: selections and clicks in any order.
std::string wild_commands(damage_t& damage) {
    constexpr uint16_t LISTS[] = {GENERAL_TOOL_BIT, GENERAL_TOOL_BIT, GENERAL_TOOL_BIT, GENERAL_TOOL_BIT,
                                  SIMPLE_TOOL_BIT,  DIALOG_TOOL_BIT,  TOOLBAR_BIT};
    const uint16_t list = one_of(LISTS, damage);
    // Half of the draws from the general tools cover the whole list, the others only the fixed
    // ones at its start, which would otherwise come up less often.
    const size_t tool_count = list == GENERAL_TOOL_BIT && damage.below(2) == 0
                                  ? std::distance(werkzeug_t::general_tools.begin(), werkzeug_t::general_tools.end())
                                  : size_t{FIXED_GENERAL_TOOLS};
    // An extreme number can lead out of the chosen list. No tool may be found then, but the
    // command is sent all the same, with an empty parameter.
    const int64_t id = list + wild_number(damage, tool_count);
    const werkzeug_t* tool = werkzeug_t::find_by_id(static_cast<uint16_t>(id));
    const std::string parameter = tool != nullptr ? wild_parameter(*tool, damage) : "";
    const int64_t player = wild_number(damage, 3);

    std::string commands;
    for (size_t count = 1 + damage.below(4); count > 0; --count) {
        // The first command selects the tool in two cases of three, later ones in one of three, so
        // clicks without a selection occur too.
        const bool selects = damage.below(3) < (commands.empty() ? 2U : 1U);
        const int64_t x = wild_number(damage, the_world().get_width());
        const int64_t y = wild_number(damage, the_world().get_height());
        commands += format_text("do:%s 0,0,%d,%d,%d,%d,%d,%s;", selects ? "init" : "work", id, player, x, y,
                                wild_number(damage, 1), parameter);
    }
    return commands;
}

class BrokenServer : public testing::Test {
protected:
    /// Each case has a server of its own.
    void expect_survival(int case_count, const std::function<void(stub_server_t&, damage_t&)>& talk) {
        const auto prepare = [this] {
            new_busy_world();
            umgebung_t::save_mode = loadsave_t::BINARY;
            // Saved and read back as bytes, since the server sends the game as a file.
            the_world().speichern("save/served.sve", true);
            game = user_folder().read("save/served.sve");
        };
        EXPECT_TRUE(survives_round(case_count, prepare, [&](damage_t& damage) {
            stub_server_t server;
            talk(server, damage);
            // The game has to notice the lost connection in these passes before it runs on.
            server.hang_up();
            run_passes(2);
            run_for(2s);
            the_world().destroy();
        }));
    }

    static bool join(stub_server_t& server, const std::string& answer, bool then_hang_up = false) {
        // The thread is joined when this function returns, so the answer is finished by then. It
        // must run beside laden(), which waits for it.
        const std::jthread thread = server.serve(answer, then_hang_up);
        return the_world().laden("net:" + server.address());
    }

    /// A pass of the main loop takes one command. Only the last one is late enough for a frame, which is slow to draw.
    static void run_passes(size_t count) {
        // The count must be at least 1, as 0 would wrap around.
        while (--count > 0) {
            the_world().advance_time();
        }
        advance_test_clock(50);
        the_world().advance_time();
    }

    /// In pieces that end anywhere.
    static void dribble(stub_server_t& server, std::string text, damage_t& damage) {
        while (!text.empty()) {
            // The length drawn lies between 1 and twice the rest, so about every second time all
            // that is left goes out at once.
            const std::string piece = text.substr(0, 1 + damage.below(2 * text.size()));
            text.erase(0, piece.size());
            server.say(piece);
            // One pass for each command that ends in this piece, and one more for the unfinished
            // remainder.
            run_passes(1 + std::ranges::count(piece, ';'));
        }
    }

    std::string game;
};

TEST_F(BrokenServer, GarbledOrCutOff) {
    expect_survival(round_size(4), [this](stub_server_t& server, damage_t& damage) {
        constexpr size_t LONGEST_NOISE = 10000;
        if (damage.below(3) == 0) {
            const std::string transfer = game_transfer(game);
            // Relies on the game being the last part of the transfer. Damage to this short header
            // would be rare if it were spread over the whole.
            const std::string header = transfer.substr(0, transfer.size() - game.size());
            const std::string answers[] = {damage.text(header) + game, damage.binary(transfer),
                                           damage.noise(damage.below(LONGEST_NOISE))};
            join(server, one_of(answers, damage), true);
            return;
        }
        // The join itself goes well here, so that the damage reaches the handling of commands.
        join(server, game_transfer(game));
        dribble(server, damage.text("do:ready 10;do:sync 11;do:init 10,0,8192,0,0,0,0,;" + wild_commands(damage)),
                damage);
        dribble(server, damage.noise(damage.below(LONGEST_NOISE)), damage);
    });
}

TEST_F(BrokenServer, LastPossibleStep) {
    expect_survival(1, [this](stub_server_t& server, damage_t& damage) {
        join(server, game_transfer(game));
        // The highest step number that 32 bits can hold, beyond which counting on would overflow.
        dribble(server, format_text("do:ready %d;", INT32_MAX), damage);
    });
}

TEST_F(BrokenServer, WildCommands) {
    expect_survival(round_size(3), [this](stub_server_t& server, damage_t& damage) {
        constexpr int TOOLS_PER_CASE = 10;
        // Comes before the commands are made up, because they take their coordinates from the size
        // of the world that was joined.
        join(server, game_transfer(game));
        std::string commands = format_text("do:ready %d;", wild_number(damage, 100));
        for (int i = 0; i < TOOLS_PER_CASE; ++i) {
            commands += wild_commands(damage);
        }
        dribble(server, commands, damage);
    });
}

} // namespace
