/*
 * Keeps the list of music tracks and decides which one the platform driver plays. Loading fills
 * the titles under the driver's own track numbers, and a regular call of the check then moves on
 * when a track ends or a skip was requested. Skipping only sets a flag, so the change of track
 * happens in that one place. The mute flag, volume and shuffle live in umgebung_t, and an empty
 * list counts as muted.
 */
#include "display/music.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "display/sound.h"
#include "foundation/utils/log.h"
#include "platform/krvsys.h"
#include "world/umgebung.h"

namespace {

constexpr size_t MIN_FILE_NAME_LENGTH = 3;
constexpr size_t MAX_LINE_LENGTH = 255;

std::vector<std::string> titles;
int current_track = -1;
bool next_track_requested = false;

int track_count() {
    return static_cast<int>(titles.size());
}

/// False at the end of the file. A last line without a line end does not count.
bool read_line(std::istream& in, std::string& line) {
    // Reaching the end of the file while reading means that no line end was found, so that piece
    // is dropped. An overlong line is cut, and its rest is not returned as a further line.
    while (std::getline(in, line) && !in.eof()) {
        if (!line.starts_with('#')) {
            line.resize(std::min(line.size(), MAX_LINE_LENGTH));
            return true;
        }
    }
    return false;
}

// Also removes the carriage return that binary reading leaves on lines ending in CR LF. As signed
// values, bytes from 128 up are negative and are cut from the end too.
std::string trimmed(std::string line) {
    while (!line.empty() && static_cast<signed char>(line.back()) <= ' ') {
        line.pop_back();
    }
    return line;
}

void add_track(const std::string& path, const std::string& title) {
    std::printf("  Reading MIDI file '%s' - %s\n", path.c_str(), title.c_str());
    const int track = dr_load_midi(path);
    // The title goes to the number that the driver returned, so one index serves both titles and
    // dr_play_midi().
    titles.resize(track + 1);
    titles[track] = trimmed(title);
}

// Needs at least one track, since it divides by the count; the caller makes sure through
// midi_is_off().
int pick_next_track() {
    if (!umgebung_t::music_shuffle || track_count() < 3) {
        return (current_track + 1) % track_count();
    }
    // The clock stands in for chance: the game's random numbers must stay the same on every machine.
    const int other = static_cast<int>(dr_time() / 5 % (track_count() - 1));
    // Skips the current track so that it is not repeated. With 5 tracks and current 2, `other` is
    // 0 to 3: 0 and 1 stay, 2 and 3 become 3 and 4.
    return other >= current_track ? other + 1 : other;
}

} // namespace

bool midi_init(const std::string& folder) {
    std::ifstream list(folder + "music/music.tab", std::ios::binary);
    if (!list) {
        dbg->warning("midi_init()", "can't open file 'music.tab' for reading, turning music off.");
    }
    // Lines come in pairs, file then title. A file name that is too short still uses up its title,
    // which keeps the pairs in step. If the list did not open, the loop ends at once.
    for (std::string file_line, title; read_line(list, file_line) && read_line(list, title);) {
        const std::string file_name = trimmed(file_line);
        if (file_name.size() >= MIN_FILE_NAME_LENGTH) {
            add_track(folder + file_name, title);
        }
    }
    current_track = titles.empty() ? -1 : 0;
    return !titles.empty();
}

void midi_shutdown() {
    dr_midi_shutdown();
    titles.clear();
    current_track = -1;
}

void midi_play(int track) {
    if (track >= track_count()) {
        dbg->warning("midi_play()", "MIDI index %d too high (total loaded: %d)", track, track_count());
    } else if (!midi_is_off()) {
        dr_play_midi(track);
    }
}

void midi_stop() {
    if (!midi_is_off()) {
        dr_midi_stop();
    }
}

void midi_check_next_track() {
    // A negative position means that nothing is playing. While the music is off a request stays
    // pending.
    if (midi_is_off() || (dr_midi_pos() >= 0 && !next_track_requested)) {
        return;
    }
    current_track = pick_next_track();
    next_track_requested = false;
    midi_play(current_track);
}

void midi_next_track() {
    next_track_requested = true;
}

void midi_last_track() {
    // Adding the count twice keeps the sum from going negative even with one track: 0 + 2 - 2 = 0.
    // With 5 tracks and current 0 it gives 3, and playing in order then moves on to 4.
    if (!titles.empty()) {
        // Two back, since the next check moves one forward.
        current_track = (current_track + 2 * track_count() - 2) % track_count();
        next_track_requested = true;
    }
}

void midi_set_mute(bool mute) {
    if (mute || titles.empty()) {
        // Must come before the flag is set, because midi_stop() does nothing once the music is
        // off. Unmuting clears the flag before midi_play() for the same reason.
        midi_stop();
        umgebung_t::music_off = true;
        return;
    }
    if (umgebung_t::music_off) {
        umgebung_t::music_off = false;
        midi_play(current_track);
    }
    dr_set_midi_volume(umgebung_t::music_volume);
}

bool midi_is_off() {
    return umgebung_t::music_off || titles.empty();
}

void midi_set_volume(int volume) {
    // Stored even while the music is off; unmuting hands it to the driver.
    umgebung_t::music_volume = static_cast<int16_t>(std::clamp<int>(volume, 0, FULL_VOLUME));
    if (!midi_is_off()) {
        dr_set_midi_volume(umgebung_t::music_volume);
    }
}

int midi_get_volume() {
    return umgebung_t::music_volume;
}

void midi_set_shuffle(bool shuffle) {
    umgebung_t::music_shuffle = shuffle;
}

bool midi_get_shuffle() {
    return umgebung_t::music_shuffle;
}

int midi_current_track() {
    return current_track;
}

const char* midi_title(int track) {
    // The pointer refers to the stored title and is valid only until the track list changes.
    return track >= 0 && track < track_count() ? titles[track].c_str() : "Invalid MIDI index!";
}
