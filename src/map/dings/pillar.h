#pragma once

#include "map/krvdings.h"

class bruecke_besch_t;

/// One storey of a bridge pillar, on the ground below a deck. The bridge builder sets and removes them.
class pillar_t final : public ding_t {
public:
    /// `dir` is the image index of the pillar within the description; `height_offset` lifts it above the ground.
    pillar_t(karte_t* welt, koord3d pos, spieler_t* owner, const bruecke_besch_t* besch, int dir, int height_offset);
    pillar_t(karte_t* welt, loadsave_t& file);

    /// Null only after loading a name that the pak set lacks.
    const bruecke_besch_t* get_besch() const { return besch; }

    const char* get_name() const override { return "Pillar"; }
    typ get_typ() const override { return typ::PILLAR; }
    void rotate90() override;
    image_id_t get_image() const override;
    void rdwr(loadsave_t& file) override;
    void zeige_info() override;
    void calc_bild() override;

private:
    uint8_t dir = 0;
    bool hide = false;
    const bruecke_besch_t* besch = nullptr;
};
