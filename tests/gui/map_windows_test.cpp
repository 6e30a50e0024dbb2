/*
 * Operates the minimap, the main view and several information windows with simulated clicks, wheel
 * turns and keys, and judges the outcome by the view position, the open windows or pixels read
 * back from the frame. Clicks are given relative to a window, so the window meant has to be open
 * and on top. The minimap object and the zoom factor are shared between tests, so tests that
 * change a zoom put it back.
 */
#include <SDL2/SDL_keycode.h>

#include "display/krvgraph16.h"
#include "economy/krvfab.h"
#include "foundation/utils/random.h"
#include "gui/info/minimap.h"
#include "gui/krvview.h"
#include "gui/krvwin.h"
#include "support/game_test.h"
#include "support/user_input.h"

namespace {

using namespace user_input;

class MapWindows : public FlatWorld {
protected:
    // map_to_picture counts from the corner of the minimap picture, which starts 44 pixels below
    // the top of the window.
    koord on_minimap(koord square) const { return in_window(0, 44) + minimap.map_to_picture(square); }

    PIXVAL minimap_pixel(koord square) const {
        draw_frame();
        return display_get_pixel(on_minimap(square).x, on_minimap(square).y);
    }

    reliefkarte_t& minimap = *reliefkarte_t::get_instance();
};

TEST_F(MapWindows, MinimapFollowsBuildingAndShowsWholeCatchments) {
    welt->set_view_position({55, 55}, 0);
    open_minimap_window(welt);
    EXPECT_EQ(minimap.get_size(), koord(SIZE, SIZE - 1));
    const PIXVAL grass = minimap_pixel({10, 10});

    build_road({8, 10}, {14, 10});
    build_stop({12, 10});
    EXPECT_EQ(minimap_pixel({10, 10}), display_color_to_pixel(COLOR_CHARCOAL));
    EXPECT_EQ(minimap_pixel({12, 10}), display_color_to_pixel(COLOR_RED));

    minimap.set_mode(reliefkarte_t::mode_t::PASSENGERS);
    // The stop at 12,10 serves squares up to two away, so 14,12 is the corner of its catchment and
    // 15,12 the first square beyond it.
    EXPECT_EQ(minimap_pixel({14, 12}), display_color_to_pixel(player()->get_color_1() + 3));
    EXPECT_EQ(minimap_pixel({15, 12}), grass);
}

TEST_F(MapWindows, ClickOnTheMinimapMovesTheViewInBothProjections) {
    open_minimap_window(welt);
    for (const koord square : {koord(20, 40), koord(50, 6)}) {
        draw_frame();
        click(on_minimap(square));
        EXPECT_EQ(welt->get_view_position(), square);
        // Switches the projection, so the second square is tried in the other one and the second
        // press restores the first.
        click(in_window(136, 22));
    }

    move_to(on_minimap({5, 5}));
    for (int i = 0; i < 10; ++i) {
        turn_wheel(false);
    }
    dispatch();
    EXPECT_EQ(minimap.get_zoom_in(), 8);
    while (minimap.get_zoom_in() > 1) {
        minimap.magnify();
    }
}

TEST_F(MapWindows, EveryViewOfATownDrawsWithoutTouchingChance) {
    einstellungen_t settings = empty_map_settings(96, 64);
    settings.city_count = 2;
    settings.factory_chain_count = 1;
    settings.attraction_count = 1;
    new_world(settings);
    open_minimap_window(welt);
    // Taken after the world is made, since generating towns and factories may use random numbers
    // itself; drawing must use none.
    const uint32_t random_state = get_random_seed();

    for (int mode = 0; mode < reliefkarte_t::MODE_COUNT; ++mode) {
        minimap.set_mode(static_cast<reliefkarte_t::mode_t>(mode));
        // Odd modes are drawn isometric, and the zoom runs along with the mode: mode 3 is
        // isometric at zoom factor 3.
        minimap.set_isometric(mode % 2 != 0);
        set_zoom_factor(mode % 8);
        draw_frame();
    }
    set_zoom_factor(DEFAULT_ZOOM_INDEX);
    EXPECT_EQ(get_random_seed(), random_state);
}

TEST_F(MapWindows, MainViewLeavesNoHolesAtAnyZoom) {
    constexpr color_t UNDERCOAT = 237; // a pure magenta
    new_world(empty_map_settings(256, 256));
    for (int zoom = 0; zoom < 8; ++zoom) {
        set_zoom_factor(zoom);
        welt->set_view_offset({20 + 30 * zoom, 200}, 7 - 3 * zoom, zoom);
        display_fill_rect(0, 0, display_get_width(), display_get_height(), UNDERCOAT);
        welt->get_view()->display(true);

        const clip_rect_t view = display_clip_rect_get();
        int holes = 0;
        for (int y = view.y; y < view.yy; ++y) {
            for (int x = view.x; x < view.xx; ++x) {
                holes += display_get_pixel(x, y) == display_color_to_pixel(UNDERCOAT) ? 1 : 0;
            }
        }
        EXPECT_EQ(holes, 0) << "zoom " << zoom;
    }
    set_zoom_factor(DEFAULT_ZOOM_INDEX);
}

TEST_F(MapWindows, FactoryWindowLeadsToItsCustomerAndGoesWithTheFactory) {
    einstellungen_t settings = empty_map_settings(96, 96);
    settings.city_count = 1;
    settings.factory_chain_count = 1;
    new_flat_world(settings);
    const auto& factories = welt->get_factories();
    const auto supplier = std::find_if(factories.begin(), factories.end(),
                                       [](const fabrik_t* each) { return !each->get_consumers().empty(); });
    ASSERT_TRUE(supplier != factories.end());
    fabrik_t* const factory = *supplier;

    factory->zeige_info();
    draw_frame();
    click(in_window(20, 50));
    EXPECT_EQ(welt->get_view_position(), factory->get_consumers()[0]);

    welt->change_active_player(PLAYER_PUBLIC);
    // The factory's window is still open here and has to vanish with it, or the next frame would
    // reach for a deleted factory.
    build_with(TOOL_REMOVER, "", factory->get_pos());
    EXPECT_EQ(window_count(), 0);
    draw_frame();
}

TEST_F(MapWindows, JumpWindowGoesOnlyToSquaresOfTheMap) {
    // The order counts: 64 and -1 lie off the map and leave the view at 63,5, where the first case
    // put it. A missing second number is read as 0, and text that does not start with a number
    // gives 0,0.
    const std::pair<const char*, koord> cases[] = {
        {"63,5", {63, 5}}, {"64,5", {63, 5}}, {"-1,2", {63, 5}}, {"7", {7, 0}}, {"x,9", {0, 0}},
    };
    open_jump_window(welt);
    for (const auto& [text, expected] : cases) {
        click(in_window(98, 10));
        for (int i = 0; i < 8; ++i) {
            hit_key(SDLK_BACKSPACE);
        }
        type(text);
        hit_key(SDLK_RETURN);
        dispatch();
        EXPECT_EQ(welt->get_view_position(), expected) << text;
    }
}

TEST_F(MapWindows, MailboxLeadsToPlacesAndReopensMessages) {
    welt->get_news().clear();
    welt->get_news().post_message(message_t::NEWS_GENERAL, "off the map", {500, 500}, COLOR_BLACK);
    welt->get_news().post_message(message_t::NEWS_GENERAL, "here", {9, 11}, COLOR_BLACK);
    open_mailbox_window(welt);
    draw_frame();

    // The message posted last stands on top, and its square is on the map, so the view goes there.
    // The row 14 pixels lower opens as a window instead.
    click(in_window(6, 14 + 5));
    EXPECT_EQ(welt->get_view_position(), koord(9, 11));
    click(in_window(6, 14 + 19));
    EXPECT_STREQ(top_window()->get_title(), "Meldung");
    draw_frame();
}

TEST_F(MapWindows, HelpPagesStayInTheirFolderAndOpenOnce) {
    open_help_window("../../config/kervconf.tab");
    EXPECT_STREQ(top_window()->get_title(), "Error");
    // Two names with the same letters.
    for (const char* name : {"ab.txt", "ba.txt", "ab.txt", "keys.txt"}) {
        open_help_window(name);
    }
    // The error message, ab.txt, ba.txt and keys.txt make four, as the second ab.txt opens nothing
    // new. Telling pages apart without regard to the order of letters would leave three.
    EXPECT_EQ(window_count(), 4);
    EXPECT_STREQ(top_window()->get_title(), "Keyboard Help");
}

} // namespace
