#pragma once

#include "gui/gui_fenster.h"

/// The greeting over the demonstration world, with the version and the scrolling credits. The window covers the whole
/// screen, its title bar above the top edge, so that any click or key closes it.
class banner_t : public gui_fenster_t {
public:
    /// The window is to be opened this far above the screen.
    static constexpr int OVERHANG = 48;

    banner_t();

    const char* get_title() const override { return ""; }
    flagged_color_t get_title_color() const override { return COLOR_TITLE_BAR; }
    koord get_windowsize() const override;
    bool is_hit(int, int) override { return true; }

    void infowin_event(const ui_event_t* ev) override;
    void draw(koord pos, koord size) override;

private:
    void draw_panel() const;
    void draw_greeting() const;
    void draw_credits() const;
    void scroll_credits();

    uint32_t step_time;
    int32_t scroll_count = 0; ///< pixels since the credits last started over
    koord corner;
};
