#pragma once

#include "besch/obj_besch.h"
#include "besch/readers/node_data.h"

#include <memory>
#include <string>

/// The base of the readers, one for each node tag, and the service that reads pak files with them.
/// It owns every record that it reads until the program ends.
class obj_reader_t {
public:
    obj_reader_t(std::string_view tag, const char* tag_name) : tag(make_tag(tag)), tag_name(tag_name) {}
    virtual ~obj_reader_t() = default;

    /// Builds the record of one node from its data; the children follow.
    virtual obj_besch_t* read_node(node_data_t& data, const node_info_t& info) = 0;
    /// Hands the finished record to its registry. May empty the slot.
    virtual void register_obj(obj_besch_t*& /*slot*/) {}
    /// Lets the registry finish its work once everything is read. False when it is incomplete.
    virtual bool loaded_check() const { return true; }

    uint32_t get_tag() const { return tag; }
    const char* get_tag_name() const { return tag_name; }

    /// Reads a folder (`name` ends in "/") or the files that a list file names, with `message` under the progress bar.
    static bool load(const std::string& name, const char* message);
    /// Reads the skin folders of the program and of the user.
    static bool load_skins();
    static void read_file(const std::string& path);
    /// Reads a pak file that is already in memory.
    static void read_bytes(std::span<const uint8_t> bytes, const std::string& path);
    /// Resolves the references and runs every reader's check. Call once, after the last file.
    static bool laden_abschliessen();
    static void resolve_xrefs();

    /// The first reader of a tag stays.
    static void register_reader(obj_reader_t& reader);

protected:
    /// Makes a record that lives until the program ends.
    template <class besch_type, class... argument_types>
    static besch_type* create(argument_types&&... arguments) {
        auto record = std::make_unique<besch_type>(std::forward<argument_types>(arguments)...);
        besch_type* const address = record.get();
        keep(std::move(record));
        return address;
    }
    static void keep(std::unique_ptr<obj_besch_t> record);

    static void add_pending_xref(uint32_t tag, const char* name, obj_besch_t** slot, bool fatal);
    static void register_xref_target(uint32_t tag, const char* name, obj_besch_t* record);

    /// Stops the program, naming the file being read.
    [[noreturn]] static void reject_file(const char* problem);

private:
    static void read_nodes(node_data_t& file, obj_besch_t*& slot, const obj_besch_t* parent, int depth);
    static void skip_subtree(node_data_t& file, int depth);

    uint32_t tag;
    const char* tag_name;
};
