#pragma once

#include "map/boden/grund.h"

/// The ground of an elevated way. It has no image: the way's own shows the supports.
class monorailboden_t final : public grund_t {
public:
    monorailboden_t(karte_t* welt, koord3d pos, slope_t slope) : grund_t(welt, typ::MONORAIL, pos, slope) {}
    monorailboden_t(karte_t* welt, loadsave_t& file, koord pos);

    const char* get_name() const override { return "Monorailboden"; }
    void calc_bild_internal() override;
    void rdwr(loadsave_t& file) override;
};
