#pragma once

// Background music: the tracks of "music/music.tab", one after the other or shuffled.

#include <string>

/// Reads the track list below `folder`, which ends in "/"; true when it names a track.
bool midi_init(const std::string& folder);
void midi_shutdown();

void midi_play(int track);
void midi_stop();
/// Starts the next track when the current one has ended or another was asked for.
void midi_check_next_track();
/// These two take effect at the next check.
void midi_next_track();
void midi_last_track();

void midi_set_mute(bool mute);
/// Muted, or there are no tracks.
bool midi_is_off();
void midi_set_volume(int volume);
int midi_get_volume();
void midi_set_shuffle(bool shuffle);
bool midi_get_shuffle();

/// -1 without music.
int midi_current_track();
const char* midi_title(int track);
