#pragma once

#include <array>

#include "gui/setup/settings_stats.h"
#include "gui/setup/setup_frame.h"
#include "gui/widgets/gui_scrollpane.h"
#include "gui/widgets/gui_tab_panel.h"

/// Shows nearly every value of a settings record and of the environment on four pages, and writes them back when it
/// closes. The record must outlive the window.
class settings_frame_t : public setup_frame_t {
public:
    explicit settings_frame_t(einstellungen_t& settings);

    void resize(koord delta) override;
    void infowin_event(const ui_event_t* ev) override;

private:
    void after_action() override;
    void build_pages();
    void revert_to_configuration();
    void revert_to_last_new_world();

    einstellungen_t& settings;
    settings_general_stats_t general;
    settings_economy_stats_t economy;
    settings_routing_stats_t routing;
    settings_costs_stats_t costs;
    gui_scrollpane_t general_pane{&general};
    gui_scrollpane_t economy_pane{&economy};
    gui_scrollpane_t routing_pane{&routing};
    gui_scrollpane_t costs_pane{&costs};
    gui_tab_panel_t tabs;
    button_t configuration_button;
    button_t last_world_button;
};
