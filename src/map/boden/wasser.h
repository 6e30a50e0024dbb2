#pragma once

#include "map/boden/grund.h"

/// Open water. It always lies flat at the water level; its image shows the depth of the sea bed.
class wasser_t final : public grund_t {
public:
    wasser_t(karte_t* welt, koord3d pos) : grund_t(welt, typ::WATER, pos, SLOPE_FLAT) {}
    wasser_t(karte_t* welt, loadsave_t& file, koord pos);

    /// Advances the waves of all water; runs before each redraw.
    static void step_animation();
    static int get_stage() { return stage; }
    static bool has_stage_changed() { return stage_changed; }

    const char* get_name() const override { return "Wasser"; }
    void calc_bild_internal() override;
    bool zeige_info() override { return open_halt_window(); }

private:
    static inline int stage = 0;
    static inline bool stage_changed = false;
};
