/*
 * Keeps the registry of way-object descriptions and runs the life of the objects placed along
 * ways. Building goes through extend_wayobj, which constructs an object, puts it on the ground,
 * finishes it with laden_abschliessen, charges for it and links it to its neighbours, in that
 * order. A loaded object is filled by rdwr and needs laden_abschliessen as well before it counts
 * as installed. Direction changes pass through set_dir into calc_shape, which stores the slope and
 * the diagonal state that both image getters read. The destructor undoes what laden_abschliessen
 * did and unlinks the neighbours.
 */
#include "map/dings/wayobj.h"

#include <string_view>
#include <utility>

#include "besch/way_obj_besch.h"
#include "foundation/dataobj/loadsave.h"
#include "map/boden/wege/diagonal.h"
#include "map/dings/buildable_registry.h"
#include "world/krvworld.h"

namespace {

buildable_registry_tpl<way_obj_besch_t> registry;

bool is_overhead_wire(const way_obj_besch_t& besch) {
    return besch.get_own_waytype() == waytype_t::OVERHEAD_WIRE;
}

// Two waytypes matter here: the own one tells what the object is, the other one which kind of way
// it runs along.
bool is_track_wire(const way_obj_besch_t& besch) {
    return is_overhead_wire(besch) && besch.get_waytype() == waytype_t::TRACK;
}

} // namespace

bool wayobj_t::register_besch(way_obj_besch_t* besch) {
    registry.add(besch, TOOL_WAYOBJ, "wayobj_t::register_besch()");
    // Chosen afresh, because the old default may just have been overlaid.
    default_catenary = nullptr;
    // The strict comparison keeps the first of equally fast wires: with speeds 100, 160 and 160 in
    // this order, the second wire becomes the default.
    for (const way_obj_besch_t* wire : registry.get_in_pak_order()) {
        if (is_track_wire(*wire) && (!default_catenary || default_catenary->get_topspeed() < wire->get_topspeed())) {
            default_catenary = wire;
        }
    }
    return true;
}

bool wayobj_t::alles_geladen() {
    if (registry.get_in_pak_order().empty()) {
        dbg->warning("wayobj_t::alles_geladen()", "No obj found - may crash when loading catenary.");
    }
    return true;
}

const way_obj_besch_t* wayobj_t::find_besch(const char* name) {
    return registry.find(name);
}

const way_obj_besch_t* wayobj_t::find_default_catenary(uint16_t month) {
    return registry.find_if(
        [month](const way_obj_besch_t& besch) { return is_track_wire(besch) && besch.is_available(month); });
}

void wayobj_t::fill_menu(const karte_t* welt, tool_palette_t& palette, waytype_t waytype) {
    registry.fill_menu(palette, waytype, welt->get_timeline_month(),
                       [](const way_obj_besch_t& besch) { return besch.get_topspeed(); });
}

// Does nothing unless the ground carries the matching way. A null player counts as entitled to
// replace what is there.
void wayobj_t::extend_wayobj(karte_t* welt, koord3d pos, spieler_t* player, ribi_t dir, const way_obj_besch_t* besch) {
    grund_t* ground = welt->ground_at(pos);
    if (!ground || !ground->has_way(waytype_on_map(besch->get_waytype()))) {
        return;
    }
    if (wayobj_t* old = ground->get_wayobj(besch->get_waytype())) {
        const bool may_replace = !player || old->get_owner() == player || old->get_owner_nr() == PLAYER_PUBLIC;
        // Merged before the old object can be deleted, so that a replacement inherits its
        // directions. If a wire of speed 100 runs north and south and its owner asks for 160 to
        // the east, a new wire with all three directions is built; asking for 100 again only
        // widens the old one.
        dir |= old->dir;
        if (!may_replace || besch->get_topspeed() <= old->besch->get_topspeed()) {
            old->set_dir(dir);
            return;
        }
        // The destructor gives back the maintenance and clears the neighbours' directions towards
        // this square; join_neighbours links them again once the new object stands. No removal
        // cost arises, because cleanup is not called.
        delete old;
        ground->set_flag(grund_t::DIRTY);
    }
    // Asked after the old object has left, so that its replacement can use the room.
    if (ground->is_full()) {
        return;
    }

    auto* wayobj = new wayobj_t(welt, pos, player, dir, besch);
    ground->add_object(wayobj);
    wayobj->laden_abschliessen();
    wayobj->charge(player, -money_t{besch->get_price()});
    // Neighbours look this object up through its ground while they recalculate their shape, so it
    // has to be in the object list by now.
    wayobj->join_neighbours();
}

wayobj_t::wayobj_t(karte_t* welt, koord3d pos, spieler_t* owner, ribi_t dir, const way_obj_besch_t* besch)
    : ding_t(welt, pos), dir(dir), besch(besch) {
    set_owner(owner);
}

wayobj_t::wayobj_t(karte_t* welt, loadsave_t& file) : ding_t(welt) {
    rdwr(file);
}

wayobj_t::~wayobj_t() {
    // Without laden_abschliessen nothing was booked or wired, so there is nothing to undo. The
    // early return also covers a null description, which an installed object cannot have.
    if (!is_installed) {
        return;
    }
    change_owner_maintenance(-besch->get_maintenance());
    mark_images_dirty();
    // The neighbours recalculate below and must not find this object any more. Leaving also sets
    // NOT_ON_MAP, which spares the base destructor a second removal.
    leave_ground();
    if (is_overhead_wire(*besch) && get_ground()) {
        restore_way();
    }
    for (const ribi_t direction : ribi_nsow) {
        // Only neighbours in the object's own directions are touched, and each loses just the
        // direction that points back: the northern one loses south.
        if (wayobj_t* neighbour = dir & direction ? get_neighbour(direction) : nullptr) {
            neighbour->set_dir(static_cast<ribi_t>(neighbour->dir & ~ribi_backward[direction]));
        }
    }
}

void wayobj_t::restore_way() {
    if (weg_t* way = get_way()) {
        way->set_electrified(false);
        way->reset_max_speed();
    } else {
        dbg->warning("wayobj_t::~wayobj_t()", "ground was not a way!");
    }
}

waytype_t wayobj_t::get_waytype() const {
    return waytype_on_map(besch->get_waytype());
}

weg_t* wayobj_t::get_way() const {
    const grund_t* ground = get_ground();
    return ground ? ground->get_way(get_waytype()) : nullptr;
}

// Null as soon as one step fails: no ground here, no neighbouring ground for this waytype, or no
// object on it.
wayobj_t* wayobj_t::get_neighbour(ribi_t direction) const {
    const grund_t* ground = get_ground();
    const grund_t* next = ground ? ground->get_neighbour(get_waytype(), koord_from_ribi(direction)) : nullptr;
    return next ? next->get_wayobj(get_waytype()) : nullptr;
}

// Links both sides: a neighbour in the east gains west, and this object gains east. Since set_dir
// ends in calc_shape, a direction that the way does not have is dropped again at once.
void wayobj_t::join_neighbours() {
    for (const ribi_t direction : ribi_nsow) {
        if (wayobj_t* neighbour = get_neighbour(direction)) {
            neighbour->set_dir(neighbour->dir | ribi_backward[direction]);
            set_dir(dir | direction);
        }
    }
}

void wayobj_t::set_dir(ribi_t new_dir) {
    // The image getters depend on dir, so the old images have to be marked before it changes.
    mark_images_dirty();
    dir = new_dir;
    calc_shape();
}

void wayobj_t::mark_images_dirty() {
    mark_image_dirty(get_image());
    mark_image_dirty(get_front_image());
}

image_id_t wayobj_t::get_image() const {
    // The slope takes precedence; calc_shape sets diagonal on flat ground only.
    if (slope != SLOPE_FLAT) {
        return besch->get_back_slope_image(slope);
    }
    return diagonal ? besch->get_back_diagonal_image(dir) : besch->get_back_image(dir);
}

image_id_t wayobj_t::get_front_image() const {
    if (slope != SLOPE_FLAT) {
        return besch->get_front_slope_image(slope);
    }
    return diagonal ? besch->get_front_diagonal_image(dir) : besch->get_front_image(dir);
}

void wayobj_t::calc_bild() {
    grund_t* ground = get_ground();
    // A missing ground is tolerated and only a ground without the way leads to removal. After the
    // deletion below, neither this method nor its caller may touch the object.
    if (!ground || get_way()) {
        calc_shape();
        return;
    }
    dbg->error("wayobj_t::calc_bild()", "without way at (%s)", get_pos().to_text());
    ground->set_flag(grund_t::DIRTY);
    cleanup(get_owner());
    delete this;
}

void wayobj_t::calc_shape() {
    // Cleared first, so that every early return below leaves a shape that is not diagonal. Without
    // a way, dir and slope keep their former values.
    diagonal = false;
    set_flag(DIRTY);
    const weg_t* way = get_way();
    if (!way) {
        return;
    }
    const grund_t& ground = *get_ground();
    set_yoff(-ground.get_way_yoff());
    dir &= way->get_ribi_unmasked();
    slope = ground.get_way_slope();

    const auto dir_towards = [this](ribi_t direction) {
        const wayobj_t* neighbour = get_neighbour(direction);
        return neighbour ? neighbour->dir : RIBI_NONE;
    };
    if (slope != SLOPE_FLAT || !ribi_is_curve(dir) || !besch->has_slope_images() ||
        !is_part_of_diagonal(dir, dir_towards)) {
        return;
    }
    // If the description has neither diagonal image, the ordinary image for dir remains in use.
    diagonal = besch->get_back_diagonal_image(dir) != NO_IMAGE || besch->get_front_diagonal_image(dir) != NO_IMAGE;

    // This diagonal may have made one of a neighbour, but of nothing further away.
    static bool is_under_way = false;
    // The flag is shared by all objects. The neighbours' calc_shape finds it set and skips this
    // loop; without it, two adjacent diagonals would call each other endlessly.
    if (!std::exchange(is_under_way, true)) {
        for (const ribi_t direction : ribi_nsow) {
            if (wayobj_t* neighbour = get_neighbour(direction)) {
                neighbour->calc_shape();
            }
        }
        is_under_way = false;
    }
}

void wayobj_t::rotate90() {
    ding_t::rotate90();
    dir = ribi_rotate90(dir);
    slope = slope_rotate90(slope);
}

void wayobj_t::cleanup(spieler_t* player) {
    // Removal costs the full price again. The maintenance is left to the destructor, which also
    // runs when an object is merely replaced.
    charge(player, -money_t{besch->get_price()});
}

void wayobj_t::laden_abschliessen() {
    weg_t* way = get_way();
    if (is_overhead_wire(*besch) && way) {
        way->set_electrified(true);
        way->limit_max_speed(besch->get_topspeed());
    } else if (is_overhead_wire(*besch)) {
        dbg->warning("wayobj_t::laden_abschliessen()", "ground was not a way!");
    }
    // Repeated calls wire the way again but book the maintenance only once, matching the single
    // release in the destructor.
    if (!std::exchange(is_installed, true)) {
        change_owner_maintenance(besch->get_maintenance());
    }
    calc_shape();
}

void wayobj_t::rdwr(loadsave_t& file) {
    xml_tag_t tag(file, "wayobj_t");
    ding_t::rdwr(file);
    // Older games knew one kind of wire, which ran wherever its track did.
    if (file.get_version() < save_version(0, 89, 0)) {
        besch = default_catenary;
        // All directions are set here because calc_shape later cuts them down to those of the way.
        dir = RIBI_ALL;
        return;
    }

    file.rdwr_i8(dir);
    dir &= RIBI_ALL;
    std::string name = besch ? besch->get_name() : "";
    file.rdwr_str(name, SAVED_NAME_SIZE);
    if (file.is_loading()) {
        load_besch(name.c_str());
    }
}

// Tries the exact name, then a registered successor, and last the default wire for names that look
// like a wire's. The description stays null if all of these fail.
void wayobj_t::load_besch(const char* name) {
    besch = registry.find(name);
    if (besch) {
        return;
    }
    const std::string_view text = name;
    besch = registry.find_successor(name);
    // The missing first letter lets the search match both "Catenary" and "catenary".
    if (!besch && (text.find("atenary") != text.npos || text.find("electri") != text.npos)) {
        besch = default_catenary;
    }
    const koord3d at = get_pos();
    if (besch) {
        dbg->warning("wayobj_t::rwdr", "wayobj %s at %d,%d replaced by %s", name, at.x, at.y, besch->get_name());
    } else {
        dbg->warning("wayobj_t::rwdr", "description %s for wayobj_t at %d,%d not found, will be removed!", name, at.x,
                     at.y);
    }
}
