/*
 * Appends raw text and checked little-endian numbers to a string, and writes finished contents to
 * disk; failures become exceptions.
 */
#include "pak/bytes.h"

#include <fstream>
#include <stdexcept>

bytes_t& bytes_t::raw(std::string_view more) {
    content += more;
    return *this;
}

bytes_t& bytes_t::number(int64_t value, int width) {
    // One byte takes -128 to 255, so 200 and -56 both pass and give the same byte C8.
    const int64_t range = int64_t(1) << (8 * width);
    if (value >= range || value < -range / 2) {
        throw std::runtime_error(std::to_string(value) + " does not fit in " + std::to_string(width) + " bytes");
    }
    for (int i = 0; i < width; ++i) {
        content += char(value >> (8 * i) & 0xFF);
    }
    return *this;
}

void write_file(const std::filesystem::path& path, std::string_view content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file << content;
    // Closing flushes the buffer, so the check below also notices a disk that fills up at the end.
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}
