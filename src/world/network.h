#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The client's side of a network game: one TCP connection to the server, over which text commands go both ways.
// The client says "ask:..." and the server says "do:...".

/// What a name handed to karte_t::laden() begins with when it is a server's address.
inline constexpr std::string_view NETWORK_NAME_PREFIX = "net:";
/// Where, in the user folder, the server's game is stored.
inline constexpr const char* NETWORK_GAME_FILE = "client-network.sve";

/// Connects to "host" or "host:port" and downloads the server's game. On failure, the text for the user.
std::optional<std::string> network_join(std::string_view address);

/// Closes the connection and ends the network mode.
void network_shutdown();
bool network_is_connected();

void network_send_to_server(std::string_view text);

/// The server's next command with its closing ";". A command that has only partly arrived is kept for a later call.
std::optional<std::string> network_check_activity(int timeout_ms);
