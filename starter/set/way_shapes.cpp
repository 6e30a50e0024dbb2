/*
 * Lays the course of a way over one square and turns it into a model. The shape functions join
 * edge middles with paths, straight or curved by path_between. painted_way measures each ground
 * spot against those paths with locate and lets a callback choose the coat, while swept_along
 * builds solid bars beside the same points. The centre of the square is the origin, with x growing
 * to the east and y to the south.
 */
#include "set/way_shapes.h"

namespace {

/// Vehicles cut a bend in a straight line, so the curve hugs its chord and turns only near the edges.
constexpr float BEND_HANDLE = 5.5F;
constexpr int BEND_SEGMENTS = 8;
constexpr float DEAD_END_REACH = 14;
constexpr float PATTERN_LENGTH = 4;

// A cubic curve whose inner control points lie BEND_HANDLE units in from each edge, on the line to
// the centre. So it leaves both edges at a right angle and meets the next square without a kink.
// Opposite edge middles add up to zero and need only two points.
path_t path_between(int from, int to) {
    const vec3_t start = edge_middle(from);
    const vec3_t end = edge_middle(to);
    if (length(start + end) == 0) {
        return {start, end};
    }
    const float inwards = 1 - BEND_HANDLE / HALF_TILE;
    path_t path;
    for (int i = 0; i <= BEND_SEGMENTS; ++i) {
        const float t = float(i) / BEND_SEGMENTS;
        const float s = 1 - t;
        path.push_back(start * (s * s * (s + 3 * t * inwards)) + end * (t * t * (t + 3 * s * inwards)));
    }
    return path;
}

way_spot_t locate(const path_t& path, vec3_t at) {
    way_spot_t nearest{.at = at, .distance = 1e9F};
    float travelled = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        const float span = length(path[i] - path[i - 1]);
        // Successive points of a path must differ, or this divides by zero.
        const vec3_t heading = (path[i] - path[i - 1]) * (1 / span);
        const float ahead = dot(at - path[i - 1], heading);
        // A path runs on past its two ends.
        const float along = std::clamp(ahead, i == 1 ? -TILE : 0, i + 1 == path.size() ? span + TILE : span);
        const float distance = length(at - path[i - 1] - heading * along);
        if (distance < nearest.distance) {
            nearest.distance = distance;
            nearest.along = travelled + along;
        }
        travelled += span;
    }
    // Measured before the stretching below, as travelled is a true length. Negative until the end
    // of the path is passed.
    nearest.beyond = nearest.along - travelled;
    // Fits a whole number of patterns: a path of 23 units gets round(5.75) = 6 of them, so its
    // distances grow by 24 / 23.
    nearest.along *= std::round(travelled / PATTERN_LENGTH) * PATTERN_LENGTH / travelled;
    return nearest;
}

} // namespace

vec3_t edge_middle(int direction) {
    return vec3_t{float((direction == EAST) - (direction == WEST)),
                  float((direction == SOUTH) - (direction == NORTH))} *
           HALF_TILE;
}

way_shape_t junction_shape(int directions) {
    way_shape_t shape;
    for (int from = NORTH; from <= WEST; from <<= 1) {
        for (int to = from << 1; to <= WEST; to <<= 1) {
            if ((directions & from) && (directions & to)) {
                shape.paths.push_back(path_between(from, to));
            }
        }
    }
    if (shape.paths.empty()) {
        // Without a direction the stub comes from the north. It runs through the centre and on to
        // the far side.
        const vec3_t start = edge_middle(directions == 0 ? NORTH : directions);
        shape = {{{start, start * (-DEAD_END_REACH / HALF_TILE)}}, true};
    }
    return shape;
}

way_shape_t switch_shape(int directions, bool is_set_north_east) {
    way_shape_t shape = junction_shape(directions);
    for (size_t i = 0; i < shape.paths.size(); ++i) {
        const vec3_t chord = shape.paths[i].back() - shape.paths[i].front();
        // The bend between north and east has a chord of (+, +), so it is idle when the switch is
        // set north-east. A straight path has a product of 0 and is never idle.
        if (is_set_north_east ? chord.x * chord.y > 0 : chord.x * chord.y < 0) {
            shape.idle_paths.push_back(i);
        }
    }
    return shape;
}

way_shape_t diagonal_shape(int directions) {
    return {{{edge_middle(directions & (NORTH | SOUTH)), edge_middle(directions & (EAST | WEST))}}, false, true};
}

model_t painted_way(const way_shape_t& shape, const std::function<coat_t(const way_spot_t&)>& coat_at) {
    // A diagonal meets the edges aslant; drawn narrower, it still matches the way it leads into.
    const float narrowing = shape.is_diagonal ? 1.2F : 1;
    // The ground of the next square overlaps this one by a pixel, and the way there must cover that again.
    constexpr float REACH = HALF_TILE + 1;
    return model_t().floor({-REACH, -REACH}, {REACH, REACH}, [=](const spot_t& spot) {
        coat_t top;
        for (size_t i = 0; i < shape.paths.size(); ++i) {
            way_spot_t place = locate(shape.paths[i], spot.at);
            // A border that the callback puts at distance 6 lands 5 units from a diagonal path.
            place.distance *= narrowing;
            place.beyond = shape.is_dead_end ? place.beyond : -TILE;
            place.is_junction = shape.paths.size() > 1;
            place.is_idle = std::ranges::count(shape.idle_paths, i) > 0;
            place.snow = spot.snow;
            // On a tie the earlier path keeps the spot, and a coat of layer 0 never shows.
            if (const coat_t coat = coat_at(place); coat.layer > top.layer) {
                top = coat;
            }
        }
        return top.surface;
    });
}

model_t swept_along(const way_shape_t& shape, point_t low, point_t high, const paint_t& sides, const paint_t& top) {
    model_t bar;
    for (const path_t& path : shape.paths) {
        const auto beside = [&](size_t i, float distance) {
            // The heading spans the neighbours on both sides, so adjoining pieces share their
            // corners and a bend has no gaps.
            const vec3_t heading = unit(path[std::min(i + 1, path.size() - 1)] - path[i == 0 ? 0 : i - 1]);
            return point_t{path[i].x - heading.y * distance, path[i].y + heading.x * distance};
        };
        for (size_t i = 1; i < path.size(); ++i) {
            bar.prism_z({beside(i - 1, low.a), beside(i, low.a), beside(i, high.a), beside(i - 1, high.a)}, low.b,
                        high.b, sides, top);
        }
    }
    return bar;
}
