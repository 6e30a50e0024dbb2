/*
 * Plays a network client against a stub server on the same machine, with a saved game as the
 * transfer. The fixture saves a 24 by 24 world for the server and then gives the client one of 16
 * by 16, so the size tells which world is loaded. A test joins, lets the server say commands that
 * begin with do:, runs passes of 50 ms and compares the client's ask: lines and the state of the
 * world with what it expects.
 */
#include "construction/tools/krvmenu.h"
#include "display/events.h"
#include "foundation/utils/random.h"
#include "gui/windows.h"
#include "map/dings/zeiger.h"
#include "scenes.h"
#include "stub_server.h"
#include "support/test_clock.h"
#include "world/network.h"
#include "world/umgebung.h"

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Optional;

namespace {

class Network : public GameTest {
protected:
    Network() {
        new_flat_world(24, 24);
        welt->speichern("save/served.sve", true);
        game = user_folder().read("save/served.sve");
        new_flat_world(16, 16);
    }

    void join() { join(server); }
    // The answer has to come from another thread, because loading waits for it; the thread is
    // joined when this function ends. A failed assertion leaves only this function, not the test
    // that called it. Windows are closed so that later counts start from zero.
    void join(stub_server_t& host) {
        const std::jthread answer = host.serve(game_transfer(game));
        ASSERT_TRUE(welt->laden("net:" + host.address()));
        destroy_all_windows();
    }

    /// Passes of the main loop, each a network frame after the last.
    void run_passes(int count) {
        for (int i = 0; i < count; ++i) {
            advance_test_clock(50);
            welt->advance_time();
        }
    }

    std::string game;
    stub_server_t server;
};

TEST_F(Network, ClientRunsInStepWithTheServer) {
    join();
    EXPECT_EQ(welt->get_size(), koord(24, 24));
    run_passes(10);
    EXPECT_EQ(welt->get_step_mode(), step_mode_t::NETWORK_WAIT);
    EXPECT_EQ(server.heard(), "ask:ready");
    EXPECT_FALSE(is_random_allowed());

    server.say("do:ready 120;");
    run_passes(2 + 10);
    // Twelve passes are 600 ms and yield the checks of two steps. heard() gives just what came
    // since the last call, as the pattern has to match the whole text.
    EXPECT_THAT(server.heard(), MatchesRegex("ask:check 121,[0-9]+ask:check 122,[0-9]+"));

    // Selecting and clicking only ask.
    werkzeug_t* raise = werkzeug_t::general_tools[TOOL_RAISE_LAND];
    welt->get_cursor()->change_pos({10, 10, 0});
    welt->set_tool(raise, player());
    EXPECT_THAT(server.heard(), MatchesRegex("ask:init 122,[0-9]+,4098,0,10,10,0,;"));
    EXPECT_NE(welt->get_selected_tool(0), raise);
    server.say("do:init 122,0,4098,0,10,10,0,;");
    run_passes(1);
    EXPECT_EQ(welt->get_selected_tool(0), raise);
    welt->handle_world_event({.kind = EV_RELEASE, .code = MOUSE_LEFT});
    EXPECT_THAT(server.heard(), MatchesRegex("ask:work 122,[0-9]+,4098,0,10,10,0,;"));

    // The command comes in two pieces, and waits for its step.
    server.say("do:work 124,0,4098,0,1");
    run_passes(1);
    // The cut falls inside the number 10, so reading the first piece by itself would give x 1.
    server.say("0,10,0,;");
    while (welt->get_step_count() < 124) {
        EXPECT_EQ(welt->get_grid_height(10, 10), FLAT_HEIGHT);
        run_passes(1);
    }
    // The command is carried out in the pass after the count reaches 124.
    run_passes(1);
    EXPECT_EQ(welt->get_grid_height(10, 10), FLAT_HEIGHT + 1);

    server.hang_up();
    run_passes(2);
    EXPECT_FALSE(umgebung_t::network_mode);
    EXPECT_EQ(welt->get_step_mode(), step_mode_t::PAUSE);
    EXPECT_TRUE(is_random_allowed());
    EXPECT_EQ(window_count(), 1);
}

TEST_F(Network, BadAndLateCommandsDoNotBlockTheRest) {
    join();
    // Among the first commands are unknown and incomplete ones and some with a wrong player, tool
    // or place; the height at (5, 5) must stay as it is. The last three belong to step 3, long
    // past at 50, yet are carried out: the clicks at x 5 and x 9 build the road that covers x 7.
    server.say("do:ready 50;do:sync 50;do:dance;hello;do:work 50,0,4098,99,5,5,0,;do:work 50,0,4098,7,5,5,0,;"
               "do:work 50,0,8000,0,5,5,0,;do:work 50,0,4098,0,500,5,0,;do:work;"
               "do:init 3,0,4110,0,0,0,0,Asphalt Road;do:work 3,0,4110,0,5,5,0,Asphalt Road;"
               "do:work 3,0,4110,0,9,5,0,Asphalt Road;");
    run_passes(15);
    EXPECT_TRUE(welt->top_ground_at(7, 5)->has_way(waytype_t::ROAD));
    EXPECT_EQ(welt->get_grid_height(5, 5), FLAT_HEIGHT);
}

TEST_F(Network, CommandsDoTheSameWhateverTheViewShows) {
    using enum grund_t::underground_mode_t;
    new_flat_world(24, 24);
    // Raises the grid points x 10 to 17 and y 9 to 12 by one, a flat hill into which the tunnel
    // from (9, 10) leads.
    for (int i = 0; i < 4 * 8; ++i) {
        welt->raise_grid_point(koord(10 + i % 8, 9 + i / 8));
    }
    build_track({5, 10}, {9, 10});
    build_with(TOOL_TUNNEL, "Rail Tunnel", {9, 10});
    welt->speichern("save/served.sve", true);
    game = user_folder().read("save/served.sve");

    for (const auto view : {NORMAL, SLICED, ALL}) {
        SCOPED_TRACE(static_cast<int>(view));
        stub_server_t own_server;
        join(own_server);
        grund_t::set_underground_mode(view, FLAT_HEIGHT);
        // A branch of the tunnel that ends below the place clicked, and a road on the hill, although the way
        // tool was last used for track.
        own_server.say("do:ready 1;do:work 1,0,4112,0,12,10,0,Rail Tunnel;do:work 1,0,4112,0,12,11,1,Rail Tunnel;"
                       "do:work 1,0,4110,0,14,9,1,Asphalt Road;do:work 1,0,4110,0,16,9,1,Asphalt Road;");
        run_passes(10);
        EXPECT_NE(welt->ground_at({12, 11, FLAT_HEIGHT}), nullptr);
        EXPECT_TRUE(welt->top_ground_at(15, 9)->has_way(waytype_t::ROAD));

        // What the user cannot see is not even asked for.
        own_server.say("do:init 1,0,4097,0,0,0,0,;");
        run_passes(1);
        welt->get_cursor()->change_pos({15, 9, 1});
        welt->handle_world_event({.kind = EV_RELEASE, .code = MOUSE_LEFT});
        // The top of the hill is out of sight in the SLICED and ALL views, so there a click sends
        // no ask:work.
        EXPECT_EQ(own_server.heard().find("ask:work") != std::string::npos, view == NORMAL);
        network_shutdown();
    }
}

TEST_F(Network, FailedJoinLeavesTheWorldUntouched) {
    const std::string transfer = game_transfer(game);
    // A transfer short of its last byte, one with an empty game, and no data at all.
    for (const std::string& answer : {transfer.substr(0, transfer.size() - 1), game_transfer(""), std::string()}) {
        const std::jthread thread = server.serve(answer, true);
        destroy_all_windows();
        EXPECT_FALSE(welt->laden("net:" + server.address()));
        EXPECT_EQ(welt->get_size(), koord(16, 16));
        EXPECT_FALSE(umgebung_t::network_mode);
        EXPECT_EQ(welt->get_step_mode(), step_mode_t::NORMAL);
        EXPECT_EQ(window_count(), 1);
    }
}

TEST_F(Network, JoinErrorsSayWhatWentWrong) {
    EXPECT_EQ(network_join("server.invalid:4000"), "Bad address server.invalid");
    // The temporary server is gone at the end of this line, so nobody listens at the address that
    // is left.
    const std::string closed_port = stub_server_t().address();
    EXPECT_EQ(network_join(closed_port), "Cannot connect to 127.0.0.1");
    const std::jthread thread = server.serve("do:sync 1;");
    EXPECT_THAT(network_join(server.address()), Optional(HasSubstr("Protocoll error")));
}

} // namespace
