/*
 * Holds the longer operations of the node cursor, among them the fatal error that names the
 * damaged file.
 */
#include "besch/readers/node_data.h"

#include "foundation/utils/log.h"

#include <algorithm>

std::string tag_to_text(uint32_t tag) {
    std::string letters;
    // The first letter is in the lowest byte, as make_tag() puts it, and the zeros of a short tag
    // end the loop.
    for (; (tag & 0xFF) != 0; tag >>= 8) {
        letters += static_cast<char>(tag & 0xFF);
    }
    return letters;
}

std::string node_data_t::text(size_t length) {
    const std::span<const uint8_t> characters = take(length);
    return {characters.begin(), std::ranges::find(characters, 0)};
}

uint16_t node_data_t::version() {
    const uint16_t word = remaining() >= sizeof(uint16_t) ? u16() : 0;
    // 0x8003 gives 3, while 0x0003 gives 0. The word is consumed either way, so readers of
    // unversioned data must seek back.
    return (word & VERSION_BIT) != 0 ? word & ~VERSION_BIT : 0;
}

void node_data_t::seek(size_t offset) {
    position = 0;
    skip(offset);
}

void node_data_t::fail(const char* problem) const {
    dbg->fatal("obj_reader_t::read_file()", "'%s' is damaged: %s", file_name, problem);
}
