/*
 * Moves the view over the map and plays the sounds that depend on a place. Changes of view go
 * through set_view_offset(), which asks for a redraw only if something differs. Positional sounds
 * fade with the distance from the cursor, while the ambient sound depends on the ground under it
 * and on the time since restart_ambient_sound().
 */
#include "besch/sound_besch.h"
#include "display/krvgraph16.h"
#include "display/sound.h"
#include "map/dings/zeiger.h"
#include "map/view_point.h"
#include "platform/krvsys.h"
#include "transport/krvconvoi.h"
#include "transport/vehicle/vehikel.h"
#include "world/interrupt.h"
#include "world/krvworld.h"

namespace {

// The first match wins: the climate's sound, then the beach, then the forest. Land from the
// snowline up counts as arctic, and only the square's first object is tested for a tree.
sound_id_t ambient_sound_of(const karte_t& welt, const grund_t& ground) {
    const int h = ground.get_height();
    const sound_id_t sound =
        sound_besch_t::get_climate_sound(h >= welt.get_snowline() ? CLIMATE_ARCTIC : welt.get_climate(h));
    if (sound != NO_SOUND) {
        return sound;
    }
    if (h == welt.get_water_level() && !ground.is_water()) {
        return sound_besch_t::get_beach_sound();
    }
    const ding_t* first = ground.object_at(0);
    return first != nullptr && first->get_typ() == ding_t::typ::TREE ? sound_besch_t::get_forest_sound() : NO_SOUND;
}

} // namespace

void karte_t::set_view_offset(koord pos, int x_offset, int y_offset) {
    if (pos != view_position || x_offset != view_x_offset || y_offset != view_y_offset) {
        view_position = pos;
        view_x_offset = static_cast<int16_t>(x_offset);
        view_y_offset = static_cast<int16_t>(y_offset);
        set_dirty();
    }
}

void karte_t::set_view_position(koord pos, int h) {
    set_view_offset(pos, 0, levels_to_pixels(h, display_get_raster_width()));
    // follow_convoy() calls set_view_offset() directly, since coming through here would end the
    // following at its first move.
    stop_following();
}

void karte_t::follow_convoy() {
    const vehikel_t* vehicle = followed_convoy.is_bound() ? followed_convoy->front() : nullptr;
    if (vehicle == nullptr || !ist_in_kartengrenzen(vehicle->get_pos().get_2d())) {
        return;
    }
    const int raster = display_get_raster_width();
    int x = scale_to_raster(vehicle->get_xoff(), raster);
    int y = scale_to_raster(vehicle->get_yoff(), raster);
    vehicle->pixel_offset(x, y);
    set_view_offset(vehicle->get_pos().get_2d(), -x, levels_to_pixels(vehicle->get_pos().z, raster) - y);
}

bool karte_t::play_positional_sound(koord pos, int sound) const {
    constexpr int SILENT_DISTANCE = 100;
    constexpr int NEAR_DISTANCE = 25;
    constexpr int FADE_PER_SQUARE = 64;
    constexpr int FAINTEST_VOLUME = 9;

    if (!positional_sounds_on || !cursor) {
        return false;
    }
    const int distance = koord::manhattan_distance(pos, cursor->get_pos().get_2d());
    if (distance < SILENT_DISTANCE) {
        // The more of the map the screen shows, the further a sound carries.
        const int raster = display_get_raster_width();
        // A screen of 1280 by 720 with a raster of 64 gives 40 + 45 = 85, so a sound 10 squares
        // away has 85/725 of the full volume.
        const int visible = std::max(1, display_get_width() * 2 / raster + display_get_height() * 4 / raster);
        const int volume = visible * FULL_VOLUME / (FADE_PER_SQUARE * distance + visible);
        if (volume >= FAINTEST_VOLUME) {
            play_sound_effect(static_cast<sound_id_t>(sound), static_cast<uint8_t>(volume));
        }
    }
    // Tells whether the place is near, not whether a sound was played: from 25 squares on the
    // result is false even if one was.
    return distance < NEAR_DISTANCE;
}

void karte_t::restart_ambient_sound() {
    ambient_sound_time = dr_time();
    ambient_sound_interval = AMBIENT_SOUND_INTERVAL_MS;
}

// The interval doubles but its starting point stays, so the sounds come due at one, two and four
// times the first interval after the restart.
void karte_t::play_ambient_sound_when_due() {
    if (clock_difference(dr_time(), ambient_sound_time + ambient_sound_interval) <= 0) {
        return;
    }
    // The longer the pointer rests, the rarer the sound.
    ambient_sound_interval *= 2;
    const grund_t* ground = ground_at(cursor->get_pos());
    if (ground != nullptr && (ground->is_natural() || ground->is_water())) {
        play_sound_effect(ambient_sound_of(*this, *ground));
    }
}
