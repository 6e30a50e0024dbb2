#pragma once

#include "transport/vehicle/vehikel.h"

class schiene_t;
class signal_t;

/// A vehicle of a train or tram. A train enters only track that it has reserved: the lead vehicle reserves block by
/// block from signal to signal, and the last vehicle frees each tile that it leaves.
class waggon_t : public vehikel_t {
public:
    /// For loading.
    explicit waggon_t(karte_t* welt) : waggon_t(waytype_t::TRACK, welt) {}
    waggon_t(koord3d pos, const vehikel_besch_t* besch, spieler_t* owner)
        : waggon_t(waytype_t::TRACK, pos, besch, owner) {}
    ~waggon_t() override;

    typ get_typ() const override { return typ::RAIL_VEHICLE; }
    waytype_t get_waytype() const final { return waytype; }
    void betrete_feld() override;
    void verlasse_feld() override;

    void set_convoi(convoi_t* convoi) override;
    bool check_way_free(int32_t& restart_speed) override;

    bool is_passable(const grund_t* ground) const override;
    int step_cost(const grund_t* ground, int32_t max_speed) const override;
    bool is_target(const grund_t* ground, const grund_t* previous) const override;

protected:
    waggon_t(waytype_t waytype, karte_t* welt) : vehikel_t(welt), waytype(waytype) {}
    waggon_t(waytype_t waytype, koord3d pos, const vehikel_besch_t* besch, spieler_t* owner)
        : vehikel_t(pos, besch, owner), waytype(waytype) {}

private:
    enum class verdict_t : uint8_t { STOP, GO, NEEDS_SEARCH };

    const vehikel_besch_t* find_replacement(const vehikel_besch_t* previous, bool is_first,
                                            bool is_last) const override;

    schiene_t* track_on(const grund_t* ground) const;
    schiene_t* track_at(koord3d pos) const;
    signal_t* signal_at(koord3d pos) const;

    /// Reserves the convoy's route from `start` through that many signals and up to the one after them. Returns one
    /// past the index at which the train must ask again, or 0, holding nothing new, when a tile is taken.
    uint16_t reserve_route_blocks(uint32_t start, int signals);
    /// As reserve_route_blocks(), and on success moves the convoy's reservation end.
    bool extend_reservation(uint32_t start, int signals);
    /// Frees everything that the convoy holds from its last vehicle onward.
    void release_reservations() override;
    int signals_to_pass(int normally) const;

    void unreserve_tiles(uint32_t begin, uint32_t end) const;
    /// Takes the track ahead again after loading.
    void restore_reservation();
    uint16_t find_block_end() const;
    uint32_t own_route_index() const { return route_index > 0 ? route_index - 1U : 0; }

    // `block_end` is the route index of the last reserved tile: a signal, a level crossing or the end of the route.
    bool may_pass_block_end(uint16_t block_end, int32_t& restart_speed);
    verdict_t ask_signal(const signal_t& signal, uint16_t block_end);
    verdict_t ask_stop_spanning_signal(uint16_t block_end);
    bool reroute_to_free_platform(uint16_t block_end);
    /// Follows the schedule from behind the signal, past its stops if need be.
    bool is_free_to_next_signal(uint16_t block_end);
    /// Lets the train go on until it stands on that route tile.
    bool drive_up_to(uint32_t last_index, int32_t& restart_speed) const;

    const waytype_t waytype;
};

/// The other kinds of rail differ only in the track that they run on.
template <ding_t::typ KIND, waytype_t WAYTYPE>
class typed_waggon_t final : public waggon_t {
public:
    explicit typed_waggon_t(karte_t* welt) : waggon_t(WAYTYPE, welt) {}
    typed_waggon_t(koord3d pos, const vehikel_besch_t* besch, spieler_t* owner)
        : waggon_t(WAYTYPE, pos, besch, owner) {}

    typ get_typ() const override { return KIND; }
};

using monorail_waggon_t = typed_waggon_t<ding_t::typ::MONORAIL_VEHICLE, waytype_t::MONORAIL>;
using maglev_waggon_t = typed_waggon_t<ding_t::typ::MAGLEV_VEHICLE, waytype_t::MAGLEV>;
using narrowgauge_waggon_t = typed_waggon_t<ding_t::typ::NARROWGAUGE_VEHICLE, waytype_t::NARROWGAUGE>;
