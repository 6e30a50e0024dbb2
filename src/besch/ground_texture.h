#pragma once

#include "besch/bild_besch.h"
#include "foundation/dataobj/ribi.h"

#include <memory>

// Ground images are made by painting square textures into the shape of a light map, whose pixels give the shading.
// Every texture and mask must be a full square; the results are not yet registered with the renderer.

/// One texture in the shape and shading of `light`.
std::unique_ptr<bild_besch_t> light_texture_tile(const bild_besch_t& light, const bild_besch_t& texture);

/// The three textures that a mask's colour channels weigh.
struct blend_textures_t {
    const bild_besch_t& blue;
    const bild_besch_t& red;
    const bild_besch_t& green;
};

/// Three textures mixed by `mask`, which is stretched over the four corners of `slope`.
std::unique_ptr<bild_besch_t> blend_texture_tile(const bild_besch_t& light, const blend_textures_t& textures,
                                                 slope_t slope, const bild_besch_t& mask);
