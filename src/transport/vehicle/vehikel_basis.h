#pragma once

#include "foundation/dataobj/ribi.h"
#include "foundation/types.h"
#include "map/krvdings.h"
#include "transport/speed.h"

#include <cstdint>

class grund_t;
class overtaker_t;

/// Everything that moves from tile to tile. It turns a distance into steps and hops, and knows where on its tile it
/// is to be drawn; whether and where to hop is up to the subclasses.
class vehikel_basis_t : public ding_t {
public:
    /// Sets the length of a diagonal tile, in 1/1024 of a straight one, and the length that loaded vehicles were
    /// saved with.
    static void set_diagonal_length(uint16_t multiplier, uint16_t old_multiplier);
    /// The multiplier to assume for saved games that name none.
    static constexpr uint16_t LEGACY_DIAGONAL_MULTIPLIER = 1024;
    static uint16_t get_diagonal_length() { return diagonal_length; }
    static uint8_t get_diagonal_steps() { return diagonal_steps; }
    /// True when the loaded game was saved with diagonals of another length.
    static bool has_diagonal_length_changed() { return diagonal_steps != saved_diagonal_steps; }

    /// Puts the overtaking lane on the side that the environment's drive side calls for.
    static void set_driving_side_offsets();

    /// One of eight directions; no movement counts as south-west.
    static ribi_t direction_between(koord from, koord to);

    /// Drives `distance` (in 1/4096 steps) or until a hop is refused, and returns the distance covered.
    uint32_t do_drive(uint32_t distance);

    ribi_t get_direction() const { return direction; }
    uint8_t get_steps() const { return steps; }
    koord3d get_next_pos() const { return next_pos; }
    int8_t get_height_offset() const { return height_offset; }

    image_id_t get_image() const override { return image; }
    /// Adds the object's place within its tile, in screen pixels.
    virtual void pixel_offset(int& x, int& y) const;

    virtual waytype_t get_waytype() const = 0;
    /// True when a follower should treat the object as standing.
    virtual bool is_held_up() const { return true; }
    /// Null for an object that takes no part in overtaking.
    virtual overtaker_t* overtaker_part() { return nullptr; }

    /// Joins and leaves the object list of the ground at the object's position.
    virtual void betrete_feld();
    virtual void verlasse_feld();

    void rotate90() override;
    void calc_bild() override = 0;

protected:
    /// The last step of a straight tile.
    static constexpr uint8_t STRAIGHT_TILE_STEPS = STEPS_PER_TILE - 1;

    /// For loading.
    explicit vehikel_basis_t(karte_t* welt);
    vehikel_basis_t(karte_t* welt, koord3d pos);

    /// May the object move on to `next_pos` now?
    virtual bool hop_allowed() = 0;
    /// Moves onto `next_pos` and chooses the tile after it.
    virtual void hop_tile() = 0;

    /// Sets `dx`, `dy` and `steps_per_tile` for a move and returns its direction.
    ribi_t calc_richtung(koord from, koord to);
    /// Sets `dx` and `dy` from `direction`.
    void calc_dx_dy() { set_pixel_step(direction); }
    /// Puts the object at the edge of its tile where a straight move in its direction begins.
    void set_entry_offsets();
    /// Shifts a screen position into the overtaking lane, or aside for somebody who overtakes.
    void add_lane_offset(const overtaker_t& overtaker, int& x, int& y) const;
    /// Old saved games hold `dx` and `dy` in this place.
    void rdwr_steps(loadsave_t& file);
    /// Old saved games stored pixel offsets in place of steps.
    void derive_steps_from_offsets();

    // Each deals with the level crossing on that ground; any other ground, or none, lets everybody through.
    bool request_crossing(const grund_t* ground) const;
    void enter_crossing(const grund_t* ground) const;
    void release_crossing(const grund_t* ground) const;

    ribi_t direction = 0;
    /// The height changes within the tile, so every drive must compute it again.
    bool recalc_height = true;
    /// Screen pixels per 1/16 tile, at raster width 64.
    int8_t dx = 0;
    int8_t dy = 0;
    uint8_t steps = 0;
    uint8_t steps_per_tile = STRAIGHT_TILE_STEPS;
    koord3d next_pos;
    /// In pixels at raster width 64; negative is up.
    int8_t height_offset = 0;
    image_id_t image = NO_IMAGE;

private:
    void set_pixel_step(ribi_t heading);
    /// Returns the steps driven.
    int drive_across_tiles(int wanted);
    int8_t calc_height();
    void hide_inside_tunnel(const grund_t& mouth);
    void correct_diagonal_entry(koord previous);
    void release_crossing_behind(const grund_t& ground) const;
    void remove_from_wrong_ground();

    static uint16_t diagonal_length;
    static uint8_t diagonal_steps;
    static uint8_t saved_diagonal_steps;
};
