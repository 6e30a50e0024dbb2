/*
 * Finds the folders the program works with and creates the user's own. The documents folder comes
 * from the environment, else from the desktop's configuration, else it is Documents below the home
 * folder; dr_home_folder appends PRODUCT_NAME and has the subfolders made. File system errors are
 * taken as codes and lead to a fallback or null.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "foundation/version.h"
#include "platform/krvsys.h"

namespace {

std::string environment(const char* name) {
    const char* const value = std::getenv(name);
    return value != nullptr ? value : "";
}

/// The desktop keeps its folder names in lines of the form XDG_DOCUMENTS_DIR="$HOME/Name".
std::string configured_documents_folder(const std::string& home) {
    constexpr std::string_view KEY = "XDG_DOCUMENTS_DIR=\"";
    constexpr std::string_view HOME_VARIABLE = "$HOME";

    const std::string config_home = environment("XDG_CONFIG_HOME");
    std::ifstream file((config_home.empty() ? home + "/.config" : config_home) + "/user-dirs.dirs");
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with(KEY)) {
            // With the home /home/me, a value of $HOME/Texts becomes /home/me/Texts. Without a
            // closing quote the rest of the line is taken.
            const std::string value = line.substr(KEY.size(), line.find('"', KEY.size()) - KEY.size());
            return value.starts_with(HOME_VARIABLE) ? home + value.substr(HOME_VARIABLE.size()) : value;
        }
    }
    return "";
}

std::string documents_folder() {
    if (std::string folder = environment("XDG_DOCUMENTS_DIR"); !folder.empty()) {
        return folder;
    }
    const std::string home = environment("HOME");
    if (home.empty()) {
        return "";
    }
    const std::string folder = configured_documents_folder(home);
    // A missing entry gives an empty string and fails this test just as a relative path does.
    return folder.starts_with('/') ? folder : home + "/Documents";
}

} // namespace

const char* dr_home_folder() {
    // Static because the caller gets a pointer into it; the next call overwrites the text.
    static std::string folder;

    const std::string documents = documents_folder();
    if (documents.empty()) {
        return nullptr;
    }
    folder = (std::filesystem::path(documents) / PRODUCT_NAME).string() + "/";
    dr_create_user_subfolders(folder);
    std::error_code error;
    // Failures while creating folders are not reported, so the result is checked here.
    return std::filesystem::is_directory(folder, error) ? folder.c_str() : nullptr;
}

void dr_create_user_subfolders(const std::string& folder) {
    std::error_code error;
    for (const char* subfolder : {"save", "screenshot", "maps"}) {
        std::filesystem::create_directories(folder + subfolder, error);
    }
}

std::string dr_program_folder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? dr_working_folder() : (program.parent_path() / "").string();
}

std::string dr_working_folder() {
    std::error_code error;
    // Joining an empty path appends the closing "/".
    return (std::filesystem::current_path(error) / "").string();
}
