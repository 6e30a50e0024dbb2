#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct gzFile_s;

/// Buffered reading of a file that may be compressed or not.
class byte_reader_t {
public:
    static constexpr int END_OF_FILE = -1;

    /// Null when the file cannot be opened.
    static std::unique_ptr<byte_reader_t> open(const std::string& path);

    byte_reader_t(const byte_reader_t&) = delete;
    byte_reader_t& operator=(const byte_reader_t&) = delete;
    ~byte_reader_t();

    bool at_end() { return position == filled && !refill(1); }

    /// The next byte, or `END_OF_FILE`.
    int get() { return at_end() ? END_OF_FILE : buffer[position++]; }

    /// Passes over `text` if that is what comes next.
    bool skip_if(std::string_view text);

    /// False when the file ends first.
    template <std::unsigned_integral T>
    bool read_little_endian(T& value) {
        if (filled - position < sizeof(T) && !refill(sizeof(T))) [[unlikely]] {
            return false;
        }
        const uint8_t* const bytes = &buffer[position];
        position += sizeof(T);
        T sum = 0;
        for (size_t i = 0; i < sizeof(T); ++i) {
            sum |= static_cast<T>(T{bytes[i]} << (8 * i));
        }
        value = sum;
        return true;
    }

    /// The text of a read or decompression error, if there was one.
    std::optional<std::string> get_error() const;

private:
    static constexpr size_t BUFFER_SIZE = 32768;

    explicit byte_reader_t(gzFile_s* file) : file(file) {}

    /// Tries to have at least `wanted` unread bytes in the buffer.
    bool refill(size_t wanted);

    gzFile_s* file;
    size_t position = 0;
    size_t filled = 0;
    std::array<uint8_t, BUFFER_SIZE> buffer;
};

/// Buffered writing of a file, compressed or not. The bytes go to a temporary file beside the target, which takes the
/// target's place only once all of it is written: a full disk or a crash never costs the previous file.
class byte_writer_t {
public:
    /// Null when the file cannot be created.
    static std::unique_ptr<byte_writer_t> open(const std::string& path, bool compressed);

    byte_writer_t(const byte_writer_t&) = delete;
    byte_writer_t& operator=(const byte_writer_t&) = delete;
    /// Without `commit`, leaves the target as it was.
    ~byte_writer_t();

    void write(std::string_view bytes);

    template <std::unsigned_integral T>
    void write_little_endian(T value) {
        if (filled + sizeof(T) > BUFFER_SIZE) [[unlikely]] {
            flush();
        }
        uint8_t* const bytes = &buffer[filled];
        filled += sizeof(T);
        for (size_t i = 0; i < sizeof(T); ++i) {
            bytes[i] = static_cast<uint8_t>(value >> (8 * i));
        }
    }

    /// Closes the file and puts it in place; gives the text of the first error instead, if there was one.
    std::optional<std::string> commit();

private:
    static constexpr size_t BUFFER_SIZE = 65536;

    byte_writer_t(gzFile_s* file, std::string path) : file(file), path(std::move(path)) {}

    void flush();

    gzFile_s* file;
    std::string path;
    std::optional<std::string> error;
    size_t filled = 0;
    std::array<uint8_t, BUFFER_SIZE> buffer;
};
