/*
 * Joins a server over one TCP connection, downloads its game into a file and afterwards reads its
 * text commands. Whatever arrives goes through one buffer: receive_chunk() appends to its end and
 * take_received() removes from its front, for commands and file data alike. network_join() first
 * drops any old connection, then connects, asks for the game and stores it; on success the
 * connection stays open for network_check_activity(). The socket, the buffer and the started flag
 * exist once, so there can be only one connection at a time.
 */
#include "world/network.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <utility>

#include "display/krvgraph16.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/log.h"
#include "foundation/utils/paths.h"
#include "foundation/utils/random.h"
#include "platform/krvsys_socket.h"
#include "world/network_command.h"
#include "world/progress_bar.h"
#include "world/umgebung.h"

namespace {

constexpr uint16_t DEFAULT_PORT = 13353;
constexpr size_t CHUNK_SIZE = 4096;
constexpr size_t MAX_COMMAND_LENGTH = CHUNK_SIZE - 1;
constexpr size_t MAX_JOIN_REPLY_LENGTH = 63;
constexpr int JOIN_REPLY_TIMEOUT_MS = 1000;
constexpr int TRANSFER_TIMEOUT_MS = 30000;
constexpr std::string_view GAME_REPLY = "do:game";

using error_text_t = std::optional<std::string>;

bool started = false;
tcp_socket_t server;
/// What has been received and not yet handed on.
std::string received;

bool NetworkInitialize() {
    // A running socket library is not started again. network_shutdown() resets the flag, so each
    // successful start is matched by one stop.
    started = started || dr_network_start();
    if (!started) {
        dbg->error("NetworkInitialize()", "failed loading windows socket library");
    }
    return started;
}

error_text_t network_open_connection(std::string_view address) {
    constexpr size_t MAX_HOST_LENGTH = 31;

    const size_t colon = address.rfind(':');
    // The last colon divides host and port: "host:2000" gives port 2000, and without a colon the
    // whole text is the host.
    const auto port =
        static_cast<uint16_t>(colon == address.npos ? DEFAULT_PORT : leading_int(address.substr(colon + 1)));
    std::string host(address.substr(0, colon));
    if (host.size() > MAX_HOST_LENGTH) {
        host.resize(MAX_HOST_LENGTH - 1);
    }
    if (!tcp_socket_t::is_numeric_address(host)) {
        return format_text("Bad address %s", host);
    }
    if (!NetworkInitialize()) {
        return "Cannot init network!";
    }
    if (!server.create()) {
        return "Cannot create socket";
    }
    if (!server.connect(host, port)) {
        return format_text("Cannot connect to %s", host);
    }
    return std::nullopt;
}

/// False when nothing came in time. A connection that has ended is closed.
bool receive_chunk(int timeout_ms) {
    if (!server.wait_until_readable(timeout_ms)) {
        return false;
    }
    std::array<char, CHUNK_SIZE> chunk;
    const long size = server.receive(chunk);
    // Zero means that the server has closed the connection in the normal way, so only a negative
    // size is logged.
    if (size <= 0) {
        if (size < 0) {
            dbg->error("loadsave_t::rd_open()", "recv failed with %i", tcp_socket_t::last_error());
        }
        server.close();
        return false;
    }
    received.append(chunk.data(), size);
    return true;
}

std::string take_received(size_t size) {
    // A size beyond the end takes all there is; the file transfer relies on this when it asks for
    // everything still missing.
    std::string text = received.substr(0, size);
    received.erase(0, size);
    return text;
}

std::optional<std::string> receive_command(int timeout_ms, size_t max_length) {
    // The timeout holds for each wait, not for the whole command, so a command that trickles in
    // may take longer. On a timeout the part received so far stays in the buffer.
    while (received.find(';') == std::string::npos && received.size() < max_length) {
        if (!receive_chunk(timeout_ms)) {
            return std::nullopt;
        }
    }
    // For "do:game 500;" the semicolon is at index 11, so 12 characters are taken. Without a
    // semicolon, find() gives npos and the minimum cuts the text at max_length.
    std::string command = take_received(std::min(received.find(';'), max_length - 1) + 1);
    dbg->message("network_check_activity()", "recieved '%s'", command.c_str());
    return command;
}

error_text_t network_receive_game_file(int32_t size) {
    if (!display_is_ready()) {
        std::printf("\n");
    }
    progress_bar_t progress("Transferring game ...", size);
    std::ofstream file(paths::user_dir + NETWORK_GAME_FILE, std::ios::binary);
    int64_t missing = size;
    while (file && missing > 0) {
        // The first bytes of the file may have come in the same chunk as the reply, so the buffer
        // is used up before waiting for more.
        if (received.empty() && !receive_chunk(TRANSFER_TIMEOUT_MS)) {
            return "Lost connection to server!";
        }
        const std::string chunk = take_received(missing);
        file << chunk;
        missing -= std::ssize(chunk);
        progress.set(size - missing);
    }
    // Closing writes out what the stream still holds, so a full disk may show only here. That is
    // why the state is tested afterwards.
    file.close();
    return file ? error_text_t() : "Kann Spielstand\nnicht speichern.\n";
}

error_text_t download_game() {
    dbg->message("karte_t::laden", "send :ask:game;");
    network_send_to_server("ask:game;");
    const std::optional<std::string> reply = receive_command(JOIN_REPLY_TIMEOUT_MS, MAX_JOIN_REPLY_LENGTH);
    // An incomplete reply leaves its bytes in the buffer, which tells a server that answers
    // wrongly from one that is silent.
    if (!reply && received.empty()) {
        return "Server did not respond!";
    }
    if (!reply || !reply->starts_with(GAME_REPLY)) {
        return "Protocoll error (expecting game)";
    }
    return network_receive_game_file(command_argument(*reply, GAME_REPLY));
}

} // namespace

std::optional<std::string> network_join(std::string_view address) {
    // Clears leftover bytes of an earlier connection, which would otherwise be read as the start
    // of the new server's reply.
    network_shutdown();
    error_text_t error = network_open_connection(address);
    if (!error) {
        error = download_game();
    }
    if (error) {
        network_shutdown();
    }
    return error;
}

void network_shutdown() {
    server.close();
    received.clear();
    // The exchange makes repeated calls harmless: the random numbers are released only if the
    // network mode was really on.
    if (std::exchange(umgebung_t::network_mode, false)) {
        // Alone again, the game need not keep its random numbers in step with anybody's.
        set_random_allowed(true);
    }
    if (std::exchange(started, false)) {
        dr_network_stop();
    }
}

bool network_is_connected() {
    return server.is_writable();
}

void network_send_to_server(std::string_view text) {
    // A failure shows at the next look at the connection, after the commands that are still to be read.
    server.send(text);
}

std::optional<std::string> network_check_activity(int timeout_ms) {
    return receive_command(timeout_ms, MAX_COMMAND_LENGTH);
}
