#pragma once

#include "foundation/handles.h"
#include "map/dings/gebaeude.h"
#include "transport/schedule.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

class convoi_t;
class vehikel_besch_t;
class vehikel_t;

/// The vehicle tabs of the depot window.
enum depot_tab_t { DEPOT_TAB_ELECTRIC, DEPOT_TAB_PASSENGER, DEPOT_TAB_ENGINES, DEPOT_TAB_WAGONS, DEPOT_TAB_COUNT };

/// What tells the eight kinds of depot apart.
struct depot_kind_t {
    ding_t::typ type_id;
    const char* name;
    waytype_t waytype;
    std::array<const char*, DEPOT_TAB_COUNT> tab_names;
    koord image_grid;
    koord image_offset;
    unsigned max_vehicles;
    /// A train must hold its way out before it may leave.
    bool reserves_exit;
};

/// A building on a way where a player buys, stores and sells vehicles, couples them into convoys and sends those out.
/// Its ground owns it; it owns the vehicles in stock.
class depot_t : public gebaeude_t {
public:
    /// A new depot of the kind that serves `waytype`; null when no kind does.
    static std::unique_ptr<depot_t> create(waytype_t waytype, karte_t* welt, koord3d pos, spieler_t* owner,
                                           const haus_tile_besch_t* tile);
    ~depot_t() override;

    /// Every depot, in order of creation.
    static const std::vector<depot_t*>& get_depot_list();
    /// The next or previous depot of that kind and owner in map order; null at the end.
    static depot_t* find_depot(koord3d start, typ type_id, const spieler_t* owner, bool forward);

    const char* get_name() const override { return kind.name; }
    typ get_typ() const override { return kind.type_id; }
    waytype_t get_waytype() const { return kind.waytype; }
    line_type_t get_line_type() const { return line_type_of(kind.waytype); }
    const char* get_tab_name(depot_tab_t tab) const { return kind.tab_names[tab]; }
    int image_grid_x() const { return kind.image_grid.x; }
    int image_grid_y() const { return kind.image_grid.y; }
    int image_offset_x() const { return kind.image_offset.x; }
    int image_offset_y() const { return kind.image_offset.y; }
    unsigned get_max_vehicles() const { return kind.max_vehicles; }

    // Vehicles in stock

    std::span<const std::unique_ptr<vehikel_t>> get_vehicles() const { return vehicles; }
    /// The descriptions that this depot can build.
    std::span<const vehikel_besch_t* const> get_vehicle_type() const;
    vehikel_t* buy_vehicle(const vehikel_besch_t* besch);
    void sell_vehicle(vehikel_t* vehicle);
    vehikel_t* find_oldest_vehicle(const vehikel_besch_t* besch) const;
    /// Couples a vehicle from the stock; an unbound `cnv` starts a new convoy. Returns the convoy.
    convoihandle_t append_vehicle(convoihandle_t cnv, vehikel_t* vehicle, bool infront = false);
    /// Uncouples a vehicle into the stock.
    void remove_vehicle(convoihandle_t cnv, unsigned index);

    // Convoys

    const std::vector<convoihandle_t>& get_convois() const { return convois; }
    convoihandle_t add_convoi();
    convoihandle_t copy_convoi(convoihandle_t original);
    /// The vehicles go into the stock, or are sold.
    bool disassemble_convoi(convoihandle_t cnv, bool sell);
    /// Tells the player in a message window why a convoy cannot leave.
    bool start_convoi(convoihandle_t cnv);
    /// With `fpl_adjust`, a real arrival: the freight is dropped and the stop at this depot leaves the schedule.
    void receive_convoi(convoihandle_t cnv, bool fpl_adjust);
    /// For a convoy that is destroyed while it stands here.
    void forget_convoi(convoihandle_t cnv);

    // Lines

    linehandle_t create_line();
    /// The line last chosen in the depot window.
    linehandle_t get_selected_line() const { return selected_line; }
    void set_selected_line(linehandle_t line) { selected_line = line; }

    const char* is_removable(const spieler_t* player) const override;
    void zeige_info() override;
    void rdwr(loadsave_t& file) override;
    /// Reads the stock, for a depot whose building record was read separately.
    void vehikel_laden(loadsave_t& file);

protected:
    depot_t(typ type_id, karte_t* welt, koord3d pos, spieler_t* owner, const haus_tile_besch_t* tile);
    depot_t(typ type_id, karte_t* welt, loadsave_t& file);

private:
    std::unique_ptr<vehikel_t> take_from_stock(const vehikel_t* vehicle);
    void finish_schedule_of(convoi_t& cnv);
    bool may_start(convoihandle_t cnv) const;
    void load_vehicle_list(loadsave_t& file);

    const depot_kind_t& kind;
    std::vector<std::unique_ptr<vehikel_t>> vehicles;
    std::vector<convoihandle_t> convois;
    linehandle_t selected_line;
};

/// A depot whose kind is known when the code is written.
template <ding_t::typ KIND>
class typed_depot_t final : public depot_t {
public:
    typed_depot_t(karte_t* welt, koord3d pos, spieler_t* owner, const haus_tile_besch_t* tile)
        : depot_t(KIND, welt, pos, owner, tile) {}
    typed_depot_t(karte_t* welt, loadsave_t& file) : depot_t(KIND, welt, file) {}
};

using bahndepot_t = typed_depot_t<ding_t::typ::RAIL_DEPOT>;
using tramdepot_t = typed_depot_t<ding_t::typ::TRAM_DEPOT>;
using monoraildepot_t = typed_depot_t<ding_t::typ::MONORAIL_DEPOT>;
using maglevdepot_t = typed_depot_t<ding_t::typ::MAGLEV_DEPOT>;
using narrowgaugedepot_t = typed_depot_t<ding_t::typ::NARROWGAUGE_DEPOT>;
using strassendepot_t = typed_depot_t<ding_t::typ::ROAD_DEPOT>;
using schiffdepot_t = typed_depot_t<ding_t::typ::SHIP_DEPOT>;
using airdepot_t = typed_depot_t<ding_t::typ::AIR_DEPOT>;
