// Three tunes, each a melody over chords, arranged for a small band and written as a MIDI file.
#include "audio/audio.h"
#include "pak/bytes.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr int TICKS_PER_EIGHTH = 48;
constexpr int OCTAVE = 12;

// The first four also index tune_t::instruments. Channel 9 is the percussion channel of General
// MIDI, where the pitch selects the drum, so it gets no instrument.
enum channel_t { LEAD = 0, SECOND_LEAD = 1, CHORDS = 2, BASS = 3, DRUMS = 9 };
enum drum_t { KICK = 36, SIDE_STICK = 37, HI_HAT = 42 };

/// A strain is eight bars between '|'. A bar is its chord, then notes as pitch, octave and length in eighths:
/// "F#5:2" is a quarter note, "r:2" a rest.
struct tune_t {
    const char* file;
    const char* title;
    int beats_per_minute;
    int swing; ///< ticks by which every second eighth comes late
    int instruments[4];
    /// For each eighth of a bar. Chords: x all notes, 0-2 one of them. Bass: 0 root, 2 fifth. Drums: k, s, h.
    const char* chord_pattern;
    // Must be as long as the chord pattern, which sets the length of the bar. A digit sounds for
    // two eighths when a '.' follows it, else for one.
    const char* bass_pattern;
    const char* drum_pattern;
    const char* strains[2];
    const char* form; ///< the order of the strains; in lower case the second lead plays
};

const tune_t TUNES[] = {
    {"first_departure",
     "First Departure",
     116,
     12,
     {71, 11, 26, 32},
     "..x...x.",
     "0...2...",
     "k.shk.sh",
     {"F A4:1 C5:1 F5:2 E5:1 F5:1 A5:2 | Dm G5:1 F5:1 D5:2 A4:3 r:1 | Gm Bb4:1 D5:1 G5:2 F5:1 D5:1 Bb4:2 | C C5:1 E5:1 "
      "G5:3 r:1 E5:2 |"
      "F A5:2 G5:1 F5:1 C5:2 A4:2 | Bb Bb4:1 D5:1 F5:2 G5:2 F5:1 D5:1 | C E5:2 G5:1 E5:1 D5:1 C5:1 E5:2 | F F5:5 r:3",
      "Bb D5:3 F5:1 Bb5:2 A5:1 G5:1 | F A5:3 F5:1 C5:4 | Gm G5:1 A5:1 Bb5:2 G5:2 D5:2 | Dm F5:2 E5:1 D5:1 A4:4 |"
      "Bb Bb4:1 C5:1 D5:2 F5:3 D5:1 | F C5:2 F5:2 A5:3 r:1 | G B4:1 D5:1 G5:2 A5:1 G5:1 D5:2 | C E5:2 D5:1 C5:1 G4:2 "
      "r:2"},
     "AaBAbaBA"},
    {"valley_line",
     "The Valley Line",
     104,
     0,
     {73, 21, 24, 32},
     "012121",
     "0...2.",
     "......",
     {"G B4:3 D5:1 G5:2 | Em E5:3 F#5:1 G5:2 | C E5:2 C5:1 D5:1 E5:2 | D A4:4 r:2 |"
      "G B4:1 C5:1 D5:2 B5:2 | C A5:2 G5:1 E5:1 C5:2 | D D5:2 F#5:2 A5:2 | G G5:5 r:1",
      "Em G5:2 B5:3 G5:1 | Bm F#5:2 D5:2 B4:2 | C C5:1 E5:1 G5:3 E5:1 | G D5:4 B4:2 |"
      "Am C5:2 E5:1 A5:1 G5:1 E5:1 | Em B4:2 E5:2 G5:2 | A A5:2 E5:1 C#5:1 E5:2 | D D5:4 r:2"},
     "AaBAbaBA"},
    {"night_freight",
     "Night Freight",
     92,
     8,
     {11, 65, 4, 33},
     "x..x..x.",
     "0..02..0",
     "khshkhsh",
     {"Am r:1 E5:1 A5:2 G5:1 E5:1 C5:2 | Dm D5:3 F5:1 A5:3 r:1 | G r:1 G5:1 D5:1 B4:1 D5:2 F5:2 | C E5:6 r:2 |"
      "F r:1 A4:1 C5:1 F5:1 A5:2 G5:1 F5:1 | Dm F5:2 D5:2 A4:2 D5:2 | E B4:1 E5:1 G#5:2 B5:2 G#5:2 | Am A5:5 r:3",
      "F C5:3 A4:1 F5:4 | G D5:3 B4:1 G5:4 | Em G5:1 E5:1 B4:2 E5:2 G5:2 | Am A5:3 E5:1 C5:4 |"
      "Dm D5:1 E5:1 F5:2 A5:2 F5:2 | Am E5:2 C5:1 A4:1 C5:4 | F F5:2 A5:2 G5:1 F5:1 C5:2 | E B4:4 E5:2 r:2"},
     "AaBbAa"},
};

/// Semitones above C of a name that starts with a letter and perhaps '#' or 'b'.
int pitch_class(const std::string& name) {
    // Indexed by letter from A. "F#" gives 5 + 1 = 6 and "Bb" 11 - 1 = 10. A one-letter name works
    // too, as name[1] is then the closing zero.
    constexpr int FROM_A[] = {9, 11, 0, 2, 4, 5, 7};
    return FROM_A[name[0] - 'A'] + (name[1] == '#') - (name[1] == 'b');
}

// MIDI puts the high byte first, unlike bytes_t: 517241 in three bytes is 07 E4 79.
std::string big_endian(int value, int width) {
    std::string bytes;
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) {
        bytes += char(value >> shift & 0xFF);
    }
    return bytes;
}

// Collects the events of one tune at absolute times. add_bar() appends bars in playing order;
// midi_file() comes last and only once, since it adds the closing event itself. The tune is held
// by reference and must outlive the score.
class score_t {
public:
    explicit score_t(const tune_t& tune) : tune(tune), bar_length(int(std::string_view(tune.chord_pattern).size())) {
        // The tempo is given in microseconds per quarter note: 116 beats a minute make 517241.
        events.push_back({0, "\xFF\x51\x03" + big_endian(60'000'000 / tune.beats_per_minute, 3)});
        for (int channel = LEAD; channel <= BASS; ++channel) {
            events.push_back({0, {char(0xC0 | channel), char(tune.instruments[channel])}});
        }
    }

    void add_bar(const std::string& text, channel_t lead) {
        std::istringstream words(text);
        std::string chord;
        words >> chord;
        // The accompaniment is placed from `now` on, so it has to come before the melody moves
        // `now`.
        accompany(chord);
        const int end = now + bar_length;
        for (std::string word; words >> word;) {
            const size_t colon = word.find(':');
            const int eighths = std::stoi(word.substr(colon + 1));
            if (word[0] != 'r') {
                // MIDI numbers C4 as 60, five octaves up, hence the added one: A4 is 5 * 12 + 9 =
                // 69. The second lead goes without it and plays an octave lower.
                const int octave = word[colon - 1] - '0' + (lead == LEAD ? 1 : 0);
                add_note(lead, octave * OCTAVE + pitch_class(word), now, eighths, now % 2 ? 76 : 86);
            }
            now += eighths;
        }
        // The next bar starts where this melody ends, so a wrong length would make the
        // accompaniments overlap or leave a gap.
        if (now != end) {
            throw std::runtime_error("the bar \"" + text + "\" has the wrong length");
        }
    }

    std::string midi_file() {
        // The length is explicit because the last byte is a zero, at which a plain literal would
        // end. The event comes one bar after the music stops.
        events.push_back({ticks_at(now + bar_length), std::string("\xFF\x2F\x00", 3)});
        // Events were added voice by voice, not in order of time. The sort must be stable to keep
        // the tempo and instruments, added first at tick 0, ahead of the first notes.
        std::ranges::stable_sort(events, {}, &event_t::ticks);
        std::string track;
        int last = 0;
        for (const event_t& event : events) {
            // A wait is stored seven bits to a byte, with the top bit set on the first of two: 200
            // becomes 81 48. Two bytes reach 16383 ticks, far more than a bar.
            const int wait = event.ticks - last;
            if (wait >= 0x80) {
                track += char(0x80 | wait >> 7);
            }
            track += char(wait & 0x7F) + event.bytes;
            last = event.ticks;
        }
        return "MThd" + big_endian(6, 4) + big_endian(0, 2) + big_endian(1, 2) + big_endian(2 * TICKS_PER_EIGHTH, 2) +
               "MTrk" + big_endian(int(track.size()), 4) + track;
    }

private:
    struct event_t {
        int ticks;
        std::string bytes;
    };

    // With a swing of 12, eighth 3 falls on 3 * 48 + 12 = 156. Odd and even count from the start
    // of the tune, so a bar needs an even number of eighths to swing alike.
    int ticks_at(int eighth) const { return eighth * TICKS_PER_EIGHTH + (eighth % 2 ? tune.swing : 0); }

    void add_note(channel_t channel, int pitch, int start, int eighths, int velocity) {
        events.push_back({ticks_at(start), {char(0x90 | channel), char(pitch), char(velocity)}});
        // Letting go 4 ticks early puts the release before the next note, which may have the same
        // pitch.
        events.push_back({ticks_at(start + eighths) - 4, {char(0x80 | channel), char(pitch), 0}});
    }

    // The root lies between 53 (F) and 64 (E); C gives 53 + 7 = 60. A name that ends in 'm' gets
    // the minor third, 3 semitones up instead of 4.
    void accompany(const std::string& chord) {
        // Roots from F upwards keep the chords close together.
        const int root = 4 * OCTAVE + 5 + (pitch_class(chord) + 7) % OCTAVE;
        const int notes[] = {root, root + (chord.back() == 'm' ? 3 : 4), root + 7};
        for (int i = 0; i < bar_length; ++i) {
            for (int note = 0; note < 3; ++note) {
                if (tune.chord_pattern[i] == 'x' || tune.chord_pattern[i] == '0' + note) {
                    add_note(CHORDS, notes[note], now + i, tune.chord_pattern[i] == 'x' ? 2 : 1, 54);
                }
            }
            if (const char step = tune.bass_pattern[i]; step != '.') {
                // For the last eighth this reads the pattern's closing zero, which is no '.', so
                // the note ends with the bar.
                add_note(BASS, notes[step - '0'] - 2 * OCTAVE, now + i, tune.bass_pattern[i + 1] == '.' ? 2 : 1, 80);
            }
            if (const char drum = tune.drum_pattern[i]; drum != '.') {
                add_note(DRUMS, drum == 'k' ? KICK : drum == 's' ? SIDE_STICK : HI_HAT, now + i, 1, 46);
            }
        }
    }

    const tune_t& tune;
    int bar_length;
    int now = 0; ///< in eighths
    std::vector<event_t> events;
};

std::string arrange(const tune_t& tune) {
    score_t score(tune);
    for (const char strain : std::string_view(tune.form)) {
        // 'a' and 'A' both choose strains[0]; the case only decides which lead plays it.
        std::istringstream bars(tune.strains[std::toupper(strain) - 'A']);
        for (std::string bar; std::getline(bars, bar, '|');) {
            score.add_bar(bar, std::isupper(strain) ? LEAD : SECOND_LEAD);
        }
    }
    return score.midi_file();
}

} // namespace

void write_music(const std::filesystem::path& game_folder) {
    std::string list = "# Pairs of lines: a file, relative to the program folder, and its title.\n";
    for (const tune_t& tune : TUNES) {
        const std::string file = std::string("music/") + tune.file + ".mid";
        write_file(game_folder / file, arrange(tune));
        list += file + '\n' + tune.title + '\n';
    }
    write_file(game_folder / "music/music.tab", list);
}
