#pragma once

#include "transport/vehicle/vehikel.h"

class roadsign_t;

/// A player's bus, lorry or trailer. It obeys signs and traffic lights, queues behind or overtakes other road users,
/// and never stops on a level crossing.
class automobil_t final : public vehikel_t {
public:
    /// For loading.
    explicit automobil_t(karte_t* welt) : vehikel_t(welt) {}
    automobil_t(koord3d pos, const vehikel_besch_t* besch, spieler_t* owner) : vehikel_t(pos, besch, owner) {}

    typ get_typ() const override { return typ::ROAD_VEHICLE; }
    waytype_t get_waytype() const override { return waytype_t::ROAD; }
    overtaker_t* overtaker_part() override;
    void pixel_offset(int& x, int& y) const override;
    void betrete_feld() override;

    void set_convoi(convoi_t* convoi) override;
    bool check_way_free(int32_t& restart_speed) override;

    bool is_passable(const grund_t* ground) const override;
    int step_cost(const grund_t* ground, int32_t max_speed) const override;
    bool is_target(const grund_t* ground, const grund_t* previous) const override;

private:
    void release_reservations() override { release_target_halt(); }
    const vehikel_besch_t* find_replacement(const vehikel_besch_t* previous, bool is_first,
                                            bool is_last) const override;

    bool may_pass_sign(const roadsign_t& sign, int32_t& restart_speed);
    bool choose_free_stop(ribi_t entry_direction, int32_t& restart_speed);
    ribi_t direction_after_next_tile() const;
    vehikel_basis_t* find_blocker_ahead(const grund_t& next, const weg_t& road) const;
    vehikel_basis_t* find_blocker_on_route(uint32_t index) const;
    vehikel_basis_t* find_blocker_beyond_crossing() const;
    bool may_follow_or_overtake(vehikel_basis_t& blocker);
};

/// The first road user on the ground that drives in one of the three directions or crosses `heading`. Pedestrians and
/// the vehicles of `cnv` never block.
vehikel_basis_t* find_blocking_vehicle(const grund_t& ground, const convoi_t* cnv, ribi_t heading, ribi_t second,
                                       ribi_t third);

/// The sign or traffic light beside the road on that ground, if there is one.
const roadsign_t* find_road_sign(const grund_t& ground, const weg_t& road);
