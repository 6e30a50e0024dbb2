#pragma once

#include "besch/vehikel_besch.h"
#include "foundation/dataobj/koord3d.h"

#include <memory>
#include <span>
#include <string>

class spieler_t;
class vehikel_t;

/// The registry of all vehicle descriptions. It also makes vehicles from them, chooses vehicles for the computer
/// players and knows the speed that passengers and freight expect in each year.
class vehikelbauer_t {
public:
    static bool register_besch(const vehikel_besch_t* besch);
    static bool alles_geladen();

    /// Null for an unknown name.
    static const vehikel_besch_t* get_info(const char* name);
    /// In the order in which depots show them; empty for a waytype without vehicles.
    static std::span<const vehikel_besch_t* const> get_info(waytype_t waytype);

    /// True when `a` is shown before `b`.
    static bool compare_vehicles(const vehikel_besch_t* a, const vehikel_besch_t* b);

    /// Reads config/speedbonus.tab below `pak_path`, which ends in "/".
    static void speedbonus_init(const std::string& pak_path);
    /// km/h. A month of 0 gives the value for games without timeline.
    static int32_t get_speedbonus(int32_t month, waytype_t waytype);

    /// Buys a vehicle for the player. It is not yet on the map.
    static std::unique_ptr<vehikel_t> baue(koord3d pos, spieler_t* player, const vehikel_besch_t* besch);

    /// With a good, the best vehicle to carry it (a powered one when `power` is above 0); without, the best engine to
    /// pull `power` tonnes at `speed`. Null when there is none.
    static const vehikel_besch_t* find_best_vehicle(waytype_t waytype, uint32_t month, uint32_t power, uint32_t speed,
                                                    const ware_besch_t* good, bool include_electric, bool not_obsolete);

    /// The closest match for a vehicle of a saved game whose description is not installed; may be null.
    /// As above, `power` is the load in tonnes; with `need_power` above 0 only a powered vehicle will do.
    static const vehikel_besch_t* find_replacement(waytype_t waytype, uint32_t power, uint32_t need_power,
                                                   uint32_t speed, const ware_besch_t* good,
                                                   const vehikel_besch_t* predecessor, bool is_last);

    /// Moves a road user's image for `direction` (0 to 7) to the left lane.
    static void shift_to_left_lane(image_id_t image, uint8_t direction);

private:
    static void shift_images_to_left_lane(const vehikel_besch_t& besch);
};
