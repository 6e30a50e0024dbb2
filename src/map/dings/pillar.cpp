/*
 * Keeps one pillar storey in step with its square and its bridge. A new pillar gets its owner and
 * its height first, and only then does calc_bild decide whether the slope hides it; get_image just
 * reads that decision when drawing. The bridge is known by its description alone, so the info
 * window looks for a deck with the same description on the square, and a saved game stores the
 * description's name.
 */
#include "map/dings/pillar.h"

#include <utility>

#include "besch/bruecke_besch.h"
#include "construction/bauer/brueckenbauer.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/utils/log.h"
#include "map/dings/bruecke.h"
#include "world/krvworld.h"

namespace {

// The fragments lack their first letter, so "Rail" and "rail" both match. Rail is tried first: a
// name holding both fragments, such as "Railroad", becomes ClassicRail.
const bruecke_besch_t* find_classic_bridge(const std::string& name) {
    for (const auto& [hint, classic] : {std::pair{"ail", "ClassicRail"}, std::pair{"oad", "ClassicRoad"}}) {
        if (name.find(hint) != std::string::npos) {
            dbg->warning("pillar_t::rdwr()", "Unknown bridge %s replaced by %s", name.c_str(), classic);
            return brueckenbauer_t::get_besch(classic);
        }
    }
    // Neither fragment occurs, so the pillar stays without a description.
    return nullptr;
}

} // namespace

pillar_t::pillar_t(karte_t* welt, koord3d pos, spieler_t* owner, const bruecke_besch_t* besch, int dir,
                   int height_offset)
    : ding_t(welt, pos), dir(static_cast<uint8_t>(dir)), besch(besch) {
    set_owner(owner);
    // A negative offset moves the image up, and 0 marks the lowest storey, which calc_bild tests.
    // Hence the offset must be set before that call.
    set_yoff(-height_offset);
    calc_bild();
}

pillar_t::pillar_t(karte_t* welt, loadsave_t& file) : ding_t(welt) {
    rdwr(file);
}

/// An asymmetric pillar stands at the front edge of its square, so a slope can bury its lowest storey.
void pillar_t::calc_bild() {
    // Storeys with an offset are never hidden, whatever the slope.
    const grund_t* ground = get_yoff() == 0 && besch->is_pillars_asymmetric() ? get_ground() : nullptr;
    hide = ground && (ground->get_slope() == SLOPE_SOUTH || ground->get_slope() == SLOPE_EAST);
}

/// Whether it is buried now follows in calc_bild, once the whole map has turned.
void pillar_t::rotate90() {
    ding_t::rotate90();
    // The pillar has just two orientations, so a quarter turn swaps them.
    dir = dir == BRIDGE_PILLAR_NS ? BRIDGE_PILLAR_EW : BRIDGE_PILLAR_NS;
}

image_id_t pillar_t::get_image() const {
    return hide ? NO_IMAGE : besch->get_background(dir, is_above_snowline());
}

void pillar_t::zeige_info() {
    for (const grund_t* ground : welt->tile_at(get_pos().get_2d())->get_grounds()) {
        // Several grounds can lie above one another here, and bridges of other kinds may cross the
        // square; comparing descriptions leaves those out.
        if (bruecke_t* bridge = ground->find<bruecke_t>(); bridge && bridge->get_besch() == besch) {
            bridge->zeige_info();
        }
    }
}

void pillar_t::rdwr(loadsave_t& file) {
    constexpr size_t NAME_SIZE = 256;
    xml_tag_t tag(file, "pillar_t");
    ding_t::rdwr(file);
    // A pillar without a description is saved with an empty name.
    std::string name = besch ? besch->get_name() : "";
    file.rdwr_str(name, NAME_SIZE);
    file.rdwr_i8(dir);
    if (file.is_loading()) {
        besch = brueckenbauer_t::get_besch(name.c_str());
        besch = besch ? besch : find_classic_bridge(name);
    }
}
