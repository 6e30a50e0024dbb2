/*
 * Turns a text list of flat shapes into a square picture with soft edges. parse() makes each entry
 * into a colour, its numbers and a function that tells whether a point lies inside; extent() sizes
 * the picture from those numbers, and sketch() asks the functions about sixteen points in each
 * pixel. The shapes keep the order of the text, and the search runs from the last one back.
 */
#include "render/sketch.h"

#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

constexpr int SAMPLES_ACROSS = 4;

const std::map<std::string, rgb_t> PALETTE = {
    {"ink", 0x262E3A},   {"white", 0xFAFAF6}, {"paper", 0xF4EED8},  {"grey", 0x8C949C},
    {"steel", 0x5A6878}, {"red", 0xD03A2C},   {"orange", 0xE88424}, {"gold", 0xF2C230},
    {"green", 0x3C9A3C}, {"grass", 0x7CB04C}, {"forest", 0x2A6E34}, {"blue", 0x2C68B8},
    {"sky", 0x9CCCEC},   {"navy", 0x1C3458},  {"brown", 0x8A5E38},  {"skin", 0xECBC94},
};

using numbers_t = std::vector<float>;

struct shape_t {
    rgb_t colour;
    // Also marks the kind: extent() compares this pointer to find the round shapes.
    bool (*covers)(const numbers_t&, float x, float y);
    numbers_t numbers;
};

bool in_rect(const numbers_t& n, float x, float y) {
    return between(x, n.at(0), n.at(2)) && between(y, n.at(1), n.at(3));
}

bool in_disc(const numbers_t& n, float x, float y) {
    return std::hypot(x - n.at(0), y - n.at(1)) < n.at(2);
}

bool in_ring(const numbers_t& n, float x, float y) {
    return std::abs(std::hypot(x - n.at(0), y - n.at(1)) - n.at(2)) < n.at(3) / 2;
}

bool in_arc(const numbers_t& n, float x, float y) {
    // As y grows downwards, atan2 counts clockwise. Wrapping the difference lets an arc pass the
    // right-hand side: from 300 to 400, a point at 20 degrees gives -280, wrapped to 80, which is
    // below 100 and so covered.
    const float angle = std::atan2(y - n.at(1), x - n.at(0)) * 180 / PI;
    return in_ring(n, x, y) && wrap(angle - n.at(4), 360) < n.at(5) - n.at(4);
}

bool in_poly(const numbers_t& n, float x, float y) {
    bool inside = false;
    for (size_t i = 0, last = n.size() - 2; i + 1 < n.size(); last = i, i += 2) {
        // Counts the edges to the right of the point; an odd number means inside. Using > for both
        // ends counts a shared corner once and passes over level edges, which would divide by zero
        // below.
        if ((n[i + 1] > y) != (n[last + 1] > y) &&
            x < n[i] + (n[last] - n[i]) * (y - n[i + 1]) / (n[last + 1] - n[i + 1])) {
            inside = !inside;
        }
    }
    return inside;
}

bool in_line(const numbers_t& n, float x, float y) {
    for (size_t i = 1; i + 3 < n.size(); i += 2) {
        const vec3_t along{n[i + 2] - n[i], n[i + 3] - n[i + 1]};
        const vec3_t offset{x - n[i], y - n[i + 1]};
        // Clamping measures to the nearest point of the segment, not of the endless line, which
        // gives round ends and joints.
        if (length(offset - along * std::clamp(dot(offset, along) / dot(along, along), 0.0F, 1.0F)) < n[0] / 2) {
            return true;
        }
    }
    return false;
}

std::vector<shape_t> parse(std::string_view text) {
    static const std::map<std::string, decltype(shape_t::covers)> KINDS = {
        {"rect", in_rect}, {"disc", in_disc}, {"ring", in_ring}, {"arc", in_arc}, {"poly", in_poly}, {"line", in_line}};
    std::vector<shape_t> shapes;
    std::istringstream list{std::string(text)};
    for (std::string entry; std::getline(list, entry, ';');) {
        std::istringstream words(entry);
        std::string colour;
        std::string kind;
        if (!(words >> colour >> kind)) {
            continue;
        }
        if (!KINDS.contains(kind)) {
            throw std::runtime_error("unknown shape in \"" + entry + '"');
        }
        shape_t shape{
            PALETTE.contains(colour) ? PALETTE.at(colour) : std::stoi(colour, nullptr, 16), KINDS.at(kind), {}};
        for (float number = 0; words >> number;) {
            shape.numbers.push_back(number);
        }
        shapes.push_back(shape);
    }
    return shapes;
}

/// How far the shapes reach to the right or down, with a margin for thick strokes.
float extent(const std::vector<shape_t>& shapes) {
    float reach = 0;
    for (const shape_t& shape : shapes) {
        // A radius adds to the centre, while the other kinds list plain coordinates: "disc 10 12
        // 5" reaches 12 + 5 = 17, and the margin makes that 21.
        const bool is_round = shape.covers == in_disc || shape.covers == in_ring || shape.covers == in_arc;
        const numbers_t& n = shape.numbers;
        reach = std::max(reach, is_round ? std::max(n.at(0), n.at(1)) + n.at(2) : *std::ranges::max_element(n));
    }
    return reach + 4;
}

} // namespace

picture_t sketch(std::string_view text, float scale) {
    const std::vector<shape_t> shapes = parse(text);
    const int size = int(extent(shapes) * scale);
    picture_t picture({0, 0, size, size});
    picture.for_each([&](int x, int y, pixel_t& pixel) {
        rgb_t sum;
        int count = 0;
        for (int i = 0; i < SAMPLES_ACROSS * SAMPLES_ACROSS; ++i) {
            const float at_x = (float(x) + (float(i % SAMPLES_ACROSS) + 0.5F) / SAMPLES_ACROSS) / scale;
            const float at_y = (float(y) + (float(i / SAMPLES_ACROSS) + 0.5F) / SAMPLES_ACROSS) / scale;
            const auto top = std::find_if(shapes.rbegin(), shapes.rend(), [&](const shape_t& shape) {
                return shape.covers(shape.numbers, at_x, at_y);
            });
            if (top != shapes.rend()) {
                sum = sum + top->colour;
                ++count;
            }
        }
        // The colour averages the covered samples alone and the share is kept apart: 4 of 16
        // covered gives the full colour at 0.25, so edges do not darken.
        if (count > 0) {
            pixel = {sum * (1 / float(count)), float(count) / (SAMPLES_ACROSS * SAMPLES_ACROSS)};
        }
    });
    return picture;
}
