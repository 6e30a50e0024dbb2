#include <sys/wait.h>

#include <future>
#include <set>
#include <sstream>

#include "construction/tools/krvmenu.h"
#include "display/events.h"
#include "economy/krvcity.h"
#include "foundation/utils/format.h"
#include "foundation/utils/paths.h"
#include "gui/windows.h"
#include "platform/krvsys.h"
#include "scenes.h"
#include "stub_server.h"
#include "support/test_clock.h"
#include "support/user_input.h"
#include "world/network.h"
#include "world/umgebung.h"

namespace {

constexpr int32_t STEPS = 1000;
constexpr uint32_t NETWORK_FRAME_MS = 50;

/// Towns, industry, short months and both computer players, who have had time to start some lines.
void play_busy_game(int32_t towns) {
    einstellungen_t settings = empty_map_settings(96, 64);
    settings.city_count = towns;
    settings.factory_chain_count = 2;
    settings.attraction_count = 2;
    settings.citycar_level = 16;
    settings.bits_per_month = 16;
    new_world(settings);

    karte_t& welt = the_world();
    welt.new_spieler(2, player_type_t::GOODS_AI);
    welt.new_spieler(3, player_type_t::PASSENGER_AI);
    welt.get_player(2)->enable_ai(true);
    welt.get_player(3)->enable_ai(true);
    // A first attempt may come to nothing, so it is revenue that shows a running line.
    const auto earns = [&](int slot) { return welt.get_player(slot)->get_account_year()[COST_REVENUE] > 0; };
    run_until([&] { return earns(2) || earns(3); }, 3600s);
}

std::string tool_commands(int32_t step, general_tool_t tool, const char* parameter,
                          const std::vector<koord3d>& clicks) {
    const auto command = [&](const char* action, koord3d pos) {
        return format_text("do:%s %i,0,%i,%i,%s,%s;", action, step, GENERAL_TOOL_BIT | tool, PLAYER_PUBLIC,
                           pos.to_text(), parameter);
    };
    std::string text = command("init", clicks.front());
    for (const koord3d pos : clicks) {
        text += command("work", pos);
    }
    return text;
}

/// Something for every twentieth step, in and around the towns.
std::string commands_for(const karte_t& welt) {
    std::string text;
    for (int32_t step = 20; step < STEPS; step += 20) {
        const int turn = step / 20;
        const koord centre = welt.get_cities()[turn % welt.get_cities().get_count()]->get_pos();
        const auto beside_centre = [&](int dx, int dy) {
            return place_t(std::clamp<int>(centre.x + dx, 0, welt.get_max_x()),
                           std::clamp<int>(centre.y + dy, 0, welt.get_max_y()))
                .pos;
        };
        const koord3d near = beside_centre(turn % 7 - 3, turn % 3);
        const koord3d far = beside_centre(turn % 11 - 5, 6);
        const std::string choices[] = {
            tool_commands(step, TOOL_WAY, "Asphalt Road", {beside_centre(0, 1), far}),
            tool_commands(step, TOOL_CHANGE_CITY_SIZE, "100", {near}),
            tool_commands(step, TOOL_STATION, "Bus Stop", {near}),
            tool_commands(step, TOOL_REMOVER, "", {far}),
            tool_commands(step, TOOL_RAISE_LAND, "", {far}),
        };
        text += choices[turn % std::size(choices)];
    }
    return text;
}

/// What one user does to their own view, none of which may reach the game.
void look_around(karte_t& welt, int pass) {
    if (pass % 50 == 0) {
        welt.set_view_position(welt.get_cities()[pass / 50 % welt.get_cities().get_count()]->get_pos(), 0);
        welt.move_cursor({.kind = EV_MOVE, .mx = 100 + pass % 130, .my = 100});
    }
    if (pass % 700 == 0) {
        destroy_all_windows();
        step_zoom(pass % 1400 != 0);
        umgebung_t::hide_trees = !umgebung_t::hide_trees;
        using enum grund_t::underground_mode_t;
        grund_t::set_underground_mode(pass % 2100 == 700 ? ALL : NORMAL, 0);
        welt.recalc_all_images();
        open_convoi_info(welt.get_convoys()[0]);
        open_minimap_window(&welt);
    }
    if (pass % 900 == 1) {
        welt.speichern("save/by_hand.sve", false);
    }
}

/// Plays the server's game and leaves it in "final.sve" of `folder`. The restless client comes from another game,
/// looks around as the player whom the commands name, saves by hand and every month, and runs on an uneven clock.
bool play_as_client(const std::string& address, const scratch_folder_t& folder, bool restless) {
    karte_t& welt = the_world();
    paths::user_dir = folder.path();
    umgebung_t::effects_off = true;
    umgebung_t::save_mode = loadsave_t::BINARY;
    // Every frame is drawn, and a small one is quick.
    user_input::resize_window(restless ? 320 : 160, 160);
    user_input::dispatch();
    if (restless) {
        play_busy_game(2);
        welt.rotate90();
        run_for(30s);
        dr_create_user_subfolders(paths::user_dir);
        umgebung_t::autosave = 1;
    }

    if (!welt.laden("net:" + address)) {
        return false;
    }
    welt.change_active_player(restless ? PLAYER_PUBLIC : PLAYER_HUMAN);
    for (int pass = 0; welt.get_step_count() < STEPS && umgebung_t::network_mode; ++pass) {
        advance_test_clock(NETWORK_FRAME_MS + (restless ? pass % 37 : 0));
        welt.advance_time();
        if (restless) {
            look_around(welt, pass);
        }
    }
    network_shutdown();
    welt.set_view_position({0, 0}, 0);
    umgebung_t::save_mode = loadsave_t::XML;
    return welt.speichern("final.sve", true);
}

/// A copy of the game in a process of its own, with the server's end of its connection.
class client_process_t {
public:
    explicit client_process_t(bool restless) {
        std::fflush(nullptr);
        process = fork();
        if (process == 0) {
            _exit(play_as_client(server.address(), folder, restless) ? EXIT_SUCCESS : EXIT_FAILURE);
        }
    }

    /// Gives all that the client says once it runs.
    std::future<std::string> serve(const std::string& game, const std::string& commands) {
        return std::async(std::launch::async, [=, this] {
            server.admit(game_transfer(game));
            server.await("ask:ready");
            server.say("do:ready 0;" + commands);
            return server.hear_until_client_leaves();
        });
    }

    std::string await_final_game() const {
        int status = -1;
        waitpid(process, &status, 0);
        EXPECT_EQ(status, 0);
        return folder.read("final.sve");
    }

    bool has_saved(const std::string& name) const { return !folder.read("save/" + name).empty(); }

private:
    stub_server_t server;
    scratch_folder_t folder;
    pid_t process;
};

/// The random states of "ask:check 1,...ask:check 2,..." up to the first step that is missing.
std::vector<uint32_t> reported_states(const std::string& heard) {
    std::vector<uint32_t> states;
    std::istringstream text(heard);
    std::string word;
    size_t step = 0;
    char comma = 0;
    for (uint32_t state = 0; text >> word >> step >> comma >> state && step == states.size() + 1;) {
        states.push_back(state);
    }
    return states;
}

/// The size of the part that both have in common at their start.
size_t common_length(const auto& a, const auto& b) {
    return std::ranges::mismatch(a, b).in1 - a.begin();
}

using Lockstep = GameTest;

TEST_F(Lockstep, TwoClientsComputeTheSameGame) {
    play_busy_game(4);
    ASSERT_FALSE(welt->get_convoys().empty());
    ASSERT_TRUE(welt->speichern("save/served.sve", true));
    const std::string game = user_folder().read("save/served.sve");
    const std::string commands = commands_for(*welt);

    client_process_t calm(false);
    client_process_t restless(true);
    std::future<std::string> from_calm = calm.serve(game, commands);
    std::future<std::string> from_restless = restless.serve(game, commands);

    const std::vector<uint32_t> states = reported_states(from_calm.get());
    EXPECT_EQ(common_length(states, reported_states(from_restless.get())), size_t{STEPS});
    EXPECT_GT(std::set(states.begin(), states.end()).size(), size_t{STEPS / 2}) << "the game draws numbers";

    const std::string result = calm.await_final_game();
    const std::string other_result = restless.await_final_game();
    const size_t same = common_length(result, other_result);
    EXPECT_EQ(result.substr(same, 400), other_result.substr(same, 400))
        << "after " << result.substr(same - std::min<size_t>(same, 1500), 1500);

    EXPECT_TRUE(restless.has_saved("by_hand.sve"));

    ASSERT_TRUE(welt->laden(user_folder().write("save/final.sve", result)));
    EXPECT_TRUE(restless.has_saved(format_text("autosave%02i.sve", welt->get_month() + 1)));
    EXPECT_NE(welt->get_public_player()->get_halts().get_count(), 0U) << "the commands were carried out";
}

} // namespace
