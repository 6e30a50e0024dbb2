// Samples and MIDI music through SDL_mixer. Without an audio device everything here quietly does nothing.

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "platform/krvsys.h"
#include "platform/krvsys_sdl.h"

namespace {

// The device is opened with exactly this rate and channel count, and play_tone computes its wave
// from the same constants.
constexpr int SAMPLE_RATE = 44100;
constexpr int OUTPUT_CHANNELS = 2;
constexpr int BUFFER_FRAMES = 2048;
constexpr int EFFECT_CHANNEL = 0;
constexpr int TONE_CHANNEL = 1;
constexpr const char* SOUND_FONT = "/usr/share/sounds/sf2/TimGM6mb.sf2";

using chunk_ptr = std::unique_ptr<Mix_Chunk, decltype(&Mix_FreeChunk)>;
using music_ptr = std::unique_ptr<Mix_Music, decltype(&Mix_FreeMusic)>;

/// The open audio device with everything that it may be playing. It stops the mixer's thread before any of that goes.
struct mixer_t {
    std::vector<chunk_ptr> samples;
    // The number last asked for, or -1 before the first; dr_play_sample compares with it to let a
    // repeated sample finish.
    int last_sample = -1;
    // The chunk in tone points into this memory without owning it, so the vector may change only
    // while no such chunk exists.
    std::vector<int16_t> tone_frames;
    chunk_ptr tone{nullptr, Mix_FreeChunk};
    music_ptr music{nullptr, Mix_FreeMusic};
    Uint32 music_start_time = 0;

    mixer_t() = default;
    mixer_t(const mixer_t&) = delete;
    mixer_t& operator=(const mixer_t&) = delete;

    // Members are destroyed only after this body, when the mixer would already be closed. They are
    // therefore released by hand first, while the mixer can still stop whatever uses them.
    ~mixer_t() {
        Mix_HaltChannel(-1);
        music.reset();
        tone.reset();
        samples.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

std::unique_ptr<mixer_t> open_mixer() {
    // This must come before the subsystem starts, or SDL would put its own handlers on SIGINT and
    // SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudioDevice(SAMPLE_RATE, AUDIO_S16SYS, OUTPUT_CHANNELS, BUFFER_FRAMES, nullptr, 0) != 0) {
        return nullptr;
    }
    return std::make_unique<mixer_t>();
}

/// Opens the device on first use; null when there is none.
mixer_t* get_mixer() {
    // The device is tried once per run. A failure is remembered as well, so later calls return
    // null without another attempt.
    static const std::unique_ptr<mixer_t> mixer = open_mixer();
    return mixer.get();
}

int to_mixer_volume(int volume) {
    // With MIX_MAX_VOLUME at 128, 255 gives 256 * 128 / 256 = 128, 127 gives 64 and 0 gives 0. The
    // added one lets the top value reach the full volume.
    return (std::clamp(volume, 0, 255) + 1) * MIX_MAX_VOLUME / 256;
}

// True only when the mixer is open, which is why the sample functions use get_mixer() without a
// null check. The same holds for midi_available and the music functions.
bool samples_enabled = false;
bool midi_available = false;
std::vector<std::string> tracks;

} // namespace

void sdl_layer::play_tone(int hertz, int milliseconds) {
    constexpr double AMPLITUDE = 6000;

    mixer_t* const mixer = get_mixer();
    if (mixer == nullptr) {
        return;
    }
    // Freeing the chunk stops the channel that plays it; only then may its frames be overwritten.
    mixer->tone.reset();
    mixer->tone_frames.clear();
    // 100 ms make 4410 frames, each stored once per channel: 8820 values or 17640 bytes.
    for (int i = 0; i < SAMPLE_RATE * milliseconds / 1000; ++i) {
        const double level = AMPLITUDE * std::sin(2 * std::numbers::pi * hertz * i / SAMPLE_RATE);
        mixer->tone_frames.insert(mixer->tone_frames.end(), OUTPUT_CHANNELS, static_cast<int16_t>(level));
    }
    const auto bytes = static_cast<Uint32>(mixer->tone_frames.size() * sizeof(int16_t));
    mixer->tone.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(mixer->tone_frames.data()), bytes));
    Mix_PlayChannel(TONE_CHANNEL, mixer->tone.get(), 0);
}

void dr_init_sound() {
    samples_enabled = get_mixer() != nullptr;
}

int dr_load_sample(const std::string& file_name) {
    if (!samples_enabled || get_mixer()->samples.size() >= MAX_SAMPLES) {
        return -1;
    }
    chunk_ptr sample(Mix_LoadWAV(file_name.c_str()), Mix_FreeChunk);
    if (!sample) {
        return -1;
    }
    std::vector<chunk_ptr>& samples = get_mixer()->samples;
    samples.push_back(std::move(sample));
    return static_cast<int>(samples.size()) - 1;
}

void dr_play_sample(int number, int volume) {
    // A negative number, such as the -1 of a failed load, turns into a huge unsigned value and is
    // rejected here.
    if (!samples_enabled || volume <= 1 || static_cast<size_t>(number) >= get_mixer()->samples.size()) {
        return;
    }
    mixer_t& mixer = *get_mixer();
    // Set even when the sample is not restarted, so a repeated call changes the volume of the one
    // still sounding.
    Mix_Volume(EFFECT_CHANNEL, to_mixer_volume(volume));
    if (number != mixer.last_sample || Mix_Playing(EFFECT_CHANNEL) == 0) {
        Mix_PlayChannel(EFFECT_CHANNEL, mixer.samples[number].get(), 0);
    }
    mixer.last_sample = number;
}

// Music stays off until this has succeeded, because dr_play_midi and the other music functions
// test the flag set here.
bool dr_midi_probe() {
    if (get_mixer() == nullptr) {
        return false;
    }
    // The system's default sound font may be huge, and the synthesiser loads it anew for every track.
    std::error_code error;
    // A choice made in the environment takes precedence over the font set here.
    if (std::getenv("SDL_SOUNDFONTS") == nullptr && std::filesystem::exists(SOUND_FONT, error)) {
        Mix_SetSoundFonts(SOUND_FONT);
    }
    midi_available = (Mix_Init(MIX_INIT_MID) & MIX_INIT_MID) != 0;
    return midi_available;
}

int dr_load_midi(const std::string& path) {
    if (tracks.size() < MAX_MIDI_TRACKS) {
        // Only the path is kept. The file is first opened when played, so a missing one still gets
        // a number.
        tracks.push_back(path);
    }
    return static_cast<int>(tracks.size()) - 1;
}

void dr_play_midi(int track) {
    if (tracks.empty() || !midi_available) {
        return;
    }
    if (static_cast<size_t>(track) >= tracks.size()) {
        std::printf("\nMessage: MIDI: Unable to play MIDI %d\n", track);
        return;
    }
    dr_midi_stop();
    mixer_t& mixer = *get_mixer();
    if (SDL_RWops* const file = SDL_RWFromFile(tracks[track].c_str(), "rb")) {
        mixer.music.reset(Mix_LoadMUSType_RW(file, MUS_MID, SDL_TRUE));
    }
    // Null both when the file could not be opened and when it could not be read, because
    // dr_midi_stop has already removed the former track.
    if (!mixer.music) {
        std::printf("\nMessage: MIDI: Unable to load MIDI %d\n", track);
    } else if (Mix_PlayMusic(mixer.music.get(), 1) != 0) {
        std::printf("\nMessage: MIDI: Unable to play MIDI %d - %s\n", track, Mix_GetError());
        mixer.music.reset();
    }
    mixer.music_start_time = SDL_GetTicks();
}

int32_t dr_midi_pos() {
    // A track that failed counts as playing, or a list of broken files would be tried without end.
    if (!midi_available || !get_mixer()->music) {
        return 0;
    }
    if (Mix_PlayingMusic() == 0) {
        // The end is reported only once: the track is released here, so the next call finds no
        // music and returns 0.
        dr_midi_stop();
        return -1;
    }
    // Unsigned subtraction stays right when the tick counter wraps during a track.
    return static_cast<int32_t>(SDL_GetTicks() - get_mixer()->music_start_time);
}

void dr_midi_stop() {
    if (midi_available) {
        get_mixer()->music.reset();
    }
}

void dr_set_midi_volume(int volume) {
    if (midi_available) {
        Mix_VolumeMusic(to_mixer_volume(volume));
    }
}

void dr_midi_shutdown() {
    dr_midi_stop();
    // Numbering starts at 0 again after this, while the audio device stays open for samples.
    tracks.clear();
}
