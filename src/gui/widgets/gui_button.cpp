/*
 * Draws buttons, from skin images or from plain lines and rectangles, and turns mouse events into
 * calls of their listeners. The shape decides throughout: set_typ derives the size from it, draw
 * picks the picture by it, and infowin_event judges by it whether a release or a repeat counts.
 * The images are shared by all buttons and stay at NO_IMAGE until init_button_images has run.
 * Texts are stored both as given and translated; drawing uses the translation, which set_text,
 * set_tooltip and the opening of the window renew.
 */
#include "gui/widgets/gui_button.h"

#include <algorithm>
#include <array>

#include "besch/skinverwaltung.h"
#include "display/krvgraph16.h"
#include "foundation/dataobj/translator.h"
#include "gui/krvwin.h"

namespace {

/// The images of the window skin that buttons are made of.
enum part_t : uint8_t {
    PART_CHECK_BOX = 6, // each of these is followed by its pressed form
    PART_ARROW_LEFT = 8,
    PART_ARROW_RIGHT = 10,
    PART_ARROW_UP = 18,
    PART_ARROW_DOWN = 20,
    // Three images for each state, so the pressed set starts 3 further on, not 1.
    PART_ROUND_BOX = 12, // the left cap, the right cap and the middle
    PART_ROUND_BOX_PRESSED = 15,
    PART_COUNT = 22,
};

// Not left at zero, because draw_box falls back to the plain look only on NO_IMAGE.
std::array<image_id_t, PART_COUNT> parts = [] {
    std::array<image_id_t, PART_COUNT> none{};
    none.fill(NO_IMAGE);
    return none;
}();

part_t part_of_shape(int shape) {
    switch (shape) {
    case button_t::SQUARE:
        return PART_CHECK_BOX;
    case button_t::ARROW_LEFT:
    case button_t::REPEAT_ARROW_LEFT:
        return PART_ARROW_LEFT;
    case button_t::ARROW_UP:
        return PART_ARROW_UP;
    case button_t::ARROW_DOWN:
        return PART_ARROW_DOWN;
    default:
        return PART_ARROW_RIGHT;
    }
}

bool is_too_dark_for_black_text(color_t background) {
    constexpr int MIN_BRIGHTNESS = 105;

    // Unpacks 5 bits of red, 6 of green and 5 of blue, scales each to about 250 and weights them
    // 3, 6 and 1. Full green gives 6 * 252 / 10 = 151 and keeps black text; full red gives 74 and
    // counts as too dark.
    const PIXVAL pixel = display_color_to_pixel(background);
    const int red = (pixel >> 11) << 3;
    const int green = ((pixel >> 5) & 0x3F) << 2;
    const int blue = (pixel & 0x1F) << 3;
    return (3 * red + 6 * green + blue) / 10 < MIN_BRIGHTNESS;
}

void draw_skinned_round_box(int x, int y, int w, bool pressed) {
    constexpr int MIDDLE_WIDTH = 64;

    const image_id_t* const images = &parts[pressed ? PART_ROUND_BOX_PRESSED : PART_ROUND_BOX];
    const int middle_start = x + display_get_base_image_offset(images[0]).w;
    const int middle_end = x + w - display_get_base_image_offset(images[1]).w;
    display_gui_image(images[0], x, y);
    display_gui_image(images[1], middle_end, y);

    const int middle = middle_end - middle_start;
    // A whole piece would run over the right cap, so it is clipped to the gap.
    if (middle < MIDDLE_WIDTH) {
        const clip_scope_t between_caps(middle_start, y, middle, BUTTON_HEIGHT);
        display_gui_image(images[2], middle_start, y);
        return;
    }
    // Whole pieces from the left; the last one ends at the right cap and overlaps the one before.
    for (int left = middle_start; left + MIDDLE_WIDTH < middle_end; left += MIDDLE_WIDTH) {
        display_gui_image(images[2], left, y);
    }
    // For a middle from 10 to 160 the loop draws at 10 and 74, and this piece at 96 fills the
    // rest. A middle of exactly 64 is drawn by this line alone.
    display_gui_image(images[2], middle_end - MIDDLE_WIDTH, y);
}

void draw_plain_round_box(int x, int y, int w, int h, bool pressed) {
    const color_t outer_top = pressed ? COLOR_WINDOW : COLOR_WHITE;
    const color_t inner_top = pressed ? COLOR_BLACK : COLOR_HIGHLIGHT;
    const color_t outer_bottom = pressed ? COLOR_WHITE : COLOR_BLACK;

    display_fill_rect_clip(x, y, w, 1, outer_top);
    display_fill_rect_clip(x + 1, y + 1, w - 2, 1, inner_top);
    // Reaches to the right edge, so the vertical lines there have to come after it.
    display_fill_rect_clip(x + 2, y + 2, w - 2, h - 4, pressed ? COLOR_WINDOW : COLOR_FACE);
    display_fill_rect_clip(x, y + h - 2, w, 1, pressed ? COLOR_FACE : COLOR_WINDOW);
    display_fill_rect_clip(x, y + h - 1, w, 1, outer_bottom);
    display_vline_clip(x + w - 2, y + 1, h - 2, pressed ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    display_vline_clip(x + w - 1, y + 1, h - 1, outer_bottom);
    display_vline_clip(x, y, h, outer_top);
    display_vline_clip(x + 1, y + 1, h - 2, inner_top);
}

void draw_knob(int x, int y, int w, int h, bool pressed) {
    if (pressed) {
        display_fill_rect_clip(x + 2, y + 2, w - 3, h - 3, COLOR_WINDOW);
        display_vline_clip(x + 2, y + 3, 2, COLOR_SHADOW);
        display_fill_rect_clip(x + 2, y + 2, 3, 1, COLOR_SHADOW);
        display_vline_clip(x + 1, y + 2, h - 3, COLOR_BLACK);
        display_fill_rect_clip(x + 1, y + 1, w - 2, 1, COLOR_BLACK);
        display_vline_clip(x + w - 2, y + 3, h - 5, COLOR_BAR);
        display_fill_rect_clip(x + 3, y + h - 2, w - 4, 1, COLOR_BAR);
    } else {
        display_fill_rect_clip(x + 1, y + 1, w - 3, h - 3, COLOR_FACE);
        display_vline_clip(x + w - 3, y + h - 5, 2, COLOR_WINDOW);
        display_fill_rect_clip(x + w - 5, y + h - 3, 3, 1, COLOR_WINDOW);
        display_vline_clip(x + 1, y + 2, h - 5, COLOR_HIGHLIGHT);
        display_fill_rect_clip(x + 1, y + 1, w - 4, 1, COLOR_HIGHLIGHT);
        display_vline_clip(x + w - 2, y + 1, h - 3, COLOR_SHADOW);
        display_fill_rect_clip(x + 1, y + h - 2, w - 2, 1, COLOR_SHADOW);
    }
    display_bevel_box_clip(x, y, w, h, pressed ? COLOR_SHADOW : COLOR_WHITE, pressed ? COLOR_WHITE : COLOR_BLACK);
    display_vline_clip(x + w - 1, y, 1, pressed ? COLOR_WHITE : COLOR_BLACK);
}

} // namespace

void button_t::init_button_images() {
    for (size_t i = PART_CHECK_BOX; i < PART_COUNT; ++i) {
        parts[i] = skin_image(skinverwaltung_t::window_skin, i);
    }
}

void button_t::init(int new_type, const std::string& key, koord pos, koord size) {
    // Comes before the size, so that a size passed in overrides the one that the shape brings.
    set_typ(new_type);
    set_text(key);
    // Clears what an earlier use of the button left, so a tooltip has to be set after init.
    set_tooltip(nullptr);
    set_pos(pos);
    if (size != koord::invalid) {
        set_size(size);
    }
}

void button_t::set_typ(int new_type) {
    type = new_type;
    if (get_shape() == ROUND_BOX) {
        set_size({get_size().x, BUTTON_HEIGHT});
    } else if (get_shape() != BOX && get_shape() != SCROLLBAR_KNOB) {
        set_size({ARROW_SIZE, ARROW_SIZE});
    }
}

void button_t::set_text(const std::string& key) {
    text = key;
    text_is_key = true;
    translate_texts();
}

void button_t::set_tooltip(const char* key) {
    tooltip = key != nullptr ? key : "";
    translate_texts();
}

// The label is translated only when it is a key, the tooltip in either case.
void button_t::translate_texts() {
    translated_text = text_is_key ? translator::translate(text.c_str()) : text;
    translated_tooltip = translator::translate(tooltip.c_str());
}

bool button_t::is_hit(int x, int y) {
    const bool hit = gui_komponente_t::is_hit(x, y);
    // The test has a side effect: a button that follows the mouse is let go once the position lies
    // outside it.
    if (!hit && follows_mouse()) {
        pressed = false;
    }
    return hit;
}

void button_t::infowin_event(const ui_event_t* ev) {
    // Comes before the test for enabled, so a disabled button changes its language too.
    if (ev->is_window_opened()) {
        translate_texts();
    }
    if (!enabled || ev->kind == EV_RESIZE) {
        return;
    }
    if (follows_mouse()) {
        pressed = ev->button_state == MOUSE_LEFT;
    } else if ((type & TOGGLE) != 0 && ev->is_left_press()) {
        pressed = !pressed;
    }

    // Relies on the order of the shapes: those from REPEAT_ARROW_LEFT on also act while the mouse
    // button is held. Listeners get 1 for such a repeat and 0 for a release.
    const bool repeats = get_shape() >= REPEAT_ARROW_LEFT && ev->is_left_repeat();
    // Boxes often touch, and an event reaches all that it concerns: only the one under the press may act.
    const bool is_box = get_shape() == BOX || get_shape() == ROUND_BOX;
    // The right and lower bounds are excluded: in a box 50 wide, a press at 50 belongs to the
    // neighbour.
    const bool was_pressed_here = ev->cx >= 0 && ev->cx < get_size().x && ev->cy >= 0 && ev->cy < get_size().y;
    // Shapes other than the two boxes act on the release wherever the press began.
    if (repeats || (ev->is_left_release() && (was_pressed_here || !is_box))) {
        call_listeners({.number = repeats ? 1 : 0, .pos = target_pos});
    }
}

void button_t::draw_box(koord at, color_t color) const {
    const auto [w, h] = get_size();
    const int text_y = at.y + (h - display_font_height()) / 2;
    if (get_shape() == BOX) {
        display_bevel_box_clip(at.x, at.y, w, h, pressed ? COLOR_SHADOW : COLOR_LIGHT_GREY,
                               pressed ? COLOR_HIGHLIGHT : COLOR_DARK_GREY);
        display_fill_rect_clip(at.x + 1, at.y + 1, w - 2, h - 2, background_color);
        // A label of 60 in a box of 100 starts at 20; one that is too wide starts at the left
        // edge.
        const int indent = std::max((w - display_text_width(translated_text)) / 2, 0);
        // Only the standard colour gives way to white; another text colour stays as it was set.
        const bool unreadable = color == COLOR_TEXT && is_too_dark_for_black_text(background_color);
        display_text_clip(at.x + indent, text_y, translated_text, unreadable ? COLOR_WHITE : color);
        return;
    }
    // The skin is used only at its standard height, and the left cap stands for the whole set.
    if (parts[PART_ROUND_BOX] != NO_IMAGE && h == BUTTON_HEIGHT) {
        draw_skinned_round_box(at.x, at.y, w, pressed);
    } else {
        draw_plain_round_box(at.x, at.y, w, h, pressed);
    }
    display_text_clip(at.x + w / 2, text_y, translated_text, color, TEXT_CENTER);
}

void button_t::draw(koord offset) {
    constexpr int CHECK_BOX_TEXT_X = 16;

    const koord at = offset + get_pos();
    const color_t color = enabled ? text_color : COLOR_GREYED_TEXT;
    const int shape = get_shape();
    if (shape == BOX || shape == ROUND_BOX) {
        draw_box(at, color);
    } else if (shape == SCROLLBAR_KNOB) {
        draw_knob(at.x, at.y, get_size().x, get_size().y, pressed);
    } else {
        display_gui_image(parts[part_of_shape(shape) + (pressed ? 1 : 0)], at.x, at.y);
    }
    // Of the shapes drawn as a single image, only the check box shows its text. It is centred in a
    // height of 12, so a font of 10 starts 1 lower.
    if (shape == SQUARE) {
        display_text_clip(at.x + CHECK_BOX_TEXT_X, at.y + (12 - display_font_height()) / 2, translated_text, color);
    }
    // Does not ask whether the button is enabled, so a disabled one shows its tooltip as well.
    if (!translated_tooltip.empty() && is_under_pointer(offset)) {
        set_tooltip_at_pointer(translated_tooltip);
    }
}
