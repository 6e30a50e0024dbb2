#pragma once

#include "foundation/handles.h"
#include "gui/widgets/gui_speedbar.h"

/// One row of a convoy list: name, profit, line, load and vehicles.
/// A left click opens the convoy's or its depot's window, a right click centres the map on it.
class gui_convoiinfo_t : public gui_komponente_t {
public:
    static constexpr int WIDTH = 400;
    static constexpr int HEIGHT = 40;

    explicit gui_convoiinfo_t(convoihandle_t cnv);

    convoihandle_t get_convoi() const { return cnv; }

    void infowin_event(const ui_event_t* ev) override;
    void draw(koord offset) override;

private:
    void open_depot() const;
    int draw_profit(int x, int y) const;
    int draw_line_name(int x, int y) const;
    void draw_vehicles(int x, int y) const;

    convoihandle_t cnv;
    int32_t loading_limit = 0;
    int32_t loading_level = 0;
    gui_speedbar_t filled_bar;
};
