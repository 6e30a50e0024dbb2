#pragma once

#include "transport/vehicle/vehikel_basis.h"
#include "world/sync_steppable.h"

#include <cstdint>

/// A road user that belongs to the public: a city car or a pedestrian. It stands in its ground's object list and in
/// the world's sync list, which deletes it when its life time is over.
class verkehrsteilnehmer_t : public vehikel_basis_t, public sync_steppable {
public:
    ~verkehrsteilnehmer_t() override;

    waytype_t get_waytype() const final { return waytype_t::ROAD; }
    /// Milliseconds left.
    int32_t get_lifetime() const { return lifetime; }

    void zeige_info() override;
    void rdwr(loadsave_t& file) override;
    void laden_abschliessen() override { calc_bild(); }

protected:
    /// For loading.
    explicit verkehrsteilnehmer_t(karte_t* welt);
    /// Heads along the road in a random direction.
    verkehrsteilnehmer_t(karte_t* welt, koord3d pos);

    /// Adds `distance` to what is left over from earlier drives and drives as much of it as possible.
    void drive(uint32_t distance);
    /// Takes `delta_ms` off the life time; false when it is over.
    bool grow_older(uint32_t delta_ms);

    uint32_t drive_remainder = 0;
    int32_t lifetime = 0;

private:
    void load_oldest_motion(loadsave_t& file);
    void rdwr_motion(loadsave_t& file);
};
