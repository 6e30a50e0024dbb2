// An aircraft in motion: runway reservations, the phases of a flight, and its drawing.

#include "transport/vehicle/aircraft.h"

#include "besch/vehikel_besch.h"
#include "besch/vehikelbauer.h"
#include "besch/warenbauer.h"
#include "display/krvgraph16.h"
#include "foundation/dataobj/loadsave.h"
#include "map/boden/grund.h"
#include "map/boden/wege/schiene.h"
#include "transport/krvconvoi.h"
#include "world/krvworld.h"

#include <algorithm>

using enum flight_state_t;

namespace {

// Moves an aircraft along a route planned in one piece and keeps its reservations, height and
// speed in step with the phase of flight. check_way_free() decides whether it waits, starts the
// takeoff run, circles again or looks for a stand. hop_tile() then sets altitude and limits by
// flight_state, and betrete_feld() starts the descent when the runway is near. Reserved runway
// tiles are found again through the route and its indices, so they are released before a new plan
// replaces these.
constexpr int32_t TAXI_SPEED = kmh_to_speed(60);
constexpr int GROUND_FRICTION = 16;
constexpr int BRAKING_FRICTION = 64;
constexpr int MAX_RUNWAY_LENGTH = 100;
/// The glide may begin this many tiles before the touchdown.
constexpr int GLIDE_RANGE = 6;
/// The aircraft is drawn a little above its shadow even on the ground.
constexpr int UNDERCARRIAGE_HEIGHT = 2;

} // namespace

aircraft_t::~aircraft_t() {
    if (welt->ground_at(get_pos())) {
        mark_image_dirty(image, -altitude - height_offset - UNDERCARRIAGE_HEIGHT);
        mark_image_dirty(image);
    }
}

const vehikel_besch_t* aircraft_t::find_replacement(const vehikel_besch_t* previous, bool, bool is_last) const {
    constexpr uint32_t LOAD_TONNES = 101;
    constexpr uint32_t POWER = 1000;
    constexpr uint32_t SPEED_KMH = 800;
    const ware_besch_t* good = saved_good_or(warenbauer_t::passengers);
    report_replacement_search("aircraft_t::aircraft_t()", get_freight().empty() ? "passagiere" : good->get_name());
    return vehikelbauer_t::find_replacement(waytype_t::AIR, LOAD_TONNES, POWER, SPEED_KMH, good, previous, is_last);
}

// The order and width of these fields are the saved-game format; reordering them would misread
// existing saves.
void aircraft_t::rdwr_from_convoi(loadsave_t& file) {
    const xml_tag_t tag(file, "aircraft_t");
    vehikel_t::rdwr_from_convoi(file);
    file.rdwr_i32(flight_state);
    file.rdwr_i16(altitude);
    if (file.is_loading()) {
        // Rounds down to a multiple of 16, for instance 40 to 32, because climb and descent count
        // in whole height steps.
        altitude = whole_steps(altitude);
    }
    file.rdwr_i16(target_altitude);
    file.rdwr_i32(stand_search_index);
    file.rdwr_i32(touchdown_index);
    file.rdwr_i32(takeoff_index);
}

int32_t aircraft_t::top_speed() const {
    return kmh_to_speed(besch->get_speed());
}

// ---- Runways

schiene_t* aircraft_t::airway_on_route(int64_t index) const {
    const grund_t* ground = welt->ground_at(convoy_route()[static_cast<uint32_t>(index)]);
    return ground ? as_track(ground->get_way(waytype_t::AIR)) : nullptr;
}

// Reserves airway tiles from start up to, but not including, end, both clipped to the route. Tiles
// without airway are skipped before the runway and end the scan after it. It is all or nothing:
// when one tile is refused, those already taken are given back.
bool aircraft_t::reserve_runway(int64_t start, int64_t end) {
    if (!convoy_route().is_drivable()) {
        return false;
    }
    end = std::min<int64_t>(end, convoy_route().get_count());
    bool reserved_any = false;
    for (int64_t i = std::max<int64_t>(start, 0); i < end; ++i) {
        schiene_t* airway = airway_on_route(i);
        if (!airway) {
            if (reserved_any) {
                break;
            }
            // Moving start along with the gap lets the first airway tile count as i > start. With
            // the touchdown at index 59 the scan begins at 58, finds no airway, reserves 59 and
            // stops there, as a runway end has a single direction. A takeoff starts on the runway
            // end itself, so the scan runs on to the far end.
            start = i;
            continue;
        }
        if (!airway->reserve(cnv->get_handle())) {
            release_runway(start, i);
            return false;
        }
        reserved_any = true;
        // A landing, which begins before the runway, thus holds just the end that every takeoff needs too.
        if (i > start && ribi_is_single(airway->get_ribi_unmasked())) {
            break;
        }
    }
    return true;
}

// Passes over tiles the convoy does not hold until one is released, then stops at the next one not
// held. The range may thus be wider than the reservation.
void aircraft_t::release_runway(int64_t start, int64_t end) {
    end = std::min<int64_t>(end, convoy_route().get_count());
    bool released_any = false;
    for (int64_t i = std::max<int64_t>(start, 0); i < end; ++i) {
        if (schiene_t* airway = airway_on_route(i)) {
            const bool released = airway->unreserve(cnv->get_handle());
            if (!released && released_any) {
                return;
            }
            released_any |= released;
        }
    }
}

bool aircraft_t::reserve_takeoff_runway() {
    return reserve_runway(takeoff_index, int64_t{takeoff_index} + MAX_RUNWAY_LENGTH);
}

bool aircraft_t::reserve_landing_runway() {
    return reserve_runway(int64_t{touchdown_index} - 1, stand_search_index);
}

void aircraft_t::release_takeoff_runway() {
    release_runway(takeoff_index, int64_t{takeoff_index} + MAX_RUNWAY_LENGTH);
}

void aircraft_t::release_landing_runway() {
    release_runway(int64_t{touchdown_index} - 1, int64_t{stand_search_index} + 1);
}

void aircraft_t::release_reservations() {
    release_target_halt();
    release_takeoff_runway();
    release_landing_runway();
}

void aircraft_t::restore_runway_reservation() {
    if (flight_state == TAKEOFF_RUN) {
        reserve_takeoff_runway();
    } else if (flight_state == FINAL_APPROACH || (flight_state != GROUND && route_index > circle_end_index())) {
        reserve_landing_runway();
    }
}

void aircraft_t::set_convoi(convoi_t* convoi) {
    if (is_first() && cnv && !convoi) {
        // Has to happen while cnv is still set, as the release names the convoy that holds the
        // tiles.
        release_reservations();
    }
    vehikel_t::set_convoi(convoi);
    if (is_first() && cnv && is_on_map()) {
        restore_target_halt();
        restore_runway_reservation();
    }
}

// ---- The way ahead

bool aircraft_t::check_way_free(int32_t& restart_speed) {
    restart_speed = KEEP_SPEED;
    const bool is_taxiing_out =
        route_index > 1 && route_index < takeoff_index && takeoff_index < int64_t{convoy_route().get_count()} - 1;
    const grund_t* next = next_ground_or_reroute(is_taxiing_out);
    if (!next || next->is_full()) {
        return false;
    }
    if (is_taxiing_out) {
        // The runway is claimed before its first tile is entered, so an aircraft that has to wait
        // does so on the taxiway.
        return (!next->find<aircraft_t>() && (!is_runway(next) || reserve_takeoff_runway())) || stop(restart_speed);
    }
    if (route_index == takeoff_index && flight_state == GROUND) {
        // Every aircraft halts once at the end of the runway before it rolls.
        if (reserve_takeoff_runway()) {
            // The new state keeps this branch from matching again, so the halt is not repeated. If
            // the reservation fails, the state stays GROUND and the next call tries again.
            flight_state = TAKEOFF_RUN;
        }
        return stop(restart_speed);
    }
    if (route_index == circle_end_index() || route_index == circle_end_index() - CIRCLE_LENGTH) {
        ask_for_landing();
        return true;
    }
    if (route_index == stand_search_index && flight_state == DESCENT && !target_halt.is_bound()) {
        return may_leave_runway(restart_speed);
    }

    if (flight_state == STAND_SEARCH) {
        flight_state = GROUND;
    }
    const bool is_stand_taken =
        flight_state == GROUND && next->is_halt() && next->find<aircraft_t>() && next->find<aircraft_t>() != this;
    return !is_stand_taken || stop(restart_speed);
}

// At the start of the circle a free runway lets the aircraft skip it; at the end a refused one
// sends it round again. With touchdown_index 59 the circle runs from 40 to 56: cleared at 40, the
// index becomes 56; refused at 56, it goes back to 40.
void aircraft_t::ask_for_landing() {
    if (flight_state == FINAL_APPROACH) {
        return;
    }
    // The circle begins and ends on one tile, so moving the index skips or repeats it.
    const bool is_cleared = reserve_landing_runway();
    if (route_index != circle_end_index() && is_cleared) {
        route_index += CIRCLE_LENGTH;
        flight_state = FINAL_APPROACH;
    } else if (route_index == circle_end_index() && !is_cleared) {
        cnv->set_akt_speed_soll(top_speed() / 2);
        route_index -= CIRCLE_LENGTH;
        flight_state = AIRBORNE;
    }
}

bool aircraft_t::may_leave_runway(int32_t& restart_speed) {
    // No search may run in a sync step: the aircraft stops first, and its convoy's step asks again.
    if (!cnv->is_waiting()) {
        return false;
    }
    if (!route_to_stand()) {
        return stop(restart_speed);
    }
    // Until a stand is found the aircraft waits at the end of the runway and keeps its
    // reservation.
    release_landing_runway();
    flight_state = GROUND;
    return true;
}

// ---- From tile to tile

void aircraft_t::hop_tile() {
    if (!has_flag(DIRTY)) {
        mark_image_dirty(image, get_yoff() - altitude - height_offset - UNDERCARRIAGE_HEIGHT);
    }
    // Read before the base class moves the aircraft, while get_pos() is still the tile being left.
    // Altitude is relative to the tile, so carrying it over takes both heights.
    const int height = get_pos().z * ALTITUDE_STEP;
    const int next_height = next_pos.z * ALTITUDE_STEP;
    drive_limits_t limits{SPEED_UNLIMITED, 0};
    switch (flight_state) {
    case TAKEOFF_RUN:
        limits = roll_for_takeoff(height);
        break;
    case FINAL_APPROACH:
        limits = {top_speed() / 2, BRAKING_FRICTION};
        [[fallthrough]];
    case AIRBORNE:
        hold_cruise_altitude(height, next_height);
        break;
    case DESCENT:
        limits = descend(height, next_height);
        break;
    default:
        limits = taxi(next_height);
    }

    vehikel_t::hop_tile();
    cnv->set_akt_speed_soll(limits.speed);
    friction = static_cast<int16_t>(limits.friction);
}

aircraft_t::drive_limits_t aircraft_t::taxi(int next_height) {
    altitude = 0;
    target_altitude = static_cast<int16_t>(next_height);
    return {TAXI_SPEED, GROUND_FRICTION};
}

aircraft_t::drive_limits_t aircraft_t::roll_for_takeoff(int height) {
    constexpr int64_t ROLLING_FRICTION_RANGE = 25;
    constexpr int FRICTION_PER_TILE = 4;
    altitude = 0;
    target_altitude = static_cast<int16_t>(height);
    if (!should_lift_off()) {
        const int64_t tiles = std::max<int64_t>(0, ROLLING_FRICTION_RANGE - route_index - takeoff_index);
        return {SPEED_UNLIMITED, FRICTION_PER_TILE * static_cast<int>(std::min(tiles, ROLLING_FRICTION_RANGE))};
    }
    release_takeoff_runway();
    flight_state = AIRBORNE;
    target_altitude += CRUISE_ALTITUDE;
    return {SPEED_UNLIMITED, GROUND_FRICTION};
}

bool aircraft_t::should_lift_off() const {
    const grund_t* ground = get_ground();
    if (!is_runway(ground) || cnv->get_akt_speed() > top_speed() / 3) {
        return true;
    }
    const bool has_left_start = route_index > int64_t{takeoff_index} + 1;
    // The tile where the roll began is a runway end with a single direction too, hence the test
    // for having left it. At the far end the aircraft lifts off at any speed.
    return has_left_start && ribi_is_single(ground->get_way_ribi_unmasked(waytype_t::AIR));
}

void aircraft_t::hold_cruise_altitude(int height, int next_height) {
    constexpr int MIN_CLEARANCE = 2 * ALTITUDE_STEP;
    constexpr int MAX_CLEARANCE = 5 * ALTITUDE_STEP;
    constexpr int CORRECTION = 2 * ALTITUDE_STEP;

    // Works with heights above 0, so that flight stays level over uneven ground: at 48, entering a
    // tile of height 16, the altitude becomes 32.
    int absolute = altitude + height;
    if (absolute < target_altitude) {
        absolute = whole_steps(absolute + ALTITUDE_STEP);
    } else if (absolute > target_altitude) {
        absolute -= ALTITUDE_STEP;
    }
    altitude = static_cast<int16_t>(absolute - next_height);

    // Corrects the target for the following tiles. A target of 48 over ground at 32 leaves only 16
    // and is raised to 80. The limits lie further apart than one correction, so it cannot provoke
    // the opposite one.
    if (target_altitude - next_height > MAX_CLEARANCE) {
        target_altitude -= CORRECTION;
    } else if (target_altitude - next_height < MIN_CLEARANCE) {
        target_altitude += CORRECTION;
    }
}

aircraft_t::drive_limits_t aircraft_t::descend(int height, int next_height) {
    // Once at runway height the aircraft rolls at taxi speed, but flight_state stays DESCENT until
    // may_leave_runway() ends the landing.
    if (altitude + height <= target_altitude) {
        return taxi(next_height);
    }
    altitude = static_cast<int16_t>(whole_steps(altitude + height - ALTITUDE_STEP) - next_height);
    return {top_speed() / 2, BRAKING_FRICTION};
}

void aircraft_t::betrete_feld() {
    vehikel_t::betrete_feld();
    if (flight_state != AIRBORNE && flight_state != FINAL_APPROACH) {
        count_on_way();
        return;
    }
    const int64_t tiles_to_go = int64_t{touchdown_index} - route_index;
    if (tiles_to_go > GLIDE_RANGE || static_cast<uint32_t>(touchdown_index) >= convoy_route().get_count()) {
        return;
    }
    // The glide loses one height step on each tile.
    const int runway_height = convoy_route()[touchdown_index].z;
    // Waits until the height to lose is at least the number of tiles to go, as an earlier glide
    // would end short of the runway. From height 4 down to 1 it begins three tiles before the
    // touchdown.
    if (runway_height + tiles_to_go <= altitude / ALTITUDE_STEP + get_pos().z) {
        flight_state = DESCENT;
        target_altitude = static_cast<int16_t>(runway_height * ALTITUDE_STEP);
    }
}

// ---- Drawing

uint16_t aircraft_t::get_outline_colour() const {
    return BLEND_75 | BLEND_OUTLINE | COLOR_BLACK;
}

void aircraft_t::draw_after(int xpos, int ypos, bool is_global) const {
    if (image == NO_IMAGE) {
        return;
    }
    // The altitude changes only from tile to tile, so the picture is shifted by the part of the
    // tile already covered: 128 of 256 steps give 8 of 16 units. Otherwise the aircraft would jump
    // at tile borders.
    const int climb = steps * ALTITUDE_STEP / STEPS_PER_TILE;
    const int wanted = target_altitude - get_pos().z * ALTITUDE_STEP;
    const int shown = altitude + (altitude < wanted ? climb : altitude > wanted ? -climb : 0);

    const int raster = display_get_raster_width();
    int x = xpos + scale_to_raster(get_xoff(), raster);
    int y = ypos + scale_to_raster(get_yoff() - height_offset - shown - UNDERCARRIAGE_HEIGHT, raster);
    pixel_offset(x, y);
    display_player_image(image, x, y, get_owner_nr(), true, true);
    vehikel_t::draw_after(xpos, ypos - scale_to_raster(shown - height_offset - UNDERCARRIAGE_HEIGHT, raster),
                          is_global);
}
