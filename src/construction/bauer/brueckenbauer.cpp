/*
 * Finds where a bridge can end, builds it and takes it down again. build() reads the direction
 * from the way or power line that stops at the start, lets find_end() walk square by square to a
 * landing, and then hands over to span_t, which sets the ramps, decks and pillars. Removal gathers
 * the grounds of the bridge by stepping from neighbour to neighbour, and checks them all before it
 * touches the first. Searches and menus know only the descriptions entered through
 * register_besch().
 */
#include "construction/bauer/brueckenbauer.h"

#include "besch/bruecke_besch.h"
#include "construction/bauer/ground_work.h"
#include "construction/bauer/registry.h"
#include "construction/bauer/wegbauer.h"
#include "construction/refusals.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "gui/windows.h"
#include "map/boden/brueckenboden.h"
#include "map/crossing_logic.h"
#include "map/dings/bruecke.h"
#include "map/dings/leitung.h"
#include "map/dings/pillar.h"
#include "world/krvworld.h"

namespace {

constexpr const char* NO_WAY_END = "A bridge must start on a way!";
constexpr const char* NO_SINGLE_SLOPE = "Bruecke muss an\neinfachem\nHang beginnen!\n";
constexpr const char* TOO_LONG = "Bridge is too long for this type!\n";
constexpr const char* TOO_HIGH = "bridge is too high for its type!";
constexpr const char* BRIDGE_IN_USE = "Die Bruecke ist nicht frei!\n";

string_hashmap_tpl<bruecke_besch_t*> bridges_by_name;

bool is_plain(const grund_t* ground) {
    return ground->get_typ() == grund_t::typ::PLAIN;
}

bool is_elevated(const grund_t* ground) {
    return ground->get_typ() == grund_t::typ::MONORAIL;
}

/// The description of the way or power line that a bridge of that waytype would continue; null when there is none.
const weg_besch_t* carried_desc(const grund_t* ground, waytype_t waytype) {
    // A power line is an object on the ground, so its presence is tested with find(). The answer
    // is the default description, not that of the line found.
    if (waytype == waytype_t::POWERLINE) {
        return ground->find<leitung_t>() != nullptr ? wegbauer_t::get_default_desc(waytype) : nullptr;
    }
    const weg_t* const way = ground->get_way(waytype);
    return way != nullptr ? way->get_besch() : nullptr;
}

/// The directions that a ramp on this ground would have to serve; all of them where a ramp is out of the question.
ribi_t ramp_directions(const grund_t* ground, waytype_t waytype) {
    // Two ways can share a ramp only as a road with tram tracks, and then the directions of both
    // count. RIBI_ALL works as a refusal: it is no single direction, so neither build() nor
    // ends_on() accepts it.
    if (ground->has_two_ways()) {
        return waytype == waytype_t::ROAD && ground->get_way_nr(1)->is_tram() ? all_way_directions(ground) : RIBI_ALL;
    }
    if (waytype == waytype_t::POWERLINE) {
        const leitung_t* const line = ground->find_power_line();
        return line == nullptr ? RIBI_NONE : ground->has_ways() ? RIBI_ALL : line->get_ribi();
    }
    return ground->get_way_ribi_unmasked(waytype);
}

/// Whether the deck can run onto this ground, which lies at its own height.
bool deck_lands_on(const grund_t* ground, waytype_t waytype, ribi_t direction) {
    const weg_t* const own_way = ground->get_way(waytype);
    if (ground->get_way_slope() != SLOPE_FLAT || !ground->has_ways()) {
        return false;
    }
    if (!is_plain(ground)) {
        return is_elevated(ground) && own_way != nullptr;
    }
    const weg_t* const first_way = ground->get_way_nr(0);
    // A way in second place must stay straight once the bridge joins it. One that runs north and
    // south accepts a bridge heading north, but a bridge heading east would bend it.
    if (own_way != nullptr) {
        return own_way == first_way || ribi_is_straight(own_way->get_ribi_unmasked() | direction);
    }
    // Without a way of its own the bridge can only meet the other one at a crossing, which must
    // exist for this pair of waytypes.
    return !ground->has_two_ways() && !ground->is_halt() && ground->get_depot() == nullptr &&
           crossing_logic_t::get_crossing(waytype, first_way->get_waytype()) != nullptr &&
           (first_way->get_ribi_unmasked() & direction) == 0;
}

/// Whether the bridge ends on this ground, which lies at the height of its start.
bool ends_on(const grund_t* ground, waytype_t waytype, koord step, bool planned) {
    if (ground->is_halt() || ground->get_depot() != nullptr) {
        return false;
    }
    // The comparison is exact: the way must lead away from the bridge and nowhere else. A bridge
    // heading east can end where the one direction is east, but not at a junction or a bend.
    const ribi_t directions = ramp_directions(ground, waytype);
    const bool leads_on = directions == ribi_from_koord(step);
    if (!is_plain(ground)) {
        // Only the surface can become a ramp, so an elevated way must meet the deck by itself.
        return is_elevated(ground) && leads_on && ground->get_edge_height(-step) > ground->get_height();
    }
    const bool is_bare = !ground->has_ways() && ground->find_power_line() == nullptr;
    const bool has_stump = directions == RIBI_NONE && carried_desc(ground, waytype) != nullptr;
    // Free flat ground counts for planned bridges alone. If build() accepted it, a bridge would
    // stop at the first empty square in front of its start.
    if (ground->get_slope() == SLOPE_FLAT) {
        return leads_on || has_stump || (planned && is_bare);
    }
    // Unless a fitting way leads on, a hillside must rise in the direction of the bridge, so that
    // the deck meets its upper edge.
    return leads_on || (ground->get_slope() == slope_from_koord(step) && (has_stump || is_bare));
}

/// One bridge under construction.
struct span_t {
    karte_t* welt;
    spieler_t* player;
    const bruecke_besch_t* desc;
    const weg_besch_t* way_desc;

    bool is_power_line() const { return desc->get_waytype() == waytype_t::POWERLINE; }

    void build(koord3d start, koord3d end, koord step) const;
    void build_ramp(koord3d pos, koord step) const;
    void build_deck(koord3d pos, koord step) const;
    void build_pillars(koord3d deck, koord step) const;
    money_t connect(grund_t* ground, ribi_t directions) const;
    void add_bridge_object(grund_t* ground, bridge_part_t part) const;
};

void span_t::build(koord3d start, koord3d end, koord step) const {
    build_ramp(start, step);
    // The end is compared by square alone, because it may lie at deck height or one level lower.
    // It must lie straight ahead along `step`, or the loop would miss it. Ramps on neighbouring
    // squares get no deck.
    for (koord3d deck = start + ONE_LEVEL + step; deck.get_2d() != end.get_2d(); deck += step) {
        build_deck(deck, step);
        build_pillars(deck, step);
    }
    grund_t* const landing = welt->ground_at(end);
    // An edge still at the height of the start becomes a ramp. Otherwise the ground already meets
    // the deck, and only its way has to be joined.
    if (landing->get_edge_height(-step) == start.z) {
        build_ramp(end, -step);
    } else {
        spieler_t::charge_construction(player, connect(landing, ribi_from_koord(-step)), end.get_2d());
        landing->calc_bild();
    }
}

/// Leads the ground's way or power line in the directions, laying a new one when there is none; answers its cost.
money_t span_t::connect(grund_t* ground, ribi_t directions) const {
    if (!is_power_line()) {
        // An existing way gains the directions at no cost. Costs are negative amounts, hence the
        // minus before the price of a new way.
        if (ground->extend_way_ribi(desc->get_waytype(), directions)) {
            return 0;
        }
        return -(way_desc->get_price() + ground->neuen_weg_bauen(create_way(way_desc), directions, player));
    }
    leitung_t* line = ground->find_power_line();
    const bool is_new = line == nullptr;
    if (is_new) {
        line = new leitung_t(welt, ground->get_pos(), player);
        ground->add_object(line);
    }
    line->laden_abschliessen();
    return is_new ? -way_desc->get_price() : 0;
}

void span_t::add_bridge_object(grund_t* ground, bridge_part_t part) const {
    auto* const bridge = new bruecke_t(welt, ground->get_pos(), player, desc, part);
    ground->add_object(bridge);
    bridge->laden_abschliessen();
    // connect() must have run before, or a new deck would have no way to set. The bridge's speed
    // replaces the way's own, higher or lower.
    if (weg_t* const way = ground->get_way(desc->get_waytype())) {
        way->set_max_speed(desc->get_topspeed());
    }
    ground->calc_bild();
    minimap_square_changed(ground->get_pos().get_2d());
}

void span_t::build_ramp(koord3d pos, koord step) const {
    const slope_t slope = welt->ground_at(pos)->get_slope();
    const bool is_flat = slope == SLOPE_FLAT;
    const ribi_t direction = ribi_from_koord(step);
    // `step` points from the ramp to the deck, so build() reverses it for the far end. On flat
    // ground the way gets a slope up to the deck; on a hillside it runs level from the upper edge.
    grund_t* const ramp =
        replace_surface(welt, new brueckenboden_t(welt, pos, slope, is_flat ? slope_from_koord(step) : SLOPE_FLAT));
    connect(ramp, direction);
    add_bridge_object(ramp, is_flat ? bruecke_besch_t::ramp_image_index(direction)
                                    : bruecke_besch_t::start_image_index(direction));
}

void span_t::build_deck(koord3d pos, koord step) const {
    auto* const deck = new brueckenboden_t(welt, pos, SLOPE_FLAT, SLOPE_FLAT);
    welt->tile_at(pos.get_2d())->add_ground(deck);
    // ribi_doubled adds the opposite direction: a step to the east makes a way that leads both
    // east and west.
    connect(deck, ribi_doubled[ribi_from_koord(step)]);
    add_bridge_object(deck, step.x == 0 ? BRIDGE_SEGMENT_NS : BRIDGE_SEGMENT_EW);
}

void span_t::build_pillars(koord3d deck, koord step) const {
    const int interval = desc->get_pillars_every();
    // The place on the map decides, not the distance from the start: with an interval of 4, a
    // bridge heading east has pillars where x is 8 or 12. Heading west the sum is negative, but -8
    // % 4 is 0 too. An interval of 0 means no pillars.
    if (interval == 0 || (deck.x * step.x + deck.y * step.y) % interval != 0) {
        return;
    }
    grund_t* const surface = welt->top_ground_at(deck.get_2d());
    const bridge_part_t part = step.x == 0 ? BRIDGE_PILLAR_NS : BRIDGE_PILLAR_EW;
    // All pieces belong to the surface and differ in their offset: with the deck at 5 and the
    // surface at 2, the levels are 2, 1 and 0. A piece whose offset exceeds INT8_MAX is left out,
    // while lower ones are still placed.
    for (int level = deck.z - surface->get_height() - 1; level >= 0; --level) {
        if (const int offset = level * ding_t::HEIGHT_STEP_OFFSET; offset <= INT8_MAX) {
            surface->add_object(new pillar_t(welt, surface->get_pos(), player, desc, part, offset));
        }
    }
}

/// The step from a ramp onto its bridge.
koord towards_deck(const grund_t* ramp) {
    // Reverses the choice made in build_ramp(): on flat ground the way climbs towards the deck, on
    // a hillside the ground falls towards it, hence the minus.
    return ramp->get_slope() == SLOPE_FLAT ? koord_from_slope(ramp->get_way_slope())
                                           : -koord_from_slope(ramp->get_slope());
}

/// The next ground of the same bridge, or null.
grund_t* next_bridge_ground(const grund_t* ground, waytype_t waytype, koord step) {
    // A ramp is left on its deck side only; otherwise a second bridge starting right behind it
    // would be taken for part of this one.
    if (ground->ist_karten_boden() && step != towards_deck(ground)) {
        return nullptr;
    }
    if (waytype != waytype_t::POWERLINE) {
        grund_t* const next = ground->get_neighbour(waytype, step);
        return next != nullptr && next->is_bridge() ? next : nullptr;
    }
    grund_t* const next = ground->get_neighbour(waytype_t::INVALID, step);
    const bruecke_t* const bridge = next != nullptr ? next->find<bruecke_t>() : nullptr;
    return bridge != nullptr && bridge->get_besch()->get_waytype() == waytype ? next : nullptr;
}

std::vector<grund_t*> collect_bridge(karte_t* welt, koord3d pos, waytype_t waytype) {
    grund_t* const start = welt->ground_at(pos);
    KRV_ASSERT(start != nullptr && start->is_bridge());
    return collect_structure(welt, start, [waytype](const grund_t* ground, koord step) {
        return next_bridge_ground(ground, waytype, step);
    });
}

void remove_deck(karte_t* welt, spieler_t* player, grund_t* deck, waytype_t waytype) {
    grund_t* const surface = welt->top_ground_at(deck->get_pos().get_2d());
    demolish(deck->find<bruecke_t>(), player);
    deck->remove_way_and_objects(waytype, RIBI_NONE, player);
    // Once the bridge's own way is gone, a second one, such as tram tracks on a road, is found as
    // number 0.
    if (const weg_t* const other_way = deck->get_way_nr(0)) {
        deck->remove_way_and_objects(other_way->get_waytype(), RIBI_NONE, player);
    }
    delete_ground(welt, deck, player);
    while (pillar_t* const pillar = surface->find<pillar_t>()) {
        demolish(pillar, pillar->get_owner());
    }
}

void remove_ramp(karte_t* welt, spieler_t* player, grund_t* ramp) {
    while (bruecke_t* const bridge = ramp->find<bruecke_t>()) {
        demolish(bridge, player);
    }
    // towards_deck() is worked out while the ramp still has its slopes. The line is then sought on
    // the ground that revert_entrance() answers, not on `ramp`.
    if (leitung_t* const line = revert_entrance(welt, ramp, towards_deck(ramp))->find_power_line()) {
        line->connect_neighbours();
    }
}

} // namespace

bool brueckenbauer_t::register_besch(bruecke_besch_t* desc) {
    enter_description(bridges_by_name, desc, "brueckenbauer_t::register_besch()");
    give_tool(*desc, TOOL_BRIDGE);
    return true;
}

bool brueckenbauer_t::alles_geladen() {
    return true;
}

const bruecke_besch_t* brueckenbauer_t::get_besch(const char* name) {
    return bridges_by_name.get(name);
}

const bruecke_besch_t* brueckenbauer_t::find_bridge_desc(waytype_t waytype, uint32_t speed, uint16_t date) {
    return find_fast_enough(bridges_by_name, waytype, speed, date);
}

void brueckenbauer_t::fill_menu(const karte_t* welt, tool_palette_t& palette, waytype_t waytype) {
    fill_palette(palette, bridges_by_name, welt->get_timeline_month(),
                 [=](const bruecke_besch_t& desc) { return desc.get_waytype() == waytype; });
}

bool brueckenbauer_t::is_start_allowed(const grund_t* ground, const spieler_t* player) {
    const ding_t* const first = ground->object_at(0);
    return (is_plain(ground) || is_elevated(ground)) && !ground->is_crossing() &&
           !(ground->has_ways() && ground->find_power_line() != nullptr) &&
           (first == nullptr || first->get_owner() == nullptr || first->get_owner() == player) && !ground->is_halt() &&
           ground->get_depot() == nullptr;
}

koord3d brueckenbauer_t::find_end(karte_t* welt, koord3d start, koord step, const bruecke_besch_t* desc,
                                  const char*& error, bool planned) {
    const auto fail = [&error](const char* text) {
        error = text;
        return koord3d::invalid;
    };
    error = nullptr;
    for (int length = 1;; ++length) {
        const koord3d pos = start + step * length;
        const grund_t* const surface = welt->top_ground_at(pos.get_2d());
        // The edge of the map is reported as too long as well. A maximum length of 0 means no
        // limit.
        if (surface == nullptr || (desc->get_max_length() != 0 && length > desc->get_max_length())) {
            return fail(TOO_LONG);
        }
        // Positive over a valley, negative where the land rises. From a start at 5, a surface at 2
        // gives 3. One at 6 gives -1, which is deck height and may be a landing; at 7 the deck
        // would run into the hill.
        const int depth = start.z - surface->get_height();
        if (desc->get_max_height() != 0 && depth > desc->get_max_height()) {
            return fail(TOO_HIGH);
        }
        if (depth < -1) {
            return fail(NO_WAY_END);
        }

        const grund_t* const upper = welt->ground_at(pos + ONE_LEVEL);
        if (upper != nullptr && deck_lands_on(upper, desc->get_waytype(), ribi_from_koord(step))) {
            return upper->get_pos();
        }
        const grund_t* const lower = welt->ground_at(pos);
        // Ground at deck height that is no landing stands in the way, so the lower ground counts
        // only without it.
        if (upper == nullptr && lower != nullptr && ends_on(lower, desc->get_waytype(), step, planned)) {
            return pos;
        }
        const bool is_blocked =
            upper != nullptr || (lower != nullptr && (lower->get_slope() | lower->get_way_slope()) != SLOPE_FLAT);
        // The limit for planned bridges comes after the tests for an end: with a limit of 10, the
        // square at length 11 can still be the end, but the search goes no further.
        if (is_blocked || (planned && length > welt->get_settings().way_max_bridge_len)) {
            return fail(NO_WAY_END);
        }
    }
}

const char* brueckenbauer_t::build(karte_t* welt, spieler_t* player, koord square, const bruecke_besch_t* desc) {
    const grund_t* const ground = welt->top_ground_at(square);
    if (ground == nullptr || desc == nullptr) {
        return refusal::SILENT;
    }
    const weg_besch_t* const way_desc = carried_desc(ground, desc->get_waytype());
    if (way_desc == nullptr || !is_start_allowed(ground, player)) {
        return NO_WAY_END;
    }
    if (ground->check_all_removable(player) != nullptr) {
        return refusal::TILE_NOT_EMPTY;
    }
    const slope_t slope = ground->get_slope();
    if (!slope_is_buildable(slope)) {
        return NO_SINGLE_SLOPE;
    }
    const ribi_t directions = ramp_directions(ground, desc->get_waytype());
    // The way's one direction leads back to where it came from, so a road that leads only west is
    // continued to the east.
    const koord step = -koord_from_ribi(directions);
    // Several directions, or none, leave open where the bridge should go. A hillside must fall in
    // the bridge's direction, so that the deck leaves from its upper edge.
    if (!ribi_is_single(directions) || (slope != SLOPE_FLAT && slope != slope_from_koord(-step))) {
        return NO_WAY_END;
    }

    const char* error = nullptr;
    const koord3d end = find_end(welt, ground->get_pos(), step, desc, error);
    if (error != nullptr) {
        return error;
    }
    if (welt->ground_at(end)->check_all_removable(player) != nullptr) {
        return refusal::TILE_NOT_EMPTY;
    }
    // The map has not been changed up to here, so each refusal above leaves it as it was.
    span_t{welt, player, desc, way_desc}.build(ground->get_pos(), end, step);
    return nullptr;
}

const char* brueckenbauer_t::check_removable(karte_t* welt, const spieler_t* player, koord3d pos, waytype_t waytype) {
    for (const grund_t* ground : collect_bridge(welt, pos, waytype)) {
        const halthandle_t halt = ground->get_halt();
        if (ground->check_all_removable(player) != nullptr || (halt.is_bound() && halt->get_owner() != player)) {
            return BRIDGE_IN_USE;
        }
    }
    return nullptr;
}

const char* brueckenbauer_t::remove(karte_t* welt, spieler_t* player, koord3d pos, waytype_t waytype) {
    if (const char* const error = check_removable(welt, player, pos, waytype)) {
        return error;
    }
    // The list is complete before the first ground goes, since it is gathered by walking over
    // neighbours that the loop then removes.
    for (grund_t* ground : collect_bridge(welt, pos, waytype)) {
        vacate_halt(welt, ground, player);
        if (ground->ist_karten_boden()) {
            remove_ramp(welt, player, ground);
        } else {
            remove_deck(welt, player, ground, waytype);
        }
    }
    welt->set_dirty();
    return nullptr;
}
