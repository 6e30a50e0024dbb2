#pragma once

#include "gui/widgets/gui_button.h"

/// Shows and changes an offset into a longer content, and reports every new offset.
class scrollbar_t : public gui_action_creator_t, public gui_komponente_t {
public:
    enum class orientation_t : uint8_t { VERTICAL, HORIZONTAL };

    explicit scrollbar_t(orientation_t orientation);

    void set_size(koord size) override;
    /// The visible amount and the whole content.
    void set_knob(int32_t size, int32_t area);
    /// Cut to the content.
    void set_knob_offset(int32_t offset);
    int32_t get_knob_offset() const { return knob_offset; }
    void set_scroll_amount(int32_t amount) { knob_scroll_amount = amount; }

    void infowin_event(const ui_event_t* ev) override;
    void draw(koord offset) override;

private:
    int along(int x, int y) const { return horizontal ? x : y; }
    koord oriented(int along_bar, int across_bar) const;
    int track_length() const;
    int32_t max_offset() const;
    void reposition_knob();
    void scroll_by(int32_t amount);
    void drag_knob(int pixels);
    void press(const ui_event_t& ev);

    bool horizontal;
    int32_t knob_offset = 0;
    int32_t knob_size = 10;
    int32_t knob_area = 20;
    int32_t knob_scroll_amount = 11;
    button_t back_arrow;
    button_t forward_arrow;
    button_t knob;
};
