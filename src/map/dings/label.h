#pragma once

#include "map/krvdings.h"

/// A player's marker on a square. Its text is that of the surface ground; the world lists the labelled squares.
class label_t final : public ding_t {
public:
    /// Sets the ground's text, when one is given, and charges the owner for the land.
    label_t(karte_t* welt, koord3d pos, spieler_t* owner, const char* text);
    label_t(karte_t* welt, loadsave_t& file);
    ~label_t() override;

    typ get_typ() const override { return typ::LABEL; }
    image_id_t get_image() const override;
    void laden_abschliessen() override;
    void zeige_info() override;
};
