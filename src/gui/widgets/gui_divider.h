#pragma once

#include "display/krvgraph16.h"
#include "gui/widgets/gui_komponente.h"

/// A sunken frame; with a small height, a line between groups of components.
class gui_divider_t : public gui_komponente_t {
public:
    void draw(koord offset) override {
        const koord at = offset + get_pos();
        display_bevel_box_clip(at.x, at.y, get_size().x, get_size().y, COLOR_SHADOW, COLOR_HIGHLIGHT);
    }
};
