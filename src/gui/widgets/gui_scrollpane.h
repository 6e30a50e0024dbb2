#pragma once

#include "gui/widgets/gui_scrollbar.h"

/// Shows a part of one larger component, which it does not own, and scrolls it with two bars.
class gui_scrollpane_t : public gui_komponente_t {
public:
    explicit gui_scrollpane_t(gui_komponente_t* komp) : komp(komp) {}

    void set_size(koord size) override;
    /// The size less the bars that are shown.
    koord get_client_size() const;

    void set_scroll_position(int x, int y);
    int get_scroll_x() const { return scroll_x.get_knob_offset(); }
    int get_scroll_y() const { return scroll_y.get_knob_offset(); }

    void set_show_scroll_x(bool show) { show_scroll_x = show; }
    void set_show_scroll_y(bool show) { show_scroll_y = show; }
    /// Keeps the bottom-right corner free for the window's resize handle.
    void set_size_corner(bool keep_free) { size_corner = keep_free; }

    void infowin_event(const ui_event_t* ev) override;
    void draw(koord offset) override;

private:
    void recalc_sliders();

    gui_komponente_t* komp;
    koord old_komp_size = koord::invalid;
    scrollbar_t scroll_x{scrollbar_t::orientation_t::HORIZONTAL};
    scrollbar_t scroll_y{scrollbar_t::orientation_t::VERTICAL};
    bool show_scroll_x = true;
    bool show_scroll_y = true;
    bool size_corner = true;
};
