/*
 * Loads pak files into a tree of records and links them with each other. read_bytes() passes over
 * the text header and lets read_nodes() walk the nodes, where the reader found by tag makes the
 * record, the children follow, and the reader then registers it. References are only collected
 * meanwhile, since their targets may come in a later file. Once all files are read,
 * laden_abschliessen() must be called: it puts the targets into the waiting slots and then asks
 * the readers whether their objects are complete. The tables below are shared by all readers.
 */
#include "besch/readers/obj_reader.h"

#include "besch/readers/readers.h"
#include "foundation/utils/log.h"
#include "gui/widgets/gui_button.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr uint8_t END_OF_TEXT_HEADER = 0x1A;
constexpr uint32_t NEWEST_FILE_VERSION = 1001;
/// Real objects nest six deep at most.
constexpr int MAX_NODE_DEPTH = 32;
constexpr uint32_t READER_BUCKETS = 101;

using xref_key_t = std::pair<uint32_t, std::string>;

// The slot is an address inside the children of the parent record, so that list must neither move
// nor be destroyed before resolve_xrefs() has run.
struct pending_xref_t {
    xref_key_t key;
    obj_besch_t** slot;
    bool fatal;
};

/// By tag bucket, newest first: the order of the checks after loading, in which the goods are numbered before the
/// vehicles are sorted by them.
std::vector<obj_reader_t*> reader_table;

// These own the records. The pointers between parents and children own nothing.
std::vector<std::unique_ptr<obj_besch_t>> records;
/// Roots and references, which nothing points at once the references are resolved.
std::vector<std::unique_ptr<obj_besch_t>> transient_records;

std::map<xref_key_t, obj_besch_t*> xref_targets;
std::vector<pending_xref_t> pending_xrefs;

std::string current_file;

obj_reader_t* find_reader(uint32_t tag) {
    const auto reader = std::ranges::find(reader_table, tag, &obj_reader_t::get_tag);
    return reader != reader_table.end() ? *reader : nullptr;
}

node_info_t read_node_info(node_data_t& file, int depth) {
    // The root has depth 0. Both walks through the file are recursive and read their headers here,
    // so this limits the depth for known and skipped nodes alike.
    if (depth > MAX_NODE_DEPTH) {
        file.fail("nodes are nested too deeply");
    }
    return {.tag = file.u32(), .child_count = file.u16(), .data_size = file.u16()};
}

} // namespace

void obj_reader_t::register_reader(obj_reader_t& reader) {
    // A second reader for a tag is ignored, so registering the readers again changes nothing.
    if (find_reader(reader.get_tag()) == nullptr) {
        const auto bucket = [](const obj_reader_t* entry) { return entry->get_tag() % READER_BUCKETS; };
        // lower_bound() finds the first entry of the same bucket, and inserting before it puts the
        // newest in front.
        reader_table.insert(std::ranges::lower_bound(reader_table, bucket(&reader), {}, bucket), &reader);
    }
}

void obj_reader_t::keep(std::unique_ptr<obj_besch_t> record) {
    const bool is_transient = record->kind == besch_kind_t::ROOT || record->kind == besch_kind_t::XREF;
    (is_transient ? transient_records : records).push_back(std::move(record));
}

void obj_reader_t::reject_file(const char* problem) {
    // The empty cursor serves only to report the problem with the name of the current file. fail()
    // does not return.
    node_data_t({}, current_file.c_str()).fail(problem);
}

void obj_reader_t::read_file(const std::string& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    // If the size is unknown, nothing is allocated, and the error is reported below.
    std::vector<uint8_t> bytes(error ? 0 : size);
    std::ifstream file(path, std::ios::binary);
    if (error || !file.read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes))) {
        dbg->error("obj_reader_t::read_file()", "reading '%s' failed!", path.c_str());
        return;
    }
    read_bytes(bytes, path);
}

void obj_reader_t::read_bytes(std::span<const uint8_t> bytes, const std::string& path) {
    // The file starts with readable text up to this byte, and the binary part begins right behind
    // it.
    const auto header_end = std::ranges::find(bytes, END_OF_TEXT_HEADER);
    if (header_end == bytes.end()) {
        dbg->error("obj_reader_t::read_file()", "unexpected end of file after %d bytes while reading '%s'!",
                   static_cast<int>(bytes.size()), path.c_str());
        return;
    }
    register_all_readers();
    current_file = path;
    node_data_t file({header_end + 1, bytes.end()}, current_file.c_str());
    if (file.u32() <= NEWEST_FILE_VERSION) {
        obj_besch_t* top = nullptr;
        read_nodes(file, top, nullptr, 0);
    }
}

void obj_reader_t::read_nodes(node_data_t& file, obj_besch_t*& slot, const obj_besch_t* parent, int depth) {
    const node_info_t info = read_node_info(file, depth);
    // A node is its header, its data and then its children. Splitting off the data puts the file
    // cursor at the first child, however much of the data the reader uses.
    node_data_t data = file.split_off(info.data_size);
    obj_reader_t* const reader = find_reader(info.tag);
    if (reader == nullptr) {
        dbg->warning("obj_reader_t::read_nodes()", "skipping unknown %.4s-node\n", tag_to_text(info.tag).c_str());
    }
    slot = reader != nullptr ? reader->read_node(data, info) : nullptr;

    // An image may be shared with other parents, so it never takes children.
    if (slot == nullptr || slot->kind == besch_kind_t::IMAGE) {
        for (int i = 0; i < info.child_count; ++i) {
            skip_subtree(file, depth + 1);
        }
        return;
    }
    // The list gets its full size before any child is read, because pending references store the
    // addresses of these slots.
    slot->children.resize(info.child_count);
    for (obj_besch_t*& child : slot->children) {
        read_nodes(file, child, slot, depth + 1);
    }

    // A cursor directly under the root has depth 1 and is registered. Deeper ones belong to
    // another object and merely stay its child.
    const bool is_tool_cursor = info.tag == make_tag("CURS") && depth >= 2;
    // Without a parent the slot is a local variable of read_bytes(), whose address must not be
    // stored as pending.
    const bool is_stray_reference =
        slot->kind == besch_kind_t::XREF && (parent == nullptr || parent->kind == besch_kind_t::ROOT);
    if (!is_tool_cursor && !is_stray_reference) {
        // The children come first, so register_obj() can check them. It may also empty the slot,
        // as roots and optional references do.
        reader->register_obj(slot);
    }
}

void obj_reader_t::skip_subtree(node_data_t& file, int depth) {
    const node_info_t info = read_node_info(file, depth);
    file.skip(info.data_size);
    for (int i = 0; i < info.child_count; ++i) {
        skip_subtree(file, depth + 1);
    }
}

void obj_reader_t::add_pending_xref(uint32_t tag, const char* name, obj_besch_t** slot, bool fatal) {
    pending_xrefs.push_back({{tag, name}, slot, fatal});
}

void obj_reader_t::register_xref_target(uint32_t tag, const char* name, obj_besch_t* record) {
    if (*name != '\0') {
        // If a tag and name occur again, the later record replaces the earlier one as the target.
        xref_targets[{tag, name}] = record;
    }
}

void obj_reader_t::resolve_xrefs() {
    for (const pending_xref_t& xref : pending_xrefs) {
        const auto target = xref_targets.find(xref.key);
        // Only a fatal reference stops the program. The slot of any other becomes null if there is
        // no target.
        if (target == xref_targets.end() && xref.fatal) {
            dbg->fatal("obj_reader_t::resolve_xrefs()", "cannot resolve '%4.4s-%s'",
                       tag_to_text(xref.key.first).c_str(), xref.key.second.c_str());
        }
        *xref.slot = target != xref_targets.end() ? target->second : nullptr;
    }
    // The order matters: only after the loop has overwritten the slots does nothing point at the
    // reference records any more, so that they can be destroyed.
    pending_xrefs.clear();
    xref_targets.clear();
    transient_records.clear();
}

bool obj_reader_t::laden_abschliessen() {
    register_all_readers();
    // The references come before the checks, so that the checks see the real objects in the slots.
    resolve_xrefs();
    for (const obj_reader_t* reader : reader_table) {
        dbg->message("obj_reader_t::laden_abschliessen()", "Checking %s objects...", reader->get_tag_name());
        // The first failure ends the loading: later readers are not asked, and the button images
        // are not set up.
        if (!reader->loaded_check()) {
            dbg->warning("obj_reader_t::laden_abschliessen()", "... failed!");
            return false;
        }
    }
    button_t::init_button_images();
    return true;
}
