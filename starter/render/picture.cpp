/*
 * Stores and combines rectangles of pixels that carry their own offset. Reading outside a
 * rectangle gives a transparent pixel, and the rest builds on that: cropping can also enlarge,
 * drawing first grows the picture and then blends, and the rim can look past the border.
 */
#include "render/picture.h"

namespace {

// An area of no width counts as empty and is passed over, or its corner at (0, 0) would stretch
// the result.
area_t enclosing(area_t a, area_t b) {
    if (a.width == 0 || b.width == 0) {
        return a.width == 0 ? b : a;
    }
    const int left = std::min(a.left, b.left);
    const int top = std::min(a.top, b.top);
    return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

pixel_t over(const pixel_t& upper, const pixel_t& lower) {
    if (upper.cover <= 0) {
        return lower;
    }
    const float cover = upper.cover + lower.cover * (1 - upper.cover);
    // The upper colour's share is its part of the joint cover: 0.5 over 0.5 covers 0.75, two
    // thirds of it from above. A special colour cannot be blended, so the upper pixel decides it
    // once visible.
    return {mix(lower.colour, upper.colour, upper.cover / cover), cover,
            upper.is_visible() ? upper.special : lower.special};
}

} // namespace

picture_t::picture_t(area_t area) : area(area), pixels(size_t(area.width * area.height)) {}

picture_t::picture_t(area_t area, const std::function<rgb_t(int, int)>& colour_at) : picture_t(area) {
    for_each([&](int x, int y, pixel_t& pixel) { pixel = {colour_at(x, y), 1}; });
}

void picture_t::for_each(const std::function<void(int, int, pixel_t&)>& visit) {
    for (int y = area.top; y < area.bottom(); ++y) {
        for (int x = area.left; x < area.right(); ++x) {
            visit(x, y, at(x, y));
        }
    }
}

area_t picture_t::visible_area() const {
    area_t visible;
    for (int y = area.top; y < area.bottom(); ++y) {
        for (int x = area.left; x < area.right(); ++x) {
            if (get(x, y).is_visible()) {
                visible = enclosing(visible, {x, y, 1, 1});
            }
        }
    }
    return visible;
}

picture_t& picture_t::draw(const picture_t& other) {
    *this = cropped(enclosing(area, other.area));
    for_each([&](int x, int y, pixel_t& pixel) { pixel = over(other.get(x, y), pixel); });
    return *this;
}

// Shifts only the place at which the picture is drawn; the pixels keep their order.
picture_t picture_t::moved(int dx, int dy) const {
    picture_t result = *this;
    result.area.left += dx;
    result.area.top += dy;
    return result;
}

picture_t picture_t::cropped(area_t keep) const {
    picture_t result(keep);
    result.for_each([&](int x, int y, pixel_t& pixel) { pixel = get(x, y); });
    return result;
}

picture_t picture_t::rimmed(rgb_t colour, float cover) const {
    picture_t rim({area.left - 1, area.top - 1, area.width + 2, area.height + 2});
    rim.for_each([&](int x, int y, pixel_t& pixel) {
        // Only the four direct neighbours count, so the rim does not fill outer corners. Pixels
        // inside the shape are coloured too, but the picture is laid over them afterwards; a
        // half-covered one lets the rim show through.
        if (get(x - 1, y).is_visible() || get(x + 1, y).is_visible() || get(x, y - 1).is_visible() ||
            get(x, y + 1).is_visible()) {
            pixel = {colour, cover};
        }
    });
    return rim.draw(*this);
}
