/*
 * Turns trees of nodes into the bytes of a pak file. The builders make nodes for texts,
 * references, images and lists, which callers nest with add() or as children. Pictures are cut to
 * their visible area and encoded row by row. write_pak() puts the tree under a root, and
 * serialise() flattens it, each parent ahead of its children.
 */
#include "pak/node.h"

namespace {

constexpr int PAK_VERSION = 1001;
constexpr int IMAGE_VERSION = 1;
// Colours take 15 bits, so words with the top bit set are free for special pixels.
constexpr int FIRST_SPECIAL_WORD = 0x8000;
/// The game's zoom takes this colour for transparency.
constexpr int RESERVED_WORD = 0x73FE;

// Shorter tags such as "IMG" are padded with zeros, as a tag has a fixed width in the file.
std::string four_letters(std::string_view tag) {
    std::string letters(tag);
    letters.resize(4, '\0');
    return letters;
}

int pixel_word(const pixel_t& pixel) {
    if (pixel.special != NOT_SPECIAL) {
        return FIRST_SPECIAL_WORD + pixel.special;
    }
    // Rounds to five bits: 100 gives 13, while 255 would give 32 and is clamped to 31.
    const auto channel = [](float value) { return std::clamp(int(value / 8 + 0.5F), 0, 31); };
    const int word = channel(pixel.colour.r) << 10 | channel(pixel.colour.g) << 5 | channel(pixel.colour.b);
    // Adding 1 raises blue from 30 to 31 and leaves red and green as they are.
    return word == RESERVED_WORD ? word + 1 : word;
}

/// Runs of (skip, count, pixels), closed by a zero. The first skip counts from the square's left edge.
void encode_row(bytes_t& out, const picture_t& picture, const area_t& area, int y) {
    // With pixels visible at 4 to 6 and at 9, the row reads 4, 3, three pixels, 2, 1, one pixel,
    // 0. A picture that reaches left of the square counts from its own edge, so that no skip is
    // negative.
    int written_to = std::min(area.left, 0);
    bool has_run = false;
    for (int x = area.left; x < area.right(); ++x) {
        if (!picture.get(x, y).is_visible()) {
            continue;
        }
        int end = x;
        while (picture.get(end, y).is_visible()) {
            ++end;
        }
        out.u16(x - written_to).u16(end - x);
        // Leaves x on the invisible pixel after the run, which the outer loop may then step over.
        for (; x < end; ++x) {
            out.u16(pixel_word(picture.get(x, y)));
        }
        written_to = end;
        has_run = true;
    }
    // A blank row still gets one pair, with a count of 0, ahead of the closing zero.
    if (!has_run) {
        out.u16(area.right() - written_to).u16(0);
    }
    out.u16(0);
}

node_t list_node(std::string_view tag, nodes_t entries) {
    node_t list(tag);
    list.data.u16(std::ssize(entries)).u16(0);
    list.children = std::move(entries);
    return list;
}

// Eight bytes of header, the data, then the children in order. The data size has 16 bits, so a
// node with more than 65535 bytes of data throws.
void serialise(bytes_t& out, const node_t& node) {
    out.raw(four_letters(node.tag)).u16(std::ssize(node.children)).u16(node.data.size()).raw(node.data.get());
    for (const node_t& child : node.children) {
        serialise(out, child);
    }
}

} // namespace

node_t& node_t::add(node_t child) {
    children.push_back(std::move(child));
    return *this;
}

node_t text_node(std::string_view text) {
    node_t node("TEXT");
    node.data.raw(text).u8(0);
    return node;
}

// The two texts are the first children; what callers add comes after them.
node_t named_node(std::string_view tag, std::string_view name) {
    node_t node(tag);
    node.add(text_node(name)).add(text_node("Kervaline"));
    return node;
}

node_t reference_node(std::string_view tag, std::string_view name) {
    node_t node("XREF");
    node.data.raw(four_letters(tag)).u8(!name.empty()).raw(name).u8(0);
    return node;
}

node_t image_node(const picture_t& picture, zoom_t zoom) {
    const area_t area = picture.visible_area();
    bytes_t rows;
    for (int y = area.top; y < area.bottom(); ++y) {
        encode_row(rows, picture, area, y);
    }
    node_t node("IMG");
    node.data.u16(area.left).u16(area.top).u8(area.width).u8(area.height).u8(IMAGE_VERSION);
    // The length counts 16-bit words, not bytes, and `rows` holds nothing else.
    node.data.u16(rows.size() / 2).u8(int(zoom)).raw(rows.get());
    return node;
}

node_t image_list(const pictures_t& pictures, zoom_t zoom) {
    nodes_t images;
    for (const picture_t& picture : pictures) {
        images.push_back(image_node(picture, zoom));
    }
    return list_node("IMG1", std::move(images));
}

node_t image_table(const std::vector<pictures_t>& rows) {
    nodes_t lists;
    for (const pictures_t& row : rows) {
        lists.push_back(image_list(row));
    }
    return list_node("IMG2", std::move(lists));
}

node_t skin_node(std::string_view tag, std::string_view name, const pictures_t& pictures, zoom_t zoom) {
    return named_node(tag, name).add(image_list(pictures, zoom));
}

// The order in the list tells the two apart: the cursor is entry 0 and the icon entry 1.
node_t tool_skin_node(std::string_view name, const picture_t& cursor, const picture_t& icon) {
    return named_node("CURS", name)
        .add(list_node("IMG1", {image_node(cursor, zoom_t::WITH_MAP), image_node(icon, zoom_t::FIXED)}));
}

void write_pak(const std::filesystem::path& path, nodes_t descriptions) {
    node_t root("ROOT");
    root.children = std::move(descriptions);
    // The contents are complete before the file is opened, so a value that does not fit leaves an
    // existing file untouched.
    bytes_t out;
    out.raw("Kervaline starter set\n\x1A").u32(PAK_VERSION);
    serialise(out, root);
    write_file(path, out.get());
}
