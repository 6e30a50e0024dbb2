/*
 * Makes the surfaces and patterns that models are painted with. A pattern is a function of the
 * spot that holds its settings by value, so it may outlive the call that made it. It must give the
 * same answer for the same spot, because the renderer asks once for the shadows and again for the
 * picture.
 */
#include "render/paint.h"

namespace {

// The brightness travels as a grey. Light scales it like any colour, and the renderer then reads
// the shade number from its green channel.
surface_t owner(special_colour_t shades, float brightness) {
    return {rgb_t(0xFFFFFF) * brightness, finish_t::OWNER, shades};
}

// Turns a number in [0, 1) into a factor around 1: a strength of 0.1 gives 0.9 to 1.1.
float varied(float random, float strength) {
    return 1 + (random - 0.5F) * 2 * strength;
}

} // namespace

// The lightest shades are pale, so a main colour keeps to the darker three quarters.
surface_t owner_first(float brightness) {
    // Before lighting, full brightness gives 0.72 * 8 = 5.76, which is shade 5 of 0 to 7.
    return owner(OWNER_FIRST_SHADES, brightness * 0.72F);
}

surface_t owner_second(float brightness) {
    return owner(OWNER_SECOND_SHADES, brightness);
}

surface_t lamp(special_colour_t colour) {
    // The day value matters where a lamp covers only part of a pixel.
    const rgb_t by_day = colour == LAMP_WINDOW        ? 0x57656F
                         : colour == LAMP_DARK_WINDOW ? 0x4D4D4D
                         : colour == LAMP_GLASS       ? 0x7F9BF1
                         : colour == LAMP_YELLOW      ? 0xFFFF53
                         : colour == LAMP_RED         ? 0xFF211D
                         : colour == LAMP_GREEN       ? 0x01DD01
                                                      : 0xE3E3FF;
    return {by_day, finish_t::LAMP, colour};
}

paint_t speckled(rgb_t colour, float strength, float size) {
    return [=](const spot_t& spot) {
        // Off the lattice, or a face that lies in a lattice plane would flicker between two cells.
        return surface_t{colour * varied(grain(spot.at + vec3_t{0.13F, 0.13F, 0.13F}, size), strength)};
    };
}

paint_t coursed(rgb_t colour, float course, float block_length, float strength) {
    return [=](const spot_t& spot) {
        const int row = cell(spot.v / course);
        const int block = cell(spot.u / block_length + float(row) * 0.5F);
        // The joint is the lowest 30 percent of a course. A level face has no height and would
        // otherwise be joint all over.
        const bool joint = spot.height > 0 && wrap(spot.v, course) < course * 0.3F;
        return surface_t{colour * (varied(scatter(row, block), strength * 0.7F) * (joint ? 1 - strength : 1.03F))};
    };
}

paint_t ribbed(rgb_t colour, float pitch) {
    return [=](const spot_t& spot) {
        const float rib = wrap(spot.u, pitch) < pitch / 2 ? 1.06F : 0.9F;
        // The random shade changes every two pitches: at a pitch of 2, u from 0 to 4 shares one.
        return surface_t{colour * (rib * varied(scatter(cell(spot.u / pitch / 2)), 0.04F))};
    };
}

paint_t paved(rgb_t colour, float slab) {
    return [=](const spot_t& spot) {
        const bool joint = wrap(spot.at.x, slab) < 0.5F || wrap(spot.at.y, slab) < 0.5F;
        const float shade = varied(scatter(cell(spot.at.x / slab), cell(spot.at.y / slab)), 0.04F);
        return surface_t{colour * (shade * (joint ? 0.88F : 1))};
    };
}

paint_t banded(paint_t lower, paint_t upper, float band) {
    // Goes by the height in the model, not above the face's foot, so bands line up across faces
    // that start at different heights.
    return [=](const spot_t& spot) { return wrap(spot.at.z, 2 * band) < band ? lower(spot) : upper(spot); };
}

paint_t striped(paint_t first, paint_t second, float stripe) {
    return [=](const spot_t& spot) { return wrap(spot.u, 2 * stripe) < stripe ? first(spot) : second(spot); };
}

paint_t railing(paint_t paint, float pitch) {
    return [=](const spot_t& spot) {
        // The gaps are real holes, which let both the view and the sunlight through. The half unit
        // centres a post on the face's low end: at a pitch of 4 the next covers u from 3.5 to 4.5.
        return spot.v > spot.height - 1.1F || wrap(spot.u + 0.5F, pitch) < 1 ? paint(spot) : NO_SURFACE;
    };
}
