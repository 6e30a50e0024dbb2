#pragma once

#include "map/boden/grund.h"

/// The level ground under a building. On a slope it stands one height level above `pos`.
class fundament_t final : public grund_t {
public:
    fundament_t(karte_t* welt, koord3d pos, slope_t slope);
    fundament_t(karte_t* welt, loadsave_t& file, koord pos);

    const char* get_name() const override { return "Fundament"; }
    void calc_bild_internal() override;
    bool zeige_info() override { return open_halt_window(); }
};
