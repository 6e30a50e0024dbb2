/*
 * Provides the common body of windows: background, borders, a minimum size and the forwarding of
 * events to the contained elements. A size change marks the old area for redrawing at once and
 * sets a flag, by which the next draw marks the new area.
 */
#include "gui/gui_frame.h"

#include <algorithm>

#include "besch/skinverwaltung.h"
#include "display/krvgraph16.h"
#include "economy/player/spieler.h"
#include "gui/krvwin.h"

namespace {

void draw_background(int x, int y, int w, int h) {
    constexpr int TILE_SIZE = 64;

    const image_id_t tile = skin_image(skinverwaltung_t::window_skin);
    if (tile == NO_IMAGE) {
        display_fill_rect_clip(x, y, w, h, COLOR_WINDOW);
        return;
    }
    // The last tiles may reach beyond the area unless its size is a multiple of 64; the clip cuts
    // them off.
    const clip_scope_t clip(x, y, w, h);
    for (int down = 0; down < h; down += TILE_SIZE) {
        for (int across = 0; across < w; across += TILE_SIZE) {
            display_gui_image(tile, x + across, y + down);
        }
    }
}

koord at_least(koord size, koord minimum) {
    return {std::max(size.x, minimum.x), std::max(size.y, minimum.y)};
}

} // namespace

gui_frame_t::gui_frame_t(std::string name, const spieler_t* owner) : name(std::move(name)), owner(owner) {
    container.set_pos({0, TITLE_BAR_HEIGHT});
}

flagged_color_t gui_frame_t::get_title_color() const {
    return owner != nullptr ? PLAYER_COLOR_FLAG + owner->get_color_1() + 1 : COLOR_TITLE_BAR;
}

void gui_frame_t::set_windowsize(koord new_size) {
    if (new_size == windowsize) {
        return;
    }
    const koord pos(window_pos_x(this), window_pos_y(this));
    // Must come before the size changes, or a shrinking window would leave its old edges unmarked.
    display_mark_rect_dirty(pos.x, pos.y, pos.x + windowsize.x, pos.y + windowsize.y);
    windowsize = at_least(new_size, min_windowsize);
    dirty = true;
}

int gui_frame_t::max_automatic_height() {
    constexpr int SCREEN_MARGIN = 64;
    return display_get_height() - SCREEN_MARGIN;
}

void gui_frame_t::resize(koord delta) {
    // Kept unclamped to tell which axis hit the minimum. At width 120, minimum 100 and a delta of
    // -30, 90 is wanted, the width becomes 100 and the drag start gets 0 for x.
    const koord wanted = windowsize + delta;
    set_windowsize(at_least(wanted, min_windowsize));
    // The next drag event is to measure from the new corner.
    change_drag_start(wanted.x < min_windowsize.x ? 0 : delta.x, wanted.y < min_windowsize.y ? 0 : delta.y);
}

void gui_frame_t::infowin_event(const ui_event_t* ev) {
    if (ev->kind == EV_RESIZE) {
        resize({ev->mx - ev->cx, ev->my - ev->cy});
    } else if (ev->kind == EV_MIN_SIZE) {
        set_windowsize(min_windowsize);
        resize({0, 0});
    } else {
        // Adds to the flag, so an event of another kind does not cancel a redraw that is still
        // due.
        dirty |= ev->kind == EV_WINDOW;
        container.deliver(*ev);
    }
}

void gui_frame_t::draw(koord pos, koord size) {
    if (std::exchange(dirty, false)) {
        display_mark_rect_dirty(pos.x, pos.y, pos.x + size.x, pos.y + size.y);
    }
    const int top = pos.y + TITLE_BAR_HEIGHT;
    const int height = size.y - TITLE_BAR_HEIGHT;
    // One column on each side is left to the border lines.
    draw_background(pos.x + 1, top, size.x - 2, height);
    display_vline(pos.x, top, height, COLOR_HIGHLIGHT);
    display_vline(pos.x + size.x - 1, top, height, COLOR_SHADOW);
    display_fill_rect(pos.x, pos.y + size.y - 1, size.x, 1, COLOR_SHADOW);
    container.draw(pos);
}
