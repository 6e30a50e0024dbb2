/*
 * Gives signs and traffic lights their pictures and ties them to the way they stand on. Direction
 * and state select up to two images: `image` is the back one, and `front_image` is painted
 * separately by draw_after. For a placed or loaded sign, laden_abschliessen calls set_dir, which
 * updates the way and then has calc_bild choose the images. Traffic lights also join the sync
 * list, where sync_step derives direction and state from the game clock. The destructor reopens
 * the way.
 */
#include "map/dings/roadsign.h"

#include <array>
#include <utility>

#include "besch/roadsign_besch.h"
#include "display/krvgraph16.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/utils/text_buffer.h"
#include "map/dings/buildable_registry.h"
#include "transport/speed.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

namespace {

/// The images of one state, by the direction they face. Traffic lights have four more that show two lights at once.
enum sign_image_t {
    FACING_NORTH,
    FACING_SOUTH,
    FACING_WEST,
    FACING_EAST,
    // Four, so state 1 begins at image 4. The double lights start at the same number because they
    // follow the single ones.
    IMAGES_PER_STATE,
    LIGHTS_SOUTH_EAST = IMAGES_PER_STATE,
    LIGHTS_NORTH_WEST,
    LEFT_LIGHTS_NORTH_EAST,
    LEFT_LIGHTS_SOUTH_WEST,
    // Eight, so the first phase of a traffic light uses images 0 to 7 and the second 8 to 15.
    IMAGES_PER_PHASE,
};

/// A traffic light keeps its phase for 2 to this power ticks.
constexpr int PHASE_SHIFT = 15;

buildable_registry_tpl<roadsign_besch_t> registry;

/// The pak draws road signs for right-hand traffic; this moves them across the road.
void shift_for_left_hand_traffic(const roadsign_besch_t& besch) {
    constexpr koord LIGHT_SHIFT(24, 16);
    constexpr koord SIGN_SHIFT(30, 14);
    // Indexed by the facing values above, so both orders must agree. A sign facing south moves by
    // (30, 14) before scaling, one facing north by (-30, -14).
    constexpr std::array<koord, IMAGES_PER_STATE> SIDES{{{-1, -1}, {1, 1}, {-1, 1}, {1, -1}}};

    const bool is_light = besch.is_traffic_light();
    // Choose signs keep the place the pak gave them.
    if (!is_light && besch.is_choose()) {
        return;
    }
    const koord shift = is_light ? LIGHT_SHIFT : SIGN_SHIFT;
    const int dx = scale_to_raster(shift.x, display_get_base_raster_width());
    const int dy = scale_to_raster(shift.y, display_get_base_raster_width());
    // Only the single images move. The double lights need no shift, since left-hand traffic has a
    // pair of its own, chosen in calc_traffic_light_images.
    for (int phase = 0; phase < (is_light ? 2 : 1); ++phase) {
        for (int facing = 0; facing < IMAGES_PER_STATE; ++facing) {
            if (const image_id_t image = besch.get_image_nr(phase * IMAGES_PER_PHASE + facing); image != NO_IMAGE) {
                display_set_base_image_offset(image, SIDES[facing].x * dx, SIDES[facing].y * dy);
            }
        }
    }
}

} // namespace

bool roadsign_t::register_besch(roadsign_besch_t* besch) {
    registry.add(besch, TOOL_ROADSIGN, "roadsign_t::register_besch()");
    // The driving side is read at registration, so it must be set before the descriptions arrive.
    // Changing it later would select other double lights without moving the single images.
    if (besch->get_waytype() == waytype_t::ROAD && umgebung_t::drive_left) {
        shift_for_left_hand_traffic(*besch);
    }
    return true;
}

const roadsign_besch_t* roadsign_t::find_besch(const char* name) {
    return registry.find(name);
}

const roadsign_besch_t* roadsign_t::find_besch(uint8_t flags, waytype_t waytype) {
    // The flags must match as a whole: a description with one flag more than asked for is passed
    // over.
    return registry.find_if(
        [&](const roadsign_besch_t& besch) { return besch.get_flags() == flags && besch.get_waytype() == waytype; });
}

const roadsign_besch_t* roadsign_t::get_default_signal() {
    const roadsign_besch_t* last = nullptr;
    for (const roadsign_besch_t* besch : registry.get_in_pak_order()) {
        // Comparing for equality shuts out pre-signals, choose signals and other variants. The
        // loop runs on after a match, so the last plain signal in pak order wins.
        if (besch->get_waytype() == waytype_t::TRACK && besch->get_flags() == roadsign_besch_t::SIGNAL) {
            last = besch;
        }
    }
    return last;
}

void roadsign_t::fill_menu(const karte_t* welt, tool_palette_t& palette, waytype_t waytype) {
    registry.fill_menu(palette, waytype, welt->get_timeline_month(), [](const roadsign_besch_t& besch) {
        constexpr int CHOOSE_SIGNS_LAST = 120;
        // The signal bit is dropped, so a plain signal gets 0, just like a sign without flags.
        // Choose signs get 120 on top of their remaining flags.
        return (besch.is_choose() ? CHOOSE_SIGNS_LAST : 0) + (besch.get_flags() & ~roadsign_besch_t::SIGNAL);
    });
}

roadsign_t::roadsign_t(karte_t* welt, spieler_t* owner, koord3d pos, ribi_t dir, const roadsign_besch_t* besch)
    : ding_t(welt, pos), besch(besch), dir(dir), automatic(besch->is_traffic_light()) {
    set_owner(owner);
}

roadsign_t::roadsign_t(karte_t* welt, loadsave_t& file) : ding_t(welt) {
    roadsign_t::rdwr(file);
    // The description is known only after rdwr, so this can't move to the initialiser list.
    // Without a description the sign counts as no traffic light.
    automatic = besch && besch->is_traffic_light();
}

roadsign_t::~roadsign_t() {
    // get_way needs the description, and a sign without a ground has no way to reopen.
    if (!besch || !get_ground()) {
        return;
    }
    mark_image_dirty(image);
    mark_image_dirty(front_image, front_yoffset);
    // The sign must be off the ground before the way updates its flags, or it would still be there
    // to be counted.
    leave_ground();
    if (weg_t* way = get_way()) {
        way->set_ribi_maske(RIBI_NONE);
        way->update_sign_flags();
    } else {
        dbg->error("roadsign_t::~roadsign_t()", "roadsign_t %p was deleted but ground was not a road!",
                   static_cast<void*>(this));
    }
}

weg_t* roadsign_t::get_way() const {
    const grund_t* ground = get_ground();
    // Null when the sign has no ground, or when the ground has no way of the matching type.
    return ground ? ground->get_way(waytype_on_map(besch->get_waytype())) : nullptr;
}

void roadsign_t::set_dir(ribi_t new_dir) {
    dir = new_dir;
    if (weg_t* way = get_way()) {
        way->update_sign_flags();
        if (besch->sets_direction_mask()) {
            // Only a single direction restricts the way. Turning a one-way sign from north to
            // north-south therefore clears the mask again.
            way->set_ribi_maske(ribi_is_single(dir) ? dir : RIBI_NONE);
        }
    }
    // The old images and the old front offset must be marked before calc_bild replaces them, or
    // their remains could stay on the screen.
    mark_image_dirty(image);
    mark_image_dirty(front_image, front_yoffset);
    // calc_traffic_light_images leaves a slot alone when the road has neither of its arms, so
    // stale images have to go first.
    image = front_image = NO_IMAGE;
    calc_bild();
}

// The phase comes from the clock and not from the elapsed time, so lights can't drift apart. On an
// unturned map, ticks 0 to 32767 give phase 0, open north-south, and ticks 32768 to 65535 give
// phase 1, open east-west.
bool roadsign_t::sync_step(uint32_t /*delta_ms*/) {
    // All lights switch together, and a turn of the map exchanges the phases along with the directions.
    const uint8_t phase = ((welt->get_ticks() >> PHASE_SHIFT) + welt->get_settings().map_turns) & 1;
    const ribi_t open = phase == 0 ? RIBI_NORTH_SOUTH : RIBI_EAST_WEST;
    // The direction is compared too, because set_dir can change it without touching the state.
    if (phase != state || open != dir) {
        state = phase;
        dir = open;
        calc_bild();
    }
    return true;
}

void roadsign_t::calc_bild() {
    set_flag(DIRTY);
    front_yoffset = 0;
    const grund_t* ground = get_ground();
    if (!ground) {
        return;
    }

    // Signs with more than four images stand at the other end of a north-south slope in right-hand traffic.
    const bool is_mirrored = besch->get_image_count() > IMAGES_PER_STATE && !umgebung_t::drive_left;
    const slope_t slope = ground->get_way_slope();
    // On a north slope in right-hand traffic, a sign with eight images has its back at the high
    // end, while one with four images has it at the low end.
    calc_offsets(*ground, slope == SLOPE_WEST || slope == (is_mirrored ? SLOPE_NORTH : SLOPE_SOUTH));

    if (automatic) {
        calc_traffic_light_images(*ground);
        return;
    }
    calc_facing_images(dir, state * IMAGES_PER_STATE);
    if (besch->is_only_back_image() && front_image != NO_IMAGE) {
        // The front image moves to the back slot, replacing what was there, so draw_after has
        // nothing to paint.
        image = std::exchange(front_image, NO_IMAGE);
    }
}

void roadsign_t::calc_offsets(const grund_t& ground, bool back_is_high) {
    if (ground.get_way_slope() == SLOPE_FLAT) {
        set_yoff(-ground.get_way_yoff());
        front_yoffset = 0;
    } else {
        // draw_after adds both offsets. With the back high, the back image rises by one step and
        // the front one ends at 0; otherwise the back stays at 0 and the front rises.
        set_yoff(back_is_high ? -HEIGHT_STEP_OFFSET : 0);
        front_yoffset = back_is_high ? HEIGHT_STEP_OFFSET : -HEIGHT_STEP_OFFSET;
    }
}

// Two slots serve four directions. East belongs in front and west at the back, while north and
// south take whichever slot their partner leaves free. North with south puts north in front and
// south behind; north with east puts north behind. The order of the tests matters, as each looks
// at the slots filled before it. With three or four directions, later ones overwrite earlier ones.
void roadsign_t::calc_facing_images(ribi_t directions, int first) {
    image = front_image = NO_IMAGE;
    if (directions & RIBI_EAST) {
        front_image = besch->get_image_nr(first + FACING_EAST);
    }
    if (directions & RIBI_NORTH) {
        (front_image == NO_IMAGE ? front_image : image) = besch->get_image_nr(first + FACING_NORTH);
    }
    if (directions & RIBI_WEST) {
        image = besch->get_image_nr(first + FACING_WEST);
    }
    if (directions & RIBI_SOUTH) {
        (image == NO_IMAGE ? image : front_image) = besch->get_image_nr(first + FACING_SOUTH);
    }
}

void roadsign_t::calc_traffic_light_images(const grund_t& ground) {
    // Unmasked, so an arm still gets its light when a sign has closed it in one direction.
    const ribi_t road = ground.get_way_ribi_unmasked(waytype_t::ROAD);
    // The second set of images belongs to the phase that opens north-south.
    const int first = dir & RIBI_NORTH ? IMAGES_PER_PHASE : 0;

    // One image shows the lights of two arms of the junction, or of whichever of them the road has.
    struct arm_t {
        ribi_t direction;
        sign_image_t alone;
    };
    // Take a junction with arms north, south and east, right-hand traffic and east-west open, so
    // `first` is 0. South and east are both there, so the front slot shows image 4. Of north and
    // west only north exists, so the back slot shows image 1.
    const auto show = [&](image_id_t& slot, arm_t a, arm_t b, sign_image_t both) {
        if (road & (a.direction | b.direction)) {
            const sign_image_t index = !(road & b.direction) ? a.alone : !(road & a.direction) ? b.alone : both;
            slot = besch->get_image_nr(first + index);
        }
    };
    // A lone arm uses the image facing the opposite way: the light for the north arm faces south.
    constexpr arm_t NORTH{RIBI_NORTH, FACING_SOUTH};
    constexpr arm_t SOUTH{RIBI_SOUTH, FACING_NORTH};
    constexpr arm_t EAST{RIBI_EAST, FACING_WEST};
    constexpr arm_t WEST{RIBI_WEST, FACING_EAST};
    if (umgebung_t::drive_left) {
        show(front_image, NORTH, EAST, LEFT_LIGHTS_NORTH_EAST);
        show(image, SOUTH, WEST, LEFT_LIGHTS_SOUTH_WEST);
    } else {
        show(front_image, SOUTH, EAST, LIGHTS_SOUTH_EAST);
        show(image, NORTH, WEST, LIGHTS_NORTH_WEST);
    }
}

void roadsign_t::draw_after(int xpos, int ypos, bool /*is_global*/) const {
    if (front_image != NO_IMAGE) {
        const int raster = display_get_raster_width();
        // The back image sits at the y offset alone; the front one needs its own offset added,
        // scaled to the current zoom.
        draw_image(front_image, xpos + scale_to_raster(get_xoff(), raster),
                   ypos + scale_to_raster(get_yoff() + front_yoffset, raster));
    }
}

void roadsign_t::rotate90() {
    ding_t::rotate90();
    if (automatic) {
        // State 0 with north-south becomes state 1 with east-west, which is what sync_step works
        // out once the turn is counted.
        state = state == 0 ? 1 : 0;
    }
    // The images follow once the whole map has turned; until then the ground at the new position is another one.
    dir = ribi_rotate90(dir);
}

void roadsign_t::cleanup(spieler_t* player) {
    charge(player, -money_t{besch->get_price()});
}

void roadsign_t::laden_abschliessen() {
    if (get_way()) {
        // Setting the direction it already has looks idle, but it updates the way's flags and mask
        // and chooses the first images.
        set_dir(dir);
    } else {
        dbg->error("roadsign_t::laden_abschliessen", "roadsing: way/ground missing at %i,%i => ignore", get_pos().x,
                   get_pos().y);
    }
    // Other signs don't change with time and stay out of the sync list.
    if (automatic) {
        welt->register_sync_object(this);
    }
}

void roadsign_t::info_text(text_buffer_t& buf) const {
    buf.printf("%s\n", translator::translate("Roadsign"));
    if (besch->is_one_way()) {
        buf.append(translator::translate("\nsingle way"));
    }
    if (besch->get_min_speed() != 0) {
        buf.append(translator::translate("\nminimum speed:"));
        buf.append(speed_to_kmh(besch->get_min_speed()));
    }
    buf.printf("%s%d\n", translator::translate("\ndirection:"), dir);
}

void roadsign_t::rdwr(loadsave_t& file) {
    xml_tag_t tag(file, "roadsign_t");
    ding_t::rdwr(file);
    uint8_t spare = 0;
    file.rdwr_i8(spare);
    file.rdwr_i8(state);
    file.rdwr_i8(dir);
    // Drops stray bits, which also keeps the table lookup below within range.
    dir &= RIBI_ALL;
    // Older games stored where a sign stands instead of where it faces.
    if (file.get_version() < save_version(0, 89, 0)) {
        dir = ribi_backward[dir];
    }

    std::string name = besch ? besch->get_name() : "";
    file.rdwr_str(name, SAVED_NAME_SIZE);
    if (file.is_loading()) {
        // Comes after the base class has read the position, which the warnings print.
        load_besch(name.c_str());
    }
}

void roadsign_t::load_besch(const char* name) {
    besch = registry.find(name);
    if (besch) {
        return;
    }
    const koord3d at = get_pos();
    // An exact name goes first, then the registry's successor for it. If both fail the description
    // stays null, and signal_t falls back to the default signal.
    besch = registry.find_successor(name);
    if (besch) {
        dbg->warning("roadsign_t::rwdr", "roadsign/signal %s at %d,%d rpleaced by %s", name, at.x, at.y,
                     besch->get_name());
    } else {
        dbg->warning("roadsign_t::rwdr", "description %s for roadsign/signal at %d,%d not found! (may be ignored)",
                     name, at.x, at.y);
    }
}
