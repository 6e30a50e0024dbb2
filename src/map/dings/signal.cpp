#include "map/dings/signal.h"

#include "besch/roadsign_besch.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/text_buffer.h"
#include "map/boden/grund.h"

signal_t::signal_t(karte_t* welt, loadsave_t& file) : roadsign_t(welt, file) {
    // The convoys set their signals again as they restore their reservations.
    state = STOP;
    if (!besch) {
        besch = get_default_signal();
    }
}

void signal_t::calc_bild() {
    constexpr int IMAGES_PER_STATE = 4;
    constexpr int IMAGES_WITH_WIRED_SET = 16;

    image = front_image = NO_IMAGE;
    set_flag(DIRTY);
    const weg_t* way = get_way();
    if (!way) {
        return;
    }
    const grund_t& ground = *get_ground();
    calc_offsets(ground, ground.get_way_slope() != SLOPE_EAST && ground.get_way_slope() != SLOPE_NORTH);

    // The images for wired track follow those of all states; a pre-signal has three states.
    const bool is_wired = way->is_electrified() && besch->get_image_count() >= IMAGES_WITH_WIRED_SET;
    const int states = besch->is_pre_signal() ? CAUTION + 1 : GO + 1;
    calc_facing_images(way->get_ribi(), ((is_wired ? states : 0) + state) * IMAGES_PER_STATE);
}

void signal_t::info_text(text_buffer_t& buf) const {
    ding_t::info_text(buf);
    buf.printf("%s\n%s%d", translator::translate(besch->get_name()), translator::translate("\ndirection:"), get_dir());
}
