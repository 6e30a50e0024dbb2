// The XML encoding of the save-file stream: one element on each line.

#include <algorithm>
#include <string>

#include "foundation/dataobj/loadsave.h"

namespace {

constexpr std::string_view CDATA_START = "<![CDATA[";
constexpr std::string_view CDATA_END = "]]>";

} // namespace

void loadsave_t::write_xml_line(std::string_view open, std::string_view content, std::string_view close) {
    // Indentation and line breaks serve human readers; loading passes over whatever precedes the
    // next '<'.
    for (int i = 0; i < indent; ++i) {
        writer->write_little_endian<uint8_t>(' ');
    }
    for (const std::string_view piece : {open, content, close, std::string_view("\n")}) {
        writer->write(piece);
    }
}

void loadsave_t::rdwr_xml_number(int64_t& value, const char* element) {
    const std::string name = element;
    if (saving) {
        write_xml_line('<' + name + '>', std::to_string(value), "</" + name + '>');
        return;
    }
    skip_past('<');
    if (!reader->skip_if(name)) {
        // `read_chars` consumes the unexpected bytes for the message, which does no harm as `fail`
        // does not return. If the file ends within them, the error for a short file comes instead.
        fail("loadsave_t::rdwr_str()", "expected \"<%s>\", got \"<%s>\"", element, read_chars(name.size()).c_str());
    }
    skip_past('>');
    value = read_xml_digits(element);
    // `read_xml_digits` has already consumed the '<' of the end tag, so the slash must come next.
    if (read_char() != '/') {
        fail("loadsave_t::rdwr_xml_number()", "missing '/' (not closing tag)");
    }
    if (!reader->skip_if(name)) {
        fail("loadsave_t::rdwr_str()", "expected \"</%s>\", got \"</%s>\"", element, read_chars(name.size()).c_str());
    }
    skip_past('>');
}

/// Reads a number and the '<' of its end tag.
int64_t loadsave_t::read_xml_digits(const char* element) {
    // Unsigned, so that too many digits wrap around.
    uint64_t magnitude = 0;
    bool negative = false;
    for (char c = read_char(); c != '<'; c = read_char()) {
        if (c >= '0' && c <= '9') {
            magnitude = magnitude * 10 + (c - '0');
        } else if (magnitude == 0 && (c == '-' || c == '+')) {
            // A sign is accepted only while the magnitude is 0; in "12-3" the '-' is reported as
            // damage.
            negative = c == '-';
        } else if (c == ' ') {
            // A space ends the number. Passing over the rest through '<' leaves the reader where
            // the loop's normal end would.
            skip_past('<');
            break;
        } else {
            fail("loadsave_t::rdwr_xml_number()", "type %s, found %c in number!", element, c);
        }
    }
    // Negated while still unsigned, so that the lowest `int64_t`, whose magnitude has no positive
    // counterpart, survives too.
    return static_cast<int64_t>(negative ? -magnitude : magnitude);
}

bool loadsave_t::read_xml_bool() {
    constexpr std::string_view START = "bool>";
    constexpr std::string_view END = "/bool>";
    skip_past('<');
    if (!reader->skip_if(START)) {
        fail("loadsave_t::rdwr_str()", "expected \"<bool>\", got \"<%s\"", read_chars(START.size()).c_str());
    }
    // Anything but "true" counts as false, and the following skip passes over the word that was
    // there.
    const bool value = reader->skip_if("true");
    skip_past('<');
    if (!reader->skip_if(END)) {
        fail("loadsave_t::rdwr_str()", "expected \"</bool>\", got \"<%s\"", read_chars(END.size()).c_str());
    }
    return value;
}

void loadsave_t::write_xml_text(std::string_view text) {
    // A section cannot hold its own terminator, so one is split across two sections that touch.
    std::string sections;
    for (size_t at = text.find(CDATA_END); at != std::string_view::npos; at = text.find(CDATA_END)) {
        // Two of the terminator's three characters stay in this section and the last opens the
        // next. For "a]]>b" the terminator is at 1 and the split at 3: "a]]" is closed off and
        // ">b" remains, in which the same terminator cannot be found again.
        const size_t split = at + CDATA_END.size() - 1;
        sections.append(text.substr(0, split)).append(CDATA_END).append(CDATA_START);
        text.remove_prefix(split);
    }
    write_xml_line(CDATA_START, sections.append(text), CDATA_END);
}

std::string loadsave_t::read_xml_text(size_t size) {
    constexpr std::string_view OLD_START = "string>";
    skip_past('<');
    if (reader->skip_if(OLD_START)) {
        std::string text = read_xml_until("</string>", size);
        // The old string element is cut to `size` - 1 bytes, where a text in sections that reaches
        // `size` is refused.
        text.resize(std::min(text.size(), size - 1));
        return text;
    }
    // The '<' is already consumed, so the comparison starts at the second character.
    if (!reader->skip_if(CDATA_START.substr(1))) {
        fail("loadsave_t::rdwr_str()", "expected str \"<![CDATA[\", got \"%s\"", read_chars(OLD_START.size()).c_str());
    }
    std::string text;
    do {
        // Sections that touch are joined again, which restores a terminator split by
        // `write_xml_text`. A piece has at most `size` bytes and the check follows each one, so
        // even a damaged file cannot make the text reach twice `size`.
        text += read_xml_until(CDATA_END, size);
        if (text.size() >= size) {
            fail("loadsave_t::rdwr_str()", "string too long (exceeded %i characters)", static_cast<int>(size));
        }
    } while (reader->skip_if(CDATA_START));
    return text;
}

/// Reads through the terminator and gives at most `size` of the bytes before it.
std::string loadsave_t::read_xml_until(std::string_view terminator, size_t size) {
    std::string text;
    // The terminator is tried afresh at each byte, so it is found after a partial match too:
    // "a]]]>" gives "a]".
    while (!reader->skip_if(terminator)) {
        const char c = read_char();
        if (text.size() < size) {
            text += c;
        }
    }
    return text;
}

std::string loadsave_t::read_xml_obj_id() {
    constexpr std::string_view START = "id=\"";
    constexpr size_t MAX_LENGTH = 79;
    skip_past('<');
    if (!reader->skip_if(START)) {
        fail("loadsave_t::rd_obj_id()", "expected id str \"<id=\"\", got \"%s\"", read_chars(START.size()).c_str());
    }
    // A longer name is cut to 79 bytes, with its closing quote still consumed, so that the check
    // for the end of the tag works.
    std::string name = read_xml_until("\"", MAX_LENGTH);
    if (!reader->skip_if("/>")) {
        fail("loadsave_t::rd_obj_id()", "id tag not properly closed!");
    }
    return name;
}

void loadsave_t::rdwr_xml_start_tag(std::string_view tag) {
    if (saving) {
        write_xml_line("<", tag, ">");
        // Raised after the start tag and lowered before the end tag, so that both stand at the
        // same depth with their content one deeper.
        ++indent;
    } else {
        read_xml_tag(tag);
    }
}

void loadsave_t::rdwr_xml_end_tag(std::string_view tag) {
    if (saving) {
        --indent;
        write_xml_line("</", tag, ">");
    } else {
        // With the slash in front, an end tag is read like a start tag.
        read_xml_tag(std::string("/").append(tag));
    }
}

void loadsave_t::read_xml_tag(std::string_view tag) {
    skip_past('<');
    if (!reader->skip_if(tag)) {
        fail("loadsave_t::start_tag()", "expected \"%s\", got \"%s\"", std::string(tag).c_str(),
             read_chars(tag.size()).c_str());
    }
    // Whatever stands between the tag's name and its '>' is ignored.
    skip_past('>');
}
