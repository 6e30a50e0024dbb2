#pragma once

#include "map/krvdings.h"

class bruecke_besch_t;

/// One part of a bridge, on a bridge ground. It stands in for the way on it: the way shows the bridge's image and
/// has the bridge's speed limit, and the owner pays the bridge's maintenance in place of the way's.
class bruecke_t final : public ding_t {
public:
    /// Charges the owner the price. `img` is the image index of the part within the description.
    bruecke_t(karte_t* welt, koord3d pos, spieler_t* owner, const bruecke_besch_t* besch, int img);
    bruecke_t(karte_t* welt, loadsave_t& file);

    const bruecke_besch_t* get_besch() const { return besch; }
    int get_img() const { return img; }

    void cleanup(spieler_t* player) override;
    const char* get_name() const override { return "Bruecke"; }
    typ get_typ() const override { return typ::BRIDGE; }
    bool check_season(int32_t month) override;
    void rotate90() override;
    image_id_t get_image() const override { return NO_IMAGE; }
    image_id_t get_front_image() const override;
    void rdwr(loadsave_t& file) override;
    void laden_abschliessen() override;
    void zeige_info() override {}
    const char* is_removable(const spieler_t* player) const override { return is_removable_or_public(player); }
    void calc_bild() override;

private:
    bool is_in_snow() const;
    void take_over_way(grund_t& ground);

    uint8_t img = 0;
    const bruecke_besch_t* besch = nullptr;
};
