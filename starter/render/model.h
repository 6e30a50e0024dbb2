#pragma once

#include "render/paint.h"

#include <array>
#include <vector>

struct vertex_t {
    vec3_t position;
    vec3_t normal;
    vec3_t origin; ///< where the vertex was before the model was moved
};

struct triangle_t {
    std::array<vertex_t, 3> corners;
    paint_t paint;
    vec3_t face_normal; ///< of the face it was cut from, as made; so are the two bounds
    vec3_t face_low;
    vec3_t face_high;
    bool face_is_rectangle = false;
};

/// A point of a two-dimensional outline.
struct point_t {
    float a = 0;
    float b = 0;
};
using outline_t = std::vector<point_t>;

/// A small solid made of painted faces. Things are modelled once, facing or heading south, and turned from there.
/// Faces and outlines must be convex.
class model_t {
public:
    const std::vector<triangle_t>& get_triangles() const { return triangles; }

    model_t& face(const std::vector<vec3_t>& points, const paint_t& paint);
    /// A level rectangle at the height of `low`.
    model_t& floor(vec3_t low, vec3_t high, const paint_t& paint);
    /// An upright rectangle on the line from `from` to `to`.
    model_t& wall(vec3_t from, vec3_t to, float height, const paint_t& paint);
    model_t& box(vec3_t low, vec3_t high, const paint_t& paint) { return box(low, high, paint, paint); }
    model_t& box(vec3_t low, vec3_t high, const paint_t& sides, const paint_t& top);

    /// An outline in (y, z), pulled from x = `from` to `to`; likewise for the other two axes.
    model_t& prism_x(const outline_t& outline, float from, float to, const paint_t& paint);
    model_t& prism_y(const outline_t& outline, float from, float to, const paint_t& paint);
    model_t& prism_z(const outline_t& outline, float from, float to, const paint_t& sides, const paint_t& top);

    model_t& cone(vec3_t from, vec3_t to, float from_radius, float to_radius, const paint_t& paint);
    model_t& cylinder(vec3_t from, vec3_t to, float radius, const paint_t& paint);
    /// A thin rod: a pole, a strut, a wire.
    model_t& rod(vec3_t from, vec3_t to, const paint_t& paint, float thickness = 1);
    model_t& ellipsoid(vec3_t centre, vec3_t radii, const paint_t& paint);
    model_t& ball(vec3_t centre, float radius, const paint_t& paint);

    model_t& add(const model_t& other);

    model_t moved(vec3_t offset) const;
    model_t scaled(float factor) const { return stretched({factor, factor, factor}); }
    model_t stretched(vec3_t factors) const;
    /// 90 degrees take south to east.
    model_t turned(float degrees) const;
    /// Facing south, east, north or west for 0 to 3, the order of a building's layouts.
    model_t facing(int quarter_turns) const { return turned(90.0F * float(quarter_turns)); }
    /// With x and y exchanged: along the other axis, and what was at the back stays at the back.
    model_t transposed() const;
    /// With x negated.
    model_t mirrored() const;
    /// Laid on a ramp that climbs one height step towards the south edge of the square.
    model_t climbing_south() const;

private:
    using mapping_t = std::function<vec3_t(vec3_t)>;

    model_t mapped(const mapping_t& position, const mapping_t& normal) const;
    void add_face(const std::vector<vec3_t>& points, const std::vector<vec3_t>& normals, const paint_t& paint);
    model_t& extrude(const std::vector<vec3_t>& base, vec3_t offset, const paint_t& sides, const paint_t& caps);
    model_t& tube(vec3_t from, vec3_t to, float from_radius, float to_radius, int sides, const paint_t& paint);

    std::vector<triangle_t> triangles;
};
