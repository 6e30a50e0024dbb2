#pragma once

#include <vector>

#include "foundation/dataobj/koord3d.h"
#include "gui/widgets/gui_komponente.h"

class ding_t;
class karte_t;

/// A small picture of the map around a position, or around an object that it follows.
/// A click centres the main view there. The owner must not let the object vanish under it.
class world_view_t : public gui_komponente_t {
public:
    explicit world_view_t(const ding_t* ding);
    world_view_t(karte_t* welt, koord3d location);

    /// The size at which a view shows one square at the current zoom.
    static koord square_size();

    /// Stops following an object.
    void set_location(koord3d new_location);
    koord3d get_location() const;
    /// Null shows nothing.
    void set_object(const ding_t* new_ding);
    /// Keeps a fixed position on its ground after the map has turned.
    void map_rotated(int32_t new_max_x);

    void set_size(koord size) override;
    void infowin_event(const ui_event_t* ev) override;
    void draw(koord offset) override;

private:
    struct camera_t;

    camera_t aim(koord inner_size) const;
    void build_offsets();
    void draw_squares(koord corner, koord inner_size, const camera_t& camera) const;

    koord3d location;
    const ding_t* ding;
    std::vector<koord> offsets; // from the shown square, back to front
    int raster = 0;             // the width for which the offsets were built
    karte_t* welt;
};
