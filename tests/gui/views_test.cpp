/*
 * Draws the main view and a small world view on a screen of fixed size and judges them by the
 * pixels read back: gaps in the ground, the edges of letters, brightness by day and night, and the
 * place of a moving vehicle. Screen size, zoom and underground mode are global, so they are set
 * back after use, the zoom in the test and the others in the destructor.
 */
#include "display/krvgraph16.h"
#include "economy/player/spieler.h"
#include "foundation/utils/random.h"
#include "gui/widgets/world_view.h"
#include "map/boden/grund.h"
#include "map/view_point.h"
#include "support/game_test.h"
#include "support/traffic.h"
#include "world/umgebung.h"

namespace {

/// The main view, on a screen of 640 x 480 pixels, and the small views of windows.
class Views : public FlatWorld {
protected:
    Views() {
        display_resize(640, 480);
        welt->set_view_position({SIZE / 2, SIZE / 2}, FLAT_HEIGHT);
    }

    ~Views() override {
        // Done here and not in the tests, so that an assertion that ends a test early cannot leave
        // the next one underground.
        grund_t::set_underground_mode(grund_t::underground_mode_t::NORMAL, 0);
        display_resize(usual_screen.x, usual_screen.y);
    }

    static PIXVAL drawn_grass() {
        draw_frame();
        return display_get_pixel(200, 200);
    }

private:
    // Initialised before the constructor body changes the size, so it holds the size to return to.
    const koord usual_screen{display_get_width(), display_get_height()};
};

TEST_F(Views, MainViewCoversTheScreenAtEveryZoomAndLeavesChanceAlone) {
    constexpr color_t UNPAINTED = 237;
    const uint32_t random_state = get_random_seed();
    draw_frame();
    EXPECT_EQ(welt->get_view_centre_offset(), koord(-12, -2));

    set_zoom_factor(0);
    // Each zoom is checked before stepping on, so the first and the last are covered as well; the
    // loop ends when no further step is possible.
    do {
        display_fill_rect(0, 0, 640, 480, UNPAINTED);
        draw_frame();
        int holes = 0;
        for (int y = 0; y < 440; ++y) {
            for (int x = 0; x < 640; ++x) {
                holes += display_get_pixel(x, y) == display_color_to_pixel(UNPAINTED) ? 1 : 0;
            }
        }
        EXPECT_EQ(holes, 0) << "squares " << display_get_raster_width() << " wide";
    } while (display_zoom_out());
    set_zoom_factor(DEFAULT_ZOOM_INDEX);
    EXPECT_EQ(get_random_seed(), random_state);
}

TEST_F(Views, MoneyTextKeepsItsLettersWholeWhileItRisesThroughTheNameOfItsStop) {
    constexpr int FRAME_MS = 40;
    constexpr int REACH = 80; // the text and the name box lie within this many pixels of the square
    const koord square(SIZE / 2, SIZE / 2);
    const auto let_texts_fade = [&](const std::function<void()>& each_frame) {
        for (int frame = 0; frame < 100 && !player()->get_money_texts().empty(); ++frame) {
            each_frame();
            welt->sync_step(FRAME_MS, true, true);
        }
    };
    build_road(square - koord(3, 0), square + koord(3, 0));
    // The road cost money too. Its texts have to fade first, so that just the one of the stop is
    // left.
    let_texts_fade([] {});
    build_stop(square);
    ASSERT_EQ(player()->get_money_texts().size(), 1U);

    const auto [x, y] = main_view_point(*welt, welt->top_ground_at(square)->get_pos(), display_get_raster_width());
    const auto picture = [&] {
        draw_frame();
        std::vector<PIXVAL> pixels;
        for (int row = y - REACH; row < y + REACH; ++row) {
            for (int column = x - REACH; column < x + REACH; ++column) {
                pixels.push_back(display_get_pixel(column, row));
            }
        }
        return pixels;
    };
    std::vector<std::vector<PIXVAL>> rising;
    let_texts_fade([&] { rising.push_back(picture()); });
    // The same detail once the text is gone: a pixel that has the letters' colour only in the
    // other picture belongs to the text.
    const std::vector<PIXVAL> without = picture();

    // Each letter stands out from whatever it passes over: it borders only on itself and black.
    const PIXVAL letter = display_color_to_pixel(player()->get_color_1() + 3); // the shade of money texts
    const PIXVAL black = display_color_to_pixel(COLOR_BLACK);
    const int width = 2 * REACH;
    const auto has_loose_edges = [&](const std::vector<PIXVAL>& with) {
        // The picture is one row of pixels after another, 160 to a row, so the neighbours of a
        // pixel are 1 and 160 places away. Starting at 161 and stopping equally far from the end
        // keeps all four inside the vector.
        for (int i = width + 1; i < std::ssize(with) - width - 1; ++i) {
            if (with[i] == letter && without[i] != letter) {
                for (const int next : {i - 1, i + 1, i - width, i + width}) {
                    if (with[next] != letter && with[next] != black) {
                        return true;
                    }
                }
            }
        }
        return false;
    };
    // Without this, a text that never showed would pass, since no frames means no loose edges
    // either.
    EXPECT_GT(rising.size(), 30U);
    EXPECT_EQ(std::ranges::count_if(rising, has_loose_edges), 0);
}

TEST_F(Views, NightFollowsTheClockButNotUnderground) {
    const PIXVAL by_day = drawn_grass();
    umgebung_t::show_month = 1; // a month is one day
    umgebung_t::day_night_cycle = true;
    EXPECT_LT(drawn_grass(), by_day);

    grund_t::set_underground_mode(grund_t::underground_mode_t::SLICED, FLAT_HEIGHT);
    welt->recalc_all_images();
    EXPECT_EQ(drawn_grass(), by_day);

    grund_t::set_underground_mode(grund_t::underground_mode_t::NORMAL, 0);
    welt->recalc_all_images();
    // Half a month is half a day here, which takes the clock from midnight to noon, when the grass
    // has its plain daytime shade.
    welt->sync_step(welt->get_month_length_ticks() / 2, true, false);
    EXPECT_EQ(drawn_grass(), by_day);
}

TEST_F(Views, SmallViewKeepsAMovingVehicleInPlace) {
    const convoihandle_t bus = build_service(waytype_t::ROAD, 20).start();
    world_view_t view(bus->front());
    const auto pixels_in_company_colour = [&] {
        draw_frame();
        view.draw({100, 100});
        std::vector<koord> places;
        for (int y = 100; y < 100 + view.get_size().y; ++y) {
            for (int x = 100; x < 100 + view.get_size().x; ++x) {
                if (display_get_pixel(x, y) == display_color_to_pixel(player()->get_middle_color())) {
                    places.emplace_back(x, y);
                }
            }
        }
        return places;
    };

    ASSERT_TRUE(run_until([&] { return bus->get_pos().x == 25; }, 300s));
    const std::vector<koord> first = pixels_in_company_colour();
    EXPECT_FALSE(first.empty());
    for (int i = 0; i < 10; ++i) {
        // The view follows the bus, so while the ground slides by, the company colour must stay on
        // exactly the same pixels after each step.
        run_for(200ms);
        EXPECT_EQ(pixels_in_company_colour(), first) << "at " << bus->get_pos().to_text();
    }
}

} // namespace
