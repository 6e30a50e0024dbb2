/*
 * Draws a level crossing, open or closed, and passes vehicles' requests on to the logic object
 * that holds its state. While that logic is linked its state decides the images; before then the
 * loaded state stands in. Loading reads the record first, and the finishing step then derives the
 * direction from the ways on the ground, links the crossing and recalculates the state.
 */
#include "map/dings/crossing.h"

#include <utility>

#include "besch/crossing_besch.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/utils/log.h"
#include "map/boden/grund.h"

using state_t = crossing_logic_t::state_t;

crossing_t::crossing_t(spieler_t* owner, karte_t* welt, koord3d pos, const crossing_besch_t* besch, bool ns)
    : ding_t(welt, pos), ns(ns), besch(besch) {
    set_owner(owner);
}

crossing_t::crossing_t(karte_t* welt, loadsave_t& file) : ding_t(welt) {
    rdwr(file);
}

crossing_t::~crossing_t() {
    mark_image_dirty(bild);
    mark_image_dirty(after_bild);
    // The remaining crossings link themselves again, and must not find this one.
    leave_ground();
    if (logic) {
        crossing_logic_t::remove(logic, this);
    }
}

void crossing_t::add_to_crossing(const vehikel_basis_t* vehicle) {
    if (logic) {
        logic->add_to_crossing(vehicle);
    }
}

void crossing_t::release_crossing(const vehikel_basis_t* vehicle) {
    if (logic) {
        logic->release_crossing(vehicle);
    }
}

void crossing_t::calc_bild() {
    const state_t shown = logic ? logic->get_state() : zustand;
    bild = besch->get_image(ns, shown == state_t::CLOSED);
    after_bild = besch->get_front_image(ns, shown == state_t::CLOSED);
}

void crossing_t::show_new_state() {
    // The old images are marked before calc_bild replaces them, or their areas would not be
    // redrawn.
    mark_image_dirty(bild);
    mark_image_dirty(after_bild);
    calc_bild();
    set_flag(DIRTY);
}

void crossing_t::rotate90() {
    ding_t::rotate90();
    ns = !ns;
}

void crossing_t::info_text(text_buffer_t& buf) const {
    if (logic) {
        logic->info(buf);
    }
}

void crossing_t::laden_abschliessen() {
    const grund_t* ground = get_ground();
    weg_t* first = ground ? ground->get_way(besch->get_waytype1()) : nullptr;
    weg_t* second = ground ? ground->get_way(besch->get_waytype2()) : nullptr;
    if (!first || !second) {
        dbg->error("crossing_t::laden_abschliessen", "way/ground missing at %i,%i => ignore", get_pos().x, get_pos().y);
        return;
    }
    first->update_sign_flags();
    second->update_sign_flags();
    // The direction comes from the second way as it lies now and replaces the saved one.
    ns = ribi_is_north_south(second->get_ribi_unmasked());
    // The loaded state is handed over once and then cleared, as the logic holds the state from
    // here on. The next line needs the logic that this call links.
    crossing_logic_t::add(welt, this, std::exchange(zustand, state_t::INVALID));
    logic->recalc_state();
    calc_bild();
}

void crossing_t::rdwr(loadsave_t& file) {
    xml_tag_t tag(file, "crossing_t");
    ding_t::rdwr(file);

    state_t state = logic ? logic->get_state() : state_t::INVALID;
    uint8_t north_south = ns;
    file.rdwr_i8(state);
    file.rdwr_i8(north_south);
    // Records before 0.99.16 hold two more values, which must be read for the following fields to
    // line up.
    if (file.get_version() < save_version(0, 99, 16)) {
        int32_t unused = 0;
        file.rdwr_i8(unused);
        file.rdwr_i32(unused);
    }
    waytype_t first = besch ? besch->get_waytype1() : waytype_t::NONE;
    waytype_t second = besch ? besch->get_waytype2() : waytype_t::NONE;
    file.rdwr_i8(first);
    file.rdwr_i8(second);

    if (file.is_loading()) {
        // A value beyond CLOSED becomes INVALID, so no unknown state reaches the logic.
        zustand = state <= state_t::CLOSED ? state : state_t::INVALID;
        ns = north_south != 0;
        besch = crossing_logic_t::require_crossing(first, second);
        crossing_logic_t::add(welt, this, zustand);
    }
}
