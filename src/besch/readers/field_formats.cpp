/*
 * Turns stored sound numbers into sample numbers and warns of data in nodes that should only have
 * children.
 */
#include "besch/readers/field_formats.h"

#include "besch/sound_besch.h"
#include "foundation/utils/log.h"

namespace {

constexpr int8_t SOUND_BY_NAME = -2;
constexpr int8_t LAST_NUMBERED_SOUND = 16;

} // namespace

int8_t resolve_sound(int8_t stored, node_data_t& data) {
    if (stored == SOUND_BY_NAME) {
        // A length byte precedes the name, so the cursor ends right behind it and the caller can
        // read on.
        const std::string name = data.text(data.u8());
        return static_cast<int8_t>(sound_besch_t::get_sound_id(name.c_str()));
    }
    // Numbers outside 0 to 16, such as -1 or 17, come back unchanged.
    if (0 <= stored && stored <= LAST_NUMBERED_SOUND) {
        return static_cast<int8_t>(sound_besch_t::get_compatible_sound_id(stored));
    }
    return stored;
}

void warn_of_unexpected_data(const node_info_t& info) {
    if (info.data_size > 0) {
        dbg->warning("obj_reader_t::read_node()",
                     "native called on type %.4s (size %i), will break on 64Bit if type!=ASCII",
                     tag_to_text(info.tag).c_str(), info.data_size);
    }
}
