/*
 * Turns a model into the two pictures of a building tool, a menu icon and a map cursor. fitted()
 * scales the model to the space available, button() and cursor() frame the result, and the three
 * skin functions join both into one node. They differ in what the button shows; the cursor gets
 * the plain motif each time.
 */
#include "set/buttons.h"

#include "render/renderer.h"
#include "render/sketch.h"

namespace {

constexpr area_t BUTTON_FACE{1, 1, ICON_SIZE - 2, ICON_SIZE - 2};
constexpr rgb_t INK = 0x262E3A;

/// A number in digits of three by five pixels, on a light label in the icon's lower right corner.
picture_t speed_label(int speed) {
    // One octal digit for each row.
    constexpr int DIGITS[] = {075557, 026227, 071747, 071317, 055711, 074717, 074757, 071222, 075757, 075717};
    // The empty picture leaves the icon unchanged when it is drawn over it.
    if (speed == 0) {
        return {};
    }
    const std::string text = std::to_string(speed);
    const int width = int(text.size()) * 4 + 1;
    const picture_t label({0, 0, width, 7}, [&](int x, int y) {
        const bool in_digit = x % 4 != 0 && y >= 1 && y <= 5;
        // Each digit takes four columns, the first of them blank. The top left pixel of a digit is
        // bit 14 and the bottom right one bit 0. The label's last column is blank too, so
        // `in_digit` stops the lookup before it passes the last digit.
        return in_digit && (DIGITS[text[size_t(x / 4)] - '0'] >> ((5 - y) * 3 + 3 - x % 4) & 1) ? INK : 0xFAFAF0;
    });
    return label.moved(BUTTON_FACE.right() - width, BUTTON_FACE.bottom() - 7);
}

} // namespace

picture_t fitted(const model_t& model, area_t box, float largest_zoom) {
    const area_t natural = picture_of(model, {.edge = edge_t::FINE}).visible_area();
    // A motif of 56 by 14 pixels in a box of 28 by 28 gets min(1.7, 0.5, 2) = 0.5. The model is
    // scaled and rendered anew, not its pixels, and the new picture is measured again for
    // centring.
    const float zoom =
        std::min({largest_zoom, float(box.width) / float(natural.width), float(box.height) / float(natural.height)});
    const picture_t picture = picture_of(model.scaled(zoom), {.edge = edge_t::FINE});
    const area_t drawn = picture.visible_area();
    return picture.moved(box.left + (box.width - drawn.width) / 2 - drawn.left,
                         box.top + (box.height - drawn.height) / 2 - drawn.top);
}

picture_t icon_motif(const model_t& model) {
    return fitted(model, {2, 2, ICON_SIZE - 4, ICON_SIZE - 4});
}

picture_t button(const picture_t& motif) {
    picture_t icon({0, 0, ICON_SIZE, ICON_SIZE}, [](int x, int y) -> rgb_t {
        if (x == ICON_SIZE - 1 || y == ICON_SIZE - 1) {
            return 0x687078;
        }
        return x == 0 || y == 0 ? 0xF8F8F8 : mix(0xE8E8E8, 0xC0C8D0, float(y) / ICON_SIZE);
    });
    // Cropping after the rim is added keeps the motif off the button's bevelled edge.
    return icon.draw(motif.rimmed(INK, 0.3F).cropped(BUTTON_FACE));
}

picture_t cursor(const picture_t& motif, vec3_t target) {
    // The game draws an ordinary cursor four pixels low.
    const vec3_t tip = project(target) - vec3_t{0, 4};
    // The arrow's point is at (5, 8) in the sketch; the shift puts it on `tip`.
    picture_t result = sketch("gold poly 0 0 10 0 5 8").rimmed(INK).moved(cell(tip.x) - 5, cell(tip.y) - 8);
    const picture_t sign = motif.cropped(BUTTON_FACE).rimmed(0xFFFFFF);
    // Aligned by its lowest visible pixel, so that a motif of any height floats just above the
    // arrow.
    return result.draw(sign.moved(cell(tip.x) - ICON_SIZE / 2, cell(tip.y) - 10 - sign.visible_area().bottom()));
}

node_t tool_skin(std::string_view name, const model_t& model, int speed) {
    const picture_t motif = icon_motif(model);
    return tool_skin_node(name, cursor(motif), button(motif).draw(speed_label(speed)));
}

node_t badged_tool_skin(std::string_view name, const model_t& model, std::string_view badge) {
    constexpr int BADGE_SIZE = 13;
    constexpr int CORNER = ICON_SIZE - 1 - BADGE_SIZE;
    // A square's left and right corners are empty, so they may fall off the button.
    const picture_t motif = fitted(model, {-2, 1, ICON_SIZE + 4, ICON_SIZE - 4});
    const picture_t mark = sketch(badge, float(BADGE_SIZE) / ICON_SIZE).rimmed(0xFFFFFF).moved(CORNER, CORNER);
    return tool_skin_node(name, cursor(icon_motif(model)), button(picture_t(motif).draw(mark)));
}

node_t close_up_tool_skin(std::string_view name, const model_t& model, int speed) {
    // The model keeps its full size; its origin goes to the middle of the icon and button() cuts
    // off the rest.
    const vec3_t middle = project({});
    const picture_t close_up = picture_of(model).moved(ICON_SIZE / 2 - cell(middle.x), ICON_SIZE / 2 - cell(middle.y));
    return tool_skin_node(name, cursor(icon_motif(model)), button(close_up).draw(speed_label(speed)));
}
