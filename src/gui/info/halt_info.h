#pragma once

#include "foundation/handles.h"
#include "gui/info/freight_window.h"
#include "gui/info/name_input.h"
#include "gui/widgets/world_view.h"

/// The window of one halt: its name, status and capacity, and what waits there. The halt closes it when it goes.
class halt_info_t : public freight_window_t {
public:
    halt_info_t(karte_t* welt, halthandle_t halt);

    const char* get_help_file() const override { return "station.txt"; }
    void resize(koord delta) override;
    void infowin_event(const ui_event_t* ev) override;
    void draw(koord pos, koord size) override;
    void map_rotated(int32_t new_max_x) override { view.map_rotated(new_max_x); }

private:
    uint8_t get_sort_mode() const override;
    void adopt_default_sort_mode() override;
    void open_details() override;
    bool is_details_open() const override;

    void update_freight_text();
    void draw_capacity(koord at) const;

    static const design_t DESIGN;

    karte_t* welt;
    halthandle_t halt;
    name_input_t name_input;
    world_view_t view;
};
