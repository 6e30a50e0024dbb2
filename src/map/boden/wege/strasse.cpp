/*
 * Loads roads and keeps a sidewalk's town speed limit in step with the road's description.
 */
#include "map/boden/wege/strasse.h"

#include "besch/weg_besch.h"
#include "foundation/dataobj/loadsave.h"

void strasse_t::set_gehweg(bool yes) {
    set_way_flag(HAS_SIDEWALK, yes);
    if (yes && get_besch() && get_besch()->get_topspeed() > TOWN_SPEED_LIMIT) {
        limit_max_speed(TOWN_SPEED_LIMIT);
    }
}

void strasse_t::rdwr(loadsave_t& file) {
    xml_tag_t tag(file, "strasse_t");
    weg_t::rdwr(file);
    bool sidewalk = has_sidewalk();
    if (file.get_version() < save_version(0, 89, 0)) {
        file.rdwr_bool(sidewalk);
    }
    rdwr_besch(file, waytype_t::ROAD, "strasse_t::rdwr()", "street");
    if (file.is_loading()) {
        // Must follow rdwr_besch, because set_gehweg needs the description: with a top speed of
        // 100, a saved limit of 80 drops to 50.
        set_gehweg(sidewalk);
    }
}
