/*
 * Handles one tile of a building from construction through animation, turning and loading to
 * removal. The current tile description, the pit flag and the animation frame together decide the
 * images, and also whether the tile takes part in the sync step. A change to any of them must
 * therefore be followed by an update of the sync registration. A tile is bound either to a city or
 * to a factory, through one shared pointer whose meaning a flag decides. Maintenance is booked
 * under a flag as well, so that it is charged and given back once.
 */
#include "map/dings/gebaeude.h"

#include <array>
#include <utility>

#include "besch/fabrik_besch.h"
#include "besch/haus_besch.h"
#include "besch/skinverwaltung.h"
#include "construction/bauer/hausbauer.h"
#include "display/colors.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "foundation/utils/log.h"
#include "foundation/utils/random.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

namespace {

using subtype_t = building_subtype_t;

constexpr uint32_t CONSTRUCTION_TICKS = 5000;
/// One image level is as high as a square is wide.
constexpr int LEVEL_OFFSET = 64;
constexpr int MAX_LEVELS = 256;

// The layouts of a joined station: bit 0 is the direction, two bits close its ends.
constexpr int PLAIN_LAYOUTS = 4;
constexpr int LAYOUT_EAST_WEST = 1;
constexpr int LAYOUT_FRONT_END = 2;
constexpr int LAYOUT_BACK_END = 4;

bool hides_buildings() {
    return umgebung_t::hide_building_mode != umgebung_t::HIDE_NO_BUILDINGS;
}

/// Stations, depots and headquarters stay in view in every hiding mode.
bool is_hideable(const haus_besch_t& besch) {
    // This relies on the order of the subtypes: those from OTHER upwards stay in view.
    return besch.get_subtype() < subtype_t::OTHER;
}

bool is_hidden(const haus_besch_t& besch) {
    // Ordinary houses are hidden in every hiding mode, special buildings only when all are to be
    // hidden.
    if (besch.get_type() != building_type_t::SPECIAL) {
        return hides_buildings();
    }
    return umgebung_t::hide_building_mode == umgebung_t::HIDE_ALL_BUILDINGS && is_hideable(besch);
}

int turned_layout(const haus_besch_t& besch, int layout) {
    // Each entry is the layout after a quarter turn, so the direction bit flips each time. An end
    // bit moves to the other end when the axis reverses: with 8 layouts, 2 becomes 5, then 12 % 8
    // = 4, then 3, then 2 again.
    constexpr std::array<int, 16> TURNED_STATION{1, 8, 5, 10, 3, 12, 7, 14, 9, 0, 13, 2, 11, 4, 15, 6};
    const int layouts = besch.get_layouts();
    if (besch.get_subtype() != subtype_t::NONE && layouts > PLAIN_LAYOUTS) {
        return TURNED_STATION[layout % TURNED_STATION.size()] % layouts;
    }
    // Other buildings step back by one within their group of four, and bit 2 keeps the group. With
    // 8 layouts 0 becomes 3 and 5 becomes 4; with 2 layouts 0 and 1 change places.
    return ((layout + PLAIN_LAYOUTS - 1) % layouts % PLAIN_LAYOUTS + (layout & PLAIN_LAYOUTS)) % layouts;
}

int way_level(const grund_t& ground) {
    return ground.get_way_yoff() / ding_t::HEIGHT_STEP_OFFSET;
}

/// The building whose way runs at that height, be it on the lifted way of a bridge start.
gebaeude_t* building_at_way_height(const karte_t& welt, koord3d pos) {
    const grund_t* ground = welt.ground_at(pos);
    if (!ground) {
        ground = welt.ground_at(koord3d(pos.get_2d(), pos.z - 1));
        // Ground one level lower counts only if its way is lifted by exactly one level, so a
        // building that merely stands below is not taken for a neighbour.
        ground = ground && way_level(*ground) == 1 ? ground : nullptr;
    }
    return ground ? ground->find<gebaeude_t>() : nullptr;
}

} // namespace

gebaeude_t::gebaeude_t(karte_t* welt, koord3d pos, spieler_t* owner, const haus_tile_besch_t* first_tile)
    : ding_t(welt, pos) {
    set_owner(owner);
    if (first_tile) {
        set_tile(first_tile);
    }
    // Where the way does not follow the slope, the building is drawn one height step higher.
    if (const grund_t* ground = get_ground(); ground && ground->get_slope() != ground->get_way_slope()) {
        set_yoff(-HEIGHT_STEP_OFFSET);
    }
    // Comes last because it needs both the tile and the owner who is charged.
    set_maintenance_booked(true);
}

gebaeude_t::gebaeude_t(karte_t* welt, loadsave_t& file) : ding_t(welt) {
    gebaeude_t::rdwr(file);
}

gebaeude_t::~gebaeude_t() {
    if (stadt_t* city = get_stadt()) {
        city->remove_gebaeude_from_stadt(this);
    }
    if (is_attraction()) {
        welt->remove_attraction(this);
    }
    set_maintenance_booked(false);
}

void gebaeude_t::take_over_record(const gebaeude_t& loaded) {
    // The maintenance is given back while the old owner is still set. laden_abschliessen books it
    // again for the loaded owner.
    set_maintenance_booked(false);
    set_owner_nr(loaded.get_owner_nr());
    set_xoff(loaded.get_xoff());
    set_yoff(loaded.get_yoff());
    build_time = loaded.build_time;
    show_pit = false;
    update_sync_registration();
}

const haus_besch_t* gebaeude_t::get_besch() const {
    return tile->get_building();
}

koord3d gebaeude_t::get_origin() const {
    return get_pos() - tile->get_offset();
}

koord gebaeude_t::get_extent() const {
    return get_besch()->get_size(tile->get_layout());
}

void gebaeude_t::set_maintenance_booked(bool booked) {
    // Without a tile there is no level to charge for. Asking for the state already in force does
    // nothing, so booking twice charges once.
    if (tile && booked != maintenance_booked) {
        const money_t maintenance = money_t{get_besch()->get_level()} * welt->get_settings().maintenance_building;
        change_owner_maintenance(booked ? maintenance : -maintenance);
        maintenance_booked = booked;
    }
}

void gebaeude_t::set_fab(fabrik_t* factory) {
    if (factory && get_stadt()) {
        dbg->fatal("gebaeude_t::set_fab()", "building already bound to city!");
    }
    // Null leaves a city's building alone, since writing it would wipe the city from the shared
    // pointer. On a factory's building it clears the factory but keeps the flag, so neither getter
    // returns anything until set_stadt is called.
    if (factory || is_factory) {
        is_factory = true;
        bound_to.factory = factory;
    }
}

void gebaeude_t::set_stadt(stadt_t* city) {
    if (get_fab()) {
        dbg->fatal("gebaeude_t::set_stadt()", "building already bound to factory!");
    }
    // The flag must go with the pointer, or get_fab would read the city as a factory.
    is_factory = false;
    bound_to.city = city;
}

bool gebaeude_t::is_town_hall() const {
    return get_besch()->get_type() == building_type_t::SPECIAL && get_besch()->get_subtype() == subtype_t::TOWNHALL;
}

bool gebaeude_t::is_headquarters() const {
    return get_besch()->get_type() == building_type_t::SPECIAL && get_besch()->get_subtype() == subtype_t::HEADQUARTERS;
}

bool gebaeude_t::is_monument() const {
    return get_besch()->get_subtype() == subtype_t::MONUMENT;
}

bool gebaeude_t::is_attraction() const {
    return tile && get_besch()->get_type() == building_type_t::SPECIAL && get_besch()->is_attraction();
}

bool gebaeude_t::is_animated() const {
    return tile && tile->get_phases() > 1;
}

int32_t gebaeude_t::scale_level(int32_t level, int32_t city_rounding) const {
    constexpr int32_t LEVELS_PER_TRAVELLER = 4;
    constexpr int32_t NORMAL_PASSENGER_FACTOR = 16;
    if (get_stadt()) {
        // The division by 4 comes first and drops the remainder. For passengers, level 3 with a
        // factor of 8 gives (3 + 6) / 4 = 2, then 2 * 8 / 16 = 1.
        return (level + city_rounding) / LEVELS_PER_TRAVELLER * welt->get_settings().passenger_factor /
               NORMAL_PASSENGER_FACTOR;
    }
    // Outside a city the level counts for each square of the ground plan: level 3 on 2 by 2
    // squares gives 12.
    return level * get_besch()->get_groesse().x * get_besch()->get_groesse().y;
}

int32_t gebaeude_t::get_passenger_level() const {
    constexpr int32_t ROUNDING = 6;
    return scale_level(get_besch()->get_level(), ROUNDING);
}

int32_t gebaeude_t::get_mail_level() const {
    constexpr int32_t ROUNDING = 5;
    return scale_level(static_cast<int32_t>(get_besch()->get_weighted_level()), ROUNDING);
}

void gebaeude_t::set_tile(const haus_tile_besch_t* new_tile) {
    build_time = welt->get_ticks();
    // The old tile's images can only be found while it is still set.
    if (tile) {
        mark_levels_dirty();
    }
    tile = new_tile;
    show_pit = get_besch()->has_construction_pit();
    // Neighbours of one kind should not move in step.
    if (!is_in_sync_list()) {
        anim_frame = static_cast<uint8_t>(random_below(tile->get_phases()));
        anim_time = 0;
    }
    update_sync_registration();
    set_flag(DIRTY);
}

void gebaeude_t::update_sync_registration() {
    // A new tile may have fewer phases than the last, and a frame beyond them would ask for an
    // image that does not exist.
    if (!tile || anim_frame >= tile->get_phases()) {
        anim_frame = 0;
    }
    if (show_pit || is_animated()) {
        welt->register_sync_object(this);
    } else {
        welt->unregister_sync_object(this);
    }
}

bool gebaeude_t::sync_step(uint32_t delta_ms) {
    if (!show_pit) {
        animate(delta_ms);
    } else if (welt->get_ticks() - build_time > CONSTRUCTION_TICKS) {
        mark_image_dirty(get_image());
        set_flag(DIRTY);
        show_pit = false;
        // Once the pit is gone, a building without animation has no more need of the sync step and
        // leaves it.
        update_sync_registration();
    }
    return true;
}

void gebaeude_t::animate(uint32_t delta_ms) {
    // At least 1, because the remainder is taken by it below.
    const uint32_t frame_time = std::max<uint32_t>(get_besch()->get_animation_time(), 1);
    const uint32_t elapsed = anim_time + delta_ms;
    if (elapsed <= frame_time) {
        anim_time = static_cast<uint16_t>(elapsed);
        return;
    }

    const int season = is_above_snowline();
    const uint8_t next_frame = anim_frame + 1 < tile->get_phases() ? anim_frame + 1 : 0;
    // This must run before the frame changes, as the images are looked up by the current frame.
    if (tile->is_animated(season)) {
        set_flag(DIRTY);
        mark_levels_dirty();
    }
    mark_image_dirty(tile->get_foreground(season, anim_frame));
    mark_image_dirty(tile->get_foreground(season, next_frame));
    // The surplus carries over: 150 ms plus 60 ms at 200 ms a frame leaves 10 ms. A longer delay
    // still moves on by one frame only.
    anim_time = static_cast<uint16_t>(elapsed % frame_time);
    anim_frame = next_frame;
}

void gebaeude_t::mark_levels_dirty() const {
    for (int level = 0; level < MAX_LEVELS; ++level) {
        // Level 0 goes through get_image, so a pit or placeholder is marked as well. The first
        // level without an image ends the stack.
        const image_id_t image = level == 0 ? get_image() : get_image_at_level(level);
        if (image == NO_IMAGE) {
            break;
        }
        mark_image_dirty(image, -level * LEVEL_OFFSET);
    }
}

image_id_t gebaeude_t::get_image() const {
    if (is_hidden(*get_besch()) || (hides_buildings() && !tile->has_image())) {
        return get_placeholder_image();
    }
    return show_pit ? skin_image(skinverwaltung_t::construction)
                    : tile->get_background(is_above_snowline(), anim_frame, 0);
}

image_id_t gebaeude_t::get_placeholder_image() const {
    const bool is_special = get_besch()->get_type() == building_type_t::SPECIAL;
    if (umgebung_t::hide_transparent) {
        // A factory in the water gets no sidewalk in its place.
        const bool is_offshore = get_fab() && get_fab()->get_besch()->get_placement() == factory_placement_t::WATER;
        return is_offshore ? NO_IMAGE : skin_image(skinverwaltung_t::sidewalk);
    }
    const skin_besch_t* skin = skinverwaltung_t::construction;
    const uint32_t last = skin && skin->get_image_count() > 0 ? skin->get_image_count() - 1 : 0;
    // Special buildings choose their placeholder by subtype, limited to the last image: subtype 5
    // with 3 images takes image 2.
    return skin_image(skin, is_special ? std::min(to_underlying(get_besch()->get_subtype()), last) : 0);
}

image_id_t gebaeude_t::get_image_at_level(int level) const {
    return show_pit || hides_buildings() ? NO_IMAGE : tile->get_background(is_above_snowline(), anim_frame, level);
}

image_id_t gebaeude_t::get_front_image() const {
    if (show_pit || (hides_buildings() && is_hideable(*get_besch()))) {
        return NO_IMAGE;
    }
    return tile->get_foreground(is_above_snowline(), anim_frame);
}

image_id_t gebaeude_t::get_outline_image() const {
    const bool is_outlined = hides_buildings() && umgebung_t::hide_transparent && !show_pit;
    return is_outlined ? tile->get_background(is_above_snowline(), anim_frame, 0) : NO_IMAGE;
}

uint16_t gebaeude_t::get_outline_colour() const {
    constexpr color_t COLOR_MONUMENT = 76;
    constexpr color_t COLOUR_OF_SUBTYPE[] = {COLOR_BLACK,    COLOR_YELLOW, COLOR_YELLOW,
                                             COLOR_MONUMENT, COLOR_RED,    COLOR_GREEN};
    const haus_besch_t& besch = *get_besch();
    // This also keeps special buildings from OTHER upwards away from the colour table, since they
    // are not hidden.
    if (!is_hidden(besch)) {
        return 0;
    }
    const bool is_special = besch.get_type() == building_type_t::SPECIAL;
    return BLEND_50 | BLEND_OUTLINE |
           (is_special ? COLOUR_OF_SUBTYPE[to_underlying(besch.get_subtype())] : COLOR_BLACK);
}

void gebaeude_t::calc_bild() {
    // The ground's own image stays under a building that needs it. Otherwise a foundation is
    // blanked.
    if (get_besch()->needs_ground() && tile->has_image()) {
        return;
    }
    if (grund_t* ground = get_ground(); ground && ground->get_typ() == grund_t::typ::FOUNDATION) {
        ground->set_image(NO_IMAGE);
    }
}

bool gebaeude_t::check_season(int32_t /*month*/) {
    calc_bild();
    return true;
}

void gebaeude_t::cleanup(spieler_t* player) {
    const haus_besch_t& besch = *get_besch();
    // A house of level 2 costs three times the price of a lot, a station or depot just one.
    const int lots = besch.is_station_or_depot() ? 1 : besch.get_level() + 1;
    charge(player, lots * welt->get_settings().cost_multiply_remove_haus);
    if (besch.get_layouts() > 1 && besch.get_type() == building_type_t::SPECIAL) {
        close_station_ends();
    }
    mark_levels_dirty();
    mark_image_dirty(get_front_image());
}

/// The platforms before and behind a removed one now end there.
void gebaeude_t::close_station_ends() const {
    const grund_t* ground = get_ground();
    if (!ground) {
        return;
    }
    const int direction = tile->get_layout() & LAYOUT_EAST_WEST;
    const koord along = direction == LAYOUT_EAST_WEST ? koord::east : koord::south;
    const koord3d here(get_pos().get_2d(), get_pos().z + way_level(*ground));

    // A removed tile of layout 0 runs north-south. Its southern neighbour gets the back end, so
    // layout 2 becomes 6, and its northern one the front end, so 4 becomes 6 too.
    for (const auto& [step, end] : {std::pair{along, LAYOUT_BACK_END}, std::pair{-along, LAYOUT_FRONT_END}}) {
        gebaeude_t* neighbour = building_at_way_height(*welt, here + step);
        if (!neighbour || neighbour->get_besch()->get_layouts() <= PLAIN_LAYOUTS) {
            continue;
        }
        const haus_besch_t* besch = neighbour->get_besch();
        const int layout = neighbour->tile->get_layout() | end;
        // A platform across this one keeps its layout, and so does one whose description has no
        // layout for the closed end.
        if ((layout & LAYOUT_EAST_WEST) == direction && layout < besch->get_layouts()) {
            const koord offset = neighbour->tile->get_offset();
            neighbour->set_tile(hausbauer_t::get_tile(besch, layout, offset.x, offset.y));
        }
    }
}

void gebaeude_t::rotate90() {
    ding_t::rotate90();
    if (get_fab() || get_besch()->get_tile_count() > 1) {
        turn_tile();
    }
}

void gebaeude_t::turn_tile() {
    const haus_besch_t* besch = get_besch();
    const int old_layout = tile->get_layout();
    const int layout = turned_layout(*besch, old_layout);

    koord offset = tile->get_offset();
    // The offset turns within the size of the old layout. When mirrored, offset (0, 1) in a 3 by 2
    // building becomes (2, 0).
    if (besch->can_rotate() || besch->get_layouts() != 1) {
        offset.rotate90(besch->get_size(old_layout).y - 1);
    } else if (welt->get_settings().map_turns % 2 == 0) {
        // Without turned images the building can only be mirrored, which puts it right every second turn.
        offset = besch->get_groesse() - koord(1, 1) - offset;
    }
    // The tile that is now the origin tells the factory its new position.
    if (get_fab() && offset == koord(0, 0)) {
        get_fab()->set_pos(get_pos());
    }

    const koord size = besch->get_size(layout);
    // The description has no tile there, so the old one stays and saving in this rotation is
    // blocked.
    if (offset.x >= size.x || offset.y >= size.y) {
        welt->set_save_rotation_blocked();
        return;
    }
    // Set directly and not through set_tile, which would start the construction time anew.
    // Registration and redrawing must therefore follow here.
    tile = hausbauer_t::get_tile(besch, layout, offset.x, offset.y);
    update_sync_registration();
    set_flag(DIRTY);
    check_turned_tile(offset);
}

/// A building is put up again without its empty tiles, so a game saved with one in the wrong place would not load.
void gebaeude_t::check_turned_tile(koord offset) const {
    if (get_besch()->get_subtype() == subtype_t::HARBOUR || tile->has_image()) {
        return;
    }
    const bool is_origin = offset == koord(0, 0);
    if (const fabrik_t* factory = get_fab()) {
        // For a factory an empty tile blocks saving unless it is the origin and the factory's
        // building has a tile 0. Other buildings only cause a warning.
        if (!is_origin || !factory->get_besch()->get_building()->get_tile(0)) {
            welt->set_save_rotation_blocked();
        }
    } else if (!is_origin) {
        welt->set_save_rotation_warning();
    }
}

void gebaeude_t::laden_abschliessen() {
    calc_bild();
    set_maintenance_booked(true);
    // Only the origin tile is bound to a city, so a building is entered once and not once for each
    // tile.
    if (tile->get_offset() != koord(0, 0) || get_fab()) {
        return;
    }
    // A city building whose city is unknown goes to the nearest one; if there is none, it stays
    // unbound.
    if (!get_besch()->is_city_type()) {
        set_stadt(nullptr);
    } else if (stadt_t* city = get_stadt() ? get_stadt() : welt->find_nearest_city(get_pos().get_2d())) {
        city->add_gebaeude_to_stadt(this);
    }
}
