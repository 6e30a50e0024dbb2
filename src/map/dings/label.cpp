/*
 * Marks a square for a player and keeps the world's list of labelled squares and the text of the
 * surface ground in step with the marker's life.
 */
#include "map/dings/label.h"

#include "besch/skinverwaltung.h"
#include "gui/windows.h"
#include "world/krvworld.h"

label_t::label_t(karte_t* welt, koord3d pos, spieler_t* owner, const char* text) : ding_t(welt, pos) {
    set_owner(owner);
    welt->add_label(pos.get_2d());
    if (grund_t* surface = welt->top_ground_at(pos.get_2d())) {
        if (text) {
            surface->set_text(text);
        }
        charge(owner, welt->get_settings().cost_buy_land);
    }
}

// Reads the record and no more: the land is not charged again, and the square enters the world's
// list in laden_abschliessen.
label_t::label_t(karte_t* welt, loadsave_t& file) : ding_t(welt) {
    ding_t::rdwr(file);
}

label_t::~label_t() {
    welt->remove_label(get_pos().get_2d());
    if (grund_t* surface = welt->top_ground_at(get_pos().get_2d())) {
        surface->set_text(nullptr);
    }
}

image_id_t label_t::get_image() const {
    // The flag would only be in the way of whatever else stands here.
    const grund_t* ground = get_ground();
    return ground && ground->object_at(0) == this ? skin_image(skinverwaltung_t::marked_cursor) : NO_IMAGE;
}

void label_t::laden_abschliessen() {
    welt->add_label(get_pos().get_2d());
}

void label_t::zeige_info() {
    open_label_info(this);
}
