/*
 * Computes each sound as a function of time and writes it as a WAV file. The helpers supply tones,
 * noise and envelopes, which the waves in SOUNDS multiply and add. wav_file() samples a wave,
 * fades its end and scales it to the wanted peak, so a wave need not keep to a level of its own.
 * write_sounds() does this for each entry and lists those that have a slot in sound.tab.
 */
#include "audio/audio.h"
#include "set/catalogue.h"

namespace {

/// The rate of the game's mixer. Samples of any other are converted at every start, which takes a fifth of a second.
constexpr int SAMPLE_RATE = 44100;

/// A sound as a function of the time in seconds.
using wave_t = std::function<float(float time)>;

float sine(float hertz, float time) {
    // Whole cycles are taken off before the multiplication, which keeps the argument small and the
    // float precise at high pitches.
    return std::sin(2 * PI * wrap(hertz * time, 1));
}

/// A reedy tone with falling overtones.
float reed(float hertz, float time) {
    // Overtone n has the strength 1/n, so the sum can reach about 2.28. wav_file() scales that
    // back.
    float sum = 0;
    for (const float overtone : {1.0F, 2.0F, 3.0F, 4.0F, 5.0F}) {
        sum += sine(hertz * overtone, time) / overtone;
    }
    return sum;
}

/// Silent before `start`, then dying away.
float struck(float time, float start, float decay) {
    // The value is 1 at `start` and falls to 37 % with each further `decay` seconds.
    return time < start ? 0 : std::exp((start - time) / decay);
}

// The upper partial is no whole multiple of the lower one, which gives the metallic colour. It
// dies away twice as fast, so the stroke is bright and the tail plain. Before `start` both
// envelopes are 0, so a negative `since` does no harm.
float bell(float hertz, float time, float start, float decay) {
    const float since = time - start;
    return struck(time, start, decay) * sine(hertz, since) +
           0.5F * struck(time, start, decay / 2) * sine(hertz * 2.76F, since);
}

/// On between two times, with soft edges.
float held(float time, float from, float to, float edge = 0.03F) {
    // The edges lie inside the interval, so it should last at least two of them: 0 to 0.09 with
    // the default edge is fully on from 0.03 to 0.06.
    return ramp(time, from, from + edge) * (1 - ramp(time, to - edge, to));
}

/// Noise whose pitch is about `hertz`.
float rush(float hertz, float time) {
    // Two random values per period, blended from one to the next. The end value of a cell is the
    // start value of its neighbour, so the curve has no jumps. The whole part of `hertz` is the
    // seed, which sets noises of different pitch apart.
    const float position = time * hertz * 2;
    return std::lerp(scatter(cell(position), int(hertz)), scatter(cell(position) + 1, int(hertz)),
                     ramp(wrap(position, 1), 0, 1)) *
               2 -
           1;
}

/// The time as heard from something that speeds up.
float rising(float time, float rate) {
    // The pitch heard is the nominal one times 1 + 2 * rate * time. At a rate of 0.3, a tone of 42
    // Hz reaches about 75 Hz after 1.3 seconds. A negative rate makes it fall.
    return time + rate * time * time;
}

float birdsong(float time, float pitch, float pace) {
    // Time is cut into slots of 1 / pace seconds with at most one call each, and the slot's number
    // settles its pitch, its glide and whether it is heard. A call takes 0.09 seconds, so a pace
    // above 11 would cut it off.
    const int call = cell(time * pace);
    const float since = wrap(time, 1 / pace);
    const float hertz = pitch * (0.85F + 0.4F * scatter(call, 1));
    // Seeding with the pitch lets two birds in one sound fall silent in different slots.
    return scatter(call, int(pitch)) < 0.55F
               ? held(since, 0, 0.09F) * sine(hertz, rising(since, 4 * scatter(call, 2) - 1.5F))
               : 0;
}

float wind(float time, float pitch) {
    // The first factor is a slow gust that moves the loudness around 0.6; the second mixes a low
    // and a weaker high band of noise.
    return (0.6F + 0.4F * rush(0.6F, time)) * (rush(pitch, time) + 0.4F * rush(pitch * 3.1F, time));
}

struct sound_t {
    const char* file;
    // SILENT keeps the sound out of sound.tab; its file is written all the same.
    sound_slot_t slot;
    float seconds;
    // The peak as a share of full scale, whatever the size of the wave's own values.
    float loudness;
    wave_t wave;
};

// The game finds the ambient sounds by name. It plays beach and forest only in a climate that has no sound of its
// own, which is why the green climates have none.
const sound_t SOUNDS[] = {
    {"motor", SOUND_MOTOR, 1.3F, 0.35F,
     [](float t) { return held(t, 0, 1.3F, 0.3F) * (reed(42, rising(t, 0.3F)) + 0.4F * rush(300, t)); }},
    {"diesel_horn", SOUND_DIESEL_HORN, 0.9F, 0.35F,
     [](float t) { return held(t, 0, 0.35F) * reed(370, t) + held(t, 0.38F, 0.9F) * reed(311, t); }},
    {"tram_bell", SOUND_TRAM_BELL, 0.9F, 0.35F,
     [](float t) { return bell(1180, t, 0, 0.18F) + bell(1180, t, 0.2F, 0.2F); }},
    {"whistle", SOUND_WHISTLE, 1.1F, 0.35F,
     [](float t) {
         // A short and a long blast, with silence from 0.25 to 0.3 seconds, share one chord and
         // its hiss.
         return (held(t, 0, 0.25F, 0.06F) + held(t, 0.3F, 1.1F, 0.15F)) *
                (sine(587, t) + sine(698, t) + sine(880, t) + 0.7F * rush(2500, t));
     }},
    {"ship_horn", SOUND_SHIP_HORN, 1.6F, 0.45F,
     [](float t) { return held(t, 0, 1.6F, 0.2F) * (reed(98, t) + 0.6F * reed(147.5F, t)); }},
    {"propeller", SOUND_PROPELLER, 1.8F, 0.35F,
     [](float t) { return held(t, 0, 1.8F, 0.5F) * (reed(78, rising(t, 0.1F)) + reed(81, rising(t, 0.1F))); }},
    {"jet", SOUND_JET, 2, 0.35F,
     [](float t) {
         // The whine climbs from 1500 Hz towards 2400 Hz at the end of the two seconds.
         return held(t, 0, 2, 0.7F) * (rush(400, t) + 0.6F * rush(2200, t) + 0.12F * sine(1500, rising(t, 0.15F)));
     }},
    {"electric", SOUND_ELECTRIC, 1.3F, 0.25F,
     [](float t) { return held(t, 0, 1.3F, 0.4F) * (sine(180, rising(t, 0.5F)) + 0.4F * sine(540, rising(t, 0.5F))); }},
    {"crossing_bell", SOUND_CROSSING_BELL, 1.4F, 0.25F, [](float t) { return bell(880, wrap(t, 0.35F), 0, 0.1F); }},
    {"click", SOUND_CLICK, 0.05F, 0.35F,
     [](float t) { return struck(t, 0, 0.008F) * (sine(1400, t) + 0.5F * rush(3000, t)); }},
    {"refusal", SOUND_REFUSAL, 0.32F, 0.35F,
     [](float t) { return held(t, 0, 0.12F, 0.01F) * reed(196, t) + held(t, 0.14F, 0.32F, 0.02F) * reed(147, t); }},
    {"demolition", SOUND_DEMOLITION, 0.8F, 0.6F,
     [](float t) { return struck(t, 0, 0.2F) * (rush(90, t) + 0.6F * rush(700, t) * std::abs(rush(18, t))); }},
    {"digging", SOUND_DIGGING, 0.35F, 0.45F,
     [](float t) { return held(t, 0, 0.16F, 0.06F) * 0.5F * rush(1800, t) + struck(t, 0.15F, 0.05F) * rush(140, t); }},
    {"hammer", SOUND_HAMMER, 0.48F, 0.45F,
     [](float t) { return struck(wrap(t, 0.16F), 0, 0.018F) * (sine(420, t) + rush(1500, t)); }},
    {"chime", SOUND_CHIME, 0.7F, 0.3F, [](float t) { return bell(659, t, 0, 0.15F) + bell(988, t, 0.1F, 0.18F); }},
    {"cash", SOUND_CASH, 0.6F, 0.35F,
     [](float t) {
         return struck(t, 0, 0.02F) * rush(2600, t) + bell(1568, t, 0.05F, 0.08F) + bell(2093, t, 0.12F, 0.13F);
     }},
    {"beaches", SILENT, 4, 0.25F,
     [](float t) { return ramp(t, 0, 1.2F) * struck(t, 0, 1.6F) * (rush(500, t) + 0.7F * rush(2400, t)); }},
    {"forest", SILENT, 3.5F, 0.2F,
     [](float t) { return birdsong(t, 3100, 7) + 0.5F * birdsong(t, 2200, 3) + 0.08F * wind(t, 900); }},
    {"Water", SILENT, 3.5F, 0.15F,
     [](float t) { return held(t, 0, 3.5F, 1) * std::abs(rush(1.2F, t)) * (rush(260, t) + 0.3F * rush(1300, t)); }},
    {"desert", SILENT, 4, 0.15F, [](float t) { return held(t, 0, 4, 1.5F) * wind(t, 520); }},
    {"tropic", SILENT, 3.5F, 0.2F,
     [](float t) {
         // Cutting off the negative half of the 22 Hz sine leaves 22 separate chirps a second;
         // with it there would be 44.
         return birdsong(t, 1500, 4) + 0.2F * held(t, 0, 3.5F, 1) * sine(4300, t) * std::max(0.0F, sine(22, t));
     }},
    {"rocky", SILENT, 4, 0.18F, [](float t) { return held(t, 0, 4, 1.5F) * wind(t, 200); }},
    {"arctic", SILENT, 4, 0.2F,
     [](float t) { return held(t, 0, 4, 1.5F) * (wind(t, 330) + 0.25F * sine(520, t + 0.02F * sine(0.5F, t))); }},
};

std::string wav_file(const sound_t& sound) {
    std::vector<float> values(size_t(sound.seconds * SAMPLE_RATE));
    float peak = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const float time = float(i) / SAMPLE_RATE;
        // The last tenth fades out, since a wave that stops short of zero ends in a click.
        values[i] = sound.wave(time) * (1 - ramp(time, sound.seconds * 0.9F, sound.seconds));
        peak = std::max(peak, std::abs(values[i]));
    }
    bytes_t samples;
    for (const float value : values) {
        // Scaling needs the peak of the whole sound, hence the second pass. At a loudness of 0.35
        // the loudest sample becomes 11468 or its negative. A wave must differ from zero
        // somewhere, or this divides by zero.
        samples.u16(std::lround(value / peak * sound.loudness * INT16_MAX));
    }
    // Built apart because the RIFF size in front counts all that follows it: 36 bytes of headers
    // and the samples. Four seconds make 352800 + 36 = 352836.
    bytes_t body;
    body.raw("WAVEfmt ").u32(16).u16(1).u16(1).u32(SAMPLE_RATE).u32(SAMPLE_RATE * 2).u16(2).u16(16); // 16-bit mono PCM
    body.raw("data").u32(samples.size()).raw(samples.get());
    return bytes_t().raw("RIFF").u32(body.size()).raw(body.get()).get();
}

} // namespace

void write_sounds(const std::filesystem::path& sound_folder) {
    std::string table = "# The effects that descriptions and menus name by number.\n";
    for (const sound_t& sound : SOUNDS) {
        const std::string file = std::string(sound.file) + ".wav";
        write_file(sound_folder / file, wav_file(sound));
        if (sound.slot != SILENT) {
            table += "sound[" + std::to_string(sound.slot) + "]=" + file + '\n';
        }
    }
    write_file(sound_folder / "sound.tab", table);
}
