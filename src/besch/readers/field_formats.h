#pragma once

// Encodings that several kinds of node share.

#include "besch/readers/node_data.h"
#include "foundation/dataobj/koord.h"
#include "foundation/types.h"

/// Older layouts count sixteen months to the year.
constexpr uint16_t convert_old_date(uint32_t date) {
    return static_cast<uint16_t>(date / 16 * 12 + date % 16);
}

inline waytype_t read_waytype(node_data_t& data) {
    return static_cast<waytype_t>(data.u8());
}

inline koord read_koord(node_data_t& data) {
    const int16_t x = data.i16();
    return koord(x, data.i16());
}

/// Turns a stored sound number into a sample number. One value says that a file name follows in `data`.
int8_t resolve_sound(int8_t stored, node_data_t& data);

/// Nodes that consist of their children only should not carry data.
void warn_of_unexpected_data(const node_info_t& info);
