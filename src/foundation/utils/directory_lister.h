#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/tpl/vector_tpl.h"

/// The paths of the files in a folder that match a pattern. They are sorted, ignoring case, because the order in which
/// files are read decides goods indices, overlays and language numbers.
class directory_lister_t {
public:
    /// `path` is a folder ending in '/', or a folder and a name that may hold '*' and '?' and an extension of its own.
    /// Forgets the previous result and gives the number of files found.
    uint32_t search(std::string_view path, std::string_view extension);

    uint32_t get_count() const { return files.get_count(); }
    const std::string& operator[](uint32_t index) const { return files[index]; }
    const std::string* begin() const { return files.begin(); }
    const std::string* end() const { return files.end(); }

    /// Leaves a folder, or a name that has an extension, as it is.
    static std::string add_extension(std::string_view name, std::string_view extension);

private:
    vector_tpl<std::string> files;
};
