/*
 * Tells from an object's type id whether it belongs to a class, and casts by that answer. TYPE_ID
 * gives a concrete class its one id; is_type_of() compares with it or, for an abstract class,
 * tests a range of ids; is_kind_of() adds the ids of derived classes where a class has them.
 * ding_cast() builds on is_kind_of(), so an id that is not covered there makes the cast return
 * null.
 */
#pragma once

#include <type_traits>

#include "map/krvdings.h"

// Which type ids belong to which class, so that objects can be told apart without run-time type information.

class aircraft_t;
class automobil_t;
class baum_t;
class bruecke_t;
class crossing_t;
class depot_t;
class field_t;
class fussgaenger_t;
class gebaeude_t;
class groundobj_t;
class label_t;
class leitung_t;
class movingobj_t;
class pillar_t;
class pumpe_t;
class roadsign_t;
class schiff_t;
class senke_t;
class signal_t;
class stadtauto_t;
class tunnel_t;
class vehikel_basis_t;
class vehikel_t;
class waggon_t;
class wayobj_t;
class weg_t;
class wolke_t;
class zeiger_t;

// The range tests rely on the numeric order of the enum: an id inserted between two bounds counts
// as a depot here without further notice.
constexpr bool is_depot_type(ding_t::typ type) {
    using enum ding_t::typ;
    return (type >= RAIL_DEPOT && type <= SHIP_DEPOT) || (type >= AIR_DEPOT && type <= MAGLEV_DEPOT) ||
           type == NARROWGAUGE_DEPOT;
}

constexpr bool is_power_type(ding_t::typ type) {
    return type >= ding_t::typ::POWER_LINE && type <= ding_t::typ::POWER_CONSUMER;
}

constexpr bool is_player_vehicle_type(ding_t::typ type) {
    return type >= ding_t::typ::ROAD_VEHICLE && type <= ding_t::typ::AIRCRAFT;
}

/// The type id of a concrete class.
template <class T>
inline constexpr ding_t::typ TYPE_ID = ding_t::typ::UNDEFINED;

// clang-format off
template <> inline constexpr ding_t::typ TYPE_ID<baum_t> = ding_t::typ::TREE;
template <> inline constexpr ding_t::typ TYPE_ID<zeiger_t> = ding_t::typ::CURSOR;
template <> inline constexpr ding_t::typ TYPE_ID<wolke_t> = ding_t::typ::SMOKE;
template <> inline constexpr ding_t::typ TYPE_ID<gebaeude_t> = ding_t::typ::BUILDING;
template <> inline constexpr ding_t::typ TYPE_ID<signal_t> = ding_t::typ::SIGNAL;
template <> inline constexpr ding_t::typ TYPE_ID<bruecke_t> = ding_t::typ::BRIDGE;
template <> inline constexpr ding_t::typ TYPE_ID<tunnel_t> = ding_t::typ::TUNNEL;
// The plain line is the only id of the class itself; is_kind_of() widens it to the whole power
// range, so feeders and consumers cast to it too.
template <> inline constexpr ding_t::typ TYPE_ID<leitung_t> = ding_t::typ::POWER_LINE;
template <> inline constexpr ding_t::typ TYPE_ID<pumpe_t> = ding_t::typ::POWER_FEEDER;
template <> inline constexpr ding_t::typ TYPE_ID<senke_t> = ding_t::typ::POWER_CONSUMER;
template <> inline constexpr ding_t::typ TYPE_ID<roadsign_t> = ding_t::typ::SIGN;
template <> inline constexpr ding_t::typ TYPE_ID<pillar_t> = ding_t::typ::PILLAR;
template <> inline constexpr ding_t::typ TYPE_ID<wayobj_t> = ding_t::typ::WAY_OBJECT;
template <> inline constexpr ding_t::typ TYPE_ID<weg_t> = ding_t::typ::WAY;
template <> inline constexpr ding_t::typ TYPE_ID<label_t> = ding_t::typ::LABEL;
template <> inline constexpr ding_t::typ TYPE_ID<field_t> = ding_t::typ::FIELD;
template <> inline constexpr ding_t::typ TYPE_ID<crossing_t> = ding_t::typ::CROSSING;
template <> inline constexpr ding_t::typ TYPE_ID<groundobj_t> = ding_t::typ::GROUND_OBJECT;
template <> inline constexpr ding_t::typ TYPE_ID<fussgaenger_t> = ding_t::typ::PEDESTRIAN;
template <> inline constexpr ding_t::typ TYPE_ID<stadtauto_t> = ding_t::typ::CITY_CAR;
template <> inline constexpr ding_t::typ TYPE_ID<automobil_t> = ding_t::typ::ROAD_VEHICLE;
template <> inline constexpr ding_t::typ TYPE_ID<waggon_t> = ding_t::typ::RAIL_VEHICLE;
template <> inline constexpr ding_t::typ TYPE_ID<schiff_t> = ding_t::typ::SHIP;
template <> inline constexpr ding_t::typ TYPE_ID<aircraft_t> = ding_t::typ::AIRCRAFT;
template <> inline constexpr ding_t::typ TYPE_ID<movingobj_t> = ding_t::typ::MOVING_OBJECT;
// clang-format on

/// Whether `type` is the id of class T itself. An abstract class stands for all its kinds.
template <class T>
constexpr bool is_type_of(ding_t::typ type) {
    if constexpr (std::is_same_v<T, depot_t>) {
        return is_depot_type(type);
    } else if constexpr (std::is_same_v<T, vehikel_t>) {
        return is_player_vehicle_type(type);
    } else if constexpr (std::is_same_v<T, vehikel_basis_t>) {
        return type >= ding_t::typ::PEDESTRIAN && type <= ding_t::typ::MOVING_OBJECT;
    } else {
        // A class without an entry above falls back to UNDEFINED. The assertion turns a forgotten
        // entry into a compile error instead of a test that matches objects of undefined type.
        static_assert(TYPE_ID<T> != ding_t::typ::UNDEFINED, "this class has no type id of its own");
        return type == TYPE_ID<T>;
    }
}

/// Whether `type` is the id of class T or of a class derived from it.
template <class T>
constexpr bool is_kind_of(ding_t::typ type) {
    using enum ding_t::typ;
    // A depot is a building here but not in is_type_of(): for gebaeude_t and RAIL_DEPOT this
    // returns true, the other false.
    if constexpr (std::is_same_v<T, gebaeude_t>) {
        return type == BUILDING || is_depot_type(type);
    } else if constexpr (std::is_same_v<T, roadsign_t>) {
        return type == SIGN || type == SIGNAL;
    } else if constexpr (std::is_same_v<T, leitung_t>) {
        return is_power_type(type);
    } else if constexpr (std::is_same_v<T, waggon_t>) {
        return type >= RAIL_VEHICLE && type <= NARROWGAUGE_VEHICLE;
    } else {
        // Fits classes without derived kinds, and the abstract ones, whose ranges already cover
        // their kinds. A concrete class that gains a derived class with its own id needs a branch
        // above.
        return is_type_of<T>(type);
    }
}

/// The cheap dynamic_cast for map objects: null for null and for an object that is no T.
template <class T>
T* ding_cast(ding_t* object) {
    // The id must be tested first, because static_cast checks nothing at run time. The cast also
    // needs the full definition of T where it is used; the forward declarations above do not
    // suffice. Const is stripped because the ids are registered for the plain class.
    return object && is_kind_of<std::remove_const_t<T>>(object->get_typ()) ? static_cast<T*>(object) : nullptr;
}

template <class T>
const T* ding_cast(const ding_t* object) {
    return object && is_kind_of<std::remove_const_t<T>>(object->get_typ()) ? static_cast<const T*>(object) : nullptr;
}
