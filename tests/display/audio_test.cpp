/*
 * Plays sound effects and walks a music list on SDL's dummy audio driver, with sound and list
 * files written to the scratch folder. Effects are judged by the volume left on mixer channel 0,
 * music by the current track number after a request.
 */
#include <SDL2/SDL_mixer.h>

#include "besch/sound_besch.h"
#include "display/music.h"
#include "display_fixture.h"
#include "support/test_clock.h"

namespace {

using namespace std::string_view_literals;
using Audio = Display;

// The sv suffix keeps the zero bytes; a conversion from a plain char pointer would end at the
// first one.
constexpr std::string_view SHORT_WAV =
    "RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xAC\0\0\x44\xAC\0\0\x01\0\x08\0"
    "data\x04\0\0\0\x80\xFF\x80\0"sv;

TEST_F(Audio, SamplesComeOnceFromTheSoundFolderAndPlayAtTheChosenVolume) {
    paths::pak_folder = "pak/";
    folder.write("pak/sound/sound.tab", "sound[15]= cash.wav\nsound[3]=missing.wav\n");
    for (const char* name : {"pak/sound/cash.wav", "pak/sound/horn.wav", "pak/outside.wav"}) {
        folder.write(name, SHORT_WAV);
    }
    dr_init_sound();
    sound_besch_t::init();

    const sound_id_t cash = sound_besch_t::get_compatible_sound_id(SOUND_SLOT_CASH);
    EXPECT_NE(cash, NO_SOUND);
    EXPECT_EQ(sound_besch_t::get_sound_id("cash.wav"), cash);
    EXPECT_EQ(sound_besch_t::get_compatible_sound_id(3), NO_SOUND);
    // The file does exist, one level above the sound folder, so the refusal comes from the path
    // and not from a missing file.
    EXPECT_EQ(sound_besch_t::get_sound_id("../outside.wav"), NO_SOUND);

    EXPECT_TRUE(sound_besch_t::register_besch({"horn.wav", 8}));
    // An occupied slot is not overwritten: the call reports false and the cash sound stays.
    EXPECT_FALSE(sound_besch_t::register_besch({"horn.wav", SOUND_SLOT_CASH}));
    EXPECT_EQ(sound_besch_t::get_compatible_sound_id(SOUND_SLOT_CASH), cash);

    // The mixer counts volumes in half the range.
    const auto volume_after = [](sound_id_t sound, uint8_t volume) {
        play_sound_effect(sound, volume);
        return 2 * Mix_Volume(0, -1);
    };
    set_effects_mute(false);
    set_effects_volume(127);
    EXPECT_EQ(volume_after(cash, FULL_VOLUME), 126);
    // Nothing is played here or when muted, so the channel keeps the 126 of the first sound. A
    // sound played at volume 100 would have changed it.
    EXPECT_EQ(volume_after(MAX_SAMPLES - 1, 100), 126) << "a number without a sample";
    set_effects_mute(true);
    EXPECT_EQ(volume_after(cash, 100), 126);
}

TEST_F(Audio, TrackListIsWalkedInOrderOrShuffled) {
    // Three of the five pairs count. Comment lines and carriage returns are dropped, the pair with
    // the one-letter file name is left out, and so is the last title, which has no line end. Valid
    // indices are therefore 0 to 2.
    folder.write("music/music.tab", "# list\na.mid\r\n# between\nFirst\r\nx\nToo short\nb.mid\nSecond\nc.mid\nThird\n"
                                    "d.mid\nNo line end");
    ASSERT_TRUE(midi_init(folder.path()));
    EXPECT_STREQ(midi_title(0), "First");
    EXPECT_STREQ(midi_title(2), "Third");
    EXPECT_STREQ(midi_title(3), "Invalid MIDI index!");

    const auto track_after = [](void (*request)()) {
        request();
        midi_check_next_track();
        return midi_current_track();
    };
    midi_set_mute(false);
    midi_set_shuffle(false);
    EXPECT_EQ(track_after(midi_last_track), 2);
    EXPECT_EQ(track_after(midi_next_track), 0);

    midi_set_shuffle(true);
    // A shuffle that picked evenly among the three tracks, the current one included, would get
    // through twelve rounds in fewer than 1 of 100 runs.
    for (int i = 0; i < 12; ++i) {
        advance_test_clock(5);
        const int before = midi_current_track();
        EXPECT_NE(track_after(midi_next_track), before);
    }
    midi_shutdown();
}

} // namespace
