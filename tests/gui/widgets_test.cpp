/*
 * Puts single widgets into one plain window, feeds them clicks, drags, wheel turns and keys, and
 * compares their state, their pixels or the actions they report with what is expected. The helper
 * show sizes a widget, adds it to the frame and collects the numbers of its actions in one list,
 * so a test can check the order of events as well as their values. Click positions count from the
 * window's body, below the title bar.
 */
#include <SDL2/SDL_keycode.h>

#include "gui/gui_frame.h"
#include "gui/krvwin.h"
#include "gui/widgets/gui_chart.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_flowtext.h"
#include "gui/widgets/gui_image_list.h"
#include "gui/widgets/gui_numberinput.h"
#include "gui/widgets/gui_scrollpane.h"
#include "gui/widgets/gui_speedbar.h"
#include "gui/widgets/gui_tab_panel.h"
#include "gui/widgets/line_scrollitem.h"
#include "support/game_test.h"
#include "support/user_input.h"
#include "transport/krvline.h"
#include "transport/krvlinemgmt.h"
#include "world/umgebung.h"

namespace {

using ::testing::ElementsAre;
using namespace user_input;

/// A window to try one widget in.
class Widgets : public FlatWorld {
protected:
    static constexpr koord BODY{100, 100 + TITLE_BAR_HEIGHT};

    Widgets() {
        frame.set_windowsize({400, 300});
        create_window(frame, 100, 100, WINDOW_PLAIN, MAGIC_NONE);
    }

    ~Widgets() override {
        // The widgets of the test body no longer exist at this point, so the frame drops its
        // pointers to them before the windows are closed.
        frame.remove_all();
        destroy_all_windows();
    }

    template <class widget_t>
    void show(widget_t& widget, koord size) {
        widget.set_size(size);
        frame.add_komponente(&widget);
        if constexpr (std::is_base_of_v<gui_action_creator_t, widget_t>) {
            widget.on_action([this](action_value_t value) { reported.push_back(value.number); });
        }
    }

    static void click_at(int x, int y) { click(BODY + koord(x, y)); }

    gui_frame_t frame{"widgets"};
    std::vector<int> reported;
};

TEST_F(Widgets, TextInputEditsWholeCharactersWithinItsLimit) {
    display_set_unicode(true);
    std::string text = "a\xC3\xA4z";
    gui_textinput_t input;
    input.set_text(&text, 7);
    show(input, {100, 14});

    // The click lands just behind the two-byte letter, so one backspace has to take both bytes; F1
    // must add nothing.
    click_at(display_text_width("a\xC3\xA4") + 1, 5);
    hit_key(SDLK_BACKSPACE);
    hit_key(SDLK_F1);
    dispatch();
    EXPECT_EQ(text, "az");

    hit_key(SDLK_HOME);
    hit_key(SDLK_DELETE);
    // The literal is split because the hex escape would otherwise swallow the digits 56. The limit
    // of 7 leaves room for six bytes: after 1234z the two-byte letter no longer fits and is
    // dropped whole, the 5 still fits, and the 6 does not.
    type("1234\xC3\xB6"
         "56");
    dispatch();
    EXPECT_EQ(text, "12345z");
}

TEST_F(Widgets, OneClickFiresOnlyOneOfTwoTouchingButtons) {
    std::array<button_t, 2> buttons;
    for (int i = 0; i < 2; ++i) {
        buttons[i].init(button_t::ROUND_BOX, "", {i * BUTTON_WIDTH, 0}, {BUTTON_WIDTH, BUTTON_HEIGHT});
        buttons[i].on_action([this, i] { reported.push_back(i); });
        frame.add_komponente(&buttons[i]);
    }
    // The column at BUTTON_WIDTH is the first of the second button. In the drag below, the button
    // pressed counts and not the one under the release, so 0 follows 1.
    click_at(BUTTON_WIDTH, 5);
    drag(BODY + koord(5, 5), BODY + koord(BUTTON_WIDTH + 5, 5));
    EXPECT_THAT(reported, ElementsAre(1, 0));
}

TEST_F(Widgets, ListenerAddedLastHearsFirstAndMayKeepTheAction) {
    struct greedy_t : action_listener_t {
        bool action_fired(gui_action_creator_t* source, action_value_t) override {
            // Returns true the first time, which keeps the action from listeners added earlier,
            // and false from then on, which lets it through to them.
            return std::exchange(heard, source) == nullptr;
        }
        gui_action_creator_t* heard = nullptr;
    } greedy_once;
    button_t button;
    show(button, {50, 20});
    button.add_listener(&greedy_once);

    click_at(5, 5);
    EXPECT_EQ(greedy_once.heard, &button);
    EXPECT_THAT(reported, ElementsAre());
    click_at(5, 5);
    EXPECT_THAT(reported, ElementsAre(0));
}

TEST_F(Widgets, NumberInputStepsByItsRule) {
    struct case_t {
        int32_t start, min, max, mode;
        bool up;
        std::vector<int> steps;
    };
    // Percentages of 1000 go 1, 5, 10, 20, 50, 100 and then wrap to 0. Powers of two stop at the
    // limit 20 and, downwards, wrap from 0 to 20. A step of 5 from 7 goes up to 10 but down to 2.
    // The last row starts one below the largest number, where adding a step would overflow.
    const case_t cases[] = {
        {0, 0, 1000, gui_numberinput_t::STEP_PERCENTAGES, true, {10, 50, 100, 200, 500, 1000, 0}},
        {5, 0, 20, gui_numberinput_t::STEP_POWERS_OF_TWO, true, {8, 16, 20}},
        {5, 0, 20, gui_numberinput_t::STEP_POWERS_OF_TWO, false, {4, 2, 1, 0, 20}},
        {7, 0, 100, 5, true, {10, 15}},
        {7, 0, 100, 5, false, {2, 0}},
        {INT32_MAX - 1, INT32_MIN, INT32_MAX, gui_numberinput_t::STEP_HUNDREDTH, true, {INT32_MAX}},
    };
    gui_numberinput_t input;
    show(input, {100, 12});
    for (const case_t& each : cases) {
        reported.clear();
        input.init(each.start, each.min, each.max, each.mode);
        for (size_t i = 0; i < each.steps.size(); ++i) {
            click_at(each.up ? 95 : 5, 4);
        }
        EXPECT_EQ(reported, each.steps);
    }
}

TEST_F(Widgets, NumberInputReportsOnlyTypedValuesWithinItsLimits) {
    gui_numberinput_t input;
    input.init(12, 10, 200);
    show(input, {100, 12});
    click_at(50, 4);
    hit_key(SDLK_END);
    hit_key(SDLK_BACKSPACE);
    // After the backspace a 1 is left. The minus and the x are ignored, 15 and 155 are reported,
    // and 1555 exceeds 200: it is not reported, but the value read is cut to 200.
    type("-x555");
    dispatch();
    EXPECT_THAT(reported, ElementsAre(15, 155));
    EXPECT_EQ(input.get_value(), 200);
}

TEST_F(Widgets, PressInANumberPutsTheCursorWhereItFallsInTheRightAlignedDigits) {
    constexpr int WIDTH = 100;
    // Between the arrows the text field spans 14 to 85, and its digits end at its right frame.
    constexpr int DIGITS_END = WIDTH - 15;
    const int digits_start = DIGITS_END - display_text_width("16");
    const struct {
        int x;
        int32_t value;
    } presses[] = {
        {DIGITS_END - 1, 25},                              // at the end: the backspaces take both digits
        {digits_start + display_text_width("1") - 1, 256}, // on the right edge of the 1: only the 1 goes
        {digits_start - 4, 999},                           // left of the digits: at the start, where they take nothing
    };
    for (const auto& press : presses) {
        gui_numberinput_t input;
        input.init(16, 0, 999);
        show(input, {WIDTH, 12});
        draw_frame();
        click_at(press.x, 4);
        for (int i = 0; i < 3; ++i) {
            hit_key(SDLK_BACKSPACE);
        }
        // Typed where the backspaces left the cursor: an empty field gives 25, the remaining 6
        // gives 256, and an untouched 16 gives 2516, which is cut to 999.
        type("25");
        dispatch();
        EXPECT_EQ(input.get_value(), press.value) << "pressed at " << press.x;
        // The input ends with this pass, so the frame must not keep its pointer.
        frame.remove_all();
    }
}

TEST_F(Widgets, ScrollPaneMovesByWheelPageAndKnobButNeverPastTheEnd) {
    gui_container_t content;
    content.set_size({50, 1000});
    gui_scrollpane_t pane(&content);
    show(pane, {100, 112});

    move_to(BODY + koord(20, 20));
    turn_wheel(false);
    dispatch();
    EXPECT_EQ(pane.get_scroll_y(), 11);
    // A press beside the knob moves one page, 100 rows: 11 becomes 111. The end is 1000 - 100 =
    // 900, where the drag stops although the mouse goes far beyond.
    click_at(94, 80);
    EXPECT_EQ(pane.get_scroll_y(), 111);
    drag(BODY + koord(94, 23), BODY + koord(94, 250));
    EXPECT_EQ(pane.get_scroll_y(), 900);

    content.set_size({50, 300});
    // The shorter content takes effect on drawing, which pulls the position back from 900 to 300 -
    // 100 = 200.
    draw_frame();
    EXPECT_EQ(pane.get_scroll_y(), 200);
}

TEST_F(Widgets, ComboBoxSelectsRenamesAndForgetsLines) {
    krvlinemgmt_t& lines = player()->get_lines();
    const linehandle_t first = lines.create_line(line_type_t::ROAD);
    const linehandle_t second = lines.create_line(line_type_t::ROAD);
    gui_combobox_t box;
    box.append_element(std::make_unique<line_scrollitem_t>(first));
    box.append_element(std::make_unique<line_scrollitem_t>(second));
    show(box, {200, 14});

    click_at(100, 5);
    click_at(300, 200);
    EXPECT_FALSE(box.is_open());

    click_at(100, 5);
    ASSERT_TRUE(box.is_open());
    click_at(50, 16 + 18);
    EXPECT_FALSE(box.is_open());
    EXPECT_THAT(reported, ElementsAre(1));

    second->set_name("Coast");
    // Drawing lets the box take up the new name; typing then extends Coast, and the result goes to
    // the line itself.
    draw_frame();
    click_at(150, 5);
    type("al");
    dispatch();
    EXPECT_STREQ(second->get_name(), "Coastal");

    lines.delete_line(second);
    // The box drops the entry of a deleted line on drawing, and as that entry was the selected
    // one, -1 remains.
    draw_frame();
    EXPECT_EQ(box.count_elements(), 1);
    EXPECT_EQ(box.get_selection(), -1);
}

TEST_F(Widgets, TabPanelSendsClicksToItsActivePageOnly) {
    std::array<button_t, 2> pages;
    gui_tab_panel_t panel;
    show(panel, {200, 100});
    for (button_t& page : pages) {
        panel.add_tab(&page, "Tab");
        page.on_action([&] { reported.push_back(100 + static_cast<int>(&page - pages.data())); });
    }
    // The last column that still belongs to the first tab; one pixel further selects the second.
    // The first click reports nothing, because that tab is active already.
    const int border = 4 + display_text_width("Tab") + 8;
    click_at(border, 10);
    click_at(50, 50);
    click_at(border + 1, 10);
    click_at(50, 50);
    EXPECT_THAT(reported, ElementsAre(100, 1, 101));
}

TEST_F(Widgets, ImageListPicksOnlyCellsWithAnImage) {
    std::vector<gui_image_list_t::cell_t> cells(5, {.image = 0});
    cells[1].image = NO_IMAGE;
    gui_image_list_t list(&cells);
    show(list, {45, 0});
    list.recalc_size();
    EXPECT_EQ(list.get_size().y, 56);

    // Two cells fit into the width of 45, giving the rows 0-1, 2-3 and 4. The points hit the
    // margin, the cell without an image, the space right of the columns, cell 3, cell 4 and the
    // empty place after it.
    for (const koord point : {koord(2, 2), {25, 10}, {38, 10}, {25, 25}, {10, 45}, {25, 45}}) {
        click(BODY + point);
    }
    EXPECT_THAT(reported, ElementsAre(3, 4));
}

TEST_F(Widgets, SpeedBarLeavesAGapAfterEachSegment) {
    const int32_t load = 30;
    const int32_t limit = 60;
    gui_speedbar_t bar;
    bar.add_color_value(&limit, COLOR_YELLOW);
    bar.add_color_value(&load, COLOR_GREEN);
    bar.set_size({100, 1});
    display_clip_rect_set(0, 0, 200, 200);
    // Pixels the bar leaves out stay black. The load of 30 fills columns 0 to 29 with a gap at 30,
    // and the limit of 60 reaches column 59 with a gap at 60.
    display_fill_rect(0, 0, 100, 1, COLOR_BLACK);
    bar.draw({0, 0});

    for (const auto& [x, color] :
         {std::pair{29, COLOR_GREEN}, {30, COLOR_BLACK}, {59, COLOR_YELLOW}, {60, COLOR_BLACK}, {99, COLOR_SHADOW}}) {
        EXPECT_EQ(display_get_pixel(x, 0), display_color_to_pixel(color)) << x;
    }
}

TEST_F(Widgets, ChartScalesToTheCurvesShown) {
    constexpr int COLUMNS = 2; // cents and pieces
    const std::array<int64_t, 3 * COLUMNS> history = {0, 900, 6000, 0, -4000, 0};
    gui_chart_t chart;
    chart.set_dimension(3);
    chart.add_curve(COLOR_RED, history.data(), COLUMNS, 0, true, gui_chart_t::value_type_t::MONEY, 0, 3);
    chart.add_curve(COLOR_BLUE, history.data(), COLUMNS, 1, true, gui_chart_t::value_type_t::PLAIN, 0, 3);
    show(chart, {200, 102});
    const auto has_marker = [](int x, int y) {
        draw_frame();
        return display_get_pixel(BODY.x + x + 2, BODY.y + y + 2) == display_color_to_pixel(COLOR_RED);
    };

    EXPECT_FALSE(has_marker(100, 2));
    chart.hide_curve(1); // leaves -40 to 60 on 100 rows
    // One row stands for one unit: 60 lies at the top on 2, 0 is 60 rows lower on 62, and -40 on
    // 102.
    EXPECT_TRUE(has_marker(0, 62));
    EXPECT_TRUE(has_marker(100, 2));
    EXPECT_TRUE(has_marker(200, 102));

    umgebung_t::left_to_right_graphs = true;
    // The order of the columns is turned round, so the last value, -40, now stands at the left.
    EXPECT_TRUE(has_marker(0, 102));
}

TEST_F(Widgets, FlowTextFollowsLinksAndSurvivesBrokenMarkup) {
    gui_flowtext_t flow;
    show(flow, {200, 100});
    std::vector<std::string> targets;
    flow.on_action([&](action_value_t value) { targets.emplace_back(value.text); });

    flow.set_text(R"(<title>Help</title></a><a href="one.txt">first</a><br><a href="two.txt">second</a>)");
    EXPECT_EQ(flow.get_title(), "Help");
    EXPECT_EQ(flow.get_preferred_size(), koord(200, 22));
    // The three clicks hit the first link, the second link one line below, and the blank space
    // behind the first, which reports nothing.
    click_at(5, 5);
    click_at(5, 13);
    click_at(150, 5);
    EXPECT_THAT(targets, ElementsAre("one.txt", "two.txt"));

    // Each text breaks off or goes wrong in another place, such as a number too large for 32 bits,
    // and must still come out one line of 11 pixels high.
    for (const char* broken : {"<", "<a>x</a>", "<a href=\"x\">open", "<title>", "&#", "&#65", "&#99999999999;", "&"}) {
        flow.set_text(broken);
        EXPECT_EQ(flow.get_preferred_size().y, 11) << broken;
        draw_frame();
    }
}

} // namespace
