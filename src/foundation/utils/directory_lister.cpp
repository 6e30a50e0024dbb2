/*
 * Finds the files of one folder whose names match a pattern, ignoring case. `search` splits the
 * path after its last slash, completes the name with the extension, filters the folder's entries
 * with `matches` and sorts what remains. Each search replaces the list left by the one before.
 */
#include "foundation/utils/directory_lister.h"

#include <algorithm>
#include <filesystem>

#include "foundation/utils/krvstring.h"

namespace {

/// '*' stands for any run of characters and '?' for one.
bool matches(std::string_view name, std::string_view pattern) {
    size_t in_name = 0;
    size_t in_pattern = 0;
    size_t last_star = std::string_view::npos;
    size_t star_end = 0;
    while (in_name < name.size()) {
        // Past the end of the pattern the wanted character is a null, which no file name contains,
        // so leftover characters count as a mismatch.
        const char wanted = in_pattern < pattern.size() ? pattern[in_pattern] : '\0';
        if (wanted == '*') {
            last_star = in_pattern++;
            star_end = in_name;
        } else if (wanted == '?' || wanted == name[in_name]) {
            ++in_pattern;
            ++in_name;
        } else if (last_star != std::string_view::npos) {
            // The last star takes in one more character and matching resumes behind it. For "a*b"
            // and "aab", the second 'a' fails against 'b', the star swallows it, and 'b' then
            // fits.
            in_pattern = last_star + 1;
            in_name = ++star_end;
        } else {
            return false;
        }
    }
    // Pattern left over after the name may only be stars, since they also match nothing.
    return pattern.find_first_not_of('*', in_pattern) == std::string_view::npos;
}

/// The length of the folder part, its last '/' included.
size_t folder_length(std::string_view path) {
    const size_t last_slash = path.rfind('/');
    return last_slash == std::string_view::npos ? 0 : last_slash + 1;
}

} // namespace

uint32_t directory_lister_t::search(std::string_view path, std::string_view extension) {
    const std::string folder(path.substr(0, folder_length(path)));
    const std::string_view name = path.substr(folder.size());
    const std::string pattern = to_lower(add_extension(name.empty() ? "*" : name, extension));

    files.clear();
    std::error_code error;
    // With an error code instead of exceptions, a folder that cannot be read yields the end
    // iterator and so no files.
    for (std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error), end; entry != end;
         entry.increment(error)) {
        const std::string entry_name = entry->path().filename();
        if (matches(to_lower(entry_name), pattern) && !entry->is_directory(error)) {
            files.append(folder + entry_name);
        }
    }
    std::ranges::sort(files, [](const std::string& a, const std::string& b) {
        const int order = compare_ignoring_case(a, b);
        // Names that differ only in case compare as equal, so the exact comparison settles their
        // order independently of the file system's.
        return order != 0 ? order < 0 : a < b;
    });
    return files.get_count();
}

std::string directory_lister_t::add_extension(std::string_view name, std::string_view extension) {
    std::string full_name(name);
    // Only a dot after the last slash counts: "my.dir/map" still gets the extension.
    if (!name.ends_with('/') && name.find('.', folder_length(name)) == std::string_view::npos) {
        full_name.append(".").append(extension);
    }
    return full_name;
}
