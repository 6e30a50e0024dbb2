#pragma once

#include "foundation/handles.h"
#include "gui/widgets/gui_combobox.h"
#include "transport/schedule.h"

class spieler_t;

/// The line that a list row stands for; unbound for any other row, or none.
linehandle_t line_of_item(const gui_scrolled_list_t::scrollitem_t* item);

/// A drop-down list of a player's lines of one kind, headed by "<no line>".
class line_selector_t : public gui_combobox_t {
public:
    static constexpr int OPEN_HEIGHT = 161;

    void fill(spieler_t& player, line_type_t type, linehandle_t selected);
    linehandle_t get_selected_line() const { return line_of_item(get_element(get_selection())); }
};
