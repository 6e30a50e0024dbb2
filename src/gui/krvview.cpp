/*
 * Draws one frame of the isometric map. The view sets the clip rectangle and the night level
 * first, because the painter copies the clip rectangle when it is built. The ground pass then has
 * to run before the others: it collects the squares in and near the visible area with their screen
 * positions, and the object and overlay passes walk that shared list in the same order from back
 * to front. The cursor and the players' money texts go on top.
 */
#include "gui/krvview.h"

#include <array>
#include <vector>

#include "besch/grund_besch.h"
#include "display/krvgraph16.h"
#include "economy/player/spieler.h"
#include "foundation/utils/log.h"
#include "foundation/utils/random.h"
#include "gui/krvwin.h"
#include "gui/ticker.h"
#include "gui/time_of_day.h"
#include "map/dings/zeiger.h"
#include "map/view_point.h"

namespace {

/// Each height level shifts a square by one row, so squares this many rows off the screen may still reach into it.
constexpr int HEIGHT_REACH_ROWS = 64;

// clang-format off
constexpr std::array<int8_t, 48> NIGHT_LEVEL_OF_HALF_HOUR = {
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 1, 2, 3, 4, 4, 4, 4, 4, 4,
};
// clang-format on

bool is_underground_view() {
    return grund_t::underground_mode != grund_t::underground_mode_t::NORMAL;
}

int night_level(const karte_t& welt) {
    if (is_underground_view()) {
        return 0;
    }
    if (!umgebung_t::day_night_cycle) {
        return umgebung_t::darkness_level;
    }
    // The table has two entries per hour: 19:45 gives 2 * 19 + 45 / 30 = 39, where it holds 1. The
    // darkness setting is added on top.
    const time_of_day_t time = time_of_day_t::of(welt);
    return NIGHT_LEVEL_OF_HALF_HOUR[2 * time.hour + time.minute / 30] + umgebung_t::darkness_level;
}

struct placed_square_t {
    const planquadrat_t* square;
    int x;
    int y;
};

/// Draws one frame of the map: all grounds, then all objects, then all overlays, each from the back to the front.
class frame_painter_t {
public:
    // Puts the view position in the middle of the screen. With a raster of 64 on 1280 by 768
    // pixels, across is 10 and down is 12, so the offset is {-22, -2}. The view position then lies
    // 22 and 2 squares from the origin, at x = (22 - 2) * 32 = 640 and y = (22 + 2) * 16 = 384.
    frame_painter_t(karte_t& welt, bool force, std::vector<placed_square_t>& squares)
        : welt(welt), force(force), squares(squares) {
        const int across = width / (2 * raster);
        const int down = display_get_height() / raster;
        welt.set_view_centre_offset({-(down + across), across - down});
        origin = welt.get_view_position() + welt.get_view_centre_offset();
    }

    void draw_grounds() {
        squares.clear();
        // Rows lie a quarter of the raster apart: 768 pixels at a raster of 64 take 48 rows.
        const int rows = display_get_height() * 4 / raster;
        for (int row = -HEIGHT_REACH_ROWS; row < rows + HEIGHT_REACH_ROWS; ++row) {
            draw_row_of_grounds(row);
        }
    }

    void draw_objects() const {
        const bool all_underground = grund_t::underground_mode == grund_t::underground_mode_t::ALL;
        const int slice = grund_t::underground_level;
        for (const auto& [square, x, y] : squares) {
            const grund_t& ground = *square->get_karten_boden();
            const int height = ground.get_height();
            if (all_underground) {
                square->display_objects(x, y, raster, true, ground.is_water() ? height : slice,
                                        ground.is_tunnel() ? height : height - 1);
            } else {
                square->display_objects(x, y, raster, true, std::min(height, slice), slice);
            }
        }
    }

    void draw_overlays() const {
        for (const auto& [square, x, y] : squares) {
            // The list also holds squares kept just for tall objects; the limit here is the one
            // used for grounds.
            if (y - raster < clip.yy) {
                square->display_overlay(x, y);
            }
        }
    }

    // Uses the same projection as the rows of grounds, with column = x - y and row = x + y. If
    // width / raster is odd, the rows are numbered one higher, which the & 1 adds here. The two
    // must change together, or the cursor drifts off its square.
    void draw_cursor(zeiger_t& cursor) const {
        const koord3d pos = cursor.get_pos();
        const koord distance = pos.get_2d() - origin;
        const int x = (distance.x - distance.y) * (raster / 2) + welt.get_view_x_offset();
        const int y =
            (distance.x + distance.y + ((width / raster) & 1)) * (raster / 4) - lift(pos.z) + welt.get_view_y_offset();

        const grund_t* const ground = welt.ground_at(pos);
        if (cursor.get_yoff() == zeiger_t::SQUARE_YOFF && ground != nullptr && ground->is_visible()) {
            display_image_blended(outline_of(*ground), x, y,
                                  umgebung_t::cursor_overlay_color | BLEND_OUTLINE | BLEND_25, true);
        }
        // Offsets are in 64ths of the raster: at a raster of 32, an offset of 16 moves the cursor
        // 8 pixels.
        cursor.display(x + cursor.get_xoff() * raster / 64, y + cursor.get_yoff() * raster / 64);
        cursor.clear_flag(ding_t::DIRTY);
    }

private:
    static image_id_t outline_of(const grund_t& ground) {
        if (ground.get_image() != NO_IMAGE) {
            return ground.get_image();
        }
        return ground.has_ways() ? ground.object_at(0)->get_image()
                                 : grund_besch_t::get_ground_image(ground.get_height(), SLOPE_FLAT);
    }

    int lift(int height) const { return levels_to_pixels(height, raster); }

    /// The squares of a row lie two half-width columns apart, and neighbouring rows are offset by one column.
    void draw_row_of_grounds(int row) {
        const int half = raster / 2;
        const int base_y = row * (raster / 4) + welt.get_view_y_offset();
        const int leftmost = (-raster - welt.get_view_x_offset()) / half - 1;
        // Row plus column must have the parity of width / raster. For a raster of 64, a width of
        // 1280 and no offset, leftmost is -3; row 0 starts at column -4 and row 1 at -3, and both
        // go on in steps of two.
        for (int column = leftmost - ((leftmost + row + width / raster) & 1);; column += 2) {
            const int x = column * half + welt.get_view_x_offset();
            if (x >= width) {
                break;
            }
            if (x + raster > 0) {
                // The shifts round down for negative sums too, where a division would round
                // towards zero and could name one square twice.
                draw_ground(welt.tile_at(((row + column) >> 1) + origin.x, ((row - column) >> 1) + origin.y), x,
                            base_y);
            }
        }
    }

    void draw_ground(const planquadrat_t* square, int x, int base_y) {
        const grund_t* const ground = square != nullptr ? square->get_karten_boden() : nullptr;
        if (ground == nullptr) {
            display_image(outside_image, x, base_y - lift(welt.get_water_level()), force);
            return;
        }
        const int y = base_y - lift(ground->get_disp_height());
        // Objects may be tall, so they are drawn from one square further down than grounds.
        if (y + raster > clip.y && y - 2 * raster < clip.yy) {
            // With clip.yy at 700 and a raster of 64, squares are kept up to y = 827 and their
            // grounds drawn up to y = 763.
            squares.push_back({square, x, y});
            if (y - raster < clip.yy) {
                square->display_ground(x, y);
            }
        }
    }

    karte_t& welt;
    const bool force;
    std::vector<placed_square_t>& squares;
    const int raster = display_get_raster_width();
    const int width = display_get_width();
    const clip_rect_t clip = display_clip_rect_get();
    const image_id_t outside_image =
        grund_besch_t::ausserhalb != nullptr ? grund_besch_t::ausserhalb->get_image_nr(0) : NO_IMAGE;
    koord origin; // the square at the top left of the screen
};

} // namespace

void map_view_t::display(bool force) {
    // Kept between frames for the sake of its memory.
    static std::vector<placed_square_t> visible_squares;

    const uint32_t random_state = get_random_seed();
    force = force || welt->is_dirty();
    // Cleared before drawing, so that a request made while the frame is drawn stays for the next
    // one.
    welt->set_dirty(false);

    const int top = main_menu_height();
    const int bottom = display_get_height() - STATUS_BAR_HEIGHT - (ticker_is_empty() ? 0 : TICKER_HEIGHT);
    display_clip_rect_set(0, top, display_get_width(), bottom - top);
    display_set_night_level(night_level(*welt));
    if (is_underground_view()) {
        display_fill_rect_clip(0, top, display_get_width(), bottom - top, COLOR_BLACK, force);
    }

    frame_painter_t painter(*welt, force, visible_squares);
    painter.draw_grounds();
    painter.draw_objects();
    painter.draw_overlays();
    if (zeiger_t* const cursor = welt->get_cursor()) {
        painter.draw_cursor(*cursor);
    }
    for (int slot = 0; slot < PLAYER_SLOTS; ++slot) {
        if (spieler_t* const player = welt->get_player(slot)) {
            player->draw_money_texts();
        }
    }

    // Machines draw different numbers of frames, so drawing must leave the game's chance alone.
    if (random_state != get_random_seed()) {
        dbg->error("map_view_t::display()", "assertion failed: rs == get_random_seed()");
    }
    if (force) {
        display_mark_screen_dirty();
    }
}
