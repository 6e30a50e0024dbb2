/*
 * Lays out, draws and hit-tests the gadgets in a window's title bar. Drawing and hit-testing both
 * walk the same routine, which works out each gadget's position afresh from the window's place,
 * its size and the side chosen in umgebung_t. What is seen and what can be clicked therefore agree
 * without any stored layout. The pressed look of the close box comes from the entry's
 * close_pressed, which the event code sets and clears.
 */
#include <array>

#include "besch/skinverwaltung.h"
#include "display/krvgraph16.h"
#include "foundation/dataobj/translator.h"
#include "gui/window_list.h"
#include "world/umgebung.h"

namespace window_layer {

namespace {

constexpr int GADGET_SIZE = 16;

/// Calls `visit(gadget, x)` for each gadget that the window shows, starting at the window's edge.
template <class visitor_t>
void for_each_gadget(const window_entry_t& entry, visitor_t visit) {
    const gui_fenster_t& gui = *entry.gui;
    // The order here is the order on screen, counted from the edge inwards. A gadget that is not
    // shown leaves no gap.
    const std::array<std::pair<gadget_t, bool>, 5> gadgets = {{
        {gadget_t::CLOSE, true},
        {gadget_t::MIN_SIZE, gui.has_min_size_gadget()},
        {gadget_t::HELP, gui.get_help_file() != nullptr},
        {gadget_t::PREVIOUS, gui.has_prev_gadget()},
        {gadget_t::NEXT, gui.has_next_gadget()},
    }};

    const bool from_right = umgebung_t::window_buttons_right;
    // With buttons on the right, a window at x 100 that is 200 wide has its first gadget at 280
    // and the next at 264.
    int x = entry.pos.x + (from_right ? gui.get_windowsize().x - GADGET_SIZE - 4 : 0);
    for (const auto& [gadget, shown] : gadgets) {
        if (shown) {
            visit(gadget, x);
            x += from_right ? -GADGET_SIZE : GADGET_SIZE;
        }
    }
}

void draw_gadget(gadget_t gadget, int x, int y, color_t light, bool pressed) {
    display_vline_clip(x, y, GADGET_SIZE, light);
    display_vline_clip(x + GADGET_SIZE - 1, y + 1, GADGET_SIZE - 2, COLOR_BLACK);
    display_vline_clip(x + GADGET_SIZE, y + 1, GADGET_SIZE - 2, light);
    if (pressed) {
        display_fill_rect_clip(x + 1, y + 1, GADGET_SIZE - 2, GADGET_SIZE - 2, light);
    }
    // The enumerator's value is the image's index in the skin, so reordering gadget_t changes the
    // pictures.
    display_gui_image(skin_image(skinverwaltung_t::window_skin, to_underlying(gadget)), x, y);
}

} // namespace

// Only the column is tested; the caller must know already that the pointer is on the title bar.
// Between and beside the gadgets the result is NONE, which is where a window can be dragged or
// rolled up.
gadget_t gadget_at(const window_entry_t& entry, int screen_x) {
    gadget_t found = gadget_t::NONE;
    for_each_gadget(entry, [&](gadget_t gadget, int x) {
        if (screen_x >= x && screen_x < x + GADGET_SIZE) {
            found = gadget;
        }
    });
    return found;
}

void draw_title_bar(const window_entry_t& entry) {
    const auto [x, y] = entry.pos;
    const int width = entry.gui->get_windowsize().x;
    const color_t color = color_index(entry.gui->get_title_color());
    const color_t light = color_index(color + 1);

    const clip_scope_t clip(x, y, width, TITLE_BAR_HEIGHT);
    display_fill_rect_clip(x, y, width, 1, light);
    display_fill_rect_clip(x, y + 1, width, TITLE_BAR_HEIGHT - 2, color);
    display_fill_rect_clip(x, y + TITLE_BAR_HEIGHT - 1, width, 1, COLOR_BLACK);
    display_vline_clip(x + width - 1, y, TITLE_BAR_HEIGHT - 1, COLOR_BLACK);

    int text_x = x + 4;
    for_each_gadget(entry, [&](gadget_t gadget, int gadget_x) {
        draw_gadget(gadget, gadget_x, entry.pos.y, light, gadget == gadget_t::CLOSE && entry.close_pressed);
        // Gadgets on the left push the title along by 16 pixels each; with gadgets on the right it
        // stays 4 pixels from the left edge.
        text_x += umgebung_t::window_buttons_right ? 0 : GADGET_SIZE;
    });
    display_text_clip(text_x, y + (TITLE_BAR_HEIGHT - display_font_height()) / 2,
                      translator::translate(entry.gui->get_title()), COLOR_WHITE);
}

} // namespace window_layer
