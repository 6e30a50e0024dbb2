/*
 * Creates one static instance of each concrete reader and enters it in obj_reader_t, which can
 * then find a reader by the tag of a node.
 */
#include "besch/readers/readers.h"

namespace {

template <class reader_type>
void register_instance() {
    // A local static is built on the first call only and lives until the program exits, so the
    // reference that is handed over stays valid.
    static reader_type reader;
    obj_reader_t::register_reader(reader);
}

template <class... reader_types>
void register_instances() {
    (register_instance<reader_types>(), ...);
}

} // namespace

void register_all_readers() {
    // A reader class left out here is never created.
    register_instances<
        text_reader_t, image_reader_t, imagelist_reader_t, imagelist2d_reader_t, root_reader_t, xref_reader_t,
        sound_reader_t, menuskin_reader_t, cursorskin_reader_t, symbolskin_reader_t, miscimages_reader_t, good_reader_t,
        ground_reader_t, groundobj_reader_t, way_reader_t, way_obj_reader_t, crossing_reader_t, bridge_reader_t,
        tunnel_reader_t, smoke_reader_t, fieldskin_reader_t, building_reader_t, tile_reader_t, factory_reader_t,
        factory_supplier_reader_t, factory_product_reader_t, factory_smoke_reader_t, factory_field_reader_t,
        vehicle_reader_t, roadsign_reader_t, citycar_reader_t, pedestrian_reader_t, tree_reader_t>();
}
