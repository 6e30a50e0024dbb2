#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

/// The contents of a binary file under construction. Numbers are little-endian.
class bytes_t {
public:
    /// Each of these throws when the value does not fit, signed or unsigned: a table entry must not wrap unnoticed.
    bytes_t& u8(int64_t value) { return number(value, 1); }
    bytes_t& u16(int64_t value) { return number(value, 2); }
    bytes_t& u32(int64_t value) { return number(value, 4); }
    bytes_t& raw(std::string_view more);

    const std::string& get() const { return content; }
    int64_t size() const { return int64_t(content.size()); }

private:
    bytes_t& number(int64_t value, int width);

    std::string content;
};

/// Creates the folder if need be; throws when the file cannot be written.
void write_file(const std::filesystem::path& path, std::string_view content);
