/*
 * Checks that removing objects marks the whole area they covered for redrawing. The test sets up
 * several kinds of object, then compares the view before and after each square is cleared. A pixel
 * that changed in a tile not marked dirty counts as a ghost.
 */
#include "besch/roadsign_besch.h"
#include "construction/bauer/hausbauer.h"
#include "display/krvgraph16.h"
#include "gui/krvview.h"
#include "map/dings/baum.h"
#include "map/dings/gebaeude.h"
#include "map/dings/leitung.h"
#include "map/dings/signal.h"
#include "map/dings/wayobj.h"
#include "map/map_fixture.h"

namespace {

/// Only the tiles marked dirty reach the screen, so whatever changes elsewhere stays behind as a ghost.
class Redrawing : public MapTest {
protected:
    // Returns the pixels row by row, so pixel (x, y) has the index y * width + x.
    std::vector<PIXVAL> draw_view() const {
        welt->get_view()->display(false);
        std::vector<PIXVAL> pixels;
        for (int y = 0; y < display_get_height(); ++y) {
            for (int x = 0; x < display_get_width(); ++x) {
                pixels.push_back(display_get_pixel(x, y));
            }
        }
        return pixels;
    }

    void expect_clean_removal(koord square) const {
        constexpr int TILE = 16;
        // Draws and flushes a few frames first, so that marks left by the setup do not hide a
        // missing one.
        for (int frame = 0; frame < 3; ++frame) {
            draw_view();
            display_flush_dirty_tiles();
        }
        const std::vector<PIXVAL> before = draw_view();
        surface(square)->delete_all_objects(nullptr);
        const std::vector<PIXVAL> after = draw_view();

        int ghosts = 0;
        for (int i = 0; i < std::ssize(after); ++i) {
            const int width = display_get_width();
            // Turns the index back into a tile: with a width of 640, index 1300 is pixel (20, 2)
            // in tile (1, 0).
            ghosts += before[i] != after[i] && !is_tile_dirty(i % width / TILE, i / width / TILE);
        }
        // Without a visible change the ghost count would be 0 for no good reason.
        EXPECT_NE(before, after) << square.to_text();
        EXPECT_EQ(ghosts, 0) << square.to_text();
    }
};

TEST_F(Redrawing, RemovedObjectsLeaveNothingOnTheScreen) {
    put(new baum_t(welt, on_surface({30, 27}), baum_t::find_besch("Oak")));
    put(new gebaeude_t(welt, on_surface({33, 33}), nullptr, hausbauer_t::find_tile("Office Tower 1", 0)))->age_by();
    put(new leitung_t(welt, on_surface({27, 30}), player()));
    lay({30, 30}, "Light Track", RIBI_EAST_WEST);
    put(new signal_t(welt, player(), on_surface({30, 30}), RIBI_EAST_WEST, roadsign_t::get_default_signal()));
    wayobj_t::extend_wayobj(welt, on_surface({30, 30}), player(), RIBI_EAST_WEST, wayobj_t::default_catenary);
    run_for(6s);
    welt->set_view_position(on_surface({30, 30}));

    for (const koord square : {koord(30, 27), koord(33, 33), koord(27, 30), koord(30, 30)}) {
        expect_clean_removal(square);
    }
}

} // namespace
