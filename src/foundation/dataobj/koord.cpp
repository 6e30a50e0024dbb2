/*
 * Gives positions their log text and their form in a save stream, and inserts squares into a list
 * sorted by distance. Both position types draw on the same small store of recent texts, so their
 * log calls use up each other's slots.
 */
#include "foundation/dataobj/koord.h"

#include <array>
#include <string>

#include "foundation/dataobj/koord3d.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/tpl/vector_tpl.h"
#include "foundation/utils/format.h"

namespace {

/// Keeps the last few texts alive, so that one log line can name several positions.
const char* keep_briefly(std::string text) {
    static std::array<std::string, 4> recent;
    static size_t next = 0;
    // The slots are used in turn: the fifth call overwrites the text of the first and ends the
    // life of its pointer.
    return (recent[next++ % recent.size()] = std::move(text)).c_str();
}

} // namespace

const char* koord::to_text() const {
    return is_valid() ? keep_briefly(format_text("%i,%i", x, y)) : "koord invalid";
}

void koord::rdwr(loadsave_t& file) {
    const xml_tag_t tag(file, "koord");
    file.rdwr_i16(x);
    file.rdwr_i16(y);
}

void insert_koord_by_distance(vector_tpl<koord>& positions, koord pos, koord reference) {
    const int distance = koord::manhattan_distance(pos, reference);
    uint32_t index = 0;
    // Passing over equal distances too puts a new square behind its equals, and meets an existing
    // copy before the loop stops. With distances 1, 2, 2, 4 a new square at distance 2 lands at
    // index 3.
    for (; index < positions.get_count() && koord::manhattan_distance(positions[index], reference) <= distance;
         ++index) {
        if (positions[index] == pos) {
            return;
        }
    }
    positions.insert_at(index, pos);
}

const char* koord3d::to_text() const {
    return is_valid() ? keep_briefly(format_text("%i,%i,%i", x, y, z)) : "koord3d invalid";
}

void koord3d::rdwr(loadsave_t& file) {
    const xml_tag_t tag(file, "koord3d");
    file.rdwr_i16(x);
    file.rdwr_i16(y);
    if (file.get_version() >= save_version(0, 99, 5)) {
        file.rdwr_i8(z);
        return;
    }
    int16_t height = 0;
    file.rdwr_i16(height);
    // Older files hold the height in 16 bits and in another unit. The invalid height is taken over
    // undivided, so that an invalid position still compares equal to `invalid`.
    z = static_cast<int8_t>(height == invalid.z ? height : height / OLD_HEIGHT_UNIT);
}
