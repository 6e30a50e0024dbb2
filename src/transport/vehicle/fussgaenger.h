#pragma once

#include "transport/vehicle/verkehrsteilnehmer.h"

class fussgaenger_besch_t;

/// A pedestrian: decoration that strolls along the roads for some seconds and is in nobody's way.
/// The class also keeps the registry of pedestrian descriptions.
class fussgaenger_t final : public verkehrsteilnehmer_t {
public:
    static bool alles_geladen();

    /// Releases up to four of `count` pedestrians on a straight road and takes them off `count`.
    static void generate_pedestrians_at(karte_t* welt, koord3d pos, int& count);

    fussgaenger_t(karte_t* welt, koord3d pos);
    fussgaenger_t(karte_t* welt, loadsave_t& file);

    const char* get_name() const override { return "Fussgaenger"; }
    typ get_typ() const override { return typ::PEDESTRIAN; }
    /// Null for a loaded pedestrian when the pak set has none at all.
    const fussgaenger_besch_t* get_besch() const { return besch; }

    bool sync_step(uint32_t delta_ms) override;
    void calc_bild() override;
    void rdwr(loadsave_t& file) override;

private:
    bool hop_allowed() override { return true; }
    void hop_tile() override;
    /// Where to go after `next`; null at a dead end.
    const grund_t* choose_tile_after(const grund_t& next) const;

    const fussgaenger_besch_t* besch = nullptr;
};
