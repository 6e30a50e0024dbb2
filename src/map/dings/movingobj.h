#pragma once

#include "foundation/utils/freelist.h"
#include "transport/vehicle/vehikel_basis.h"
#include "world/sync_steppable.h"

class groundobj_besch_t;

/// An animal, or whatever else wanders over land, water or through the air by itself. It joins the sync list when it is
/// made; its maker adds it to its ground. The class also keeps their descriptions.
class movingobj_t final : public vehikel_basis_t, public sync_steppable, public pooled_t {
public:
    static bool register_besch(groundobj_besch_t* besch);
    static bool alles_geladen();
    /// Drawn by weight; null when nothing lives in that climate.
    static const groundobj_besch_t* random_besch_for_climate(climate_t climate);

    movingobj_t(karte_t* welt, koord3d pos, const groundobj_besch_t* besch);
    movingobj_t(karte_t* welt, loadsave_t& file);

    /// Null only for an object loaded under a pak set that has none.
    const groundobj_besch_t* get_besch() const;
    waytype_t get_waytype() const override;
    bool is_passable(const grund_t* ground) const;

    void cleanup(spieler_t* player) override;
    const char* get_name() const override { return "Movingobj"; }
    typ get_typ() const override { return typ::MOVING_OBJECT; }
    bool check_season(int32_t month) override;
    void rdwr(loadsave_t& file) override;
    void info_text(text_buffer_t& buf) const override;
    void zeige_info() override;
    void calc_bild() override;

    bool sync_step(uint32_t delta_ms) override;

private:
    static constexpr uint8_t UNKNOWN_SEASON = 255;

    bool hop_allowed() override;
    void hop_tile() override { enter_next_tile(); }

    void choose_next_tile();
    void enter_next_tile();

    uint32_t distance = 0;     ///< owed, and not yet walked
    uint16_t wander_steps = 0; ///< tiles left to go straight on
    uint16_t besch_index = 0;
    uint8_t season = UNKNOWN_SEASON; ///< the image column last chosen
    koord next_target{0, 0};         ///< the square after the next one
};
