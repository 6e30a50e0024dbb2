/*
 * Resolves the pak folder and screens names before they are appended to a folder.
 */
#include "foundation/utils/paths.h"

#include <algorithm>
#include <filesystem>

namespace paths {

std::string pak_dir() {
    return pak_folder.starts_with('/') ? pak_folder : program_dir + pak_folder;
}

bool stays_inside(std::string_view name) {
    const std::filesystem::path path(name);
    // Compares whole components: "a/..b" passes, "a/../b" does not.
    return !path.is_absolute() && std::find(path.begin(), path.end(), "..") == path.end();
}

} // namespace paths
