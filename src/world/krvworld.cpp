/*
 * Keeps the world's lists of convoys, factories, cities, attractions and labels, answers questions
 * about the height grid, and takes the whole world apart. Removing a factory or a city takes it
 * off its list, tells those that may refer to it, and deletes it last; convoys and attractions are
 * only listed and unlisted here. destroy() depends on its order: the cities go while the players
 * and the scenario, which remove_city() informs, still exist.
 */
#include "world/krvworld.h"

#include <cstdio>

#include "besch/haus_besch.h"
#include "besch/warenbauer.h"
#include "construction/bauer/fabrikbauer.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "foundation/utils/log.h"
#include "gui/windows.h"
#include "map/dings/gebaeude.h"
#include "map/dings/zeiger.h"
#include "platform/krvsys.h"
#include "transport/krvconvoi.h"
#include "transport/krvdepot.h"
#include "transport/krvlinemgmt.h"
#include "world/scenario.h"
#include "world/umgebung.h"

namespace {

constexpr uint32_t CITY_LIST_GROWTH = 64;
constexpr uint32_t ATTRACTION_LIST_GROWTH = 16;
/// A city some 10,000 squares away is nobody's nearest.
constexpr int64_t FURTHEST_CITY_DISTANCE_SQUARED = 99999999;

} // namespace

// The default settings are copied, so they have to be complete before the world is made.
karte_t::karte_t() : settings(umgebung_t::default_settings), news(this), last_pass_time(dr_time()) {
    select_query_tool_for_all();
    warenbauer_t::set_price_multiplier(BASE_PRICE_FACTOR);
}

karte_t::~karte_t() {
    destroy();
}

void karte_t::destroy() {
    positional_sounds_on = false;
    save_rotation_warning = false;
    save_rotation_blocked = false;
    two_click_start = koord3d::invalid;
    stop_following();
    minimap_set_world(nullptr);
    labels.clear();
    network_commands.clear();
    if (cursor) {
        // The cursor leaves its square while the squares still exist.
        cursor->change_pos(koord3d::invalid);
        cursor.reset();
    }

    // Each convoy has to leave the list while it is destroyed, or this loop would not end.
    // unregister_convoi() then books on the owner's account, so the players must still exist.
    while (!convoys.empty()) {
        convoys.back()->destroy();
    }
    haltestelle_t::delete_all_halts(this);

    // remove_city() takes the count down to 0 along with the list, but the settings have to
    // survive, so the number is put back afterwards.
    const int32_t configured_city_count = settings.city_count;
    while (!cities.empty()) {
        remove_city(cities[0]);
    }
    settings.city_count = configured_city_count;

    realtime_objects.delete_all();
    destroy_squares();
    for (std::unique_ptr<spieler_t>& player : players) {
        player.reset();
    }
    krvlinemgmt_t::clear_line_ids();
    // Deleted directly, without the unlinking and the new spacing map of remove_factory(): the
    // halts, cities, squares and players are gone by now.
    while (!factories.empty()) {
        delete factories.remove_first();
    }
    attractions.clear();
    scenario.reset();
    KRV_ASSERT(depot_t::get_depot_list().empty());

    std::printf("World destroyed.\n");
    news.clear();
}

void karte_t::destroy_squares() {
    // The map is empty before the first square goes, so that no destructor finds a half-destroyed neighbour.
    width = 0;
    height = 0;
    // A map of 0 by 0 squares still has the grid point (0, 0), so one height has to remain for
    // get_grid_height().
    grid_heights = std::vector<int8_t>{water_level};
    squares.reset();
    marker.init(0, 0);
    realtime_objects.delete_all();
}

int8_t karte_t::min_corner_height(koord pos) const {
    return static_cast<int8_t>(get_grid_corners(pos).lowest());
}

int8_t karte_t::max_corner_height(koord pos) const {
    return static_cast<int8_t>(get_grid_corners(pos).highest());
}

slope_t karte_t::slope_from_grid(koord pos) const {
    if (!ist_in_kartengrenzen(pos)) {
        return SLOPE_FLAT;
    }
    // A corner above the lowest counts as raised, by whatever amount: sw 3, se 3, ne 4, nw 4 have
    // the lowest 3 and give the bits of the two northern corners.
    const corner_heights_t corners = get_grid_corners(pos);
    return corners.slope_above(corners.lowest());
}

halthandle_t karte_t::get_halt_at(koord pos) {
    const planquadrat_t* square = tile_at(pos);
    if (square == nullptr) {
        return {};
    }
    return square->get_halt().is_bound() ? square->get_halt() : haltestelle_t::new_halt(this, pos, nullptr);
}

void karte_t::recalc_all_images() {
    for (const planquadrat_t& square : all_squares()) {
        for (grund_t* ground : square.get_grounds()) {
            ground->calc_bild();
        }
    }
    set_dirty();
}

void karte_t::register_convoi(convoihandle_t cnv) {
    KRV_ASSERT(cnv.is_bound());
    convoys.append(cnv);
    cnv->get_owner()->add_to_account(1, COST_CONVOYS);
}

void karte_t::unregister_convoi(convoihandle_t cnv) {
    // Only a convoy that was still listed is counted off, so a second call does not lower the
    // owner's count again.
    if (convoys.remove(cnv)) {
        cnv->get_owner()->add_to_account(-1, COST_CONVOYS);
    }
}

void karte_t::add_factory(fabrik_t* fab) {
    KRV_ASSERT(fab != NULL);
    factories.insert(fab);
}

void karte_t::remove_factory(fabrik_t* fab) {
    // Off the list first, so that the loop over the other factories does not meet it. A factory
    // that is not listed is neither unlinked nor deleted.
    if (!factories.remove(fab)) {
        return;
    }
    const koord pos = fab->get_pos().get_2d();
    if (planquadrat_t* square = tile_at(pos)) {
        // A copy, because remove_from_haltlist() changes the list that the loop would walk.
        const std::vector<halthandle_t> in_reach(square->get_haltlist().begin(), square->get_haltlist().end());
        for (const halthandle_t halt : in_reach) {
            square->remove_from_haltlist(this, halt);
            if (halt.is_bound()) {
                halt->recalc_factory_list();
            }
        }
    }
    // A halt may reach the factory through any of its other squares too.
    for (const halthandle_t halt : haltestelle_t::get_alle_haltestellen()) {
        halt->remove_factory(fab);
    }
    for (fabrik_t* other : factories) {
        other->remove_supplier(pos);
        other->remove_consumer(pos);
    }
    for (stadt_t* city : cities) {
        city->unlink_factory(fab);
    }
    for (spieler_t* player : existing_players()) {
        player->notify_factory_removed(fab);
    }
    scenario->forget_factory(fab);
    // The calls above are given the living object, so it goes after them; the spacing map is then
    // built from a list without it.
    delete fab;
    fabrikbauer_t::build_spacing_map(this);
}

void karte_t::add_city(stadt_t* city) {
    // The weight is the population at this moment and does not follow the city's growth;
    // reweigh_cities() renews it.
    cities.append(city, city->get_inhabitants(), CITY_LIST_GROWTH);
    settings.city_count = static_cast<int32_t>(cities.get_count());
}

bool karte_t::remove_city(stadt_t* city) {
    if (!cities.remove(city)) {
        return false;
    }
    settings.city_count = static_cast<int32_t>(cities.get_count());
    for (fabrik_t* fab : factories) {
        fab->remove_target_city(city);
    }
    for (spieler_t* player : existing_players()) {
        player->notify_city_removed(city);
    }
    scenario->forget_city(city);
    minimap_forget_city(city);
    delete city;
    return true;
}

// The new list is filled in the old order, so a city keeps its index.
void karte_t::reweigh_cities() {
    weighted_vector_tpl<stadt_t*> reweighed(cities.get_count() + 1);
    for (stadt_t* city : cities) {
        reweighed.append(city, city->get_inhabitants());
    }
    cities = std::move(reweighed);
}

stadt_t* karte_t::find_nearest_city(koord pos) const {
    if (!ist_in_kartengrenzen(pos)) {
        return nullptr;
    }
    stadt_t* nearest = nullptr;
    // Starting from the limit leaves null when all cities are too far: 9999 squares straight away
    // give 99980001 and count, 10000 give 100000000 and do not.
    int64_t smallest_distance = FURTHEST_CITY_DISTANCE_SQUARED;
    for (stadt_t* city : cities) {
        const koord way = city->get_pos() - pos;
        const int64_t distance = int64_t{way.x} * way.x + int64_t{way.y} * way.y;
        // Strictly smaller, so of two equally near cities the earlier in the list wins.
        if (distance < smallest_distance) {
            smallest_distance = distance;
            nearest = city;
        }
    }
    return nearest;
}

stadt_t* karte_t::get_random_city() const {
    return cities.pick_random();
}

void karte_t::add_attraction(gebaeude_t* gb) {
    KRV_ASSERT(gb != NULL);
    attractions.append(gb, gb->get_besch()->get_level(), ATTRACTION_LIST_GROWTH);
}

void karte_t::remove_attraction(gebaeude_t* gb) {
    KRV_ASSERT(gb != NULL);
    if (attractions.remove(gb)) {
        for (spieler_t* player : existing_players()) {
            player->notify_attraction_removed(gb);
        }
    }
}

gebaeude_t* karte_t::get_random_ausflugsziel() const {
    // Tests the weight, not the number of entries: attractions of level 0 alone do not suffice.
    // Callers have to make sure that one of a higher level exists.
    if (attractions.get_total_weight() == 0) {
        dbg->fatal("karte_t::get_random_ausflugsziel()", "nothing found.");
    }
    return attractions.pick_random();
}

void karte_t::add_label(koord pos) {
    if (!labels.contains(pos)) {
        labels.append(pos);
    }
}

void karte_t::remove_label(koord pos) {
    labels.remove(pos);
}
