#pragma once

#include "foundation/handles.h"
#include "gui/gui_frame.h"
#include "gui/widgets/gui_button.h"
#include "gui/widgets/gui_label.h"
#include "gui/widgets/gui_scrollpane.h"
#include "gui/widgets/gui_textarea.h"

#include <deque>
#include <tuple>

class karte_t;

/// What a halt is connected to: factories, lines and the halts one ride away, each with a button that leads there.
/// The halt closes it when it goes.
class halt_detail_t : public gui_frame_t {
public:
    halt_detail_t(karte_t* welt, halthandle_t halt);

    const char* get_help_file() const override { return "station_details.txt"; }
    void draw(koord pos, koord size) override;
    void map_rotated(int32_t new_max_x) override;

private:
    /// The text is out of date when one of these has changed.
    using stamp_t = std::tuple<uint8_t, size_t, const spieler_t*>;

    stamp_t current_stamp() const;
    void rebuild();
    void write_factories();
    void write_accepted_goods();
    void write_lines();
    void write_connections();

    void write_heading(const char* key, const char* ending);
    void write_none();
    /// The top of the line that is being written.
    int line_y() const;
    void add_button(std::function<void()> action);
    void add_place_button(koord place);

    karte_t* welt;
    halthandle_t halt;
    stamp_t stamp;
    std::string text;
    gui_textarea_t textarea;
    std::deque<button_t> buttons;
    std::deque<gui_label_t> line_labels;
    gui_container_t content;
    gui_scrollpane_t pane{&content};
};
