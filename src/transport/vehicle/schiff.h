#pragma once

#include "transport/vehicle/vehikel.h"

/// A ship or barge. It sails on open water and canals, reserves nothing and waits only at level crossings.
class schiff_t final : public vehikel_t {
public:
    /// For loading.
    explicit schiff_t(karte_t* welt) : vehikel_t(welt) {}
    schiff_t(koord3d pos, const vehikel_besch_t* besch, spieler_t* owner) : vehikel_t(pos, besch, owner) {}

    typ get_typ() const override { return typ::SHIP; }
    waytype_t get_waytype() const override { return waytype_t::WATER; }
    bool check_way_free(int32_t& restart_speed) override;

    bool is_passable(const grund_t* ground) const override;
    int step_cost(const grund_t*, int32_t) const override { return 1; }
    bool is_target(const grund_t*, const grund_t*) const override { return false; }

private:
    void calc_drive_limits(const grund_t& ground) override;
    const vehikel_besch_t* find_replacement(const vehikel_besch_t* previous, bool is_first,
                                            bool is_last) const override;
};
