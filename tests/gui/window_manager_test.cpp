/*
 * Drives the window list with simulated mouse and keyboard input, then reads back window places,
 * counts, the chosen tool and the view position. Many tests open probe_t windows at known places,
 * so click points can be plain screen coordinates. The result of dispatch() and click() tells
 * whether the GUI kept the last event (true) or left it to the world and its shortcuts (false).
 * Windows made through the open helpers belong to the window list, so a pointer to one must not be
 * used after it has closed. The last two tests cover the ticker and the status bar texts.
 */
#include <SDL2/SDL_keycode.h>

#include "construction/tools/krvmenu.h"
#include "display/krvgraph16.h"
#include "gui/gui_frame.h"
#include "gui/krvwin.h"
#include "gui/status_bar.h"
#include "gui/ticker.h"
#include "gui/widgets/gui_button.h"
#include "gui/widgets/gui_textinput.h"
#include "support/game_test.h"
#include "support/user_input.h"
#include "world/umgebung.h"

namespace {

using namespace user_input;

/// A window of 200 x 100 pixels with a button and a text field.
struct probe_t : gui_frame_t {
    // The counter is optional and must outlive the window, since the destructor writes to it;
    // tests use it to see when the window list frees a window.
    explicit probe_t(int* deletions = nullptr) : gui_frame_t("probe"), deletions(deletions) {
        button.init(button_t::BOX, "", {10, 10}, {50, 20});
        add_komponente(&button);
        input.set_pos({10, 40});
        input.set_size({100, 14});
        input.set_text(&text, 16);
        add_komponente(&input);
    }

    ~probe_t() override {
        if (deletions != nullptr) {
            ++*deletions;
        }
    }

    // The event is copied before the base class handles it, so tests see it as it arrived while
    // button and field still work normally.
    void infowin_event(const ui_event_t* ev) override {
        last_event = *ev;
        gui_frame_t::infowin_event(ev);
    }

    koord place() const { return {window_pos_x(this), window_pos_y(this)}; }
    // Component positions start below the title bar: the button ends at 10 + 20 = 30 there, yet 36
    // pixels below the window's top still hits it.
    koord on_button() const { return place() + koord(20, 36); }
    koord on_title() const { return place() + koord(100, 8); }

    int* deletions;
    ui_event_t last_event;
    // Declared before the field that edits it, so it is destroyed after that field.
    std::string text;
    button_t button;
    gui_textinput_t input;
};

using WindowManager = FlatWorld;

TEST_F(WindowManager, KeepsWindowsWithinReachAndOnePerKey) {
    probe_t* const first = open_window_at<probe_t>(-50, 10, MAGIC_JUMP);
    EXPECT_EQ(first->place(), koord(0, 32));
    open_window<probe_t>(MAGIC_NONE);

    int deletions = 0;
    // The key is already taken, so the call reports -1, frees the window it was handed and brings
    // the existing one to the front.
    EXPECT_EQ(create_window_default_pos(std::make_unique<probe_t>(&deletions), WINDOW_PLAIN, MAGIC_JUMP), -1);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(top_window(), first);

    // The drag asks for x = 0 - 600, but 8 of the 200 pixels of width stay on the screen, which
    // gives 8 - 200 = -192.
    drag(first->on_title(), {-500, 2000});
    EXPECT_EQ(first->place(), koord(8 - 200, display_get_height() - 24));
}

TEST_F(WindowManager, PalettesStackAtTheLeftEdgeAndFillGaps) {
    // The array owns these windows and the list merely refers to them, hence the
    // destroy_all_windows() before the array goes out of scope.
    std::array<probe_t, 4> palettes;
    const auto open = [&](int i) {
        create_window_default_pos(palettes[i], WINDOW_STACK_LEFT, MAGIC_NONE);
        return palettes[i].place();
    };
    EXPECT_EQ(open(0), koord(0, 32));
    EXPECT_EQ(open(1), koord(0, 132));
    // Changes the stacking order, which must not affect the place of the next palette: it still
    // goes below the other two, at 32 + 2 * 100.
    raise_window(&palettes[0]);
    EXPECT_EQ(open(2), koord(0, 232));
    destroy_window(&palettes[1]);
    EXPECT_EQ(open(3), koord(0, 132));
    destroy_all_windows();
}

TEST_F(WindowManager, DragBetweenTheMenuBarAndTheRestChoosesNoTool) {
    constexpr koord ON_REMOVER{112, 16};
    probe_t* const window = open_window_at<probe_t>(100, 100, MAGIC_JUMP);
    // The pointer moves by (-88, -92), which would put the window at (12, 8); the menu bar holds
    // it at y = 32.
    drag(window->on_title(), ON_REMOVER);
    EXPECT_EQ(window->place(), koord(12, 32));
    EXPECT_EQ(welt->get_selected_tool(0), werkzeug_t::general_tools[TOOL_QUERY]);

    // The reverse direction: a press on the icon that is released over the map must neither choose
    // the tool nor click the map.
    move_to(ON_REMOVER);
    press();
    move_to({400, 300});
    release();
    EXPECT_TRUE(dispatch()) << "the map under the release was clicked";
    EXPECT_EQ(welt->get_selected_tool(0), werkzeug_t::general_tools[TOOL_QUERY]);

    // Press and release on the icon do choose the tool, which proves that ON_REMOVER really lies
    // on it.
    click(ON_REMOVER);
    EXPECT_EQ(welt->get_selected_tool(0), werkzeug_t::general_tools[TOOL_REMOVER]);
}

TEST_F(WindowManager, WhatFollowsAPressStaysWithItsWindowWhenThatCloses) {
    // A message may time out while its close box is held. Below it lies a window of the same size and place.
    struct case_t {
        const char* what;
        koord press_at;
        koord release_at;
    };
    // If the lower window took over the gesture, the title bar case would move it by (60, 42) and
    // the corner case would shrink it by (48, 38).
    for (const auto& [what, press_at, release_at] : {
             case_t{"close box", {108, 108}, {108, 108}},
             case_t{"title bar", {200, 108}, {260, 150}},
             case_t{"resize corner", {298, 198}, {250, 160}},
             case_t{"button", {120, 136}, {120, 136}},
         }) {
        probe_t* const below = open_window_at<probe_t>(100, 100, MAGIC_JUMP);
        below->set_resizemode(resize_mode_t::BOTH);
        int clicks = 0;
        below->button.on_action([&] { ++clicks; });
        open_window_at<probe_t>(100, 100, MAGIC_NONE)->set_resizemode(resize_mode_t::BOTH);

        move_to(press_at);
        press();
        dispatch();
        // Closes the upper window between press and release, so the release arrives at a point
        // where the lower window is now on top.
        destroy_window(top_window());
        move_to(release_at);
        release();
        EXPECT_TRUE(dispatch()) << what << " let the release through to the world";
        // Once the lower window has closed, below points to a freed object, so the remaining
        // checks are skipped.
        if (!is_window_open(MAGIC_JUMP)) {
            ADD_FAILURE() << what << " closed the window below";
            continue;
        }
        EXPECT_EQ(below->place(), koord(100, 100)) << what;
        EXPECT_EQ(below->get_windowsize(), koord(200, 100)) << what;
        EXPECT_EQ(clicks, 0) << what;
        destroy_all_windows();
    }
}

TEST_F(WindowManager, WindowsAreToldOfANewZoom) {
    probe_t* const window = open_window<probe_t>(MAGIC_JUMP);
    ASSERT_TRUE(step_zoom(false));
    EXPECT_TRUE(window->last_event.is(EV_ZOOM, 48));
    // Steps back the other way, so the changed zoom does not stay behind.
    step_zoom(true);
}

TEST_F(WindowManager, FullListDropsItsOldestMessageAndThenRefuses) {
    open_window<probe_t>(MAGIC_NONE);
    show_message("old news", WINDOW_PLAIN);
    while (window_count() < 64) {
        open_window<probe_t>(MAGIC_NONE);
    }
    // The list holds 64 windows. This one takes the place of the message, so the count stays at
    // 64; the next finds no message to drop and is refused.
    EXPECT_NE(open_window<probe_t>(MAGIC_NONE), nullptr);
    EXPECT_EQ(open_window<probe_t>(MAGIC_NONE), nullptr);
    EXPECT_EQ(window_count(), 64);
}

TEST_F(WindowManager, TimedWindowLastsEightyFrames) {
    show_message("soon gone", WINDOW_TIMED);
    int frames = 0;
    // The limit of 100 ends the loop even if the window stays open.
    for (; window_count() > 0 && frames < 100; ++frames) {
        draw_frame();
    }
    EXPECT_EQ(frames, 80);
}

TEST_F(WindowManager, WindowThatClosesItselfOutlivesItsHandlerEvenWhenThatDrawsFrames) {
    int deletions = 0;
    probe_t* const window = open_window_at<probe_t>(100, 100, MAGIC_JUMP, &deletions);
    // The handler closes its own window, closes everything once more and draws a frame, yet the
    // window has to survive until the handler returns. Afterwards a count of exactly 1 also rules
    // out a second deletion.
    window->button.on_action([&] {
        destroy_window(window);
        destroy_all_windows();
        draw_frame();
        EXPECT_EQ(deletions, 0);
    });
    click(window->on_button());
    EXPECT_EQ(deletions, 1);
}

TEST_F(WindowManager, TitleBarRollsUpAndCloses) {
    probe_t* const window = open_window_at<probe_t>(100, 100, MAGIC_JUMP);
    EXPECT_TRUE(click(window->on_button()));
    click(window->on_title(), MOUSE_RIGHT);
    // Rolled up, the window no longer covers the place of its button, so the click passes through.
    EXPECT_FALSE(click(window->on_button()));

    // Pressed on the close box but released 45 pixels beside it, which must not close the window.
    drag({105, 105}, {150, 105});
    EXPECT_TRUE(is_window_open(MAGIC_JUMP));
    umgebung_t::window_buttons_right = true;
    click({285, 105});
    EXPECT_FALSE(is_window_open(MAGIC_JUMP));
}

TEST_F(WindowManager, CornerResizesDownToTheMinimum) {
    probe_t* const window = open_window_at<probe_t>(100, 100, MAGIC_JUMP);
    window->set_resizemode(resize_mode_t::BOTH);
    window->set_min_windowsize({150, 50});
    // The corner moves by (-100, 50): the width would be 100 and is held at the minimum of 150,
    // while the height grows from 100 to 150.
    drag({295, 195}, {195, 245});
    EXPECT_EQ(window->get_windowsize(), koord(150, 150));
}

TEST_F(WindowManager, KeysReachTheShortcutsOnlyWhileNobodyIsTyping) {
    probe_t* const window = open_window_at<probe_t>(100, 100, MAGIC_JUMP);
    click(window->on_button());
    type("p");
    EXPECT_FALSE(dispatch());

    // This point is (20, 60) from the window's corner, inside the text field, which thereby gets
    // the keyboard.
    click({120, 160});
    type("q");
    EXPECT_TRUE(dispatch());
    hit_key(SDLK_LEFT);
    EXPECT_TRUE(dispatch());
    // A field has no use for these.
    for (const int key : {SDLK_UP, SDLK_ESCAPE, SDLK_F2}) {
        hit_key(key);
        EXPECT_FALSE(dispatch()) << key;
    }
    // Return is still taken by the field but also ends the typing, so the "r" after it goes to the
    // shortcuts and the text remains "q".
    hit_key(SDLK_RETURN);
    EXPECT_TRUE(dispatch());
    type("r");
    EXPECT_FALSE(dispatch());
    EXPECT_EQ(window->text, "q");
}

TEST_F(WindowManager, TickerRunsItsMessagesAndLeadsToTheirPlace) {
    const auto frames_until_empty = [] {
        int frames = 0;
        for (; !ticker_is_empty(); ++frames) {
            ticker_draw();
        }
        return frames;
    };
    // Runs out whatever the ticker still holds, so that the count below starts from nothing.
    frames_until_empty();

    for (const char* text : {"abc", "ab", "d", "e", "f", "one too many"}) {
        ticker_add_message(text, {7, 9}, COLOR_BLACK);
    }
    // Room for four messages with three gaps of 18 pixels: "ab" repeats the beginning of the
    // waiting "abc" and the sixth text comes too late, so neither adds to the length. The ticker
    // covers two pixels a call.
    const int length = display_get_width() + display_text_width("abcdef") + 3 * 18;
    draw_frame();
    draw_frame();
    // A press on the map released over the ticker is no click on the message, so the view stays
    // where it was.
    drag({300, 200}, {300, display_get_height() - 24});
    EXPECT_NE(welt->get_view_position(), koord(7, 9));
    EXPECT_TRUE(click({300, display_get_height() - 24}));
    EXPECT_EQ(welt->get_view_position(), koord(7, 9));
    EXPECT_EQ(frames_until_empty(), length / 2);
}

TEST_F(WindowManager, StatusBarTellsTheTimeInTheChosenFormat) {
    const uint32_t month = welt->get_month_length_ticks();
    // Moves the clock to the middle of the month, which must not have passed yet as the difference
    // is unsigned. Half of January's 31 days is 15.5, hence noon on the 16th.
    welt->sync_step(month / 2 - welt->get_ticks() % month, true, false);
    umgebung_t::show_month = 2;
    EXPECT_THAT(status_date_text(*welt), ::testing::EndsWith(", 1930/January/16 12:00h"));
    umgebung_t::show_month = 3;
    EXPECT_THAT(status_date_text(*welt), ::testing::EndsWith(", January 16 1930  0:00pm"));
    EXPECT_THAT(status_info_text(*welt), ::testing::HasSubstr("(T=1.00)"));
}

} // namespace
