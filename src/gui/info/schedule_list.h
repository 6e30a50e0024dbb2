#pragma once

#include "foundation/handles.h"
#include "gui/gui_frame.h"
#include "gui/info/curve_selector.h"
#include "gui/info/name_input.h"
#include "gui/widgets/gui_scrolled_list.h"
#include "gui/widgets/gui_scrollpane.h"
#include "gui/widgets/gui_speedbar.h"
#include "transport/schedule.h"

#include <memory>
#include <vector>

/// A scroll pane of rows that it owns, one below the other.
class row_pane_t : public gui_scrollpane_t {
public:
    row_pane_t() : gui_scrollpane_t(&content) {}

    void clear();
    void append(std::unique_ptr<gui_komponente_t> row);

private:
    std::vector<std::unique_ptr<gui_komponente_t>> rows;
    gui_container_t content;
};

/// The lines of one player, by kind of transport, with the convoys, halts and accounts of the selected one.
class schedule_list_gui_t : public gui_frame_t {
public:
    explicit schedule_list_gui_t(spieler_t* player);

    /// Shows a line and turns to the tab of its kind.
    void select_line(linehandle_t line_to_show);

    const char* get_help_file() const override { return "linemanagement.txt"; }
    bool has_min_size_gadget() const override { return true; }
    void resize(koord delta) override;
    void infowin_event(const ui_event_t* ev) override;
    void draw(koord pos, koord size) override;

private:
    void add_tabs();
    void add_buttons();
    line_type_t get_tab_type() const { return tab_types[tabs.get_active_tab_index()]; }

    void build_line_list();
    void show_line(linehandle_t line_to_show);
    void list_convois();
    void list_halts();
    void show_on_minimap() const;
    void follow_changes();
    void draw_figures(koord pos, int width);

    void create_line();
    void delete_line();

    spieler_t* player;
    linehandle_t line;
    std::vector<line_type_t> tab_types;
    /// What the two panes were filled from.
    std::vector<convoihandle_t> listed_convois;
    uint8_t listed_schedule_counter = 0;
    int32_t load_percent = 0;

    gui_scrolled_list_t line_list;
    gui_tab_panel_t tabs;
    button_t new_button;
    button_t update_button;
    button_t delete_button;
    button_t withdraw_button;
    name_input_t name_input;
    gui_speedbar_t load_bar;
    row_pane_t convoi_pane;
    row_pane_t halt_pane;
    history_chart_t chart;
    curve_selector_t curves;
};
