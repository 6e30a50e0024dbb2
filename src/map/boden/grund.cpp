/*
 * Implements what all kinds of ground share: objects and ways, neighbours, halt, text and info
 * windows. The object list holds the ways first, and two flags mirror them, so moving or deleting
 * objects in bulk must end in update_way_flags. Texts sit in a table outside the grounds, and halt
 * handles are fetched from the square, each guarded by a flag on the ground. Images are computed
 * for the objects first, then by the subclass through calc_bild_internal.
 */
#include "map/boden/grund.h"

#include <string>
#include <unordered_map>

#include "besch/way_obj_besch.h"
#include "display/colors.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "gui/windows.h"
#include "map/dings/crossing.h"
#include "map/dings/label.h"
#include "map/dings/wayobj.h"
#include "transport/krvdepot.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

namespace {

/// Few grounds have a text, so the texts are kept apart. Keyed by the ground, they follow it through every turn of
/// the map and change of height. Never destroyed: a world may outlive the static objects of this file.
std::unordered_map<const grund_t*, std::string>& ground_texts() {
    static auto& texts = *new std::unordered_map<const grund_t*, std::string>;
    return texts;
}

} // namespace

karte_t* grund_t::welt = nullptr;

// The world pointer is static, so each new ground sets it for all grounds. The way's slope starts
// flat, and bridge grounds set their own.
grund_t::grund_t(karte_t* world, typ kind, koord3d pos, slope_t slope)
    : pos(pos), slope(slope & SLOPE_ALL_RAISED), kind(kind) {
    welt = world;
}

// The window and the text are both found by this address, so they must go before it can be reused.
// Starting at index 0 deletes the ways as well, and the flags must then stop announcing them. The
// halt is looked up through the square, which therefore has to exist still.
grund_t::~grund_t() {
    destroy_window_by_magic(magic_of(this));
    set_text(nullptr);
    objlist.delete_all(nullptr, 0);
    update_way_flags();
    if (const halthandle_t halt = get_halt(); halt.is_bound()) {
        halt->rem_grund(this);
    }
}

void grund_t::set_underground_mode(underground_mode_t mode, int height) {
    switch (mode) {
    case underground_mode_t::ALL:
        underground_level = INT8_MIN;
        break;
    case underground_mode_t::SLICED:
        underground_level = static_cast<int8_t>(height);
        break;
    default:
        // Any other mode counts as NORMAL. Only SLICED uses `height`: at level 2, a ground at
        // height 5 is displayed at 2.
        mode = underground_mode_t::NORMAL;
        underground_level = INT8_MAX;
    }
    underground_mode = mode;
}

depot_t* grund_t::get_depot() const {
    // A depot is recognised only directly behind the ways, at index 1 on a ground with one way.
    return ding_cast<depot_t>(first_non_way_object());
}

void grund_t::take_objects_from(grund_t* other) {
    while (ding_t* object = other->objlist.remove_last()) {
        object->set_pos(pos);
        objlist.add(object);
    }
    // Both grounds need new flags, since the ways have moved along with the other objects.
    other->update_way_flags();
    update_way_flags();
}

void grund_t::update_way_flags() {
    const auto is_way_at = [this](unsigned index) { return object_at(index) && object_at(index)->is_way(); };
    set_flag(HAS_WAY1, is_way_at(0));
    set_flag(HAS_WAY2, is_way_at(1));
}

// The slower of two ways counts: 120 and 80 give 80. Without a way the answer is 0.
uint16_t grund_t::get_max_speed() const {
    const weg_t* first = get_way_nr(0);
    const weg_t* second = get_way_nr(1);
    if (!first) {
        return 0;
    }
    return second ? std::min(first->get_max_speed(), second->get_max_speed()) : first->get_max_speed();
}

wayobj_t* grund_t::get_wayobj(waytype_t waytype) const {
    for (ding_t* object : get_objects()) {
        wayobj_t* wayobj = ding_cast<wayobj_t>(object);
        // Both sides are mapped first, so different waytypes that share one type on the map match.
        if (wayobj && waytype_on_map(wayobj->get_besch()->get_waytype()) == waytype_on_map(waytype)) {
            return wayobj;
        }
    }
    return nullptr;
}

bool grund_t::is_connected(waytype_t waytype, const grund_t* from, const grund_t* to, koord direction) {
    if (!to) {
        return false;
    }
    // Answered before the direction is examined, since no way has to lead anywhere.
    if (waytype == waytype_t::INVALID) {
        return true;
    }
    const ribi_t forward = ribi_from_koord(direction);
    return is_unit_step(direction) && (from->get_way_ribi_unmasked(waytype) & forward) &&
           (to->get_way_ribi_unmasked(waytype) & ribi_backward[forward]);
}

grund_t* grund_t::get_neighbour(waytype_t waytype, koord direction) const {
    const planquadrat_t* square = is_unit_step(direction) ? welt->tile_at(pos.get_2d() + direction) : nullptr;
    // Most directions fail here, before the neighbour has to be fetched from memory.
    if (!square || (waytype != waytype_t::INVALID && !(get_way_ribi_unmasked(waytype) & ribi_from_koord(direction)))) {
        return nullptr;
    }
    const int edge_height = get_edge_height(direction);
    // A square can hold several levels, so the edges must meet in height. Ground at height 2 that
    // rises towards the neighbour has its edge at 3 and joins flat ground at 3, not at 2.
    for (grund_t* ground : square->get_grounds()) {
        if (ground->get_edge_height(-direction) == edge_height && is_connected(waytype, this, ground, direction)) {
            return ground;
        }
    }
    return nullptr;
}

void grund_t::set_halt(halthandle_t halt) {
    set_flag(IS_HALT, halt.is_bound());
    set_flag(DIRTY);
}

halthandle_t grund_t::get_halt() const {
    const planquadrat_t* square = is_halt() ? welt->tile_at(pos.get_2d()) : nullptr;
    return square ? square->get_halt() : halthandle_t();
}

const char* grund_t::get_text() const {
    if (!has_flag(HAS_TEXT)) {
        return nullptr;
    }
    const auto entry = ground_texts().find(this);
    // The fallback covers a flag without an entry in the table.
    return entry != ground_texts().end() ? entry->second.c_str() : "undef";
}

void grund_t::set_text(const char* text) {
    if (text) {
        ground_texts()[this] = text;
    } else if (has_flag(HAS_TEXT)) {
        ground_texts().erase(this);
    } else {
        return;
    }
    set_flag(HAS_TEXT, text != nullptr);
    set_flag(DIRTY);
    welt->set_dirty();
}

void grund_t::take_text_from(grund_t* other) {
    if (const char* text = other->get_text()) {
        // The text still points into the other ground's entry, which stays in place while the
        // table grows. It must be copied before that entry is erased.
        set_text(text);
        other->set_text(nullptr);
    }
}

uint16_t grund_t::get_text_colour() const {
    const spieler_t* owner = nullptr;
    // The first match decides. A label without an owner gives white, even on a halt that has one.
    if (const label_t* label = find<label_t>()) {
        owner = label->get_owner();
    } else if (const halthandle_t halt = get_halt(); halt.is_bound()) {
        owner = halt->get_owner();
    } else if (const ding_t* first = object_at(0)) {
        owner = first->get_owner();
    }
    return owner ? PLAYER_COLOR_FLAG + owner->get_middle_color() : COLOR_WHITE;
}

void grund_t::info(text_buffer_t& buf) const {
    if (const halthandle_t halt = get_halt(); halt.is_bound()) {
        halt->info_passenger_counts(buf);
    }
    // Water reports nothing beyond its halt.
    if (is_water()) {
        return;
    }
    for (unsigned index = 0; index < get_way_count(); ++index) {
        get_way_nr(index)->info_text(buf);
    }
    if (const crossing_t* crossing = is_crossing() ? find<crossing_t>() : nullptr) {
        crossing->info_text(buf);
    }
}

// True means that a halt exists, even if its window was already open and was merely raised.
bool grund_t::open_halt_window() const {
    const halthandle_t halt = get_halt();
    if (halt.is_bound()) {
        halt->open_info_window();
    }
    return halt.is_bound();
}

void grund_t::open_own_window() {
    open_ground_info(this);
}

bool grund_t::zeige_info() {
    const uint32_t windows_before = windows_opened();
    const bool is_halt_shown = open_halt_window();
    // The count tells a newly opened halt window from a raised one. With single windows preferred,
    // the first click shows the halt, and another click while that is open goes on to the ground.
    if (umgebung_t::only_single_info && windows_opened() != windows_before) {
        return true;
    }
    if (umgebung_t::ground_info || has_ways()) {
        open_own_window();
        return true;
    }
    return is_halt_shown;
}

void grund_t::calc_bild() {
    objlist.calc_bild();
    calc_bild_internal();
}

void grund_t::laden_abschliessen() {
    objlist.laden_abschliessen();
    calc_bild_internal();
}

void grund_t::rotate90() {
    // The position turns by the world's old size, so this has to run before the world swaps its
    // dimensions.
    pos.rotate90(welt->get_max_y());
    slope = slope_rotate90(slope);
    way_slope = slope_rotate90(way_slope);
    objlist.rotate90();
}
