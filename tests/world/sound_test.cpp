/*
 * Tests which sounds the world starts and how loud they are, by looking at the mixer's channels
 * instead of listening. listen() reports what plays and then silences it, so the next call hears
 * just what has begun since; the other helpers rely on that. rest_on puts the cursor on a square,
 * runs the game's loop and listens once a frame.
 */
#include <SDL2/SDL_mixer.h>

#include "besch/sound_besch.h"
#include "map/dings/zeiger.h"
#include "platform/krvsys.h"
#include "scenes.h"
#include "support/user_input.h"
#include "world/umgebung.h"

namespace {

/// Listens at the mixer. The samples used here last for seconds, so none ends before it is looked for.
class WorldSound : public FlatWorld {
protected:
    struct heard_t {
        const Mix_Chunk* sample = nullptr;
        int volume = 0;
    };

    WorldSound() {
        dr_init_sound();
        sound_besch_t::init();
        umgebung_t::effects_volume = FULL_VOLUME;
        // A pointer move that is still queued would take the cursor away.
        user_input::dispatch();
    }

    /// Also silences it.
    static heard_t listen() {
        heard_t heard;
        // Passing -1 asks the mixer for the number of channels, and below for the volume, without
        // changing either. If several channels play, the last one is reported; if none does, the
        // sample stays null and the volume 0.
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
            if (Mix_Playing(channel) != 0) {
                heard = {Mix_GetChunk(channel), Mix_Volume(channel, -1)};
            }
        }
        Mix_HaltChannel(-1);
        return heard;
    }

    static const Mix_Chunk* sample_of(const char* file_name) {
        // Plays the sound once to learn which chunk belongs to it, so tests can compare pointers.
        // Whatever else was playing is silenced along with it.
        play_sound_effect(sound_besch_t::get_sound_id(file_name));
        const Mix_Chunk* sample = listen().sample;
        EXPECT_NE(sample, nullptr) << file_name;
        return sample;
    }

    /// The seconds at which something sounds while the cursor rests on the square, and the last sample heard.
    std::pair<std::vector<int>, const Mix_Chunk*> rest_on(place_t place, std::chrono::seconds duration) {
        welt->get_cursor()->change_pos(place.pos);
        // Clears the mixer after the move, so that sounds from before the rest are not counted.
        listen();
        std::pair<std::vector<int>, const Mix_Chunk*> result{};
        const uint32_t start = dr_time();
        run_main_loop(duration, [&] {
            if (const Mix_Chunk* sample = listen().sample) {
                // Whole seconds, rounded down: a sound after 13.9 seconds counts as 13.
                result.first.push_back(static_cast<int>((dr_time() - start) / 1000));
                result.second = sample;
            }
        });
        return result;
    }
};

TEST_F(WorldSound, TheGroundUnderARestingCursorIsHeardEverMoreRarely) {
    using ::testing::ElementsAre;
    using ::testing::IsEmpty;
    using ::testing::Pair;

    build_with(TOOL_PLANT_TREE, "", {10, 10});
    build_road({20, 10}, {22, 10});
    for (int i = 0; i < 8; ++i) {
        welt->raise_grid_point({40, 40});
    }
    // The time doubles from one sound to the next: 13, 26, 52. The next would be due at 104, well
    // past the 55 seconds, and the 14 seconds below leave room for the first alone.
    EXPECT_THAT(rest_on({10, 10}, 55s), Pair(ElementsAre(13, 26, 52), sample_of("forest.wav")));
    EXPECT_EQ(rest_on({40, 40}, 14s).second, sample_of("arctic.wav")) << "above the snowline";
    EXPECT_THAT(rest_on({21, 10}, 14s).first, IsEmpty());
}

TEST_F(WorldSound, PositionalSoundFadesWithItsDistanceFromTheCursor) {
    const sound_id_t sound = sound_besch_t::get_sound_id("beaches.wav");
    welt->get_cursor()->change_pos({2, 2, FLAT_HEIGHT});
    const auto volume_at = [&](int distance) {
        // Checks the answer as well as the mixer: up to 24 squares away the sound counts as
        // played, from 25 on it does not.
        EXPECT_EQ(welt->play_positional_sound(koord(2 + distance, 2), sound), distance < 25);
        return listen().volume;
    };
    EXPECT_NEAR(volume_at(0), MIX_MAX_VOLUME, 1);
    EXPECT_NEAR(volume_at(1), MIX_MAX_VOLUME / 2, 4) << "the screen shows about as many squares as one step counts";
    EXPECT_GT(volume_at(24), 0);
    EXPECT_LT(volume_at(25), volume_at(10));
    EXPECT_EQ(volume_at(40), 0);

    welt->set_positional_sounds_on(false);
    // The same square as the cursor's, where the sound was at its loudest before the switch.
    EXPECT_FALSE(welt->play_positional_sound({2, 2}, sound));
    EXPECT_EQ(listen().sample, nullptr);
}

} // namespace
