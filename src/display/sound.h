#pragma once

#include <cstdint>

/// The number of a loaded sample.
using sound_id_t = int16_t;

inline constexpr sound_id_t NO_SOUND = -1;
inline constexpr uint8_t FULL_VOLUME = 255;

/// `volume` is relative to the effects volume.
void play_sound_effect(sound_id_t sound, uint8_t volume = FULL_VOLUME);

void set_effects_volume(int volume);
int get_effects_volume();
void set_effects_mute(bool mute);
/// Muted, or the pak set has no sounds.
bool sound_effects_off();
