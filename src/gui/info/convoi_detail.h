#pragma once

#include "foundation/handles.h"
#include "gui/gui_frame.h"
#include "gui/widgets/gui_button.h"
#include "gui/widgets/gui_scrollpane.h"

class vehikel_t;

/// The vehicles of a convoy one below the other, each with its picture, value, power and freight.
class gui_vehicleinfo_t : public gui_komponente_t {
public:
    explicit gui_vehicleinfo_t(convoihandle_t cnv) : cnv(cnv) {}

    void draw(koord offset) override;

private:
    /// Gives the height used.
    int draw_vehicle(const vehikel_t& vehicle, koord at, int32_t speed_bonus) const;

    convoihandle_t cnv;
};

/// A convoy vehicle by vehicle, with the commands to sell it. It closes itself when the convoy is gone.
class convoi_detail_t : public gui_frame_t {
public:
    explicit convoi_detail_t(convoihandle_t cnv);

    const char* get_help_file() const override { return "convoidetail.txt"; }
    void resize(koord delta) override;
    void infowin_event(const ui_event_t* ev) override;
    void draw(koord pos, koord size) override;

private:
    void update_buttons();
    void toggle_withdraw();

    convoihandle_t cnv;
    gui_vehicleinfo_t vehicles;
    gui_scrollpane_t pane{&vehicles};
    button_t sell_button;
    button_t withdraw_button;
};
