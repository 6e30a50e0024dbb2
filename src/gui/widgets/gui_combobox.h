#pragma once

#include <string>

#include "gui/widgets/gui_scrolled_list.h"
#include "gui/widgets/gui_textinput.h"

/// A text field between two arrows that drops down a list. Typing renames the selected entry.
/// Reports the selection when an arrow changes it and when the list closes after a change.
class gui_combobox_t : public gui_action_creator_t, public gui_komponente_t {
public:
    using scrollitem_t = gui_scrolled_list_t::scrollitem_t;

    gui_combobox_t();

    void append_element(std::unique_ptr<scrollitem_t> item) { droplist.append_element(std::move(item)); }
    void append_text(std::string text, color_t color = COLOR_TEXT) { droplist.append_text(std::move(text), color); }
    void clear_elements() { droplist.clear_elements(); }
    int count_elements() const { return droplist.get_count(); }
    scrollitem_t* get_element(int index) const { return droplist.get_element(index); }
    void set_highlight_color(color_t color) { droplist.set_highlight_color(color); }

    /// Does not tell the listeners.
    void set_selection(int index);
    int get_selection() const { return droplist.get_selection(); }

    void set_size(koord size) override;
    /// The largest size of the open box.
    void set_max_size(koord size);
    bool is_open() const { return droplist.is_visible(); }
    void close_box();

    void infowin_event(const ui_event_t* ev) override;
    void pressed_elsewhere() override;
    void draw(koord offset) override;

private:
    scrollitem_t* selected_item() const;
    void show_selected_item();
    void edit(const ui_event_t& ev);
    bool handle_arrows(const ui_event_t& ev);
    void handle_left_button(const ui_event_t& ev);
    void open_box();

    std::string editstr;
    gui_textinput_t textinput;
    button_t bt_prev;
    button_t bt_next;
    gui_scrolled_list_t droplist;
    koord max_size{0, 100};
    bool opening_click = true; // the click that opens the list has not ended yet
    bool selection_changed = false;
};
