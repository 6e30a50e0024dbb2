#pragma once

// The materials and parts from which all buildings are put together.

#include "render/model.h"

constexpr float STOREY = 6;

namespace material {
paint_t brick(rgb_t colour = 0xB06448);
paint_t stone(rgb_t colour = 0xC8BCA0);
paint_t plaster(rgb_t colour = 0xECE0C4);
paint_t boards(rgb_t colour = 0x986C44);
paint_t concrete();
paint_t tiles(rgb_t colour = 0xB45840);
paint_t slate();
paint_t sheet_metal(rgb_t colour = 0x949CA4);
paint_t company_roof();
paint_t lawn();
paint_t paving();
paint_t yard(rgb_t colour = 0xA09884);
paint_t foliage(rgb_t colour = 0x4C8434);
} // namespace material

enum class entrance_t : uint8_t { NONE, DOOR, SHOP, GATE };

/// The windows of a wall; the entrance is in the south wall.
struct glazing_t {
    entrance_t entrance = entrance_t::DOOR;
    float pitch = 4;
    float width = 2;
    float height = 3;
    float storey = STOREY;
    special_colour_t light = LAMP_WINDOW;
};

constexpr glazing_t WORKS_GLAZING{entrance_t::GATE, 5, 3, 4, 8};
constexpr glazing_t OFFICE_GLAZING{entrance_t::SHOP, 3, 2.4F, 3.5F};

/// A wall with rows of windows, some of which light up at night.
paint_t facade(paint_t wall, glazing_t glazing = {});

/// The ground of a footprint of so many squares.
model_t plot(const paint_t& paint, int width = 1, int depth = 1);

/// Walls from `low` to `high` under a roof whose ridge runs east to west, `rise` above the eaves.
model_t gabled(vec3_t low, vec3_t high, float rise, const paint_t& walls, const paint_t& roof);
/// The same with the gable facing south.
model_t gable_fronted(vec3_t low, vec3_t high, float rise, const paint_t& walls, const paint_t& roof);
/// The roof slopes on all four sides, over `inset` at most; it is flat on top where the slopes do not meet.
model_t hipped(vec3_t low, vec3_t high, float rise, const paint_t& walls, const paint_t& roof, float inset = 99);
/// With a parapet, and a stair head on the roof.
model_t flat_roofed(vec3_t low, vec3_t high, const paint_t& walls, rgb_t trim = 0xD0CCC0);
/// With north lights.
model_t saw_roofed(vec3_t low, vec3_t high, int bays, const paint_t& walls, const paint_t& roof);
/// Only a half-round roof along y, standing on the height of `low`.
model_t barrel_roof(vec3_t low, vec3_t high, const paint_t& roof, const paint_t& ends);

model_t chimney(vec3_t top);
model_t smokestack(vec3_t top, float radius, const paint_t& paint);
model_t tank(vec3_t foot, float radius, float height, const paint_t& paint);
model_t heap(vec3_t foot, float radius, float height, rgb_t colour);
model_t crates(vec3_t foot);
model_t log_pile(vec3_t foot, float half_length);
model_t garden_tree(vec3_t foot, float height = 11);
model_t hedge(vec3_t from, vec3_t to);
model_t awning(float from_x, float to_x, float y, rgb_t colour);
model_t columns(vec3_t from, vec3_t to, int count, float height);
model_t flag(vec3_t foot, float height, const paint_t& cloth);
model_t street_lamp(vec3_t foot);
/// A clock on the south and the north side of a tower.
model_t clock_faces(vec3_t centre, float half_side);
