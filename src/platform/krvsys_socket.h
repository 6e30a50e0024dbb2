#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

/// Prepares the process for sockets: writing to a closed connection becomes an error instead of a deadly signal.
bool dr_network_start();
void dr_network_stop();

/// One outgoing TCP connection over IPv4; closed on destruction.
class tcp_socket_t {
public:
    tcp_socket_t() = default;
    tcp_socket_t(const tcp_socket_t&) = delete;
    tcp_socket_t& operator=(const tcp_socket_t&) = delete;
    ~tcp_socket_t() { close(); }

    static bool is_numeric_address(const std::string& host);
    /// The system's number for what went wrong in the last operation.
    static int last_error();

    bool create();
    bool connect(const std::string& numeric_host, uint16_t port);
    void close();
    bool is_open() const { return descriptor >= 0; }

    /// True when receive() would not block: data is waiting, or the connection has ended.
    bool wait_until_readable(int timeout_ms) const;
    bool is_writable() const;

    bool send(std::string_view bytes);
    /// The number of bytes received; 0 at the end of the connection, negative on failure.
    long receive(std::span<char> buffer);

private:
    int descriptor = -1;
};
