/*
 * Fills new land, be it a whole new world or the part added by enlarging one, with rivers, ground
 * objects, towns and animals. populate_new_land runs these steps in a fixed order, because later
 * ones look at what earlier ones have put on the ground. Objects and animals are spread by a
 * countdown over suitable squares outside old_size, while rivers join high land and water sampled
 * from the whole map. found_cities founds towns on the sites it is given, updates the statistics
 * and then has the roads built. find_city_sites changes nothing and lists the places where a town
 * would fit.
 */
#include <cstdio>

#include "besch/groundobj_besch.h"
#include "construction/bauer/wegbauer.h"
#include "display/krvgraph16.h"
#include "economy/krvcity.h"
#include "foundation/utils/log.h"
#include "foundation/utils/random.h"
#include "map/dings/groundobj.h"
#include "map/dings/movingobj.h"
#include "world/intercity_roads.h"
#include "world/krvworld.h"
#include "world/new_land.h"
#include "world/progress_bar.h"
#include "world/umgebung.h"

namespace {

/// Picks about one in so many of the squares that it is offered.
class countdown_t {
public:
    // With a mean spacing of 10 the bound is 20, so remaining starts between 0 and 19 and the
    // countdown falls due at the 1st to the 20th square counted.
    explicit countdown_t(int32_t mean_spacing) : bound(2 * static_cast<uint32_t>(mean_spacing)) { restart(); }

    /// Once due, it stays due until it is restarted.
    bool count_square() { return --remaining < 0; }
    void restart() { remaining = random_below(bound); }

private:
    uint32_t bound;
    // Signed and wider than the bound, so that it can drop below zero and go on falling while the
    // countdown is due.
    int64_t remaining = 0;
};

struct river_ends_t {
    weighted_vector_tpl<koord> sources;
    std::vector<koord> mouths;
};

/// Samples the map for high land and for water.
river_ends_t find_river_ends(const karte_t& welt) {
    constexpr int SAMPLE_SPACING = 16;
    constexpr uint32_t SOURCE_LIST_GROWTH = 256;

    river_ends_t ends;
    // Starting at 1 keeps ground no higher than the water level from becoming a source by its
    // height; only the distance test can admit it.
    int highest = 1;
    koord last_source(0, 0);
    for (int y = SAMPLE_SPACING / 2; y < welt.get_max_y(); y += SAMPLE_SPACING) {
        for (int x = SAMPLE_SPACING / 2; x < welt.get_max_x(); x += SAMPLE_SPACING) {
            const koord pos(x, y);
            const grund_t& ground = *welt.top_ground_at(pos);
            const int h = ground.get_height() - welt.get_water_level();
            // Dry ground becomes a source if it is at least as high as the highest source so far,
            // or else by chance, which grows with the distance from the last source. Without that
            // second way, one early peak would shut out all lower hills after it.
            if (ground.is_water()) {
                ends.mouths.push_back(pos);
            } else if (h >= highest || koord::manhattan_distance(pos, last_source) >
                                           static_cast<int>(random_below(welt.get_max_x() + welt.get_max_y()))) {
                highest = std::max(highest, h);
                last_source = pos;
                ends.sources.append(pos, std::max(h, 0), SOURCE_LIST_GROWTH);
            }
        }
    }
    return ends;
}

bool build_river(karte_t& welt, const weg_besch_t* river, koord source, koord mouth) {
    constexpr uint32_t SEARCH_LIMIT_PER_SQUARE = 50;

    wegbauer_t builder(&welt, welt.get_public_player());
    builder.route_fuer(wegbauer_t::RIVER, river);
    // The search limit grows with the distance: ends 100 squares apart get 5000.
    builder.set_maximum(SEARCH_LIMIT_PER_SQUARE * koord::manhattan_distance(source, mouth));
    builder.calc_route(welt.top_ground_at(source)->get_pos(), welt.top_ground_at(mouth)->get_pos());
    // So far the route is only planned. One that is too short is dropped here, before build()
    // changes the map.
    if (static_cast<int64_t>(builder.get_count()) < welt.get_settings().river_min_length) {
        return false;
    }
    builder.build();
    return true;
}

/// From an eighth of the median up to 25 times it; small towns are the rule.
int32_t random_town_size(int32_t median) {
    // A draw of 0 gives 2500 / 100 = 25 times the argument, a draw of 19999 gives 2500 / 20099,
    // about an eighth. The product is formed in 64 bits so that large settings cannot overflow it.
    return static_cast<int32_t>(median * int64_t{2500} / (random_below(20000) + 100));
}

bool can_live_on(const karte_t& welt, const groundobj_besch_t& animal, const grund_t& ground) {
    return animal.get_speed() != 0 && (animal.get_waytype() != waytype_t::WATER || ground.has_way(waytype_t::WATER) ||
                                       ground.get_height() <= welt.get_water_level());
}

} // namespace

// Rivers come before ground objects, which keep off squares with ways. Animals come last because
// they need squares without any object, and so stay clear of what was placed before them.
void karte_t::populate_new_land(int32_t towns_wanted, koord old_size) {
    if (!umgebung_t::river_type.empty() && settings.river_number > 0) {
        create_rivers(settings.river_number);
    }
    if (umgebung_t::random_grounds_probability > 0) {
        scatter_ground_objects(old_size);
    }
    found_cities(towns_wanted, old_size);
    if (umgebung_t::random_wildlife_probability > 0) {
        release_animals(old_size);
    }
}

void karte_t::create_rivers(int count) {
    constexpr int MAX_FAILED_ATTEMPTS = 100;

    // The caller must have made sure that river_type is not empty, since back() has no meaning on
    // an empty list.
    const weg_besch_t* river = wegbauer_t::get_desc(umgebung_t::river_type.back().c_str());
    if (river == nullptr) {
        dbg->warning("karte_t::create_rivers()", "There is no river defined!\n");
        return;
    }
    river_ends_t ends = find_river_ends(*this);
    if (ends.mouths.empty()) {
        dbg->message("karte_t::create_rivers()", "There aren't any water tiles!\n");
        return;
    }
    // A river that is built resets the counter, so only 100 failures in a row end the search
    // early.
    for (int attempts = 0; count > 0 && !ends.sources.empty() && attempts < MAX_FAILED_ATTEMPTS;) {
        ++attempts;
        const koord source = ends.sources.pick_random();
        const koord mouth = ends.mouths[random_below(static_cast<uint32_t>(ends.mouths.size()))];
        const int distance = koord::manhattan_distance(source, mouth);
        // The distance is checked before the costly route search. A pair that fails here leaves
        // its source in the list, as another mouth may suit it; once a route has been tried, the
        // source is removed whether or not a river came of it.
        if (distance <= settings.river_min_length || distance >= settings.river_max_length) {
            continue;
        }
        if (build_river(*this, river, source, mouth)) {
            --count;
            attempts = 0;
        }
        ends.sources.remove(source);
    }
    if (count > 0) {
        dbg->warning("karte_t::create_rivers()", "Too many rivers requested! (%i not constructed)", count);
    }
}

void karte_t::scatter_ground_objects(koord old_size) {
    countdown_t countdown(umgebung_t::random_grounds_probability);
    for_each_new_position(koord(0, 0), get_size(), old_size, [&](koord pos) {
        grund_t& ground = *top_ground_at(pos);
        // The countdown is asked last, so that unsuitable squares do not use it up.
        if (ground.get_typ() != grund_t::typ::PLAIN || ground.has_ways() || !countdown.count_square()) {
            return;
        }
        const climate_t climate = get_climate(ground.get_height());
        // If nothing grows in this climate, the countdown is not restarted and the next suitable
        // square gets its chance.
        if (const auto* kind = groundobj_t::random_besch_for_climate(climate, ground.get_slope() != SLOPE_FLAT)) {
            countdown.restart();
            ground.add_object(new groundobj_t(this, ground.get_pos(), kind));
        }
    });
}

void karte_t::release_animals(koord old_size) {
    countdown_t countdown(umgebung_t::random_wildlife_probability);
    // The outermost row of squares on each side of the map is left out.
    for_each_new_position(koord(1, 1), get_size() - koord(1, 1), old_size, [&](koord pos) {
        grund_t& ground = *top_ground_at(pos);
        if (ground.get_object_count() > 0 || ground.get_typ() != grund_t::typ::PLAIN ||
            ground.get_slope() != SLOPE_FLAT || !countdown.count_square()) {
            return;
        }
        const groundobj_besch_t* animal = movingobj_t::random_besch_for_climate(get_climate(ground.get_height()));
        if (animal != nullptr && can_live_on(*this, *animal, ground)) {
            countdown.restart();
            ground.add_object(new movingobj_t(this, ground.get_pos(), animal));
        }
    });
}

void karte_t::found_cities(int32_t towns_wanted, koord old_size) {
    std::printf("Creating cities ...\n");
    const uint32_t existing = cities.get_count();
    const bool is_new_world = old_size == koord(0, 0);
    settings.city_count = static_cast<int32_t>(existing);
    const std::vector<koord> sites = stadt_t::random_place(this, towns_wanted, old_size.x, old_size.y);
    // The view is set before the early return below, so that a new world without any town still
    // opens at its middle.
    if (is_new_world) {
        const koord centre = sites.empty() ? get_size() / 2 : sites.front();
        set_view_position(centre, min_corner_height(centre));
    }
    if (sites.empty()) {
        return;
    }

    // Half of each town's share of the bar is for its buildings, half for the roads, of which old towns get some too.
    const int64_t road_parts = PROGRESS_PARTS_PER_TOWN / 2 * (existing + std::ssize(sites));
    const int64_t town_parts = PROGRESS_PARTS_PER_TOWN / 2 * std::ssize(sites);
    progress_bar_t progress(
        nullptr, TERRAIN_PROGRESS_PARTS + town_parts + road_parts + (is_new_world ? settings.factory_chain_count : 0),
        TERRAIN_PROGRESS_PARTS);
    const auto report_progress = [&] {
        progress.advance();
        // Without a display, progress is shown as stars on the console. They end in no newline, so
        // the output has to be flushed to appear at once.
        if (!display_is_ready()) {
            std::printf("*");
            std::fflush(stdout);
        }
    };
    for (const koord site : sites) {
        add_city(new stadt_t(this, get_public_player(), site, random_town_size(settings.mean_citizen_count)));
        report_progress();
    }
    // Relies on new towns being placed behind the existing ones in the list.
    for (uint32_t i = existing; i < cities.get_count(); ++i) {
        cities[i]->laden_abschliessen();
        report_progress();
    }
    reweigh_cities();
    compute_current_statistics();
    // Must follow compute_current_statistics, which fills in the citizens read here. From now on
    // monthly growth counts from the founding population instead of showing the founding itself as
    // growth.
    if (is_new_world) {
        reference_population = month_history[0][WORLD_CITIZENS];
    }
    build_intercity_roads(*this, existing, progress, road_parts);
}

std::vector<koord> karte_t::find_city_sites(uint16_t climates, int old_width, int old_height) const {
    constexpr koord SITE_SIZE(2, 3);

    struct column_t {
        int next_row;
        std::vector<koord> sites;
    };

    // Each column is searched on its own, but side by side, because the squares lie in memory row by row.
    std::vector<column_t> columns;
    size_t site_count = 0;
    for (int x = 0; x < width - SITE_SIZE.x; ++x) {
        // Columns that cross the old map start below it; those beyond its east edge start at the
        // top.
        columns.push_back({x < old_width ? old_height : 0, {}});
    }
    for (int y = 0; y < height - SITE_SIZE.y; ++y) {
        for (int x = 0; x < std::ssize(columns); ++x) {
            column_t& column = columns[x];
            if (y < column.next_row) {
                continue;
            }
            // If row 12 blocks the area tried at row 10, the search goes on at row 13, as areas
            // starting at 11 or 12 would contain row 12 too. If no blocking row is reported, it
            // moves on by one.
            int blocking_row = y;
            if (is_area_buildable(koord(x, y), SITE_SIZE.x, SITE_SIZE.y, climates, &blocking_row)) {
                column.sites.emplace_back(x, y);
                ++site_count;
            }
            column.next_row = blocking_row + 1;
        }
    }

    std::vector<koord> sites;
    sites.reserve(site_count);
    // The result runs from the highest x to the lowest, and from the highest y to the lowest
    // within a column, whatever order the search took.
    for (const column_t& column : std::views::reverse(columns)) {
        sites.insert(sites.end(), column.sites.rbegin(), column.sites.rend());
    }
    return sites;
}
