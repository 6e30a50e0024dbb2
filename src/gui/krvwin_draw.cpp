// Draws what lies over the world view: menu bar, ticker, windows, tooltip and status bar.

#include <algorithm>

#include "construction/tools/krvmenu.h"
#include "display/krvgraph16.h"
#include "gui/status_bar.h"
#include "gui/ticker.h"
#include "gui/window_list.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

using namespace window_layer;

namespace {

// This stands in for the toolbar's height while toolbar_list is empty, and set_tooltip() uses it
// as a lower bound at any time.
constexpr int DEFAULT_MENU_HEIGHT = 32;
constexpr int TOOLTIP_DISTANCE = 16; // to the right of the pointer, and above it
constexpr int TOOLTIP_MARGIN = 7;

// An empty text means that there is no tooltip, whatever the position says.
struct tooltip_t {
    int x = 0;
    int y = 0;
    std::string text;
};

// Widgets fill this through set_tooltip() while they are drawn, and draw_tooltip() empties it once
// in each frame, so a tooltip lasts only as long as its widget keeps asking for it.
tooltip_t pending_tooltip;
// Unlike the pending tooltip this one stays until set_static_tooltip() replaces it, and it follows
// the pointer.
std::string static_tooltip;
bool ticker_shown = false;

tooltip_t beside_pointer(std::string_view text) {
    return {display_get_pointer_x() + TOOLTIP_DISTANCE, display_get_pointer_y() - TOOLTIP_DISTANCE, std::string(text)};
}

// Row i is i pixels wide and ends at the window's right edge, which gives a triangle: row 1 is a
// single pixel, row 11 covers eleven pixels just above the bottom edge.
void draw_resize_corner(koord corner) {
    constexpr int ROWS = 12;
    for (int i = 0; i < ROWS; ++i) {
        display_fill_rect_clip(corner.x - i, corner.y - ROWS + i, i, 1, i % 2 == 0 ? COLOR_HIGHLIGHT : COLOR_BLACK);
    }
}

void draw_window(window_entry_t& entry) {
    // A window may close itself inside draw(). The scope marks the entry as busy, so that the
    // references taken below stay valid until this function returns.
    const window_entry_t::busy_scope_t scope(entry);
    gui_fenster_t& gui = *entry.gui;
    const koord size = gui.get_windowsize();

    draw_title_bar(entry);
    // The frame lies one pixel outside the window on each side, hence the size plus 2. It marks
    // the top window only and shrinks to the title bar when that is rolled up.
    if (umgebung_t::window_frame_active && &gui == top_window()) {
        const color_t color = color_index(gui.get_title_color());
        const int height = entry.rolled_up ? TITLE_BAR_HEIGHT : size.y;
        display_bevel_box(entry.pos.x - 1, entry.pos.y - 1, size.x + 2, height + 2, color, color_index(color + 1));
    }
    if (!entry.rolled_up) {
        gui.draw(entry.pos, size);
        if (gui.get_resizemode() != resize_mode_t::FIXED) {
            draw_resize_corner(entry.pos + size);
        }
    }
}

// is_hit() expects coordinates relative to the window. A rolled-up window counts only where its
// title bar is, since nothing is drawn below that.
bool covers_pointer(const window_entry_t& entry) {
    const int x = display_get_pointer_x() - entry.pos.x;
    const int y = display_get_pointer_y() - entry.pos.y;
    return (!entry.rolled_up || y < TITLE_BAR_HEIGHT) && entry.gui->is_hit(x, y);
}

void draw_menu_bar() {
    const int width = display_get_width();
    const int height = main_menu_height();
    display_clip_rect_set(0, 0, width, height + 1);
    display_fill_rect_clip(0, 0, width, height, COLOR_BAR, false);
    if (gui_fenster_t* const menu = main_menu_window()) {
        // The negative y puts the palette's body at the top row of the screen. offer_to_menu_bar()
        // shifts events by the same amount, so both must change together.
        menu->draw({0, -TITLE_BAR_HEIGHT}, {width, height});
    }
}

void run_ticker() {
    // The state is taken before drawing because ticker_draw() may use up the last message. On that
    // change from running to empty the world is marked dirty, so that it repaints the strip that
    // the ticker leaves.
    const bool was_running = !ticker_is_empty();
    ticker_draw();
    ticker_shown = !ticker_is_empty();
    if (was_running && !ticker_shown && get_window_world() != nullptr) {
        get_window_world()->set_dirty();
    }
}

void draw_tooltip() {
    const tooltip_t tooltip = pending_tooltip.text.empty() ? beside_pointer(static_tooltip) : pending_tooltip;
    // This comes before the early return, so that a request does not linger while tooltips are
    // switched off.
    pending_tooltip.text.clear();
    if (!umgebung_t::show_tooltips || tooltip.text.empty()) {
        return;
    }
    const int width = display_text_width(tooltip.text) + TOOLTIP_MARGIN;
    // The box is pushed left to end within the visible width and down to stay clear of the menu
    // bar: with 800 visible pixels and a box 107 wide, x is at most 693.
    display_bevel_text_box(std::min(display_get_visible_width() - width, tooltip.x),
                           std::max(main_menu_height() + TOOLTIP_MARGIN, tooltip.y), width,
                           umgebung_t::tooltip_background_color, umgebung_t::tooltip_text_color, tooltip.text);
}

} // namespace

// Null without a world or without toolbars; the menu bar is then a plain strip and takes no
// events.
gui_fenster_t* window_layer::main_menu_window() {
    karte_t* const welt = get_window_world();
    if (welt == nullptr || werkzeug_t::toolbar_list.get_count() == 0) {
        return nullptr;
    }
    return &toolbar_t::main_menu().get_window(welt);
}

bool window_layer::is_ticker_shown() {
    return ticker_shown;
}

int main_menu_height() {
    return werkzeug_t::toolbar_list.get_count() == 0 ? DEFAULT_MENU_HEIGHT : toolbar_t::main_menu().get_icon_size().y;
}

void set_tooltip(int x, int y, std::string_view text) {
    pending_tooltip = {x, std::max(y, DEFAULT_MENU_HEIGHT + TOOLTIP_MARGIN), std::string(text)};
}

void set_tooltip_at_pointer(std::string_view text) {
    const tooltip_t tooltip = beside_pointer(text);
    set_tooltip(tooltip.x, tooltip.y, tooltip.text);
}

void set_static_tooltip(std::string_view text) {
    static_tooltip = text;
}

void draw_all_windows() {
    process_kill_list();
    // A window under the pointer hides the tooltips of all that lies below it, even when it has none of its own.
    tooltip_t chosen = std::exchange(pending_tooltip, {});
    // The list runs from the bottom window to the top one, so later windows paint over earlier
    // ones and the last tooltip chosen is that of the uppermost window concerned.
    for (const entry_ptr& entry : open_windows()) {
        if (entry->closing) {
            continue;
        }
        draw_window(*entry);
        // Whatever is pending here was set by this window alone, because the slot is emptied after
        // each one that counts. If the window merely covers the pointer, an empty tooltip replaces
        // the earlier choice.
        if (!pending_tooltip.text.empty() || covers_pointer(*entry)) {
            chosen = std::exchange(pending_tooltip, {});
        }
    }
    pending_tooltip = std::move(chosen);
}

void draw_window_layer(double cash) {
    const karte_t* const welt = get_window_world();
    const int width = display_get_width();
    const int height = display_get_height();

    // The menu bar is drawn under its own clip rectangle; the clip set afterwards starts below it
    // and keeps the ticker and windows off it.
    draw_menu_bar();
    if (take_full_redraw_request()) {
        display_mark_screen_dirty();
    }
    display_clip_rect_set(0, main_menu_height(), width, height);
    run_ticker();

    // The ticker moves its own pixels along, so nothing else may be drawn on it.
    display_set_height(height - (ticker_shown ? TICKER_HEIGHT : 0) - (welt != nullptr ? STATUS_BAR_HEIGHT : 0));
    display_clip_rect_set(0, main_menu_height(), width, height);
    draw_all_windows();
    count_down_timed_windows();
    draw_tooltip();
    // The full height has to be back before the status bar is drawn, as that lies in the strip
    // which was cut off for the windows.
    display_set_height(height);

    display_clip_rect_set(0, 0, width, height);
    if (welt != nullptr) {
        draw_status_bar(*welt, cash);
    }
}
