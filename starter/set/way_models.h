#pragma once

#include "set/way_shapes.h"

/// Builds one kind of way in any shape.
using way_model_t = model_t (*)(const way_shape_t&);

model_t gravel_road(const way_shape_t& shape);
model_t asphalt_road(const way_shape_t& shape);
model_t highway(const way_shape_t& shape);
model_t town_street(const way_shape_t& shape);
model_t light_track(const way_shape_t& shape);
model_t main_line_track(const way_shape_t& shape);
model_t high_speed_track(const way_shape_t& shape);
model_t narrow_gauge_track(const way_shape_t& shape);
model_t tram_track(const way_shape_t& shape);
model_t monorail_beam(const way_shape_t& shape);
model_t elevated_monorail(const way_shape_t& shape);
model_t maglev_guideway(const way_shape_t& shape);
model_t canal(const way_shape_t& shape);
model_t stream(const way_shape_t& shape);
model_t river(const way_shape_t& shape);
model_t wide_river(const way_shape_t& shape);
model_t taxiway(const way_shape_t& shape);
model_t runway(const way_shape_t& shape);

/// Two conductors along the paths, without a support.
model_t power_wires(const way_shape_t& shape);
model_t power_line(const way_shape_t& shape);
model_t power_pylon();

/// A short piece of way on a patch of grass, for an icon.
model_t way_sample(way_model_t way);
