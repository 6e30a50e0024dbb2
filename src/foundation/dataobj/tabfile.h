#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A text file that is read line by line, and closed with this object.
class text_file_t {
public:
    text_file_t() = default;
    explicit text_file_t(const std::string& path);

    bool is_open() const { return file != nullptr; }

    /// The next line with its line end; a line above `max_length` bytes comes in pieces. None at the end of the file.
    std::optional<std::string> read_raw_line(size_t max_length);

    /// Whether a read has run into the end of the file.
    bool hit_end() const;

    /// Passes over `bytes` if the file begins with them. Only for a file from which nothing has been read.
    bool skip_mark(std::string_view bytes);

private:
    struct closer_t {
        void operator()(std::FILE* stream) const { std::fclose(stream); }
    };

    std::unique_ptr<std::FILE, closer_t> file;
};

/// The next line of a list file that is no '#' comment, with its line end.
std::optional<std::string> read_line(text_file_t& file, size_t max_length);

/// One block of a ".tab" file: its values by key. Keys are in lower case; values are as they stood after the '='.
class tab_record_t {
public:
    /// The text lasts as long as the record is not cleared or read into.
    const char* get_string(std::string_view key, const char* fallback = "") const;

    // The fallback stands in for a missing key and for an empty value.
    int32_t get_int(std::string_view key, int32_t fallback) const;
    /// Read as a real number; a half is added and the fraction cut off.
    int64_t get_int64(std::string_view key, int64_t fallback) const;

    /// The numbers of a list with commas; none for a missing key or an empty value.
    std::vector<int32_t> get_ints(std::string_view key) const;

    /// The first value of a key wins: false, and no change, when the key is present.
    bool put(std::string key, std::string value);
    void clear() { values.clear(); }

private:
    std::map<std::string, std::string, std::less<>> values;
};

/// Reads a ".tab" file: lines of the form key=value, in blocks that end at a line beginning with '-'.
class tab_reader_t {
public:
    bool open(const std::string& file_name);
    void close() { file = text_file_t(); }

    /// Fills the record with the next block that holds a key; false when there is no further one.
    bool read(tab_record_t& record);

private:
    std::optional<std::string> read_line();
    static std::string normalise_key(std::string_view key);

    text_file_t file;
};
