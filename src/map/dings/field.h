#pragma once

#include "map/krvdings.h"

class fabrik_t;
class field_besch_t;

/// A square of farmland that raises its factory's production. The factory places, saves and removes its fields.
class field_t final : public ding_t {
public:
    static bool register_besch(const field_besch_t* besch);

    field_t(karte_t* welt, koord3d pos, spieler_t* owner, const field_besch_t* besch, fabrik_t* factory);
    ~field_t() override;

    fabrik_t* get_fab() const { return fab; }

    void cleanup(spieler_t* player) override;
    const char* get_name() const override { return "Field"; }
    typ get_typ() const override { return typ::FIELD; }
    image_id_t get_image() const override;
    void zeige_info() override;
    const char* is_removable(const spieler_t* player) const override;

private:
    fabrik_t* fab;
    const field_besch_t* besch;
};
