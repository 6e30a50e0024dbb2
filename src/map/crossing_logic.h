#pragma once

#include <cstdint>
#include <vector>

#include "foundation/types.h"

class crossing_besch_t;
class crossing_t;
class karte_t;
class text_buffer_t;
class vehikel_basis_t;

/// The gates of one straight line of level crossings: open for the description's first waytype until a vehicle of the
/// second asks to pass. A logic lives as long as a crossing object points to it.
class crossing_logic_t {
public:
    enum class state_t : uint8_t { INVALID = 0, OPEN = 1, REQUEST_CLOSING = 2, CLOSED = 3 };

    static bool register_besch(const crossing_besch_t* besch);
    /// The description for two waytypes in either order; null when they cannot cross.
    static const crossing_besch_t* get_crossing(waytype_t a, waytype_t b);
    /// The same, but fatal when there is none.
    static const crossing_besch_t* require_crossing(waytype_t a, waytype_t b);

    /// Links a crossing to the logic of its line; any `state` but INVALID is then set.
    static void add(karte_t* welt, crossing_t* crossing, state_t state);
    /// Unlinks a crossing that is being destroyed.
    static void remove(crossing_logic_t* logic, crossing_t* crossing);

    /// May the vehicle enter now?
    bool request_crossing(const vehikel_basis_t* vehicle);
    void add_to_crossing(const vehikel_basis_t* vehicle);
    void release_crossing(const vehikel_basis_t* vehicle);

    state_t get_state() const { return zustand; }
    void set_state(state_t state);
    /// Counts the vehicles that stand on the crossings anew.
    void recalc_state();
    void info(text_buffer_t& buf) const;

private:
    crossing_logic_t(karte_t* welt, const crossing_besch_t* besch) : welt(welt), besch(besch) {}

    void adopt(crossing_t* crossing);

    karte_t* welt;
    const crossing_besch_t* besch;
    const vehikel_basis_t* request_close = nullptr; ///< was allowed in, and has not entered yet
    state_t zustand = state_t::INVALID;
    std::vector<crossing_t*> crossings;
    std::vector<const vehikel_basis_t*> on_way1;
    std::vector<const vehikel_basis_t*> on_way2;
};
