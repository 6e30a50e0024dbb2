/*
 * Turns a model into a picture with a depth buffer of nine samples to the pixel. One pass from the
 * viewer keeps the nearest surface for each sample, and a second pass along the sunlight records
 * what the sun reaches first. Then the samples are shaded against that finished shadow map and
 * gathered into pixels. Both passes use the same buffer class with different projections, and in
 * both a greater depth is nearer.
 */
#include "render/renderer.h"

#include <limits>

namespace {

constexpr int SAMPLES_ACROSS = 3;
constexpr int SAMPLES_PER_PIXEL = SAMPLES_ACROSS * SAMPLES_ACROSS;
// Lower than any real depth, so the first triangle to reach a cell wins it, and an untouched cell
// hides nothing.
constexpr float FAR_AWAY = std::numeric_limits<float>::lowest();
// A step along this direction leaves a point's place in the picture unchanged and alters only its
// depth. It has to agree with project. Its length is not 1, so it serves for signs and
// comparisons.
constexpr vec3_t TOWARDS_VIEWER{1, 1, 1};
// The sun stands in the south-west. The length is almost 1, so the dot product with a unit normal
// can be used directly as the strength of the light.
constexpr vec3_t TOWARDS_SUN{-0.35F, 0.66F, 0.66F};
constexpr rgb_t SNOW = 0xEEF2F8;
constexpr rgb_t GROUND_SHADOW = 0x385430;
constexpr rgb_t SHADOW_ON_SNOW = 0xA4B0C8;

using projection_t = vec3_t (*)(vec3_t);

area_t bounds(const model_t& model, projection_t projection) {
    if (model.get_triangles().empty()) {
        return {};
    }
    vec3_t low = projection(model.get_triangles()[0].corners[0].position);
    vec3_t high = low;
    for (const triangle_t& triangle : model.get_triangles()) {
        for (const vertex_t& vertex : triangle.corners) {
            const vec3_t point = projection(vertex.position);
            low = {std::min(low.x, point.x), std::min(low.y, point.y)};
            high = {std::max(high.x, point.x), std::max(high.y, point.y)};
        }
    }
    // Both end cells belong to the area, hence the 1: from 3.2 to 5.0 it takes cells 3, 4 and 5.
    return {cell(low.x), cell(low.y), cell(high.x) - cell(low.x) + 1, cell(high.y) - cell(low.y) + 1};
}

/// A depth buffer over the model's projection, with SAMPLES_ACROSS cells to the unit.
class depth_buffer_t {
public:
    // The members are set in the order of their declaration, which must stay as it is: the columns
    // and rows need the area, and the depths need both.
    depth_buffer_t(const model_t& model, projection_t projection)
        : projection(projection), area(bounds(model, projection)), columns(area.width * SAMPLES_ACROSS),
          rows(area.height * SAMPLES_ACROSS), depths(size_t(columns * rows), FAR_AWAY) {}

    const area_t& get_area() const { return area; }
    size_t size() const { return depths.size(); }
    size_t index_of(int column, int row) const { return size_t(row * columns + column); }

    /// Offers every cell in which the triangle is nearest so far to `accept(index, corner weights)`.
    template <typename accept_t>
    void fill(const triangle_t& triangle, accept_t accept) {
        const vec3_t a = to_cells(triangle.corners[0].position);
        const vec3_t b = to_cells(triangle.corners[1].position);
        const vec3_t c = to_cells(triangle.corners[2].position);
        // The sign follows the winding. The weights below are divided by it, so it cancels and
        // triangles of either winding are filled. One seen edge-on has almost no area and is left
        // out before it can divide.
        const float double_area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::abs(double_area) < 1e-3F) {
            return;
        }
        const auto [left, right] = std::minmax({a.x, b.x, c.x});
        const auto [top, bottom] = std::minmax({a.y, b.y, c.y});
        for (int row = std::max(0, cell(top)); row <= std::min(rows - 1, cell(bottom)); ++row) {
            for (int column = std::max(0, cell(left)); column <= std::min(columns - 1, cell(right)); ++column) {
                // Slightly off centre, so that no sample lies on an edge at a whole or half gradient.
                const float x = float(column) + 0.513F - a.x;
                const float y = float(row) + 0.471F - a.y;
                const float of_b = (x * (c.y - a.y) - y * (c.x - a.x)) / double_area;
                const float of_c = (y * (b.x - a.x) - x * (b.y - a.y)) / double_area;
                const vec3_t weights{1 - of_b - of_c, of_b, of_c};
                const float depth = dot(weights, {a.z, b.z, c.z});
                const size_t index = index_of(column, row);
                // Of two faces in one plane the later wins, which lets a decal lie flat on a wall.
                if (std::min({weights.x, of_b, of_c}) > -1e-5F && depth > depths[index] - 0.01F &&
                    accept(index, weights)) {
                    // Stored only once the paint has accepted the cell, so a hole in a near face
                    // leaves the cell open to what lies behind. The call to accept comes last in
                    // the condition because it may store a sample, which must not happen for a
                    // cell that fails the other tests.
                    depths[index] = depth;
                }
            }
        }
    }

    // A point outside the buffer is not hidden. That test must come first, as it also keeps the
    // index in range.
    bool hides(vec3_t point) const {
        const vec3_t at = to_cells(point);
        return between(at.x, 0, float(columns)) && between(at.y, 0, float(rows)) &&
               depths[index_of(cell(at.x), cell(at.y))] > at.z;
    }

private:
    vec3_t to_cells(vec3_t point) const {
        const vec3_t at = projection(point);
        return {(at.x - float(area.left)) * SAMPLES_ACROSS, (at.y - float(area.top)) * SAMPLES_ACROSS, at.z};
    }

    projection_t projection;
    area_t area;
    int columns;
    int rows;
    std::vector<float> depths;
};

// A sample that no triangle reaches keeps NO_SURFACE and so stays transparent.
struct sample_t {
    surface_t surface = NO_SURFACE;
    vec3_t position;
    vec3_t normal;
};

// Slides a point down its sun ray to height 0 and keeps its own height as the depth, because the
// higher of two points on a ray meets the sun first. From a height of 10 it lands 10 to the north
// and about 5.3 to the east.
vec3_t project_along_sun(vec3_t point) {
    const vec3_t on_ground = point - TOWARDS_SUN * (point.z / TOWARDS_SUN.z);
    return {on_ground.x, on_ground.y, point.z};
}

// Blended normals come out shorter than 1, so the caller has to scale them again.
vec3_t interpolate(const triangle_t& triangle, vec3_t vertex_t::*member, vec3_t weights) {
    const auto& [a, b, c] = triangle.corners;
    return a.*member * weights.x + b.*member * weights.y + c.*member * weights.z;
}

surface_t surface_at(const triangle_t& triangle, vec3_t weights, bool snow) {
    const vec3_t at = interpolate(triangle, &vertex_t::origin, weights);
    const vec3_t from_low = at - triangle.face_low;
    const vec3_t size = triangle.face_high - triangle.face_low;
    // The horizontal coordinate runs along y on a face that looks mainly east or west, and along x
    // on others, level ones included.
    const bool along_y = std::abs(triangle.face_normal.x) > std::abs(triangle.face_normal.y);
    return triangle.paint({at, triangle.face_normal, along_y ? from_low.y : from_low.x, along_y ? size.y : size.x,
                           from_low.z, size.z, triangle.face_is_rectangle, snow});
}

depth_buffer_t shadow_map(const model_t& model) {
    depth_buffer_t map(model, project_along_sun);
    for (const triangle_t& triangle : model.get_triangles()) {
        map.fill(triangle, [&](size_t, vec3_t weights) {
            // The paint is asked here as well, so the gaps of a railing let the sun through. A
            // HOLDOUT face casts no shadow, though it does hide things from the viewer.
            const finish_t finish = surface_at(triangle, weights, false).finish;
            return finish != finish_t::CLEAR && finish != finish_t::HOLDOUT;
        });
    }
    return map;
}

std::vector<sample_t> visible_samples(const model_t& model, depth_buffer_t& buffer, bool snow) {
    std::vector<sample_t> samples(buffer.size());
    for (const triangle_t& triangle : model.get_triangles()) {
        const auto& [a, b, c] = triangle.corners;
        // Faces have two sides: light the one that is seen.
        const vec3_t plane = cross(b.position - a.position, c.position - a.position);
        // Negative when the normals point away from the viewer. The plane enters twice, so its own
        // direction, which mirroring reverses, cancels out.
        const float side = dot(plane, TOWARDS_VIEWER) * dot(plane, a.normal + b.normal + c.normal) < 0 ? -1 : 1;
        buffer.fill(triangle, [&](size_t index, vec3_t weights) {
            const surface_t surface = surface_at(triangle, weights, snow);
            if (surface.finish == finish_t::CLEAR) {
                // Refusing the cell keeps both the depth and the sample of the surface behind. A
                // HOLDOUT is accepted here and turned transparent only when shaded, which is how
                // it cuts a gap into what it covers.
                return false;
            }
            samples[index] = {surface, interpolate(triangle, &vertex_t::position, weights),
                              unit(interpolate(triangle, &vertex_t::normal, weights)) * side};
            return true;
        });
    }
    return samples;
}

/// Cool light from the sky and warm light from the sun; together they leave level ground as painted.
rgb_t lit(rgb_t colour, vec3_t normal, bool shaded) {
    // For a level face in the sun this is 0.67, and the sun adds 0.34, about 1.01 in all; in
    // shadow 0.67 remains. A face turned straight to the sun reaches about 1.15, so a channel may
    // pass 255 here.
    const float sky = 0.62F + 0.05F * normal.z + 0.06F * normal.x;
    const float sun = shaded ? 0 : 0.52F * std::max(0.0F, dot(normal, TOWARDS_SUN));
    return {colour.r * (sky * 0.96F + sun * 1.08F), colour.g * (sky + sun), colour.b * (sky * 1.08F + sun * 0.85F)};
}

/// The sample's final colour; CLEAR when it leaves the picture transparent.
surface_t shade(const sample_t& sample, const depth_buffer_t& shadows, bool snow, bool on_dither_grid) {
    surface_t surface = sample.surface;
    if (surface.finish == finish_t::CLEAR || surface.finish == finish_t::HOLDOUT) {
        return NO_SURFACE;
    }
    // These leave before snow and light are applied, so they keep their exact colour.
    if (surface.finish == finish_t::UNLIT || surface.finish == finish_t::LAMP) {
        return surface;
    }
    if (surface.finish == finish_t::SHADOW) {
        // Half the true length: the ground that it falls on may not be level.
        const vec3_t away = unit({-TOWARDS_SUN.x, -TOWARDS_SUN.y, 0});
        // Doubles the point's distance from the model's origin along the shadow's direction: a
        // spot 3 units out is tested as if it were 6 out, so the shadow ends half as far away. The
        // lift of 0.5 keeps the ground from shading itself.
        const bool shaded = shadows.hides(sample.position + away * dot(sample.position, away) + vec3_t{0, 0, 0.5F});
        // Colouring every other pixel, as on a chessboard, stands in for half transparency.
        return shaded && on_dither_grid ? surface_t{snow ? SHADOW_ON_SNOW : GROUND_SHADOW} : NO_SURFACE;
    }
    // Tested half a unit off the surface, or the face's own entry in the shadow map could darken
    // it in patches.
    const bool shaded = shadows.hides(sample.position + sample.normal * 0.5F);
    if (snow && surface.finish == finish_t::MATT) {
        // Snow goes on before the light, so it is shaded too. Up to an upward part of 0.3 there is
        // none, at 0.425 it is 44 percent, and from 0.55 on the full 88.
        surface.colour = mix(surface.colour, SNOW, 0.88F * ramp(sample.normal.z, 0.3F, 0.55F));
    }
    surface.colour = lit(surface.colour, sample.normal, shaded);
    return surface;
}

/// Collects the samples of one pixel.
class pixel_sum_t {
public:
    void add(const surface_t& surface) {
        ++count;
        if (surface.finish == finish_t::OWNER) {
            ++special_count;
            special = surface.special;
            // Green stands for the brightness here, since the light tints red and blue. The
            // pixel's colour itself becomes a neutral grey of that brightness.
            owner_brightness += surface.colour.g / 255;
            sum = sum + rgb_t(0x808080) * (surface.colour.g / 255);
            return;
        }
        if (surface.finish == finish_t::LAMP) {
            ++special_count;
            special = surface.special;
        }
        sum = sum + surface.colour;
    }

    pixel_t result(edge_t edge) const {
        if (count == 0) {
            return {};
        }
        // The number of the nine samples that makes a pixel visible. Three of them cover 0.33,
        // which FINE raises to the visible 0.5, while the stricter edges leave it transparent.
        const int needed = edge == edge_t::GENEROUS ? 1 : edge == edge_t::FINE ? 3 : 5;
        const float cover = float(count) / SAMPLES_PER_PIXEL;
        pixel_t pixel{sum * (1 / float(count)), count >= needed ? std::max(cover, 0.5F) : cover};
        // Needs more than half of the samples that hit something, not of all nine: 3 of 5 will do,
        // 4 of 8 will not.
        if (special_count * 2 > count) {
            const int shade =
                special < LAMP_WINDOW ? int(owner_brightness / float(special_count) * OWNER_SHADE_COUNT) : 0;
            // A lamp keeps its number. An owner's brightness of 0.5 gives shade 4, so 4 or 12 by
            // colour; the limit of 7 keeps bright faces from running into the next colour's range.
            pixel.special = int8_t(special + std::min(shade, OWNER_SHADE_COUNT - 1));
        }
        return pixel;
    }

private:
    rgb_t sum;
    int count = 0;
    int special_count = 0;
    int8_t special = NOT_SPECIAL;
    float owner_brightness = 0;
};

// Darkens pixels with nothing visible to the left, to the right or below; an open top alone does
// not count. It can work in place because it leaves the cover alone, so pixels already visited
// still answer the same.
void darken_silhouette(picture_t& picture) {
    picture.for_each([&](int x, int y, pixel_t& pixel) {
        if (picture.get(x - 1, y).is_visible() && picture.get(x + 1, y).is_visible() &&
            picture.get(x, y + 1).is_visible()) {
            return;
        }
        pixel.colour = pixel.colour * 0.76F;
        // Owner colours go one shade darker. The first shade of a range stays, as 8 would
        // otherwise become 7, a shade of the other colour.
        if (pixel.special != NOT_SPECIAL && pixel.special < LAMP_WINDOW && pixel.special % OWNER_SHADE_COUNT > 0) {
            --pixel.special;
        }
    });
}

} // namespace

// The origin lands at (32, 48). The square's corners at 16 units fall on x = 0 and 64 and on y =
// 32 and 64, and a unit of height lifts a point by one pixel.
vec3_t project(vec3_t point) {
    return {RASTER / 2.0F + point.x - point.y, RASTER * 0.75F + (point.x + point.y) / 2 - point.z,
            dot(point, TOWARDS_VIEWER)};
}

area_t projected_area(const model_t& model) {
    return bounds(model, project);
}

picture_t rendering_t::part(const std::function<bool(vec3_t)>& keep) const {
    picture_t result = picture;
    result.for_each([&](int x, int y, pixel_t& pixel) {
        // The picture keeps its full area, so parts of one rendering still line up. A pixel that
        // no surface reached has the place (0, 0, 0), but it is transparent whichever way the test
        // goes.
        if (!keep(places[picture.index_of(x, y)])) {
            pixel = {};
        }
    });
    return result;
}

rendering_t render(const model_t& model, view_t view) {
    depth_buffer_t buffer(model, project);
    // Also fills the buffer, whose cells and the samples share one index.
    const std::vector<sample_t> samples = visible_samples(model, buffer, view.snow);
    const depth_buffer_t shadows = shadow_map(model);
    const area_t area = buffer.get_area();

    rendering_t result{picture_t(area), std::vector<vec3_t>(size_t(area.width * area.height))};
    result.picture.for_each([&](int x, int y, pixel_t& pixel) {
        pixel_sum_t sum;
        vec3_t& place = result.places[result.picture.index_of(x, y)];
        float nearest = FAR_AWAY;
        for (int i = 0; i < SAMPLES_PER_PIXEL; ++i) {
            // Sample 5, for example, is column 2 of row 1 within the pixel.
            const sample_t& sample = samples[buffer.index_of((x - area.left) * SAMPLES_ACROSS + i % SAMPLES_ACROSS,
                                                             (y - area.top) * SAMPLES_ACROSS + i / SAMPLES_ACROSS)];
            const surface_t surface = shade(sample, shadows, view.snow, (x + y) % 2 == 0);
            // Leaving these out of the sum lowers the cover without darkening the colour at an
            // edge.
            if (surface.finish == finish_t::CLEAR) {
                continue;
            }
            sum.add(surface);
            // Takes the place of the nearest sample, because an average could lie between two
            // separate things.
            if (dot(sample.position, TOWARDS_VIEWER) > nearest) {
                nearest = dot(sample.position, TOWARDS_VIEWER);
                place = sample.position;
            }
        }
        pixel = sum.result(view.edge);
    });
    // Has to wait until the whole picture is done, since it looks at neighbouring pixels.
    if (view.edge == edge_t::DARKENED) {
        darken_silhouette(result.picture);
    }
    return result;
}
