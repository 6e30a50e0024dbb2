/*
 * Loads the ground beneath an elevated way and keeps it without an image, passing each redraw on
 * to its first way.
 */
#include "map/boden/monorailboden.h"

#include "foundation/dataobj/loadsave.h"

monorailboden_t::monorailboden_t(karte_t* welt, loadsave_t& file, koord pos)
    : monorailboden_t(welt, koord3d(pos, 0), SLOPE_FLAT) {
    rdwr(file);
}

void monorailboden_t::calc_bild_internal() {
    set_image(NO_IMAGE);
    clear_back_image();
    // The way hides itself when the ground is not visible.
    if (weg_t* way = get_way_nr(0)) {
        way->calc_bild();
    }
}

void monorailboden_t::rdwr(loadsave_t& file) {
    grund_t::rdwr(file);
    // Files from 0.88.6 up to, but not including, 0.88.9 hold an extra slope here.
    if (file.get_version() >= save_version(0, 88, 6) && file.get_version() < save_version(0, 88, 9)) {
        slope_t old_slope = get_slope();
        rdwr_slope(file, old_slope);
        set_slope(old_slope);
    }
}
