#include <map>
#include <stdexcept>

#include "besch/haus_besch.h"
#include "besch/readers/node_data.h"
#include "besch/vehikelbauer.h"
#include "broken/game_copy.h"
#include "construction/bauer/hausbauer.h"
#include "support/traffic.h"

namespace {

constexpr size_t TAG_SIZE = 4;
constexpr size_t NODE_HEADER_SIZE = 8;
/// An image's header and the start of its first row; the other nodes hold less than this.
constexpr size_t FIELD_BYTES = 48;

struct pak_t {
    std::string name;
    std::string bytes;
};

/// A child of a file's root.
struct object_t {
    uint32_t tag;
    std::string name;
};

struct node_place_t {
    size_t pak;
    size_t object;
    size_t start;
    size_t data_size;
};

/// The starter set and the place of every node in it. Nearly all of its bytes are pixels, so blind damage would hardly
/// ever reach anything else.
class pak_set_t {
public:
    void read() {
        for (const std::string& name : original_files("starter/", "pak")) {
            paks.push_back({name, original_file(name)});
            list_nodes();
        }
    }

    /// Leaves the set with one damaged file, and tells which object was hit.
    const object_t& spoil(damage_t& damage) const {
        const node_place_t node = some_node(damage);
        // The cases of a round share the folder, and the previous one may have died in it.
        if (const std::string previous = user_folder().read("spoilt"); !previous.empty()) {
            replace_file(previous, original_file(previous));
        }
        user_folder().write("spoilt", paks[node.pak].name);
        replace_file(paks[node.pak].name, spoilt_at(node, damage));
        return objects[node.object];
    }

private:
    void list_nodes() {
        const std::string& bytes = paks.back().bytes;
        node_data_t file({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, paks.back().name.c_str());
        file.seek(bytes.find('\x1A') + 1);
        file.u32();
        list_subtree(file, 0);
    }

    void list_subtree(node_data_t& file, int depth) {
        const size_t start = paks.back().bytes.size() - file.remaining();
        const node_info_t info{file.u32(), file.u16(), file.u16()};
        const std::string data = file.text(info.data_size);
        if (depth <= 1) {
            objects.push_back({info.tag, ""});
        } else if (info.tag == make_tag("TEXT") && objects.back().name.empty()) {
            objects.back().name = data;
        }
        nodes_by_tag[info.tag].push_back({paks.size() - 1, objects.size() - 1, start, info.data_size});
        for (int child = 0; child < info.child_count; ++child) {
            list_subtree(file, depth + 1);
        }
    }

    /// Every kind of node is as likely as any other.
    node_place_t some_node(damage_t& damage) const {
        const auto& nodes = std::next(nodes_by_tag.begin(), damage.below(nodes_by_tag.size()))->second;
        return nodes[damage.below(nodes.size())];
    }

    std::string spoilt_at(const node_place_t& node, damage_t& damage) const {
        constexpr size_t CHOICES = 12;
        std::string bytes = paks[node.pak].bytes;
        const auto overwrite = [&](size_t start, size_t length) {
            return bytes.replace(start, length, damage.in_place(bytes.substr(start, length)));
        };
        const size_t choice = damage.below(CHOICES);
        if (choice == 0) {
            return damage.binary(std::move(bytes));
        }
        if (choice == 1) {
            const node_place_t other = some_node(damage);
            return bytes.replace(node.start, TAG_SIZE, paks[other.pak].bytes, other.start, TAG_SIZE);
        }
        if (choice == 2 || node.data_size == 0) {
            return overwrite(node.start, NODE_HEADER_SIZE);
        }
        return overwrite(node.start + NODE_HEADER_SIZE, std::min(node.data_size, FIELD_BYTES));
    }

    std::vector<pak_t> paks;
    std::vector<object_t> objects;
    std::map<uint32_t, std::vector<node_place_t>> nodes_by_tag;
};

void try_building(const std::string& name, int row) {
    const haus_tile_besch_t* const tile = hausbauer_t::find_tile(name.c_str(), 0);
    if (tile == nullptr) {
        return;
    }
    const haus_besch_t& building = *tile->get_building();
    if (!building.is_station_or_depot()) {
        use_tool(TOOL_BUILD_HOUSE, "10" + name, {30, row + 1});
    } else if (building.get_subtype() == building_subtype_t::DEPOT) {
        use_tool(TOOL_DEPOT, name, {55, row});
    } else {
        use_tool(TOOL_STATION, name, {16, row});
        use_tool(TOOL_STATION, name, {15, row + 1});
    }
}

/// Tries the object's own tool on and beside a way that runs along `row`. The tool may well refuse.
void try_to_build(const object_t& object, int row) {
    const std::string& name = object.name;
    switch (object.tag) {
    case make_tag("WAY"):
        use_tool(TOOL_WAY, name, {20, row + 2}, {24, row + 3});
        break;
    case make_tag("BRDG"):
        use_tool(TOOL_BRIDGE, name, {55, row});
        break;
    case make_tag("WYOB"):
        use_tool(TOOL_WAYOBJ, name, {10, row}, {20, row});
        break;
    case make_tag("SIGN"):
        use_tool(TOOL_ROADSIGN, name, {11, row});
        break;
    case make_tag("CRSS"):
        use_tool(TOOL_WAY, "Asphalt Road", {12, row - 1}, {12, row + 1});
        break;
    case make_tag("BUIL"):
        try_building(name, row);
        break;
    case make_tag("FACT"):
        use_tool(TOOL_BUILD_FACTORY, "1020," + name, {30, row + 1});
        break;
    }
}

/// Most objects never come up in a new world, so this builds the damaged one and lets traffic meet it.
void put_to_use(const object_t& object) {
    using enum waytype_t;
    constexpr int ROW_DISTANCE = 6;
    new_flat_world(64, 64);
    const vehikel_besch_t* const vehicle = vehikelbauer_t::get_info(object.name.c_str());
    int row = 0;
    for (const waytype_t waytype : {ROAD, TRACK, TRAM, MONORAIL, MAGLEV, NARROWGAUGE, WATER, AIR}) {
        row += ROW_DISTANCE;
        try {
            service_t service = build_service(waytype, row);
            try_to_build(object, row);
            if (vehicle != nullptr && vehicle->get_waytype() == waytype) {
                service.vehicles.resize(vehicle->get_power() > 0 ? 0 : 1);
                service.vehicles.push_back(object.name);
                service.depot->zeige_info();
            }
            service.start()->open_info_window();
        } catch (const std::runtime_error&) {
            // The damage has cost the set something that this service needs.
        }
    }
    run_for(20s);
    draw_frame();
}

TEST(Broken, PakFiles) {
    pak_set_t set;
    const auto prepare = [&] {
        copy_game();
        set.read();
    };
    EXPECT_TRUE(survives_round(round_size(3), prepare, [&](damage_t& damage) {
        const object_t& object = set.spoil(damage);
        new_world(small_world_settings());
        play_a_little();
        show_toolbars();
        put_to_use(object);
    }));
}

} // namespace
