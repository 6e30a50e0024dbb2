/*
 * Keeps water squares flat at the world's water level and steps one wave stage shared by all
 * water.
 */
#include "map/boden/wasser.h"

#include "besch/grund_besch.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

wasser_t::wasser_t(karte_t* welt, loadsave_t& file, koord pos) : wasser_t(welt, koord3d(pos, 0)) {
    grund_t::rdwr(file);
}

void wasser_t::step_animation() {
    if (!welt || welt->is_fast_forward() || umgebung_t::water_animation_ms <= 0) {
        stage_changed = false;
        return;
    }
    // With 200 ms a stage and 5 stages, tick 1300 gives 6 passed and stage 1.
    const uint32_t stages_passed = welt->get_ticks() / umgebung_t::water_animation_ms;
    const int new_stage = static_cast<int>(stages_passed % grund_besch_t::water_animation_stages);
    stage_changed = new_stage != stage;
    stage = new_stage;
}

void wasser_t::calc_bild_internal() {
    const int8_t level = welt->get_water_level();
    set_height(level);
    set_slope(SLOPE_FLAT);
    // Capped at the water level, so a higher grid point does not give an image above the surface.
    const int8_t bed = std::min(welt->get_grid_height(get_pos().get_2d()), level);
    set_image(is_sliced() && underground_level < bed ? NO_IMAGE : grund_besch_t::get_ground_image(bed, SLOPE_FLAT));
    calc_back_bild(level, SLOPE_FLAT);
}
