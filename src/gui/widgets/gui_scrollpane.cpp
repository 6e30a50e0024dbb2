/*
 * Shows one component through a window of limited size, shifted by the offsets of two bars at the
 * bottom and right edges. Both bars take their ranges from the component's size as last seen,
 * which drawing compares with the present one. Notices reach the component unshifted.
 */
#include "gui/widgets/gui_scrollpane.h"

#include "display/krvgraph16.h"

namespace {

constexpr int BAR_WIDTH = 11;
constexpr int CORNER_SIZE = 12;

} // namespace

void gui_scrollpane_t::set_size(koord size) {
    gui_komponente_t::set_size(size);
    recalc_sliders();
}

koord gui_scrollpane_t::get_client_size() const {
    return get_size() - koord(show_scroll_y ? CORNER_SIZE : 0, show_scroll_x ? BAR_WIDTH : 0);
}

void gui_scrollpane_t::recalc_sliders() {
    const auto [w, h] = get_size();
    old_komp_size = komp->get_size();

    scroll_x.set_pos({0, h - BAR_WIDTH});
    scroll_x.set_size({w - CORNER_SIZE, BAR_WIDTH});
    scroll_x.set_knob(w - CORNER_SIZE, old_komp_size.x);

    // The bar stops short of the corner if the other bar or a resize handle needs it: a pane 100
    // high leaves 88.
    const int height = show_scroll_x || size_corner ? h - CORNER_SIZE : h;
    scroll_y.set_pos({w - BAR_WIDTH, 0});
    scroll_y.set_size({BAR_WIDTH, height});
    scroll_y.set_knob(height, old_komp_size.y);
}

void gui_scrollpane_t::set_scroll_position(int x, int y) {
    recalc_sliders();
    scroll_x.set_knob_offset(x);
    scroll_y.set_knob_offset(y);
}

void gui_scrollpane_t::infowin_event(const ui_event_t* ev) {
    if (ev->is_notice()) {
        komp->infowin_event(ev);
    } else if (show_scroll_y && (scroll_y.is_hit(ev->cx, ev->cy) || ev->is_wheel())) {
        scroll_y.deliver(*ev);
    } else if (show_scroll_x && scroll_x.is_hit(ev->cx, ev->cy)) {
        scroll_x.deliver(*ev);
    } else {
        // With a vertical offset of 30, a click at y 10 reaches the component as y 40.
        komp->deliver(ev->relative_to({-get_scroll_x(), -get_scroll_y()}));
    }
}

void gui_scrollpane_t::draw(koord offset) {
    const koord at = offset + get_pos();
    {
        const clip_scope_t clip(at.x, at.y, get_client_size().x, get_client_size().y);
        komp->draw(at - koord(get_scroll_x(), get_scroll_y()));
    }
    // Drawing can change the component's size, so the bars are fitted afterwards and before they
    // are drawn.
    if (komp->get_size() != old_komp_size) {
        recalc_sliders();
    }
    if (show_scroll_x) {
        scroll_x.draw(at);
    }
    if (show_scroll_y) {
        scroll_y.draw(at);
    }
}
