/*
 * Plays samples at a volume scaled by the player's setting, and keeps that setting and the mute
 * flag in umgebung_t.
 */
#include "display/sound.h"

#include <algorithm>

#include "besch/sound_besch.h"
#include "platform/krvsys.h"
#include "world/umgebung.h"

void play_sound_effect(sound_id_t sound, uint8_t volume) {
    if (sound != NO_SOUND && !umgebung_t::effects_off) {
        // Both factors go up to 255, so the result stays in range: 255 * 255 / 256 = 254, and 128
        // * 128 / 256 = 64.
        dr_play_sample(sound, volume * umgebung_t::effects_volume / 256);
    }
}

void set_effects_volume(int volume) {
    umgebung_t::effects_volume = static_cast<int16_t>(std::clamp<int>(volume, 0, FULL_VOLUME));
}

int get_effects_volume() {
    return umgebung_t::effects_volume;
}

void set_effects_mute(bool mute) {
    umgebung_t::effects_off = mute;
}

bool sound_effects_off() {
    // A missing cash sound is taken to mean that there are no sounds at all.
    return umgebung_t::effects_off || sound_besch_t::get_compatible_sound_id(SOUND_SLOT_CASH) == NO_SOUND;
}
