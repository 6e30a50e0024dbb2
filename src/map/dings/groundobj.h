#pragma once

#include "foundation/utils/freelist.h"
#include "map/krvdings.h"

class groundobj_besch_t;

/// A rock, a bush or a ruin that decorates the landscape. The class also keeps their descriptions.
class groundobj_t final : public ding_t, public pooled_t {
public:
    static bool register_besch(groundobj_besch_t* besch);
    static bool alles_geladen();
    /// Drawn by weight; `on_slope` admits only descriptions with an image for every slope.
    static const groundobj_besch_t* random_besch_for_climate(climate_t climate, bool on_slope);

    groundobj_t(karte_t* welt, koord3d pos, const groundobj_besch_t* besch);
    groundobj_t(karte_t* welt, loadsave_t& file);

    /// Null only for an object loaded under a pak set that has none.
    const groundobj_besch_t* get_besch() const;

    void cleanup(spieler_t* player) override;
    const char* get_name() const override { return "Groundobj"; }
    typ get_typ() const override { return typ::GROUND_OBJECT; }
    bool check_season(int32_t month) override;
    image_id_t get_image() const override { return image; }
    void rdwr(loadsave_t& file) override;
    void info_text(text_buffer_t& buf) const override;
    void zeige_info() override;
    void calc_bild() override;

private:
    uint16_t besch_index = 0;
    image_id_t image = NO_IMAGE;
};
