/*
 * Implements what all map objects share: membership in a ground's object list, ownership, saving,
 * turning with the map and drawing. The position is the link to the ground, which is looked up
 * afresh each time and not stored. The destructor uses it to take the object out of its list, and
 * searches the map if the object is not where it should be. Drawing and marking for redraw compute
 * the screen place with the same helper, so that the marked area fits the drawn image.
 */
#include "map/krvdings.h"

#include "display/krvgraph16.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "foundation/utils/text_buffer.h"
#include "gui/windows.h"
#include "map/view_point.h"
#include "transport/vehicle/vehikel_basis.h"
#include "world/krvworld.h"

namespace {

/// An outline colour with none of these bits is not drawn.
constexpr uint16_t OUTLINE_BLEND_BITS = 0x7800;

/// Where an object is drawn whose ground is drawn at `point`.
screen_point_t object_point(const ding_t& object, screen_point_t point, int raster) {
    if (object.is_moving()) {
        static_cast<const vehikel_basis_t&>(object).pixel_offset(point.x, point.y);
    }
    return {point.x + scale_to_raster(object.get_xoff(), raster), point.y + scale_to_raster(object.get_yoff(), raster)};
}

} // namespace

karte_t* ding_t::welt = nullptr;

ding_t::ding_t(karte_t* world, koord3d pos) : pos(pos) {
    // The world pointer is static, so each new object sets it for all of them.
    welt = world;
}

ding_t::~ding_t() {
    // The window is identified by this object's address, so it has to go before the address
    // becomes invalid.
    destroy_window_by_magic(magic_of(this));
    if (has_flag(NOT_ON_MAP) || !welt->ist_in_kartengrenzen(pos.get_2d())) {
        return;
    }
    grund_t* ground = get_ground();
    if (!ground || !ground->remove_object(this)) {
        remove_from_wrong_ground();
    }
}

// Tries the square of the stored position first, where the object may be on a ground at another
// height, and then every square of the map. The search is slow, but it runs only when the normal
// removal has failed.
void ding_t::remove_from_wrong_ground() {
    const char* const who = "ding_t::~ding_t()";
    void* const address = this;
    dbg->warning(who, "couldn't remove %p from %d,%d,%d", address, pos.x, pos.y, pos.z);

    const auto remove_from_square = [&](int x, int y) {
        const planquadrat_t* square = welt->tile_at(x, y);
        grund_t* ground = square ? square->get_ground_of_object(this) : nullptr;
        if (!ground) {
            return false;
        }
        const koord3d found = ground->get_pos();
        dbg->warning(who, "removed %p from %d,%d,%d, but it should have been on %d,%d,%d", address, found.x, found.y,
                     found.z, pos.x, pos.y, pos.z);
        return ground->remove_object(this);
    };

    if (remove_from_square(pos.x, pos.y)) {
        return;
    }
    for (int y = 0; y < welt->get_height(); ++y) {
        for (int x = 0; x < welt->get_width(); ++x) {
            if (remove_from_square(x, y)) {
                return;
            }
        }
    }
}

void ding_t::leave_ground() {
    if (grund_t* ground = get_ground(); ground && ground->remove_object(this)) {
        // Set only after a successful removal; otherwise the destructor still has to look for the
        // object.
        set_flag(NOT_ON_MAP);
    }
}

grund_t* ding_t::get_ground() const {
    return welt->ground_at(pos);
}

spieler_t* ding_t::get_owner() const {
    return get_owner_nr() == PLAYER_NOBODY ? nullptr : welt->get_player(get_owner_nr());
}

void ding_t::set_owner(const spieler_t* player) {
    set_owner_nr(welt->sp2num(player));
}

const char* ding_t::is_removable(const spieler_t* player) const {
    // A null player is never entitled, but an object that nobody owns may be removed even then.
    const bool is_entitled = player && (player == get_owner() || player == welt->get_public_player());
    return get_owner_nr() == PLAYER_NOBODY || is_entitled ? nullptr : "Der Besitzer erlaubt das Entfernen nicht";
}

const char* ding_t::is_removable_or_public(const spieler_t* player) const {
    return get_owner_nr() == PLAYER_PUBLIC ? nullptr : ding_t::is_removable(player);
}

void ding_t::charge(spieler_t* player, money_t amount) const {
    spieler_t::charge_construction(player, amount, pos.get_2d());
}

void ding_t::change_owner_maintenance(money_t amount) const {
    spieler_t::change_maintenance(get_owner(), static_cast<int32_t>(amount));
}

bool ding_t::is_above_snowline() const {
    return pos.z >= welt->get_snowline();
}

void ding_t::info_text(text_buffer_t& buf) const {
    if (get_owner_nr() == PLAYER_PUBLIC) {
        buf.append(translator::translate("Eigenbesitz\n"));
    } else if (get_owner_nr() == PLAYER_NOBODY) {
        buf.append(translator::translate("Kein Besitzer\n"));
    } else {
        const spieler_t* owner = get_owner();
        buf.append(owner ? owner->get_name() : "(null)");
        buf.append("\n");
    }
}

void ding_t::zeige_info() {
    open_object_info(this);
}

void ding_t::rotate90() {
    pos.rotate90(welt->get_max_y());
    // An offset that is only vertical is a height, which does not turn.
    if (xoff != 0) {
        // Kept because set_xoff overwrites it. The factors 2 and 1/2 reflect a tile drawn twice as
        // wide as high: offsets (8, 4) become (-8, 4), and four turns lead back to (8, 4).
        const int old_xoff = xoff;
        set_xoff(-2 * yoff);
        set_yoff(old_xoff / 2);
    }
}

void ding_t::rdwr(loadsave_t& file) {
    xml_tag_t tag(file, "ding_t");
    // Newer games leave the position to the object list.
    if (file.get_version() < save_version(0, 101, 0)) {
        pos.rdwr(file);
    }
    file.rdwr_i8(xoff);
    file.rdwr_i8(yoff);
    rdwr_owner(file);
}

void ding_t::rdwr_owner(loadsave_t& file) {
    // The owner shares its byte with the state flags, so it passes through a local variable and
    // loading leaves the flags alone.
    uint8_t owner = get_owner_nr();
    file.rdwr_i8(owner);
    set_owner_nr(owner);
}

void ding_t::draw_image(image_id_t image, int x, int y) const {
    if (get_owner_nr() == PLAYER_NOBODY) {
        display_image(image, x, y, has_flag(DIRTY));
    } else {
        display_player_image(image, x, y, get_owner_nr(), true, has_flag(DIRTY));
    }
}

void ding_t::display(int xpos, int ypos) const {
    const int raster = display_get_raster_width();
    const auto [x, y] = object_point(*this, {xpos, ypos}, raster);

    int level = 0;
    // Level 0 is the main image, and the first missing image ends the stack, so an object without
    // a main image shows no upper levels either. Each level is drawn one raster width higher: at a
    // raster of 64, level 2 lies 128 pixels above the base.
    for (image_id_t image = get_image(); image != NO_IMAGE; image = get_image_at_level(++level)) {
        draw_image(image, x, y - level * raster);
    }
    if (const uint16_t colour = get_outline_colour(); colour & OUTLINE_BLEND_BITS) {
        display_image_blended(get_outline_image(), x, y, colour, has_flag(DIRTY));
    }
}

void ding_t::draw_after(int xpos, int ypos, bool /*is_global*/) const {
    if (const image_id_t image = get_front_image(); image != NO_IMAGE) {
        const int raster = display_get_raster_width();
        draw_image(image, xpos + scale_to_raster(xoff, raster), ypos + scale_to_raster(yoff, raster));
    }
}

void ding_t::refresh_image() {
    // Fetched before calc_bild, since afterwards the old image could no longer be marked.
    const image_id_t old_image = get_image();
    calc_bild();
    if (get_image() != old_image) {
        mark_image_dirty(old_image);
        set_flag(DIRTY);
    }
}

void ding_t::mark_image_dirty(image_id_t image, int extra_yoff) const {
    const int raster = display_get_raster_width();
    // Without an image or a valid raster width there is no screen area to mark.
    if (image == NO_IMAGE || raster <= 0) {
        return;
    }
    const auto [x, y] = object_point(*this, main_view_point(*welt, pos, raster), raster);
    display_mark_image_dirty(image, x, y + scale_to_raster(extra_yoff, raster));
}

void discard_loaded(ding_t* object) {
    // Destructors of derived classes run first and may use owner and position, so both are
    // neutralised before the deletion. The flag then makes the base destructor return before it
    // looks for a ground.
    object->set_owner_nr(PLAYER_NOBODY);
    object->set_pos(koord3d::invalid);
    object->set_flag(ding_t::NOT_ON_MAP);
    delete object;
}

dummy_ding_t::dummy_ding_t(karte_t* welt, loadsave_t& file) : ding_t(welt) {
    // Reading the base record is needed even though the object is dropped, because it moves the
    // file past that data.
    ding_t::rdwr(file);
    set_flag(NOT_ON_MAP);
}
