// The real program asked to end by the system, as a terminal or a logout does it, and started on settings that
// nobody here wrote.

#include <csignal>
#include <utility>

#include "display/krvgraph16.h"
#include "foundation/utils/paths.h"
#include "played/desktop.h"
#include "support/game_test.h"
#include "world/umgebung.h"

namespace {

class SystemQuit : public GameTest {
protected:
    /// The game ends as through its close box, and the next start reads its settings whole.
    void end_with(int signal_number) {
        desktop.signal_game(signal_number);
        EXPECT_EQ(desktop.wait_for_exit(), EXIT_SUCCESS) << signal_number;
        const std::string user_dir = std::exchange(paths::user_dir, desktop.user_folder());
        EXPECT_TRUE(umgebung_t::load_settings_file()) << signal_number;
        paths::user_dir = user_dir;
        reset_game();
    }

    /// A first start asks for it.
    void choose_english() {
        // The box to tick stands before the language's name.
        desktop.click(desktop.find("English") - koord(display_text_width("English") / 2 + 11, 0));
    }

    desktop_t desktop;
};

TEST_F(SystemQuit, EndsTheGameWithItsSettingsFromEveryDialogOfTheStart) {
    desktop.start_game();
    desktop.find("English");
    end_with(SIGTERM);

    desktop.start_game();
    desktop.find("Version");
    end_with(SIGINT);

    desktop.start_game();
    desktop.find("Version");
    desktop.press("Escape");
    desktop.find("Start game");
    end_with(SIGHUP);
}

TEST_F(SystemQuit, DamagedSettingsGiveTheDefaultsAndAreWrittenAnew) {
    desktop.start_game();
    choose_english();
    desktop.find("Version");
    end_with(SIGTERM);
    std::string garbled = desktop.read_user_file("settings.xml");
    const std::string cut = garbled.substr(0, 700);
    garbled.replace(garbled.find("<d1000>"), 7, "<d1000>#");

    desktop.write_user_file("settings.xml", cut);
    desktop.start_game();
    // Without settings a start asks for the language again.
    choose_english();
    desktop.find("Version");
    end_with(SIGTERM);

    desktop.write_user_file("settings.xml", garbled);
    desktop.start_game();
    desktop.find("English");
    end_with(SIGINT);
}

} // namespace
