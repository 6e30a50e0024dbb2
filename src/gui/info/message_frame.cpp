/*
 * Shows the world's news as a scrollable list of one-line rows, from which the player can jump to
 * a message's place or open its text. The window owns the list and wraps it in a scroll pane below
 * the options button. Drawing reads the news afresh and sets the list's size from the number of
 * rows, while a click turns the pointer's height back into a row number with the same row height.
 */
#include <algorithm>

#include "display/krvgraph16.h"
#include "gui/gui_frame.h"
#include "gui/info/info_helpers.h"
#include "gui/krvwin.h"
#include "gui/widgets/gui_scrollpane.h"
#include "world/krvworld.h"

namespace {

/// The rows of the mailbox: every message of the world's news list, the newest first.
class message_stats_t : public gui_komponente_t {
public:
    explicit message_stats_t(karte_t* welt) : welt(welt) {}

    void infowin_event(const ui_event_t* ev) override {
        const int row = ev->cy / ROW_HEIGHT;
        const bool on_place_button = ev->cx >= PLACE_BUTTON_X && ev->cx <= PLACE_BUTTON_X + ARROW_SIZE;
        // Set before the early return, so that a release, on which no button is held any more,
        // also clears the highlight.
        highlighted_row = ev->button_state != 0 && on_place_button ? row : -1;
        if (ev->kind != EV_RELEASE || row < 0 || row >= row_count()) {
            return;
        }

        const message_t::node& message = welt->get_news().get_messages()[row];
        const bool has_place = welt->ist_in_kartengrenzen(message.pos);
        if (has_place && (ev->is_right_release() || (ev->is_left_release() && on_place_button))) {
            welt->show_square(message.pos);
        } else if (ev->is_left_release() && has_place) {
            show_place_message(welt, message.text.c_str(), message.pos, WINDOW_PLAIN, message.colour);
        } else if (ev->is_left_release()) {
            show_message(message.text.c_str(), WINDOW_PLAIN, message.image, message.colour);
        }
    }

    void draw(koord offset) override {
        const clip_rect_t clip = display_clip_rect_get();
        const int top = offset.y + 1;
        // The + 1 takes in a row cut by the lower edge: with 100 pixels below top, 100 / 14 + 1 =
        // 8, and row 7 starts at 98.
        const int end = std::min(row_count(), (clip.yy - top) / ROW_HEIGHT + 1);
        for (int row = std::max((clip.y - top) / ROW_HEIGHT, 0); row < end; ++row) {
            draw_row(row, offset.x, top + row * ROW_HEIGHT);
        }
        // Set at each drawing because the number of messages changes; the extra pixel matches the
        // one that top adds.
        set_size({WIDTH, row_count() * ROW_HEIGHT + 1});
    }

private:
    static constexpr int WIDTH = 600;
    static constexpr int ROW_HEIGHT = 14;
    static constexpr size_t MAX_ROWS = 2000;
    static constexpr int PLACE_BUTTON_X = 2;
    static constexpr int TEXT_X = 14;

    int row_count() const { return static_cast<int>(std::min(welt->get_news().get_count(), MAX_ROWS)); }

    void draw_row(int row, int x, int y) const {
        const message_t::node& message = welt->get_news().get_messages()[row];
        if (message.pos.is_valid()) {
            draw_position_arrow({x + PLACE_BUTTON_X, y}, row == highlighted_row);
        }
        // A copy, since line breaks become spaces here while the stored message must keep them for
        // its own window.
        std::string text = message.text;
        std::ranges::replace(text, '\n', ' ');
        display_text_clip(x + TEXT_X, y, text, color_index(message.colour));
    }

    karte_t* welt;
    int highlighted_row = -1;
};

/// The mailbox window.
class message_frame_t : public gui_frame_t {
public:
    explicit message_frame_t(karte_t* welt) : gui_frame_t("Mailbox"), stats(welt) {
        scrolly.set_pos({0, BUTTON_HEIGHT});
        add_komponente(&scrolly);
        add_push_button(*this, option_button, "Optionen", {2, 0}, nullptr, [welt] { open_message_options(welt); });

        set_min_windowsize({320, 80});
        set_resizemode(resize_mode_t::BOTH);
        message_frame_t::set_windowsize({320, 240});
    }

    const char* get_help_file() const override { return "mailbox.txt"; }

    void set_windowsize(koord size) override {
        gui_frame_t::set_windowsize(size);
        fill_rest_of_window(*this, scrolly);
    }

private:
    // Declared before scrolly, which takes its address: members are built in this order and
    // destroyed in reverse.
    message_stats_t stats;
    gui_scrollpane_t scrolly{&stats};
    button_t option_button;
};

} // namespace

void open_mailbox_window(karte_t* welt) {
    open_window<message_frame_t>(MAGIC_MAILBOX, welt);
}
