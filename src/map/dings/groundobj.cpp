/*
 * Immobile scenery whose descriptions sit in one registry for the whole class, while each object
 * stores only an index into it. Descriptions are registered first, then alles_geladen finishes the
 * registry, and objects made or loaded afterwards find their description through get_besch. The
 * image depends on the season and, where the description allows it, on the slope.
 */
#include "map/dings/groundobj.h"

#include "besch/groundobj_besch.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/utils/log.h"
#include "map/boden/grund.h"
#include "map/dings/scenery.h"
#include "world/umgebung.h"

namespace {

scenery_registry_t registry;

} // namespace

bool groundobj_t::register_besch(groundobj_besch_t* besch) {
    KRV_ASSERT(besch->get_speed() == 0);
    registry.add(besch, "groundobj_t::register_besch()");
    return true;
}

bool groundobj_t::alles_geladen() {
    registry.finish();
    return true;
}

const groundobj_besch_t* groundobj_t::random_besch_for_climate(climate_t climate, bool on_slope) {
    return registry.pick_random(climate, on_slope);
}

groundobj_t::groundobj_t(karte_t* welt, koord3d pos, const groundobj_besch_t* besch)
    : ding_t(welt, pos), besch_index(registry.index_of(besch)) {
    calc_bild();
}

// Loading leaves the image at NO_IMAGE until calc_bild runs.
groundobj_t::groundobj_t(karte_t* welt, loadsave_t& file) : ding_t(welt) {
    rdwr(file);
}

const groundobj_besch_t* groundobj_t::get_besch() const {
    return registry.at(besch_index);
}

void groundobj_t::calc_bild() {
    const groundobj_besch_t& besch = *get_besch();
    // Slope 0 is used both for a description without images for every slope and for an object
    // without ground.
    const grund_t* ground = has_image_for_every_slope(besch) ? get_ground() : nullptr;
    image = besch.get_image_2d(ground ? ground->get_slope() : 0, scenery_season(*welt, besch, is_above_snowline()));
}

bool groundobj_t::check_season(int32_t /*month*/) {
    refresh_image();
    return true;
}

void groundobj_t::cleanup(spieler_t* player) {
    charge(player, -money_t{get_besch()->get_price()});
    mark_image_dirty(image);
}

void groundobj_t::info_text(text_buffer_t& buf) const {
    ding_t::info_text(buf);
    append_scenery_info(buf, *get_besch());
}

void groundobj_t::zeige_info() {
    if (umgebung_t::tree_info) {
        ding_t::zeige_info();
    }
}

void groundobj_t::rdwr(loadsave_t& file) {
    xml_tag_t tag(file, "groundobj_t");
    ding_t::rdwr(file);
    registry.rdwr(file, besch_index);
}
