// Nodes that are no game objects: texts, the root, references, sounds and skins.

#include "besch/readers/field_formats.h"
#include "besch/readers/readers.h"
#include "besch/sound_besch.h"
#include "besch/text_besch.h"
#include "besch/xref_besch.h"
#include "foundation/utils/log.h"
#include "map/dings/wolke.h"

obj_besch_t* text_reader_t::read_node(node_data_t& data, const node_info_t&) {
    return create<text_besch_t>(data.text(data.remaining()));
}

obj_besch_t* root_reader_t::read_node(node_data_t&, const node_info_t& info) {
    warn_of_unexpected_data(info);
    return create<obj_besch_t>(besch_kind_t::ROOT);
}

void root_reader_t::register_obj(obj_besch_t*& slot) {
    // The children have been read and registered by now. keep() puts roots among the transient
    // records, which resolve_xrefs() destroys, so no pointer to this one may stay behind.
    slot = nullptr;
}

obj_besch_t* xref_reader_t::read_node(node_data_t& data, const node_info_t&) {
    auto* const xref = create<xref_besch_t>();
    xref->target_tag = data.u32();
    xref->fatal = data.u8() != 0;
    xref->target_name = data.text(data.remaining());
    return xref;
}

void xref_reader_t::register_obj(obj_besch_t*& slot) {
    const auto& xref = *static_cast<xref_besch_t*>(slot);
    // An optional reference without a name stands for no object, so its slot is emptied at once. A
    // fatal one without a name still becomes pending and stops the program in resolve_xrefs(),
    // because no target is filed under an empty name.
    if (xref.target_name.empty() && !xref.is_fatal()) {
        slot = nullptr;
    } else {
        add_pending_xref(xref.get_target_tag(), xref.get_target_name(), &slot, xref.is_fatal());
    }
}

namespace {

/// A sound node until it is registered. Its name is that of the sample file.
struct sound_node_t final : named_besch_t {
    explicit sound_node_t(int16_t nr) : named_besch_t(besch_kind_t::SOUND), nr(nr) {}

    int16_t nr;
};

} // namespace

obj_besch_t* sound_reader_t::read_node(node_data_t& data, const node_info_t&) {
    // Data without a version word gives version 0 and is refused here too.
    const uint16_t version = data.version();
    if (version != 1 && version != 2) {
        dbg->fatal("sound_reader_t::read_node()", "version %i not supported. File corrupt?", version);
    }
    int16_t nr = data.i16();
    // The word is tested only for being above 0. The name takes all bytes that remain, and the id
    // found for it replaces the number read before.
    if (version == 2 && data.u16() > 0) {
        nr = static_cast<int16_t>(sound_besch_t::get_sound_id(data.text(data.remaining()).c_str()));
    }
    return create<sound_node_t>(nr);
}

void sound_reader_t::register_obj(obj_besch_t*& slot) {
    const auto& node = *static_cast<sound_node_t*>(slot);
    sound_besch_t::register_besch(sound_besch_t(node.get_name(), node.nr));
}

obj_besch_t* skin_reader_t::read_node(node_data_t&, const node_info_t& info) {
    warn_of_unexpected_data(info);
    return create<skin_besch_t>();
}

void skin_reader_t::register_obj(obj_besch_t*& slot) {
    auto* const skin = static_cast<skin_besch_t*>(slot);
    // A referenced skin is filed under its tag and name, where resolve_xrefs() looks for it.
    if (get_skin_kind() == skin_kind_t::REFERENCED) {
        register_xref_target(get_tag(), skin->get_name(), skin);
    } else {
        skinverwaltung_t::register_besch(get_skin_kind(), skin);
    }
}

bool skin_reader_t::loaded_check() const {
    return skinverwaltung_t::alles_geladen(get_skin_kind());
}

void smoke_reader_t::register_obj(obj_besch_t*& slot) {
    // The same record is registered twice. The first call leaves the slot unchanged, so it can be
    // used again for wolke_t.
    skin_reader_t::register_obj(slot);
    wolke_t::register_besch(static_cast<skin_besch_t*>(slot));
}
