#pragma once

#include "pak/bytes.h"
#include "render/picture.h"

/// One node of a pak file with its subtree. This writer shares no code with the game's readers, so that each
/// checks the other.
struct node_t {
    explicit node_t(std::string_view tag) : tag(tag) {}

    /// Opens the data with the word that names its layout.
    bytes_t& versioned(int version) { return data.u16(0x8000 | version); }
    node_t& add(node_t child);

    std::string tag;
    bytes_t data;
    std::vector<node_t> children;
};

using nodes_t = std::vector<node_t>;

/// Whether the game scales a picture along with the map.
enum class zoom_t : uint8_t { FIXED = 0, WITH_MAP = 1 };

node_t text_node(std::string_view text);
/// A description with its name and author.
node_t named_node(std::string_view tag, std::string_view name);
/// A reference that must resolve; with an empty name, an empty slot.
node_t reference_node(std::string_view tag, std::string_view name);
node_t image_node(const picture_t& picture, zoom_t zoom);
node_t image_list(const pictures_t& pictures, zoom_t zoom = zoom_t::WITH_MAP);
node_t image_table(const std::vector<pictures_t>& rows);
node_t skin_node(std::string_view tag, std::string_view name, const pictures_t& pictures, zoom_t zoom);
/// The map cursor and menu icon of the tool that builds a description.
node_t tool_skin_node(std::string_view name, const picture_t& cursor, const picture_t& icon);

void write_pak(const std::filesystem::path& path, nodes_t descriptions);
