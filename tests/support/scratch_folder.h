/*
 * Makes a new, uniquely named folder in the system's temporary directory when constructed and
 * removes it with its contents when destroyed, so that names passed to the methods are relative to
 * a place no other run shares.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

/// A temporary folder that goes with this object.
class scratch_folder_t {
public:
    scratch_folder_t() : folder(std::filesystem::temp_directory_path() / "kervaline-XXXXXX") {
        // mkdtemp replaces the six X in the string's own buffer, so the template must still end
        // with them here.
        if (mkdtemp(folder.data()) == nullptr) {
            std::abort();
        }
        // path() joins names without a separator and relies on this slash.
        folder += '/';
    }
    scratch_folder_t(const scratch_folder_t&) = delete;
    scratch_folder_t& operator=(const scratch_folder_t&) = delete;
    ~scratch_folder_t() { std::filesystem::remove_all(folder); }

    std::string path(std::string_view name = "") const { return folder + std::string(name); }

    /// Creates the folders on the way; gives the file's path.
    std::string write(std::string_view name, std::string_view bytes) const {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // written out before the path is returned.
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }

    std::string read(std::string_view name) const {
        std::ifstream file(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

private:
    std::string folder;
};
