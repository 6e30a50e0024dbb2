/*
 * Draws a single image at the component's position for a given player number; the setters only
 * store what the next draw uses, and the component's size plays no part in the drawing.
 */
#pragma once

#include "display/krvgraph16.h"
#include "gui/widgets/gui_komponente.h"

/// One image in a player's day colours.
class gui_image_t : public gui_komponente_t {
public:
    explicit gui_image_t(image_id_t image = NO_IMAGE, uint8_t player_nr = 0) : image(image), player_nr(player_nr) {}

    void set_image(image_id_t new_image) { image = new_image; }
    image_id_t get_image() const { return image; }
    void set_player_nr(uint8_t new_player_nr) { player_nr = new_player_nr; }

    void draw(koord offset) override {
        const koord at = offset + get_pos();
        display_player_image(image, at.x, at.y, player_nr, false, true);
    }

private:
    image_id_t image;
    uint8_t player_nr;
};
