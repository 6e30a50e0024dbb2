#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

/// A node's tag: four letters in file order, shorter tags padded with zeros.
constexpr uint32_t make_tag(std::string_view letters) {
    uint32_t tag = 0;
    for (size_t i = 0; i < letters.size(); ++i) {
        tag |= uint32_t{static_cast<uint8_t>(letters[i])} << (8 * i);
    }
    return tag;
}

std::string tag_to_text(uint32_t tag);

/// The header of a node.
struct node_info_t {
    uint32_t tag = 0;
    uint16_t child_count = 0;
    uint16_t data_size = 0;
};

/// A cursor over little-endian bytes of a pak file, which it does not own.
/// Reading past the end stops the program with the name of the file.
class node_data_t {
public:
    /// Set in the first word of data whose other 15 bits are a layout version.
    static constexpr uint16_t VERSION_BIT = 0x8000;

    node_data_t(std::span<const uint8_t> bytes, const char* file_name) : bytes(bytes), file_name(file_name) {}

    size_t remaining() const { return bytes.size() - position; }

    uint8_t u8() { return take(1)[0]; }
    uint16_t u16() {
        const std::span<const uint8_t> word = take(2);
        return static_cast<uint16_t>(word[0] | word[1] << 8);
    }
    uint32_t u32() {
        const uint32_t low = u16();
        return low | uint32_t{u16()} << 16;
    }
    int8_t i8() { return static_cast<int8_t>(u8()); }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    /// A word of which only the low byte counts.
    uint8_t low_byte() { return static_cast<uint8_t>(u16()); }

    /// Takes `length` bytes and gives the characters before the first NUL among them.
    std::string text(size_t length);

    /// Reads the version word. Data without one is version 0.
    uint16_t version();

    void skip(size_t count) { take(count); }
    /// Goes to an offset from the start of the data.
    void seek(size_t offset);

    /// A cursor over the next `count` bytes, which this one skips.
    node_data_t split_off(size_t count) { return {take(count), file_name}; }

    [[noreturn]] void fail(const char* problem) const;

private:
    std::span<const uint8_t> take(size_t count) {
        if (count > remaining()) {
            fail("data ends too early");
        }
        position += count;
        return bytes.subspan(position - count, count);
    }

    std::span<const uint8_t> bytes;
    size_t position = 0;
    const char* file_name;
};
