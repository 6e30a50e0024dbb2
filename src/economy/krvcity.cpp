/*
 * Carries a city from its founding through its steps, months and map rotations to its destruction.
 * step() advances two timers, one that turns transport into growth and one that sends out
 * passengers, then refreshes the running history rows, which new_month() later shifts. The
 * building list is the shared centre: the population figure, the random choice of a square, the
 * passenger interval and the bounding rectangle are derived from it. A listed tile also points
 * back to its city, so list and pointer have to change together. Factory links are held on both
 * sides in the same way.
 */
#include "economy/krvcity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "besch/fabrik_besch.h"
#include "besch/haus_besch.h"
#include "construction/bauer/hausbauer.h"
#include "economy/krvfab.h"
#include "economy/player/spieler.h"
#include "economy/square_range.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "foundation/utils/random.h"
#include "gui/windows.h"
#include "map/boden/grund.h"
#include "map/dings/gebaeude.h"
#include "transport/vehicle/stadtauto.h"
#include "world/krvworld.h"

namespace {

constexpr koord DESTINATION_MAP_EXTENT(stadt_t::DESTINATION_MAP_SIZE, stadt_t::DESTINATION_MAP_SIZE);
constexpr uint32_t BUILDING_LIST_GROWTH = 16;
constexpr int32_t INHABITANTS_PER_LEVEL = 6;

/// A longer step means that the game stood still, which must not count as city time.
constexpr uint32_t MAX_STEP_MS = 20000;
constexpr uint32_t GROWTH_INTERVAL_MS = 21000;
/// Divided by the passenger factor, the time in which every building has its turn.
constexpr uint32_t GENERATION_ROUND_MS = 1U << 21;

constexpr koord BOUNDS_MARGIN(2, 2);
constexpr uint32_t ALWAYS_SPREAD_BELOW_BUILDINGS = 10;

constexpr uint32_t CAR_POTENTIAL_PER_CAR = 16;
constexpr int32_t NORMAL_PASSENGER_FACTOR = 16;

/// The sites taken so far, sorted into cells so that only the neighbourhood of a candidate needs a look.
class city_spacing_t {
public:
    // The distance is also the side of a cell and a divisor, so it is raised to at least 1.
    explicit city_spacing_t(int32_t distance) : distance(std::max(distance, 1)) {}

    // A taken site closer than the distance can only lie in the candidate's own cell or in one
    // next to it. With a distance of 10, site (25, 7) falls into cell (2, 0), so columns 1 to 3
    // and rows -1 to 1 are searched.
    bool is_free(koord site) const {
        for (const koord cell : square_range_t::around(site / distance, 1)) {
            for (auto [other, end] = sites.equal_range({cell.x, cell.y}); other != end; ++other) {
                if (koord::manhattan_distance(other->second, site) < distance) {
                    return false;
                }
            }
        }
        return true;
    }

    void take(koord site) { sites.insert({{site.x / distance, site.y / distance}, site}); }

private:
    int distance;
    std::multimap<std::pair<int, int>, koord> sites;
};

// Sets the bit of a climate when a townhall can be picked for it at that date. random_place()
// hands the mask to the search for sites.
climate_bits_t climates_with_a_townhall(uint16_t date) {
    climate_bits_t climates = 0;
    for (int i = 0; i < CLIMATE_COUNT; ++i) {
        const auto climate = static_cast<climate_t>(i);
        if (hausbauer_t::pick_special_building(0, building_subtype_t::TOWNHALL, date, true, climate) != nullptr) {
            climates |= climate_bit(climate);
        }
    }
    return climates;
}

stadt_t::destination_map_t turned_map(const stadt_t::destination_map_t& map) {
    // The cells are turned into a fresh matrix, because moving them within the one being read
    // would mix old and new positions.
    stadt_t::destination_map_t turned(DESTINATION_MAP_EXTENT);
    for (uint16_t i = 0; i < map.get_nonzero_count(); ++i) {
        auto cell = map.get_nonzero(i);
        cell.pos.rotate90(stadt_t::DESTINATION_MAP_SIZE - 1);
        turned.set(cell.pos, cell.value);
    }
    return turned;
}

} // namespace

// ---- Life cycle

std::vector<koord> stadt_t::random_place(karte_t* world, int32_t count, int16_t old_width, int16_t old_height) {
    std::vector<koord> candidates =
        world->find_city_sites(climates_with_a_townhall(world->get_timeline_month()), old_width, old_height);
    city_spacing_t spacing(rules.minimum_city_distance);
    std::vector<koord> sites;
    int tests = 0;
    // Each candidate is drawn at most once, so the loop ends with enough sites or with an empty
    // list, which yields fewer sites than asked for.
    for (; std::ssize(sites) < count; ++tests) {
        if (candidates.empty()) {
            dbg->warning("stadt_t::random_place()", "Not enough places found!");
            break;
        }
        koord& drawn = candidates[random_below(static_cast<uint32_t>(candidates.size()))];
        if (spacing.is_free(drawn)) {
            spacing.take(drawn);
            sites.push_back(drawn);
        }
        // The last candidate fills the gap, which removes the drawn one without shifting the rest.
        // Since `drawn` is a reference, the site has to be stored before this line overwrites it.
        drawn = candidates.back();
        candidates.pop_back();
    }
    std::printf("placed %zu cities in %d tests\n", sites.size(), tests);
    return sites;
}

stadt_t::stadt_t(karte_t* world)
    : welt(world), destinations_old(DESTINATION_MAP_EXTENT), destinations_new(DESTINATION_MAP_EXTENT) {}

stadt_t::stadt_t(karte_t* world, spieler_t* player, koord centre, int32_t start_citizens) : stadt_t(world) {
    owner = player;
    pos = top_left = bottom_right = centre;
    KRV_ASSERT(welt->ist_in_kartengrenzen(pos));

    choose_name();
    check_bau_rathaus(true);
    // The city still has no citizens here, so for a positive start size grow() treats the whole
    // batch as the founding of a new town.
    change_size(start_citizens);
    // Past periods get the founding population too. Otherwise CITY_GROWTH, which is measured
    // against row 1, would report all the inhabitants as growth.
    for (size_t row = 0; row < history_t::ROWS; ++row) {
        history_year.at(row, CITY_INHABITANTS) = history_month.at(row, CITY_INHABITANTS) = get_inhabitants();
    }
}

stadt_t::~stadt_t() {
    destroy_window_by_magic(magic_of(this));
    minimap_forget_city(this);
    // link_factory() registered the city with these factories, so this is undone while the city
    // still exists.
    for (fabrik_t* factory : target_factories) {
        factory->remove_target_city(this);
    }
    set_label(nullptr);
    welt->set_dirty();
    tear_down();
}

void stadt_t::tear_down() {
    // Unbinding everything first spares each falling building the search of the list and a new bounding rectangle.
    std::vector<koord3d> doomed;
    // The member list is emptied before the walk, so nothing that happens during the teardown
    // finds these buildings listed here.
    for (gebaeude_t* gb : std::exchange(building_list, {})) {
        gb->set_stadt(nullptr);
        if (!gb->is_headquarters()) {
            // Positions are collected instead of pointers, since removing one tile of a larger
            // building takes its other tiles along. The loop below looks each place up again.
            doomed.push_back(gb->get_pos());
        } else if (stadt_t* heir = welt->find_nearest_city(gb->get_pos().get_2d()); heir != nullptr && heir != this) {
            const int32_t weight = passengers_of_level(gb->get_besch()->get_level()) *
                                   welt->get_settings().passenger_factor / NORMAL_PASSENGER_FACTOR;
            heir->list_building(gb, weight);
        }
    }
    for (const koord3d place : doomed) {
        // A larger building falls with its first tile.
        const grund_t* gr = welt->top_ground_at(place.get_2d());
        if (gebaeude_t* gb = gr != nullptr ? gr->find<gebaeude_t>() : nullptr) {
            hausbauer_t::remove(welt, welt->get_public_player(), gb);
        }
    }
}

void stadt_t::choose_name() {
    name = "Krvcity";
    const uint32_t count = translator::city_name_count();
    const uint32_t start = random_below(count);
    // Starts at a random name and wraps around until one is free. If all are taken, the last one
    // tried stays, so names can repeat. The city must not be on the world's list yet, or it would
    // clash with its own name.
    for (uint32_t i = 0; i < count; ++i) {
        name = translator::city_name((start + i) % count);
        if (std::ranges::none_of(welt->get_cities(), [this](const stadt_t* city) { return city->name == name; })) {
            return;
        }
    }
}

void stadt_t::set_name(const char* new_name) {
    name = new_name;
    set_label(name.c_str());
}

void stadt_t::set_label(const char* text) const {
    if (grund_t* gr = welt->top_ground_at(pos)) {
        gr->set_text(text);
    }
}

void stadt_t::open_info_window() {
    open_city_info(this);
}

void stadt_t::rotate90(int16_t ymax) {
    pos.rotate90(ymax);
    top_left.rotate90(ymax);
    bottom_right.rotate90(ymax);
    // The turn reverses one axis, which leaves the left and right edges exchanged. The swap makes
    // top_left the smaller corner again.
    std::swap(top_left.x, bottom_right.x);
    // The sites are only working values of a building step, and try_rules() sets them anew before
    // they are used.
    best_house = best_road = {0, pos};
    destinations_old = turned_map(destinations_old);
    destinations_new = turned_map(destinations_new);
}

// ---- The step and the month

void stadt_t::step(uint32_t delta_t) {
    if (delta_t > MAX_STEP_MS) {
        delta_t = 1;
    }
    growth_timer += delta_t;
    gen_timer += delta_t;

    // The added 1 avoids a division by zero in a city without buildings. With 100 buildings and a
    // factor of 10, 2097152 / 1001 gives an interval of 2095 ms. The lower limit of 1 ms matters
    // because an interval of 0 would keep the loop below from ending.
    const uint64_t turns = uint64_t{building_list.get_count()} * std::max(welt->get_settings().passenger_factor, 0) + 1;
    gen_interval = std::max(static_cast<uint32_t>(GENERATION_ROUND_MS / turns), 1U);

    // Time left over stays in the timer for the next step. The transport result comes first
    // because grow() spends what it has just added.
    for (; growth_timer > GROWTH_INTERVAL_MS; growth_timer -= GROWTH_INTERVAL_MS) {
        add_growth_from_transport();
        grow();
    }
    for (; gen_timer > gen_interval; gen_timer -= gen_interval) {
        generate_passengers();
        ++gen_index;
    }
    // Comes last so that the rows include the citizens and buildings added in this step.
    update_history();
}

int32_t stadt_t::get_inhabitants() const {
    // Half of what the homes and jobs leave uncovered, negative when there are too many. With a
    // total weight of 50, 400 citizens, 300 homes and 300 jobs, this is 100 and the population 6 *
    // 50 + 100 = 400. The sum is taken in 64 bits because doubling the citizens could overflow.
    const int64_t unprovided = (int64_t{2} * citizens - homes - jobs) >> 1;
    return static_cast<int32_t>(int64_t{INHABITANTS_PER_LEVEL} * building_list.get_total_weight() + unprovided);
}

void stadt_t::book(int64_t amount, city_column_t column) {
    history_month[column] += amount;
    history_year[column] += amount;
}

void stadt_t::update_history() {
    // These columns are states and are overwritten, unlike the sums that book() adds up.
    for (history_t* history : {&history_month, &history_year}) {
        (*history)[CITY_INHABITANTS] = get_inhabitants();
        (*history)[CITY_GROWTH] = get_inhabitants() - history->at(1, CITY_INHABITANTS);
        (*history)[CITY_BUILDINGS] = building_list.get_count();
    }
}

void stadt_t::new_month() {
    // The finished month becomes the old map and the map of the month before is cleared for reuse,
    // so no cells are copied.
    std::swap(destinations_old, destinations_new);
    destinations_new.clear();
    destinations_changed = 0;

    const auto start_period = [this](history_t& history) {
        history.roll();
        history[CITY_INHABITANTS] = get_inhabitants();
        history[CITY_BUILDINGS] = building_list.get_count();
    };
    start_period(history_month);
    // The year rows move only when the new month is the first of a year.
    if (welt->get_month() == 0) {
        start_period(history_year);
    }
    // Has to follow the roll, because private_car_potential() reads the finished month from row 1.
    if (!stadtauto_t::list_empty()) {
        spawn_private_cars();
    }
}

/// The worse a city was served last month, the more of its people drive.
uint16_t stadt_t::private_car_potential() const {
    // The added 1 keeps the quotient finite in a month without demand: 50 carried of 99 wanted
    // gives 0.5.
    const auto share = [this](city_column_t served, city_column_t wanted) {
        return static_cast<double>(history_month.at(1, served)) /
               (static_cast<double>(history_month.at(1, wanted)) + 1);
    };
    const double passengers = share(CITY_PAX_TRANSPORTED, CITY_PAX_GENERATED);
    const double mail = share(CITY_MAIL_TRANSPORTED, CITY_MAIL_GENERATED);
    const double served =
        passengers <= mail ? mail : std::max(passengers, share(CITY_GOODS_SUPPLIED, CITY_GOODS_NEEDED));

    const double unserved = static_cast<double>(history_month.at(1, CITY_INHABITANTS)) * (1 - served);
    // The negated comparison also catches NaN. Beyond it the logarithm is positive: 1000 unserved
    // inhabitants give 3, which a citycar_level of 10 turns into 30.
    if (!(unserved > 1) || !std::isfinite(unserved)) {
        return 0;
    }
    return static_cast<uint16_t>(
        std::clamp(std::log10(unserved) * welt->get_settings().citycar_level, 0.0, 1.0 * UINT16_MAX));
}

void stadt_t::spawn_private_cars() {
    // A potential of 50 draws 0 to 49 and so gives 0 to 3 cars.
    uint32_t cars = random_below(private_car_potential()) / CAR_POTENTIAL_PER_CAR;
    book(cars, CITY_CARS);

    const koord centre = get_zufallspunkt();
    for (const koord square : square_range_t(centre - koord(3, 3), centre + koord(2, 2))) {
        grund_t* gr = welt->top_ground_at(square);
        // A car needs a road square with exactly two directions and no other car on it, so a
        // square receives at most one.
        if (cars > 0 && gr != nullptr && ribi_is_two_way(gr->get_way_ribi_unmasked(waytype_t::ROAD)) &&
            gr->find<stadtauto_t>() == nullptr) {
            stadtauto_t::create_on(welt, *gr);
            --cars;
        }
    }
}

// ---- The bounding rectangle

bool stadt_t::is_dense(int32_t width, int32_t height) const {
    // Width and height are differences of corners and may be 0, or negative once extend_bounds()
    // has taken the margin off, hence the absolute values and the added 1. 20 buildings with
    // differences of 10 by 10 give 2000 / 101 = 19 percent.
    const uint64_t buildings = building_list.get_count();
    const uint64_t area = static_cast<uint64_t>(std::abs(width)) * std::abs(height) + 1;
    return buildings < ALWAYS_SPREAD_BELOW_BUILDINGS ||
           static_cast<int64_t>(buildings * 100 / area) > rules.minimum_building_density;
}

void stadt_t::include_in_bounds(koord from, koord to) {
    // The rectangle only ever grows here and is cut off at the map's edges. Shrinking it takes
    // recalc_bounds().
    top_left = koord(std::max<int>(std::min(top_left.x, from.x), 0), std::max<int>(std::min(top_left.y, from.y), 0));
    bottom_right = koord(std::min(std::max(bottom_right.x, to.x), welt->get_max_x()),
                         std::min(std::max(bottom_right.y, to.y), welt->get_max_y()));
}

void stadt_t::add_margin_if_dense() {
    // The flag tells whether the rectangle already contains the margin, so this may only run on a
    // rectangle without one.
    bounds_margin = is_dense(bottom_right.x - top_left.x, bottom_right.y - top_left.y);
    if (bounds_margin) {
        include_in_bounds(top_left - BOUNDS_MARGIN, bottom_right + BOUNDS_MARGIN);
    }
}

void stadt_t::recalc_bounds() {
    top_left = bottom_right = pos;
    for (const gebaeude_t* gb : building_list) {
        // A headquarters may stand far out in the country.
        if (!gb->is_headquarters()) {
            include_in_bounds(gb->get_pos().get_2d(), gb->get_pos().get_2d());
        }
    }
    add_margin_if_dense();
}

void stadt_t::extend_bounds(koord square) {
    if (!bounds_margin) {
        // A rectangle with a margin is judged by its core, 2 squares less on each side: a
        // difference of 14 counts as 10. If the core is no longer dense, the margin is dropped by
        // rebuilding from the building list, so callers must list a building before they extend.
        add_margin_if_dense();
    } else if (const koord core = bottom_right - top_left - BOUNDS_MARGIN * 2; !is_dense(core.x, core.y)) {
        recalc_bounds();
        return;
    }
    const koord margin = bounds_margin ? BOUNDS_MARGIN : koord(0, 0);
    include_in_bounds(square - margin, square + margin);
}

// ---- Buildings and factories

void stadt_t::list_building(gebaeude_t* gb, uint32_t weight) {
    building_list.append(gb, weight, BUILDING_LIST_GROWTH);
    gb->set_stadt(this);
}

void stadt_t::add_gebaeude_to_stadt(const gebaeude_t* gb) {
    const haus_besch_t* besch = gb->get_besch();
    const koord origin = gb->get_origin().get_2d();
    const koord size = gb->get_extent();
    const bool is_large = size != koord(1, 1);

    for (const koord square : square_range_t::of_size(origin, size)) {
        const grund_t* gr = welt->top_ground_at(square);
        gebaeude_t* tile = gr != nullptr ? gr->find<gebaeude_t>() : nullptr;
        if (tile == nullptr) {
            continue;
        }
        if (tile->get_besch() != besch) {
            dbg->error("stadt_t::add_gebaeude_to_stadt()",
                       "two buildings \"%s\" and \"%s\" at (%i,%i): Game will crash during deletion", besch->get_name(),
                       tile->get_besch()->get_name(), square.x, square.y);
            // That tile stays with its own city: bound here but unlisted, it would outlive this city, which lets go
            // only of the buildings in its list.
        } else if (!is_large || !building_list.contains(tile)) {
            // After loading, every tile of a large building reports the whole building.
            if (stadt_t* other = tile->get_stadt(); other != nullptr && other != this) {
                // The former city has to let go first, since its removal clears the back pointer
                // that list_building() then sets to this city.
                other->remove_gebaeude_from_stadt(tile);
            }
            // The added 1 gives a building of level 0 a weight too, so it counts in the population
            // and can be drawn.
            list_building(tile, besch->get_level() + 1);
        }
    }
    extend_bounds(origin);
    if (is_large) {
        // Two opposite corners cover the whole building: origin (5, 5) with size 3 by 2 ends at
        // (7, 6).
        extend_bounds(origin + size - koord(1, 1));
    }
}

void stadt_t::remove_gebaeude_from_stadt(gebaeude_t* gb) {
    building_list.remove(gb);
    gb->set_stadt(nullptr);
    // The removed tile may have marked an edge, so the rectangle is rebuilt from the remaining
    // list.
    recalc_bounds();
}

koord stadt_t::get_zufallspunkt() {
    if (building_list.empty()) {
        return {0, 0};
    }
    gebaeude_t* gb = building_list.pick_random();
    if (!welt->ist_in_kartengrenzen(gb->get_pos().get_2d())) {
        dbg->error("stadt_t::get_zufallspunkt()", "illegal building in city list of %s: %p removing!", get_name(),
                   static_cast<void*>(gb));
        // The bad entry is dropped so that it cannot be drawn again. The call can therefore change
        // the list and must not be made while walking it. The answer is (0, 0), as for an empty
        // city.
        remove_gebaeude_from_stadt(gb);
        return {0, 0};
    }
    return gb->get_pos().get_2d();
}

bool stadt_t::sends_workers_to(const fabrik_t* factory) const {
    // The distance counts from the townhall square, and a factory exactly at the radius is already
    // outside.
    return koord::manhattan_distance(factory->get_pos().get_2d(), pos) < welt->get_settings().factory_worker_radius &&
           std::strcmp(factory->get_besch()->get_name(), "fish_swarm") != 0;
}

void stadt_t::link_factory(fabrik_t* factory) {
    if (sends_workers_to(factory)) {
        factory->add_target_city(this);
        const uint16_t worker_weight = factory->get_besch()->get_pax_level();
        target_factories.append_unique(factory, worker_weight);
    }
}

void stadt_t::unlink_factory(fabrik_t* factory) {
    target_factories.remove(factory);
    factory->remove_target_city(this);
}

void stadt_t::link_all_factories() {
    target_factories.clear();
    for (fabrik_t* factory : welt->get_factories()) {
        if (sends_workers_to(factory)) {
            link_factory(factory);
        } else {
            // Clearing the list above drops only the city's side of a link, so a factory out of
            // reach has to forget the city here.
            factory->remove_target_city(this);
        }
    }
}
