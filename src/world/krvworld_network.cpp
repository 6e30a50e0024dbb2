/*
 * Keeps this machine in time with the server. ask_server() sends a wish and changes nothing here;
 * receive_network_command() puts the orders that come back into network_commands, and
 * run_due_commands() carries them out in the order of arrival. step_count is the shared clock that
 * tells when an order is due, and run_network_frame() moves the game on and reports its random
 * state.
 */
#include "construction/tools/krvmenu.h"
#include "foundation/utils/format.h"
#include "foundation/utils/log.h"
#include "foundation/utils/random.h"
#include "gui/windows.h"
#include "map/dings/zeiger.h"
#include "platform/krvsys.h"
#include "world/interrupt.h"
#include "world/krvworld.h"
#include "world/network.h"
#include "world/umgebung.h"

// The world's part of a network game. Every machine runs the same frames and steps, and runs a tool only when the
// server's command for it has come, at the step that the command names.

namespace {

constexpr int32_t LONGEST_SOCKET_WAIT_MS = 5;
constexpr int32_t LOWEST_NETWORK_FRAME_RATE = 20;
constexpr uint32_t FRAMES_PER_STEP = 5;
constexpr uint16_t PAUSE_TOOL_ID = SIMPLE_TOOL_BIT | SIMPLE_PAUSE;

/// The server may name any step, but the game must be able to count on from it.
int32_t countable_step(int32_t step) {
    return std::clamp(step, 0, INT32_MAX / 2);
}

} // namespace

void karte_t::ask_server(const werkzeug_t& tool, tool_command_t::action_t action) const {
    const tool_command_t command{.action = action,
                                 .step = step_count,
                                 .random_state = get_random_seed(),
                                 .tool_id = tool.get_tool_id(),
                                 .player = active_player_slot,
                                 .pos = cursor->get_pos(),
                                 .parameter = tool.get_parameter()};
    network_send_to_server(command.to_request());
}

void karte_t::receive_network_command() {
    constexpr std::string_view ORDER = "do:";
    constexpr std::string_view READY = "do:ready";

    const int32_t timeout = std::min(clock_difference(step_due_time, dr_time()), LONGEST_SOCKET_WAIT_MS);
    const std::optional<std::string> text = network_check_activity(timeout);
    // No text usually means that nothing has come yet; only a lost connection ends the network
    // game and pauses it.
    if (!text) {
        if (!network_is_connected()) {
            network_shutdown();
            set_step_mode(step_mode_t::PAUSE);
            show_message("Lost connection to server!", WINDOW_PLAIN);
        }
        return;
    }
    if (text->starts_with("ask:")) {
        dbg->fatal("NETWORK", "Only server should recieve this: \"%s\"!", text->c_str());
    }
    if (!text->starts_with(ORDER) || text->starts_with("do:sync")) {
        return;
    }
    // "do:ready" also begins with "do:", so it must be tested before the text is parsed as a tool
    // command.
    if (text->starts_with(READY)) {
        start_network_game(command_argument(*text, READY));
    } else if (auto command = tool_command_t::parse(std::string_view(*text).substr(ORDER.size()))) {
        network_commands.push_back(std::move(*command));
    } else {
        dbg->error("NETWORK", "Unknow command \"%s\"", text->c_str());
    }
}

// Only a game still at step 0 takes over the server's count. One that has already counted keeps
// its own, and a difference is just logged.
void karte_t::start_network_game(int32_t server_step) {
    if (step_count == 0) {
        step_count = countable_step(server_step);
    } else if (step_count != server_step) {
        dbg->warning("NETWORK", "The server is at step %i, this game at step %i", server_step, step_count);
    }
    // Staying a frame behind the server lets its commands arrive in time.
    dr_sleep(MS_PER_SECOND / settings.frames_per_second);
    set_step_mode(step_mode_t::NETWORK);
}

// Only the front of the queue is looked at, so a command waits for those before it. On pause
// run_due_step() makes no steps, so commands run without waiting; otherwise one for a later step,
// even the one that ends the pause, would never come due.
void karte_t::run_due_commands() {
    // A command that is late runs at once; waiting for its step would block all that follow.
    while (!network_commands.empty() && (is_paused() || network_commands.front().step <= step_count)) {
        const tool_command_t command = std::move(network_commands.front());
        network_commands.pop_front();
        run_command(command);
    }
}

void karte_t::run_command(const tool_command_t& command) {
    // The pause command carries the step at which the server stands, and the count is set to it
    // even if the command is dropped below.
    if (command.tool_id == PAUSE_TOOL_ID) {
        step_count = countable_step(command.step);
    }
    werkzeug_t* tool = werkzeug_t::find_by_id(command.tool_id);
    spieler_t* player = get_player(command.player);
    const bool works = command.action == tool_command_t::action_t::WORK;
    // The numbers come from the network, so tool, player and place are checked before use. The
    // place matters only for WORK, as starting a tool does not use it.
    if (tool == nullptr || player == nullptr || (works && !ist_in_kartengrenzen(command.pos.get_2d()))) {
        dbg->error("NETWORK", "Dropped a command for tool %i of player %i at %s", command.tool_id, command.player,
                   command.pos.to_text());
        return;
    }
    const parameter_loan_t loan(*tool, command.parameter);
    if (works) {
        tool->work(this, player, command.pos);
    } else if (activate_tool(*tool, player) && player == get_active_player()) {
        two_click_start = koord3d::invalid;
    }
}

void karte_t::run_network_frame() {
    // A rate below 20 counts as 20, so a frame lasts 50 ms at most. At 25 frames a second it lasts
    // 40 ms, and a step comes every 5 frames, or 200 ms.
    const uint32_t frame_ms = MS_PER_SECOND / std::max(settings.frames_per_second, LOWEST_NETWORK_FRAME_RATE);
    // Added to the due time rather than to the present time, so a late frame is followed sooner by
    // the next and the delay is made up.
    step_due_time += frame_ms;
    sync_step(frame_ms, true, true);
    if (++network_frame_count % FRAMES_PER_STEP == 0) {
        step();
        const uint32_t random_state = get_random_seed();
        // The ring keeps the states of the latest steps; a step's entry is overwritten once the
        // count has gone round the whole ring.
        random_state_ring[static_cast<uint32_t>(step_count) % random_state_ring.size()] = random_state;
        network_send_to_server(format_text("ask:check %li,%lu", step_count, random_state));
    }
}
