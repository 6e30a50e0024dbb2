// The ground and what nature puts on it.

#include "besch/baum_besch.h"
#include "besch/groundobj_besch.h"
#include "besch/grund_besch.h"
#include "besch/readers/field_formats.h"
#include "besch/readers/readers.h"
#include "foundation/utils/log.h"
#include "map/dings/baum.h"
#include "map/dings/groundobj.h"
#include "map/dings/movingobj.h"
#include "transport/speed.h"

namespace {

// The lowest seven bits of the climate mask.
constexpr uint32_t ALL_CLIMATES_BUT_ARCTIC = 0x7F;

} // namespace

obj_besch_t* ground_reader_t::read_node(node_data_t&, const node_info_t& info) {
    // A ground consists of its children, so data here is ignored after a warning.
    warn_of_unexpected_data(info);
    return create<grund_besch_t>();
}

void ground_reader_t::register_obj(obj_besch_t*& slot) {
    grund_besch_t::register_besch(static_cast<grund_besch_t*>(slot));
}

bool ground_reader_t::loaded_check() const {
    return grund_besch_t::alles_geladen();
}

obj_besch_t* tree_reader_t::read_node(node_data_t& data, const node_info_t&) {
    auto* const besch = create<baum_besch_t>();
    // Only version 2 stores climates, so the others keep this value.
    besch->allowed_climates = ALL_CLIMATES_BUT_ARCTIC;
    const uint16_t version = data.version();
    if (version == 1) {
        // Version 1 has one more byte before the weight, and it is not used. Data of any version
        // but 1 and 2 is not read further, so the weight keeps its initial value.
        data.skip(1);
        besch->distribution_weight = data.u8();
    } else if (version == 2) {
        besch->allowed_climates = data.u16();
        besch->distribution_weight = data.u8();
        besch->season_count = data.u8();
    }
    return besch;
}

void tree_reader_t::register_obj(obj_besch_t*& slot) {
    baum_t::register_besch(static_cast<baum_besch_t*>(slot));
}

bool tree_reader_t::loaded_check() const {
    return baum_t::alles_geladen();
}

obj_besch_t* groundobj_reader_t::read_node(node_data_t& data, const node_info_t&) {
    const uint16_t version = data.version();
    // Data without a version word gives 0 and also ends here, so there is no older layout to fall
    // back on.
    if (version != 1) {
        dbg->fatal("groundobj_reader_t::read_node()", "version %i not supported!", version);
    }
    auto* const besch = create<groundobj_besch_t>();
    besch->allowed_climates = data.u16();
    besch->distribution_weight = data.u16();
    besch->season_count = data.u8();
    besch->trees_on_top = data.u8() != 0;
    // The file gives km/h. The record holds the converted speed, and register_obj() tests that
    // one.
    besch->speed = kmh_to_speed(data.u16());
    // The waytype takes a whole word here, while read_waytype() would take one byte and shift the
    // price.
    besch->waytype = static_cast<waytype_t>(data.low_byte());
    besch->price = data.i32();
    return besch;
}

void groundobj_reader_t::register_obj(obj_besch_t*& slot) {
    auto* const besch = static_cast<groundobj_besch_t*>(slot);
    // Speed alone decides the kind: objects that stand still and those that move share one tag and
    // layout but belong to different lists.
    if (besch->speed == 0) {
        groundobj_t::register_besch(besch);
    } else {
        movingobj_t::register_besch(besch);
    }
}

bool groundobj_reader_t::loaded_check() const {
    // Stored first so that both checks run. Joined directly by &&, a failure of the first would
    // skip the second.
    const bool has_static_objects = groundobj_t::alles_geladen();
    return movingobj_t::alles_geladen() && has_static_objects;
}
