/*
 * Changes the shape of a running world: it grows the map to the south and east, or turns it by a
 * quarter. When enlarging, the terrain along the old border is brought back to its noise heights
 * and stations near it gain the new squares in their reach. When turning, squares and grid heights
 * are moved into new arrays first, and only then are the positions held by towns, factories,
 * stops, convoys, players and windows turned, because they need the new width.
 */
#include "construction/bauer/fabrikbauer.h"
#include "display/krvgraph16.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "economy/krvhalt.h"
#include "economy/player/spieler.h"
#include "gui/windows.h"
#include "map/dings/zeiger.h"
#include "transport/krvconvoi.h"
#include "world/interrupt.h"
#include "world/krvworld.h"
#include "world/new_land.h"

// Enlarging and turning a running world.

namespace {

/// As far as what stands on the land allows.
void move_grid_point_to(karte_t& welt, koord point, int h) {
    // Stops as soon as a step changes nothing, or a blocked point would keep it looping forever.
    while (welt.get_grid_height(point) < h && welt.raise_grid_point(point) > 0) {
    }
    while (welt.get_grid_height(point) > h && welt.lower_grid_point(point) > 0) {
    }
}

/// Calls `visit` for the old squares that lie within `depth` of the old map's south or east edge.
template <typename visitor_t>
void for_each_square_near_seam(koord old_size, int depth, visitor_t&& visit) {
    // The shrunken size stands in for the old one: with a 100 by 80 map and a depth of 20, the
    // squares with x >= 80 or y >= 60 are visited. A depth beyond the map size takes in the whole
    // old map.
    for_each_new_position(koord(0, 0), old_size,
                          koord(std::max(old_size.x - depth, 0), std::max(old_size.y - depth, 0)), visit);
}

} // namespace

void karte_t::enlarge_map(const einstellungen_t& new_settings, const int8_t* heights) {
    const koord old_size = get_size();
    frame_timer_disable();
    positional_sounds_on = false;
    display_set_pointer_visible(false);
    minimap_set_world(nullptr);

    grow_map(einstellungen_t(new_settings), heights);
    extend_catchments(old_size);

    display_set_pointer_visible(true);
    positional_sounds_on = true;
    minimap_set_world(this);
    minimap_size_changed();
    set_dirty();
    step_rate = UNMEASURED_STEP_RATE;
    restart_step_timing();
    clear_timing_rings();
}

void karte_t::join_new_land(const einstellungen_t& map_settings, koord old_size) {
    constexpr int REDRAWN_DEPTH = 20;

    // The old border was pressed to the water level, with a slope on either side as wide as it was high.
    const auto restore_terrain_across = [&](koord seam_point, koord direction) {
        // With the water level at -2 and a noise height of 3, the reach is 5 and the points from 5
        // before the seam to 4 behind it are restored.
        const int reach = std::abs(water_level - noise_height(map_settings, seam_point, old_size));
        for (int i = -reach; i < reach; ++i) {
            const koord point = seam_point + direction * i;
            move_grid_point_to(*this, point, noise_height(map_settings, point, old_size));
        }
    };
    for (int x = 1; height > old_size.y && x < old_size.x; ++x) {
        restore_terrain_across(koord(x, old_size.y), koord::south);
    }
    for (int y = 1; width > old_size.x && y < old_size.y; ++y) {
        restore_terrain_across(koord(old_size.x, y), koord::east);
    }
    for_each_square_near_seam(old_size, REDRAWN_DEPTH, [&](koord pos) { top_ground_at(pos)->calc_bild(); });
}

void karte_t::shift_noise_origin(koord old_size) {
    // A turned map counts its noise positions from the edges that have just moved.
    const koord shrink = old_size - get_size();
    // Needs the new size to be in force already. Growing from 100 by 80 to 150 by 120 gives a
    // shrink of (-50, -40), so the origin moves by nothing, (0, -50), (-50, -40) or (-40, 0) after
    // 0 to 3 turns.
    const std::array<koord, 4> shifts{koord(0, 0), koord(0, shrink.x), shrink, koord(shrink.y, 0)};
    const koord origin =
        koord(settings.noise_offset_x, settings.noise_offset_y) + shifts[settings.map_turns % shifts.size()];
    settings.noise_offset_x = origin.x;
    settings.noise_offset_y = origin.y;
}

void karte_t::extend_catchments(koord old_size) {
    const int coverage = settings.station_coverage;
    // With a coverage of 2 and an old width of 100, only stops at x = 98 or 99 reach over the east
    // edge. Old squares are skipped below, and tile_at gives null beyond the new map.
    for_each_square_near_seam(old_size, coverage, [&](koord pos) {
        const halthandle_t halt = tile_at(pos)->get_halt();
        if (!halt.is_bound()) {
            return;
        }
        const koord reach(coverage, coverage);
        for_each_new_position(pos - reach, pos + reach + koord(1, 1), old_size, [&](koord covered) {
            if (planquadrat_t* square = tile_at(covered)) {
                square->add_to_haltlist(halt);
            }
        });
    });
}

void karte_t::rotate90() {
    const world_time_hold_t hold;
    save_rotation_warning = false;
    save_rotation_blocked = false;
    settings.map_turns = (settings.map_turns + 1) % TURNS_PER_CIRCLE;
    std::swap(settings.size_x, settings.size_y);
    cursor->change_pos(koord3d::invalid);
    for (const halthandle_t halt : haltestelle_t::get_alle_haltestellen()) {
        halt->unlink_factories();
    }

    rotate_squares_and_grid();
    rotate_positions();

    // A square map keeps its dimensions when turned, so its marker still fits.
    if (width != height) {
        marker.init(width, height);
    }
    fabrikbauer_t::build_spacing_map(this);
    minimap_size_changed();
    increment_schedule_change_counter();
    set_dirty();
}

void karte_t::rotate_squares_and_grid() {
    auto turned_squares = std::make_unique<planquadrat_t[]>(all_squares().size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Square (x, y) goes to (max_y - y, x), and a new row is as long as the old height. On
            // a 4 by 3 map, (1, 0) lands on index 2 + 1 * 3 = 5, which is (2, 1).
            planquadrat_t& square = turned_squares[get_max_y() - y + static_cast<size_t>(x) * height];
            square = std::move(*tile_at(x, y));
            for (grund_t* ground : square.get_grounds()) {
                ground->rotate90();
            }
        }
    }
    // Grid points number one more than squares in each direction, hence height instead of
    // get_max_y() and the longer row.
    std::vector<int8_t> turned_grid(grid_heights.size());
    for (int y = 0; y <= height; ++y) {
        for (int x = 0; x <= width; ++x) {
            turned_grid[height - y + static_cast<size_t>(x) * (height + 1)] = get_grid_height(x, y);
        }
    }
    // Only now may the arrays and dimensions change, since both loops read the old map through
    // them.
    squares = std::move(turned_squares);
    grid_heights = std::move(turned_grid);
    std::swap(width, height);
}

void karte_t::rotate_positions() {
    // The width is already swapped, so this is the old map's highest y, the same bound by which
    // the squares were turned.
    const int16_t bound = get_max_x();
    for (stadt_t* city : cities) {
        city->rotate90(bound);
    }
    for (fabrik_t* fab : factories) {
        fab->rotate90(bound);
    }
    for (const halthandle_t halt : haltestelle_t::get_alle_haltestellen()) {
        halt->rotate90(bound);
    }
    for (const convoihandle_t cnv : convoys) {
        cnv->rotate90(bound);
    }
    for (spieler_t* player : existing_players()) {
        player->rotate90(bound);
    }
    for (koord& label : labels) {
        label.rotate90(bound);
    }
    // An unset position must stay invalid; turning it could make it pass for a real square.
    if (view_position.is_valid()) {
        view_position.rotate90(bound);
    }
    if (two_click_start.is_valid()) {
        two_click_start.rotate90(bound);
    }
    news.rotate90(bound);
    notify_windows_rotated(bound);
}
