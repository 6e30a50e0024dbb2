/*
 * Shows a square of farmland by season and leaves the rest to its factory. The factory's field
 * count decides whether the square may be removed, the destructor takes it off that count, and a
 * click opens the factory's building. The factory pointer is used unchecked, so the factory must
 * outlive its fields.
 */
#include "map/dings/field.h"

#include "besch/fabrik_besch.h"
#include "economy/krvfab.h"
#include "foundation/tpl/hashmap_tpl.h"
#include "foundation/utils/log.h"
#include "map/dings/gebaeude.h"
#include "map/dings/scenery.h"
#include "world/krvworld.h"

bool field_t::register_besch(const field_besch_t* besch) {
    static string_hashmap_tpl<const field_besch_t*> by_name;
    if (by_name.set(besch->get_name(), besch)) {
        dbg->warning("field_t::register_besch()", "Object %s was overlaid by addon!", besch->get_name());
    }
    return true;
}

field_t::field_t(karte_t* welt, koord3d pos, spieler_t* owner, const field_besch_t* besch, fabrik_t* factory)
    : ding_t(welt, pos), fab(factory), besch(besch) {
    set_owner(owner);
}

field_t::~field_t() {
    fab->drop_field(get_pos().get_2d());
}

image_id_t field_t::get_image() const {
    const skin_besch_t* skin = besch->get_skin();
    const int images = skin ? skin->get_image_count() : 0;
    // The snow image comes last and is no season.
    const int seasons = images - (besch->has_snow_image() ? 1 : 0);
    if (seasons <= 0 || (besch->has_snow_image() && is_above_snowline())) {
        return skin_image(skin, std::max(images - 1, 0));
    }

    // With 4 seasons in the third eighth, progress is 4 * 3 - 1 = 11, so image 11 / 8 = 1 is
    // shown. The remainder 3 is below 4, so it is redrawn.
    const int progress = seasons * eighth_of_year(*welt) - 1;
    const image_id_t image = skin->get_image_nr(progress / EIGHTHS_PER_YEAR);
    // Nothing tells a field that time has passed, so it is redrawn throughout the first eighth of each new look.
    if (progress % EIGHTHS_PER_YEAR < seasons) {
        mark_image_dirty(image);
    }
    return image;
}

const char* field_t::is_removable(const spieler_t* /*player*/) const {
    // At the minimum itself removal is refused: with a minimum of 5, the sixth field may go but
    // not the fifth.
    return besch->get_min_fields() < fab->get_fields().get_count() ? nullptr : "Not enough fields would remain.";
}

void field_t::cleanup(spieler_t* player) {
    charge(player, welt->get_settings().cost_multiply_remove_field);
    mark_image_dirty(get_image());
}

void field_t::zeige_info() {
    const grund_t* ground = welt->ground_at(fab->get_pos());
    if (gebaeude_t* building = ground ? ground->find<gebaeude_t>() : nullptr) {
        building->zeige_info();
    }
}
