/*
 * Creates, finds, changes and deletes the stops where convoys load, and merges them when they
 * become public. Halts live on the heap, are listed in alle_haltestellen and are passed around as
 * handles. The tile list is the central state: add_grund and rem_grund change it and bring
 * grounds, map squares, catchment, factory links and serving lines into line with it. They leave
 * station type and capacity alone, so get_station_type has to run after a round of tile changes.
 * Lookups start from the map square and take into account who may use the halt.
 */
#include "economy/krvhalt.h"

#include <algorithm>
#include <limits>

#include "besch/haus_besch.h"
#include "besch/ware_besch.h"
#include "besch/warenbauer.h"
#include "construction/bauer/hausbauer.h"
#include "display/colors.h"
#include "economy/krvfab.h"
#include "economy/player/spieler.h"
#include "economy/square_range.h"
#include "foundation/utils/format.h"
#include "foundation/utils/log.h"
#include "gui/windows.h"
#include "map/boden/grund.h"
#include "map/dings/gebaeude.h"
#include "map/dings/label.h"
#include "transport/krvconvoi.h"
#include "transport/krvline.h"
#include "transport/krvlinemgmt.h"
#include "transport/vehicle/vehikel.h"
#include "world/krvworld.h"

slist_tpl<halthandle_t> haltestelle_t::alle_haltestellen;
uint32_t haltestelle_t::step_position = 0;
karte_t* haltestelle_t::welt = nullptr;

namespace {

constexpr std::array<koord, 8> SURROUNDING_SQUARES{
    {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}}};

/// The kinds that old pak sets give their stops in place of a waytype.
enum old_stop_kind_t : uint32_t {
    OLD_RAILWAY_STATION = 8,
    OLD_BUS_STOP = 9,
    OLD_LOADING_BAY = 10,
    OLD_HARBOUR = 11,
    OLD_CANAL_DOCK = 12,
    OLD_AIRPORT = 13,
    OLD_MONORAIL_STOP = 14,
};

uint32_t station_bits_by_waytype(const grund_t& gr, const haus_besch_t& besch) {
    // Passengers or mail make a road stop a bus stop, even if it takes freight as well. Only a
    // stop with neither becomes a loading bay.
    const bool for_people =
        (besch.get_enables() & (haus_besch_t::ENABLES_PASSENGERS | haus_besch_t::ENABLES_MAIL)) != 0;
    const uint32_t road_bit = for_people ? haltestelle_t::BUS_STOP : haltestelle_t::LOADING_BAY;
    const uint32_t road_and_tram = road_bit | haltestelle_t::TRAM_STOP;

    switch (besch.get_waytype()) {
    case waytype_t::ROAD:
        // Where road and tram share the ground, the stop counts for both, whichever of the two
        // waytypes the building itself has.
        return gr.has_two_ways() ? road_and_tram : road_bit;
    case waytype_t::TRAM:
        return gr.has_two_ways() ? road_and_tram : haltestelle_t::TRAM_STOP;
    case waytype_t::TRACK:
        return haltestelle_t::RAILWAY_STATION;
    case waytype_t::WATER:
        return haltestelle_t::DOCK;
    case waytype_t::MONORAIL:
        return haltestelle_t::MONORAIL_STOP;
    case waytype_t::MAGLEV:
        return haltestelle_t::MAGLEV_STOP;
    case waytype_t::NARROWGAUGE:
        return haltestelle_t::NARROWGAUGE_STOP;
    case waytype_t::AIR:
        return haltestelle_t::AIRPORT;
    default:
        return 0;
    }
}

uint32_t station_bits_of(const grund_t& gr, const haus_besch_t& besch) {
    // Old numbers and the present subtype share one switch, so it works on the plain number. Only
    // the present subtype goes on to look at the waytype; an unknown one adds no station bits.
    switch (to_underlying(besch.get_subtype())) {
    case OLD_RAILWAY_STATION:
        // Old sets use the railway number for monorail stops too, so the way on the ground
        // decides.
        return gr.has_way(waytype_t::MONORAIL) ? haltestelle_t::MONORAIL_STOP : haltestelle_t::RAILWAY_STATION;
    case OLD_BUS_STOP:
        return haltestelle_t::BUS_STOP;
    case OLD_LOADING_BAY:
        return haltestelle_t::LOADING_BAY;
    case OLD_HARBOUR:
    case OLD_CANAL_DOCK:
        return haltestelle_t::DOCK;
    case OLD_AIRPORT:
        return haltestelle_t::AIRPORT;
    case OLD_MONORAIL_STOP:
        return haltestelle_t::MONORAIL_STOP;
    case to_underlying(building_subtype_t::STOP):
        return station_bits_by_waytype(gr, besch);
    default:
        return 0;
    }
}

bool may_use(halthandle_t halt, const spieler_t* player) {
    return halt.is_bound() && halt->is_usable_by(player);
}

/// Ships stop anywhere on the water within a halt's catchment. The player's own halts come first.
halthandle_t halt_in_reach(const planquadrat_t& square, const spieler_t* player) {
    halthandle_t first_public;
    for (const halthandle_t halt : square.get_haltlist()) {
        if (halt->get_owner() == player) {
            return halt;
        }
        if (first_public.is_null() && halt->is_public()) {
            first_public = halt;
        }
    }
    return first_public;
}

square_range_t catchment_of(const karte_t* welt, koord pos) {
    return square_range_t::around(pos, welt->get_settings().station_coverage);
}

// Each entry is looked up with the line's owner, because the same position on water can lead to
// different halts for different players. The answer therefore depends on the squares and their
// halt lists being up to date.
bool calls_at(const karte_t* welt, linehandle_t line, halthandle_t halt) {
    return std::ranges::any_of(line->get_schedule()->get_entries(), [&](const schedule_entry_t& entry) {
        return haltestelle_t::halt_at(welt, entry.pos, line->get_owner()) == halt;
    });
}

int32_t maintenance_of(const karte_t* welt, const gebaeude_t& building) {
    return building.get_besch()->get_level() * welt->get_settings().maintenance_building;
}

/// Answers the maintenance that went with the building.
int32_t make_building_public(const karte_t* welt, gebaeude_t& building) {
    const int32_t maintenance = maintenance_of(welt, building);
    // The old owner has to be relieved before set_owner, since the building is asked for its owner
    // both times. The same sum is then booked to the public player, so the total stays equal.
    spieler_t::change_maintenance(building.get_owner(), -maintenance);
    building.set_owner(welt->get_public_player());
    building.set_flag(ding_t::DIRTY);
    spieler_t::change_maintenance(building.get_owner(), maintenance);
    return maintenance;
}

bool is_open_to(const haltestelle_t::tile_t& tile, convoihandle_t cnv) {
    // A reservation whose handle is no longer bound counts as free, so a convoy that is gone does
    // not block the tile.
    return tile.reservation == cnv || !tile.reservation.is_bound();
}

bool is_free_way(const grund_t& gr, waytype_t waytype, ding_t::typ vehicle_type) {
    return gr.has_way(waytype_on_map(waytype)) && gr.get_objlist().find_type(vehicle_type) == nullptr;
}

} // namespace

// ---- Creation and destruction

halthandle_t haltestelle_t::new_halt(karte_t* world, koord pos, spieler_t* owner) {
    return (new haltestelle_t(world, pos, owner))->self;
}

halthandle_t haltestelle_t::new_halt(karte_t* world, loadsave_t& file) {
    return (new haltestelle_t(world, file))->self;
}

// Shared by both constructors and needed before anything else, as it sets the world and the handle
// that later steps pass on. The stamps are eight bits wide and wrap, so a counter of 0 gives 255.
void haltestelle_t::init(karte_t* world) {
    welt = world;
    self = halthandle_t(this);
    categories.resize(warenbauer_t::get_catg_count());
    status_colour = COLOR_YELLOW;
    // One behind, so that the first step builds the connections.
    connections_stamp = reroute_stamp = static_cast<uint8_t>(welt->get_schedule_change_counter() - 1);
}

haltestelle_t::haltestelle_t(karte_t* world, koord pos, spieler_t* player) : init_pos(pos), owner(player) {
    init(world);
    alle_haltestellen.append(self);
    // The square is claimed before the halt has any tile. unbind_squares clears init_pos
    // separately for this reason.
    if (planquadrat_t* square = welt->tile_at(pos)) {
        square->set_halt(self);
    }
}

haltestelle_t::haltestelle_t(karte_t* world, loadsave_t& file) {
    init(world);
    rdwr(file);
    alle_haltestellen.append(self);
}

haltestelle_t::~haltestelle_t() {
    int times_listed = 0;
    // A halt belongs in the list exactly once. All entries are removed even if the count is wrong,
    // so that no handle to a deleted halt stays listed.
    while (alle_haltestellen.remove(self)) {
        ++times_listed;
    }
    if (times_listed != 1) {
        dbg->error("haltestelle_t::~haltestelle_t()", "handle %i found %i times in haltlist!", self.get_id(),
                   times_listed);
    }
    if (owner != nullptr) {
        owner->remove_halt(self);
    }
    destroy_window_by_magic(magic_of(this));
    destroy_window_by_magic(second_magic_of(this));

    // The name is kept on the first tile, so it has to go while the tile list is still filled. The
    // handle is detached last, because the steps before it still use it to sign off.
    set_name(nullptr);
    unbind_squares();
    unlink_factories();
    self.detach();
}

void haltestelle_t::unbind_squares() {
    // The list is emptied first, so the halt already counts as having no tiles while the squares
    // drop it. The copy is what both loops walk over.
    const std::vector<tile_t> old_tiles = std::exchange(tiles, {});
    for (const tile_t& tile : old_tiles) {
        planquadrat_t* square = welt->tile_at(tile.grund->get_pos().get_2d());
        square->set_halt({});
        for (grund_t* gr : square->get_grounds()) {
            gr->set_halt({});
        }
    }
    if (planquadrat_t* square = welt->tile_at(init_pos); square != nullptr && square->get_halt() == self) {
        square->set_halt({});
    }
    for (const tile_t& tile : old_tiles) {
        set_in_reach_around(tile.grund->get_pos().get_2d(), false);
    }
}

void haltestelle_t::delete_halt(halthandle_t halt) {
    // The list is about to get shorter, so the position shared by all halts goes back to the
    // start.
    step_position = 0;
    delete halt.get();
}

void haltestelle_t::delete_all_halts(karte_t* world) {
    welt = world;
    // The destructor takes the halt out of the list, which is what ends this loop. It also uses
    // welt, so the world is set beforehand.
    while (!alle_haltestellen.empty()) {
        delete_halt(alle_haltestellen.front());
    }
    all_names.clear();
}

bool haltestelle_t::remove(karte_t* world, spieler_t* player, koord3d pos, const char*& error) {
    // The text lasts until the next failed removal.
    static std::string failure;
    const auto fail = [&](const char* format) {
        failure = format_text(format, pos.x, pos.y, pos.z);
        dbg->error("haltestelle_t::remove()", "%s", failure.c_str());
        error = failure.c_str();
        return false;
    };
    error = nullptr;
    grund_t* gr = world->ground_at(pos);
    if (gr == nullptr) {
        return fail("illegal ground at %d,%d,%d");
    }
    const halthandle_t halt = gr->get_halt();
    if (!halt.is_bound()) {
        return fail("no halt at %d,%d,%d");
    }

    // The marking is worked out from the tile list, so it must be cleared before the tile leaves
    // that list, or its part of the area would stay marked.
    halt->mark_catchment(false);
    if (gebaeude_t* building = halt->rem_grund(gr) ? gr->find<gebaeude_t>() : nullptr) {
        // This may replace the ground.
        hausbauer_t::remove(world, player, building);
    }
    // Taking down the building may have changed things, so the handle is tested again. A halt with
    // tiles left gets its type and capacity worked out anew; one without is deleted.
    if (halt.is_bound()) {
        if (halt->has_tiles()) {
            halt->get_station_type();
        } else {
            delete_halt(halt);
        }
    }
    // The ground is looked up afresh, as the old pointer may no longer be valid after the building
    // was removed.
    if (grund_t* remaining = world->ground_at(pos)) {
        remaining->calc_bild();
        minimap_square_changed(pos.get_2d());
    }
    return true;
}

// ---- Lookups

halthandle_t haltestelle_t::halt_at(const karte_t* world, koord3d pos, const spieler_t* player) {
    const grund_t* gr = world->ground_at(pos);
    if (gr == nullptr) {
        return {};
    }
    // No test for null is needed here: there is ground at this position, so the square exists.
    const planquadrat_t& square = *world->tile_at(pos.get_2d());
    if (gr->is_halt() && may_use(square.get_halt(), player)) {
        return square.get_halt();
    }
    return gr->is_water() ? halt_in_reach(square, player) : halthandle_t();
}

halthandle_t haltestelle_t::halt_at(const karte_t* world, koord pos, const spieler_t* player) {
    const planquadrat_t* square = world->tile_at(pos);
    if (square == nullptr) {
        return {};
    }
    // A halt on the square itself comes before any in reach. If the player may not use it, only
    // water offers a second chance, through the list of halts whose catchment covers the square.
    if (may_use(square->get_halt(), player)) {
        return square->get_halt();
    }
    return square->get_karten_boden()->is_water() ? halt_in_reach(*square, player) : halthandle_t();
}

bool haltestelle_t::is_public() const {
    return owner != nullptr && owner->is_public();
}

bool haltestelle_t::accepts(const ware_besch_t* good) const {
    return (served_kinds & served_kind_of(good->get_index())) != 0;
}

bool haltestelle_t::covers(koord pos) const {
    const planquadrat_t* square = welt->tile_at(pos);
    return square != nullptr && square->is_in_haltlist(self);
}

// ---- Tiles

std::optional<size_t> haltestelle_t::find_tile(const grund_t* gr) const {
    const auto found = std::ranges::find(tiles, gr, &tile_t::grund);
    return found != tiles.end() ? std::optional<size_t>(found - tiles.begin()) : std::nullopt;
}

void haltestelle_t::set_in_reach_around(koord tile_pos, bool in_reach) {
    for (const koord pos : catchment_of(welt, tile_pos)) {
        planquadrat_t* square = welt->tile_at(pos);
        if (square == nullptr) {
            continue;
        }
        if (in_reach) {
            square->add_to_haltlist(self);
        } else {
            square->remove_from_haltlist(welt, self);
        }
        square->get_karten_boden()->set_flag(grund_t::DIRTY);
    }
}

// Answers false, with nothing changed, for null or for ground already in the halt. The caller has
// to run get_station_type afterwards to make the new tile count for type and capacity.
bool haltestelle_t::add_grund(grund_t* gr) {
    if (gr == nullptr) {
        dbg->error("haltestelle_t::add_grund()", "gr!=NULL");
        return false;
    }
    if (find_tile(gr)) {
        return false;
    }
    const koord pos = gr->get_pos().get_2d();
    gr->set_halt(self);
    tiles.push_back({gr, {}});
    init_pos = first_tile_pos3d().get_2d();

    set_in_reach_around(pos, true);
    // The square must point to this halt before the lines are searched, because calls_at finds the
    // halt through the map.
    welt->tile_at(pos)->set_halt(self);
    link_factories_around(pos);
    add_calling_lines();
    welt->increment_schedule_change_counter();
    return true;
}

bool haltestelle_t::rem_grund(grund_t* gr) {
    if (gr == nullptr) {
        return false;
    }
    const std::optional<size_t> index = find_tile(gr);
    if (!index) {
        dbg->error("haltestelle_t::rem_grund()", "removed illegal ground from halt");
        return false;
    }
    unlist_tile(*index);
    welt->increment_schedule_change_counter();
    gr->set_halt({});

    const koord pos = gr->get_pos().get_2d();
    // One square can hold several grounds, such as a bridge above a road. While another tile of
    // the halt remains on it, square, catchment and factories stay as they are.
    if (std::ranges::any_of(tiles, [pos](const tile_t& tile) { return tile.grund->get_pos().get_2d() == pos; })) {
        return true;
    }
    welt->tile_at(pos)->set_halt({});
    set_in_reach_around(pos, false);
    // This and the line check come after the tile and its square are released, as both judge by
    // what is left. A line stays if it still calls at another tile.
    recalc_factory_list();
    std::erase_if(serving_lines, [this](linehandle_t line) { return !line.is_bound() || !calls_at(welt, line, self); });
    return true;
}

void haltestelle_t::unlist_tile(size_t index) {
    // The name is the text of the first tile, and moves on with that role.
    const bool holds_name = index == 0;
    // The name is copied, because set_name(nullptr) gives up the stored text before the next tile
    // can take it over.
    const std::string name = get_name();
    if (holds_name) {
        set_name(nullptr);
    }
    tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(index));
    init_pos = first_tile_pos3d().get_2d();
    if (holds_name && has_tiles()) {
        // A label already on the new first tile makes way for the halt's name. When the last tile
        // has gone, the name is dropped instead.
        delete tiles.front().grund->find<label_t>();
        set_name(name.c_str());
    }
}

koord3d haltestelle_t::first_tile_pos3d() const {
    return has_tiles() ? tiles.front().grund->get_pos() : koord3d::invalid;
}

// At equal distance the tile listed first wins, as only a smaller distance replaces it. A halt
// without tiles answers koord::invalid.
koord haltestelle_t::nearest_tile_pos(koord pos) const {
    koord nearest = koord::invalid;
    int least_distance = std::numeric_limits<int16_t>::max();
    for (const tile_t& tile : tiles) {
        const koord tile_pos = tile.grund->get_pos().get_2d();
        if (const int distance = koord::manhattan_distance(pos, tile_pos); distance < least_distance) {
            least_distance = distance;
            nearest = tile_pos;
        }
    }
    return nearest;
}

grund_t* haltestelle_t::first_air_ground() const {
    const auto found =
        std::ranges::find_if(tiles, [](const tile_t& tile) { return tile.grund->has_way(waytype_t::AIR); });
    return found != tiles.end() ? found->grund : nullptr;
}

void haltestelle_t::mark_catchment(bool mark) const {
    const int radius = welt->get_settings().station_coverage;
    for (const tile_t& tile : tiles) {
        // The area starts one radius before the tile and covers the tile itself as well: a radius
        // of 2 gives 5 by 5 squares.
        welt->set_area_marking(tile.grund->get_pos() - koord(radius, radius), koord(2 * radius + 1, 2 * radius + 1),
                               mark);
    }
}

// Rebuilds everything from the tiles, so it can be run again at any time. Only the
// FULL_FOR_FACTORY bits of served_kinds survive, since the tiles say nothing about them. Water
// always counts as a dock, whether or not a building stands there.
void haltestelle_t::get_station_type() {
    served_kinds &= FULL_FOR_FACTORY;
    capacity = {};
    station_type = 0;
    for (const tile_t& tile : tiles) {
        const grund_t& gr = *tile.grund;
        const gebaeude_t* building = gr.find<gebaeude_t>();
        if (gr.is_water()) {
            station_type |= DOCK;
        } else if (building != nullptr) {
            station_type |= station_bits_of(gr, *building->get_besch());
        } else {
            dbg->error("haltestelle_t::get_station_type()", "ground belongs to halt but no besch?");
        }
        if (building != nullptr) {
            add_capacity(building->get_besch()->get_enables(), building->get_besch()->get_level());
        }
    }
}

void haltestelle_t::add_capacity(uint8_t enables, uint16_t level) {
    served_kinds |= enables & (SERVES_PASSENGERS | SERVES_MAIL | SERVES_FREIGHT);
    const bool separate = welt->get_settings().seperate_halt_capacities;
    for (size_t kind = 0; kind < capacity.size(); ++kind) {
        // Bit and index go together: bit 0 of enables belongs to capacity[0], bit 1 to
        // capacity[1]. Without separate capacities each building raises all of them, even for
        // kinds it does not serve.
        if (!separate || (enables & (1U << kind)) != 0) {
            capacity[kind] += CAPACITY_PER_LEVEL * level;
        }
    }
}

// ---- Reservations

bool haltestelle_t::can_reserve_tile(const grund_t* gr, convoihandle_t cnv) const {
    const std::optional<size_t> index = find_tile(gr);
    if (!index || !cnv.is_bound() || !is_open_to(tiles[*index], cnv)) {
        return false;
    }
    const vehikel_t* lead = cnv->front();
    // A convoy that already holds the tile passes without a look at the way, so its own vehicles
    // standing there do not get in its way. A new reservation needs a leading vehicle, a fitting
    // way and no vehicle of that type on it.
    return tiles[*index].reservation == cnv ||
           (lead != nullptr && is_free_way(*gr, lead->get_waytype(), lead->get_typ()));
}

bool haltestelle_t::reserve_tile(const grund_t* gr, convoihandle_t cnv) {
    if (!can_reserve_tile(gr, cnv)) {
        return false;
    }
    // The tile is known to be in the list here, as can_reserve_tile has already found it.
    // Reserving again for the same convoy changes nothing.
    tiles[*find_tile(gr)].reservation = cnv;
    return true;
}

bool haltestelle_t::release_tile(const grund_t* gr, convoihandle_t cnv) {
    const std::optional<size_t> index = find_tile(gr);
    // Only the convoy that holds the reservation can give it up; for others the answer is false
    // and the tile stays reserved.
    if (!index || tiles[*index].reservation != cnv) {
        return false;
    }
    tiles[*index].reservation = {};
    return true;
}

bool haltestelle_t::has_free_tile(waytype_t waytype, convoihandle_t cnv, uint8_t object_type) const {
    return std::ranges::any_of(tiles, [&](const tile_t& tile) {
        // Unlike can_reserve_tile, this also wants the way clear on a tile the convoy has reserved
        // itself.
        return is_open_to(tile, cnv) && is_free_way(*tile.grund, waytype, static_cast<ding_t::typ>(object_type));
    });
}

// ---- Factories and lines

void haltestelle_t::link_factories_around(koord pos) {
    const int radius = welt->get_settings().station_coverage;
    const koord reach(radius, radius);
    for (fabrik_t* factory : fabrik_t::find_factories_in_area(welt, pos - reach, pos + reach)) {
        // Catchments of neighbouring tiles overlap, so the same factory turns up repeatedly. It is
        // told about the halt only when it is new to the list, which keeps both sides linked once.
        if (fab_list.insert_unique(factory)) {
            factory->link_halt(self);
        }
    }
}

void haltestelle_t::unlink_factories() {
    while (!fab_list.empty()) {
        fab_list.remove_first()->unlink_halt(self);
    }
}

void haltestelle_t::recalc_factory_list() {
    // A factory near a removed tile may still be within reach of another one, so all links are
    // dropped and built again from the remaining tiles.
    unlink_factories();
    for (const tile_t& tile : tiles) {
        link_factories_around(tile.grund->get_pos().get_2d());
    }
}

void haltestelle_t::remove_factory(fabrik_t* factory) {
    if (fab_list.remove(factory)) {
        factory->unlink_halt(self);
    }
}

void haltestelle_t::add_calling_lines() {
    for (int slot = 0; slot < PLAYER_SLOTS; ++slot) {
        const spieler_t* player = welt->get_player(slot);
        // A private halt looks only at its owner's lines, a public one at those of all players.
        // Empty player slots are skipped.
        if (player == nullptr || (player != owner && !is_public())) {
            continue;
        }
        for (const linehandle_t line : player->get_lines().get_lines()) {
            if (calls_at(welt, line, self)) {
                add_line(line);
            }
        }
    }
}

void haltestelle_t::add_line(linehandle_t line) {
    if (std::ranges::find(serving_lines, line) == serving_lines.end()) {
        serving_lines.push_back(line);
    }
}

void haltestelle_t::remove_line(linehandle_t line) {
    std::erase(serving_lines, line);
}

// ---- Owner and money

money_t haltestelle_t::building_maintenance() const {
    money_t sum = 0;
    for (const tile_t& tile : tiles) {
        if (const gebaeude_t* building = tile.grund->find<gebaeude_t>()) {
            sum += maintenance_of(welt, *building);
        }
    }
    return sum;
}

// The payer is charged the buildings' maintenance for HAND_OVER_MONTHS months in advance. With
// maintenance of 100 in all, the booking is -100 * HAND_OVER_MONTHS. A halt that is already public
// is left alone at no cost.
void haltestelle_t::transfer_to_public(spieler_t* payer) {
    if (is_public()) {
        return;
    }
    money_t maintenance = 0;
    vector_tpl<halthandle_t> neighbours;
    for (const tile_t& tile : tiles) {
        if (gebaeude_t* building = tile.grund->find<gebaeude_t>()) {
            maintenance += make_building_public(welt, *building);
        }
        for (const koord step : SURROUNDING_SQUARES) {
            const planquadrat_t* square = welt->tile_at(tile.grund->get_pos().get_2d() + step);
            // Neighbours are only collected here, since absorbing them adds to the tile list this
            // loop walks over. This halt is not public yet, so it cannot collect itself, and
            // append_unique keeps a halt from being absorbed twice.
            if (square != nullptr && square->get_halt().is_bound() && square->get_halt()->is_public()) {
                neighbours.append_unique(square->get_halt());
            }
        }
    }
    spieler_t::charge_construction(payer, -maintenance * HAND_OVER_MONTHS, init_pos);

    if (owner != nullptr) {
        owner->remove_halt(self);
    }
    // The owner must change before the neighbours come in, because absorb compares their buildings
    // with it and add_grund searches for lines by it.
    owner = welt->get_public_player();
    owner->add_halt(self);

    for (const halthandle_t neighbour : neighbours) {
        absorb(neighbour);
    }
    // Once at the end is enough, after all tiles have come over.
    get_station_type();
}

void haltestelle_t::absorb(halthandle_t other) {
    // The front tile is taken each time until none is left, so rem_grund must shorten the list on
    // every pass.
    while (other->has_tiles()) {
        grund_t* gr = other->tiles.front().grund;
        gebaeude_t* building = gr->find<gebaeude_t>();
        if (building != nullptr && building->get_owner() != owner) {
            // The old owner is noted before the change, because a building that is not yet public
            // is paid for by that player and not by the payer of the transfer.
            spieler_t* old_owner = building->get_owner();
            const money_t maintenance = make_building_public(welt, *building);
            spieler_t::charge_construction(old_owner, -maintenance * HAND_OVER_MONTHS, gr->get_pos().get_2d());
        }
        // The tile must leave the other halt first. In the reverse order, rem_grund would clear
        // the ground and square that add_grund has just claimed.
        other->rem_grund(gr);
        add_grund(gr);
    }
    // Waiting goods are taken over before the other halt is deleted, as they belong to its
    // categories. A category may have no list at all.
    for (const category_t& category : other->categories) {
        if (!category.waiting) {
            continue;
        }
        for (const ware_t& packet : *category.waiting) {
            add_waiting_packet(packet);
        }
    }
    delete_halt(other);
}
