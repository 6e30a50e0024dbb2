/*
 * Fills a drop-down list with a player's lines and turns a chosen row back into its line, with an
 * unbound handle for rows such as "<no line>".
 */
#include "gui/info/line_selector.h"

#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "gui/widgets/line_scrollitem.h"
#include "transport/krvlinemgmt.h"

linehandle_t line_of_item(const gui_scrolled_list_t::scrollitem_t* item) {
    const auto* const line_item = dynamic_cast<const line_scrollitem_t*>(item);
    return line_item != nullptr && line_item->is_valid() ? line_item->get_line() : linehandle_t();
}

void line_selector_t::fill(spieler_t& player, line_type_t type, linehandle_t selected) {
    clear_elements();
    append_text(translator::translate("<no line>"));
    int selection = 0;
    for (const linehandle_t line : player.get_lines().get_lines(type)) {
        if (line == selected) {
            // Taken before the append, the count is the index this line will get: 1 for the first,
            // after "<no line>" at 0.
            selection = count_elements();
        }
        append_element(std::make_unique<line_scrollitem_t>(line));
    }
    set_highlight_color(player.get_color_1() + 1);
    set_selection(selection);
}
