#pragma once

#include "foundation/dataobj/koord3d.h"
#include "foundation/types.h"

#include <vector>

class grund_t;
class karte_t;

/// The marker objects that a tool has put on the map. Grounds own their objects, and a ground may be cleared or the
/// whole world destroyed while a tool waits for its second click, so a marker that goes takes itself out of the set.
class marker_set_t {
public:
    marker_set_t() = default;
    marker_set_t(const marker_set_t&) = delete;
    marker_set_t& operator=(const marker_set_t&) = delete;
    ~marker_set_t();

    /// Puts a marker on the ground; `front_image` is drawn over the ground's other objects.
    void place(karte_t* world, grund_t* ground, image_id_t image, image_id_t front_image = NO_IMAGE);

    /// Deletes the markers, and the tunnel and elevated grounds that existed only to carry them.
    void clear();

    /// Where the first marker stands now (it follows a rotation of the map); invalid when there is none.
    koord3d first_position() const;

private:
    class marker_t;

    karte_t* welt = nullptr;
    std::vector<marker_t*> markers; ///< null where the map has deleted a marker
};
