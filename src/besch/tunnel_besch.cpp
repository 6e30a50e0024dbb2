/*
 * Picks tunnel portal images by slope and season from the child lists, and fills in values for
 * tunnels of the oldest format. The public image getters all pass through get_portal(), which
 * handles the slope order and the fallback from winter to summer.
 */
#include "besch/tunnel_besch.h"

#include "besch/skin_besch.h"
#include "besch/way_images.h"
#include "besch/weg_besch.h"

#include <string_view>

namespace {

enum child_t : size_t { BACKGROUND = 2, FOREGROUND, CURSOR, WINTER_BACKGROUND, WINTER_FOREGROUND };

constexpr int32_t OLD_FORMAT_PRICE = 200000;
constexpr int32_t OLD_FORMAT_MAINTENANCE = 500;
constexpr int32_t OLD_FORMAT_ROAD_SPEED = 120;
constexpr int32_t OLD_FORMAT_TRACK_SPEED = 280;

} // namespace

const bild_besch_t* tunnel_besch_t::get_portal(size_t summer_index, size_t winter_index, slope_t slope,
                                               bool snow) const {
    // The list entry is rotated by one below: 3 becomes (3 + 1) % 4 = 0, and 0 becomes 1.
    const size_t slope_entry = slope_list_entry(slope);
    if (slope_entry == NO_LIST_ENTRY) {
        return nullptr;
    }
    // Portal lists begin with the slope that other lists end with.
    const size_t entry = (slope_entry + 1) % 4;
    const bild_besch_t* const winter = snow && season_count == 1 ? get_listed_bild(winter_index, entry) : nullptr;
    // A winter image that is absent or empty falls back to the summer one, so snow alone does not
    // make a portal vanish.
    return image_number_of(winter) != NO_IMAGE ? winter : get_listed_bild(summer_index, entry);
}

const bild_besch_t* tunnel_besch_t::get_background(slope_t slope, bool snow) const {
    return get_portal(BACKGROUND, WINTER_BACKGROUND, slope, snow);
}

const bild_besch_t* tunnel_besch_t::get_foreground(slope_t slope, bool snow) const {
    return get_portal(FOREGROUND, WINTER_FOREGROUND, slope, snow);
}

image_id_t tunnel_besch_t::get_background_nr(slope_t slope, bool snow) const {
    return image_number_of(get_background(slope, snow));
}

image_id_t tunnel_besch_t::get_foreground_nr(slope_t slope, bool snow) const {
    return image_number_of(get_foreground(slope, snow));
}

const weg_besch_t* tunnel_besch_t::get_own_way() const {
    // The way is the last child, so it is found from the end whatever precedes it.
    return version3_flag ? get_child<weg_besch_t>(get_child_count() - 1) : nullptr;
}

void tunnel_besch_t::complete_old_format() {
    // Setting the speed below makes a second call harmless.
    if (topspeed != 0) {
        return;
    }
    // Any name but "RoadTunnel" yields a railway tunnel.
    const bool for_road = std::string_view(get_name()) == "RoadTunnel";
    waytype = for_road ? waytype_t::ROAD : waytype_t::TRACK;
    topspeed = for_road ? OLD_FORMAT_ROAD_SPEED : OLD_FORMAT_TRACK_SPEED;
    price = OLD_FORMAT_PRICE;
    maintenance = OLD_FORMAT_MAINTENANCE;
    intro_date = DEFAULT_INTRO_DATE;
    retire_date = DEFAULT_RETIRE_DATE;
}

const skin_besch_t* tunnel_besch_t::get_cursor_skin() const {
    return get_child<skin_besch_t>(CURSOR);
}
