#pragma once

#include "foundation/handles.h"
#include "gui/gui_frame.h"
#include "gui/info/line_selector.h"
#include "gui/widgets/gui_button.h"
#include "gui/widgets/gui_label.h"
#include "gui/widgets/gui_numberinput.h"
#include "gui/widgets/gui_scrollpane.h"

#include <array>
#include <memory>
#include <string>

class karte_t;
class schedule_t;

/// The numbered stops of a schedule, with an arrow pressed at the current one.
class fahrplan_gui_stats_t : public gui_komponente_t {
public:
    static constexpr int ROW_HEIGHT = 12;

    fahrplan_gui_stats_t(const schedule_t& schedule, const spieler_t* owner) : schedule(schedule), owner(owner) {}

    void draw(koord offset) override;

private:
    std::string write_stop_row(unsigned index) const;

    const schedule_t& schedule;
    const spieler_t* owner;
};

/// The schedule editor. It works on a copy, to which the schedule tools add the stops that the player clicks, and
/// writes it back when it closes. Until then the original counts as unfinished, so nobody follows it.
class fahrplan_gui_t : public gui_frame_t {
public:
    /// With a convoy the editor also offers the owner's lines.
    fahrplan_gui_t(schedule_t* source, spieler_t* owner, convoihandle_t cnv);
    ~fahrplan_gui_t() override;

    /// The halt at a stop, or what else is there; a name above `max_length` ends in "...".
    static std::string gimme_stop_name(const karte_t* welt, const spieler_t* owner, const schedule_t* schedule,
                                       unsigned index, size_t max_length = std::string::npos);

    const char* get_help_file() const override { return "schedule.txt"; }
    void resize(koord delta) override;
    void infowin_event(const ui_event_t* ev) override;
    void draw(koord pos, koord size) override;
    void map_rotated(int32_t new_max_x) override;

protected:
    /// Hands the finished copy to whoever owns the original, if that still exists.
    virtual void write_back(const schedule_t& edited);

private:
    enum mode_t : uint8_t { ADD, INSERT, DELETE, MODE_COUNT };

    void add_line_controls();
    void add_stop_controls(int top);

    void set_mode(mode_t new_mode);
    void select_schedule_tool(bool on);
    void click_stop_list(const ui_event_t& ev);
    void refresh_stop_settings();
    void set_minimum_load(int percent);
    void step_waiting_time(bool longer);

    void fill_line_selector();
    void choose_line(linehandle_t line);
    void promote_to_line();
    void check_chosen_line();

    karte_t* welt;
    spieler_t* owner;
    schedule_t* source;
    std::unique_ptr<schedule_t> schedule;
    convoihandle_t cnv;
    /// The line that the convoy will serve, and the one that it served when the editor opened.
    linehandle_t chosen_line;
    linehandle_t starting_line;
    mode_t mode = ADD;

    gui_label_t line_label;
    button_t promote_button;
    line_selector_t line_selector;
    gui_label_t load_label;
    gui_numberinput_t load_input;
    gui_label_t wait_label;
    gui_label_t wait_text;
    button_t shorter_wait_button;
    button_t longer_wait_button;
    button_t return_button;
    std::array<button_t, MODE_COUNT> mode_buttons;
    fahrplan_gui_stats_t stops;
    gui_scrollpane_t stops_pane{&stops};
};

/// The schedule editor for a line, whose convoys take the new schedule when it closes. It goes with the line.
class line_management_gui_t : public fahrplan_gui_t {
public:
    explicit line_management_gui_t(linehandle_t line);

    /// Opens the editor of a line, or raises it.
    static void open(linehandle_t line);

private:
    void write_back(const schedule_t& edited) override;

    linehandle_t line;
};
