/*
 * Edits the owner's string through a pointer, so each key changes it at once. A left press takes
 * the focus and places the cursor, and keys act only while the focus is held. The cursor is a byte
 * position that moves by whole UTF-8 characters. Each drawing works out how far the text is
 * shifted sideways, and the next click relies on that shift.
 */
#include "gui/widgets/gui_textinput.h"

#include <algorithm>
#include <cstdio>

#include "foundation/dataobj/translator.h"
#include "foundation/utils/utf8.h"
#include "gui/krvwin.h"

namespace {

/// What a key adds to the text; nothing for control and function keys.
std::string bytes_of_key(int32_t code) {
    constexpr int32_t FIRST_NON_ASCII = 128;

    if (code >= FIRST_NON_ASCII) {
        // A language with a character set of its own maps the characters that it needs.
        if (const char* const mapped = translator::get_current_table().get(format_text("CHR%X", code).c_str())) {
            return mapped;
        }
    }
    std::string bytes;
    // The empty result also tells handle_key that the key was not used.
    if (code < ' ' || (code >= KEY_F1 && code <= KEY_END)) {
        return bytes;
    }
    if (code > KEY_END || display_is_unicode()) {
        utf8_encode(static_cast<uint16_t>(code), bytes);
    } else {
        bytes += static_cast<char>(code);
    }
    return bytes;
}

} // namespace

void gui_textinput_t::set_text(std::string* new_text, size_t max_size) {
    text = new_text;
    max = max_size;
    cursor_pos = text != nullptr ? text->size() : 0;
}

void gui_textinput_t::insert(const std::string& bytes) {
    // A limit of 10 allows 9 bytes. A character that does not fit whole is dropped, so none is cut
    // in the middle.
    if (text->size() + bytes.size() < max) {
        text->insert(cursor_pos, bytes);
        cursor_pos += bytes.size();
    }
}

bool gui_textinput_t::handle_key(int32_t code) {
    // The owner may have shortened the string since the last key, which would leave the cursor
    // beyond its end.
    cursor_pos = std::min(cursor_pos, text->size());
    const size_t previous = utf8_prev_pos(*text, cursor_pos);
    const size_t next = utf8_next_pos(*text, cursor_pos);
    switch (code) {
    case KEY_BACKSPACE:
        text->erase(previous, cursor_pos - previous);
        cursor_pos = previous;
        return true;
    case KEY_DELETE:
        text->erase(cursor_pos, next - cursor_pos);
        return true;
    case KEY_RETURN:
        // The focus goes first, so the listeners already find the field without it.
        release_focus(this);
        call_listeners(0);
        return true;
    case KEY_LEFT:
        cursor_pos = previous;
        return true;
    case KEY_RIGHT:
        cursor_pos = next;
        return true;
    case KEY_HOME:
        cursor_pos = 0;
        return true;
    case KEY_END:
        cursor_pos = text->size();
        return true;
    case KEY_UP:
    case KEY_DOWN:
        return false;
    default:
        // Nor do Escape, the function keys and the other control keys.
        const std::string bytes = bytes_of_key(code);
        insert(bytes);
        // A character counts as used even if the text was too full to take it, so it does not act
        // on the world instead.
        return !bytes.empty();
    }
}

void gui_textinput_t::place_cursor(int x) {
    const std::string_view whole = text != nullptr ? std::string_view(*text) : std::string_view();
    cursor_pos = whole.size();
    // Steps back from the end until the text before the cursor is narrower than the click
    // position. With characters 8 wide, no shift and x 20, it passes 24 and stops at 16, after the
    // second character.
    while (cursor_pos > 0 && display_text_width(whole.substr(0, cursor_pos)) >= text_x_offset + x) {
        cursor_pos = utf8_prev_pos(whole, cursor_pos);
    }
}

void gui_textinput_t::infowin_event(const ui_event_t* ev) {
    if (ev->kind == EV_KEY) {
        if (text != nullptr && has_focus(this)) {
            if (handle_key(ev->code)) {
                keep_key_from_world();
            }
        } else {
            std::puts("Warning: gui_textinput_t::infowin_event() called but text is NULL");
        }
    } else if (ev->is_left_press()) {
        request_focus(this);
        place_cursor(ev->cx);
    } else if (ev->is_window_closing() && has_focus(this)) {
        release_focus(this);
    }
}

void gui_textinput_t::draw(koord offset) {
    const auto [x, y] = offset + get_pos();
    const auto [w, h] = get_size();
    display_fill_rect_clip(x + 1, y + 1, w - 2, h - 2, COLOR_WINDOW);
    display_bevel_box_clip(x, y, w, h, COLOR_SHADOW, COLOR_HIGHLIGHT);
    if (text == nullptr) {
        return;
    }

    const int cursor_x = display_text_width(std::string_view(*text).substr(0, cursor_pos));
    if (cursor_x + 2 > w) {
        // Puts the cursor on the last column inside the border: with w 100 and cursor_x 120 the
        // shift is 23, and the cursor is drawn at x + 98.
        text_x_offset = cursor_x - w + 3;
    } else {
        // A negative shift moves a short text to the right: a width of 40 in a field of 100 gives
        // -57.
        text_x_offset = align == TEXT_RIGHT ? std::min(display_text_width(*text) - w + 3, 0) : 0;
    }

    const clip_scope_t inside(x + 1, y, w - 2, std::max<int>(h, 2 + display_font_height()));
    const int text_y = y + std::clamp(h - display_font_height(), 0, 2); // low fields have no room to spare
    display_text_clip(x + 2 - text_x_offset, text_y, *text, textcol);
    if (has_focus(this)) {
        display_vline_clip(x + 1 + cursor_x - text_x_offset, y + 1, LINE_HEIGHT, COLOR_WHITE);
    }
}
