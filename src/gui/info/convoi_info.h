#pragma once

#include "foundation/handles.h"
#include "gui/info/freight_window.h"
#include "gui/info/name_input.h"
#include "gui/widgets/gui_speedbar.h"
#include "gui/widgets/world_view.h"

/// The window of one convoy on the map: how it is doing, what it carries, and its owner's commands.
/// It closes itself when the convoy is gone.
class convoi_info_t : public freight_window_t {
public:
    explicit convoi_info_t(convoihandle_t cnv);

    const char* get_help_file() const override { return "convoiinfo.txt"; }
    void resize(koord delta) override;
    void infowin_event(const ui_event_t* ev) override;
    void draw(koord pos, koord size) override;

private:
    uint8_t get_sort_mode() const override;
    void adopt_default_sort_mode() override;
    void open_details() override;
    bool is_details_open() const override;

    void add_buttons();
    void add_bars();
    bool is_convoi_on_map() const;
    bool is_owner_active() const;
    void update_buttons();
    void update_bars();
    void draw_figures(koord at);

    void toggle_following();
    void toggle_no_load();
    void show_line();
    void go_home();

    static const design_t DESIGN;
    /// Route searches redraw the screen while they run; no second one may start from such a frame.
    static inline bool go_home_busy = false;

    convoihandle_t cnv;
    karte_t* welt;
    name_input_t name_input;
    world_view_t view;
    button_t schedule_button;
    button_t go_home_button;
    button_t no_load_button;
    button_t follow_button;
    button_t line_button;
    gui_speedbar_t speed_bar;
    gui_speedbar_t load_bar;
    gui_speedbar_t route_bar;

    /// In quarters of a km/h, smoothed over the last frames.
    int32_t mean_speed = 0;
    int32_t loading_limit = 0;
    int32_t loading_level = 0;
    int32_t route_progress = 0;
};
