/*
 * Keeps the grounds and halts of a map square, draws them and moves them through saved games. A
 * bare ground pointer in `data` is enough until a second ground or a halt has to be stored;
 * need_details() then puts a tagged details_t in its place, and drop_unneeded_details() turns it
 * back when it holds no more than one ground. Readers go through get_grounds() and get_haltlist(),
 * which hide the two forms. Drawing takes the first ground, the surface, for granted, and load()
 * refuses a square without one.
 */
#include "map/krvplan.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "besch/grund_besch.h"
#include "besch/warenbauer.h"
#include "display/krvgraph16.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/utils/log.h"
#include "gui/windows.h"
#include "map/boden/boden.h"
#include "map/boden/brueckenboden.h"
#include "map/boden/fundament.h"
#include "map/boden/monorailboden.h"
#include "map/boden/tunnelboden.h"
#include "map/boden/wasser.h"
#include "map/dings/gebaeude.h"
#include "map/view_point.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

namespace {

constexpr int END_OF_GROUNDS = -1;
// get_haltlist_count() answers a uint8_t, so a list of 256 halts would count as 0.
constexpr size_t MAX_HALTS_IN_REACH = UINT8_MAX;

// An unbound handle answers false before anything is asked of the halt.
bool has_passenger_or_mail_service(halthandle_t halt) {
    return halt.is_bound() && (!halt->get_connections(warenbauer_t::INDEX_PASSENGERS).empty() ||
                               !halt->get_connections(warenbauer_t::INDEX_MAIL).empty());
}

color_t coverage_colour(halthandle_t halt) {
    const spieler_t* owner = halt.is_bound() ? halt->get_owner() : nullptr;
    return owner ? owner->get_middle_color() : COLOR_WHITE;
}

// Each constructor reads its own ground's data from the file, so the kind must have been read just
// before. The caller owns the result.
grund_t* read_ground(int kind, karte_t* welt, loadsave_t& file, koord pos) {
    switch (kind) {
    case to_underlying(grund_t::typ::PLAIN):
        return new boden_t(welt, file, pos);
    case to_underlying(grund_t::typ::WATER):
        return new wasser_t(welt, file, pos);
    case to_underlying(grund_t::typ::FOUNDATION):
        return new fundament_t(welt, file, pos);
    case to_underlying(grund_t::typ::TUNNEL):
        return new tunnelboden_t(welt, file, pos);
    case to_underlying(grund_t::typ::BRIDGE):
        return new brueckenboden_t(welt, file, pos);
    case to_underlying(grund_t::typ::MONORAIL):
        return new monorailboden_t(welt, file, pos);
    default:
        dbg->fatal("planquadrat_t::rdwr()", "Error while loading game: Unknown ground type '%d'", kind);
    }
}

// Text and objects move over first, because the old ground is deleted at the end. The caller must
// already have taken the old ground out of its square.
void succeed_ground(grund_t* old_ground, grund_t* new_ground) {
    new_ground->take_text_from(old_ground);
    new_ground->take_objects_from(old_ground);
    delete old_ground;
}

// For a ground that no square has taken. Its objects are discarded one by one from the end of the
// list, so the ground is empty when it is deleted.
void discard_ground(grund_t* ground) {
    dbg->error("planquadrat_t::rdwr()", "removing second ground at (%s)", ground->get_pos().to_text());
    while (ding_t* object = ground->get_objlist().remove_last()) {
        discard_loaded(object);
    }
    delete ground;
}

} // namespace

planquadrat_t::~planquadrat_t() {
    // Each ground leaves the square before it is deleted, so that its dying objects never find it half destroyed.
    if (details_t* details = get_details()) {
        const std::vector<grund_t*> grounds = std::exchange(details->grounds, {});
        // The grounds go in reverse order, the surface last.
        std::for_each(grounds.rbegin(), grounds.rend(), std::default_delete<grund_t>());
        // Asked for afresh instead of using `details`: if a dying object causes
        // drop_unneeded_details() to run, the details are already freed and `data` is null, and
        // this delete then does nothing.
        delete get_details();
    } else {
        delete std::exchange(data, nullptr);
    }
}

// Switches the square to the details form if it isn't there yet. The reference holds only until
// drop_unneeded_details() runs.
planquadrat_t::details_t& planquadrat_t::need_details() {
    if (!get_details()) {
        auto* details = new details_t;
        // An empty square gets an empty list, not a list with a null ground in it.
        if (data) {
            details->grounds.push_back(data);
        }
        // Objects from `new` are aligned, so the lowest address bit is free for the tag: details
        // at 0x1000 are stored as 0x1001. From here on `data` must not be used as a ground;
        // get_details() takes the tag off again.
        data = reinterpret_cast<grund_t*>(reinterpret_cast<uintptr_t>(details) + DETAILS_TAG);
    }
    return *get_details();
}

void planquadrat_t::drop_unneeded_details() {
    const details_t* details = get_details();
    if (details && details->grounds.size() <= 1 && details->halt_list.empty() && details->halt.is_null()) {
        // The ground is fetched while the details still exist, since get_karten_boden() reads it
        // from their list. With an empty list `data` becomes null.
        data = get_karten_boden();
        delete details;
    }
}

// Puts the ground in place of whatever the square held and leaves the halts alone. Former grounds
// are not deleted, so the caller must see to them.
void planquadrat_t::set_only_ground(grund_t* ground) {
    if (details_t* details = get_details()) {
        details->grounds.assign(1, ground);
    } else {
        data = ground;
    }
}

grund_t* planquadrat_t::get_ground_of_object(const ding_t* object) const {
    for (grund_t* ground : get_grounds()) {
        if (ground->get_objlist().contains(object)) {
            return ground;
        }
    }
    return nullptr;
}

void planquadrat_t::set_karten_boden(grund_t* bd) {
    KRV_ASSERT(bd);
    if (grund_t* old_surface = get_karten_boden()) {
        // This also sets the surface flag, moves text and objects over and deletes the old
        // surface, so pointers to it are dead afterwards.
        replace_ground(old_surface, bd);
    } else {
        bd->set_flag(grund_t::IS_KARTENBODEN);
        set_only_ground(bd);
    }
    bd->calc_bild();
    minimap_square_changed(bd->get_pos().get_2d());
}

grund_t* planquadrat_t::add_ground(grund_t* bd) {
    KRV_ASSERT(!bd->ist_karten_boden());
    // The surface counts too: a ground at the surface's own height is turned away.
    if (grund_t* const present = get_ground_at_height(bd->get_height())) {
        return present;
    }
    if (get_ground_count() == 0) {
        set_only_ground(bd);
    } else {
        std::vector<grund_t*>& grounds = need_details().grounds;
        const auto is_higher = [bd](const grund_t* ground) { return ground->get_height() > bd->get_height(); };
        // The search starts at the second place so that the surface stays first, even above a
        // lower ground. With heights 5, 3, 8, where 5 is the surface, a ground at 6 gives 5, 3, 6,
        // 8 and one at 2 gives 5, 2, 3, 8. If none is higher, it goes to the end.
        grounds.insert(std::find_if(grounds.begin() + 1, grounds.end(), is_higher), bd);
    }
    minimap_square_changed(bd->get_pos().get_2d());
    return bd;
}

bool planquadrat_t::remove_ground(grund_t* bd) {
    const int ground_size = get_ground_count();
    KRV_ASSERT(!bd->ist_karten_boden() && ground_size > 0);
    // The square may hold a bare pointer, so the list is made first to have something to erase
    // from; drop_unneeded_details() undoes that below.
    const bool was_here = std::erase(need_details().grounds, bd) > 0;
    KRV_ASSERT(was_here);
    drop_unneeded_details();
    return was_here;
}

void planquadrat_t::replace_ground(grund_t* alt, grund_t* neu) {
    KRV_ASSERT(alt != nullptr && neu != nullptr);
    if (get_ground_count() <= 1) {
        KRV_ASSERT(get_ground_count() == 0 || get_karten_boden() == alt);
        set_only_ground(neu);
    } else {
        // More than one ground means that the details exist, so get_details() is not null here.
        std::ranges::replace(get_details()->grounds, alt, neu);
    }
    // The flag follows the place: `neu` gets it if it now stands first and loses it otherwise. It
    // is in the square before the objects move to it.
    neu->set_flag(grund_t::IS_KARTENBODEN, get_karten_boden() == neu);
    succeed_ground(alt, neu);
}

void planquadrat_t::make_land(karte_t* welt) {
    convert_surface(welt, false);
}

void planquadrat_t::make_water(karte_t* welt) {
    convert_surface(welt, true);
}

// The surface is exchanged only if its top agrees with the wish and its type does not. At water
// level 0, land with its top at 0 counts as submerged: make_water() turns it into water, while
// make_land() only clears it.
void planquadrat_t::convert_surface(karte_t* welt, bool to_water) {
    grund_t* surface = get_karten_boden();
    if (!surface) {
        return;
    }
    const koord3d pos = surface->get_pos();
    surface->delete_all_objects(nullptr);

    const bool is_submerged = surface->get_top_height() <= welt->get_water_level();
    if (is_submerged != to_water || surface->is_water() == to_water) {
        // Only this branch reports the change itself, as set_karten_boden() does so for the other
        // two.
        minimap_square_changed(pos.get_2d());
    } else if (to_water) {
        set_karten_boden(new wasser_t(welt, pos));
    } else {
        // The slope is read before the call starts, and so before the old surface is deleted in
        // it.
        set_karten_boden(new boden_t(welt, pos, surface->get_slope()));
    }
}

void planquadrat_t::check_season(int32_t month) {
    for (grund_t* ground : get_grounds()) {
        ground->calc_bild_internal();
        ground->get_objlist().check_season(month);
    }
}

void planquadrat_t::set_halt(halthandle_t halt) {
    // A null halt takes the same way: it overwrites the old one, and the details go if nothing
    // else needs them.
    need_details().halt = halt;
    drop_unneeded_details();
}

bool planquadrat_t::is_in_haltlist(halthandle_t halt) const {
    return std::ranges::find(get_haltlist(), halt) != get_haltlist().end();
}

void planquadrat_t::add_to_haltlist(halthandle_t halt) {
    const bool is_listed = is_in_haltlist(halt);
    // A full list turns away new halts only; one already listed may still be ranked anew.
    if (!halt.is_bound() || (!is_listed && get_haltlist().size() == MAX_HALTS_IN_REACH)) {
        return;
    }
    std::vector<halthandle_t>& halts = need_details().halt_list;
    // Such halts are not ranked. A new one goes to the end, a listed one keeps its place.
    if (!halt->get_owner() || !has_passenger_or_mail_service(halt)) {
        if (!is_listed) {
            halts.push_back(halt);
        }
        return;
    }

    const koord here = get_karten_boden()->get_pos().get_2d();
    const auto distance_to = [here](halthandle_t other) {
        return koord::manhattan_distance(here, other->nearest_tile_pos(here));
    };
    const int distance = distance_to(halt);
    // The new halt goes before the first one that is farther away or serves neither passengers nor
    // mail, so equals keep their order. With distances 2, 4 and then a goods halt, a halt at
    // distance 4 comes third.
    const auto ranks_lower = [&](halthandle_t other) {
        return !has_passenger_or_mail_service(other) || distance_to(other) > distance;
    };
    // Taken out first, so that a listed halt moves instead of appearing twice.
    std::erase(halts, halt);
    halts.insert(std::ranges::find_if(halts, ranks_lower), halt);
}

// The halt's tiles must already have been released with set_halt(), as any tile in range that
// still names the halt keeps it listed.
void planquadrat_t::remove_from_haltlist(karte_t* welt, halthandle_t halt) {
    if (!is_in_haltlist(halt)) {
        return;
    }
    if (const grund_t* surface = get_karten_boden()) {
        const int radius = welt->get_settings().station_coverage;
        const koord3d here = surface->get_pos();
        // Looks at the square of tiles around this one, itself included: a radius of 2 gives 5 by
        // 5.
        for (int y = here.y - radius; y <= here.y + radius; ++y) {
            for (int x = here.x - radius; x <= here.x + radius; ++x) {
                if (const planquadrat_t* square = welt->tile_at(x, y); square && square->get_halt() == halt) {
                    return;
                }
            }
        }
    }
    std::erase(get_details()->halt_list, halt);
    drop_unneeded_details();
}

void planquadrat_t::display_ground(int xpos, int ypos) const {
    // A surface flagged DRAW_AS_DING is left to display_objects(), which draws it just before its
    // objects.
    if (const grund_t* surface = get_karten_boden(); !surface->has_flag(grund_t::DRAW_AS_DING)) {
        surface->display_ground(xpos, ypos);
    }
}

void planquadrat_t::display_objects(int xpos, int ypos, int raster_width, bool is_global, int hmin, int hmax) const {
    const std::span<grund_t* const> grounds = get_grounds();
    const grund_t* surface = grounds.front();
    if (surface->has_flag(grund_t::DRAW_AS_DING)) {
        surface->display_ground(xpos, ypos);
    }
    surface->display_objects(xpos, ypos, is_global);

    for (const grund_t* ground : grounds.subspan(1)) {
        // The grounds after the surface rise in height, so none of the rest can be within the
        // limit.
        if (ground->get_height() > hmax) {
            break;
        }
        if (ground->get_height() >= hmin) {
            // A ground at height 3 over a surface displayed at 1 is drawn two levels up, which is
            // a smaller y. A ground below the surface gives a negative number and lands further
            // down.
            const int levels = ground->get_height() - surface->get_disp_height();
            const int y = ypos - levels_to_pixels(levels, raster_width);
            ground->display_ground(xpos, y);
            ground->display_objects(xpos, y, is_global);
        }
    }
}

void planquadrat_t::display_overlay(int xpos, int ypos) const {
    if (umgebung_t::show_station_coverage && !get_haltlist().empty()) {
        display_coverage(xpos, ypos);
    }
    const std::span<grund_t* const> grounds = get_grounds();
    grounds.front()->display_overlay(xpos, ypos);
    for (grund_t* ground : grounds.subspan(1)) {
        const int levels = ground->get_disp_height() - grounds.front()->get_disp_height();
        // One level is half a raster width: at raster 64, two levels lift the overlay by 64
        // pixels.
        ground->display_overlay(xpos, ypos - levels * display_get_raster_width() / 2);
    }
}

void planquadrat_t::display_coverage(int xpos, int ypos) const {
    const grund_t* surface = get_grounds().front();
    const bool dirty = surface->has_flag(grund_t::DIRTY);
    const std::span<const halthandle_t> halts = get_haltlist();

    if (umgebung_t::transparent_station_coverage) {
        image_id_t shape = surface->get_image();
        // A surface without an image of its own borrows the ground image for its height and slope,
        // so that there is a shape to tint.
        if (shape == NO_IMAGE) {
            shape = grund_besch_t::get_ground_image(surface->get_disp_height(), surface->get_disp_slope());
        }
        for (const halthandle_t halt : halts) {
            const flagged_color_t tint = PLAYER_COLOR_FLAG | BLEND_25 | BLEND_OUTLINE | coverage_colour(halt);
            display_image_blended(shape, xpos, ypos, tint, dirty);
        }
        return;
    }

    // A stack of small boxes, the first halt's on top.
    constexpr int STACK_STEP = 2;
    const int raster = display_get_raster_width();
    const int side = raster / 8;
    const int x = xpos + raster / 2 - side;
    const int y = ypos + 3 * raster / 4 - side - (surface->get_slope() != SLOPE_FLAT ? side : 0);
    // Drawn from the last halt to the first, so that the first covers the others. At raster 64 the
    // boxes are 8 pixels wide, and the third halt's lies 4 pixels left of and below the first's.
    for (int place = static_cast<int>(halts.size()) - 1; place >= 0; --place) {
        const int shift = place * STACK_STEP;
        display_fill_rect_clip(x - shift, y + shift, side, side, coverage_colour(halts[place]), dirty);
    }
}

void planquadrat_t::rdwr(loadsave_t& file, karte_t* welt, koord pos) {
    xml_tag_t tag(file, "planquadrat_t");
    if (file.is_loading()) {
        load(file, welt, pos);
        return;
    }
    // The surface is written first, and load() relies on that: it takes the first ground it reads
    // as the surface.
    for (grund_t* ground : get_grounds()) {
        file.wr_obj_type(to_underlying(ground->get_typ()));
        ground->rdwr(file);
    }
    file.wr_obj_type(END_OF_GROUNDS);
}

void planquadrat_t::load(loadsave_t& file, karte_t* welt, koord pos) {
    int corner_height = welt->get_water_level();
    for (int kind = file.rd_obj_type(); kind != END_OF_GROUNDS; kind = file.rd_obj_type()) {
        grund_t* ground = read_ground(kind, welt, file, pos);
        // The building is unknown, or it is a factory's, which lays its foundations again.
        if (ground->get_typ() == grund_t::typ::FOUNDATION && !ground->find<gebaeude_t>()) {
            grund_t* plain = new boden_t(welt, ground->get_pos());
            // `ground` already points to the new ground when the old one is deleted, so the code
            // below goes on with the replacement.
            succeed_ground(std::exchange(ground, plain), plain);
        }

        // Every ground writes its height into the grid as it loads, and the surface's must stay.
        if (!get_karten_boden()) {
            ground->set_flag(grund_t::IS_KARTENBODEN);
            set_only_ground(ground);
            // Read only now, because the ground's own loading has just written it.
            corner_height = welt->get_grid_height(pos);
        } else {
            if (add_ground(ground) != ground) {
                discard_ground(ground);
            }
            // Needed after a discarded ground as well, since that one wrote its height too.
            welt->set_grid_height(pos, corner_height);
        }
    }
    if (!get_karten_boden()) {
        dbg->fatal("planquadrat_t::rdwr()", "Error while loading game: no ground at (%s)", pos.to_text());
    }
}
