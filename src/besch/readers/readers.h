/*
 * Declares the concrete readers, each of which binds a node tag of up to four characters to the
 * code that handles such nodes. For each node read_node makes the record and fills it from the
 * node's data, and register_obj then passes the finished record on. After the last file
 * obj_reader_t::laden_abschliessen asks each loaded_check whether the game has what it needs. A
 * class that leaves out register_obj or loaded_check gets the versions of the base, which do
 * nothing and answer true. Most readers keep no state between nodes, so what they learn goes into
 * the record.
 */
#pragma once

// The readers of the node kinds. Each knows every layout that its nodes ever had, and where its records belong.

#include "besch/readers/obj_reader.h"
#include "besch/skinverwaltung.h"

#include <map>

class haus_besch_t;
class vehikel_besch_t;

/// Enters one instance of each reader below; further calls change nothing.
void register_all_readers();

// Does not override register_obj, so a text is not entered in any registry by its own reader.
class text_reader_t final : public obj_reader_t {
public:
    text_reader_t() : obj_reader_t("TEXT", "text") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
};

// The checksum map belongs to the single instance of this reader and is never reset between files,
// so images can be shared across pak files. It holds plain pointers, which do not own the images.
class image_reader_t final : public obj_reader_t {
public:
    image_reader_t() : obj_reader_t("IMG", "image") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;

private:
    /// The first image of each checksum, for sharing with identical later ones.
    std::map<uint32_t, bild_besch_t*> image_by_checksum;
};

class imagelist_reader_t final : public obj_reader_t {
public:
    imagelist_reader_t() : obj_reader_t("IMG1", "imagelist") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
};

class imagelist2d_reader_t final : public obj_reader_t {
public:
    imagelist2d_reader_t() : obj_reader_t("IMG2", "imagelist2d") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
};

class root_reader_t final : public obj_reader_t {
public:
    root_reader_t() : obj_reader_t("ROOT", "root") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
    void register_obj(obj_besch_t*& slot) override;
};

// register_obj receives the parent's slot by reference, so it can change what the parent points to
// and not just look at the record.
class xref_reader_t final : public obj_reader_t {
public:
    xref_reader_t() : obj_reader_t("XREF", "reference") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
    void register_obj(obj_besch_t*& slot) override;
};

class sound_reader_t final : public obj_reader_t {
public:
    sound_reader_t() : obj_reader_t("SOUN", "sound") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
    void register_obj(obj_besch_t*& slot) override;
};

/// What the six kinds of skin share; they differ only in where a skin is registered.
class skin_reader_t : public obj_reader_t {
public:
    // The derived classes pass in their tag and kind; apart from smoke_reader_t they add nothing
    // else.
    skin_reader_t(std::string_view tag, const char* tag_name, skin_kind_t kind)
        : obj_reader_t(tag, tag_name), kind(kind) {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
    void register_obj(obj_besch_t*& slot) override;
    bool loaded_check() const override;
    skin_kind_t get_skin_kind() const { return kind; }

private:
    // Set once by the constructor. There is no setter, as one reader serves one tag and so one
    // kind.
    skin_kind_t kind;
};

// Reading, registering and the final check all come from skin_reader_t, which tells this reader
// from its siblings by the kind.
class menuskin_reader_t final : public skin_reader_t {
public:
    menuskin_reader_t() : skin_reader_t("MENU", "menu", skin_kind_t::MENU) {}
};

class cursorskin_reader_t final : public skin_reader_t {
public:
    cursorskin_reader_t() : skin_reader_t("CURS", "cursor", skin_kind_t::CURSOR) {}
};

class symbolskin_reader_t final : public skin_reader_t {
public:
    symbolskin_reader_t() : skin_reader_t("SYMB", "symbol", skin_kind_t::SYMBOL) {}
};

class miscimages_reader_t final : public skin_reader_t {
public:
    miscimages_reader_t() : skin_reader_t("MISC", "misc", skin_kind_t::MISC) {}
};

// Shares the kind REFERENCED with smoke_reader_t, so the two are told apart by their tags and not
// by get_skin_kind. Not to be confused with factory_field_reader_t, which handles FFIE nodes.
class fieldskin_reader_t final : public skin_reader_t {
public:
    fieldskin_reader_t() : skin_reader_t("FIEL", "field", skin_kind_t::REFERENCED) {}
};

// The only skin reader with a register_obj of its own; read_node and loaded_check are still those
// of skin_reader_t.
class smoke_reader_t final : public skin_reader_t {
public:
    smoke_reader_t() : skin_reader_t("SMOK", "smoke", skin_kind_t::REFERENCED) {}
    void register_obj(obj_besch_t*& slot) override;
};

class good_reader_t final : public obj_reader_t {
public:
    good_reader_t() : obj_reader_t("GOOD", "good") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
    void register_obj(obj_besch_t*& slot) override;
    bool loaded_check() const override;
};

class ground_reader_t final : public obj_reader_t {
public:
    ground_reader_t() : obj_reader_t("GRND", "ground") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
    void register_obj(obj_besch_t*& slot) override;
    bool loaded_check() const override;
};

class groundobj_reader_t final : public obj_reader_t {
public:
    groundobj_reader_t() : obj_reader_t("GOBJ", "groundobj") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
    void register_obj(obj_besch_t*& slot) override;
    bool loaded_check() const override;
};

class tree_reader_t final : public obj_reader_t {
public:
    tree_reader_t() : obj_reader_t("TREE", "tree") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
    void register_obj(obj_besch_t*& slot) override;
    bool loaded_check() const override;
};

// Ways that come without any data are accepted and get default values. A finished way goes to
// wegbauer_t and also becomes a target for references by name.
class way_reader_t final : public obj_reader_t {
public:
    way_reader_t() : obj_reader_t("WAY", "way") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
    void register_obj(obj_besch_t*& slot) override;
    bool loaded_check() const override;
};

// Knows a single layout, version 1; a node with another version is a fatal error.
class way_obj_reader_t final : public obj_reader_t {
public:
    way_obj_reader_t() : obj_reader_t("WYOB", "way-object") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
    void register_obj(obj_besch_t*& slot) override;
    bool loaded_check() const override;
};

// Has no loaded_check, so a set of pak files without crossings does not make loading fail.
// register_obj passes on only crossings whose first speed is above 0.
class crossing_reader_t final : public obj_reader_t {
public:
    crossing_reader_t() : obj_reader_t("CRSS", "crossing") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
    void register_obj(obj_besch_t*& slot) override;
};

// A version that it does not know is read like the unversioned layout, whereas the tunnel and way
// readers report a fatal error.
class bridge_reader_t final : public obj_reader_t {
public:
    bridge_reader_t() : obj_reader_t("BRDG", "bridge") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
    void register_obj(obj_besch_t*& slot) override;
    bool loaded_check() const override;
};

class tunnel_reader_t final : public obj_reader_t {
public:
    tunnel_reader_t() : obj_reader_t("TUNL", "tunnel") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
    void register_obj(obj_besch_t*& slot) override;
    bool loaded_check() const override;
};

// Leaves loaded_check to the base, so missing signs are not reported as an incomplete set.
class roadsign_reader_t final : public obj_reader_t {
public:
    roadsign_reader_t() : obj_reader_t("SIGN", "roadsign") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
    void register_obj(obj_besch_t*& slot) override;
};

class building_reader_t final : public obj_reader_t {
public:
    building_reader_t() : obj_reader_t("BUIL", "building") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
    void register_obj(obj_besch_t*& slot) override;
    bool loaded_check() const override;

private:
    // The helpers are static and work only on the record passed in, so nothing carries over from
    // one building to the next.
    static void read_unversioned(node_data_t& data, haus_besch_t& besch);
    static void read_versioned(node_data_t& data, uint16_t version, haus_besch_t& besch);
    static void convert_old_kind(haus_besch_t& besch);
    static void convert_old_stop_or_depot(haus_besch_t& besch);
};

class tile_reader_t final : public obj_reader_t {
public:
    tile_reader_t() : obj_reader_t("TILE", "tile") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
};

class factory_reader_t final : public obj_reader_t {
public:
    factory_reader_t() : obj_reader_t("FACT", "factory") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
    void register_obj(obj_besch_t*& slot) override;
};

class factory_supplier_reader_t final : public obj_reader_t {
public:
    factory_supplier_reader_t() : obj_reader_t("FSUP", "factory supplier") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
};

class factory_product_reader_t final : public obj_reader_t {
public:
    factory_product_reader_t() : obj_reader_t("FPRO", "factory product") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
};

// FSMO nodes are read here, while SMOK nodes are skins and go to smoke_reader_t. This reader
// derives from obj_reader_t directly and registers nothing.
class factory_smoke_reader_t final : public obj_reader_t {
public:
    factory_smoke_reader_t() : obj_reader_t("FSMO", "factory smoke") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
};

// Unlike the supplier, product and smoke parts of a factory, this one overrides register_obj.
class factory_field_reader_t final : public obj_reader_t {
public:
    factory_field_reader_t() : obj_reader_t("FFIE", "factory field") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
    void register_obj(obj_besch_t*& slot) override;
};

// read_node picks one of the two private readers by version, then lets convert_old_values bring
// old numbers into today's form, and resolves the sound last.
class vehicle_reader_t final : public obj_reader_t {
public:
    vehicle_reader_t() : obj_reader_t("VHCL", "vehicle") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
    void register_obj(obj_besch_t*& slot) override;
    bool loaded_check() const override;

private:
    // For version 0, where the first word of the node is already data and not a version.
    static void read_unversioned(node_data_t& data, vehikel_besch_t& besch);
    static void read_versioned(node_data_t& data, uint16_t version, vehikel_besch_t& besch);
    // Works in place on a filled record and must see the raw values: a second run would convert
    // them again.
    static void convert_old_values(uint16_t version, vehikel_besch_t& besch);
};

// City cars are not made targets for references, and there is no loaded_check, so a set without
// them still loads.
class citycar_reader_t final : public obj_reader_t {
public:
    citycar_reader_t() : obj_reader_t("CCAR", "citycar") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
    void register_obj(obj_besch_t*& slot) override;
};

// Like vehicles, pedestrians go to their registry and also become targets for references by name.
class pedestrian_reader_t final : public obj_reader_t {
public:
    pedestrian_reader_t() : obj_reader_t("PASS", "pedestrian") {}
    obj_besch_t* read_node(node_data_t& data, const node_info_t& info) override;
    void register_obj(obj_besch_t*& slot) override;
    bool loaded_check() const override;
};
