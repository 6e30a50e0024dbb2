/*
 * Writes pak data in memory and hands it to the readers. bytes_t strings fields together, node
 * wraps them with a tag and two counts, and the functions after it make common nodes from that.
 * load_objects takes the full route through a file with a ROOT node and then resolves references,
 * while decode gives one node's data straight to its reader.
 */
#pragma once

// Pak files written out by hand, for the readers to read.

#include <initializer_list>
#include <string>
#include <vector>

#include "besch/readers/readers.h"

/// Little-endian bytes, put together field by field.
struct bytes_t : std::vector<uint8_t> {
    bytes_t& u8(std::initializer_list<int> values) { return put(values, 1); }
    bytes_t& u16(std::initializer_list<int> values) { return put(values, 2); }
    bytes_t& u32(std::initializer_list<int> values) { return put(values, 4); }
    bytes_t& raw(std::string_view text) {
        insert(end(), text.begin(), text.end());
        return *this;
    }
    // The argument must not be the object itself, as a vector cannot insert its own range.
    bytes_t& add(const bytes_t& more) {
        insert(end(), more.begin(), more.end());
        return *this;
    }
    std::string as_text() const { return {begin(), end()}; }

private:
    // Keeps the low bytes and drops the rest, so 0x107 as u16 gives 07 01 and -2 as u8 gives FE.
    bytes_t& put(std::initializer_list<int> values, int width) {
        for (const int value : values) {
            for (int i = 0; i < width; ++i) {
                push_back(static_cast<uint8_t>(value >> (8 * i)));
            }
        }
        return *this;
    }
};

inline bytes_t version(int number) {
    // The top bit sets a version apart from the first field of a layout without one: version 4 is
    // stored as 04 80.
    return bytes_t().u16({0x8000 | number});
}

inline bytes_t node(std::string_view tag, const bytes_t& data, const std::vector<bytes_t>& children = {}) {
    bytes_t bytes;
    // Both counts have 16 bits. The size covers the node's own data only, and the children follow
    // it whole.
    bytes.u32({static_cast<int>(make_tag(tag))})
        .u16({static_cast<int>(children.size()), static_cast<int>(data.size())});
    bytes.add(data);
    for (const bytes_t& child : children) {
        bytes.add(child);
    }
    return bytes;
}

inline bytes_t text(std::string_view characters) {
    return node("TEXT", bytes_t().raw(characters).u8({0}));
}

inline bytes_t reference(std::string_view tag, std::string_view name, bool fatal = false) {
    // The flag stands between the wanted tag and the name, which ends with a 0.
    return node("XREF", bytes_t().u32({static_cast<int>(make_tag(tag))}).u8({fatal}).raw(name).u8({0}));
}

/// A single pixel at the origin. Images of one colour share their number.
inline bytes_t dot(int colour) {
    // Four words for the only row: no transparent pixels, one colour, the colour itself and the
    // closing 0.
    return node("IMG", bytes_t().u16({0, 0}).u8({1, 1, 1}).u16({4}).u8({1}).u16({0, 1, colour, 0}));
}

inline bytes_t image_list(const std::vector<bytes_t>& entries, std::string_view tag = "IMG1") {
    return node(tag, bytes_t().u16({static_cast<int>(entries.size())}), entries);
}

inline bytes_t pak_file(const std::vector<bytes_t>& objects, int file_version = 1001) {
    return bytes_t().raw("test\x1A").u32({file_version}).add(node("ROOT", {}, objects));
}

inline void load_objects(const std::vector<bytes_t>& objects, int file_version = 1001) {
    obj_reader_t::read_bytes(pak_file(objects, file_version), "test.pak");
    // Comes after the reading, so a reference may name an object that stands later in the file.
    obj_reader_t::resolve_xrefs();
}

/// Decodes one node's data without registering the record.
template <class besch_type, class reader_type>
const besch_type& decode(const bytes_t& bytes, uint16_t children = 0) {
    // Static, so calls with the same types share one reader.
    static reader_type reader;
    node_data_t data(bytes, "test.pak");
    // Only the number of children is passed on; their nodes are not supplied.
    const node_info_t info{reader.get_tag(), children, static_cast<uint16_t>(bytes.size())};
    return *static_cast<besch_type*>(reader.read_node(data, info));
}
