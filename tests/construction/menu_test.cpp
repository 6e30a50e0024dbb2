/*
 * Exercises the tool registry and the windows built on it: shortcut parsing, lookup by id,
 * palettes, dialogs, tooltips, the underground view and the game lock. Tools are reached through
 * global lists or by id, and the world holds the one selected for a player. A toolbar is itself a
 * tool, which opens a palette from which another tool is picked. The underground mode and level
 * are static members of the ground class, so the view test ends by switching back to normal.
 */
#include "construction/building_site.h"

#include "besch/weg_besch.h"
#include "construction/bauer/wegbauer.h"
#include "construction/tools/tool_support.h"
#include "display/krvgraph16.h"
#include "gui/krvwin.h"
#include "gui/werkzeug_waehler.h"
#include "support/user_input.h"
#include "world/umgebung.h"

namespace {

using Menu = BuildingSite;
using view_mode_t = grund_t::underground_mode_t;

TEST(ShortcutKey, IsReadByTheFirstRuleThatFits) {
    // A comma ends the key, so "w,rest" is 'w' and the comma itself needs the name COMMA. "^a"
    // gives the letter's place in the alphabet, 1, and "#13" the number as written. F10 is nine
    // after F1, 256 + 9 = 265, but a lone "F" or "^" is just that character. The UTF-8 pair C3 A4
    // and the single byte E4 both give 228.
    const std::pair<const char*, uint16_t> cases[] = {{"w", 'w'},    {"w,rest", 'w'},    {"^a", 1},  {"^A", 1},
                                                      {"#13", 13},   {"F10", 265},       {"F", 'F'}, {"COMMA", 44},
                                                      {"HOME", 278}, {"END,x", 279},     {"^", '^'}, {"\xC3\xA4,", 228},
                                                      {"\xE4", 228}, {"Fx", UNKNOWN_KEY}};
    for (const auto& [text, key] : cases) {
        EXPECT_EQ(parse_shortcut_key(text), key) << text;
    }
}

TEST_F(Menu, EveryToolIsFoundByItsIdAndHasATooltipForEveryPlayer) {
    for (const auto* list : {&werkzeug_t::general_tools, &werkzeug_t::simple_tools, &werkzeug_t::dialog_tools}) {
        for (const werkzeug_t* tool : *list) {
            EXPECT_EQ(werkzeug_t::find_by_id(tool->get_tool_id()), tool);
            // The text is thrown away; the call itself must get through for a tool whose parameter
            // or player does not suit it.
            tool->tooltip_text(player());
            tool->tooltip_text(welt->get_public_player());
        }
    }
    EXPECT_EQ(werkzeug_t::find_by_id(NO_TOOL_ID), nullptr);
    // The mask as an index lies far beyond the end of the list, which must give null rather than a
    // read out of range.
    EXPECT_EQ(werkzeug_t::find_by_id(SIMPLE_TOOL_BIT | TOOL_INDEX_MASK), nullptr);
}

TEST_F(Menu, AWindowsOwnToolIsSelectedLocallyAndWorksUnderItsClasssId) {
    // This tool is not in the registry. Selecting it stays on this machine, but its work does not,
    // so it has to carry the id of the registered station tool.
    const wkz_station_t own;
    EXPECT_TRUE(own.init_runs_local());
    EXPECT_FALSE(own.work_runs_local());
    EXPECT_EQ(own.get_tool_id(), GENERAL_TOOL_BIT | TOOL_STATION);
    EXPECT_FALSE(werkzeug_t::general_tools[TOOL_STATION]->init_runs_local());
    EXPECT_TRUE(werkzeug_t::separator()->init_runs_local());
}

TEST_F(Menu, AnOverlaidToolLeavesAnInertOneInItsSlot) {
    const werkzeug_t* const old_tool = werkzeug_t::add_description_tool(TOOL_WAY, "Asphalt Road", 1, 1);
    const uint16_t id = old_tool->get_tool_id();
    werkzeug_t::retire_description_tool(old_tool);
    // The slot stays filled with a tool whose init() refuses, so ids that come later do not shift.
    EXPECT_FALSE(werkzeug_t::find_by_id(id)->init(welt, player()));
    // The retired slot is not used again: the same description gets the next id.
    EXPECT_EQ(werkzeug_t::add_description_tool(TOOL_WAY, "Asphalt Road", 1, 1)->get_tool_id(), id + 1);
}

TEST_F(Menu, PaletteBreaksIntoEvenRows) {
    const int cell = display_get_width() / 20;
    werkzeug_waehler_t palette(welt, "", "", {cell, 32}, true, magic_of(this));
    for (int i = 0; i < 40; ++i) {
        palette.add_tool(werkzeug_t::separator());
    }
    // Forty tools in three rows need 14 columns, 40 / 3 rounded up. The height is three rows of 32
    // plus a title bar of 16, which makes 112.
    EXPECT_EQ(palette.get_windowsize(), koord(14 * cell, 112));
    // The last row holds 40 - 2 * 14 = 12 tools, in columns 0 to 11, so the empty column 12 must
    // not count as part of the window.
    EXPECT_TRUE(palette.is_hit(11 * cell, 100));
    EXPECT_FALSE(palette.is_hit(12 * cell, 100));

    werkzeug_waehler_t too_wide(welt, "", "", {display_get_width(), 32}, true, magic_of(this));
    too_wide.add_tool(werkzeug_t::separator());
    // One row of 32 plus the title bar of 16: a cell as wide as the screen still gets a column of
    // its own.
    EXPECT_EQ(too_wide.get_windowsize().y, 48);
}

TEST_F(Menu, PaletteSelectsAToolAndGivesTheQueryToolBackWhenItCloses) {
    toolbar_t* const roads = werkzeug_t::toolbar_list[2];
    welt->set_tool(roads, player());
    ASSERT_TRUE(roads->is_current_tool(welt));
    draw_frame();

    gui_fenster_t* const window = &roads->get_window(welt);
    // Five pixels in from the left and below the title bar is inside the palette's first cell.
    user_input::click({window_pos_x(window) + 5, window_pos_y(window) + TITLE_BAR_HEIGHT + 5});
    EXPECT_EQ(welt->get_selected_tool(0)->get_parameter(), "Gravel Road");

    destroy_window(window);
    EXPECT_TRUE(werkzeug_t::general_tools[TOOL_QUERY]->is_current_tool(welt));
}

TEST_F(Menu, EditorToolbarIsOnlyForThePublicPlayer) {
    const auto editor = std::ranges::find(werkzeug_t::toolbar_list, "EDITTOOLS", &werkzeug_t::get_parameter);
    ASSERT_NE(editor, werkzeug_t::toolbar_list.end());
    welt->set_tool(*editor, player());
    EXPECT_FALSE((*editor)->is_current_tool(welt));

    welt->change_active_player(PLAYER_PUBLIC);
    welt->set_tool(*editor, player());
    EXPECT_TRUE((*editor)->is_current_tool(welt));
    // The toolbar was selected with full right, and still has to be given up when the player
    // changes.
    welt->change_active_player(PLAYER_HUMAN);
    EXPECT_FALSE((*editor)->is_current_tool(welt));
}

TEST_F(Menu, EveryDialogToolOpensOneWindowAndShowsAsSelected) {
    for (werkzeug_t* tool : werkzeug_t::dialog_tools) {
        SCOPED_TRACE(tool->tooltip_text(player()));
        destroy_all_windows();
        // False is no failure here: the window opens, but the dialog does not become a tool that
        // waits for clicks on the map.
        EXPECT_FALSE(tool->init(welt, player()));
        // A second call must find the window already open and not add another.
        tool->init(welt, player());
        EXPECT_EQ(window_count(), 1);
        EXPECT_TRUE(tool->is_current_tool(welt));
        draw_frame();
    }
}

TEST_F(Menu, TooltipsShowMonthlyAmountsForTheGamesMonth) {
    // Two more bits make the month four times as long, and the monthly amount grows with it: 750,
    // 3000, 12000.
    for (const auto& [bits, text] : {std::pair{16, "750"}, {18, "3000"}, {20, "12000"}}) {
        einstellungen_t month_settings = empty_map_settings(16, 16);
        month_settings.bits_per_month = bits;
        new_flat_world(month_settings);
        EXPECT_THAT(werkzeug_t::general_tools[TOOL_MAKE_STOP_PUBLIC]->tooltip_text(player()), testing::HasSubstr(text));
    }
    // Money is held in hundredths and costs are negative, so -50000 reads as 500.00.
    EXPECT_EQ(price_tooltip("Sign", -50000), "Sign, 500.00$");
}

TEST_F(Menu, UndergroundViewReturnsToItsSliceAndHidesSurfaceTools) {
    const auto command = [&](const char* text) {
        werkzeug_t& tool = *werkzeug_t::general_tools[TOOL_SHOW_UNDERGROUND];
        const parameter_loan_t loan(tool, text);
        return tool.init(welt, player());
    };
    const auto has_icon = [&](const char* way) {
        return wegbauer_t::get_desc(way)->get_tool()->icon_for_player(player()) != NO_IMAGE;
    };
    ASSERT_TRUE(command("C"));
    // The click at height 3 chooses the slice that the second "U" below has to come back to.
    use_tool(TOOL_SHOW_UNDERGROUND, "C", {5, 5, 3});

    command("U");
    EXPECT_EQ(grund_t::underground_mode, view_mode_t::ALL);
    // With the whole underground in view, a way that belongs on the surface loses its icon, while
    // tram track, which can run in tunnels, keeps it.
    EXPECT_FALSE(has_icon("Asphalt Road"));
    EXPECT_TRUE(has_icon("Tram Track"));
    command("U");
    EXPECT_EQ(grund_t::underground_level, 3);

    // More steps than there are levels, so that the slice must stop at its upper limit of 20; the
    // loop after it does the same for the lower limit.
    for (int i = 0; i < 30; ++i) {
        command("I");
    }
    EXPECT_EQ(grund_t::underground_level, 20);
    for (int i = 0; i < 40; ++i) {
        command("D");
    }
    EXPECT_EQ(grund_t::underground_level, welt->get_water_level() - 5);
    command("K");
    EXPECT_EQ(grund_t::underground_mode, view_mode_t::NORMAL);
}

TEST_F(Menu, LockingTheGameHandsItToTheFirstPlayerForGood) {
    welt->change_active_player(PLAYER_PUBLIC);
    EXPECT_STREQ(use_tool(TOOL_LOCK_GAME, {5, 5}), nullptr);
    // With the game locked, the request to switch must have no effect, and the human player stays
    // active.
    werkzeug_t::simple_tools[SIMPLE_SWITCH_PLAYER]->init(welt, player());
    EXPECT_EQ(welt->get_active_player_slot(), PLAYER_HUMAN);
}

} // namespace
