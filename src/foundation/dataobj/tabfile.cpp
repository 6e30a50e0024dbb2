/*
 * Reads text files byte by byte and builds blocks of keys and values from them. A line passes from
 * the raw read, which bounds its length, through the filter for '#' comments to the block reader,
 * which also drops lines with a leading blank and cuts off the line end. A caller opens the reader
 * and then reads until it gets false; each read clears the record first.
 */
#include "foundation/dataobj/tabfile.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/utils/krvstring.h"

namespace {

constexpr size_t MAX_TAB_LINE = 4095;

} // namespace

text_file_t::text_file_t(const std::string& path) : file(std::fopen(path.c_str(), "rb")) {}

std::optional<std::string> text_file_t::read_raw_line(size_t max_length) {
    std::string line;
    // With a limit of 4, "abcdef" comes as "abcd" and then as "ef" with its line end.
    while (is_open() && line.size() < max_length && !line.ends_with('\n')) {
        const int c = std::getc(file.get());
        if (c == EOF) {
            break;
        }
        line += static_cast<char>(c);
    }
    return line.empty() ? std::nullopt : std::optional(std::move(line));
}

bool text_file_t::hit_end() const {
    return !is_open() || std::feof(file.get()) != 0 || std::ferror(file.get()) != 0;
}

bool text_file_t::skip_mark(std::string_view bytes) {
    // A file that is too short compares unequal as well; the rewind then gives the bytes back to
    // the next read.
    if (read_raw_line(bytes.size()) == bytes) {
        return true;
    }
    if (is_open()) {
        std::rewind(file.get());
    }
    return false;
}

std::optional<std::string> read_line(text_file_t& file, size_t max_length) {
    std::optional<std::string> line;
    do {
        line = file.read_raw_line(max_length);
    } while (line && line->starts_with('#'));
    return line;
}

const char* tab_record_t::get_string(std::string_view key, const char* fallback) const {
    const auto found = values.find(key);
    return found != values.end() ? found->second.c_str() : fallback;
}

int32_t tab_record_t::get_int(std::string_view key, int32_t fallback) const {
    const std::string_view value = get_string(key);
    return value.empty() ? fallback : leading_int(value);
}

int64_t tab_record_t::get_int64(std::string_view key, int64_t fallback) const {
    const char* value = get_string(key);
    return *value == '\0' ? fallback : round_to_int64(std::strtod(value, nullptr));
}

std::vector<int32_t> tab_record_t::get_ints(std::string_view key) const {
    std::vector<int32_t> numbers;
    const std::string_view value = get_string(key);
    // Empty parts count too: "5,,7" gives three numbers and "3," gives two, because a start equal
    // to the size is still taken.
    for (size_t start = 0; !value.empty() && start <= value.size();) {
        const size_t end = std::min(value.find(',', start), value.size());
        numbers.push_back(leading_int(value.substr(start, end - start)));
        start = end + 1;
    }
    return numbers;
}

bool tab_record_t::put(std::string key, std::string value) {
    return values.try_emplace(std::move(key), std::move(value)).second;
}

bool tab_reader_t::open(const std::string& file_name) {
    file = text_file_t(file_name);
    return file.is_open();
}

bool tab_reader_t::read(tab_record_t& record) {
    record.clear();
    bool has_key = false;
    while (const std::optional<std::string> line = read_line()) {
        if (line->starts_with('-')) {
            // Separators before the first key are passed over, so several in a row yield no empty
            // record.
            if (has_key) {
                break;
            }
        } else if (const size_t equals = line->find('='); equals != std::string::npos) {
            record.put(normalise_key(line->substr(0, equals)), line->substr(equals + 1));
            has_key = true;
        }
    }
    return has_key;
}

std::optional<std::string> tab_reader_t::read_line() {
    std::optional<std::string> line;
    do {
        line = ::read_line(file, MAX_TAB_LINE);
    } while (line && line->starts_with(' '));
    if (line) {
        // For a blank line the search gives npos, and npos + 1 is 0, so everything is erased. The
        // empty line is still a line and does not end the block.
        line->erase(line->find_last_not_of("\r\n") + 1);
    }
    return line;
}

std::string tab_reader_t::normalise_key(std::string_view key) {
    std::string normal;
    bool in_brackets = false;
    for (const char c : to_lower(key.substr(0, key.find_last_not_of(' ') + 1))) {
        // Blanks go only inside brackets and at the end: "Back Image[ 0 ] " becomes "back
        // image[0]".
        in_brackets = c == '[' || (in_brackets && c != ']');
        if (c != ' ' || !in_brackets) {
            normal += c;
        }
    }
    return normal;
}
