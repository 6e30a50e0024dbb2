#pragma once

#include "map/crossing_logic.h"
#include "map/krvdings.h"

/// The level crossing on a ground where two ways meet. Its ground makes and removes it with the second way.
class crossing_t final : public ding_t {
public:
    /// `ns`: the way of the description's second waytype runs north-south.
    crossing_t(spieler_t* owner, karte_t* welt, koord3d pos, const crossing_besch_t* besch, bool ns);
    crossing_t(karte_t* welt, loadsave_t& file);
    ~crossing_t() override;

    const crossing_besch_t* get_besch() const { return besch; }
    bool is_ns() const { return ns; }
    /// Null until the crossing is linked.
    crossing_logic_t* get_logic() const { return logic; }

    // The logic's operations; a crossing without one holds nobody up.
    bool request_crossing(const vehikel_basis_t* vehicle) { return !logic || logic->request_crossing(vehicle); }
    void add_to_crossing(const vehikel_basis_t* vehicle);
    void release_crossing(const vehikel_basis_t* vehicle);

    const char* get_name() const override { return "Kreuzung"; }
    typ get_typ() const override { return typ::CROSSING; }
    void rotate90() override;
    image_id_t get_image() const override { return bild; }
    image_id_t get_front_image() const override { return after_bild; }
    void rdwr(loadsave_t& file) override;
    void laden_abschliessen() override;
    void info_text(text_buffer_t& buf) const override;
    void calc_bild() override;

private:
    friend class crossing_logic_t;

    void show_new_state();

    image_id_t after_bild = NO_IMAGE;
    image_id_t bild = NO_IMAGE;
    bool ns = false;
    /// The state that a saved game gave, until the crossing is linked to its line.
    crossing_logic_t::state_t zustand = crossing_logic_t::state_t::INVALID;
    crossing_logic_t* logic = nullptr;
    const crossing_besch_t* besch = nullptr;
};
