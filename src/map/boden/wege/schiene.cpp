/*
 * Lets one convoy at a time hold a piece of track, and loads the railways and runways built on
 * that. A reservation is a convoy handle: reserve sets it and may turn a junction's switch image,
 * unreserve clears it for the holder only, and the outline colour and info text read it. On
 * loading, rdwr_track reads the shared record; rdwr_special_track then looks for a description of
 * the way's own waytype if a foreign one came in. Runways read the way record and search for a
 * description themselves.
 */
#include "map/boden/wege/schiene.h"

#include "besch/weg_besch.h"
#include "construction/bauer/wegbauer.h"
#include "display/colors.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "foundation/utils/text_buffer.h"
#include "transport/krvconvoi.h"

bool schiene_t::reserve(convoihandle_t convoy, ribi_t direction) {
    // The holder may reserve again, for instance to set the switch for another direction.
    if (!can_reserve(convoy)) {
        return false;
    }
    reserved = convoy;

    constexpr int IMAGES_WITHOUT_SWITCHES = 16;
    const ribi_t directions = get_ribi_unmasked();
    // Only a visible junction taken in a curve, with more than 16 images in its description, shows
    // a switch. Otherwise the image stays as it is, and the reservation still holds.
    if (ribi_is_junction(directions) && ribi_is_curve(direction) && get_image() != NO_IMAGE &&
        get_besch()->get_image_count() > IMAGES_WITHOUT_SWITCHES) {
        const uint8_t state = direction == RIBI_NORTH_EAST || direction == RIBI_SOUTH_WEST ? 1 : 0;
        set_image(get_besch()->get_switch_image_nr(directions, is_snow(), state));
        mark_image_dirty(get_image());
    }
    if (show_reservations) {
        set_flag(DIRTY);
    }
    return true;
}

bool schiene_t::unreserve(convoihandle_t convoy) {
    // Free track answers false even to an unbound handle, which is what unreserve() without an
    // argument then passes.
    if (!is_reserved() || reserved != convoy) {
        return false;
    }
    reserved = convoihandle_t();
    if (show_reservations) {
        set_flag(DIRTY);
    }
    return true;
}

void schiene_t::cleanup(spieler_t* /*player*/) {
    if (is_reserved()) {
        // The convoy must not find its way over this track again.
        set_ribi(RIBI_NONE);
        reserved->request_new_route();
    }
}

uint16_t schiene_t::get_outline_colour() const {
    return show_reservations && is_reserved() ? BLEND_75 | BLEND_OUTLINE | COLOR_RED : 0;
}

void schiene_t::info_text(text_buffer_t& buf) const {
    weg_t::info_text(buf);
    if (is_reserved()) {
        buf.append(translator::translate("\nis reserved by:"));
        buf.append(reserved->get_name());
    }
}

void schiene_t::rdwr(loadsave_t& file) {
    rdwr_track(file);
}

uint16_t schiene_t::rdwr_track(loadsave_t& file) {
    xml_tag_t tag(file, "schiene_t");
    weg_t::rdwr(file);
    // Taken before rdwr_besch, which turns a saved 0 into the description's top speed.
    const uint16_t saved_speed = get_max_speed();
    if (file.get_version() < save_version(0, 99, 8)) {
        file.skip_i32(); // the number of its block
    }
    if (file.get_version() < save_version(0, 89, 0)) {
        uint8_t electrified = is_electrified();
        file.rdwr_i8(electrified);
        set_electrified(electrified != 0);
    }
    rdwr_besch(file, waytype_t::TRACK, "schiene_t::rdwr()", "rail");
    return saved_speed;
}

void schiene_t::rdwr_special_track(loadsave_t& file, const char* who, const char* kind) {
    constexpr uint16_t USUAL_SPEED = 120;
    const uint16_t saved_speed = rdwr_track(file);
    const weg_besch_t* loaded = get_besch();
    if (file.is_saving() || (loaded && loaded->get_waytype() == get_waytype())) {
        return;
    }
    const bool is_elevated = loaded && loaded->get_system_type() == system_type_t::ELEVATED;
    const system_type_t system = is_elevated ? system_type_t::ELEVATED : system_type_t::NORMAL;
    const uint16_t speed = saved_speed > 0 ? saved_speed : USUAL_SPEED;
    // A pak set without this waytype leaves the way its foreign description, so that it can be seen and removed.
    if (const weg_besch_t* own = wegbauer_t::find_way_desc(get_waytype(), speed, 0, system)) {
        dbg->warning(who, "Unknown way replaced by %s %s (old_max_speed %i)", kind, own->get_name(), saved_speed);
        // Undoes the limit that the foreign description may have set. restore_besch then keeps a
        // saved 80, while a saved 0 becomes the new description's top speed.
        set_max_speed(saved_speed);
        restore_besch(own);
    }
}

void runway_t::rdwr(loadsave_t& file) {
    xml_tag_t tag(file, "runway_t");
    weg_t::rdwr(file);
    const std::string name = rdwr_besch_name(file);
    if (file.is_saving()) {
        return;
    }

    const weg_besch_t* loaded = wegbauer_t::get_desc(name.c_str());
    if (!loaded) {
        constexpr uint16_t SLOW_TAXIWAY_SPEED = 20;
        constexpr uint16_t FASTEST_TAXIWAY_SPEED = 250;
        // The limit just read guides the search: 300 looks for a runway, 250 or less for a normal
        // way, and 0 counts as 20.
        const uint16_t speed = get_max_speed() > 0 ? get_max_speed() : SLOW_TAXIWAY_SPEED;
        const system_type_t system = speed > FASTEST_TAXIWAY_SPEED ? system_type_t::RUNWAY : system_type_t::NORMAL;
        loaded = wegbauer_t::find_way_desc(waytype_t::AIR, speed, 0, system);
        if (!loaded) {
            loaded = wegbauer_t::get_default_desc(waytype_t::AIR);
        }
        report_replacement("runway_t::rdwr()", "runway", name, loaded);
    }
    restore_besch(loaded);
}
