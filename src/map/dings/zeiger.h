#pragma once

#include "foundation/dataobj/ribi.h"
#include "map/krvdings.h"

/// The map cursor, which the world owns: it shows the active tool's image and marks the area the tool would act on.
/// Tools also put some on grounds as previews.
class zeiger_t : public ding_t {
public:
    /// The y offset of a cursor that points at whole squares; only such a cursor marks its area.
    static constexpr int8_t SQUARE_YOFF = 4;

    zeiger_t(karte_t* welt, koord3d pos, spieler_t* player);
    zeiger_t(karte_t* welt, loadsave_t& file);

    /// Moves the cursor with its marks.
    void change_pos(koord3d new_pos);

    koord get_area() const { return area; }
    void set_area(koord new_area, bool new_centred);
    /// Whether the area was set since the last call, so that an area set by a tool survives the tool's selection.
    bool take_area_kept();

    void set_image(image_id_t new_image) { exchange_image(image, new_image); }
    void set_after_image(image_id_t new_image) { exchange_image(after_image, new_image); }

    /// The side of the square that the pointer is on.
    ribi_t get_side() const { return side; }
    void set_side(ribi_t new_side) { side = new_side; }

    const char* get_name() const override { return "Zeiger"; }
    typ get_typ() const override { return typ::CURSOR; }
    image_id_t get_image() const override { return image; }
    image_id_t get_front_image() const override { return after_image; }

private:
    void exchange_image(image_id_t& slot, image_id_t new_image);
    void mark_area(bool mark) const;
    void mark_surroundings(bool mark) const;

    koord area{0, 0};
    bool centred = false;
    bool area_kept = false;
    ribi_t side = RIBI_ALL;
    image_id_t image = NO_IMAGE;
    image_id_t after_image = NO_IMAGE;
};
