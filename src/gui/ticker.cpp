/*
 * Runs queued messages from right to left across a strip. ticker_add_message places each text
 * behind the one before, and ticker_draw moves them all by one step, paints only what comes in at
 * the right edge and drops what has left on the left. next_free_column moves along with the texts,
 * so that the next message keeps its distance.
 */
#include "gui/ticker.h"

#include <deque>
#include <string>

#include "display/krvgraph16.h"
#include "gui/krvwin.h"

namespace {

constexpr size_t MAX_MESSAGES = 4;
constexpr size_t MAX_TEXT_LENGTH = 250;
constexpr int PIXELS_PER_FRAME = 2;
constexpr int MESSAGE_GAP = 18;
constexpr int TEXT_INSET = 4;

struct ticker_message_t {
    std::string text;
    koord pos;
    color_t color;
    int x; // of the text's left end
    int width;
};

std::deque<ticker_message_t> messages;
int next_free_column = 0;
koord last_drawn_pos = koord::invalid;
// Set by the first message on an empty strip; the next ticker_draw then paints only the
// background, and the texts start to move a frame later.
bool needs_whole_strip = false;

int strip_top() {
    return display_get_height() - STATUS_BAR_HEIGHT - TICKER_HEIGHT;
}

/// A line break becomes a blank, and is left out where there is a blank already.
std::string on_one_line(std::string_view text) {
    std::string line;
    for (const char c : text.substr(0, MAX_TEXT_LENGTH)) {
        if (c != '\n') {
            line += c;
        } else if (!line.ends_with(' ')) {
            line += ' ';
        }
    }
    return line;
}

void draw_background() {
    display_fill_rect(0, strip_top(), display_get_width(), 1, COLOR_BLACK);
    display_fill_rect(0, strip_top() + 1, display_get_width(), TICKER_HEIGHT - 1, COLOR_BAR);
}

void advance_messages() {
    for (ticker_message_t& message : messages) {
        message.x -= PIXELS_PER_FRAME;
        // A text still beyond the right edge moves without being drawn. The queue is in order of
        // arrival, so the position kept is that of the newest text on screen.
        if (message.x < display_get_width()) {
            display_text_clip(message.x, strip_top() + TEXT_INSET, message.text, message.color);
            last_drawn_pos = message.pos;
        }
    }
}

} // namespace

void ticker_add_message(const char* text, koord pos, flagged_color_t color) {
    if (messages.empty()) {
        next_free_column = display_get_width();
        needs_whole_strip = true;
        last_drawn_pos = koord::invalid;
    } else if (messages.size() >= MAX_MESSAGES || messages.back().text.starts_with(text)) {
        // A fifth message is dropped, as is a text with which the newest line already begins;
        // older lines are not compared.
        return;
    }
    std::string line = on_one_line(text);
    const int width = display_text_width(line);
    // Only the right edge is ever painted, so a text must start there even if the screen has grown.
    const int x = std::max(next_free_column, display_get_width());
    messages.push_back({std::move(line), pos, color_index(color), x, width});
    // On a screen 1000 wide, a first text of 200 starts at 1000 and leaves 1218 for the next.
    next_free_column = x + width + MESSAGE_GAP;
}

void ticker_draw() {
    if (messages.empty()) {
        return;
    }
    if (std::exchange(needs_whole_strip, false)) {
        draw_background();
        return;
    }

    // What is on the strip already moves as pixels; only the columns that come in are painted.
    const int width = display_get_width();
    display_scroll_band_left(strip_top() + TEXT_INSET);
    display_fill_rect(width - PIXELS_PER_FRAME, strip_top() + 1, PIXELS_PER_FRAME, TICKER_HEIGHT - 1, COLOR_BAR);
    const clip_scope_t right_edge(width - PIXELS_PER_FRAME - 1, strip_top() + 1, PIXELS_PER_FRAME + 1,
                                  TICKER_HEIGHT - 1);
    advance_messages();

    // Looking at the front is enough, since the texts stand in the queue from left to right.
    while (!messages.empty() && messages.front().x + messages.front().width < 0) {
        messages.pop_front();
    }
    // Once the last text and its gap are on screen, the next message can start right at the edge,
    // so the column stops there.
    if (next_free_column > width) {
        next_free_column -= PIXELS_PER_FRAME;
    }
}

void ticker_redraw() {
    if (!messages.empty()) {
        draw_background();
        advance_messages();
    }
}

koord ticker_get_pos() {
    return last_drawn_pos;
}

bool ticker_is_empty() {
    return messages.empty();
}
