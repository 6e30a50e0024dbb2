#pragma once

#include "map/boden/grund.h"

/// A bridge deck. As the surface ground of its square it is the bridge's start or ramp, whose way has a slope of its
/// own.
class brueckenboden_t final : public grund_t {
public:
    brueckenboden_t(karte_t* welt, koord3d pos, slope_t slope, slope_t way_slope);
    brueckenboden_t(karte_t* welt, loadsave_t& file, koord pos);

    const char* get_name() const override { return "Brueckenboden"; }
    void calc_bild_internal() override;
    void rdwr(loadsave_t& file) override;
    bool zeige_info() override;

private:
    void replace_missing_bridge();
};
