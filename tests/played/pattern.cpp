/*
 * Learns how a text or an image looks by having the game's own drawing code draw it, then searches
 * pictures for it. The constructor draws on two backgrounds and sorts the pixels into ink and, for
 * text, gaps; find_in tries each origin where the pattern fits and leaves the comparison to
 * matches. Making a pattern overwrites the top left corner of the display and its clip rectangle.
 */
#include "played/pattern.h"

#include <algorithm>
#include <stdexcept>

#include "display/krvgraph16.h"

/// Whatever comes out the same on black and on white belongs to the pattern.
template <class draw_t>
pattern_t::pattern_t(std::string name, koord size, bool any_colour, draw_t draw)
    : name(std::move(name)), size(size), any_colour(any_colour) {
    const auto draw_on = [&](color_t background) {
        display_clip_rect_set(0, 0, size.x, size.y);
        display_fill_rect(0, 0, size.x, size.y, background);
        draw();
        picture_t picture{size, {}};
        for (int i = 0; i < size.x * size.y; ++i) {
            picture.pixels.push_back(display_get_pixel(i % size.x, i / size.x));
        }
        return picture;
    };
    const picture_t on_black = draw_on(COLOR_BLACK);
    const picture_t on_white = draw_on(COLOR_WHITE);
    for (int i = 0; i < size.x * size.y; ++i) {
        const koord offset(i % size.x, i / size.x);
        // A red letter's pixel reads red both times and is ink. The space beside it reads black,
        // then white, and is a gap, or for an image is left unchecked.
        if (on_black.at(offset) == on_white.at(offset)) {
            ink.push_back({offset, on_black.at(offset)});
        } else if (any_colour) {
            gaps.push_back(offset);
        }
    }
    // The matching starts from the first ink pixel, so a pattern must have at least one.
    if (ink.empty()) {
        throw std::runtime_error("there is nothing to see of " + this->name);
    }
}

pattern_t pattern_t::of_text(const std::string& text) {
    // The lowest row may touch the frame of a button.
    return {text, {display_text_width(text), LINE_HEIGHT - 1}, true, [&] { display_text_clip(0, 0, text, COLOR_RED); }};
}

pattern_t pattern_t::of_image(image_id_t image, std::string name) {
    const image_rect_t rect = display_get_base_image_offset(image);
    // The negative offset moves the image's own rectangle to the corner at 0, 0, which is the part
    // read back.
    return {std::move(name), {rect.w, rect.h}, false, [&] { display_gui_image(image, -rect.x, -rect.y); }};
}

bool pattern_t::matches(const picture_t& picture, koord origin) const {
    // For text, this pixel sets the colour that all other ink must share and no gap may have.
    const PIXVAL colour = picture.at(origin + ink.front().offset);
    const auto shows = [&](const dot_t& dot) {
        return picture.at(origin + dot.offset) == (any_colour ? colour : dot.pixel);
    };
    const auto is_inked = [&](koord offset) { return picture.at(origin + offset) == colour; };
    // Looking at one gap first dismisses plain areas at once.
    return (gaps.empty() || !is_inked(gaps.front())) && std::ranges::all_of(ink, shows) &&
           std::ranges::none_of(gaps, is_inked);
}

std::optional<koord> pattern_t::find_in(const picture_t& picture) const {
    // A pattern 10 high is tried in a picture 480 high from row 0 to row 470. One larger than the
    // picture is tried nowhere.
    for (int y = 0; y + size.y <= picture.size.y; ++y) {
        for (int x = 0; x + size.x <= picture.size.x; ++x) {
            if (matches(picture, {x, y})) {
                return koord(x + size.x / 2, y + size.y / 2);
            }
        }
    }
    return std::nullopt;
}
