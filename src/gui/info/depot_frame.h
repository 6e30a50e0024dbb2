#pragma once

#include "foundation/handles.h"
#include "gui/gui_frame.h"
#include "gui/info/line_selector.h"
#include "gui/widgets/gui_button.h"
#include "gui/widgets/gui_divider.h"
#include "gui/widgets/gui_image_list.h"
#include "gui/widgets/gui_label.h"
#include "gui/widgets/gui_scrollpane.h"
#include "gui/widgets/gui_tab_panel.h"
#include "gui/widgets/gui_textinput.h"
#include "transport/krvdepot.h"

#include <array>
#include <deque>
#include <vector>

/// The window of a depot, where its owner buys, couples and sells vehicles and sends convoys out.
/// It changes the depot directly, and rebuilds its pictures from it after every change.
class depot_frame_t : public gui_frame_t {
public:
    explicit depot_frame_t(depot_t* depot);

    /// Keeps the selection on its convoy when others have come or gone.
    void follow_arrivals_and_departures();

    const char* get_help_file() const override { return "depot.txt"; }
    bool has_min_size_gadget() const override { return true; }
    bool has_next_gadget() const override { return true; }
    void set_windowsize(koord new_size) override;
    void infowin_event(const ui_event_t* ev) override;
    void draw(koord pos, koord size) override;
    void map_rotated(int32_t) override { update_title(); }

private:
    using cell_t = gui_image_list_t::cell_t;

    /// What a click on a vehicle in the tabs does.
    enum class click_mode_t : uint8_t { APPEND, PUT_IN_FRONT, SELL };

    /// One tab of vehicle types. The subject of each cell is its description.
    struct category_t {
        std::vector<cell_t> cells;
        gui_image_list_t images{&cells};
        gui_container_t content;
        gui_scrollpane_t pane{&content};
    };

    struct metrics_t;

    // depot_frame.cpp: widgets and commands
    void add_convoi_selector();
    void add_command_buttons();
    void add_vehicle_tabs();
    void add_list_controls();
    /// Wraps an action: the typed name reaches the convoy before it, and the window is rebuilt after it.
    std::function<void()> command(std::function<void()> action);
    void update_title();
    void update_all();
    metrics_t measure() const;
    void arrange_widgets();
    void arrange_vehicle_tabs(const metrics_t& metrics, int top);
    bool is_owner_active() const;

    convoihandle_t get_convoi() const;
    void show_convoi_name();
    void step_convoi(int step);
    void remove_convoi(bool sell);
    void start_convoi();
    void copy_convoi();
    void fahrplaneingabe();
    void apply_line();
    void show_neighbour_depot(bool forward);

    // depot_frame_vehicles.cpp: the vehicle pictures and what clicks on them do
    bool is_on_offer(const vehikel_besch_t& besch, bool with_obsolete, uint32_t month) const;
    /// The vehicle that a new one would be coupled to; null when it would start a convoy.
    const vehikel_besch_t* get_coupling_partner() const;
    bool fits_convoi(const vehikel_besch_t& besch) const;
    bool matches_action(const vehikel_besch_t& besch) const;
    void rebuild_vehicle_lists();
    void list_vehicle_type(const vehikel_besch_t& besch);
    void mark_vehicle_type(cell_t& cell) const;
    void refresh_convoy_view();
    void show_convoi_pictures(const convoi_t& cnv);
    void on_stock_image_clicked(const cell_t& cell);
    void couple(std::deque<const vehikel_besch_t*> unit);
    void on_convoy_image_clicked(unsigned index);
    static depot_tab_t category_of(const vehikel_besch_t& besch);
    static bool refuse_without_handles();

    // depot_frame_texts.cpp
    std::string convoi_selector_text() const;
    void update_convoi_figures();
    void draw_vehicle_details(koord pos) const;

    /// Shared by all depots for the whole run.
    static inline bool show_obsolete = false;
    static inline bool show_all = true;

    depot_t* depot;
    karte_t* welt;
    /// -1: the next vehicle bought starts a new convoy.
    int convoi_index;
    /// The convoy that the name and the pictures were taken from, and how many the depot held then.
    convoihandle_t shown_convoi;
    size_t shown_convoi_count = 0;
    click_mode_t mode = click_mode_t::APPEND;

    line_selector_t line_selector;
    gui_label_t count_label;
    button_t previous_button;
    button_t next_button;
    std::string convoi_name;
    gui_textinput_t name_input;
    std::vector<cell_t> convoi_cells;
    gui_image_list_t convoi_images{&convoi_cells};
    gui_label_t length_label;
    gui_label_t value_label;
    gui_label_t speed_label;
    gui_label_t line_label;
    /// Two rows of four.
    std::array<button_t, 8> command_buttons;
    std::array<category_t, DEPOT_TAB_COUNT> categories;
    gui_tab_panel_t tabs;
    gui_divider_t divider;
    button_t show_all_box;
    button_t show_obsolete_box;
    gui_label_t mode_label;
    button_t mode_button;
};

/// The description that a cell of the depot window shows.
inline const vehikel_besch_t& besch_of(const gui_image_list_t::cell_t& cell) {
    return *static_cast<const vehikel_besch_t*>(cell.subject);
}
