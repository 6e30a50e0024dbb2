#pragma once

#include "foundation/utils/text_buffer.h"
#include "gui/gui_frame.h"
#include "gui/info/curve_selector.h"
#include "gui/widgets/gui_label.h"
#include "gui/widgets/gui_scrollpane.h"
#include "gui/widgets/gui_textarea.h"

/// The lower half that the windows of a convoy and of a halt share: a sortable freight list under a row of buttons,
/// and a chart that can be unfolded above them.
class freight_window_t : public gui_frame_t {
public:
    void resize(koord delta) override;

protected:
    struct design_t {
        koord size;
        int min_height_with_chart;
        koord list_pos;
        const char* list_caption;
        const char* sort_tooltip;
        const char* details_tooltip;
        int text_capacity;
        /// By how much the chart pushes the list down.
        int chart_height;
        koord chart_pos;
        koord chart_size;
        int curve_buttons_y;
        std::span<const curve_def_t> curves;
    };

    /// `design` and `history` must outlive the window.
    freight_window_t(const char* title, const spieler_t* owner, const design_t& design, const int64_t* history,
                     int history_columns);

    virtual uint8_t get_sort_mode() const = 0;
    /// Makes the convoy or halt sort as the environment says.
    virtual void adopt_default_sort_mode() = 0;
    virtual void open_details() = 0;
    virtual bool is_details_open() const = 0;

    /// Call before drawing, after `freight_text` has been brought up to date.
    void show_freight_text();

    text_buffer_t freight_text;

private:
    void cycle_sort_mode();
    void toggle_chart();

    const design_t& design;
    gui_textarea_t list;
    gui_scrollpane_t list_pane{&list};
    gui_label_t list_caption;
    button_t sort_button;
    button_t chart_button;
    button_t details_button;
    history_chart_t chart;
    curve_selector_t curves;
};
