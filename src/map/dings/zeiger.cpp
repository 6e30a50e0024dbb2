/*
 * Moves the map cursor and keeps the marks on the map in step with it. Marks depend on position,
 * area and centring, so each method clears the old ones before it changes any of these. Setting an
 * image also resets the area, unless set_area has asked to keep it.
 */
#include "map/dings/zeiger.h"

#include <utility>

#include "economy/krvhalt.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

zeiger_t::zeiger_t(karte_t* welt, koord3d pos, spieler_t* player) : ding_t(welt, pos) {
    set_owner(player);
}

zeiger_t::zeiger_t(karte_t* welt, loadsave_t& file) : ding_t(welt) {
    ding_t::rdwr(file);
}

void zeiger_t::change_pos(koord3d new_pos) {
    if (new_pos == get_pos()) {
        return;
    }
    mark_surroundings(false);
    mark_image_dirty(image);
    mark_image_dirty(after_image);
    set_pos(new_pos);
    if (get_yoff() == SQUARE_YOFF) {
        mark_surroundings(true);
    }
}

void zeiger_t::mark_surroundings(bool mark) const {
    const grund_t* ground = get_ground() ? get_ground() : welt->top_ground_at(get_pos().get_2d());
    if (!ground) {
        return;
    }
    // Clearing ignores the coverage setting, so marks do not remain if it was switched off in the
    // meantime.
    if (const halthandle_t halt = ground->get_halt(); halt.is_bound() && (!mark || umgebung_t::show_station_coverage)) {
        halt->mark_catchment(mark);
    }
    mark_area(mark);
}

void zeiger_t::mark_area(bool mark) const {
    // A centred area of 3 by 3 starts one square before the cursor on both axes.
    welt->set_area_marking(centred ? get_pos() - area / 2 : get_pos(), area, mark);
}

void zeiger_t::set_area(koord new_area, bool new_centred) {
    // Set even if the area is unchanged, since the tool still wants it kept.
    area_kept = true;
    if (new_area != area || new_centred != centred) {
        mark_area(false);
        area = new_area;
        centred = new_centred;
        mark_area(true);
    }
}

bool zeiger_t::take_area_kept() {
    return std::exchange(area_kept, false);
}

void zeiger_t::exchange_image(image_id_t& slot, image_id_t new_image) {
    mark_image_dirty(slot);
    mark_image_dirty(new_image);
    slot = new_image;
    // An area that is given up must not leave its marks behind, however small it is.
    if (area.x > 1 || area.y > 1 || !area_kept) {
        mark_area(false);
    }
    if (!area_kept) {
        area = koord(0, 0);
        centred = false;
    }
}
