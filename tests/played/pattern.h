#pragma once

#include <optional>
#include <string>
#include <vector>

#include "display/colors.h"
#include "foundation/dataobj/koord.h"
#include "foundation/types.h"

/// What a screen shows, in the game's own pixel format.
struct picture_t {
    koord size;
    std::vector<PIXVAL> pixels;

    PIXVAL at(koord pos) const { return pixels[static_cast<size_t>(pos.y) * size.x + pos.x]; }
};

/// Something to look for on a screen. Its looks come from the game that runs inside the test.
class pattern_t {
public:
    /// A line of text, in any one colour.
    static pattern_t of_text(const std::string& text);
    static pattern_t of_image(image_id_t image, std::string name);

    /// The middle of the first place that shows it.
    std::optional<koord> find_in(const picture_t& picture) const;
    const std::string& get_name() const { return name; }

private:
    struct dot_t {
        koord offset;
        PIXVAL pixel;
    };

    template <class draw_t>
    pattern_t(std::string name, koord size, bool any_colour, draw_t draw);

    bool matches(const picture_t& picture, koord origin) const;

    std::string name;
    koord size;
    bool any_colour;
    std::vector<dot_t> ink;
    std::vector<koord> gaps;
};
