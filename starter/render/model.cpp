/*
 * Builds solids as lists of painted triangles. The shape builders end in add_face, which cuts a
 * convex polygon into a fan and gives the triangles the normal and bounds of the whole polygon;
 * they change the model in place and return it, so calls chain. The transforms go through mapped
 * and return a changed copy, in which positions and normals move but origins and face data stay as
 * made, so that a pattern stays fixed to its face.
 */
#include "render/model.h"

namespace {

constexpr int ROUND_SIDES = 12;
constexpr int ROD_SIDES = 4;

// The cross products of the fan are added before scaling, so larger triangles weigh more and a
// collapsed one adds nothing. A face without area, such as the cap at the tip of a cone, gets a
// zero vector.
vec3_t normal_of(const std::vector<vec3_t>& points) {
    vec3_t sum;
    for (size_t i = 2; i < points.size(); ++i) {
        sum = sum + cross(points[i - 1] - points[0], points[i] - points[0]);
    }
    return unit(sum);
}

template <typename place_t>
std::vector<vec3_t> lifted(const outline_t& outline, place_t place) {
    std::vector<vec3_t> points;
    for (const point_t point : outline) {
        points.push_back(place(point));
    }
    return points;
}

} // namespace

// Needs at least one point, and either no normals, for a flat face, or one for each point.
void model_t::add_face(const std::vector<vec3_t>& points, const std::vector<vec3_t>& normals, const paint_t& paint) {
    const vec3_t face_normal = normal_of(points);
    vec3_t low = points[0];
    vec3_t high = points[0];
    for (const vec3_t point : points) {
        low = {std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)};
    }
    const auto vertex = [&](size_t i) {
        return vertex_t{points[i], normals.empty() ? face_normal : normals[i], points[i]};
    };
    // The sides of tubes and ellipsoids have four corners too, but they bring their own normals
    // and so do not count.
    const bool is_rectangle = points.size() == 4 && normals.empty();
    // Corners 0 1 2 3 become the triangles 0 1 2 and 0 2 3, which cover the polygon exactly only
    // if it is convex.
    for (size_t i = 2; i < points.size(); ++i) {
        triangles.push_back({{vertex(0), vertex(i - 1), vertex(i)}, paint, face_normal, low, high, is_rectangle});
    }
}

model_t& model_t::face(const std::vector<vec3_t>& points, const paint_t& paint) {
    add_face(points, {}, paint);
    return *this;
}

model_t& model_t::floor(vec3_t low, vec3_t high, const paint_t& paint) {
    return face({low, {high.x, low.y, low.z}, {high.x, high.y, low.z}, {low.x, high.y, low.z}}, paint);
}

// The order of the ends picks the side the normal points to: with a positive height, a wall from
// west to east has its normal to the north.
model_t& model_t::wall(vec3_t from, vec3_t to, float height, const paint_t& paint) {
    const vec3_t up{0, 0, height};
    return face({from, to, to + up, from + up}, paint);
}

model_t& model_t::box(vec3_t low, vec3_t high, const paint_t& sides, const paint_t& top) {
    // In this order the walls' normals point outwards, which lets a paint tell front from back.
    return prism_z({{low.x, low.y}, {high.x, low.y}, {high.x, high.y}, {low.x, high.y}}, low.z, high.z, sides, top);
}

// Joins each edge of the base, the closing one included, to its shifted copy. With an upward
// offset the far end is the top, the one cap a standing prism gets.
model_t& model_t::extrude(const std::vector<vec3_t>& base, vec3_t offset, const paint_t& sides, const paint_t& caps) {
    std::vector<vec3_t> far_end;
    for (size_t i = 0; i < base.size(); ++i) {
        const vec3_t next = base[(i + 1) % base.size()];
        face({base[i], next, next + offset, base[i] + offset}, sides);
        far_end.push_back(base[i] + offset);
    }
    if (offset.z == 0) {
        face(base, caps); // an underside is never seen
    }
    return face(far_end, caps);
}

model_t& model_t::prism_x(const outline_t& outline, float from, float to, const paint_t& paint) {
    return extrude(lifted(outline, [&](point_t p) { return vec3_t{from, p.a, p.b}; }), {to - from, 0, 0}, paint, paint);
}

model_t& model_t::prism_y(const outline_t& outline, float from, float to, const paint_t& paint) {
    return extrude(lifted(outline, [&](point_t p) { return vec3_t{p.a, from, p.b}; }), {0, to - from, 0}, paint, paint);
}

model_t& model_t::prism_z(const outline_t& outline, float from, float to, const paint_t& sides, const paint_t& top) {
    return extrude(lifted(outline, [&](point_t p) { return vec3_t{p.a, p.b, from}; }), {0, 0, to - from}, sides, top);
}

model_t& model_t::tube(vec3_t from, vec3_t to, float from_radius, float to_radius, int sides, const paint_t& paint) {
    const vec3_t axis = unit(to - from);
    // Any direction across the axis will do as a first spoke. A nearly upright axis would give
    // almost nothing when crossed with z, so it is crossed with a level diagonal instead; the four
    // sides of an upright rod then run along x and y.
    const vec3_t first = unit(cross(axis, std::abs(axis.z) > 0.9F ? vec3_t{1, -1, 0} : vec3_t{0, 0, 1}));
    const vec3_t second = cross(axis, first);
    // Tilts the normals towards the narrower end. Radii of 4 and 2 over a length of 8 give a
    // quarter of the axis. The two ends must differ, since their distance divides.
    const vec3_t lean = axis * ((from_radius - to_radius) / length(to - from));
    const auto spoke = [&](int i) {
        const float angle = 2 * PI * float(i) / float(sides);
        return first * std::cos(angle) + second * std::sin(angle);
    };
    std::vector<vec3_t> from_cap;
    std::vector<vec3_t> to_cap;
    for (int i = 0; i < sides; ++i) {
        const vec3_t a = spoke(i);
        const vec3_t b = spoke(i + 1);
        // Neighbouring sides share the normals along their common edge, so the light runs smoothly
        // around the tube.
        add_face({from + a * from_radius, from + b * from_radius, to + b * to_radius, to + a * to_radius},
                 {unit(a + lean), unit(b + lean), unit(b + lean), unit(a + lean)}, paint);
        from_cap.push_back(from + a * from_radius);
        to_cap.push_back(to + a * to_radius);
    }
    return face(from_cap, paint).face(to_cap, paint);
}

model_t& model_t::cone(vec3_t from, vec3_t to, float from_radius, float to_radius, const paint_t& paint) {
    return tube(from, to, from_radius, to_radius, ROUND_SIDES, paint);
}

model_t& model_t::cylinder(vec3_t from, vec3_t to, float radius, const paint_t& paint) {
    return cone(from, to, radius, radius, paint);
}

// The thickness is measured from corner to opposite corner: at 1, the sides are about 0.7 wide.
model_t& model_t::rod(vec3_t from, vec3_t to, const paint_t& paint, float thickness) {
    return tube(from, to, thickness / 2, thickness / 2, ROD_SIDES, paint);
}

model_t& model_t::ellipsoid(vec3_t centre, vec3_t radii, const paint_t& paint) {
    constexpr int RINGS = ROUND_SIDES / 2;
    for (int ring = 0; ring < RINGS; ++ring) {
        for (int side = 0; side < ROUND_SIDES; ++side) {
            std::vector<vec3_t> points;
            std::vector<vec3_t> normals;
            // This order makes the face normal point outwards. At the poles two of the corners
            // coincide, which leaves one triangle of the patch without area.
            for (const auto& [down, around] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
                const float polar = PI * float(ring + down) / RINGS;
                const float azimuth = 2 * PI * float(side + around) / ROUND_SIDES;
                const vec3_t d{std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth),
                               std::cos(polar)};
                points.push_back(centre + vec3_t{d.x * radii.x, d.y * radii.y, d.z * radii.z});
                // Dividing by the radii, not multiplying, keeps the normal at right angles to a
                // squashed surface. No radius may be zero.
                normals.push_back(unit({d.x / radii.x, d.y / radii.y, d.z / radii.z}));
            }
            add_face(points, normals, paint);
        }
    }
    return *this;
}

model_t& model_t::ball(vec3_t centre, float radius, const paint_t& paint) {
    return ellipsoid(centre, {radius, radius, radius * 1.15F}, paint);
}

// Order matters: where two faces share a plane, the renderer shows the one added later.
model_t& model_t::add(const model_t& other) {
    triangles.insert(triangles.end(), other.triangles.begin(), other.triangles.end());
    return *this;
}

// Takes separate mappings because an offset applies to positions but not to directions.
model_t model_t::mapped(const mapping_t& position, const mapping_t& normal) const {
    model_t result = *this;
    for (triangle_t& triangle : result.triangles) {
        for (vertex_t& vertex : triangle.corners) {
            vertex.position = position(vertex.position);
            vertex.normal = normal(vertex.normal);
        }
    }
    return result;
}

model_t model_t::moved(vec3_t offset) const {
    return mapped([&](vec3_t p) { return p + offset; }, std::identity{});
}

model_t model_t::stretched(vec3_t factors) const {
    return mapped([&](vec3_t p) { return vec3_t{p.x * factors.x, p.y * factors.y, p.z * factors.z}; }, std::identity{});
}

// The turn is about the upright line through the origin, so turn a thing before moving it off
// centre. At 90 degrees (0, 1, 0) becomes (1, 0, 0).
model_t model_t::turned(float degrees) const {
    const float cosine = std::cos(radians(degrees));
    const float sine = std::sin(radians(degrees));
    const auto turn = [&](vec3_t p) { return vec3_t{p.x * cosine + p.y * sine, p.y * cosine - p.x * sine, p.z}; };
    return mapped(turn, turn);
}

// The exchange reverses the winding of the triangles. That does no harm, because the renderer
// picks the lit side from the normals.
model_t model_t::transposed() const {
    const auto exchange = [](vec3_t p) { return vec3_t{p.y, p.x, p.z}; };
    return mapped(exchange, exchange);
}

model_t model_t::mirrored() const {
    const auto flip = [](vec3_t p) { return vec3_t{-p.x, p.y, p.z}; };
    return mapped(flip, flip);
}

model_t model_t::climbing_south() const {
    constexpr float GRADIENT = HEIGHT_STEP / TILE;
    // Only half the gradient goes into the light, as on the ground beside the ramp.
    return mapped(
        [](vec3_t p) {
            // Shears instead of turning, so upright edges stay upright. The gradient is 16 / 32:
            // points at y = -16 stay, those at 0 rise by 8 and those at 16 by 16.
            return vec3_t{p.x, p.y, p.z + (p.y + HALF_TILE) * GRADIENT};
        },
        [](vec3_t n) {
            // A level face's normal (0, 0, 1) becomes about (0, -0.24, 0.97), leaning back to the
            // north.
            return unit({n.x, n.y - n.z * GRADIENT / 2, n.z});
        });
}
