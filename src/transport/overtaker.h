#pragma once

#include "foundation/dataobj/ribi.h"

#include <cstdint>
#include <optional>

class grund_t;
class loadsave_t;
class weg_t;

/// The tiles that somebody who wants to overtake would drive, beginning with the one under it.
class road_ahead_t {
public:
    struct tile_t {
        const grund_t* ground;
        ribi_t direction;
    };

    /// Nothing when it is not known where the drive goes on.
    virtual std::optional<tile_t> next_tile() = 0;
    /// Whether the tile's signs, slope and speed limit let this road user overtake.
    virtual bool permits_overtaking(const grund_t& ground, const weg_t& road) const = 0;

protected:
    ~road_ahead_t() = default;
};

/// The part of a road convoy or city car that overtakes and is overtaken. It counts down the tiles for which its
/// owner stays out of the normal lane.
class overtaker_t {
public:
    virtual ~overtaker_t() = default;

    /// Tests the road ahead for room to pass `other`, and on success starts the manoeuvre for both parties.
    /// `other_steps` is the other's length and `diagonal_length` that of a diagonal tile, both in steps.
    virtual bool can_overtake(overtaker_t& other, int32_t other_speed, int other_steps, int diagonal_length) = 0;

    bool is_overtaking() const { return overtaking_step < 0; }
    bool is_overtaken() const { return overtaking_step > 0; }
    int8_t get_overtaking_tiles() const { return overtaking_tiles; }

    /// Positive while overtaking, negative while being overtaken.
    void set_overtaking_tiles(int tiles);
    void cancel_overtaking() { set_overtaking_tiles(0); }
    /// Called once for every tile entered.
    void advance_overtaking();

protected:
    /// Passing a road user that is only a little slower would take too long.
    static constexpr int32_t MIN_OVERTAKING_SPEED_GAIN = 64;

    /// Starts the manoeuvre if the road is clear for `needed_steps`, and nothing comes the other way in the time
    /// that those take at `speed`.
    bool try_overtaking(overtaker_t& other, road_ahead_t& road, int64_t needed_steps, int32_t speed,
                        int diagonal_length);
    /// True when the tile is plain road with nobody on it but this party and `other`.
    bool is_clear_for_passing(const grund_t* ground, const road_ahead_t& road, const overtaker_t& other) const;
    void rdwr_overtaking(loadsave_t& file);

private:
    int8_t overtaking_tiles = 0;
    int8_t overtaking_step = 0;
};
