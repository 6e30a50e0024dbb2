#include "display/krvgraph16.h"
#include "foundation/utils/random.h"
#include "gui/widgets/world_view.h"
#include "map/boden/grund.h"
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
        grund_t::set_underground_mode(grund_t::underground_mode_t::NORMAL, 0);
        display_resize(usual_screen.x, usual_screen.y);
    }

    static PIXVAL drawn_grass() {
        draw_frame();
        return display_get_pixel(200, 200);
    }

private:
    const koord usual_screen{display_get_width(), display_get_height()};
};

TEST_F(Views, MainViewCoversTheScreenAtEveryZoomAndLeavesChanceAlone) {
    constexpr color_t UNPAINTED = 237;
    const uint32_t random_state = get_random_seed();
    draw_frame();
    EXPECT_EQ(welt->get_view_centre_offset(), koord(-12, -2));

    set_zoom_factor(0);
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
        run_for(200ms);
        EXPECT_EQ(pixels_in_company_colour(), first) << "at " << bus->get_pos().to_text();
    }
}

} // namespace
