#pragma once

#include "render/model.h"

/// How a pixel that the model covers only in part is treated.
enum class edge_t : uint8_t {
    EXACT,    ///< visible when mostly covered: neighbouring squares fit together
    FINE,     ///< visible when a third is covered: wires and twigs stay whole
    GENEROUS, ///< visible when touched: grounds overlap their neighbours and leave no gap at any zoom
    DARKENED, ///< as EXACT, with a darker silhouette that lifts small things off the ground
};

struct view_t {
    bool snow = false;
    edge_t edge = edge_t::EXACT;
};

/// A rendered model, which remembers what point of the model each pixel shows.
struct rendering_t {
    picture_t picture;
    std::vector<vec3_t> places;

    /// Only the pixels that show a point which passes the test.
    picture_t part(const std::function<bool(vec3_t)>& keep) const;
};

/// Where a point of the model lands in the square's picture; z of the result grows towards the viewer.
vec3_t project(vec3_t point);

/// The pixels that the model can touch.
area_t projected_area(const model_t& model);

/// Draws a model in the game's isometric view, with one sun, shadows and nine samples to a pixel.
rendering_t render(const model_t& model, view_t view = {});

inline picture_t picture_of(const model_t& model, view_t view = {}) {
    return render(model, view).picture;
}
