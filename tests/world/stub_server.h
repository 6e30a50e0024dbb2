/*
 * Plays the server's side of a network game over a real socket, so that a test can script what a
 * client receives and check what it sends. The constructor already listens, so a client may
 * connect to address() before admit() is called. admit() must come before the calls that talk to
 * the client; it accepts the connection, waits for the request for the game and sends the answer.
 * For a client in the same process, serve() does this on a thread.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>

/// A server for one client on a free port of the loopback address.
class stub_server_t {
public:
    stub_server_t() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // The port in the address is zero, which lets the system pick a free one; getsockname then
        // tells which it was.
        EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
        listen(listener, 1);
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }

    ~stub_server_t() {
        hang_up();
        close(listener);
    }

    std::string address() const { return "127.0.0.1:" + std::to_string(port); }

    /// Waits for the client and answers its request for the game.
    void admit(const std::string& answer) {
        constexpr int PATIENCE_MS = 120000;
        pollfd arrival{.fd = listener, .events = POLLIN, .revents = 0};
        // Waiting with a limit first makes a client that stays away fail the test after two
        // minutes, where accept alone would block.
        ASSERT_EQ(poll(&arrival, 1, PATIENCE_MS), 1) << "no client came";
        client = accept(listener, nullptr, nullptr);
        const int on = 1;
        // Sends short messages at once instead of holding them back to be joined with later ones.
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        await("ask:game;");
        say(answer);
    }

    /// The same on a thread, for a client in this process.
    [[nodiscard]] std::jthread serve(std::string answer, bool then_hang_up = false) {
        // The answer is copied into the thread, but the server is used through its pointer and
        // must outlive it. The returned thread joins when destroyed, so the caller has to keep it
        // until the client has connected.
        return std::jthread([=, this] {
            admit(answer);
            if (then_hang_up) {
                hang_up();
            }
        });
    }

    // Without the flag, writing to a client that has left would raise a signal that ends the
    // process.
    void say(const std::string& text) { send(client, text.data(), text.size(), MSG_NOSIGNAL); }

    // Takes exactly as many bytes as the request has; what follows stays in the socket for the
    // next call.
    void await(std::string_view request) { EXPECT_EQ(receive(request.size(), MSG_WAITALL), request); }
    /// What has arrived since the last call.
    std::string heard() { return receive(MOST_HEARD, MSG_DONTWAIT); }
    std::string hear_until_client_leaves() { return receive(MOST_HEARD, MSG_WAITALL); }

    // Forgets the descriptor as it closes it, so a second call, such as the destructor's, cannot
    // close a number that has since been given to something else.
    void hang_up() { close(std::exchange(client, -1)); }

private:
    static constexpr size_t MOST_HEARD = 1 << 16;

    std::string receive(size_t size, int flags) {
        std::string text(size, 0);
        // An error, or nothing to read yet, comes back as -1 and becomes an empty text.
        text.resize(std::max<ssize_t>(recv(client, text.data(), size, flags), 0));
        return text;
    }

    int listener = socket(AF_INET, SOCK_STREAM, 0);
    int client = -1;
    uint16_t port = 0;
};

inline std::string game_transfer(const std::string& bytes) {
    // The length counts the bytes after the semicolon: "abc" becomes "do:game 3;abc".
    return "do:game " + std::to_string(bytes.size()) + ";" + bytes;
}
