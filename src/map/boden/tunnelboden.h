#pragma once

#include "map/boden/boden.h"

class tunnel_besch_t;

/// The floor of a tunnel. As the surface ground of its square it is the tunnel's mouth.
class tunnelboden_t final : public boden_t {
public:
    tunnelboden_t(karte_t* welt, koord3d pos, slope_t slope) : boden_t(welt, typ::TUNNEL, pos, slope) {}
    tunnelboden_t(karte_t* welt, loadsave_t& file, koord pos);

    const char* get_name() const override { return "Tunnelboden"; }
    void calc_bild_internal() override;
    void rdwr(loadsave_t& file) override;

private:
    void calc_mouth_image();
    void add_missing_tunnel(const tunnel_besch_t* besch);
};
