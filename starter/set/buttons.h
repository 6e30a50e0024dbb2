#pragma once

#include "pak/node.h"
#include "render/model.h"

constexpr int ICON_SIZE = 32;

/// A model scaled and moved to fill a box of pixels; small models grow by `largest_zoom` at most.
picture_t fitted(const model_t& model, area_t box, float largest_zoom = 1.7F);

/// A model at the size of a menu icon's motif.
picture_t icon_motif(const model_t& model);

/// A menu icon: the motif on a raised button.
picture_t button(const picture_t& motif);

/// A map cursor: the motif floating over an arrow that points at `target`.
picture_t cursor(const picture_t& motif, vec3_t target = {});

/// Cursor and icon of the tool that builds a model. A top speed above 0 is printed on the icon.
node_t tool_skin(std::string_view name, const model_t& model, int speed = 0);
/// The same with a pictogram in the icon's lower right corner.
node_t badged_tool_skin(std::string_view name, const model_t& model, std::string_view badge);
/// The same for a model too large to recognise as a whole: the icon shows the middle of its square.
node_t close_up_tool_skin(std::string_view name, const model_t& model, int speed);
