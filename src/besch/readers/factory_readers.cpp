// Factories with their parts, and the goods that they trade.

#include "besch/fabrik_besch.h"
#include "besch/readers/field_formats.h"
#include "besch/readers/readers.h"
#include "besch/warenbauer.h"
#include "besch/xref_besch.h"
#include "construction/bauer/fabrikbauer.h"
#include "foundation/utils/log.h"
#include "map/dings/field.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr size_t MIN_POWER_PLANT_NAME = 12;

// The minimum length shuts out a bare "Power Plant", which has 11 characters, and a bare
// "kraftwerk" with 9. "Gaskraftwerk" has exactly 12 and passes. Case matters.
bool is_power_plant_name(std::string_view name) {
    return name.size() >= MIN_POWER_PLANT_NAME && (name.ends_with("kraftwerk") || name.ends_with("Power Plant"));
}

// This runs before resolve_xrefs(), so it can tell that a child is there, but not what a reference
// will lead to.
bool is_complete(const fabrik_besch_t& besch) {
    bool complete = besch.get_building() != nullptr;
    for (size_t i = 0; i < besch.get_supplier_count(); ++i) {
        complete = complete && besch.get_supplier(i) != nullptr;
    }
    for (size_t i = 0; i < besch.get_product_count(); ++i) {
        complete = complete && besch.get_product(i) != nullptr;
    }
    return complete;
}

} // namespace

obj_besch_t* good_reader_t::read_node(node_data_t& data, const node_info_t&) {
    auto* const good = create<ware_besch_t>();
    const uint16_t version = data.version();
    if (version == 0 || version > 3) {
        // Unversioned data starts with the value, which version() has just taken as its word, so
        // reading starts over. Speed bonus, weight and colour are not stored here and keep their
        // initial values.
        data.seek(0);
        good->value = data.u16();
        good->catg = data.u8();
        return good;
    }
    good->value = data.u16();
    // Version 3 stores the category in one byte, versions 1 and 2 in a word whose high byte is
    // ignored.
    good->catg = version == 3 ? data.u8() : data.low_byte();
    good->speedbonus = data.u16();
    if (version >= 2) {
        good->weight_per_unit = data.u16();
    }
    if (version >= 3) {
        good->colour = data.u8();
    }
    return good;
}

void good_reader_t::register_obj(obj_besch_t*& slot) {
    auto* const good = static_cast<ware_besch_t*>(slot);
    warenbauer_t::register_besch(good);
    // Filing the good under its tag and name lets references to it be resolved, whichever file is
    // read first.
    register_xref_target(get_tag(), good->get_name(), good);
}

bool good_reader_t::loaded_check() const {
    return warenbauer_t::alles_geladen();
}

obj_besch_t* factory_reader_t::read_node(node_data_t& data, const node_info_t&) {
    auto* const besch = create<fabrik_besch_t>();
    const uint16_t version = data.version();
    // Any version but 1 and 2 counts as the oldest layout, which has no version word and starts
    // with the placement.
    const bool is_oldest = version != 1 && version != 2;
    if (is_oldest) {
        data.seek(0);
    }
    besch->placement = static_cast<factory_placement_t>(data.u16());
    // With a version word the cursor is at 4 already. The oldest layout has read just two bytes
    // and passes over two more here, so from now on the layouts run alike.
    data.seek(4);
    // The flag marks a productivity from the oldest layout as one per square.
    besch->productivity = data.u16() | (is_oldest ? fabrik_besch_t::PRODUCTIVITY_PER_SQUARE : 0);
    besch->range = data.u16();
    besch->chance = data.u16();
    besch->colour = data.u8();
    // The byte is present in all layouts but counts in version 2 alone. It must be read on the
    // left of &&: with the version test first, other versions would not consume it and the later
    // fields would shift by one byte.
    besch->field_flag = data.u8() != 0 && version == 2;
    besch->supplier_count = data.u16();
    besch->product_count = data.u16();
    if (!is_oldest) {
        besch->pax_level = data.u16();
    }
    return besch;
}

void factory_reader_t::register_obj(obj_besch_t*& slot) {
    auto* const besch = static_cast<fabrik_besch_t*>(slot);
    if (!is_complete(*besch)) {
        reject_file("a factory lacks its building, a supplier or a product");
    }
    // The file does not store this property, so the name decides it, and it must be set before
    // fabrikbauer_t gets the record.
    besch->electricity_producer = is_power_plant_name(besch->get_name());
    fabrikbauer_t::register_besch(besch);
}

obj_besch_t* factory_supplier_reader_t::read_node(node_data_t& data, const node_info_t&) {
    auto* const supplier = create<fabrik_lieferant_besch_t>();
    // Version 1 was announced but never given a layout.
    if (data.version() != 1) {
        // Here the first word is the capacity, not a version.
        data.seek(0);
        supplier->capacity = data.u16();
        supplier->supplier_count = data.u16();
        supplier->consumption = data.u16();
    }
    return supplier;
}

obj_besch_t* factory_product_reader_t::read_node(node_data_t& data, const node_info_t&) {
    auto* const product = create<fabrik_produkt_besch_t>();
    // Version 1 adds a factor. Other data holds the capacity alone, from its first byte on, and
    // the factor keeps its initial value.
    if (data.version() == 1) {
        product->capacity = data.u16();
        product->factor = data.u16();
    } else {
        data.seek(0);
        product->capacity = data.u16();
    }
    return product;
}

obj_besch_t* factory_smoke_reader_t::read_node(node_data_t& data, const node_info_t&) {
    auto* const smoke = create<rauch_besch_t>();
    smoke->pos_off = read_koord(data);
    smoke->xy_off = read_koord(data);
    smoke->extra_word = data.u16();
    return smoke;
}

obj_besch_t* factory_field_reader_t::read_node(node_data_t& data, const node_info_t&) {
    const uint16_t version_word = data.u16();
    // The word is compared as a whole, so data without the version bit is refused instead of being
    // read as an old layout.
    if (version_word != (node_data_t::VERSION_BIT | 1)) {
        dbg->fatal("factory_field_reader_t::read_node()", "unknown version %i", version_word & 0xFF);
    }
    auto* const field = create<field_besch_t>();
    field->field_byte = data.u8();
    // The file stores a probability, the record the rest up to PROBABILITY_SCALE. Stored 0 gives
    // the full scale. Values above the scale are cut to it and give 0, so the difference never
    // becomes negative.
    field->threshold = field_besch_t::PROBABILITY_SCALE - std::min(data.u16(), field_besch_t::PROBABILITY_SCALE);
    field->production_per_field = data.u16();
    field->max_fields = data.u16();
    field->min_fields = data.u16();
    return field;
}

void factory_field_reader_t::register_obj(obj_besch_t*& slot) {
    auto* const field = static_cast<field_besch_t*>(slot);
    // The skin is still a reference here.
    const xref_besch_t* const skin = field->get_child<xref_besch_t>(0);
    if (skin == nullptr) {
        reject_file("a field lacks its images");
    }
    // The name must be taken now, because resolve_xrefs() later overwrites the child slot and
    // destroys the reference.
    field->name = skin->get_target_name();
    field_t::register_besch(field);
}
