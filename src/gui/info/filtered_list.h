#pragma once

#include "gui/gui_frame.h"
#include "gui/info/list_filter.h"
#include "gui/info/sort_buttons.h"
#include "gui/widgets/gui_scrollbar.h"

#include <memory>
#include <vector>

/// The base of the convoy list and the halt list: sort and filter buttons above rows that scroll one by one.
/// Its filter window closes with it.
class filtered_list_frame_t : public gui_frame_t {
public:
    ~filtered_list_frame_t() override;

    /// Makes the rows anew from the world, the filter and the order.
    void sort_list();
    size_t get_row_count() const { return rows.size(); }

    void resize(koord delta) override;
    void infowin_event(const ui_event_t* ev) override;
    void draw(koord pos, koord size) override;

protected:
    using rows_t = std::vector<std::unique_ptr<gui_komponente_t>>;

    struct design_t {
        const char* title;
        int row_height;
        sort_texts_t sort_texts;
        const char* filter_caption;
        const char* filter_on;
        const char* filter_off;
        const char* filter_settings;
    };

    /// `design`, `order` and `filter` must outlive the window.
    filtered_list_frame_t(const spieler_t* owner, const design_t& design, list_order_t& order, list_filter_t& filter);

    virtual rows_t make_rows() const = 0;
    virtual void open_filter_window(magic_t magic) const = 0;

private:
    int get_visible_rows() const;
    void toggle_filter_window();

    const design_t& design;
    list_filter_t& filter;
    sort_buttons_t sort_buttons;
    gui_label_t filter_caption;
    button_t filter_button;
    button_t settings_button;
    scrollbar_t scrollbar{scrollbar_t::orientation_t::VERTICAL};
    rows_t rows;
};
