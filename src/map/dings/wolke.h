#pragma once

#include "foundation/utils/freelist.h"
#include "map/krvdings.h"
#include "world/sync_steppable.h"

class skin_besch_t;

/// A puff of smoke that rises for a moment and then asks to be deleted; it is never saved.
/// Whoever makes one adds it to its ground and registers it with the world's sync list.
class wolke_t final : public ding_t, public sync_steppable, public pooled_t {
public:
    static bool register_besch(const skin_besch_t* besch);

    wolke_t(karte_t* welt, const skin_besch_t* besch, koord3d pos, int xoff, int yoff);
    /// Reads the record of an old saved game.
    wolke_t(karte_t* welt, loadsave_t& file);
    ~wolke_t() override;

    void cleanup(spieler_t* player) override;
    const char* get_name() const override { return "Wolke"; }
    typ get_typ() const override { return typ::SMOKE; }
    void rotate90() override;
    image_id_t get_image() const override;
    void rdwr(loadsave_t& file) override;
    void zeige_info() override {}

    bool sync_step(uint32_t delta_ms) override;

private:
    int risen_yoff() const;

    uint16_t age = 0;
    uint16_t image_time = 1;
    int8_t base_yoffset = 0;
    uint16_t besch_index = 0;
};

/// Only reads the record of a smoke cloud in an old saved game.
class async_wolke_t final : public ding_t {
public:
    async_wolke_t(karte_t* welt, loadsave_t& file);

    typ get_typ() const override { return typ::ASYNC_SMOKE; }
    image_id_t get_image() const override { return NO_IMAGE; }
};

/// Only reads the record of a smoke emitter in an old saved game.
class raucher_t final : public ding_t {
public:
    raucher_t(karte_t* welt, loadsave_t& file);

    typ get_typ() const override { return typ::SMOKE_EMITTER; }
    image_id_t get_image() const override { return NO_IMAGE; }
};
