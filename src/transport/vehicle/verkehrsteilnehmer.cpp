/*
 * Places public road users on the road, moves them, ages them, and loads or saves them.
 * Construction settles next_pos and direction first, because the steps and entry offsets are
 * calculated from them afterwards. rdwr() picks the motion layout by the version of the save, then
 * reads next_pos, and only then works out the values that are derived rather than stored.
 */
#include "transport/vehicle/verkehrsteilnehmer.h"

#include "foundation/dataobj/loadsave.h"
#include "foundation/utils/random.h"
#include "foundation/version.h"
#include "map/boden/grund.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

#include <algorithm>
#include <array>

namespace {

/// A new road user is up to this far into its tile, so that a group does not move in lockstep.
constexpr uint32_t MAX_HEAD_START = 0xFFFF;

} // namespace

verkehrsteilnehmer_t::verkehrsteilnehmer_t(karte_t* welt) : vehikel_basis_t(welt) {
    set_owner_nr(PLAYER_PUBLIC);
}

verkehrsteilnehmer_t::verkehrsteilnehmer_t(karte_t* welt, koord3d pos)
    : vehikel_basis_t(welt, pos), drive_remainder(random_below(MAX_HEAD_START)) {
    set_owner_nr(PLAYER_PUBLIC);

    const grund_t* here = welt->ground_at(pos);
    std::array<const grund_t*, 4> neighbours{};
    uint32_t count = 0;
    for (const koord step : koord::nsow) {
        if (const grund_t* neighbour = here ? here->get_neighbour(waytype_t::ROAD, step) : nullptr) {
            neighbours[count++] = neighbour;
        }
    }
    if (count > 0) {
        // The heading follows from the neighbour that was drawn, so next_pos has to be set before
        // direction.
        next_pos = neighbours[random_below(count)]->get_pos();
        direction = ribi_between(pos, next_pos);
    } else {
        // Without a road neighbour, or without a ground at pos, a random direction is drawn. The
        // road user then aims at the top ground of the adjoining square, or keeps its own tile as
        // next_pos if there is none.
        direction = ribi_nsow[random_below(ribi_nsow.size())];
        const grund_t* surface = welt->top_ground_at(pos.get_2d() + koord_from_ribi(direction));
        next_pos = surface ? surface->get_pos() : pos;
    }
    calc_dx_dy();
    set_entry_offsets();
}

verkehrsteilnehmer_t::~verkehrsteilnehmer_t() {
    if (const grund_t* ground = get_ground()) {
        mark_image_dirty(image);
        release_crossing(ground);
    }
}

void verkehrsteilnehmer_t::drive(uint32_t distance) {
    // Steps that were refused are lost: saved up, they would end in a leap.
    const uint32_t wanted = drive_remainder + distance;
    // With three quarters of a step left over and half a step added, wanted is one and a quarter,
    // and a quarter is kept, whether or not do_drive() gets through.
    drive_remainder = wanted % DISTANCE_PER_STEP;
    do_drive(wanted);
}

bool verkehrsteilnehmer_t::grow_older(uint32_t delta_ms) {
    // The 64-bit difference may drop below zero before it is cut off: 100 ms left minus 250 ms
    // gives 0, and so false. Unsigned arithmetic would wrap around to a huge life time.
    lifetime = static_cast<int32_t>(std::max<int64_t>(0, int64_t{lifetime} - delta_ms));
    return lifetime > 0;
}

void verkehrsteilnehmer_t::zeige_info() {
    if (umgebung_t::pedes_and_car_info) {
        vehikel_basis_t::zeige_info();
    }
}

void verkehrsteilnehmer_t::rdwr(loadsave_t& file) {
    const xml_tag_t tag(file, "verkehrsteilnehmer_t");
    vehikel_basis_t::rdwr(file);
    if (file.get_version() < save_version(0, 86, 6)) {
        load_oldest_motion(file);
    } else {
        rdwr_motion(file);
    }
    next_pos.rdwr(file);
    if (file.is_loading()) {
        calc_dx_dy();
        if (file.get_version() < save_version(0, 99, 18)) {
            derive_steps_from_offsets();
        }
    }
    if (file.get_version() > save_version(0, 89, 4)) {
        file.rdwr_i32(lifetime);
    }
    // Keeps the low 16 bits, so that a loaded 0x12345 becomes 0x2345.
    drive_remainder &= MAX_HEAD_START;
}

void verkehrsteilnehmer_t::load_oldest_motion(loadsave_t& file) {
    file.skip_i32();
    file.skip_i32();
    file.rdwr_i32(drive_remainder);
    file.rdwr_i32(dx);
    file.rdwr_i32(dy);
    file.rdwr_i32(direction);
    file.rdwr_i32(height_offset);
}

void verkehrsteilnehmer_t::rdwr_motion(loadsave_t& file) {
    const uint32_t version = file.get_version();
    if (version < save_version(0, 99, 5)) {
        file.skip_i32();
    }
    file.rdwr_i32(drive_remainder);
    rdwr_steps(file);
    file.rdwr_i32(direction);
    // Both ends count: versions 0.99.5 to 0.99.16 hold the offset in 8 bits, those before and
    // after in 16. The wrong width would misread the fields behind it.
    if (version >= save_version(0, 99, 5) && version <= save_version(0, 99, 16)) {
        file.rdwr_i8(height_offset);
    } else {
        file.rdwr_i16(height_offset);
    }
}
