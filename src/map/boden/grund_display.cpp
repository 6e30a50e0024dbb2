// How a ground looks: visibility in the underground views, back walls and fences, and the drawing itself.

#include <cstdlib>

#include "besch/grund_besch.h"
#include "besch/weg_besch.h"
#include "display/krvgraph16.h"
#include "economy/krvhalt.h"
#include "map/boden/wasser.h"
#include "map/view_point.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

namespace {

// A back-wall code is the west wall's shape plus WALL_SHAPES times the north wall's. Codes from NO_WALLS on stand for
// fences instead. A negative code asks for the images that go with foundations.
constexpr int WALL_SHAPES = 11;
// The int8_t back_image has to hold each code of either sign. Two wall shapes reach at most 10 +
// 11 * 10 = 120, 121 stands for neither walls nor fences, and both fences together give 124, so
// there is room up to 127 for little more.
constexpr int NO_WALLS = WALL_SHAPES * WALL_SHAPES;
constexpr int WEST_FENCE = 1;
constexpr int NORTH_FENCE = 2;
constexpr int FENCE_SHAPES = 3;
constexpr int HIGHEST_WALL = 2;

/// The marker images for the two back edges follow those for the front edges.
constexpr int FIRST_BACK_MARKER = 8;

// A slope lifts a corner by one level at most, so the result can be added to a height directly.
int raised(slope_t slope, slope_t corner) {
    return slope & corner ? 1 : 0;
}

// The height is absolute and follows the slope as displayed, so a ground cut by the slice counts
// as flat.
int shown_corner_height(const grund_t& ground, slope_t corner) {
    return ground.get_disp_height() + raised(ground.get_disp_slope(), corner);
}

// Differences beyond two levels up or one level down share the image of the limit, since the table
// has only a fixed number of shapes.
int wall_shape(int first, int second) {
    const auto clamped = [](int height) { return static_cast<int8_t>(std::clamp(height, -1, HIGHEST_WALL)); };
    return grund_besch_t::slope_pair_index(clamped(first), clamped(second));
}

/// The images of the two back edges depend on the west, north and east corners only.
int back_edge_row(slope_t slope) {
    // The shift moves the north-west and north-east bits down one place, over the south-east bit
    // that is not wanted. Together with the south-west bit this packs the three corners into rows
    // 0 to 7.
    return (slope >> 1 & (SLOPE_CORNER_SE | SLOPE_CORNER_NE)) | (slope & SLOPE_CORNER_SW);
}

// The north-west corner touches neither front edge, so slopes that differ only there share a row.
int front_edge_row(slope_t slope) {
    return slope & ~SLOPE_CORNER_NW;
}

void display_row(const grund_besch_t* table, int row, int x, int y, bool dirty) {
    display_image(table->get_image_nr(row), x, y, dirty);
}

} // namespace

/// What the neighbour beyond the west or the north edge means for a ground.
struct grund_t::back_edge_t {
    // Zero means no wall; otherwise this is the shape index that calc_back_bild packs into the
    // code.
    int wall = 0;
    bool has_fence = false;
    bool is_foundation = false;
    /// The ground covers part of the neighbour, or of the cut through it.
    bool covers_neighbour = false;
    /// Something behind this edge is drawn with the objects.
    bool is_behind_busy = false;
    // Looked up only when something behind the edge is busy, and false otherwise.
    bool neighbour_has_wall = false;
};

// In the sliced view a ground above the level is drawn as a flat cut. A tunnel mouth exactly at
// the level is flattened too, while any other ground there keeps its slope.
slope_t grund_t::get_disp_slope() const {
    const bool is_cut_off = underground_level < pos.z || (is_tunnel_mouth() && underground_level == pos.z);
    return is_sliced() && is_cut_off ? SLOPE_FLAT : slope;
}

// In the sliced view a tunnel below the surface shows only at exactly the chosen level, but other
// grounds show at that level and below it. With the level at 2, a tunnel at 1 is hidden and a
// surface at 1 is not.
bool grund_t::is_visible() const {
    switch (underground_mode) {
    case underground_mode_t::NORMAL:
        return !is_tunnel() || ist_karten_boden();
    case underground_mode_t::ALL:
        return is_tunnel();
    default:
        return is_tunnel() && !ist_karten_boden() ? pos.z == underground_level : pos.z <= underground_level;
    }
}

// Compares the neighbour's corners with this ground's at both ends of the shared edge. A higher
// neighbour needs a wall, a lower one may need a fence. At the border of the map there is no
// neighbour and the edge stays empty.
grund_t::back_edge_t grund_t::calc_back_edge(bool is_west, int height, slope_t shown_slope, bool is_corner_busy) const {
    const grund_t* neighbour = welt->top_ground_at(pos.get_2d() + (is_west ? koord::west : koord::north));
    back_edge_t edge;
    if (!neighbour) {
        return edge;
    }

    // Heights above this ground at the two ends of the edge: the far one, which both back edges share, and the near.
    const int own_far = raised(shown_slope, SLOPE_CORNER_NW);
    const int own_near = raised(shown_slope, is_west ? SLOPE_CORNER_SW : SLOPE_CORNER_NE);
    // The neighbour's corners are the ones that touch this edge: its north-east and south-east for
    // the west edge, its south-west and south-east for the north edge.
    int far = shown_corner_height(*neighbour, is_west ? SLOPE_CORNER_NE : SLOPE_CORNER_SW) - height;
    int near = shown_corner_height(*neighbour, SLOPE_CORNER_SE) - height;
    const bool is_level = own_far == own_near;

    if (is_sliced()) {
        if (is_visible() && !neighbour->is_visible()) {
            // The hidden neighbour counts as one level higher, so that the cut beside a visible
            // ground can get a wall.
            ++far;
            ++near;
            edge.covers_neighbour = true;
            edge.has_fence = is_level;
        } else if (!is_visible() && neighbour->is_visible()) {
            // Seen from the hidden side the real heights do not matter: the edge is treated as
            // exactly one level high.
            far = near = 1;
        }
        // No wall may close a tunnel that the slice has laid open.
        const auto is_open_tunnel = [](const grund_t& ground, slope_t facing) {
            return ground.is_visible() && ground.is_tunnel() && ground.pos.z == underground_level &&
                   ground.slope == facing;
        };
        if (ist_karten_boden() && (is_open_tunnel(*neighbour, is_west ? SLOPE_EAST : SLOPE_SOUTH) ||
                                   is_open_tunnel(*this, is_west ? SLOPE_WEST : SLOPE_NORTH))) {
            far = near = 0;
        }
    }

    // One lower end is enough to cover the neighbour, but a fence also needs a level edge and no
    // way that leaves across it.
    if (far < own_far || near < own_near) {
        const auto leaves_here = [is_west](const weg_t* way) {
            return way && (way->get_ribi_unmasked() & (is_west ? RIBI_WEST : RIBI_NORTH));
        };
        edge.covers_neighbour = true;
        edge.has_fence |= is_level && !leaves_here(get_way_nr(0)) && !leaves_here(get_way_nr(1));
    }
    // This comes after both places that ask for a fence, so it overrides them: none stands between
    // two water squares or between two hidden grounds.
    if ((is_water() && neighbour->is_water()) || (!is_visible() && !neighbour->is_visible())) {
        edge.has_fence = false;
    }
    if ((far > own_far || near > own_near) && (far > 0 || near > 0)) {
        // The ends are passed clockwise for both walls, south-west then north-west for the west
        // one and north-west then north-east for the north one. Swapping them would mirror a
        // sloping wall.
        edge.wall = is_west ? wall_shape(near, far) : wall_shape(far, near);
    }
    edge.is_behind_busy = is_corner_busy || neighbour->has_flag(DRAW_AS_DING);
    // This reads the neighbour's stored code, so the answer is only as current as the neighbour's
    // last calculation. For the west neighbour it asks for the north wall, for the north neighbour
    // the west wall.
    edge.neighbour_has_wall = edge.is_behind_busy && neighbour->get_back_image(is_west) != NO_IMAGE;
    edge.is_foundation = neighbour->kind == typ::FOUNDATION;
    return edge;
}

// Works out back_image and the DRAW_AS_DING flag together from both back edges. Height and slope
// are passed in as displayed and may differ from the stored ones, so the edges must be compared
// with these values.
void grund_t::calc_back_bild(int height, slope_t shown_slope) {
    if (underground_mode == underground_mode_t::ALL) {
        clear_back_image();
        return;
    }

    bool draw_late = false;
    for (unsigned index = 0; index < get_way_count(); ++index) {
        draw_late |= get_way_nr(index)->get_besch()->is_draw_as_object();
    }

    bool is_corner_busy = false;
    if (const grund_t* behind = welt->top_ground_at(pos.x - 1, pos.y - 1)) {
        // The ground diagonally behind touches this one only with its south-east corner. If that
        // lies lower, this ground covers part of it and must be drawn late; otherwise it matters
        // only whether something there is drawn with the objects.
        if (shown_corner_height(*behind, SLOPE_CORNER_SE) < height + raised(shown_slope, SLOPE_CORNER_NW)) {
            draw_late = true;
        } else {
            is_corner_busy = behind->has_flag(DRAW_AS_DING) || behind->first_non_way_object();
        }
    }

    const back_edge_t west = calc_back_edge(true, height, shown_slope, is_corner_busy);
    const back_edge_t north = calc_back_edge(false, height, shown_slope, is_corner_busy);
    const int walls = west.wall + WALL_SHAPES * north.wall;
    draw_late |= west.covers_neighbour || (west.is_behind_busy && (west.wall > 0 || west.neighbour_has_wall));
    draw_late |= north.covers_neighbour || (north.is_behind_busy && (walls > WALL_SHAPES || north.neighbour_has_wall));
    // The flag is written either way, so a recalculation also takes back a mark set earlier.
    // Grounds off the surface never get it here.
    set_flag(DRAW_AS_DING, draw_late && ist_karten_boden());

    if (walls != 0) {
        // There is one sign for both walls, so a foundation behind either edge switches both to
        // the foundation images.
        back_image = static_cast<int8_t>(west.is_foundation || north.is_foundation ? -walls : walls);
    } else {
        // Fences are considered only when neither edge has a wall. Here the ground's own kind
        // picks the images, not the neighbour's.
        const int fences = NO_WALLS + (west.has_fence ? WEST_FENCE : 0) + (north.has_fence ? NORTH_FENCE : 0);
        back_image = static_cast<int8_t>(kind == typ::FOUNDATION ? -fences : fences);
    }
}

// Undoes the packing of calc_back_bild: true gives the north wall, whose images follow the first
// 11, and false the west wall. Code 46 is 2 + 11 * 4, so false yields image 2 and true image 4 +
// 11 = 15.
image_id_t grund_t::get_back_image(bool leftback) const {
    if (back_image == 0) {
        return NO_IMAGE;
    }
    const int code = std::abs(back_image);
    const grund_besch_t* walls = back_image < 0 ? grund_besch_t::basement : grund_besch_t::slopes;
    return walls->get_image_nr(leftback ? code / WALL_SHAPES + WALL_SHAPES : code % WALL_SHAPES);
}

// Sets the flag on the neighbour, so it has to run after that neighbour's own calc_back_bild,
// which would overwrite the mark.
void grund_t::draw_uphill_neighbour_late() const {
    const bool has_north_wall = slope == SLOPE_EAST && std::abs(back_image) > WALL_SHAPES;
    const bool has_west_wall = slope == SLOPE_SOUTH && get_back_image(false) != NO_IMAGE;
    if (has_north_wall || has_west_wall) {
        if (grund_t* uphill = welt->top_ground_at(pos.get_2d() + koord_from_slope(slope))) {
            uphill->set_flag(DRAW_AS_DING);
        }
    }
}

void grund_t::display_ground(int xpos, int ypos) const {
    const bool dirty = has_flag(DIRTY);
    // Only a surface can be hidden here; a ground off the surface is drawn whenever this is
    // called.
    const bool visible = !ist_karten_boden() || underground_mode == underground_mode_t::NORMAL || is_visible();
    display_back_walls(xpos, ypos, visible);

    if (dirty) {
        // Not just the image: there may be none, and a mark that has gone may have reached a little beyond it.
        const int raster = display_get_raster_width();
        const int rim = raster / 16;
        // With a raster of 64 the rim is 4, and the area runs from ypos + 12 to ypos + 67.
        display_mark_rect_dirty(xpos, ypos + raster / 4 - rim, xpos + raster - 1, ypos + raster - 1 + rim);
    }
    if (is_water() && image != NO_IMAGE) {
        // The images of the wave stages follow the base image, and a new stage forces a redraw
        // even when the ground itself has not changed.
        const auto wave = static_cast<image_id_t>(image + wasser_t::get_stage());
        display_image(wave, xpos, ypos, dirty || wasser_t::has_stage_changed());
    } else if (visible && image != NO_IMAGE) {
        display_image(image, xpos, ypos, dirty);
        if (show_grid) {
            display_row(grund_besch_t::borders, back_edge_row(slope), xpos, ypos, dirty);
        }
    }

    if (visible && has_ways()) {
        display_ways(xpos, ypos);
    }
}

void grund_t::display_back_walls(int xpos, int ypos, bool visible) const {
    const int code = std::abs(back_image);
    if (code > NO_WALLS) {
        // Codes 122, 123 and 124 become rows 0, 1 and 2 for west, north and both; the foundation
        // set follows as rows 3 to 5.
        const int row = code - NO_WALLS - 1 + (back_image < 0 ? FENCE_SHAPES : 0);
        // A fence is only set on a level edge, so the north-west corner gives the height of the
        // whole edge. A hidden surface is drawn flat and needs no lift.
        const int lift = visible ? levels_to_pixels(raised(slope, SLOPE_CORNER_NW), display_get_raster_width()) : 0;
        display_row(grund_besch_t::fence, row, xpos, ypos - lift, has_flag(DIRTY));
    } else if (code != 0 && code != NO_WALLS) {
        display_image(get_back_image(false), xpos, ypos, has_flag(DIRTY));
        display_image(get_back_image(true), xpos, ypos, has_flag(DIRTY));
    }
}

void grund_t::display_ways(int xpos, int ypos) const {
    const int y = ypos - scale_to_raster(get_way_yoff(), display_get_raster_width());
    for (unsigned index = 0; index < get_way_count(); ++index) {
        weg_t* way = get_way_nr(index);
        const bool dirty = has_flag(DIRTY) || way->has_flag(ding_t::DIRTY);
        // Ways without an owner are drawn in the colours of the human player.
        const int owner = way->get_owner_nr() == PLAYER_NOBODY ? PLAYER_HUMAN : way->get_owner_nr();
        display_player_image(way->get_image(), xpos, y, owner, true, dirty);
        if (const uint16_t colour = way->get_outline_colour()) {
            display_image_blended(way->get_outline_image(), xpos, y, colour, dirty);
        }
        // A way's mark is spent here, but the ground's own must last until display_overlay, as the
        // later steps still read it.
        way->clear_flag(ding_t::DIRTY);
    }
}

// The order gives depth: back markers first, then the objects, then the front markers over them.
void grund_t::display_objects(int xpos, int ypos, bool is_global) const {
    const bool dirty = has_flag(DIRTY);
    const bool is_marked = is_global && has_flag(MARKED);
    // Of a hidden surface only the outline is left.
    const bool is_outline = underground_mode != underground_mode_t::NORMAL && ist_karten_boden() && !is_visible();
    const slope_t shape = is_outline && is_sliced() ? SLOPE_FLAT : slope;

    if (is_outline) {
        display_row(grund_besch_t::borders, back_edge_row(shape), xpos, ypos, dirty);
    }
    if (is_marked) {
        display_row(grund_besch_t::marker, FIRST_BACK_MARKER + back_edge_row(shape), xpos, ypos, dirty);
    }
    if (!is_outline) {
        objlist.display(get_way_count(), xpos, ypos, is_global);
    }
    if (is_marked) {
        display_row(grund_besch_t::marker, front_edge_row(shape), xpos, ypos, dirty);
        if (!ist_karten_boden()) {
            display_marks_to_surface(xpos, ypos);
        }
    }
}

// Links a marked ground off the surface with the surface on its square. From height 5 down to a
// surface at 2 it draws flat markers at 4 and 3 and the shaped one at 2; upwards it uses border
// images instead. At equal heights it draws nothing.
void grund_t::display_marks_to_surface(int xpos, int ypos) const {
    const grund_t* surface = welt->top_ground_at(pos.get_2d());
    const auto draw = [&](const grund_besch_t* table, int row, int z) {
        display_row(table, row, xpos, ypos - levels_to_pixels(z - pos.z, display_get_raster_width()), true);
    };
    if (surface->get_height() < pos.z) {
        for (int z = pos.z - 1; z > surface->get_height(); --z) {
            draw(grund_besch_t::marker, 0, z);
        }
        draw(grund_besch_t::marker, front_edge_row(surface->slope), surface->get_height());
    } else if (surface->get_disp_height() > pos.z) {
        for (int z = pos.z + 1; z < surface->get_disp_height(); ++z) {
            draw(grund_besch_t::borders, 0, z);
        }
        const int row = back_edge_row(surface->slope | surface->get_way_slope());
        draw(grund_besch_t::borders, row, surface->get_disp_height());
    }
}

void grund_t::display_overlay(int xpos, int ypos) {
    if (const char* text = get_text()) {
        if (umgebung_t::show_names & umgebung_t::SHOW_HALT_NAMES) {
            constexpr int BOX_MARGINS = 7;
            const int width = display_text_width(text) + BOX_MARGINS;
            // Centres the box on the square: a width of 100 on a raster of 64 starts 18 pixels
            // left of xpos.
            const int x = xpos - (width - display_get_raster_width()) / 2;
            display_bevel_text_box_clip(x, ypos, width, color_index(get_text_colour()), COLOR_BLACK, text,
                                        has_flag(DIRTY));
        }
        if (umgebung_t::show_names & umgebung_t::SHOW_WAITING_BARS) {
            const halthandle_t halt = welt->tile_at(pos.get_2d())->get_halt();
            // A stop can cover several squares, so only its first one draws the status.
            if (halt.is_bound() && halt->first_tile_pos3d() == pos) {
                halt->draw_status(xpos, ypos);
            }
        }
    }
    // This must be the last drawing step of a ground, since the earlier ones take the flag as
    // their order to redraw.
    clear_flag(DIRTY);
}
