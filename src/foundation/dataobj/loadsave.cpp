/*
 * Opens, closes and identifies save files, and stores single values in binary, handing over to the
 * XML functions where the mode asks for it. `wr_open` or `rd_open` comes first and fixes
 * direction, mode and version, on which the later calls depend. Binary fields carry no names, so
 * loading must ask for them in the order and width in which they were saved. Damage found in the
 * content ends in `fail`, which throws or stops the program as chosen in `rd_open`.
 */
#include "foundation/dataobj/loadsave.h"

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <limits>

#include "foundation/utils/format.h"
#include "foundation/utils/heap_string.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/log.h"

namespace {

constexpr std::string_view SIGNATURE = "Kervaline ";
constexpr std::string_view XML_PROLOG = "<?xml version=\"1.0\"?>";
constexpr size_t MAX_PAK_NAME = 63;
constexpr size_t MAX_HEADER_TEXT = 255;
constexpr size_t MAX_BINARY_TEXT = 0x7FFF;
constexpr size_t MAX_OBJECT_ID = 78;
constexpr size_t XML_HEAP_TEXT_SIZE = 4096;

/// The last component of a folder text that ends in '/'.
std::string pak_name_of(std::string_view folder) {
    const size_t end = folder.size();
    // For "sim/wood/" the last separator before the final one is at 3, so the name starts at 4.
    // Without a separator `npos` + 1 wraps around to 0, which takes the whole text.
    const size_t start = folder.substr(0, end - 1).find_last_of(":\\/") + 1;
    KRV_ASSERT(start < end);
    std::string name(folder.substr(start, MAX_PAK_NAME));
    // Drops the closing '/'. A name cut at the limit loses its last byte instead, so at most 62
    // bytes remain.
    name.pop_back();
    return name;
}

/// Reads through the next `delimiter` and gives at most `max_length` of the bytes before it; none if the file ends
/// first.
std::optional<std::string> read_through(byte_reader_t& reader, char delimiter, size_t max_length) {
    std::string text;
    for (int c = reader.get(); c != delimiter; c = reader.get()) {
        if (c == byte_reader_t::END_OF_FILE) {
            return std::nullopt;
        }
        // Bytes beyond the limit are still consumed, so the reader ends up behind the delimiter in
        // any case; a limit of 0 makes this a pure skip.
        if (text.size() < max_length) {
            text += static_cast<char>(c);
        }
    }
    return text;
}

/// Gives the number at the start of the text and moves behind the next dot; nothing without a text after a dot.
std::optional<uint32_t> take_version_number(std::string_view& text) {
    const auto number = static_cast<uint32_t>(leading_int(text));
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot + 1 == text.size()) {
        return std::nullopt;
    }
    // From "0.102.2zip" the first call takes 0 and leaves "102.2zip", the second takes 102 and
    // leaves "2zip". The last number has no dot behind it, so `int_version` reads it directly.
    text.remove_prefix(dot + 1);
    return number;
}

} // namespace

std::optional<loadsave_t::header_t> loadsave_t::int_version(std::string_view text) {
    const std::optional<uint32_t> major = take_version_number(text);
    const std::optional<uint32_t> minor = major ? take_version_number(text) : std::nullopt;
    if (!minor) {
        return std::nullopt;
    }
    header_t header;
    header.version = save_version(*major, *minor, static_cast<uint32_t>(leading_int(text)));

    // Without a 'b' or 'z' the whole text is removed and the mode stays `OLD_TEXT`, which
    // `read_header` refuses. The XML header ignores this mode.
    text.remove_prefix(std::min(text.find_first_of("bz"), text.size()));
    constexpr size_t MODE_LENGTH = 3;
    if (text.starts_with("bin") || text.starts_with("zip")) {
        header.mode = text.starts_with("bin") ? BINARY : ZIPPED;
        text.remove_prefix(MODE_LENGTH);
    }
    if (header.version >= save_version(0, 99, 8)) {
        text = text.substr(0, MAX_PAK_NAME);
        // The name ends at the first control character. As `signed char`, bytes from 0x80 up are
        // negative and end it as well.
        header.pak_name.assign(text.begin(), std::ranges::find_if(text, [](signed char c) { return c < ' '; }));
    }
    return header;
}

bool loadsave_t::wr_open(const std::string& file_name, mode_t file_mode, std::string_view pak_folder) {
    // Finishes a stream that is still open, under its own mode, before the members are set for the
    // new one.
    close();
    pak_name = pak_name_of(pak_folder);
    writer = byte_writer_t::open(file_name, (file_mode & ZIPPED) != 0);
    if (!writer) {
        return false;
    }
    // Has to precede `is_xml`, which reads the member and not the parameter.
    mode = file_mode;
    saving = true;
    version = CURRENT_SAVE_VERSION;
    filename = file_name;
    if (is_xml()) {
        writer->write(
            format_text("%s\n<Kervaline version=\"%s\" pak=\"%s\">\n", XML_PROLOG, SAVE_VERSION_TEXT, pak_name));
        // The root element is now open, so its content is indented by one; `close` writes the
        // matching end tag.
        indent = 1;
    } else {
        writer->write(
            format_text("%s%s%s%s\n", SIGNATURE, SAVE_VERSION_TEXT, (mode & ZIPPED) != 0 ? "zip" : "bin", pak_name));
    }
    return true;
}

bool loadsave_t::rd_open(const std::string& file_name, on_damage_t damage_handling) {
    close();
    // Direction and damage handling are set before the header is read, because a broken version
    // text in it already goes through `fail`.
    saving = false;
    on_damage = damage_handling;
    reader = byte_reader_t::open(file_name);
    // The prolog decides which header is expected. A missing signature gives false, whereas a
    // version without three numbers counts as damage.
    if (!reader || !(reader->skip_if(XML_PROLOG) ? read_xml_header() : read_header())) {
        close();
        return false;
    }
    if (pak_name.empty()) {
        pak_name = "(unknown)";
    }
    filename = file_name;
    return true;
}

bool loadsave_t::read_header() {
    if (!reader->skip_if(SIGNATURE)) {
        return false;
    }
    std::string line;
    // The end of the file is tested before `read_char`, which would report it as damage; here it
    // merely ends the line, as the length limit does.
    while (line.size() < MAX_HEADER_TEXT && !reader->at_end() && !reader->skip_if("\n")) {
        line += read_char();
    }
    header_t header = read_version(line);
    if (header.mode == OLD_TEXT) {
        dbg->error("loadsave_t::rd_open()", "text mode no longer supported.");
        return false;
    }
    mode = header.mode;
    version = header.version;
    pak_name = std::move(header.pak_name);
    return true;
}

bool loadsave_t::read_xml_header() {
    // Attributes are found by their quotes alone: the first quoted text is the version, the second
    // the pak name, whatever they are called.
    const auto skip_through = [this](char delimiter) { return read_through(*reader, delimiter, 0).has_value(); };
    const auto read_attribute = [&](size_t max_length) {
        return skip_through('"') ? read_through(*reader, '"', max_length) : std::nullopt;
    };
    // The signature includes its trailing space, so it also matches the start of the root tag up
    // to its first attribute.
    if (!skip_through('<') || !reader->skip_if(SIGNATURE)) {
        return false;
    }
    const std::optional<std::string> version_text = read_attribute(MAX_HEADER_TEXT);
    const std::optional<std::string> pak_text = read_attribute(MAX_PAK_NAME);
    if (!version_text || !pak_text || !skip_through('>')) {
        return false;
    }
    mode = XML_ZIPPED;
    version = read_version(*version_text).version;
    pak_name = *pak_text;
    return true;
}

std::optional<std::string> loadsave_t::close() {
    std::optional<std::string> error;
    if (writer) {
        if (is_xml()) {
            writer->write("\n</Kervaline>\n");
        }
        // The end tag must be written before the commit, which decides whether the new file
        // replaces the old one. The destructor discards this error, so a caller who wants to know
        // whether saving worked has to call `close` itself. A second call finds no stream and
        // returns nothing.
        error = writer->commit();
    } else if (reader) {
        error = reader->get_error();
    }
    writer.reset();
    reader.reset();
    return error;
}

loadsave_t::header_t loadsave_t::read_version(std::string_view text) const {
    std::optional<header_t> header = int_version(text);
    if (!header) {
        fail("loadsave_t::int_version()", "Really broken version string!");
    }
    return std::move(*header);
}

void loadsave_t::fail(const char* who, const char* format, ...) const {
    std::va_list arguments;
    va_start(arguments, format);
    // The text is built before the ways part, so that `va_end` is reached whether an exception or
    // a fatal error follows.
    const std::string reason = format_va_list(format, arguments);
    va_end(arguments);
    if (on_damage == on_damage_t::THROW) {
        throw damaged_file_t(reason);
    }
    dbg->fatal(who, "%s", reason.c_str());
}

void loadsave_t::fail_too_short() const {
    fail("loadsave_t::read()", "Savegame file mangled (too short)!");
}

char loadsave_t::read_char() {
    const int c = reader->get();
    if (c == byte_reader_t::END_OF_FILE) {
        fail_too_short();
    }
    return static_cast<char>(c);
}

std::string loadsave_t::read_chars(size_t count) {
    std::string text(count, '\0');
    std::ranges::generate(text, [this] { return read_char(); });
    return text;
}

void loadsave_t::skip_past(char delimiter) {
    if (!read_through(*reader, delimiter, 0)) {
        fail_too_short();
    }
}

void loadsave_t::rdwr_double(double& value) {
    if (!is_xml()) {
        // Binary files keep the exact bit pattern, so nothing is rounded there.
        auto bits = std::bit_cast<int64_t>(value);
        rdwr_i64(bits);
        value = std::bit_cast<double>(bits);
        return;
    }
    constexpr double SCALE = 1000;
    // Keeps a value that is later multiplied and truncated from falling just below its whole number.
    constexpr double NUDGE = 0.000001;
    // In XML 0.29 is stored as 290 and comes back as about 0.290000001; times 100 and truncated,
    // that gives 29 and not 28.
    int64_t thousandths = saving ? round_to_int64(value * SCALE) : 0;
    rdwr_xml_number(thousandths, "d1000");
    value = (static_cast<double>(thousandths) + NUDGE) / SCALE;
}

void loadsave_t::rdwr_bool(bool& value) {
    if (!saving) {
        // In binary a bool is the character '1' or '0', and any character but '1' loads as false.
        value = is_xml() ? read_xml_bool() : read_char() == '1';
    } else if (is_xml()) {
        write_xml_line("<bool>", value ? "true" : "false", "</bool>");
    } else {
        writer->write_little_endian<uint8_t>(value ? '1' : '0');
    }
}

void loadsave_t::rdwr_str(std::string& text, size_t size) {
    if (saving && is_xml()) {
        write_xml_text(text);
    } else if (saving) {
        // The length field has 16 bits, so a longer text is cut to 32767 bytes when saved. `size`
        // is not looked at when saving.
        auto length = static_cast<uint16_t>(std::min(text.size(), MAX_BINARY_TEXT));
        rdwr_i16(length);
        writer->write(std::string_view(text).substr(0, length));
    } else if (is_xml()) {
        text = read_xml_text(size);
    } else {
        uint16_t length = 0;
        rdwr_i16(length);
        // Checked before any byte of the text is read. The limit is exclusive: a `size` of 256
        // admits 255 bytes.
        if (length >= size) {
            fail("loadsave_t::rdwr_str()", "string longer (%i) than allowed size (%i)", length, static_cast<int>(size));
        }
        text = read_chars(length);
    }
}

void loadsave_t::rdwr_str(std::string& text) {
    // In binary the 16-bit length is limit enough, and the largest `size_t` keeps the check from
    // firing.
    rdwr_str(text, is_xml() ? XML_HEAP_TEXT_SIZE : std::numeric_limits<size_t>::max());
}

void loadsave_t::rdwr_str(heap_string_t& text) {
    std::string bytes(text.view());
    rdwr_str(bytes);
    if (!saving) {
        text = bytes.empty() ? heap_string_t() : heap_string_t(std::move(bytes));
    }
}

void loadsave_t::wr_obj_type(int type) {
    // Only 8 signed bits are kept, in XML too: type 200 is stored as -56 and read back as -56, so
    // types must stay within -128 to 127.
    write_number(static_cast<int8_t>(type), "id");
}

int loadsave_t::rd_obj_type() {
    return is_xml() ? read_number<int16_t>("id") : read_number<int8_t>("id");
}

void loadsave_t::wr_obj_id(std::string_view name) {
    // In binary the newline ends the name, so a name must not contain one.
    writer->write(format_text(is_xml() ? "<id=\"%s\"/>\n" : "%s\n", name));
}

std::string loadsave_t::rd_obj_id() {
    if (is_xml()) {
        return read_xml_obj_id();
    }
    // A longer name is cut to 78 bytes, but its rest is consumed, so that the next field starts in
    // the right place.
    std::optional<std::string> name = read_through(*reader, '\n', MAX_OBJECT_ID);
    if (!name) {
        fail_too_short();
    }
    return std::move(*name);
}
