#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/utils/byte_stream.h"
#include "foundation/version.h"

class heap_string_t;

/// What can be stored as a number.
template <typename T>
concept storable_number = std::integral<T> || std::is_enum_v<T>;

/// The stream of a saved game or settings file: binary or XML, plain or compressed. It lives on its user's stack.
/// Every `rdwr` operation writes its variable when saving and overwrites it when loading; broken input is fatal,
/// unless the file was opened for reading with `on_damage_t::THROW`.
class loadsave_t {
public:
    enum mode_t : uint8_t { BINARY = 1, XML = 2, ZIPPED = 4, XML_ZIPPED = XML | ZIPPED, OLD_TEXT = 8 };

    /// What reading does where the file turns out to be damaged.
    enum class on_damage_t : uint8_t {
        END_PROGRAM, ///< a fatal error
        THROW,       ///< throws `damaged_file_t`, for a file that the program can do without
    };

    /// Thrown where a damaged file shows its damage; what() says what was wrong.
    class damaged_file_t : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    /// What the version text of a header says.
    struct header_t {
        uint32_t version = 0;
        mode_t mode = OLD_TEXT;
        std::string pak_name;
    };

    /// Parses "0.102.2", "0.102.2zip" or "0.102.2zip<pak name>"; nothing for a version without all three numbers.
    static std::optional<header_t> int_version(std::string_view text);

    loadsave_t() = default;
    loadsave_t(const loadsave_t&) = delete;
    loadsave_t& operator=(const loadsave_t&) = delete;
    ~loadsave_t() { close(); }

    /// `pak_folder` ends in '/'. An existing file is replaced only by a `close` without error.
    bool wr_open(const std::string& file_name, mode_t file_mode, std::string_view pak_folder);
    /// False when the file cannot be opened or has no known header.
    bool rd_open(const std::string& file_name, on_damage_t damage_handling = on_damage_t::END_PROGRAM);
    /// The text of the first error since opening, if there was one.
    std::optional<std::string> close();

    bool is_saving() const { return saving; }
    bool is_loading() const { return !saving; }
    bool is_xml() const { return (mode & XML) != 0; }
    uint32_t get_version() const { return version; }
    const std::string& get_pak_name() const { return pak_name; }
    const std::string& get_filename() const { return filename; }
    /// Whether a file being loaded has no byte left.
    bool is_eof() { return reader->at_end(); }

    // A variable wider than its field is extended according to its own signedness.
    void rdwr_i8(storable_number auto& value) { rdwr_number<int8_t>(value, "i8"); }
    void rdwr_i16(storable_number auto& value) { rdwr_number<int16_t>(value, "i16"); }
    void rdwr_i32(storable_number auto& value) { rdwr_number<int32_t>(value, "i32"); }
    void rdwr_i64(storable_number auto& value) { rdwr_number<int64_t>(value, "i64"); }
    /// For a number that the game computes with: loading brings it within limits that no sound file exceeds.
    template <std::integral T>
    void rdwr_i32(T& value, std::type_identity_t<T> lowest, std::type_identity_t<T> highest) {
        rdwr_i32(value);
        if (!saving) {
            value = std::clamp(value, lowest, highest);
        }
    }
    /// Money or a statistic, in 64 bits. Loading leaves room to add such amounts up and to take percentages of them.
    void rdwr_amount(int64_t& value) {
        constexpr int64_t LARGEST_AMOUNT = int64_t{1} << 47;
        rdwr_i64(value);
        if (!saving) {
            value = std::clamp(value, -LARGEST_AMOUNT, LARGEST_AMOUNT);
        }
    }
    /// XML keeps thousandths, and leaves the variable so rounded in both directions.
    void rdwr_double(double& value);
    void rdwr_bool(bool& value);

    /// Passes over fields that only old files have.
    void skip_i32(int count = 1) {
        for (int32_t unused = 0; count > 0; --count) {
            rdwr_i32(unused);
        }
    }

    /// A text with a limit: loading one of `size` bytes or more is fatal.
    void rdwr_str(std::string& text, size_t size);
    /// A text without a limit of its own.
    void rdwr_str(std::string& text);
    /// The same; the empty text loads as none.
    void rdwr_str(heap_string_t& text);

    void wr_obj_type(int type);
    int rd_obj_type();
    void wr_obj_id(std::string_view name);
    std::string rd_obj_id();

    void start_tag(std::string_view tag) {
        if (is_xml()) {
            rdwr_xml_start_tag(tag);
        }
    }

    void end_tag(std::string_view tag) {
        if (is_xml()) {
            rdwr_xml_end_tag(tag);
        }
    }

private:
    template <typename Field, typename T>
    void rdwr_number(T& value, const char* element) {
        using plain_t =
            typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
        using extended_t = std::conditional_t<std::is_signed_v<plain_t>, Field, std::make_unsigned_t<Field>>;
        if (saving) {
            write_number(static_cast<Field>(value), element);
        } else {
            value = static_cast<T>(static_cast<extended_t>(read_number<Field>(element)));
        }
    }

    template <typename Field>
    void write_number(Field value, const char* element) {
        if (is_xml()) [[unlikely]] {
            int64_t wide = value;
            rdwr_xml_number(wide, element);
        } else {
            writer->write_little_endian(static_cast<std::make_unsigned_t<Field>>(value));
        }
    }

    template <typename Field>
    Field read_number(const char* element) {
        if (is_xml()) [[unlikely]] {
            int64_t wide = 0;
            rdwr_xml_number(wide, element);
            return static_cast<Field>(wide);
        }
        std::make_unsigned_t<Field> bits = 0;
        if (!reader->read_little_endian(bits)) [[unlikely]] {
            fail_too_short();
        }
        return static_cast<Field>(bits);
    }

    /// Ends the reading of a damaged file in the way that it was opened for.
    [[noreturn, gnu::cold, gnu::format(printf, 3, 4)]] void fail(const char* who, const char* format, ...) const;
    [[noreturn]] void fail_too_short() const;
    char read_char();
    std::string read_chars(size_t count);
    void skip_past(char delimiter);

    bool read_header();
    bool read_xml_header();
    header_t read_version(std::string_view text) const;

    void write_xml_line(std::string_view open, std::string_view content, std::string_view close);
    void rdwr_xml_number(int64_t& value, const char* element);
    int64_t read_xml_digits(const char* element);
    bool read_xml_bool();
    void write_xml_text(std::string_view text);
    std::string read_xml_text(size_t size);
    std::string read_xml_until(std::string_view terminator, size_t size);
    std::string read_xml_obj_id();
    void rdwr_xml_start_tag(std::string_view tag);
    void rdwr_xml_end_tag(std::string_view tag);
    void read_xml_tag(std::string_view tag);

    mode_t mode = BINARY;
    on_damage_t on_damage = on_damage_t::END_PROGRAM;
    bool saving = false;
    uint32_t version = 0;
    int indent = 0;
    std::string pak_name;
    std::string filename;
    std::unique_ptr<byte_reader_t> reader;
    std::unique_ptr<byte_writer_t> writer;
};

/// Wraps what is read or written during its lifetime in a start and an end tag. The tag text must outlive it.
/// A damaged file that ends the reading within leaves the end tag unread.
class xml_tag_t {
public:
    xml_tag_t(loadsave_t& file, std::string_view tag) : file(file), tag(tag) { file.start_tag(tag); }
    xml_tag_t(const xml_tag_t&) = delete;
    xml_tag_t& operator=(const xml_tag_t&) = delete;
    // The end tag itself may be damaged.
    ~xml_tag_t() noexcept(false) {
        if (std::uncaught_exceptions() == exceptions_at_start) {
            file.end_tag(tag);
        }
    }

private:
    loadsave_t& file;
    std::string_view tag;
    int exceptions_at_start = std::uncaught_exceptions();
};
