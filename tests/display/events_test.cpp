/*
 * Feeds simulated input and real signals to the event queue and compares what comes out with the
 * expected order. The helpers empty the queue into kind and code pairs, or codes alone. Time for
 * button repeats comes from the test clock, while the signal tests sleep in real time.
 */
#include "display/events.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include "display_fixture.h"
#include "gui/windows.h"
#include "support/test_clock.h"
#include "support/user_input.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using namespace user_input;

class Events : public Display {
protected:
    // Polls until EV_NONE, so the queue is empty afterwards and a test can go on with new input.
    // The codes mean different things for each kind: a button for presses, a character for keys.
    static std::vector<std::pair<event_kind_t, int>> drain() {
        std::vector<std::pair<event_kind_t, int>> events;
        ui_event_t ev;
        for (poll_for_event(&ev); ev.kind != EV_NONE; poll_for_event(&ev)) {
            events.emplace_back(ev.kind, ev.code);
        }
        return events;
    }

    static std::vector<int> typed_keys() {
        std::vector<int> codes;
        for (const auto& event : drain()) {
            codes.push_back(event.second);
        }
        return codes;
    }
};

// The first two moves become one EV_MOVE. The third comes while the right button is down and so
// becomes an EV_DRAG that carries the button. A wheel step is a press without a release.
TEST_F(Events, NothingQueuedIsLostButMovesMerge) {
    move_to({1, 1});
    move_to({2, 2});
    press(MOUSE_RIGHT);
    move_to({3, 3});
    release(MOUSE_RIGHT);
    turn_wheel(false);
    type("a");
    EXPECT_THAT(drain(),
                ElementsAre(Pair(EV_MOVE, 0), Pair(EV_PRESS, MOUSE_RIGHT), Pair(EV_DRAG, MOUSE_RIGHT),
                            Pair(EV_RELEASE, MOUSE_RIGHT), Pair(EV_PRESS, MOUSE_WHEEL_DOWN), Pair(EV_KEY, 'a')));
}

TEST_F(Events, HeldLeftButtonRepeatsWithoutSwallowingKeys) {
    const auto after = [](uint32_t milliseconds) {
        advance_test_clock(milliseconds);
        return drain();
    };
    press();
    drain();
    // The first repeat needs more than 400 ms after the press, the next ones more than 100 ms:
    // nothing at 400, one at 401, nothing at 501, one at 502.
    EXPECT_THAT(after(400), IsEmpty());
    EXPECT_THAT(after(1), ElementsAre(Pair(EV_REPEAT, MOUSE_LEFT)));
    EXPECT_THAT(after(100), IsEmpty());
    type("a");
    EXPECT_THAT(after(1), ElementsAre(Pair(EV_KEY, 'a'), Pair(EV_REPEAT, MOUSE_LEFT)));
    release();
    // The waiting release is handled before the long pause can count as another repeat.
    EXPECT_THAT(after(500), ElementsAre(Pair(EV_RELEASE, MOUSE_LEFT)));
}

TEST_F(Events, KeysWithoutTextGetTheirCodes) {
    hit_key(SDLK_KP_8);
    hit_key(SDLK_KP_5);
    hit_key(SDLK_KP_1);
    hit_key(SDLK_KP_8, KMOD_NUM);
    hit_key(SDLK_PAGEUP);
    hit_key(SDLK_F5);
    hit_key(SDLK_b, KMOD_LCTRL);
    hit_key(SDLK_b);
    // Eight hits give five codes. Keypad 8 under Num Lock and the plain b add none, since such
    // keys deliver their character as text. Ctrl+B gives 2, the place of b in the alphabet.
    EXPECT_THAT(typed_keys(), ElementsAre(KEY_UP, '1', '>', 260, 2));

    // Pasting turns the line end of two characters into one return, and the two UTF-8 bytes C3 A4
    // into the single code E4.
    SDL_SetClipboardText("a\r\n\xC3\xA4");
    hit_key(SDLK_v, KMOD_LCTRL);
    EXPECT_THAT(typed_keys(), ElementsAre('a', '\r', 0xE4));
}

TEST_F(Events, QuitSignalsComeAsTheCloseBoxDoes) {
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        type("a");
        std::raise(signal_number);
        // The quit overtakes the key that was queued before the signal.
        EXPECT_THAT(drain(), ElementsAre(Pair(EV_SYSTEM, SYSTEM_QUIT), Pair(EV_KEY, 'a'))) << signal_number;
    }

    // A wait for input does not sleep through one.
    std::thread requester([] {
        // The delay lets the main thread enter its wait before the signal arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        kill(getpid(), SIGTERM);
    });
    ui_event_t ev;
    wait_for_event(&ev);
    requester.join();
    EXPECT_TRUE(ev.is_quit());

    // As `timeout` sends it, to the program and to its process group.
    std::raise(SIGTERM);
    std::raise(SIGTERM);
    // Two signals in quick succession make one quit event and do not end the program.
    EXPECT_THAT(drain(), ElementsAre(Pair(EV_SYSTEM, SYSTEM_QUIT)));

    // A program that does not get round to the first one.
    const auto ask_twice = [] {
        std::raise(SIGTERM);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        std::raise(SIGTERM);
    };
    // No event is fetched between the signals, and 600 ms lie between them, so the second one
    // kills the process. EXPECT_EXIT runs this in a child process, which leaves the test program
    // alive.
    EXPECT_EXIT(ask_twice(), testing::KilledBySignal(SIGTERM), "");
}

TEST_F(Events, ResizingTheWindowResizesTheFrameBuffer) {
    resize_window(800, 1);
    dispatch();
    // The width goes to the next multiple of 16 above the request, even from 800, which is one
    // already. The height of 1 is raised to 64.
    EXPECT_EQ(display_get_width(), 816);
    EXPECT_EQ(display_get_height(), 64);
    // The rectangle is larger than the new buffer and must be cut; the pixel read below is the
    // last one in the corner.
    display_fill_rect(0, 0, 2000, 2000, COLOR_WHITE);
    dr_flush_frame();
    EXPECT_EQ(display_get_pixel(815, 63), 0xFFFF);
}

} // namespace
