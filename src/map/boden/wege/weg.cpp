/*
 * Holds what all kinds of way share: directions, speed limit, flags, counts, image and a place in
 * one static list. The description drives much of it: set_besch takes the speed from it, calc_bild
 * picks an image from it, and maintenance is booked from it. Loading runs in stages: rdwr reads
 * the shared record, the subclass then finds the description, restore_besch puts the saved limit
 * back, and laden_abschliessen charges the owner. Speed, flags and image also depend on the
 * ground, so the methods that work them out stop early when there is none.
 */
#include "map/boden/wege/weg.h"

#include <utility>

#include "besch/bruecke_besch.h"
#include "besch/crossing_besch.h"
#include "besch/roadsign_besch.h"
#include "besch/tunnel_besch.h"
#include "besch/way_obj_besch.h"
#include "besch/weg_besch.h"
#include "construction/bauer/wegbauer.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "foundation/utils/text_buffer.h"
#include "map/boden/grund.h"
#include "map/boden/wege/diagonal.h"
#include "map/boden/wege/kanal.h"
#include "map/boden/wege/schiene.h"
#include "map/boden/wege/strasse.h"
#include "map/dings/bruecke.h"
#include "map/dings/crossing.h"
#include "map/dings/roadsign.h"
#include "map/dings/tunnel.h"
#include "map/dings/wayobj.h"

std::vector<weg_t*> weg_t::all_ways;

// The list index is taken before the way is appended, so it equals the position that push_back
// then fills. The destructor relies on this.
weg_t::weg_t(karte_t* welt, waytype_t waytype)
    : ding_t(welt), waytype(waytype), list_index(static_cast<uint32_t>(all_ways.size())) {
    set_flag(NOT_SAVED);
    all_ways.push_back(this);
    set_besch(wegbauer_t::get_default_desc(waytype));
}

weg_t::~weg_t() {
    // The last way fills the gap, so removal needs no search: deleting index 1 of 4 moves the way
    // at index 3 to 1. The moved way must learn its new index before the list shrinks. If this way
    // is itself the last, both assignments change nothing.
    all_ways[list_index] = all_ways.back();
    all_ways[list_index]->list_index = list_index;
    all_ways.pop_back();
    if (besch) {
        // Takes back what laden_abschliessen charged.
        change_owner_maintenance(-besch->get_maintenance());
    }
}

weg_t* weg_t::create_for_waytype(waytype_t waytype) {
    // Tram is folded into track here, so a tram way is a schiene_t and only its description tells
    // it apart.
    switch (waytype_on_map(waytype)) {
    case waytype_t::ROAD:
        return new strasse_t(welt);
    case waytype_t::TRACK:
        return new schiene_t(welt);
    case waytype_t::WATER:
        return new kanal_t(welt);
    case waytype_t::MONORAIL:
        return new monorail_t(welt);
    case waytype_t::MAGLEV:
        return new maglev_t(welt);
    case waytype_t::NARROWGAUGE:
        return new narrowgauge_t(welt);
    case waytype_t::AIR:
        return new runway_t(welt);
    default:
        assertion_failed("the waytype has a way class", __FILE__, __LINE__);
    }
}

const char* weg_t::waytype_to_string(waytype_t waytype) {
    switch (waytype) {
    case waytype_t::ROAD:
        return "road";
    case waytype_t::TRACK:
        return "track";
    case waytype_t::WATER:
        return "water";
    case waytype_t::MONORAIL:
        return "monorail_track";
    case waytype_t::MAGLEV:
        return "maglev_track";
    case waytype_t::TRAM:
        return "tram_track";
    case waytype_t::NARROWGAUGE:
        return "narrowgauge_track";
    case waytype_t::AIR:
        return "air";
    default:
        return "invalid waytype";
    }
}

void weg_t::set_besch(const weg_besch_t* new_besch) {
    besch = new_besch;
    // A null description leaves the speed limit as it was.
    if (besch) {
        set_max_speed(besch->get_topspeed());
        if (has_sidewalk() && besch->get_waytype() == waytype_t::ROAD) {
            limit_max_speed(TOWN_SPEED_LIMIT);
        }
    }
}

bool weg_t::is_tram() const {
    return besch && besch->get_system_type() == system_type_t::TRAM;
}

const char* weg_t::get_name() const {
    return besch ? besch->get_name() : ding_t::get_name();
}

void weg_t::limit_max_speed(uint32_t kmh) {
    set_max_speed(std::min<uint32_t>(max_speed, kmh));
}

void weg_t::reset_max_speed() {
    // The order matters. The description comes first, a tunnel or bridge then replaces its speed
    // even if that is higher, and wire and crossing can only lower the result. A way for 120 on a
    // bridge for 160 under a wire for 100 goes from 120 to 160 to 100.
    set_besch(besch);
    const grund_t* ground = get_ground();
    if (!ground) {
        return;
    }
    const infrastructure_besch_t* structure = nullptr;
    if (const tunnel_t* tunnel = ground->find<tunnel_t>()) {
        structure = tunnel->get_besch();
    } else if (const bruecke_t* bridge = ground->find<bruecke_t>()) {
        structure = bridge->get_besch();
    }
    if (structure) {
        set_max_speed(structure->get_topspeed());
    }
    if (const wayobj_t* wire = is_electrified() ? ground->get_wayobj(waytype) : nullptr) {
        limit_max_speed(wire->get_besch()->get_topspeed());
    }
    update_sign_flags();
}

void weg_t::update_sign_flags() {
    // Cleared before the ground is looked up, so a way on no ground ends with none of the three
    // flags.
    way_flags &= static_cast<uint8_t>(~(HAS_SIGN | HAS_SIGNAL | IS_CROSSING));
    const grund_t* ground = get_ground();
    if (!ground) {
        return;
    }
    if (const crossing_t* crossing = ground->is_crossing() ? ground->find<crossing_t>() : nullptr) {
        const crossing_besch_t* limits = crossing->get_besch();
        set_way_flag(IS_CROSSING, true);
        // A crossing has a limit for each of its two ways; if the first waytype is not this one,
        // the second limit applies.
        limit_max_speed(limits->get_waytype1() == waytype ? limits->get_topspeed1() : limits->get_topspeed2());
    }
    for (const ding_t* object : ground->get_objects()) {
        const roadsign_t* sign = ding_cast<roadsign_t>(object);
        // The sign's waytype is mapped as well, so that a tram sign counts for the track it stands
        // on.
        if (sign && waytype_on_map(sign->get_besch()->get_waytype()) == waytype) {
            set_way_flag(sign->get_typ() == typ::SIGNAL ? HAS_SIGNAL : HAS_SIGN, true);
            // The first matching sign decides, so at most one of the two flags is set.
            return;
        }
    }
}

void weg_t::new_month() {
    for (int kind = 0; kind < STAT_COUNT; ++kind) {
        statistics[LAST_MONTH][kind] = std::exchange(statistics[THIS_MONTH][kind], 0);
    }
}

bool weg_t::is_drawn_by_bridge(const grund_t& ground) const {
    return ground.is_bridge() && ground.object_at(0) == this;
}

void weg_t::calc_bild() {
    const grund_t* ground = get_ground();
    // Where a tunnel mouth is seen from outside, the portal's image holds the way.
    const bool is_in_portal = ground && ground->is_tunnel_mouth() && ground->get_height() < grund_t::underground_level;
    set_flag(DIRTY);
    if (!ground || !besch || !ground->is_visible() || is_in_portal) {
        bild = NO_IMAGE;
        return;
    }
    if (is_drawn_by_bridge(*ground)) {
        // The image is left untouched here, and so is the snow flag.
        return;
    }

    // Set before any image is chosen, since each lookup below asks is_snow.
    set_way_flag(IS_SNOW, is_above_snowline());
    if (const slope_t slope = ground->get_way_slope(); slope != SLOPE_FLAT) {
        bild = besch->get_slope_image_nr(slope, is_snow());
        return;
    }

    const auto ribi_towards = [&](ribi_t direction) {
        const grund_t* neighbour = ground->get_neighbour(waytype, koord_from_ribi(direction));
        return neighbour ? neighbour->get_way_ribi_unmasked(waytype) : RIBI_NONE;
    };
    bild = NO_IMAGE;
    // Slopes have returned by now, so only a flat curve can become a diagonal. The test uses the
    // neighbours' unmasked directions, so a sign that closes a direction does not change the
    // shape.
    if (ribi_is_curve(ribi) && besch->has_diagonal_images() && is_part_of_diagonal(ribi, ribi_towards)) {
        calc_neighbour_images(*ground);
        bild = besch->get_diagonal_image_nr(ribi, is_snow());
    }
    // Also catches a description that has no diagonal image for this curve.
    if (bild == NO_IMAGE) {
        bild = besch->get_image_nr(ribi, is_snow());
    }
}

/// A curve that has become a diagonal may have made one of its neighbour, but of nothing further away.
void weg_t::calc_neighbour_images(const grund_t& ground) const {
    // Shared by all ways. Each neighbour's calc_bild may lead back here, and the flag makes that
    // inner call return at once; without it two curves of a staircase would redraw each other
    // endlessly. It has to be cleared at the end, or no later diagonal would refresh its
    // neighbours.
    static bool is_under_way = false;
    if (std::exchange(is_under_way, true)) {
        return;
    }
    for (const koord step : koord::nsow) {
        const grund_t* neighbour = ground.get_neighbour(waytype, step);
        if (weg_t* way = neighbour ? neighbour->get_way(waytype) : nullptr) {
            way->calc_bild();
        }
    }
    is_under_way = false;
}

bool weg_t::check_season(int32_t /*month*/) {
    if (is_snow() == is_above_snowline() || !besch || bild == NO_IMAGE) {
        return true;
    }
    if (const grund_t* ground = get_ground(); ground && !is_drawn_by_bridge(*ground)) {
        // Must come before the flag is flipped: image_for_new_season reads is_snow as the old
        // season and looks up the opposite one.
        bild = image_for_new_season(*ground);
        set_way_flag(IS_SNOW, !is_snow());
        set_flag(DIRTY);
    }
    return true;
}

/// The image of the other season that shows the same shape, and the same setting of a switch.
image_id_t weg_t::image_for_new_season(const grund_t& ground) const {
    const bool snow = !is_snow();
    if (const slope_t slope = ground.get_way_slope(); slope != SLOPE_FLAT) {
        return besch->get_slope_image_nr(slope, snow);
    }
    // An image other than the plain one of the old season marks a diagonal or a set switch. The
    // shape is read from the image itself, so neighbours need not be asked again.
    if (bild != besch->get_image_nr(ribi, is_snow())) {
        if (ribi_is_curve(ribi) && besch->has_diagonal_images()) {
            return besch->get_diagonal_image_nr(ribi, snow);
        }
        if (ribi_is_junction(ribi)) {
            // Comparing with the old season's image for state 1 recovers the switch setting;
            // anything else counts as state 0.
            const uint8_t state = bild == besch->get_switch_image_nr(ribi, is_snow(), 1) ? 1 : 0;
            return besch->get_switch_image_nr(ribi, snow, state);
        }
    }
    return besch->get_image_nr(ribi, snow);
}

void weg_t::rotate90() {
    ding_t::rotate90();
    set_ribi(ribi_rotate90(ribi));
    // The mask has to turn with the directions, because get_ribi subtracts one from the other bit
    // by bit.
    set_ribi_maske(ribi_rotate90(ribi_maske));
}

void weg_t::laden_abschliessen() {
    if (besch) {
        // Neither set_besch nor restore_besch books maintenance, so a loaded way is charged here.
        change_owner_maintenance(besch->get_maintenance());
    }
}

void weg_t::info_text(text_buffer_t& buf) const {
    buf.printf("\n%s %d%s", translator::translate("Max. speed:"), max_speed, translator::translate("km/h\n"));
    buf.printf("%s%d", translator::translate("\nRibi (unmasked)"), get_ribi_unmasked());
    buf.printf("%s%d\n", translator::translate("\nRibi (masked)"), get_ribi());
    if (has_sign()) {
        buf.append(translator::translate("\nwith sign/signal\n"));
    }
    buf.append(translator::translate(is_electrified() ? "\nelektrified" : "\nnot elektrified"));
    buf.append(translator::format("convoi passed last\nmonth %i\n", get_statistics(STAT_CONVOYS)));
    buf.append("\n");
}

void weg_t::rdwr(loadsave_t& file) {
    xml_tag_t tag(file, "weg_t");
    if (file.get_version() >= save_version(0, 99, 6)) {
        rdwr_owner(file);
    }

    // Signs restore the mask, and everything else restores its flag, once the world is loaded.
    ribi_t directions = ribi;
    file.rdwr_i8(directions);
    set_ribi(directions);
    file.rdwr_i16(max_speed);
    if (file.get_version() >= save_version(0, 89, 0)) {
        file.rdwr_i8(way_flags);
    }
    if (file.is_loading()) {
        ribi_maske = RIBI_NONE;
        // Only the sidewalk survives loading. Snow starts cleared too, until calc_bild or
        // check_season sets it.
        way_flags &= HAS_SIDEWALK;
    }

    // The file order is by kind, then by month: goods this month, goods last month, then convoys
    // likewise. Swapping the loops would mix up the counts of saved games.
    for (int kind = 0; kind < STAT_COUNT; ++kind) {
        for (auto& month : statistics) {
            file.rdwr_i32(month[kind]);
        }
    }
}

std::string weg_t::rdwr_besch_name(loadsave_t& file) const {
    std::string name = file.is_saving() ? get_name() : "";
    file.rdwr_str(name, SAVED_NAME_SIZE);
    return name;
}

void weg_t::rdwr_besch(loadsave_t& file, waytype_t default_waytype, const char* who, const char* kind) {
    const std::string name = rdwr_besch_name(file);
    if (file.is_saving()) {
        return;
    }
    // The name is tried as saved, then through the compatibility table, and last the default
    // description is taken, which may be null. Both replacements are reported.
    const weg_besch_t* loaded = wegbauer_t::get_desc(name.c_str());
    if (!loaded) {
        loaded = wegbauer_t::get_desc(translator::compat_name(name.c_str()));
        if (!loaded) {
            loaded = wegbauer_t::get_default_desc(default_waytype);
        }
        // Reported before restore_besch, while max_speed still holds the value from the file.
        report_replacement(who, kind, name, loaded);
    }
    restore_besch(loaded);
}

void weg_t::report_replacement(const char* who, const char* kind, const std::string& name,
                               const weg_besch_t* by) const {
    dbg->warning(who, "Unknown %s %s replaced by %s (old_max_speed %i)", kind, name.c_str(),
                 by ? by->get_name() : "(null)", max_speed);
}

void weg_t::restore_besch(const weg_besch_t* loaded) {
    // set_besch overwrites the limit, so it is kept aside. With a description for 120, a saved 80
    // stays 80, and a saved 0 becomes 120, or 50 on a road with a sidewalk.
    const uint16_t saved_speed = max_speed;
    set_besch(loaded);
    if (saved_speed > 0) {
        max_speed = saved_speed;
    }
}
