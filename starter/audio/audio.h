#pragma once

#include <filesystem>

/// Synthesises the effects and ambient sounds as WAV files, and lists them in sound.tab.
void write_sounds(const std::filesystem::path& sound_folder);

/// Writes the tunes as MIDI files into music/, and lists them in music.tab.
void write_music(const std::filesystem::path& game_folder);
