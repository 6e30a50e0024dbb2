/*
 * Joins a text field, two arrows and a list, and keeps them in step. The selected entry's text is
 * copied into a buffer shared with the field, and typed text goes back from the buffer into the
 * entry. The closed box steps with its arrows; the open one passes mouse events to the list and
 * closes on a release after a choice or outside the list. Whether it is open is told by the list's
 * visibility alone.
 */
#include "gui/widgets/gui_combobox.h"

#include "gui/krvwin.h"

namespace {

constexpr size_t TEXT_SIZE = 128;
constexpr int CLOSED_HEIGHT = 14;
constexpr int LIST_Y = 16;
constexpr int ARROW_SPACE = 12;
constexpr color_t HIGHLIGHT_COLOR = 0;

} // namespace

// The text field keeps the address of editstr and the list's callback keeps this, so the box must
// stay where it was built.
gui_combobox_t::gui_combobox_t() {
    set_takes_focus();
    textinput.set_pos({ARROW_SPACE, 0});
    textinput.set_text(&editstr, 0);
    bt_prev.init(button_t::ARROW_LEFT, "", {0, 2});
    bt_next.init(button_t::ARROW_RIGHT, "", {0, 2});
    droplist.set_pos({0, LIST_Y});
    droplist.set_visible(false);
    droplist.set_highlight_color(HIGHLIGHT_COLOR);
    droplist.on_action([this] {
        selection_changed = true;
        show_selected_item();
    });
}

gui_combobox_t::scrollitem_t* gui_combobox_t::selected_item() const {
    scrollitem_t* const item = droplist.get_element(get_selection());
    return item != nullptr && item->is_valid() ? item : nullptr;
}

void gui_combobox_t::show_selected_item() {
    const scrollitem_t* const item = selected_item();
    const std::string_view text = std::string_view(item != nullptr ? item->get_text() : "").substr(0, TEXT_SIZE - 1);
    // Setting the field moves its cursor, so it is left alone while it shows the right text.
    if (text != editstr || text.empty()) {
        // An empty text is set each time, because no entry and an entry with an empty name look
        // alike but need different limits, 0 and 128.
        editstr = text;
        textinput.set_text(&editstr, item != nullptr ? TEXT_SIZE : 0);
    }
}

void gui_combobox_t::set_selection(int index) {
    droplist.set_selection(index);
    show_selected_item();
}

void gui_combobox_t::set_size(koord size) {
    gui_komponente_t::set_size(size);
    // At a width of 100 the field spans 12 to 86 and the right arrow starts at 88.
    textinput.set_size({size.x - 2 * ARROW_SPACE - 2, CLOSED_HEIGHT});
    bt_next.set_pos({size.x - ARROW_SPACE, 2});
}

void gui_combobox_t::set_max_size(koord size) {
    max_size = size;
    // The list gets the height left below the field, 84 of the default 100.
    const koord list_size = droplist.request_size({get_size().x, max_size.y - LIST_Y});
    if (is_open()) {
        set_size(list_size + koord(0, LIST_Y));
    }
}

void gui_combobox_t::open_box() {
    // This has to come first, since set_max_size enlarges the box only while the list is visible.
    droplist.set_visible(true);
    set_max_size(max_size);
    set_selection(selected_item() != nullptr ? get_selection() : 0);
}

void gui_combobox_t::close_box() {
    for (gui_komponente_t* const part : std::initializer_list<gui_komponente_t*>{this, &textinput}) {
        if (has_focus(part)) {
            release_focus(part);
        }
    }
    droplist.set_visible(false);
    set_size({get_size().x, CLOSED_HEIGHT});
    opening_click = true;
    // The flag is cleared before the call and the box is already closed, so a listener that closes
    // it again causes no second report.
    if (std::exchange(selection_changed, false)) {
        call_listeners(get_selection());
    }
}

void gui_combobox_t::edit(const ui_event_t& ev) {
    // Only typing is written back: the entry may meanwhile have been renamed in another window.
    show_selected_item();
    const std::string before = editstr;
    textinput.deliver(ev);
    if (scrollitem_t* const item = selected_item(); item != nullptr && editstr != before) {
        item->set_text(editstr);
    }
}

bool gui_combobox_t::handle_arrows(const ui_event_t& ev) {
    for (button_t* const arrow : {&bt_prev, &bt_next}) {
        if (!arrow->is_hit(ev.cx, ev.cy)) {
            continue;
        }
        arrow->set_pressed(ev.button_state == MOUSE_LEFT);
        // Going back from entry 0 leads to -1, no selection. With three entries the arrows range
        // from -1 to 2 and don't wrap.
        const int wanted = get_selection() + (arrow == &bt_prev ? -1 : 1);
        if (ev.is_left_release() && wanted >= -1 && wanted < count_elements()) {
            set_selection(wanted);
            call_listeners(get_selection());
        }
        // A hit counts as handled even when the selection can't move, so that it doesn't open the
        // list.
        return true;
    }
    return false;
}

void gui_combobox_t::handle_left_button(const ui_event_t& ev) {
    if (opening_click) {
        // The press and the release of the first click both end here; otherwise its release
        // outside the list would close the box at once.
        opening_click = !ev.is_left_release();
        open_box();
        return;
    }
    const bool on_list = droplist.is_hit(ev.cx, ev.cy);
    if (on_list) {
        droplist.deliver(ev);
    }
    if (ev.is_left_release() && (selection_changed || !on_list)) {
        close_box();
    }
}

void gui_combobox_t::infowin_event(const ui_event_t* ev) {
    if (ev->is_window_closing() || ev->is(EV_KEY, KEY_RETURN)) {
        close_box();
        return;
    }
    if (ev->is_notice() || (ev->kind != EV_KEY && !is_open() && handle_arrows(*ev))) {
        return;
    }
    edit(*ev);
    if (ev->is_left_press() || ev->is_left_drag() || ev->is_left_release()) {
        handle_left_button(*ev);
    } else if (is_open() && (ev->is_wheel() || ev->is_left_repeat())) {
        droplist.deliver(*ev);
    }
}

void gui_combobox_t::pressed_elsewhere() {
    if (is_open()) {
        close_box();
    }
}

void gui_combobox_t::draw(koord offset) {
    show_selected_item();
    const koord at = offset + get_pos();
    textinput.draw(at);
    if (is_open()) {
        droplist.draw(at);
    } else {
        bt_prev.draw(at);
        bt_next.draw(at);
    }
}
