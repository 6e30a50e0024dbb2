#pragma once

#include "render/picture.h"

#include <memory>
#include <type_traits>

enum class finish_t : uint8_t {
    CLEAR,   ///< a hole in the face
    MATT,    ///< lit by the sun, and white in winter where it faces up
    SWEPT,   ///< lit by the sun, never snowed under
    UNLIT,   ///< keeps its colour
    OWNER,   ///< one of the owning player's colours
    LAMP,    ///< one of the colours that stay bright at night
    HOLDOUT, ///< hides what is behind it and leaves the picture transparent
    SHADOW,  ///< transparent except where a shadow falls on it
};

struct surface_t {
    rgb_t colour;
    finish_t finish = finish_t::MATT;
    int8_t special = NOT_SPECIAL;
};

constexpr surface_t NO_SURFACE{{}, finish_t::CLEAR};

/// A point of a face, in the coordinates the face was made in: patterns move and turn with their model.
struct spot_t {
    vec3_t at;
    vec3_t normal;
    float u = 0; ///< from the face's low end, horizontally
    float width = 0;
    float v = 0; ///< from the face's foot
    float height = 0;
    bool is_rectangle = false;
    bool snow = false;

    bool is_upright() const { return std::abs(normal.z) < 0.3F; }
};

/// What a face looks like at each of its points: a plain colour or a pattern. Cheap to copy.
class paint_t {
public:
    paint_t(surface_t surface) : paint_t([surface](const spot_t&) { return surface; }) {}
    paint_t(rgb_t colour) : paint_t(surface_t{colour}) {}
    paint_t(int hex) : paint_t(rgb_t(hex)) {}

    template <typename pattern_t>
    requires(std::is_invocable_r_v<surface_t, pattern_t, const spot_t&> && !std::is_same_v<pattern_t, paint_t>)
        paint_t(pattern_t pattern)
        : pattern(std::make_shared<function_t>(std::move(pattern))) {}

    surface_t operator()(const spot_t& spot) const { return (*pattern)(spot); }

private:
    using function_t = std::function<surface_t(const spot_t&)>;
    std::shared_ptr<const function_t> pattern;
};

/// The owning player's two colours, with a `brightness` from 0 to 1.
surface_t owner_first(float brightness = 0.7F);
surface_t owner_second(float brightness = 0.7F);
surface_t lamp(special_colour_t colour);

/// A colour with a fine grain; `strength` is the share by which it varies.
paint_t speckled(rgb_t colour, float strength = 0.1F, float size = 1);
/// Horizontal courses: bricks, stone blocks, boards, roof tiles.
paint_t coursed(rgb_t colour, float course, float block_length, float strength = 0.14F);
/// Ribs that run down the face: sheet metal, upright planks.
paint_t ribbed(rgb_t colour, float pitch = 2);
/// Square slabs on a level face.
paint_t paved(rgb_t colour, float slab = 4);
/// `upper` and `lower` in turn, by height.
paint_t banded(paint_t lower, paint_t upper, float band);
/// Upright stripes, as on an awning.
paint_t striped(paint_t first, paint_t second, float stripe);
/// Posts and a top rail with air between them.
paint_t railing(paint_t paint, float pitch = 4);
