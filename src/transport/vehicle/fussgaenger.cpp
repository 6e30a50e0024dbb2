/*
 * Lets small groups of pedestrians wander from road tile to road tile until their lifetime is used
 * up. Descriptions are registered first and become available for random picks in alles_geladen,
 * which therefore has to run before any group is released. Afterwards sync_step ages and moves
 * each pedestrian, and hop_tile chooses the following tile at each change of tile. Setting
 * lifetime to 0 is how hop_tile ends a walk that has lost its road.
 */
#include "transport/vehicle/fussgaenger.h"

#include "besch/fussgaenger_besch.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/utils/random.h"
#include "foundation/version.h"
#include "map/boden/grund.h"
#include "transport/vehicle/road_user_registry.h"
#include "world/krvworld.h"

#include <array>
#include <string>

namespace {

constexpr std::array<int32_t, 7> LIFETIMES_MS{6000, 11000, 15000, 20000, 25000, 30000, 35000};
constexpr uint32_t WALKING_SPEED = 128;
constexpr int MAX_GROUP_SIZE = 4;
/// The members of a group set out this far apart.
constexpr uint32_t HEAD_START_MS = 1536;

road_user_registry_t<fussgaenger_besch_t> registry;

int32_t random_lifetime() {
    return LIFETIMES_MS[random_below(LIFETIMES_MS.size())];
}

bool has_road(const grund_t* ground) {
    return ground && ground->has_way(waytype_t::ROAD);
}

} // namespace

bool fussgaenger_besch_t::register_besch(const fussgaenger_besch_t* besch) {
    registry.add(besch, "fussgaenger_besch_t::register_besch()");
    return true;
}

bool fussgaenger_t::alles_geladen() {
    registry.set_usable(registry.get_all_by_name());
    return true;
}

void fussgaenger_t::generate_pedestrians_at(karte_t* welt, koord3d pos, int& count) {
    grund_t* ground = welt->ground_at(pos);
    const ribi_t road = ground ? ground->get_way_ribi_unmasked(waytype_t::ROAD) : RIBI_NONE;
    // Beyond this test ground is not null, since a missing one counts as having no road, and the
    // constructor is sure to get a description.
    if (!registry.has_usable() || (road != RIBI_NORTH_SOUTH && road != RIBI_EAST_WEST)) {
        return;
    }
    for (int n = 0; n < MAX_GROUP_SIZE && count > 0 && !ground->is_full(); ++n, --count) {
        auto* pedestrian = new fussgaenger_t(welt, pos);
        ground->add_object(pedestrian);
        // The first member gets no head start; the others get 3, 2 and 1 steps, that is 4608, 3072
        // and 1536 ms. Even the longest is below the shortest lifetime of 6000 ms. The steps run
        // before registration, so the pedestrian is already spread out when regular steps begin.
        for (int i = n; n > 0 && i < MAX_GROUP_SIZE; ++i) {
            pedestrian->sync_step(HEAD_START_MS);
        }
        welt->register_sync_object(pedestrian);
    }
}

fussgaenger_t::fussgaenger_t(karte_t* welt, koord3d pos)
    : verkehrsteilnehmer_t(welt, pos), besch(registry.pick_random()) {
    lifetime = random_lifetime();
    calc_bild();
}

fussgaenger_t::fussgaenger_t(karte_t* welt, loadsave_t& file) : verkehrsteilnehmer_t(welt) {
    rdwr(file);
    // Without a description there is no image to show, and the pedestrian gets no sync steps.
    if (besch) {
        welt->register_sync_object(this);
    }
}

void fussgaenger_t::calc_bild() {
    image = besch ? besch->get_image_nr(ribi_to_dir[direction]) : NO_IMAGE;
}

bool fussgaenger_t::sync_step(uint32_t delta_ms) {
    grow_older(delta_ms);
    drive(delta_ms * WALKING_SPEED);
    return lifetime > 0;
}

void fussgaenger_t::hop_tile() {
    const grund_t* next = welt->ground_at(next_pos);
    if (!has_road(next)) {
        // If only the road ahead is gone, the pedestrian stays on its tile and aims at that tile
        // itself, so the next hop looks for another way from there. If its own road is gone too,
        // or no ground lies ahead, its life ends.
        if (!next || !has_road(get_ground())) {
            lifetime = 0;
        }
        next_pos = get_pos();
        return;
    }

    if (const grund_t* after = choose_tile_after(*next)) {
        next_pos = after->get_pos();
        direction = calc_richtung(get_pos().get_2d(), next_pos.get_2d());
    } else {
        // At a dead end the tile being left becomes the next goal. This has to be read before
        // set_pos, while get_pos() still gives the old tile.
        next_pos = get_pos();
        direction = ribi_backward[direction];
        calc_dx_dy();
    }
    verlasse_feld();
    set_pos(next->get_pos());
    calc_bild();
    betrete_feld();
}

const grund_t* fussgaenger_t::choose_tile_after(const grund_t& next) const {
    const ribi_t road = next.get_way_ribi_unmasked(waytype_t::ROAD);
    // After a blocked hop next is the pedestrian's own tile, and no direction can be taken between
    // equal positions; the reversed walking direction serves instead.
    const ribi_t back =
        next.get_pos() != get_pos() ? ribi_between(next.get_pos(), get_pos()) : ribi_backward[direction];
    std::array<const grund_t*, 4> choices{};
    uint32_t count = 0;
    for (const ribi_t exit : ribi_nsow) {
        const grund_t* neighbour = exit != back ? next.get_neighbour(waytype_t::ROAD, koord_from_ribi(exit)) : nullptr;
        if (!neighbour) {
            continue;
        }
        const ribi_t onward = neighbour->get_way_ribi_unmasked(waytype_t::ROAD);
        // Leaves out a stub whose single direction does not occur on this tile: from a north-east
        // bend, a northern neighbour open only to the south is refused.
        if ((onward & road) != 0 || !ribi_is_single(onward)) {
            choices[count++] = neighbour;
        }
    }
    // The array starts out filled with null, so its first slot is still null when no exit was
    // found.
    return choices[random_below(count)];
}

void fussgaenger_t::rdwr(loadsave_t& file) {
    const xml_tag_t tag(file, "fussgaenger_t");
    verkehrsteilnehmer_t::rdwr(file);
    std::string name = file.is_saving() ? besch->get_name() : "";
    file.rdwr_str(name);
    if (file.is_saving()) {
        return;
    }
    besch = registry.find(name);
    if (!besch) {
        besch = registry.pick_random();
    }
    if (file.get_version() <= save_version(0, 89, 4)) {
        lifetime = random_lifetime();
    }
}
