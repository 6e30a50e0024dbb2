/*
 * Scenery that wanders from tile to tile. The sync step turns speed and time into distance, which
 * do_drive uses up. The object plans two tiles ahead: next_pos is the tile it enters next,
 * next_target the one after. hop_allowed settles next_target through choose_next_tile, and
 * enter_next_tile then makes the move, derives the new direction and promotes next_target to
 * next_pos. When next_pos equals the present position, the object turns round instead.
 * Descriptions live in a registry of this class, apart from that of groundobj_t, and must be
 * registered before objects are made.
 */
#include "map/dings/movingobj.h"

#include <array>

#include "besch/groundobj_besch.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/utils/random.h"
#include "map/dings/baum.h"
#include "map/dings/scenery.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

namespace {

/// What is faster keeps its direction longer: up to one tile for so many km/h.
constexpr int32_t KMH_PER_WANDER_STEP = 3;

scenery_registry_t registry;

} // namespace

bool movingobj_t::register_besch(groundobj_besch_t* besch) {
    registry.add(besch, "movingobj_t::register_besch()");
    return true;
}

bool movingobj_t::alles_geladen() {
    registry.finish();
    return true;
}

const groundobj_besch_t* movingobj_t::random_besch_for_climate(climate_t climate) {
    return registry.pick_random(climate, false);
}

movingobj_t::movingobj_t(karte_t* welt, koord3d pos, const groundobj_besch_t* besch)
    : vehikel_basis_t(welt, pos), besch_index(registry.index_of(besch)) {
    direction = calc_richtung(koord(0, 0), koord::west);
    calc_bild();
    welt->register_sync_object(this);
}

movingobj_t::movingobj_t(karte_t* welt, loadsave_t& file) : vehikel_basis_t(welt) {
    rdwr(file);
    // Without a description the object stays out of the sync list, since sync_step reads its speed
    // unchecked.
    if (get_besch()) {
        welt->register_sync_object(this);
    }
}

const groundobj_besch_t* movingobj_t::get_besch() const {
    return registry.at(besch_index);
}

waytype_t movingobj_t::get_waytype() const {
    return get_besch()->get_waytype();
}

void movingobj_t::calc_bild() {
    const groundobj_besch_t& besch = *get_besch();
    season = static_cast<uint8_t>(scenery_season(*welt, besch, is_above_snowline()));
    image = besch.get_image_2d(ribi_to_dir[direction], season);
}

bool movingobj_t::check_season(int32_t /*month*/) {
    // In its first two seasons the object waits for the next tile it enters, where the image is chosen anew.
    constexpr uint8_t LAST_SEASON_LEFT_TO_THE_WALK = 1;
    if (season > LAST_SEASON_LEFT_TO_THE_WALK) {
        refresh_image();
    }
    return true;
}

bool movingobj_t::sync_step(uint32_t delta_ms) {
    distance += static_cast<uint32_t>(get_besch()->get_speed()) * delta_ms;
    // What do_drive did not use is carried over, so a slow object still gets ahead over several
    // steps.
    distance -= do_drive(distance);
    return true;
}

bool movingobj_t::is_passable(const grund_t* ground) const {
    const groundobj_besch_t& besch = *get_besch();
    if (!ground || !besch.is_allowed_climate(welt->get_climate(ground->get_height()))) {
        return false;
    }
    const bool is_plain = ground->get_typ() == grund_t::typ::PLAIN;
    // Called last in the conditions below, so the search for a tree is made only where the ground
    // is suitable otherwise.
    const auto is_walkable = [&] {
        return slope_is_buildable(ground->get_slope()) && (besch.is_trees_on_top() || !ground->find<baum_t>());
    };
    switch (besch.get_waytype()) {
    case waytype_t::NONE:
        return ground->is_natural() && is_walkable();
    case waytype_t::ROAD:
        return is_plain && (!ground->has_ways() || ground->has_way(waytype_t::ROAD)) && is_walkable();
    case waytype_t::AIR:
        return is_plain || ground->is_water();
    case waytype_t::WATER:
        return ground->is_water() || ground->has_way(waytype_t::WATER);
    default:
        return true;
    }
}

bool movingobj_t::hop_allowed() {
    choose_next_tile();
    return true;
}

void movingobj_t::choose_next_tile() {
    // The land may have been raised or lowered since this tile was chosen.
    if (!welt->ground_at(next_pos)) {
        next_pos = get_pos();
    }
    const koord step = koord_from_ribi(direction);
    // On a diagonal the object moves in a staircase. At (6,5), going south-east with (6,6) next,
    // the target is (7,6), one step from its own position; counted from next_pos it would be
    // (7,7), which does not adjoin (6,6). On a straight course the step is counted from next_pos.
    next_target = (ribi_is_single(direction) ? next_pos : get_pos()).get_2d() + step;
    if (wander_steps > 0 && is_passable(welt->top_ground_at(next_target))) {
        --wander_steps;
        return;
    }

    // A new course is due when the steps are used up or the way is blocked. At 60 km/h it lasts 0
    // to 19 further tiles.
    wander_steps = static_cast<uint16_t>(random_below(speed_to_kmh(get_besch()->get_speed()) / KMH_PER_WANDER_STEP));
    std::array<koord, koord::nsow.size()> choices;
    uint32_t count = 0;
    for (const koord side : koord::nsow) {
        const grund_t* ground = welt->top_ground_at(next_pos.get_2d() + side);
        // The present tile is no choice, so the object turns back only when no other side is open.
        if (is_passable(ground) && ground->get_pos() != get_pos()) {
            choices[count++] = ground->get_pos().get_2d();
        }
    }
    if (count > 0) {
        next_target = choices[random_below(count)];
    } else {
        // A next_pos equal to the present position is the sign for enter_next_tile to turn round.
        next_pos = get_pos();
        next_target = get_pos().get_2d() - step;
    }
}

void movingobj_t::enter_next_tile() {
    verlasse_feld();
    if (next_pos.get_2d() != get_pos().get_2d()) {
        // Measured from the tile being left to the one after next: (5,5) to (7,5) is straight,
        // (5,5) to (6,6) a diagonal. It must therefore come before set_pos.
        direction = calc_richtung(get_pos().get_2d(), next_target);
    } else {
        direction = ribi_backward[direction];
        dx = static_cast<int8_t>(-dx);
        dy = static_cast<int8_t>(-dy);
    }
    set_pos(next_pos);
    // The image depends on both direction and position, so it is chosen after they have changed.
    calc_bild();
    betrete_feld();

    // Turning back does not look where it leads; with nowhere to go the object turns on the spot.
    const grund_t* target = welt->top_ground_at(next_target);
    next_pos = is_passable(target) ? target->get_pos() : get_pos();
}

void movingobj_t::cleanup(spieler_t* player) {
    charge(player, -money_t{get_besch()->get_price()});
    mark_image_dirty(image);
    welt->unregister_sync_object(this);
}

void movingobj_t::info_text(text_buffer_t& buf) const {
    ding_t::info_text(buf);
    append_scenery_info(buf, *get_besch());
}

void movingobj_t::zeige_info() {
    if (umgebung_t::tree_info) {
        ding_t::zeige_info();
    }
}

void movingobj_t::rdwr(loadsave_t& file) {
    xml_tag_t tag(file, "movingobj_t");
    ding_t::rdwr(file);
    file.rdwr_i32(direction);
    file.rdwr_i8(steps);
    file.rdwr_i8(steps_per_tile);
    next_pos.rdwr(file);
    next_target.rdwr(file);
    file.rdwr_i16(wander_steps);
    registry.rdwr(file, besch_index);
    if (file.is_loading()) {
        // Stray bits are cut off because the direction serves as an index in calc_bild. dx and dy
        // are not in the file and follow from the direction.
        direction &= RIBI_ALL;
        calc_dx_dy();
    }
}
