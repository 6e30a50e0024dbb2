/*
 * Turns way shapes into models of roads, tracks, waterways, airfield ways and power lines.
 * Ground-level ways hand painted_way a function that takes one spot and answers with a coat, or
 * with an empty coat where the ground stays bare. Where paths meet, the layer number of a coat
 * decides which one shows, so the layers matter as much as the colours. Raised beams are swept
 * along the shape, and power lines are put together from rods. The public functions mostly supply
 * colours and sizes to shared helpers for roads, tracks and natural water.
 */
#include "set/way_models.h"

namespace {

constexpr rgb_t SLUSH = 0xD8DCE4;
constexpr rgb_t LINE_WHITE = 0xE4E4D8;
constexpr rgb_t RIVER_WATER = 0x4488B0;
constexpr float POWER_WIRE_HEIGHT = 22;

// Gives a factor around 1, off by at most `strength` while scatter stays between 0 and 1. The seed
// is fixed, so repeated calls for one spot vary together.
float roughness(const way_spot_t& spot, float strength) {
    return 1 + (scatter(cell(spot.at.x), cell(spot.at.y), 7) - 0.5F) * 2 * strength;
}

/// Traffic keeps a way clear but for a share of `slush`.
coat_t cleared(int layer, rgb_t colour, const way_spot_t& spot, float slush) {
    return {layer, {spot.snow ? mix(colour, SLUSH, slush) : colour, finish_t::SWEPT}};
}

/// The distance from the middle of a way whose dead end is rounded with the given radius.
float rounded_distance(const way_spot_t& spot, float radius) {
    // Rounding starts radius - 1 before the end, so the outline reaches 1 unit past it: with
    // radius 9.6, the spot on the middle line at beyond = 1 has distance 9.6.
    return std::hypot(spot.distance, std::max(0.0F, spot.beyond + radius - 1));
}

struct road_look_t {
    rgb_t surface;
    rgb_t edge;
    // Sets both the grain of the colours and how ragged the outer border is.
    float roughness = 0.05F;
    bool has_centre_line = false;
    bool has_edge_lines = false;
    float half_width = 9.6F;
};

model_t road(const way_shape_t& shape, const road_look_t& look) {
    // The tests run from the outside inwards, and each relies on the ones before it having
    // returned.
    return painted_way(shape, [=](const way_spot_t& spot) -> coat_t {
        const float distance = rounded_distance(spot, look.half_width);
        // The verge is 1.3 units wide, give or take six times the roughness: 1.0 to 1.6 at the
        // default 0.05.
        if (distance > look.half_width + 1.3F + (roughness(spot, look.roughness) - 1) * 6) {
            return {};
        }
        if (distance > look.half_width) {
            return {1, {look.edge * roughness(spot, look.roughness)}};
        }
        // Layer 2 lies below the surface's 3, so the carriageway of a joining path covers the edge
        // line instead of being cut by it.
        if (look.has_edge_lines && distance > look.half_width - 1) {
            return cleared(2, LINE_WHITE, spot, 0.5F);
        }
        // Paints 4 of every 8 units along the way.
        if (look.has_centre_line && !spot.is_junction && distance < 0.55F && between(wrap(spot.along, 8), 2, 6)) {
            return cleared(4, LINE_WHITE, spot, 0.3F);
        }
        // Wear peaks in the wheel tracks 4.8 units from the middle and fades to 0 at 4 units from
        // them. Worn spots hold less slush: 0.15 there against 0.5 on the middle line.
        const float wear = spot.is_junction ? 0.5F : 1 - ramp(std::abs(distance - 4.8F), 1, 4);
        const rgb_t colour =
            look.surface * (roughness(spot, look.roughness) * (1 + (wear - 0.5F) * look.roughness * 1.4F));
        return cleared(3, colour, spot, 0.5F - 0.35F * wear);
    });
}

struct track_look_t {
    rgb_t ballast;
    rgb_t sleeper;
    float half_gauge = 2.6F;
};

// With half_gauge 2.6 the rail covers distances 2.12 to 3.08, with a dark border out to 1.65 and
// 3.55. The live rail's higher layer keeps the border of a crossing rail from covering it. Callers
// tell a miss by layer 0.
coat_t rail_coat(const way_spot_t& spot, float half_gauge) {
    const float off_rail = std::abs(spot.distance - half_gauge);
    if (off_rail > 0.95F || spot.beyond > 0) {
        return {};
    }
    if (spot.is_idle) {
        return off_rail < 0.48F ? cleared(3, 0x7C5C48, spot, 0.1F) : coat_t{};
    }
    return off_rail < 0.48F ? cleared(4, 0xD0D4D8, spot, 0) : cleared(3, 0x3C342C, spot, 0.1F);
}

model_t buffer_stop(const path_t& path) {
    const vec3_t end = path.back();
    // Takes the track's direction from the tile's middle to its end, so the end must not lie at
    // the origin. The result is 3 long and sets how far apart the posts stand.
    const vec3_t side = cross(unit(end), {0, 0, 3});
    model_t stop;
    for (const vec3_t post : {end + side, end - side}) {
        stop.rod(post, post + vec3_t{0, 0, 3}, 0x40342C, 1.4F);
    }
    return stop.rod(end + side * 1.3F + vec3_t{0, 0, 3}, end - side * 1.3F + vec3_t{0, 0, 3}, 0xC83828, 1.8F);
}

model_t track(const way_shape_t& shape, const track_look_t& look) {
    model_t model = painted_way(shape, [=](const way_spot_t& spot) -> coat_t {
        // Rails come first, then sleepers, then ballast, since the first match wins within a path.
        if (const coat_t rail = rail_coat(spot, look.half_gauge); rail.layer > 0) {
            return rail;
        }
        if (spot.distance < look.half_gauge + 2.3F && spot.beyond < 0 && between(wrap(spot.along, 4), 1.1F, 2.9F)) {
            return cleared(2, look.sleeper * roughness(spot, 0.08F), spot, 0.45F);
        }
        // The bed's outline wavers with the roughness, and its outer 1.2 units are darkened to
        // form a shoulder.
        const float bed = look.half_gauge + 4.2F * roughness(spot, 0.12F);
        if (spot.distance < bed && spot.beyond < 1.5F) {
            return {1, {look.ballast * (roughness(spot, 0.16F) * (spot.distance > bed - 1.2F ? 0.86F : 1))}};
        }
        return {};
    });
    return shape.is_dead_end ? model.add(buffer_stop(shape.paths[0])) : model;
}

model_t natural_water(const way_shape_t& shape, float half_width) {
    return painted_way(shape, [=](const way_spot_t& spot) -> coat_t {
        const float meander = (tiling_noise(spot.at.x / 8, spot.at.y / 8, 4, 5) - 0.5F) * 2.4F;
        // A junction gets a round pool in its middle. For half_width 7 and no meander its shore
        // lies 13 from the centre, as 13 - 6 = 7. Elsewhere TILE is large enough for the way's own
        // distance to win.
        const float from_pool = spot.is_junction ? length(spot.at) - 6 : TILE;
        const float inside = half_width + meander - std::min(from_pool, rounded_distance(spot, half_width + 2));
        if (inside < 0) {
            return inside > -1.5F ? coat_t{1, {rgb_t(0x94946C) * roughness(spot, 0.14F)}} : coat_t{};
        }
        const rgb_t colour = mix(0x64A0B0, RIVER_WATER, ramp(inside, 0, 2.5F));
        // The deepest reading wins, so that no bank shows inside a confluence.
        return cleared(2 + int(inside * 2), colour * (roughness(spot, 1) > 1.9F ? 1.25F : roughness(spot, 0.05F)), spot,
                       0.3F);
    });
}

model_t grass_patch(float half_width, float half_length) {
    return model_t().box({-half_width, -half_length, -1.5F}, {half_width, half_length, -0.1F}, 0x7C6040,
                         speckled(0x74A048));
}

} // namespace

model_t gravel_road(const way_shape_t& shape) {
    return road(shape, {.surface = 0xB0A080, .edge = 0x8C8860, .roughness = 0.1F, .half_width = 8.6F});
}

model_t asphalt_road(const way_shape_t& shape) {
    return road(shape, {.surface = 0x686868, .edge = 0x98907C, .has_centre_line = true});
}

model_t highway(const way_shape_t& shape) {
    // These values follow the field order of road_look_t, so reordering its fields would change
    // the highway.
    return road(shape, {0x4C4E54, 0x74767C, 0.04F, true, true, 10.4F});
}

model_t town_street(const way_shape_t& shape) {
    return road(shape, {.surface = 0x707074, .edge = 0xD0CCC4, .roughness = 0.04F, .has_centre_line = true});
}

model_t light_track(const way_shape_t& shape) {
    return track(shape, {0xA89878, 0x644830});
}

model_t main_line_track(const way_shape_t& shape) {
    return track(shape, {0x94908C, 0x544030});
}

model_t high_speed_track(const way_shape_t& shape) {
    return track(shape, {0x747478, 0xB8B8B0});
}

model_t narrow_gauge_track(const way_shape_t& shape) {
    return track(shape, {0xA88C68, 0x5C4028, 1.6F});
}

// Paints rails without sleepers or ballast, so what lies beneath shows between them. Level
// crossings use it for that across a road.
model_t tram_track(const way_shape_t& shape) {
    return painted_way(shape, [](const way_spot_t& spot) { return rail_coat(spot, 2.4F); });
}

model_t monorail_beam(const way_shape_t& shape) {
    model_t model = painted_way(shape, [](const way_spot_t& spot) {
        const bool is_footing = spot.distance < 3.4F && spot.beyond < 0 && between(wrap(spot.along, 8), 2.5F, 5.5F);
        return is_footing ? coat_t{1, {0x98948C}} : coat_t{};
    });
    return model.add(swept_along(shape, {-1.4F, 0}, {1.4F, 3}, 0xB8B4AC, surface_t{0xD8D4CC, finish_t::SWEPT}));
}

model_t elevated_monorail(const way_shape_t& shape) {
    const path_t& path = shape.paths[0];
    const vec3_t middle = (path[path.size() / 2] + path[(path.size() - 1) / 2]) * 0.5F;
    model_t model = swept_along(shape, {-1.4F, -1}, {1.4F, 3}, 0xB8B4AC, surface_t{0xD8D4CC, finish_t::SWEPT});
    // A single pillar stands under the middle of the first path, from one height step below up to
    // the beam's underside at -1.
    return model.cone(middle - vec3_t{0, 0, HEIGHT_STEP}, middle - vec3_t{0, 0, 1}, 1.2F, 1.7F, 0xC0BCB4);
}

model_t maglev_guideway(const way_shape_t& shape) {
    model_t model = swept_along(shape, {-4.2F, 0}, {4.2F, 1.5F}, 0xA8ACB0, 0xD0D4D8);
    // Each strip is 1.2 wide, so these starts give -3 to -1.8 and 1.8 to 3, even about the middle.
    for (const float side : {-3.0F, 1.8F}) {
        model.add(
            swept_along(shape, {side, 1.5F}, {side + 1.2F, 1.6F}, 0x386078, surface_t{0x386078, finish_t::SWEPT}));
    }
    return model;
}

// Water has the highest layer, then the wall, then the rim, so where canals meet the water of one
// opens the walls of the other.
model_t canal(const way_shape_t& shape) {
    return painted_way(shape, [](const way_spot_t& spot) -> coat_t {
        const float distance = rounded_distance(spot, 11);
        if (distance < 9) {
            return cleared(3, RIVER_WATER * roughness(spot, 0.05F), spot, 0.3F);
        }
        if (distance < 10) {
            return cleared(2, 0x485860, spot, 0.2F);
        }
        return distance < 12 ? coat_t{1, {rgb_t(0xB8B0A0) * roughness(spot, 0.1F)}} : coat_t{};
    });
}

model_t stream(const way_shape_t& shape) {
    return natural_water(shape, 3.4F);
}

model_t river(const way_shape_t& shape) {
    return natural_water(shape, 7);
}

model_t wide_river(const way_shape_t& shape) {
    return natural_water(shape, 10.5F);
}

model_t taxiway(const way_shape_t& shape) {
    return painted_way(shape, [](const way_spot_t& spot) -> coat_t {
        if (spot.distance < 0.55F && spot.beyond < -6) {
            return cleared(2, 0xE8C838, spot, 0.2F);
        }
        return spot.distance < 12 ? cleared(1, rgb_t(0x9C9C98) * roughness(spot, 0.04F), spot, 0.35F) : coat_t{};
    });
}

model_t runway(const way_shape_t& shape) {
    return painted_way(shape, [](const way_spot_t& spot) -> coat_t {
        // Junctions and the last 2 units before an end carry no lights or markings, only the
        // surface.
        const bool is_plain = spot.is_junction || spot.beyond > -2;
        if (!is_plain && between(spot.distance, 13.6F, 15) && between(wrap(spot.along, 16), 7.2F, 8.8F)) {
            return {3, lamp(LAMP_WHITE)};
        }
        // Bars 1.5 wide repeat every 3 units across the runway: distance 4.5 wraps to 1.5 and is
        // painted, 6.5 wraps to 0.5 and is not. The centre line starts 4 units further in, clear
        // of them.
        const bool is_threshold = spot.beyond > -14 && spot.distance < 11 && between(wrap(spot.distance, 3), 1, 2.5F);
        const bool is_centre_line = spot.beyond < -18 && spot.distance < 0.7F && between(wrap(spot.along, 16), 3, 13);
        if (!is_plain && (is_threshold || is_centre_line || between(spot.distance, 12, 12.8F))) {
            return cleared(2, LINE_WHITE, spot, 0.2F);
        }
        return spot.distance < 15 ? cleared(1, rgb_t(0x585A60) * roughness(spot, 0.05F), spot, 0.25F) : coat_t{};
    });
}

model_t power_wires(const way_shape_t& shape) {
    model_t wires;
    for (const path_t& path : shape.paths) {
        for (const vec3_t end : {path.front(), path.back()}) {
            // Only ends that reach the tile's edge get wires; an end short of it has no neighbour
            // to join. Each wire runs straight to the middle, so a bend turns at the pylon.
            if (length(end) < HALF_TILE) {
                continue;
            }
            for (const float height : {POWER_WIRE_HEIGHT, POWER_WIRE_HEIGHT - 4}) {
                wires.rod(end + vec3_t{0, 0, height}, {0, 0, height}, surface_t{0x50585C, finish_t::UNLIT}, 0.7F);
            }
        }
    }
    return wires;
}

model_t power_pylon() {
    const surface_t steel{0x98A0A8, finish_t::SWEPT};
    model_t side;
    side.rod({3, 3, 0}, {0, 0, 27}, steel, 0.8F);
    for (const float height : {0.0F, 6.0F, 12.0F}) {
        // Follows the leg, which narrows from 3 to 0 over a height of 27, thus by height / 9. The
        // brace from height 6 starts at 2.33 and ends at 1.67, where the next one begins.
        const float lower = 3 - height / 9;
        const float upper = lower - 6.0F / 9;
        side.rod({lower, lower, height}, {-upper, upper, height + 6}, steel, 0.5F);
    }
    model_t pylon;
    for (int turn = 0; turn < 4; ++turn) {
        pylon.add(side.facing(turn));
    }
    // The crossarms sit one unit above the two wires of power_wires, at 23 and 19 over 22 and 18.
    for (const float height : {POWER_WIRE_HEIGHT + 1, POWER_WIRE_HEIGHT - 3}) {
        pylon.rod({-2.5F, 2.5F, height}, {2.5F, -2.5F, height}, steel, 1);
    }
    return pylon;
}

model_t power_line(const way_shape_t& shape) {
    return power_wires(shape).add(power_pylon());
}

// Calls `way` at once, so it must not be null.
model_t way_sample(way_model_t way) {
    return grass_patch(HALF_TILE, HALF_TILE).add(way(straight_shape()));
}
