/*
 * Turns a driven distance into steps within a tile, hops between tiles, and screen offsets, for
 * the objects that move on ways. do_drive() advances the step counter and, past the tile's end,
 * lets drive_across_tiles() call the hop_allowed() and hop_tile() of the subclass. The heading
 * fixes the pixel step dx, dy and the tile's length in steps, from which pixel_offset() and
 * calc_height() derive where the object is drawn. Entering and leaving a ground keep the
 * NOT_ON_MAP flag and the crossings in step. Diagonal lengths and lane offsets are shared by all
 * objects, so a change of settings must refresh them.
 */
#include "transport/vehicle/vehikel_basis.h"

#include "display/krvgraph16.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/utils/log.h"
#include "foundation/version.h"
#include "map/boden/grund.h"
#include "map/dings/crossing.h"
#include "transport/overtaker.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

/// Divided by the diagonal length, this gives the steps of a diagonal tile.
constexpr int DIAGONAL_STEPS_DIVIDEND = 255 * 512;

/// An object enters its tile this far from the middle, in pixels at raster width 64.
constexpr int ENTRY_XOFF = 16;
// Half the horizontal offset, matching the 2:1 slant of straight ways in pixel_step().
constexpr int ENTRY_YOFF = 8;

/// Where the overtaking lane lies in right-hand traffic, in the order of the vehicle images.
constexpr std::array<koord, 8> RIGHT_HAND_LANE_OFFSETS{
    {{12, 6}, {-12, 6}, {0, 6}, {12, 0}, {-12, -6}, {12, -6}, {0, -6}, {-18, 0}}};

/// Somebody who is overtaken makes room by this fraction of the lane offset.
constexpr int GIVE_WAY_DIVISOR = 5;

// Holds the offsets for the current driving side; right-hand traffic applies until
// set_driving_side_offsets() is called.
std::array<koord, 8> overtaking_lane_offsets = RIGHT_HAND_LANE_OFFSETS;

// 255 * 512 is 130560, so a multiplier of 724 gives 180 steps and 1024 gives 127. Values below 512
// would not fit the byte and are capped at 255; zero is treated as 1.
constexpr uint8_t diagonal_steps_for(uint16_t multiplier) {
    return static_cast<uint8_t>(std::min(DIAGONAL_STEPS_DIVIDEND / std::max<int>(multiplier, 1), UINT8_MAX));
}

/// Screen pixels for a sixteenth of a tile.
constexpr koord pixel_step(ribi_t direction) {
    // Straight headings change both coordinates and diagonals exactly one. Other methods here tell
    // the two kinds apart by testing dx and dy for zero, so new values must keep this rule.
    switch (direction) {
    case RIBI_NORTH:
        return {2, -1};
    case RIBI_SOUTH:
        return {-2, 1};
    case RIBI_WEST:
        return {-2, -1};
    case RIBI_EAST:
        return {2, 1};
    case RIBI_SOUTH_EAST:
        return {0, 2};
    case RIBI_NORTH_WEST:
        return {0, -2};
    case RIBI_NORTH_EAST:
        return {4, 0};
    default:
        return {-4, 0};
    }
}

// Accepts a null ground, which lets the callers pass on the result of a lookup unchecked.
crossing_t* crossing_on(const grund_t* ground) {
    return ground && ground->is_crossing() ? ground->find<crossing_t>() : nullptr;
}

} // namespace

uint16_t vehikel_basis_t::diagonal_length = einstellungen_t::DEFAULT_DIAGONAL_MULTIPLIER;
uint8_t vehikel_basis_t::diagonal_steps = diagonal_steps_for(einstellungen_t::DEFAULT_DIAGONAL_MULTIPLIER);
uint8_t vehikel_basis_t::saved_diagonal_steps = diagonal_steps_for(einstellungen_t::DEFAULT_DIAGONAL_MULTIPLIER);

void vehikel_basis_t::set_diagonal_length(uint16_t multiplier, uint16_t old_multiplier) {
    diagonal_length = std::max<uint16_t>(multiplier, 1);
    diagonal_steps = diagonal_steps_for(multiplier);
    // Steps stored under another multiplier refer to another tile length, so that length is kept
    // apart from the current one.
    saved_diagonal_steps = diagonal_steps_for(old_multiplier);
}

void vehikel_basis_t::set_driving_side_offsets() {
    const int side = umgebung_t::drive_left ? -1 : 1;
    // Starts from the constant table and not from the current offsets, so repeated calls do not
    // flip the side back.
    std::ranges::transform(RIGHT_HAND_LANE_OFFSETS, overtaking_lane_offsets.begin(),
                           [side](koord offset) { return offset * side; });
}

vehikel_basis_t::vehikel_basis_t(karte_t* welt) : vehikel_basis_t(welt, koord3d::invalid) {}

vehikel_basis_t::vehikel_basis_t(karte_t* welt, koord3d pos) : ding_t(welt, pos), next_pos(pos) {
    set_flag(IS_VEHICLE);
}

ribi_t vehikel_basis_t::direction_between(koord from, koord to) {
    // Two equal squares have no direction between them. A fixed diagonal gives the callers a
    // heading they can still use.
    return from == to ? RIBI_SOUTH_WEST : ribi_between(from, to);
}

// Besides returning the heading, this overwrites the pixel step and steps_per_tile. A caller that
// wants a special tile length must set it afterwards.
ribi_t vehikel_basis_t::calc_richtung(koord from, koord to) {
    const ribi_t heading = direction_between(from, to);
    set_pixel_step(heading);
    steps_per_tile = ribi_is_single(heading) ? STRAIGHT_TILE_STEPS : diagonal_steps;
    return heading;
}

void vehikel_basis_t::set_pixel_step(ribi_t heading) {
    const koord step = pixel_step(heading);
    dx = static_cast<int8_t>(step.x);
    dy = static_cast<int8_t>(step.y);
}

uint32_t vehikel_basis_t::do_drive(uint32_t distance) {
    const int wanted = static_cast<int>(distance >> DISTANCE_SHIFT);
    // Distances shorter than a step are reported as not driven, so the caller can carry them over.
    if (wanted == 0) {
        return 0;
    }
    if (!has_flag(DIRTY)) {
        // The image is marked while the object is still at its old place, before the steps change.
        mark_image_dirty(image);
        set_flag(DIRTY);
    }

    int driven = wanted;
    // Reaching steps_per_tile exactly still belongs to this tile; the hop comes with the step
    // after it.
    if (steps + wanted <= steps_per_tile) {
        steps = static_cast<uint8_t>(steps + wanted);
    } else {
        driven = drive_across_tiles(wanted);
    }
    if (recalc_height) {
        height_offset = calc_height();
    }
    return static_cast<uint32_t>(driven) << DISTANCE_SHIFT;
}

// Returns the steps really driven. With 255 steps per tile, 250 done and 10 wanted, the target is
// 260: a hop leaves 4 on the new tile and `used` at 6, together 10. If the hop is refused, the
// object stops at 255 and the result is 5.
int vehikel_basis_t::drive_across_tiles(int wanted) {
    int target = steps + wanted;
    int used = -steps;
    koord previous = koord::invalid;
    while (target > steps_per_tile && hop_allowed()) {
        // The length of the old tile must be taken off before hop_tile(), which may set a
        // different length for the new one.
        target -= steps_per_tile + 1;
        used += steps_per_tile + 1;
        previous = get_pos().get_2d();
        hop_tile();
        recalc_height = true;
    }
    // An object that turns round has no tile to cross: it stands at the far end of one, facing back.
    if (steps_per_tile == 0) {
        steps_per_tile = STRAIGHT_TILE_STEPS;
        target = STRAIGHT_TILE_STEPS;
        // Cancels the full tile that the return statement adds through `steps`, so turning round
        // does not count as distance.
        used -= STRAIGHT_TILE_STEPS;
    }
    steps = static_cast<uint8_t>(std::min<int>(target, steps_per_tile));
    // Without a hop the object is still on the same tile, and its entry offsets must stay as they
    // are.
    if (previous.is_valid()) {
        set_entry_offsets();
        correct_diagonal_entry(previous);
    }
    return std::max(0, steps + used);
}

void vehikel_basis_t::set_entry_offsets() {
    set_xoff(dx >= 0 ? -ENTRY_XOFF : ENTRY_XOFF);
    set_yoff(dy >= 0 ? -ENTRY_YOFF : ENTRY_YOFF);
}

// Corrects the one offset that set_entry_offsets() cannot derive from a zero step. Heading (0, 2)
// from a square with the same x enters at xoff 16, from a neighbouring column at -16.
void vehikel_basis_t::correct_diagonal_entry(koord previous) {
    // A diagonal can be entered by either of two edges.
    if (dx == 0) {
        set_xoff((previous.x == get_pos().x) == (dy > 0) ? ENTRY_XOFF : -ENTRY_XOFF);
    } else if (dy == 0) {
        set_yoff((previous.y == get_pos().y) == (dx > 0) ? -ENTRY_YOFF : ENTRY_YOFF);
    }
}

int8_t vehikel_basis_t::calc_height() {
    const grund_t* ground = welt->ground_at(get_pos());
    // On flat ground the height cannot change before the next tile, so the flag goes off here;
    // drive_across_tiles() sets it again after a hop.
    recalc_height = ground && (ground->is_tunnel_mouth() || ground->get_way_slope() != SLOPE_FLAT);
    if (!recalc_height) {
        return static_cast<int8_t>(ground ? -ground->get_way_yoff() : 0);
    }
    if (ground->is_tunnel_mouth()) {
        hide_inside_tunnel(*ground);
        return 0;
    }

    const ribi_t uphill = ribi_slope_table[ground->get_way_slope()];
    // Negative values lift the object on the screen. The height is blended from entry to exit by
    // the steps done: driving uphill starts at 0 and ends near -HEIGHT_STEP_OFFSET, downhill the
    // other way round.
    const int at_entry = ribi_backward[direction] & uphill ? -HEIGHT_STEP_OFFSET : 0;
    const int at_exit = direction & uphill ? -HEIGHT_STEP_OFFSET : 0;
    const int height = (at_entry * (STEPS_PER_TILE - steps) + at_exit * steps) >> 8;
    // Off the slope's axis the blend is halved and lowered by half a height step. Driving straight
    // across a slope thus stays at half height, and a diagonal runs between half and full height.
    const bool along_slope = ribi_doubled[uphill] == ribi_doubled[direction];
    return static_cast<int8_t>(along_slope ? height : (height >> 1) - HEIGHT_STEP_OFFSET / 2);
}

void vehikel_basis_t::hide_inside_tunnel(const grund_t& mouth) {
    using enum grund_t::underground_mode_t;
    const bool is_covered = grund_t::underground_mode == NORMAL ||
                            (grund_t::underground_mode == SLICED && mouth.get_height() < grund_t::underground_level);
    if (!is_covered) {
        return;
    }
    // The covered part is the second half of the tile when driving in and the first half when
    // driving out. In the other half calc_bild() brings back an image that was hidden before.
    const bool drives_in = (direction & ribi_slope_table[mouth.get_slope()]) != 0;
    const bool in_first_half = steps < steps_per_tile / 2;
    if (drives_in != in_first_half) {
        image = NO_IMAGE;
    } else {
        calc_bild();
    }
}

void vehikel_basis_t::pixel_offset(int& x, int& y) const {
    constexpr int FRACTION_BITS = 10;
    const int raster = display_get_raster_width();
    int progress = steps * raster;
    if (dx != 0 && dy != 0) {
        // Whole pixel steps keep the object from wobbling along a straight way.
        progress = progress >> FRACTION_BITS << FRACTION_BITS;
    } else {
        // At raster width 64 and a diagonal length of 724, step 100 gives 6400 * 724 / 1024 =
        // 4525, which is 17 pixels for a dx of 4.
        progress = progress * diagonal_length >> FRACTION_BITS;
    }
    x += dx * progress >> FRACTION_BITS;
    y += (dy * progress >> FRACTION_BITS) + height_offset * raster / 64;
}

void vehikel_basis_t::add_lane_offset(const overtaker_t& overtaker, int& x, int& y) const {
    if (!overtaker.is_overtaking() && !overtaker.is_overtaken()) {
        return;
    }
    const koord lane = overtaking_lane_offsets[ribi_to_dir[direction]];
    const int raster = display_get_raster_width();
    // The negative divisor moves an overtaken object the opposite way: a scaled offset of (12, 6)
    // becomes (-2, -1) for it, while the overtaker gets it in full.
    const int divisor = overtaker.is_overtaking() ? 1 : -GIVE_WAY_DIVISOR;
    x += scale_to_raster(lane.x, raster) / divisor;
    y += scale_to_raster(lane.y, raster) / divisor;
}

void vehikel_basis_t::rdwr_steps(loadsave_t& file) {
    // Older files hold the pixel step in place of the step counters; derive_steps_from_offsets()
    // can rebuild the counters from it and the offsets.
    if (file.get_version() < save_version(0, 99, 18)) {
        file.rdwr_i8(dx);
        file.rdwr_i8(dy);
    } else {
        file.rdwr_i8(steps);
        file.rdwr_i8(steps_per_tile);
    }
}

// Counts how many more pixel steps fit inside the tile, moves the offsets back to the start of the
// tile and converts the rest into steps. From the middle with a pixel step of (2, 1), 4n < 32
// holds up to n = 7, so the start lies 9 passes back at (-18, -9).
void vehikel_basis_t::derive_steps_from_offsets() {
    constexpr int PASSES_PER_TILE = 16;
    constexpr int TILE_RADIUS = 32;
    const auto is_inside_tile = [](int x, int y) {
        return std::abs(2 * y + x) < TILE_RADIUS && std::abs(2 * y - x) < TILE_RADIUS;
    };

    const int x = get_xoff();
    // The height is taken out first, because the test for the tile's edges works on flat ground.
    const int y = get_yoff() - height_offset;
    int passes_left = 0;
    // The upper limit also ends the loop when dx and dy are both zero and the object would never
    // leave the tile.
    while (passes_left < PASSES_PER_TILE && is_inside_tile(x + dx * (passes_left + 1), y + dy * (passes_left + 1))) {
        ++passes_left;
    }
    set_xoff(x - dx * (PASSES_PER_TILE - passes_left));
    set_yoff(y - dy * (PASSES_PER_TILE - passes_left));

    const bool is_straight = dx != 0 && dy != 0;
    steps_per_tile = is_straight ? STRAIGHT_TILE_STEPS : diagonal_steps;
    const int steps_left =
        is_straight ? passes_left * STEPS_PER_LENGTH_UNIT : passes_left * diagonal_steps / (PASSES_PER_TILE / 2);
    // More steps left than the tile has would go negative and wrap round in the byte.
    steps = static_cast<uint8_t>(std::max(0, steps_per_tile - steps_left));
}

void vehikel_basis_t::betrete_feld() {
    grund_t* ground = welt->ground_at(get_pos());
    if (!ground) {
        dbg->error("vehikel_basis_t::betrete_feld()", "'%s' new position (%i,%i,%i)!", get_name(), get_pos().x,
                   get_pos().y, get_pos().z);
        // Falls back to the surface of the same square and adopts its position, so that a later
        // verlasse_feld() looks on the right ground.
        ground = welt->top_ground_at(get_pos().get_2d());
        if (ground) {
            set_pos(ground->get_pos());
        }
    }
    // The flag follows the result of the insertion, so an object that no ground accepted is not
    // searched for when it leaves.
    if (ground && ground->add_object(this)) {
        clear_flag(NOT_ON_MAP);
    } else {
        set_flag(NOT_ON_MAP);
    }
}

void vehikel_basis_t::verlasse_feld() {
    grund_t* ground = welt->ground_at(get_pos());
    if (ground && ground->is_crossing()) {
        // Relies on next_pos still naming the tile ahead, so callers must leave the tile before
        // they advance it.
        release_crossing_behind(*ground);
    }
    if (!has_flag(NOT_ON_MAP) && !(ground && ground->remove_object(this))) {
        remove_from_wrong_ground();
    }
    set_flag(NOT_ON_MAP);
}

void vehikel_basis_t::release_crossing_behind(const grund_t& ground) const {
    // Several crossings in a row share one logic, which must stay closed until the last of them is left.
    const grund_t* next = welt->ground_at(next_pos);
    const crossing_t* here = crossing_on(&ground);
    // When next_pos is the object's own tile, there is no crossing ahead and the current one is
    // released.
    const crossing_t* ahead = next != &ground ? crossing_on(next) : nullptr;
    if (!here || !ahead || ahead->get_logic() != here->get_logic()) {
        release_crossing(&ground);
    }
}

void vehikel_basis_t::enter_crossing(const grund_t* ground) const {
    if (crossing_t* crossing = crossing_on(ground)) {
        crossing->add_to_crossing(this);
    }
}

void vehikel_basis_t::release_crossing(const grund_t* ground) const {
    if (crossing_t* crossing = crossing_on(ground)) {
        crossing->release_crossing(this);
    }
}

bool vehikel_basis_t::request_crossing(const grund_t* ground) const {
    crossing_t* crossing = crossing_on(ground);
    // A ground without a crossing has nothing to wait for, so the answer is true.
    return !crossing || crossing->request_crossing(this);
}

// Last resort when the expected ground does not hold the object, which must not stay in any object
// list. It searches the other grounds of the square or, if the position lies on no square, the
// whole map.
void vehikel_basis_t::remove_from_wrong_ground() {
    constexpr const char* WHO = "vehikel_basis_t::verlasse_feld()";
    const int type = to_underlying(get_typ());
    const auto remove_from_square = [&](koord pos) {
        grund_t* holder = welt->tile_at(pos)->get_ground_of_object(this);
        if (holder) {
            holder->remove_object(this);
            dbg->warning(WHO, "removed vehicle typ %i (%p) from %d %d", type, static_cast<void*>(this), pos.x, pos.y);
        }
        return holder != nullptr;
    };

    const koord pos = get_pos().get_2d();
    dbg->error(WHO, "'typ %i' %p could not be removed from %d %d", type, static_cast<void*>(this), pos.x, pos.y);
    if (welt->tile_at(pos)) {
        remove_from_square(pos);
        return;
    }
    bool found = false;
    for (int y = 0; y < welt->get_height(); ++y) {
        for (int x = 0; x < welt->get_width(); ++x) {
            // The scan goes on after a find, so an object listed on several squares is taken off
            // them all.
            found |= remove_from_square({x, y});
        }
    }
    if (!found) {
        dbg->error(WHO, "'%s' %p was not found on any map sqaure!", get_name(), static_cast<void*>(this));
    }
}

void vehikel_basis_t::rotate90() {
    koord3d pos = get_pos();
    pos.rotate90(welt->get_max_y());
    set_pos(pos);
    next_pos.rotate90(welt->get_max_y());
    direction = ribi_rotate90(direction);

    const int old_dx = dx;
    // Turns the pixel step with the map while keeping the 2:1 slant: (2, 1) becomes (-2, 1), and
    // the diagonal (0, 2) becomes (-4, 0). The old dx is saved because dy needs it after dx is
    // overwritten; the offsets below follow the same pattern.
    dx = static_cast<int8_t>(-2 * dy);
    dy = static_cast<int8_t>(old_dx / 2);
    const int old_xoff = get_xoff();
    set_xoff(-2 * get_yoff());
    set_yoff(old_xoff / 2);
}
