/*
 * Draws a header with a row of tabs and the active tab's page below it. Events below the header go
 * to that page alone, while a left press on a tab makes it active and reports its index. Every
 * page has the same size, the panel's less the header. Drawing and hit tests add up the same tab
 * widths from the left, so they must share the starting gap.
 */
#include "gui/widgets/gui_tab_panel.h"

#include "besch/skin_besch.h"
#include "display/krvgraph16.h"
#include "gui/krvwin.h"

namespace {

constexpr int PADDING = 4; // before the first tab, and on both sides of each title
constexpr int IMAGE_TAB_WIDTH = 20;
constexpr int BASE_LINE = gui_tab_panel_t::HEADER_HEIGHT - 1;

} // namespace

int gui_tab_panel_t::tab::width() const {
    return (shows_image ? IMAGE_TAB_WIDTH : display_text_width(title)) + 2 * PADDING;
}

void gui_tab_panel_t::tab::draw(int x, int y, bool active) const {
    const int w = width();
    // The active tab rises one pixel higher and has no line beneath it, so it looks joined to its
    // page.
    const int top = active ? 3 : 4;
    display_fill_rect_clip(x + 1, y + top, w - 3, 1, COLOR_HIGHLIGHT);
    if (!active) {
        display_fill_rect_clip(x, y + BASE_LINE, w, 1, COLOR_HIGHLIGHT);
    }
    display_vline_clip(x, y + top + 1, BASE_LINE - top - 1, COLOR_HIGHLIGHT);
    display_vline_clip(x + w - 1, y + top + 1, BASE_LINE - top - 1, COLOR_SHADOW);

    if (!shows_image) {
        display_text_clip(x + PADDING, y + 7, title, active ? COLOR_TEXT : COLOR_WHITE);
        return;
    }
    const image_rect_t rect = display_get_base_image_offset(image);
    // The picture may begin inside its image, so that inner offset is taken off again. With x 0, w
    // 28, rect.w 16 and rect.x 2 the image goes to 4, and its visible part to 6.
    const int image_x = x + w / 2 - rect.w / 2 - rect.x;
    const int image_y = y + 10 - rect.h / 2 - rect.y;
    if (active) {
        display_gui_image(image, image_x, image_y);
    } else {
        display_image_blended(image, image_x, image_y, BLEND_50, true);
    }
}

void gui_tab_panel_t::add_tab(gui_komponente_t* component, const std::string& title, const skin_besch_t* skin,
                              const std::string& tooltip) {
    tabs.push_back({component, title, skin != nullptr, skin_image(skin), tooltip});
    component->set_size(page_size());
}

gui_komponente_t* gui_tab_panel_t::get_active_tab() const {
    // The index can be set from outside without a check; one that fits no tab gives no page.
    return active_tab >= 0 && active_tab < get_count() ? tabs[active_tab].component : nullptr;
}

koord gui_tab_panel_t::page_size() const {
    return get_size() - koord(0, HEADER_HEIGHT);
}

void gui_tab_panel_t::set_size(koord size) {
    gui_komponente_t::set_size(size);
    for (const tab& each : tabs) {
        each.component->set_size(page_size());
    }
}

int gui_tab_panel_t::tab_at(int x) const {
    int start = PADDING;
    for (int i = 0; i < get_count(); ++i) {
        const int end = start + tabs[i].width();
        // Both edges are excluded: a first tab 48 wide answers from 5 to 51, and the pixel at 52
        // belongs to no tab.
        if (x > start && x < end) {
            return i;
        }
        start = end;
    }
    return -1;
}

void gui_tab_panel_t::infowin_event(const ui_event_t* ev) {
    // Either position below the header is enough to send the event to the page, where y 30 arrives
    // as 12.
    if (ev->my > BASE_LINE || ev->cy > BASE_LINE) {
        if (gui_komponente_t* const page = get_active_tab()) {
            page->deliver(ev->relative_to({0, HEADER_HEIGHT}));
        }
    } else if (ev->is_left_press() && ev->my > 0 && ev->my < BASE_LINE && tab_at(ev->mx) >= 0) {
        active_tab = tab_at(ev->mx);
        call_listeners(active_tab);
    }
}

void gui_tab_panel_t::draw(koord offset) {
    const koord at = offset + get_pos();
    display_fill_rect_clip(at.x, at.y + BASE_LINE, PADDING, 1, COLOR_WHITE);
    int x = at.x + PADDING;
    for (int i = 0; i < get_count(); ++i) {
        tabs[i].draw(x, at.y, i == active_tab);
        x += tabs[i].width();
    }
    display_fill_rect_clip(x, at.y + BASE_LINE, at.x + get_size().x - x, 1, COLOR_HIGHLIGHT);
    if (gui_komponente_t* const page = get_active_tab()) {
        page->draw(at + koord(0, HEADER_HEIGHT));
    }

    const int pointer_y = display_get_pointer_y() - at.y;
    const int pointed_tab = tab_at(display_get_pointer_x() - at.x);
    // tab_at looks only at x, so the height is checked here, and its -1 must be ruled out before
    // the index is used.
    if (pointer_y > 0 && pointer_y <= BASE_LINE && pointed_tab >= 0 && !tabs[pointed_tab].tooltip.empty()) {
        set_tooltip_at_pointer(tabs[pointed_tab].tooltip);
    }
}
