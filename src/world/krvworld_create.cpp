/*
 * Builds a new world from settings, either with generated heights or from a heightfield, and also
 * holds the steps that enlarge an existing one. init clears the old world, sets up an empty 0 by 0
 * map and lets grow_map extend it, so creation and enlargement share one path. In grow_map,
 * heights are first written to the grid of tile corners, then smoothed, then turned into grounds,
 * and only after that is the land populated. The old size passed from step to step separates land
 * to be made from land to be kept; a size of 0 by 0 means everything is new.
 */
#include <cstdio>

#include "besch/grund_besch.h"
#include "besch/warenbauer.h"
#include "construction/bauer/fabrikbauer.h"
#include "construction/bauer/hausbauer.h"
#include "construction/tools/krvmenu.h"
#include "display/krvgraph16.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "foundation/utils/random.h"
#include "gui/windows.h"
#include "map/boden/boden.h"
#include "map/boden/wasser.h"
#include "map/dings/baum.h"
#include "map/dings/zeiger.h"
#include "transport/krvlinemgmt.h"
#include "world/interrupt.h"
#include "world/krvworld.h"
#include "world/network.h"
#include "world/new_land.h"
#include "world/progress_bar.h"
#include "world/scenario.h"
#include "world/umgebung.h"

namespace {

/// The grid points on the outline of a rectangle from the origin to `size`.
std::vector<koord> outline_of(koord size) {
    // Corners appear twice, once from each loop: a size of 2 by 1 yields ten entries for six
    // distinct points. clamp_borders_to_water_level can bear this, since a second visit finds the
    // height already right and changes nothing.
    std::vector<koord> points;
    for (int x = 0; x <= size.x; ++x) {
        points.insert(points.end(), {koord(x, 0), koord(x, size.y)});
    }
    for (int y = 0; y <= size.y; ++y) {
        points.insert(points.end(), {koord(0, y), koord(size.x, y)});
    }
    return points;
}

/// Raises every point until it lies at most one step below the neighbours that come before it in the range.
/// Two sweeps in opposite directions settle a whole grid.
template <typename iterator_t>
void sweep_slopes(iterator_t grid, int columns, int rows) {
    for (int y = 0; y < rows; ++y) {
        const iterator_t row = grid + static_cast<ptrdiff_t>(y) * columns;
        for (int x = 0; x < columns; ++x) {
            // INT8_MIN stands for no neighbour. The subtraction below is done in int, so it gives
            // -129 rather than wrapping, and the point's own height wins. A height of 5 followed
            // by 1, 1, 1 becomes 5, 4, 3, 2.
            int8_t highest = x > 0 ? row[x - 1] : INT8_MIN;
            if (y > 0) {
                const iterator_t above = row - columns;
                highest = std::max({highest, above[std::max(x - 1, 0)], above[x], above[std::min(x + 1, columns - 1)]});
            }
            row[x] = static_cast<int8_t>(std::max<int>(row[x], highest - 1));
        }
    }
}

} // namespace

// The order matters: set_date supplies month and ticks, and apply_settings the water level, both
// of which update_season_and_snowline reads. init_tiles needs the water level too, for its first
// grid point. If heights is not null, it must stay valid until grow_map has copied it.
void karte_t::init(einstellungen_t& new_settings, const int8_t* heights) {
    set_random_allowed(true);
    frame_timer_disable();
    network_shutdown();
    select_query_tool_for_all();
    if (squares) {
        destroy();
    }
    display_set_pointer_visible(false);
    set_view_offset(view_position, 0, 0);
    drag_state = false;
    schedule_change_counter = 0;

    settings = new_settings;
    settings.repair();
    settings.language_code = translator::get_language_code();
    settings.use_timeline &= 1; // TIMELINE_AS_SAVED becomes "off"
    if (settings.first_beginner) {
        new_settings.just_in_time = false;
    }
    set_date(settings.starting_year, 0, 0);
    apply_settings();
    update_season_and_snowline();

    init_tiles(0, 0);
    update_vehicle_timeline();
    new_spieler(PLAYER_HUMAN, player_type_t::HUMAN);
    new_spieler(PLAYER_PUBLIC, player_type_t::HUMAN);

    // A copy is passed because grow_map writes to settings while it still reads from its argument.
    grow_map(einstellungen_t(settings), heights);
    // The exchange clears the flag as it is read, so a request for no trees holds for one world
    // only.
    if (!std::exchange(umgebung_t::no_tree, false)) {
        baum_t::distribute_trees(this);
    }
    build_industry();
    finish_new_world();
}

// The file is read before init is called, so a failure returns false with the current world still
// in place. On success the size of the image replaces the size in new_settings.
bool karte_t::load_heightfield(einstellungen_t& new_settings) {
    std::vector<int8_t> heights;
    int16_t map_width = 0;
    int16_t map_height = 0;
    if (!get_height_data_from_file(new_settings.heightfield_name, static_cast<int8_t>(new_settings.water_level),
                                   heights, map_width, map_height, false)) {
        dbg->error("karte_t::load_heightfield()", "Cant open file '%s'", new_settings.heightfield_name.c_str());
        show_symbol_message("\nCan't open heightfield file.\n", WINDOW_PLAIN);
        return false;
    }
    new_settings.size_x = map_width;
    new_settings.size_y = map_height;
    init(new_settings, heights.data());
    return true;
}

void karte_t::apply_settings() {
    water_level = static_cast<int8_t>(settings.water_level);
    grund_besch_t::calc_textures(this, climate_of_height);
    warenbauer_t::set_price_multiplier(settings.first_beginner ? settings.beginner_price_factor : BASE_PRICE_FACTOR);
}

// Expects that the old squares are gone and that width and height are 0, since resize_map refuses
// to shrink. Players, industry and terrain come later; the handles, histories and records reset
// here must be clean before they do.
void karte_t::init_tiles(int new_width, int new_height) {
    KRV_ASSERT(squares == nullptr);
    // A map of 0 by 0 tiles still has one grid point, which resize_map copies.
    grid_heights = {water_level};
    resize_map(new_width, new_height);

    convoihandle_t::init();
    linehandle_t::init();
    halthandle_t::init();
    krvlinemgmt_t::clear_line_ids();
    hausbauer_t::reset_unbuilt_monuments();

    active_player_slot = PLAYER_HUMAN;
    cursor = std::make_unique<zeiger_t>(this, koord3d::invalid, nullptr);
    scenario = std::make_unique<scenario_t>(this);
    speed_records = {};
    month_history = {};
    year_history = {};
    reference_population = 0;
    clear_timing_rings();
}

// Grows the map to the right and downwards, so existing tiles keep their coordinates. Tiles are
// moved rather than copied, and new grid points start at water level. The grid has one more column
// and row than the tiles, because it holds their corners.
void karte_t::resize_map(int new_width, int new_height) {
    KRV_ASSERT(new_width >= width && new_width <= MAX_SIDE && new_height >= height && new_height <= MAX_SIDE);
    auto new_squares = std::make_unique<planquadrat_t[]>(static_cast<size_t>(new_width) * new_height);
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        std::move(&squares[y * width], &squares[y * width] + width, &new_squares[y * new_width]);
    }
    std::vector<int8_t> new_grid(static_cast<size_t>(new_width + 1) * (new_height + 1), water_level);
    for (int y = 0; y <= height; ++y) {
        std::copy_n(&grid_heights[grid_index(0, y)], width + 1, &new_grid[static_cast<size_t>(y) * (new_width + 1)]);
    }
    squares = std::move(new_squares);
    grid_heights = std::move(new_grid);
    // The members may change only now, since the loops above use the old width to find the source
    // rows.
    width = static_cast<int16_t>(new_width);
    height = static_cast<int16_t>(new_height);
    marker.init(width, height);
}

// The heights argument counts only for a new world; an enlargement generates its land from noise.
// On enlargement the old grid points are put back after smoothing, except those on the old right
// and bottom edges, which are treated as new land.
void karte_t::grow_map(const einstellungen_t& map_settings, const int8_t* heights) {
    const koord old_size = get_size();
    const bool is_new_world = old_size == koord(0, 0);
    resize_map(map_settings.size_x, map_settings.size_y);
    settings.size_x = width;
    settings.size_y = height;
    settings.mean_citizen_count = map_settings.mean_citizen_count;

    const int64_t towns_wanted = map_settings.city_count;
    // The heights fill the first parts; an enlargement counts two more for each town wanted and four for each old one.
    const int64_t progress_total =
        is_new_world ? TERRAIN_PROGRESS_PARTS + PROGRESS_PARTS_PER_TOWN * towns_wanted + settings.factory_chain_count
                     : 2 * (towns_wanted + 2 * int64_t{cities.get_count()} + TERRAIN_PROGRESS_PARTS / 2);
    progress_bar_t progress(is_new_world ? "Init map ..." : "enlarge map", progress_total);
    set_random_seeds(KEEP_SEED, map_settings.map_number);
    // The old land has its grounds, and may have cliffs: whatever spreads into it from the new land is undone.
    const std::vector<int8_t> old_heights = grid_heights;
    if (is_new_world && heights != nullptr) {
        copy_height_map(heights);
    } else {
        generate_heights(map_settings, old_size, progress);
    }
    smooth_new_heights(old_size);
    for (int y = 0; y < old_size.y; ++y) {
        std::copy_n(&old_heights[grid_index(0, y)], old_size.x, &grid_heights[grid_index(0, y)]);
    }
    progress.set(TERRAIN_PROGRESS_PARTS);
    heights_to_grounds(old_size);
    if (!is_new_world) {
        join_new_land(map_settings, old_size);
        shift_noise_origin(old_size);
    }

    populate_new_land(map_settings.city_count, old_size);
    fabrikbauer_t::build_spacing_map(this);
    increment_schedule_change_counter();
}

// Expects width * height values, row by row. Each is stored one level higher than it was read.
void karte_t::copy_height_map(const int8_t* heights) {
    // The grid is one larger than the image, whose last row and column serve twice.
    for (int y = 0; y <= height; ++y) {
        const int8_t* row = heights + static_cast<size_t>(std::min<int>(y, get_max_y())) * width;
        for (int x = 0; x <= width; ++x) {
            set_grid_height(koord(x, y), row[std::min<int>(x, get_max_x())] + 1);
        }
    }
}

int8_t karte_t::noise_height(const einstellungen_t& map_settings, koord point, koord size) {
    constexpr int NOISE_UNITS_PER_LEVEL = 16;

    // The noise is sampled as the map lay when it was made, so that land added later continues it.
    const std::array<koord, 4> unturned{point, koord(point.y, size.x - point.x), size - point,
                                        koord(size.y - point.y, point.x)};
    // For a size of 100 by 60, the point (10, 20) is sampled at (20, 90) after one turn, (90, 40)
    // after two and (40, 10) after three. A new world passes a size of 0 by 0, which has no effect
    // when there are no turns.
    const koord pos = unturned[map_settings.map_turns % unturned.size()] +
                      koord(map_settings.noise_offset_x, map_settings.noise_offset_y);
    const double h = perlin_sum(pos.x, pos.y, map_settings.roughness) * map_settings.mountain_height;
    // Both conversions cut towards zero: 40.7 gives level 2, -20 gives -1, and anything between
    // -16 and 16 gives 0.
    return static_cast<int8_t>(static_cast<int>(h) / NOISE_UNITS_PER_LEVEL);
}

void karte_t::generate_heights(const einstellungen_t& map_settings, koord old_size, progress_bar_t& progress) {
    if (map_settings.map_turns == 0) {
        init_noise_cache(height, width);
    }
    for_each_new_position(koord(0, 0), get_size() + koord(1, 1), old_size, [&](koord point) {
        grid_heights[grid_index(point.x, point.y)] = noise_height(map_settings, point, old_size);
        // Progress moves only at the last point of a row, and reaches the full terrain share at y
        // == height.
        if (point.x == width) {
            progress.set(TERRAIN_PROGRESS_PARTS * point.y / height);
        }
    });
    free_noise_cache();
    clamp_borders_to_water_level(old_size);
}

// Lowers a point to h and lets each neighbour be at most one step higher, recursively. Lowering to
// 0 on a plain of height 3 leaves 1 next to the point, then 2, and stops at 3. The limit rises
// with each call, which bounds the depth. The result counts changes, not points, as one point can
// be lowered more than once.
int karte_t::lower_grid_to(int x, int y, int h) {
    if (!is_on_grid(x, y) || get_grid_height(x, y) <= h) {
        return 0;
    }
    set_grid_height(koord(x, y), h);
    int changed = 1;
    for (const koord step : koord::neighbours) {
        changed += lower_grid_to(x + step.x, y + step.y, h + 1);
    }
    return changed;
}

// The mirror image of lower_grid_to: neighbours end up at most one step lower, and the walk ends
// where the land is already high enough.
int karte_t::raise_grid_to(int x, int y, int h) {
    if (!is_on_grid(x, y) || get_grid_height(x, y) >= h) {
        return 0;
    }
    set_grid_height(koord(x, y), h);
    int changed = 1;
    for (const koord step : koord::neighbours) {
        changed += raise_grid_to(x + step.x, y + step.y, h - 1);
    }
    return changed;
}

void karte_t::clamp_borders_to_water_level(koord old_size) {
    // The old map's coast is where the new land has to meet it.
    std::vector<koord> border = outline_of(get_size());
    std::ranges::copy(outline_of(old_size), std::back_inserter(border));
    // Drops points inside the old land, leaving its right and bottom edges and the outline of the
    // new part. With an old size of 0 by 0 nothing is dropped.
    std::erase_if(border, [&](koord point) { return point.x < old_size.x && point.y < old_size.y; });

    for (const koord point : border) {
        lower_grid_to(point.x, point.y, water_level);
    }
    // Lowering leaves every border point at or below water level, and raising lifts those still
    // below it. Raising spreads only lower heights to neighbours, so it cannot push a finished
    // border point above the water.
    for (const koord point : border) {
        raise_grid_to(point.x, point.y, water_level);
    }
}

void karte_t::smooth_new_heights(koord old_size) {
    // Sunk to the bottom, the old land lifts nothing.
    for (int y = 0; y < old_size.y; ++y) {
        std::fill_n(&grid_heights[grid_index(0, y)], old_size.x, INT8_MIN);
    }
    sweep_slopes(grid_heights.begin(), width + 1, height + 1);
    // The reversed grid starts at the last point, so the same function now spreads heights up and
    // to the left.
    sweep_slopes(grid_heights.rbegin(), width + 1, height + 1);
    // The sweeps only raise points and may have lifted the border, so it is set to water level
    // again.
    clamp_borders_to_water_level(old_size);
}

void karte_t::heights_to_grounds(koord old_size) {
    for_each_new_position(koord(0, 0), get_size(), old_size, [&](koord pos) {
        const corner_heights_t corners = get_grid_corners(pos);
        const koord3d ground_pos(pos, corners.lowest());
        // The highest corner decides: with water level 0, corners of -1, 0, 0, 0 make water, while
        // 0, 0, 0, 1 make sloping land. The ground itself lies at the lowest corner.
        if (corners.highest() <= water_level) {
            tile_at(pos)->set_karten_boden(new wasser_t(this, ground_pos));
        } else {
            tile_at(pos)->set_karten_boden(new boden_t(this, ground_pos, corners.slope_above(ground_pos.z)));
        }
    });
}

void karte_t::build_industry() {
    save_rotation_warning = false;
    save_rotation_blocked = false;
    const int64_t parts_done = TERRAIN_PROGRESS_PARTS + PROGRESS_PARTS_PER_TOWN * int64_t{settings.city_count};
    // Continues the bar of grow_map with the same total for a new world: terrain and towns count
    // as done, and each factory chain adds one part.
    progress_bar_t progress(nullptr, parts_done + settings.factory_chain_count, parts_done);
    for (int32_t chain = 0; chain < settings.factory_chain_count; ++chain) {
        fabrikbauer_t::increase_industry_density(this, false);
        progress.advance();
    }
    // init_tiles zeroed the histories, so the current rows get their factory count here instead of
    // waiting for the next month's statistics.
    month_history[0][WORLD_FACTORY_COUNT] = factories.get_count();
    year_history[0][WORLD_FACTORY_COUNT] = factories.get_count();
    fabrikbauer_t::distribute_attractions(this, settings.attraction_count);
}

// Runs last, once terrain, towns and industry exist. The world is left paused, and the mouse
// pointer that init hid is shown again.
void karte_t::finish_new_world() {
    std::printf("Preparing startup ...\n");
    players[PLAYER_HUMAN]->get_lines().laden_abschliessen();
    set_tool(werkzeug_t::general_tools[TOOL_QUERY], get_active_player());
    update_vehicle_timeline();
    for (spieler_t* player : existing_players()) {
        // The setting is looked up by player number, not by position in the loop, so an empty slot
        // does not shift the others.
        player->enable_ai(settings.player_active[player->get_player_number()]);
    }
    minimap_set_world(this);
    set_dirty();
    step_rate = UNMEASURED_STEP_RATE;
    set_step_mode(step_mode_t::PAUSE);
    display_set_pointer_visible(true);
    positional_sounds_on = true;
}
