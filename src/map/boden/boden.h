/*
 * Declares the ground that shows bare land or a road's sidewalk, and serves as a base for similar
 * kinds.
 */
#pragma once

#include "map/boden/grund.h"

/// Plain land, the ground of most squares.
class boden_t : public grund_t {
public:
    boden_t(karte_t* welt, koord3d pos, slope_t slope = SLOPE_FLAT) : grund_t(welt, typ::PLAIN, pos, slope) {}
    boden_t(karte_t* welt, loadsave_t& file, koord pos);

    const char* get_name() const override;
    void calc_bild_internal() override;

protected:
    // Lets a derived class pass its own kind, which the public constructors fix to PLAIN.
    boden_t(karte_t* welt, typ kind, koord3d pos, slope_t slope) : grund_t(welt, kind, pos, slope) {}

    static image_id_t sidewalk_image(slope_t slope);
};
