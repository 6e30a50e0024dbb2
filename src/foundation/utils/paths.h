#pragma once

#include <string>
#include <string_view>

/// The folders of the running program, set during start-up. The process never changes its current folder, so every
/// path starts from one of these. Each ends in '/'.
namespace paths {

/// Holds the program with its configuration, fonts, texts, skin, music and pak sets.
inline std::string program_dir;
/// Holds the player's settings, saved games, screenshots and height maps.
inline std::string user_dir;
/// The chosen pak set as configured, such as "starter/"; empty while none is chosen.
inline std::string pak_folder;

/// The full path of the chosen pak set.
std::string pak_dir();

/// The full path of a file name that is relative to the user folder unless it is absolute.
inline std::string in_user_dir(const std::string& name) {
    return name.starts_with('/') ? name : user_dir + name;
}

/// Whether a name that came from a file or a peer stays inside the folder it is appended to.
bool stays_inside(std::string_view name);

} // namespace paths
