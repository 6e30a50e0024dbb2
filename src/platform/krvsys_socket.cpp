/*
 * Runs one blocking TCP connection over POSIX sockets. A caller uses create, then connect, then
 * send and receive; create closes any earlier socket first, so an object can be used again.
 * dr_network_start belongs before any sending, as it has SIGPIPE ignored for the whole process,
 * and dr_network_stop puts the former handling back.
 */
#include "platform/krvsys_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace {

/// How long connecting or sending may keep the game waiting.
constexpr timeval SEND_TIMEOUT{.tv_sec = 10, .tv_usec = 0};

struct sigaction former_pipe_action;

// Returns the events that occurred, or 0 on timeout or failure. Errors and hang-ups are reported
// even if not wanted. A negative timeout is raised to 0, since poll would otherwise wait without
// limit.
short poll_events(int descriptor, short wanted, int timeout_ms) {
    pollfd request{.fd = descriptor, .events = wanted, .revents = 0};
    int result = 0;
    do {
        result = poll(&request, 1, std::max(timeout_ms, 0));
    } while (result < 0 && errno == EINTR);
    return result > 0 ? request.revents : 0;
}

} // namespace

bool dr_network_start() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    return sigaction(SIGPIPE, &ignore, &former_pipe_action) == 0;
}

void dr_network_stop() {
    sigaction(SIGPIPE, &former_pipe_action, nullptr);
}

bool tcp_socket_t::is_numeric_address(const std::string& host) {
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1;
}

int tcp_socket_t::last_error() {
    return errno;
}

bool tcp_socket_t::create() {
    close();
    descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (!is_open()) {
        return false;
    }
    // Commands are short, and every one is awaited.
    const int on = 1;
    setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // Set before connecting because on Linux this limit covers connect as well.
    setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &SEND_TIMEOUT, sizeof SEND_TIMEOUT);
    return true;
}

bool tcp_socket_t::connect(const std::string& numeric_host, uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    return inet_pton(AF_INET, numeric_host.c_str(), &address.sin_addr) == 1 &&
           ::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

void tcp_socket_t::close() {
    if (is_open()) {
        ::close(descriptor);
        // Marks the socket as closed, so that a second close, as from the destructor, does
        // nothing.
        descriptor = -1;
    }
}

bool tcp_socket_t::wait_until_readable(int timeout_ms) const {
    return is_open() && poll_events(descriptor, POLLIN, timeout_ms) != 0;
}

bool tcp_socket_t::is_writable() const {
    return is_open() && (poll_events(descriptor, POLLOUT, 0) & POLLOUT) != 0;
}

bool tcp_socket_t::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(descriptor, bytes.data(), bytes.size(), 0);
        if (sent >= 0) {
            // The system may accept only part: if it takes 4 of 10 bytes, the loop goes on with
            // the other 6. After a failure, some bytes may therefore already be on their way.
            bytes.remove_prefix(sent);
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

long tcp_socket_t::receive(std::span<char> buffer) {
    ssize_t received = 0;
    do {
        received = recv(descriptor, buffer.data(), buffer.size(), 0);
    } while (received < 0 && errno == EINTR);
    return received;
}
