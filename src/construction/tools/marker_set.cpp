/*
 * Puts a tool's markers on the map and takes them off again, along with grounds added only to
 * carry them. A marker knows its set and its slot, so the slot becomes null whichever side deletes
 * the marker. Slots must keep their index until clear() empties the vector, or a marker would null
 * its neighbour's slot. A set that dies first cuts the link, so that remaining markers do not
 * write into freed memory.
 */
#include "construction/tools/marker_set.h"

#include "map/boden/grund.h"
#include "map/dings/zeiger.h"
#include "world/krvworld.h"

/// A cursor object that empties its slot in the set when its ground deletes it.
class marker_set_t::marker_t final : public zeiger_t {
public:
    // A marker belongs to a tool, not to the game.
    marker_t(karte_t* welt, koord3d pos, marker_set_t* set)
        : zeiger_t(welt, pos, nullptr), set(set), slot(set->markers.size()) {
        set_flag(NOT_SAVED);
    }

    ~marker_t() override {
        if (set != nullptr) {
            set->markers[slot] = nullptr;
        }
    }

    void leave_set() { set = nullptr; }

private:
    marker_set_t* set;
    size_t slot;
};

namespace {

void remove_if_bare_carrier(karte_t* welt, koord3d pos) {
    grund_t* const ground = welt->ground_at(pos);
    if (ground != nullptr && !ground->ist_karten_boden() && ground->get_object_count() == 0 &&
        (ground->is_tunnel() || ground->get_typ() == grund_t::typ::MONORAIL)) {
        welt->tile_at(pos.get_2d())->remove_ground(ground);
        delete ground;
        welt->set_dirty();
    }
}

} // namespace

/// Markers that are still on the map stay with their grounds.
marker_set_t::~marker_set_t() {
    for (marker_t* marker : markers) {
        if (marker != nullptr) {
            marker->leave_set();
        }
    }
}

void marker_set_t::place(karte_t* world, grund_t* ground, image_id_t image, image_id_t front_image) {
    welt = world;
    // Must be made before push_back(), as its slot is the present size: with 3 entries it gets
    // slot 3.
    auto* const marker = new marker_t(welt, ground->get_pos(), this);
    markers.push_back(marker);
    marker->set_image(image);
    marker->set_after_image(front_image);
    if (!ground->add_object(marker)) {
        marker->set_flag(ding_t::NOT_ON_MAP);
    }
}

void marker_set_t::clear() {
    for (const marker_t* marker : markers) {
        if (marker != nullptr) {
            // Copied before the marker is deleted. The marker has to go first, because a carrier
            // is removed only when it holds no objects.
            const koord3d pos = marker->get_pos();
            marker->mark_image_dirty(marker->get_image());
            marker->mark_image_dirty(marker->get_front_image());
            delete marker;
            remove_if_bare_carrier(welt, pos);
        }
    }
    markers.clear();
}

koord3d marker_set_t::first_position() const {
    return !markers.empty() && markers.front() != nullptr ? markers.front()->get_pos() : koord3d::invalid;
}
