#pragma once

#include "map/krvdings.h"

class tunnel_besch_t;

/// Stands on every tunnel ground and shows the portal where the tunnel meets the surface. The way in it has the
/// tunnel's speed limit, and the owner pays the tunnel's maintenance in place of the way's.
class tunnel_t final : public ding_t {
public:
    tunnel_t(karte_t* welt, koord3d pos, spieler_t* owner, const tunnel_besch_t* besch);
    tunnel_t(karte_t* welt, loadsave_t& file);

    /// Null when a loaded tunnel has found no description.
    const tunnel_besch_t* get_besch() const { return besch; }
    /// The caller books the difference in maintenance.
    void set_besch(const tunnel_besch_t* new_besch) { besch = new_besch; }
    void set_image(image_id_t new_image) { exchange_image(image, new_image); }
    void set_front_image(image_id_t new_image) { exchange_image(front_image, new_image); }

    /// What stands in for a tunnel description that a saved game does not give.
    static const tunnel_besch_t* find_default_besch(waytype_t waytype);

    void cleanup(spieler_t* player) override;
    const char* get_name() const override { return "Tunnelmuendung"; }
    typ get_typ() const override { return typ::TUNNEL; }
    bool check_season(int32_t month) override;
    image_id_t get_image() const override { return image; }
    image_id_t get_front_image() const override { return front_image; }
    void rdwr(loadsave_t& file) override;
    void laden_abschliessen() override;
    void zeige_info() override {}
    const char* is_removable(const spieler_t* player) const override { return is_removable_or_public(player); }
    void calc_bild() override;

private:
    void exchange_image(image_id_t& slot, image_id_t new_image);

    image_id_t image = NO_IMAGE;
    image_id_t front_image = NO_IMAGE;
    const tunnel_besch_t* besch = nullptr;
};
