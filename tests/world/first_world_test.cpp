/*
 * Checks which world the game opens at the start. Each test puts a demonstration into a scratch
 * program folder, calls open_first_world and tells by the size of the map what was opened. The
 * result is true only for a requested game that could be loaded.
 */
#include "foundation/utils/paths.h"
#include "running_game.h"
#include "scenes.h"

namespace {

/// Two saved games of different sizes, and a pak folder into which a test may put a demonstration game.
class FirstWorld : public GameTest {
protected:
    FirstWorld() {
        new_flat_world(24, 24);
        welt->speichern("save/mygame.sve", true);
        new_flat_world(16, 16);
        welt->speichern("save/small.sve", true);
        // The last world differs in size from both saved games, so a world left unchanged would be
        // noticed.
        new_flat_world(8, 8);
        paths::program_dir = program.path();
    }

    ~FirstWorld() override { paths::program_dir = former_program_dir; }

    void install_demo(const std::string& bytes) const { program.write(paths::pak_folder + "demo.sve", bytes); }

    scratch_folder_t program;
    // Initialised before the constructor's body changes the folder, so the destructor can put the
    // old one back.
    std::string former_program_dir = paths::program_dir;
};

TEST_F(FirstWorld, RequestedGameComesBeforeTheDemonstration) {
    install_demo(user_folder().read("save/small.sve"));
    EXPECT_TRUE(the_game().open_first_world("save/mygame.sve"));
    EXPECT_EQ(welt->get_width(), 24);

    EXPECT_FALSE(the_game().open_first_world("")) << "the new-world dialogs open over it";
    EXPECT_EQ(welt->get_width(), 16);
    EXPECT_EQ(welt->get_step_mode(), step_mode_t::NORMAL);

    // A missing game leads to the default world, 64 squares wide, even though a demonstration is
    // installed.
    EXPECT_FALSE(the_game().open_first_world("save/missing.sve"));
    EXPECT_EQ(welt->get_width(), 64);
}

TEST_F(FirstWorld, DefaultWorldStandsInForAnUnreadableDemonstration) {
    install_demo("not a game");
    EXPECT_FALSE(the_game().open_first_world(""));
    EXPECT_EQ(welt->get_size(), koord(64, 64));
    EXPECT_EQ(welt->get_absolute_month(), 1930 * 12 + 5);
    EXPECT_EQ(welt->get_cities().get_count(), 1U);
    EXPECT_EQ(welt->get_step_mode(), step_mode_t::NORMAL);
    for (int slot = 0; slot < PLAYER_SLOTS; ++slot) {
        EXPECT_EQ(welt->get_player(slot) != nullptr, slot <= PLAYER_PUBLIC) << "competitors join only when invited";
    }
}

} // namespace
