/*
 * Turns marked-up text into a flat list of nodes once, then lays these out anew for each measuring
 * or drawing. set_text runs the parser, which fills nodes, links and title; output sends the nodes
 * through a pen that tracks position, colour and shadow. The pen also writes each link's area back
 * into links, where infowin_event looks for the one under a press. Links can therefore be hit only
 * after a first pass, and their areas are those of the latest one.
 */
#include "gui/widgets/gui_flowtext.h"

#include <algorithm>
#include <array>
#include <optional>

#include "display/krvgraph16.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/utf8.h"

namespace {

constexpr size_t MAX_TOKEN_LENGTH = 511;
constexpr int WORD_GAP = 4;
constexpr int LINK_HEIGHT = 14;

bool is_blank(char c) {
    // Without the cast, bytes from 128 up, as in UTF-8 text, would be negative where char is
    // signed and would pass for blanks.
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

/// Splits a text into words and the few tags that matter. Whatever is malformed is passed over.
class gui_flowtext_t::parser_t {
public:
    parser_t(gui_flowtext_t& page, std::string_view text) : page(page), rest(text) {}

    // Each branch consumes at least one character, so the loop ends on any input. read_word is
    // reached only when a character of a word comes first.
    void parse() {
        while (!rest.empty()) {
            if (is_blank(rest.front())) {
                rest.remove_prefix(1);
            } else if (skip("<")) {
                read_tag();
            } else if (skip("&")) {
                add(attribute_t::WORD, read_entity());
            } else {
                read_word();
            }
        }
        drop_unfinished_link();
    }

private:
    struct style_tag_t {
        std::string_view prefix;
        attribute_t start;
        attribute_t end;
    };

    // Tags are compared by prefix, so "st" also covers "strong", and "p" a paragraph with
    // attributes. A closing paragraph tag breaks the line as well.
    static constexpr std::array<style_tag_t, 6> STYLE_TAGS = {{
        {"br", attribute_t::LINE_BREAK, attribute_t::LINE_BREAK},
        {"p", attribute_t::LINE_BREAK, attribute_t::LINE_BREAK},
        {"h1", attribute_t::HEADING_START, attribute_t::HEADING_END},
        {"em", attribute_t::EMPHASIS_START, attribute_t::EMPHASIS_END},
        {"i", attribute_t::SHADOW_START, attribute_t::SHADOW_END},
        {"st", attribute_t::STRONG_START, attribute_t::STRONG_END},
    }};

    void add(attribute_t att, std::string text = "") { page.nodes.push_back({att, std::move(text)}); }

    bool skip(std::string_view prefix) {
        const bool found = rest.starts_with(prefix);
        rest.remove_prefix(found ? prefix.size() : 0);
        return found;
    }

    /// Consumes the delimiter too.
    std::string_view take_until(char delimiter) {
        const std::string_view taken = rest.substr(0, rest.find(delimiter));
        // If the delimiter is missing, everything left is taken, and the minimum keeps the removal
        // within the text. Only the returned part is cut to 511 characters; the whole token is
        // consumed.
        rest.remove_prefix(std::min(taken.size() + 1, rest.size()));
        return taken.substr(0, MAX_TOKEN_LENGTH);
    }

    void read_word() {
        const auto end = std::ranges::find_if(rest, [](char c) { return is_blank(c) || c == '<' || c == '&'; });
        // A longer run is split into several words, the remainder being read in the next round.
        const size_t length = std::min<size_t>(end - rest.begin(), MAX_TOKEN_LENGTH);
        add(attribute_t::WORD, std::string(rest.substr(0, length)));
        rest.remove_prefix(length);
    }

    std::string read_entity() {
        if (skip("lt;")) {
            return "<";
        }
        if (skip("gt;")) {
            return ">";
        }
        // In "#65;" the search starts behind the # and stops at index 3, the semicolon, which
        // gives code 65. If digits or semicolon are missing, a plain "&" is returned and nothing
        // consumed, so what follows is read as ordinary text.
        const size_t end = rest.find_first_not_of("0123456789", 1);
        if (!rest.starts_with('#') || end == 1 || end == std::string_view::npos || rest[end] != ';') {
            return "&";
        }
        const int32_t code = leading_int(take_until(';').substr(1));
        std::string character;
        if (display_is_unicode()) {
            utf8_encode(static_cast<uint16_t>(code), character);
        } else {
            character += static_cast<char>(code);
        }
        return character;
    }

    void read_tag() {
        const bool closing = skip("/");
        const std::string_view tag = take_until('>');
        if (tag == "title" && !closing) {
            // The title goes to the page and not into the nodes; the second call discards the
            // closing tag.
            page.title = take_until('<');
            take_until('>');
        } else if (tag.starts_with('a')) {
            closing ? end_link() : start_link(tag);
        }
        for (const style_tag_t& style : STYLE_TAGS) {
            if (tag.starts_with(style.prefix)) {
                add(closing ? style.end : style.start);
            }
        }
    }

    void start_link(std::string_view tag) {
        constexpr size_t TARGET_START = std::string_view("a href=\"").size();

        drop_unfinished_link();
        link_start = page.nodes.size();
        // This strips the eight characters up to the opening quote, and the closing quote: a
        // href="x.html" has 15 characters, of which 6 remain. The size check keeps the unsigned
        // length from wrapping around.
        link_target = tag.size() > TARGET_START ? tag.substr(TARGET_START, tag.size() - TARGET_START - 1) : "";
        add(attribute_t::LINK_START);
    }

    void end_link() {
        if (link_start) {
            add(attribute_t::LINK_END);
            // link_target only points into the text being parsed, hence the copy. The corners stay
            // invalid until a pen sets them.
            page.links.push_back({koord::invalid, koord::invalid, std::string(link_target)});
            link_start.reset();
        }
    }

    // Only the start node goes; the words behind it stay as plain text. Thus each remaining start
    // has one end and one entry in links, in the same order, which the pen's iterator depends on.
    void drop_unfinished_link() {
        if (link_start) {
            page.nodes.erase(page.nodes.begin() + static_cast<ptrdiff_t>(*link_start));
            link_start.reset();
        }
    }

    gui_flowtext_t& page;
    std::string_view rest;
    std::optional<size_t> link_start; // the node of the link that is open
    std::string_view link_target;
};

/// Walks the page from word to word; it draws as it goes, or only measures.
class gui_flowtext_t::pen_t {
public:
    // The iterator steps through links as the nodes are put, so links must not change while a pen
    // exists.
    pen_t(koord origin, int width, bool drawing, std::vector<link_t>& links)
        : origin(origin), width(width), needed_width(width), drawing(drawing), link(links.begin()) {}

    // y is the top of the last line, so that line's height is still to be added.
    koord size() const { return {needed_width, y + LINE_HEIGHT}; }

    void put(const node_t& node) {
        switch (node.att) {
        case attribute_t::WORD:
            return put_word(node.text);
        case attribute_t::LINE_BREAK:
            return new_line();
        case attribute_t::LINK_START:
            link->tl = {x, y};
            return set_color(COLOR_BLUE);
        case attribute_t::LINK_END:
            return end_link();
        case attribute_t::HEADING_START:
            return set_style(COLOR_TEXT, COLOR_WHITE);
        case attribute_t::HEADING_END:
            return end_heading();
        case attribute_t::EMPHASIS_START:
            return set_color(COLOR_WHITE);
        case attribute_t::STRONG_START:
            return set_color(COLOR_RED);
        case attribute_t::EMPHASIS_END:
        case attribute_t::STRONG_END:
            return set_color(COLOR_TEXT);
        case attribute_t::SHADOW_START:
            return set_style(COLOR_TEXT, COLOR_YELLOW);
        case attribute_t::SHADOW_END:
            return set_style(color, NO_SHADOW);
        }
    }

private:
    static constexpr int NO_SHADOW = -1;

    void set_color(color_t new_color) { color = new_color; }

    void set_style(color_t new_color, int new_shadow) {
        color = new_color;
        shadow = new_shadow;
    }

    void new_line() {
        x = 0;
        y += LINE_HEIGHT;
    }

    void put_word(const std::string& word) {
        const int length = display_text_width(word) + WORD_GAP;
        // The gap behind the word has to fit too: at width 100 and x = 70, a word 26 wide needs 30
        // and wraps.
        if (x + length >= width) {
            if (length > needed_width) {
                needed_width = x + length;
            }
            new_line();
        }
        if (drawing) {
            if (shadow != NO_SHADOW) {
                display_text(origin.x + x + 1, origin.y + y + 1, word, TEXT_CLIP, static_cast<color_t>(shadow));
            }
            display_text(origin.x + x, origin.y + y, word, TEXT_CLIP, color);
        }
        x += length;
    }

    /// From `start` to the end of the last word; `drop` moves it right and down.
    void underline(int start, color_t line_color, int drop = 0) const {
        if (drawing) {
            // x lies behind the gap that follows the last word, so the gap is taken off: from 10
            // to x = 50 the line is 36 long.
            display_fill_rect_clip(origin.x + start + drop, origin.y + y + LINE_HEIGHT - 1 + drop, x - start - WORD_GAP,
                                   1, line_color, false);
        }
    }

    void end_link() {
        // Of a link that has wrapped, only the last line can be clicked.
        if (link->tl.y != y) {
            // This also corrects a link whose first word did not fit behind the text before it, as
            // its start was noted on the previous line.
            link->tl = {0, y};
        }
        link->br = {x, y + LINK_HEIGHT};
        underline(link->tl.x, color);
        ++link;
        color = COLOR_TEXT;
    }

    void end_heading() {
        underline(0, COLOR_WHITE, 1);
        underline(0, COLOR_TEXT);
        set_style(COLOR_TEXT, NO_SHADOW);
        new_line();
    }

    const koord origin;
    const int width;
    int needed_width;
    const bool drawing;
    std::vector<link_t>::iterator link;
    int x = 0;
    int y = 0;
    color_t color = COLOR_TEXT;
    int shadow = NO_SHADOW;
};

void gui_flowtext_t::set_text(std::string_view text) {
    nodes.clear();
    links.clear();
    title.clear();
    // The text ends at its first null character. The old contents must be gone by now, since the
    // parser appends nodes and links and sets a title only if it finds one.
    parser_t(*this, text.substr(0, text.find('\0'))).parse();
    dirty = true;
}

// Link areas are stored relative to the page and not to origin, so measuring and drawing at the
// same width give the same areas.
koord gui_flowtext_t::output(koord origin, bool drawing) {
    pen_t pen(origin, get_size().x, drawing, links);
    for (const node_t& node : nodes) {
        pen.put(node);
    }
    return pen.size();
}

koord gui_flowtext_t::get_preferred_size() {
    // Words wrap at the width set beforehand, so the height depends on it.
    return output({0, 0}, false);
}

void gui_flowtext_t::infowin_event(const ui_event_t* ev) {
    if (!ev->is_left_press()) {
        return;
    }
    // A link's area reaches a little into the next line, which belongs to a link of its own if it has one.
    const auto link = std::find_if(links.rbegin(), links.rend(), [ev](const link_t& each) {
        return ev->cx >= each.tl.x && ev->cx <= each.br.x && ev->cy >= each.tl.y && ev->cy <= each.br.y;
    });
    if (link != links.rend()) {
        // A listener may put a new text into this component, which clears links; the copy keeps
        // the target valid during the call.
        const std::string target = link->param;
        call_listeners({.text = target.c_str()});
    }
}

void gui_flowtext_t::draw(koord offset) {
    const koord at = offset + get_pos();
    const koord end = at + output(at, true);
    // The words are drawn each time, but the area is marked as changed only after a new text or a
    // move.
    if (dirty || at != last_offset) {
        display_mark_rect_dirty(at.x, at.y, end.x, end.y);
    }
    dirty = false;
    last_offset = at;
}
