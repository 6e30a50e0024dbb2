// The tool that builds stops, harbours and station extensions.

#include "construction/tools/krvwerkz.h"

#include "besch/weg_besch.h"
#include "construction/bauer/ground_work.h"
#include "construction/bauer/hausbauer.h"
#include "construction/bauer/station_layout.h"
#include "construction/refusals.h"
#include "construction/tools/tool_support.h"
#include "display/events.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "economy/square_range.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "gui/windows.h"
#include "map/boden/grund.h"
#include "map/dings/gebaeude.h"
#include "map/dings/zeiger.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

#include <algorithm>
#include <array>

namespace {

// Builds stops on ways, harbours on coastal slopes and extension buildings beside halts. The
// tool's parameter names the building and perhaps a rotation; parse_choice() reads it for the
// icon, the tooltip, the cursor and the click alike. work() picks the builder by the building's
// subtype, and each builder makes all its checks before it changes the map, then builds for the
// owner of the halt and books the cost to the player. Stops and harbours found a new halt if they
// find none to join, whereas an extension is refused without one.
constexpr const char* NO_HALT_NEARBY = "Post muss neben\nHaltestelle\nliegen!\n";

// `desc` is null when the parameter names no known building. Without a rotation an extension looks
// for its best place by itself.
struct station_choice_t {
    const haus_besch_t* desc = nullptr;
    std::optional<int> rotation;
};

// The whole parameter is tried as a name first, because a name may itself contain a comma. If
// "Stop,2" is no building, it is read as "Stop" with rotation 2.
station_choice_t parse_choice(const std::string& parameter) {
    // The last comma counts, so "a,b,3" is split into "a,b" and 3.
    const size_t comma = parameter.rfind(',');
    if (const haus_besch_t* const desc = hausbauer_t::get_desc(parameter.c_str()); desc || comma == std::string::npos) {
        return {desc, std::nullopt};
    }
    return {hausbauer_t::get_desc(parameter.substr(0, comma).c_str()), leading_int(parameter.substr(comma + 1))};
}

/// What the stops of one waytype cost for each level, and the word in the names of their halts.
struct stop_kind_t {
    money_t cost;
    const char* halt_type_name;
};

// Empty for a waytype that has no stops. work() then refuses silently, while the tooltip still
// gives a price for a stop without a waytype.
std::optional<stop_kind_t> stop_kind_of(waytype_t waytype, const einstellungen_t& settings) {
    using enum waytype_t;
    switch (waytype) {
    case ROAD:
        return stop_kind_t{settings.cost_multiply_roadstop, "H"};
    case TRACK:
    case MONORAIL:
    case MAGLEV:
    case TRAM:
    case NARROWGAUGE:
        return stop_kind_t{settings.cost_multiply_station, "BF"};
    case WATER:
        return stop_kind_t{settings.cost_multiply_dock, "Dock"};
    case AIR:
        return stop_kind_t{settings.cost_multiply_airterminal, "Airport"};
    default:
        return std::nullopt;
    }
}

// Used both for showing the icon and for accepting the click, so that the two agree.
bool fits_underground(const haus_besch_t* desc) {
    return desc->get_subtype() == building_subtype_t::STOP && desc->get_waytype() != waytype_t::AIR;
}

// A building of 2 by 3 becomes 3 by 2 when swapped and is not square; one of 2 by 2 stays the
// same.
bool is_square(const haus_besch_t* desc) {
    return desc->get_groesse() == desc->get_size_swapped();
}

// `cost` is the price of one level. Price, upkeep and capacity are all multiplied by `level`, so a
// building of level 3 shows three times each.
std::string station_tooltip(const karte_t* welt, const haus_besch_t* desc, money_t cost, int64_t level) {
    static constexpr std::pair<uint8_t, const char*> CARGO_NAMES[] = {{haus_besch_t::ENABLES_PASSENGERS, "Passagiere"},
                                                                      {haus_besch_t::ENABLES_MAIL, "Post"},
                                                                      {haus_besch_t::ENABLES_GOODS, "Fracht"}};
    const einstellungen_t& settings = welt->get_settings();
    std::string text =
        price_and_upkeep_tooltip(welt, desc->get_name(), cost * level, settings.maintenance_building * level);
    // The names are collected before the capacity is written, since the capacity precedes them in
    // the text and depends on whether there are any.
    std::string cargo;
    for (const auto& [bit, name] : CARGO_NAMES) {
        if ((desc->get_enables() & bit) != 0) {
            cargo += format_text(" %s", translator::translate(name));
        }
    }
    const int64_t capacity = level * haltestelle_t::CAPACITY_PER_LEVEL;
    if (!cargo.empty()) {
        text += format_text(", %d", capacity) + cargo;
    } else if (!settings.seperate_halt_capacities) {
        text += format_text(", %s %d", translator::translate("Storage capacity"), capacity);
    }
    return text;
}

// A square without a halt is not foreign. A halt of another owner counts as foreign only if the
// player may not use it.
bool is_foreign_halt_square(const karte_t* welt, koord square, const spieler_t* player) {
    const halthandle_t halt = halt_of_square(welt, square);
    return halt.is_bound() && !halt->is_usable_by(player);
}

// Stricter than being usable: only the player's own halts count, so a new building doesn't join a
// public halt just by standing next to it.
halthandle_t own_halt_of_square(const karte_t* welt, koord square, const spieler_t* player) {
    const halthandle_t halt = halt_of_square(welt, square);
    return halt.is_bound() && halt->get_owner() == player ? halt : halthandle_t();
}

/// The halt that a new building of that size joins: the square's own, else one of the player's along the way, else any
/// of the player's that touches the area.
halthandle_t find_adjacent_halt(const karte_t* welt, const spieler_t* player, const grund_t* ground, koord size) {
    const koord origin = ground->get_pos().get_2d();
    // The halt of the square itself is taken whoever owns it. work() has already turned away halts
    // that the player may not use, so this is how a building joins a public halt.
    if (const halthandle_t halt = halt_of_square(welt, origin); halt.is_bound()) {
        return halt;
    }
    // The order in this list is the preference, and a neighbour along the way may appear in it
    // twice without harm.
    std::vector<koord> offsets;
    for (const ribi_t direction : ribi_nsow) {
        if (ground->has_ways() && (ground->get_way_nr(0)->get_ribi_unmasked() & direction) != 0) {
            offsets.push_back(koord_from_ribi(direction));
        }
    }
    // The columns left and right of the area include its corners, and the rows below add what lies
    // between. A size of 1 by 1 gives 6 and 2 offsets, which are the 8 neighbours; 2 by 1 gives 6
    // and 4.
    for (int y = -1; y <= size.y; ++y) {
        offsets.insert(offsets.end(), {{-1, y}, {size.x, y}});
    }
    for (int x = 0; x < size.x; ++x) {
        offsets.insert(offsets.end(), {{x, -1}, {x, size.y}});
    }
    for (const koord offset : offsets) {
        if (const halthandle_t halt = own_halt_of_square(welt, origin + offset, player); halt.is_bound()) {
            return halt;
        }
    }
    return {};
}

/// The halt that a stop or harbour on the ground belongs to; a new one has no tiles yet.
halthandle_t join_or_found_halt(const karte_t* welt, spieler_t* player, const grund_t* ground) {
    const halthandle_t halt = find_adjacent_halt(welt, player, ground, {1, 1});
    // A new halt is created at once, so callers must have made all their checks before.
    return halt.is_bound() ? halt : player->create_halt(ground->get_pos().get_2d());
}

/// What the player pays, as a negative amount, for leaving the upkeep of that many levels to the halt's owner.
money_t upkeep_handed_over(const karte_t* welt, halthandle_t halt, const spieler_t* player, int64_t levels) {
    const money_t upkeep = levels * welt->get_settings().maintenance_building;
    return halt->get_owner() != player ? -hand_over_price(welt, upkeep) : 0;
}

/// `halt_type_name` is null for a halt that has a name already.
void finish_halt(karte_t* welt, halthandle_t halt, koord square, const char* halt_type_name) {
    halt->get_station_type();
    // The name is given after building, and only to a halt that had no tiles before.
    if (halt_type_name != nullptr) {
        halt->set_name(haltestelle_t::make_unique_name(welt, halt, halt_type_name, square).c_str());
    }
    // With the coverage shown and the cursor still on the square, the area of the halt is marked
    // right away, without waiting for the cursor to move.
    if (umgebung_t::show_station_coverage != 0 && welt->get_cursor()->get_pos().get_2d() == square) {
        halt->mark_catchment(true);
    }
}

// ---- Stops on a way

/// The layout of the platform on the next square that lies level with the ground's way, if it has variants.
std::optional<int> platform_layout_beside(const karte_t* welt, const grund_t* ground, ribi_t direction) {
    const grund_t* const neighbour = hausbauer_t::level_neighbour(welt, ground, koord_from_ribi(direction));
    const gebaeude_t* const building =
        neighbour != nullptr && neighbour->is_halt() ? neighbour->find<gebaeude_t>() : nullptr;
    // The comparison depends on the order of the subtypes: everything up to HARBOUR is left out.
    // Buildings with no more than the plain rotations have no side to tell.
    if (building == nullptr || building->get_besch()->get_layouts() <= ROTATION_LAYOUTS ||
        building->get_besch()->get_subtype() <= building_subtype_t::HARBOUR) {
        return std::nullopt;
    }
    return building->get_tile()->get_layout();
}

/// A platform continues the side of the one that it lengthens, and takes the opposite side of a parallel one.
int platform_side(const karte_t* welt, const grund_t* ground, ribi_t way_directions) {
    const ribi_t axis = ribi_doubled[way_directions];
    // The groups are searched in order: squares that the way leads to, then the rest of its axis,
    // then the squares beside it. For a way that leads only north, that is north, then south, then
    // east and west.
    for (const int group : {int{way_directions}, axis & ~way_directions, RIBI_ALL & ~axis}) {
        for (const ribi_t direction : {RIBI_NORTH, RIBI_WEST, RIBI_SOUTH, RIBI_EAST}) {
            if (const auto layout =
                    (group & direction) != 0 ? platform_layout_beside(welt, ground, direction) : std::nullopt) {
                // On the axis the side is copied, across it the bits are inverted first. The mask
                // leaves just the side, so the neighbour's orientation and free ends don't slip
                // into the new layout.
                return ((axis & direction) != 0 ? *layout : ~*layout) & LAYOUT_OTHER_SIDE;
            }
        }
    }
    return 0;
}

/// None when the ways on the ground have the wrong shape for the stop.
std::optional<int> stop_layout(const karte_t* welt, const grund_t* ground, const haus_besch_t* desc) {
    const int layouts = desc->get_layouts();
    // A building with just the plain rotations is a terminal. It needs a way that ends here and
    // turns with it.
    if (layouts == ROTATION_LAYOUTS) {
        return layout_of_dead_end(ground->get_way_nr(0)->get_ribi_unmasked());
    }
    // Any other number is an error in the building's data, not in the click, so it is fatal.
    if (layouts != 2 && layouts != ALL_VARIANT_LAYOUTS / 2 && layouts != ALL_VARIANT_LAYOUTS) {
        dbg->fatal("wkz_station_t::wkz_station_aux", "%s has wrong number of layouts (must be 2,4,8,16!)",
                   desc->get_name());
    }
    // The directions of all ways on the ground are taken together, so two ways that cross are
    // refused although each is straight.
    const ribi_t directions = all_way_directions(ground);
    if (!ribi_is_straight(directions)) {
        return std::nullopt;
    }
    const int orientation = ribi_is_east_west(directions) ? LAYOUT_EAST_WEST : 0;
    // The remainder brings the number into the range that the building has. With 2 layouts only 0
    // or 1 is left.
    return (orientation | platform_side(welt, ground, directions)) % layouts;
}

// Builds or upgrades a stop on one tile of a way. Everything down to the comparison of levels only
// looks; the map changes from the deletion of the old stop on.
const char* wkz_station_aux(karte_t* welt, spieler_t* player, koord3d pos, const haus_besch_t* desc, stop_kind_t kind) {
    const char* const wrong_place =
        desc->get_layouts() == ROTATION_LAYOUTS ? "No terminal station here!" : "No through station here!";
    const spieler_t* const way_user = player->is_public() ? nullptr : player;
    grund_t* ground = get_removable_way_ground(desc->get_waytype(), way_user, welt, pos);
    if (ground == nullptr) {
        // A ground without the stop's own kind of way gets a second chance if it has a monorail.
        ground = get_removable_way_ground(waytype_t::MONORAIL, way_user, welt, pos);
    }
    if (ground == nullptr || ground->get_way_slope() != SLOPE_FLAT) {
        return wrong_place;
    }
    if (ground->is_tunnel_mouth()) {
        return refusal::SILENT;
    }
    const weg_t* const airstrip = ground->get_way(waytype_t::AIR);
    // An airway of a special kind is refused for stops of every waytype, not just for aircraft.
    if (ground->get_depot() != nullptr ||
        (airstrip != nullptr && airstrip->get_besch()->get_system_type() != system_type_t::NORMAL)) {
        return refusal::UNSUITABLE_GROUND;
    }
    const std::optional<int> layout = stop_layout(welt, ground, desc);
    if (!layout) {
        return wrong_place;
    }
    const gebaeude_t* const old_stop = ground->is_halt() ? ground->find<gebaeude_t>() : nullptr;
    // Read now, because the price below needs it after the old stop has been deleted. It is 0 when
    // nothing is replaced.
    const int old_level = old_stop != nullptr ? old_stop->get_besch()->get_level() : 0;
    // An equal level is refused too: over level 2 only level 3 or more can be built.
    if (old_stop != nullptr && old_level >= desc->get_level()) {
        return "Upgrade must have\na higher level";
    }

    // Nothing below can refuse any more, so the old stop may go. Deleting null does nothing when
    // there was none.
    delete old_stop;
    const halthandle_t halt = join_or_found_halt(welt, player, ground);
    // Must be asked before building, since the new stop gives the halt its first tile.
    const bool is_new_halt = !halt->has_tiles();
    // The building belongs to the owner of the halt, who may be someone other than the player who
    // pays.
    hausbauer_t::neues_gebaeude(welt, halt->get_owner(), pos, *layout, desc, halt);
    finish_halt(welt, halt, pos.get_2d(), is_new_halt ? kind.halt_type_name : nullptr);
    // Half the price of the old levels is credited. With a cost of -100 for each level, a stop of
    // 4 levels over one of level 2 costs -400 + 100 = -300.
    const money_t price = kind.cost * desc->get_total_level() - kind.cost * old_level / 2;
    book_construction(player, price + upkeep_handed_over(welt, halt, player, desc->get_total_level()), pos.get_2d());
    return nullptr;
}

// ---- Harbours

const char* check_harbour_square(const karte_t* welt, const spieler_t* player, koord square, bool is_shore) {
    const grund_t* const ground = welt->top_ground_at(square);
    if (ground == nullptr) {
        return refusal::NEAR_MAP_EDGE;
    }
    if (is_foreign_halt_square(welt, square, player)) {
        return refusal::FOREIGN_PROPERTY;
    }
    // Things that the player may remove, such as trees, don't stand in the way, because
    // build_harbour() clears the shore later.
    if (const char* const error = ground->check_all_removable(player)) {
        return error;
    }
    const bool is_free = is_shore ? ground->get_typ() == grund_t::typ::PLAIN && !ground->has_ways()
                                  : ground->is_water() && !ground->find<gebaeude_t>() && !ground->get_depot();
    // The player's own halt is in the way as well; a foreign one has already got its own message
    // above.
    return is_free && !halt_of_square(welt, square).is_bound() ? nullptr : refusal::TILE_NOT_EMPTY;
}

/// Whether a harbour that the player may use stands on the square; one with variants gives up its `facing_end`.
bool join_harbour(const karte_t* welt, const spieler_t* player, koord square, int facing_end) {
    const grund_t* const ground = welt->top_ground_at(square);
    gebaeude_t* const harbour = ground != nullptr && ground->is_halt() ? ground->find<gebaeude_t>() : nullptr;
    if (harbour == nullptr || harbour->get_besch()->get_subtype() != building_subtype_t::HARBOUR ||
        is_foreign_halt_square(welt, square, player)) {
        return false;
    }
    if (harbour->get_besch()->get_layouts() == ALL_VARIANT_LAYOUTS) {
        hausbauer_t::close_end(harbour, facing_end);
    }
    return true;
}

/// A harbour with variants is numbered like a platform that runs along the shore. One that is not square must keep
/// the orientation of its footprint instead.
int harbour_layout(const karte_t* welt, const spieler_t* player, const haus_besch_t* desc, koord origin,
                   koord seaward) {
    // The neighbours are sought along the shore: west and east when the harbour reaches north or
    // south, otherwise north and south.
    const koord side = seaward.x == 0 ? koord::west : koord::north;
    // The neighbour on the minus side closes its plus end, where the new harbour will touch it,
    // and the other way round.
    const bool has_minus = join_harbour(welt, player, origin + side, LAYOUT_FREE_PLUS_END);
    const bool has_plus = join_harbour(welt, player, origin - side, LAYOUT_FREE_MINUS_END);
    // A plain rotation names the side on which the land lies.
    const int rotation = *layout_of_dead_end(ribi_from_koord(-seaward));
    if (desc->get_layouts() != ALL_VARIANT_LAYOUTS) {
        return rotation;
    }
    // The rotation follows the line from land to sea, but a platform along the shore runs across
    // it, so the orientation is inverted for a square harbour.
    const int orientation = (is_square(desc) ? ~rotation : rotation) & LAYOUT_EAST_WEST;
    // One part of `seaward` is 0, so the sum is just its sign: (0, -1) gives -1 and sets the other
    // side, (1, 0) gives 1 and doesn't. An end is free where no harbour was joined.
    return orientation | (seaward.x + seaward.y < 0 ? LAYOUT_OTHER_SIDE : 0) | (has_plus ? 0 : LAYOUT_FREE_PLUS_END) |
           (has_minus ? 0 : LAYOUT_FREE_MINUS_END);
}

// The clicked shore square is one end of the building. Its y size reaches out to sea and its x
// size runs along the shore, whichever way the coast faces.
const char* build_harbour(karte_t* welt, spieler_t* player, grund_t* shore, const haus_besch_t* desc) {
    if (!slope_is_single(shore->get_slope())) {
        return "Dock must be built on single slope!";
    }
    const koord square = shore->get_pos().get_2d();
    const koord seaward = -koord_from_slope(shore->get_slope());
    // A building with one layout can't turn. If it isn't square, it fits only on a coast where it
    // reaches north or south.
    if (seaward.x != 0 && desc->get_layouts() == 1 && !is_square(desc)) {
        return refusal::UNSUITABLE_GROUND;
    }
    const koord along_shore = seaward.x == 0 ? koord::east : koord::south;
    const int length = desc->get_groesse().y;
    for (int i = 0; i < length; ++i) {
        for (int j = 0; j < desc->get_groesse().x; ++j) {
            // For a harbour of 1 by 3 clicked at (10, 5) with the sea to the south, these are (10,
            // 5), (10, 6) and (10, 7). Only the first row, with `i` 0, is shore.
            const koord covered = square + seaward * i + along_shore * j;
            if (const char* const error = check_harbour_square(welt, player, covered, i == 0)) {
                return error;
            }
        }
    }

    // Clearing starts only after all squares have passed, so a refusal costs the player nothing.
    // The water squares are left as they are.
    for (int j = 0; j < desc->get_groesse().x; ++j) {
        welt->top_ground_at(square + along_shore * j)->delete_all_objects(player);
    }
    const koord tip = square + seaward * (length - 1);
    // The building is placed by its corner with the smallest coordinates. From (10, 5) with the
    // sea to the north and a length of 3, the tip and the origin are both (10, 3).
    const koord origin(std::min(square.x, tip.x), std::min(square.y, tip.y));
    const int layout = harbour_layout(welt, player, desc, origin, seaward);
    const halthandle_t halt = join_or_found_halt(welt, player, shore);
    // As with stops, this has to be known before the building adds tiles to the halt.
    const bool is_new_halt = !halt->has_tiles();
    hausbauer_t::build(welt, halt->get_owner(), {origin, shore->get_height()}, layout, desc, nullptr, halt);
    finish_halt(welt, halt, square, is_new_halt ? "Dock" : nullptr);

    const money_t price = welt->get_settings().cost_multiply_dock * desc->get_level() +
                          upkeep_handed_over(welt, halt, player, desc->get_level());
    // The full price is booked on each square from the shore to the tip, so a length of 3 costs
    // three times `price`.
    for (int i = 0; i < length; ++i) {
        book_construction(player, price, square + seaward * i);
    }
    return nullptr;
}

// ---- Extension buildings

struct extension_site_t {
    koord origin;
    int rotation = 0;
    halthandle_t halt;
};

/// Looks for the placement around a clicked square in which an extension faces the most platforms, or failing those
/// the most halt tiles.
class extension_site_finder_t {
public:
    extension_site_finder_t(const karte_t* welt, const spieler_t* player, const haus_besch_t* desc)
        : welt(welt), player(player), desc(desc) {}

    /// Null when `site` has been filled in, else the refusal.
    const char* find(koord clicked, extension_site_t& site) {
        // A building that is square can be rated both ways even if it has a single layout, because
        // turning doesn't change the squares it covers.
        const bool can_turn = desc->get_layouts() > 1 || is_square(desc);
        bool has_room = false;
        for (int turned = 0; turned <= (can_turn ? 1 : 0); ++turned) {
            const koord size = desc->get_size(turned);
            // Each corner of the building is laid on the clicked square in turn. Narrow buildings
            // repeat some placements, which does no harm, as only a better score replaces the best
            // one.
            for (const koord corner : {size - koord(1, 1), koord(0, size.y - 1), koord(size.x - 1, 0), koord(0, 0)}) {
                if (welt->is_area_buildable(clicked - corner, size.x, size.y, desc->get_allowed_climates())) {
                    has_room = true;
                    rate_placement(clicked - corner, size, turned);
                }
            }
        }
        site = best;
        // Lack of room is reported first. If there was room, an unbound halt means that no
        // placement touched a halt of the player's.
        return !has_room ? refusal::TILE_NOT_EMPTY : best.halt.is_bound() ? nullptr : NO_HALT_NEARBY;
    }

private:
    // `platforms` counts only halt grounds with a way and a building of the extension's own
    // waytype; `halt_grounds` counts all of them.
    struct score_t {
        int platforms = 0;
        int halt_grounds = 0;
    };

    /// Unturned, the building faces north or south; turned, west or east.
    void rate_placement(koord origin, koord size, int turned) {
        // Each side is a strip of squares just outside the building, one longer at both ends to
        // take in the corners. For an unturned 2 by 1 building at (10, 10) the strips run from (9,
        // 9) to (12, 9) and from (9, 11) to (12, 11).
        const koord along = turned != 0 ? koord::south : koord::east;
        const koord across = turned != 0 ? koord(size.x + 1, 0) : koord(0, size.y + 1);
        const int length = (turned != 0 ? size.y : size.x) + 2;
        for (const int far_side : {0, 1}) {
            // The rotations come out as 0 for north, 1 for west, 2 for south and 3 for east.
            extension_site_t site{origin, turned + 2 * far_side, {}};
            score_t score;
            for (int i = 0; i < length; ++i) {
                rate_square(origin - koord(1, 1) + across * far_side + along * i, score, site.halt);
            }
            // Halt tiles matter only while no platform has been found: 1 platform beats 3 halt
            // tiles without one, and then only 2 platforms beat that. On a tie the earlier
            // placement stays.
            if (score.platforms > best_score.platforms ||
                (best_score.platforms == 0 && score.halt_grounds > best_score.halt_grounds)) {
                best = site;
                best_score = score;
            }
        }
    }

    void rate_square(koord square, score_t& score, halthandle_t& adjacent_halt) const {
        const halthandle_t halt = own_halt_of_square(welt, square, player);
        if (!halt.is_bound()) {
            return;
        }
        // If a side touches several halts, the last one along the strip is kept.
        adjacent_halt = halt;
        // All heights of the square count, so platforms on bridges or in tunnels attract the
        // building too.
        for (const grund_t* ground : welt->tile_at(square)->get_grounds()) {
            if (ground->is_halt()) {
                const gebaeude_t* const building = ground->find<gebaeude_t>();
                ++score.halt_grounds;
                score.platforms +=
                    ground->has_ways() && building && building->get_besch()->get_waytype() == desc->get_waytype();
            }
        }
    }

    const karte_t* welt;
    const spieler_t* player;
    const haus_besch_t* desc;
    extension_site_t best;
    score_t best_score;
};

// For a rotation that came with the parameter. The clicked square is then the origin and no other
// placement is tried. The number is free text from the parameter, so its range must be checked
// before the building's size is asked for.
const char* check_chosen_site(const karte_t* welt, const spieler_t* player, const grund_t* ground,
                              const haus_besch_t* desc, extension_site_t& site) {
    if (site.rotation < 0 || site.rotation >= desc->get_layouts()) {
        return refusal::SILENT;
    }
    const koord size = desc->get_size(site.rotation);
    if (!welt->is_area_buildable(site.origin, size.x, size.y, desc->get_allowed_climates())) {
        return refusal::TILE_NOT_EMPTY;
    }
    site.halt = find_adjacent_halt(welt, player, ground, size);
    return site.halt.is_bound() ? nullptr : NO_HALT_NEARBY;
}

// Uses the given rotation if there is one, otherwise the finder's choice. Both ways leave a bound
// halt in `site` when they don't refuse.
const char* build_extension(karte_t* welt, spieler_t* player, const grund_t* ground, const station_choice_t& choice) {
    const haus_besch_t* const desc = choice.desc;
    const koord clicked = ground->get_pos().get_2d();
    extension_site_t site{clicked, choice.rotation.value_or(0), {}};
    if (const char* const error = choice.rotation ? check_chosen_site(welt, player, ground, desc, site)
                                                  : extension_site_finder_t(welt, player, desc).find(clicked, site)) {
        return error;
    }
    // A square can belong to one halt only, whatever the heights of its stops.
    for (const koord square : square_range_t::of_size(site.origin, desc->get_size(site.rotation))) {
        if (const halthandle_t halt = halt_of_square(welt, square); halt.is_bound() && halt != site.halt) {
            return refusal::TILE_NOT_EMPTY;
        }
    }
    // The finder can return a rotation up to 3 for a building with fewer layouts, so it is reduced
    // here: 3 becomes 1 with two layouts and 0 with one.
    hausbauer_t::build(welt, site.halt->get_owner(), welt->top_ground_at(site.origin)->get_pos(),
                       site.rotation % desc->get_layouts(), desc, nullptr, site.halt);
    book_construction(player, welt->get_settings().cost_multiply_post * desc->get_total_level(), clicked);
    site.halt->get_station_type();
    return nullptr;
}

} // namespace

// In the full underground view the icon is hidden for everything that work() would refuse where
// the ground is cut away.
image_id_t wkz_station_t::icon_for_player(const spieler_t*) const {
    if (!is_view_all_underground()) {
        return icon;
    }
    const haus_besch_t* const desc = parse_choice(parameter).desc;
    return desc != nullptr && fits_underground(desc) ? icon : NO_IMAGE;
}

std::string wkz_station_t::tooltip_text(const spieler_t* player) const {
    const haus_besch_t* const desc = parse_choice(parameter).desc;
    if (desc == nullptr) {
        return {};
    }
    const karte_t* const welt = player->get_welt();
    const einstellungen_t& settings = welt->get_settings();
    switch (desc->get_subtype()) {
    case building_subtype_t::STOP:
        // A stop without a waytype has no kind of its own and is priced like an extension
        // building.
        if (const auto kind = stop_kind_of(desc->get_waytype(), settings);
            kind || desc->get_waytype() == waytype_t::NONE) {
            return station_tooltip(welt, desc, kind ? kind->cost : settings.cost_multiply_post, desc->get_level());
        }
        break;
    case building_subtype_t::STATION_BUILDING:
        return station_tooltip(welt, desc, settings.cost_multiply_post, desc->get_total_level());
    case building_subtype_t::HARBOUR:
        return station_tooltip(welt, desc, settings.cost_multiply_dock, desc->get_total_level());
    default:
        break;
    }
    // Reached for stops of a waytype without a price and for subtypes that this tool doesn't show.
    return translator::translate("Illegal description");
}

// False means that the tool is not to go on with a click: the building is unknown, or the window
// for choosing a direction takes over.
bool wkz_station_t::init(karte_t* welt, spieler_t* player) {
    const auto [desc, rotation] = parse_choice(parameter);
    if (desc == nullptr) {
        return false;
    }
    cursor = desc->get_cursor_image();
    // The cursor and the window concern only the player who sits at this screen. For others the
    // tool is ready without them.
    if (!is_at_screen(welt, player)) {
        return true;
    }
    // Only an extension with several layouts has a direction to choose. With a given rotation the
    // cursor shows its footprint; without one, the control key opens the window.
    const bool can_be_turned = desc->get_subtype() == building_subtype_t::STATION_BUILDING && desc->get_layouts() > 1;
    if (can_be_turned && rotation) {
        welt->get_cursor()->set_area(desc->get_size(*rotation), false);
    } else if (can_be_turned && get_modifier_state() == MODIFIER_CONTROL) {
        open_station_direction_window(welt, desc);
        return false;
    } else {
        // The cursor covers the catchment area: a coverage of 2 gives 2 * 2 + 1 = 5 squares each
        // way, with the clicked one in the middle.
        const int catchment = 2 * welt->get_settings().station_coverage + 1;
        welt->get_cursor()->set_area({catchment, catchment}, true);
    }
    return true;
}

const char* wkz_station_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    grund_t* const surface = welt->top_ground_at(pos.get_2d());
    const station_choice_t choice = parse_choice(parameter);
    if (surface == nullptr || choice.desc == nullptr) {
        return refusal::SILENT;
    }
    // Checked for all kinds of building at once. The builders rely on it when they join the halt
    // of the clicked square.
    if (is_foreign_halt_square(welt, pos.get_2d(), player)) {
        return refusal::FOREIGN_PROPERTY;
    }
    if (is_cut_away(welt, player, surface) && !fits_underground(choice.desc)) {
        return "Cannot built this station/building\nin underground mode here.";
    }

    // Harbours and extensions stand on the surface, so a click at another height is ignored. A
    // stop gets the clicked position itself, since its way may run above or below the surface.
    const bool is_on_surface = surface->get_height() == pos.z;
    switch (choice.desc->get_subtype()) {
    case building_subtype_t::HARBOUR:
        return is_on_surface ? build_harbour(welt, player, surface, choice.desc) : refusal::SILENT;
    case building_subtype_t::OLD_HARBOUR_BUILDING:
    // Old harbour buildings are placed like extensions: beside an existing halt and not on a slope
    // by the sea.
    case building_subtype_t::STATION_BUILDING:
        return is_on_surface ? build_extension(welt, player, surface, choice) : refusal::SILENT;
    case building_subtype_t::STOP: {
        const auto kind = stop_kind_of(choice.desc->get_waytype(), welt->get_settings());
        return kind ? wkz_station_aux(welt, player, pos, choice.desc, *kind) : refusal::SILENT;
    }
    default:
        dbg->fatal("wkz_station_t::work()", "\"%s\" is no station building", parameter.c_str());
    }
}
