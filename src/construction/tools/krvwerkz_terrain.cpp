// The tools that shape the land and plant trees on it.

#include "construction/tools/krvwerkz.h"

#include "besch/groundobj_besch.h"
#include "besch/grund_besch.h"
#include "construction/bauer/ground_work.h"
#include "construction/refusals.h"
#include "construction/tools/tool_support.h"
#include "economy/player/spieler.h"
#include "economy/square_range.h"
#include "foundation/dataobj/translator.h"
#include "gui/windows.h"
#include "map/boden/boden.h"
#include "map/boden/wasser.h"
#include "map/dings/baum.h"
#include "map/dings/gebaeude.h"
#include "map/dings/groundobj.h"
#include "map/dings/label.h"
#include "world/krvworld.h"

#include <algorithm>

namespace {

// The refusals below are translation keys and are returned as plain pointers. Throughout these
// tools a null pointer means success, and the caller gets the text otherwise.
constexpr const char* NOT_IN_THIS_VIEW = "Terraforming not possible\nhere in underground view";
constexpr const char* HEIGHT_LIMIT = "Maximum tile height difference reached.";
// Limits raising twice: a corner at 14 or more is refused, and a requested height above 14 is
// clamped to it before any move.
constexpr int MAX_CORNER_HEIGHT = 14;
// Compared with a strict "greater than", so a difference of exactly 2 levels is still allowed.
constexpr int MAX_CLIFF_HEIGHT = 2;
// Scenery must have exactly this number of image rows to stay on sloped land; settle_surface
// removes it otherwise.
constexpr int SLOPE_COUNT = 16;

/// The height of the grid point at the ground's own position, its north-west corner.
int corner_height(int height, slope_t slope) {
    return height + ((slope & SLOPE_CORNER_NW) != 0 ? 1 : 0);
}

int corner_height(const grund_t* ground) {
    return corner_height(ground->get_height(), ground->get_slope());
}

// A proposed form of one square. The reshape functions work it out, check_shape judges it and
// apply_shape puts it on the map, so nothing is touched while it can still be refused. Equality
// compares both members: the same height with another slope is another shape.
struct shape_t {
    int height;
    slope_t slope;

    bool operator==(const shape_t&) const = default;
};

// Ways as such do not block here, because a way end can be reshaped later, but air ways do. The
// way must lie on the ground with the same slope, which rules out ways on ramps or embankments.
bool is_free_to_reshape(const grund_t* ground, const spieler_t* player) {
    return ground->get_way_slope() == ground->get_slope() && !ground->is_bridge() && !ground->is_halt() &&
           ground->get_typ() != grund_t::typ::FOUNDATION && ground->check_all_removable(player) == nullptr &&
           ground->find<gebaeude_t>() == nullptr && ground->get_depot() == nullptr &&
           ground->find_power_line() == nullptr && !ground->has_way(waytype_t::AIR) &&
           ground->find<label_t>() == nullptr;
}

/// The end of a way pivots on the edge by which it is connected: it falls, lies level or climbs from there.
const char* reshape_way_end(const grund_t* ground, int32_t request, shape_t& shape) {
    // `shape` holds the present form on entry and the new one on success; on a refusal it is left
    // as it was.
    const ribi_t directions = all_way_directions(ground);
    // A way that continues through the square, or connects to nothing, has no single edge to pivot
    // on.
    if (!ribi_is_single(directions)) {
        return refusal::TILE_NOT_EMPTY;
    }
    const koord connected = koord_from_ribi(directions);
    const int edge = ground->get_edge_height(connected);
    // All three shapes keep the connected edge at the same height. With that edge at 3, falling
    // starts from 2 and is raised towards the connection, level lies at 3, and climbing starts
    // from 3 and is raised on the far side.
    const shape_t falling{edge - 1, slope_from_koord(connected)};
    const shape_t level{edge, SLOPE_FLAT};
    const shape_t climbing{edge, slope_from_koord(-connected)};

    if (request == wkz_setslope_t::ONE_LEVEL_UP || request == wkz_setslope_t::ONE_LEVEL_DOWN) {
        const shape_t limit = request == wkz_setslope_t::ONE_LEVEL_UP ? climbing : falling;
        // From climbing a way end cannot go further up, nor from falling further down, without
        // breaking the joint.
        if (shape == limit) {
            return HEIGHT_LIMIT;
        }
        // A request moves one stage at a time. Going up from falling gives level, and going up
        // again gives climbing; going down runs the other way.
        shape = shape == level ? limit : level;
    } else if (request == falling.slope || request == climbing.slope) {
        shape = request == falling.slope ? falling : climbing;
    } else {
        // Any other slope, including the natural one, would tear the way from its neighbour.
        return refusal::TILE_NOT_EMPTY;
    }
    return nullptr;
}

// Works out the shape for a square without ways. It changes nothing and does not check limits;
// check_shape does that. The request must already lie in the range that set_slope accepts.
shape_t reshape_land(const karte_t* welt, const grund_t* ground, int32_t request) {
    int8_t height = ground->get_height();
    switch (request) {
    case wkz_setslope_t::NATURAL_SLOPE: {
        const slope_t slope = welt->fit_slope_to_neighbours(ground->get_pos().get_2d(), height);
        // Land that would end below the water level becomes flat at that level instead, which
        // is_sea recognises, so the square turns into water.
        return height < welt->get_water_level() ? shape_t{welt->get_water_level(), SLOPE_FLAT} : shape_t{height, slope};
    }
    case wkz_setslope_t::ONE_LEVEL_DOWN:
        // A slope is first levelled at its own base, and flat land sinks by one. A slope at height
        // 4 becomes flat at 4, and the next request gives flat at 3.
        return {ground->get_slope() == SLOPE_FLAT ? height - 1 : height, SLOPE_FLAT};
    case wkz_setslope_t::ONE_LEVEL_UP:
    case SLOPE_ALL_RAISED:
        // A square with all corners raised is the same surface as a flat one a level higher, so
        // both requests share one result. A slope at 4 becomes flat at 5, level with its raised
        // corners.
        return {height + 1, SLOPE_FLAT};
    default:
        return {height, static_cast<slope_t>(request)};
    }
}

/// Whether the new shape would run into a tunnel, a deck or the surface of the same square.
bool collides(const karte_t* welt, const grund_t* ground, shape_t shape) {
    // The ground being reshaped does not count as an obstacle to itself, even when its old height
    // is looked up.
    const auto other_at = [&](int height) {
        const grund_t* const other = welt->ground_at({ground->get_pos().get_2d(), height});
        return other != ground ? other : nullptr;
    };
    // The level above matters unless the square is being lowered, and the level below unless it is
    // being raised.
    const grund_t* const above = shape.height >= ground->get_height() ? other_at(shape.height + 1) : nullptr;
    const grund_t* const below = shape.height <= ground->get_height() ? other_at(shape.height - 1) : nullptr;
    // Slopes are masks of raised corners. A corner raised here reaches the level above, so the way
    // there must be raised at that corner too. With a flat way above, any slope collides. The same
    // rule applies from the ground below to this one.
    return other_at(shape.height) != nullptr || (above != nullptr && (shape.slope & ~above->get_way_slope()) != 0) ||
           (below != nullptr && (below->get_way_slope() & ~shape.slope) != 0);
}

bool makes_too_high_a_cliff(const karte_t* welt, koord square, shape_t shape) {
    // A slope counts by its raised side. A slope at 5 has its top at 6, so a neighbour at height 4
    // is accepted and one at 3 is not.
    const int top = shape.height + (shape.slope != SLOPE_FLAT ? 1 : 0);
    return std::ranges::any_of(koord::nsow, [&](koord step) {
        // The neighbours' grounds are used without a null test. set_slope guarantees that they
        // exist by refusing squares at the map edge first. The difference counts in both
        // directions, so pits are limited as well as towers.
        return std::abs(welt->top_ground_at(square + step)->get_height() - top) > MAX_CLIFF_HEIGHT;
    });
}

// Flat at exactly the water level means water; a slope with its base at that level is still land.
// apply_shape relies on this rule to decide which kind of ground a square needs.
bool is_sea(const karte_t* welt, shape_t shape) {
    return shape == shape_t{welt->get_water_level(), SLOPE_FLAT};
}

// Tunnels may lie below the water level and keep their ways there, so both water rules skip them.
// The cliff limit applies to plain ground alone.
const char* check_shape(const karte_t* welt, const grund_t* ground, shape_t shape) {
    if (!ground->is_tunnel() && shape.height < welt->get_water_level()) {
        return HEIGHT_LIMIT;
    }
    if ((!ground->is_tunnel() && ground->has_ways() && is_sea(welt, shape)) || collides(welt, ground, shape)) {
        return refusal::TILE_NOT_EMPTY;
    }
    if (ground->get_typ() == grund_t::typ::PLAIN && makes_too_high_a_cliff(welt, ground->get_pos().get_2d(), shape)) {
        return HEIGHT_LIMIT;
    }
    // An unchanged shape is refused silently, so that repeating a request costs nothing. This
    // comes last, so a real obstacle is named first.
    return shape == shape_t{ground->get_height(), ground->get_slope()} ? refusal::SILENT : nullptr;
}

/// Answers the ground that has the shape now: another one where land and water change places.
grund_t* apply_shape(karte_t* welt, spieler_t* player, grund_t* ground, shape_t shape) {
    const koord3d pos(ground->get_pos().get_2d(), shape.height);
    // Land and water are different classes, so crossing between them needs a new ground object.
    // The objects on the old one are deleted before it is replaced, and the caller must go on with
    // the returned pointer.
    if (ground->ist_karten_boden() && ground->is_water() != is_sea(welt, shape)) {
        ground->delete_all_objects(player);
        if (ground->is_water()) {
            return replace_surface(welt, new boden_t(welt, pos, shape.slope));
        }
        // No slope is passed, since is_sea has already established that the shape is flat.
        return replace_surface(welt, new wasser_t(welt, pos));
    }
    ground->set_pos(pos);
    ground->set_slope(shape.slope);
    ground->clear_flag(grund_t::MARKED);
    for (ding_t* object : ground->get_objects()) {
        // Each object stores its own position, so it has to follow the ground to the new height.
        object->set_pos(pos);
    }
    ground->calc_bild();
    return ground;
}

// Brings the data around a reshaped surface square into line with it: scenery, grid height, images
// and minimap. It must get the ground that apply_shape returned, not the one passed in.
void settle_surface(karte_t* welt, spieler_t* player, grund_t* surface) {
    const koord square = surface->get_pos().get_2d();
    // Flat ground keeps its scenery whatever images it has.
    groundobj_t* const scenery = surface->get_slope() != SLOPE_FLAT ? surface->find<groundobj_t>() : nullptr;
    if (scenery != nullptr &&
        (scenery->get_besch() == nullptr || scenery->get_besch()->get_row_count() != SLOPE_COUNT)) {
        demolish(scenery, player);
    }
    // Under water the grid keeps the depth of the bed, but never rises above the water level: with
    // the level at 0, a bed at -2 stays and a point at 1 becomes 0. On land the grid takes the
    // north-west corner, so a base of 3 with that corner raised gives 4.
    welt->set_grid_height(square, surface->is_water() ? std::min(welt->get_water_level(), welt->get_grid_height(square))
                                                      : corner_height(surface));
    surface->calc_bild();
    // The neighbours are refreshed after the grid height is stored, so they see the new value.
    for (const koord step : koord::neighbours) {
        refresh_surface(welt, square + step);
    }
    minimap_square_changed(square);
}

/// The squares from the smaller to the larger coordinates of two corners.
std::pair<koord, koord> rectangle_between(koord3d a, koord3d b) {
    // The drag may run in any direction. Corners (7,2) and (3,5) give (3,2) and (7,5), both
    // belonging to the area.
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

} // namespace

// The sign of `step` chooses between raising and lowering, and its value is added to the starting
// height of a drag.
corner_tool_t::corner_tool_t(int step) : step(step) {
    cursor_lift = 0;
}

image_id_t corner_tool_t::icon_for_player(const spieler_t*) const {
    return is_view_all_underground() ? NO_IMAGE : icon;
}

bool corner_tool_t::init(karte_t*, spieler_t*) {
    // Clears a drag left unfinished by an earlier use, which would otherwise swallow the first
    // click.
    dragging = false;
    return true;
}

const char* corner_tool_t::check_corner(const karte_t* welt, const spieler_t* player, koord corner) const {
    const grund_t* const ground = welt->top_ground_at(corner);
    // Land just above the slice may still be lowered into view.
    if (ground != nullptr && is_cut_away(welt, player, ground, step < 0 ? 1 : 0)) {
        return NOT_IN_THIS_VIEW;
    }
    // The cut-away test runs first and skips missing ground; this one then covers the missing
    // ground and the outermost row and column.
    if (ground == nullptr || corner.x < 1 || corner.y < 1) {
        return refusal::NEAR_MAP_EDGE;
    }
    if (step > 0) {
        return corner_height(ground) >= MAX_CORNER_HEIGHT ? HEIGHT_LIMIT : nullptr;
    }
    // Lowering ends at the water level without a message.
    return corner_height(ground) <= welt->get_water_level() ? refusal::SILENT : nullptr;
}

/// Brings the corner to `height`, or without one moves it by a level.
const char* corner_tool_t::move_corner(karte_t* welt, spieler_t* player, koord corner,
                                       std::optional<int> height) const {
    // The check is made once, for the height before the move; further levels are limited by the
    // clamped target and by what the map allows.
    if (const char* const error = check_corner(welt, player, corner)) {
        return error;
    }
    const auto move_once = [&](bool up) {
        // The answer is the number of squares changed, with 0 meaning that the map refused.
        return up ? welt->raise_grid_point(corner) : welt->lower_grid_point(corner);
    };
    int squares = 0;
    if (height) {
        const int target = std::min(*height, MAX_CORNER_HEIGHT);
        // One pass climbs and the next descends, so at most one has work to do when the corner
        // starts off its target. From 4 to 6 the missing height is 2, then 1, then 0, which ends
        // the first pass and leaves nothing for the second. A refused move also ends its pass,
        // which prevents an endless loop.
        for (const bool up : {true, false}) {
            for (int moved = 1; moved > 0; squares += moved) {
                const int missing = target - welt->get_grid_height(corner);
                moved = (up ? missing > 0 : missing < 0) ? move_once(up) : 0;
            }
        }
    } else {
        squares = move_once(step > 0);
    }
    // Each square changed is paid for, even when the corner stops short of its target and the call
    // reports a refusal.
    spieler_t::charge_construction(player, squares * welt->get_settings().cost_alter_land, corner);

    if (height ? welt->get_grid_height(corner) != *height : squares == 0) {
        return refusal::TILE_NOT_EMPTY;
    }
    // Reached with no squares changed when the corner already had the requested height, as happens
    // often in a drag.
    return squares > 0 ? nullptr : refusal::SILENT;
}

const char* corner_tool_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    if (!parameter.empty()) {
        // A parameter names an absolute height, so this call is complete in itself and no drag
        // carries over.
        dragging = false;
        return move_corner(welt, player, pos.get_2d(), parameter_number());
    }
    // The release that ends a drag does nothing more.
    return std::exchange(dragging, false) ? nullptr : move_corner(welt, player, pos.get_2d(), std::nullopt);
}

const char* corner_tool_t::move(karte_t* welt, spieler_t* player, uint16_t buttons, koord3d pos) {
    const grund_t* const ground = welt->top_ground_at(pos.get_2d());
    if (buttons != LEFT_BUTTON_HELD || ground == nullptr) {
        return refusal::SILENT;
    }
    // The first movement fixes the height for the whole drag, and later corners are brought to it
    // rather than moved by a step each. Raising from a corner at 3 levels everything to 4. Over
    // water, raising counts from the surface but lowering from the bed.
    if (!std::exchange(dragging, true)) {
        drag_height =
            static_cast<int16_t>((step > 0 ? corner_height(ground) : welt->get_grid_height(pos.get_2d())) + step);
    }
    return move_corner(welt, player, pos.get_2d(), drag_height);
}

std::string wkz_raise_t::tooltip_text(const spieler_t* player) const {
    return price_tooltip("Anheben", player->get_welt()->get_settings().cost_alter_land);
}

std::string wkz_lower_t::tooltip_text(const spieler_t* player) const {
    return price_tooltip("Absenken", player->get_welt()->get_settings().cost_alter_land);
}

std::string wkz_setslope_t::tooltip_text(const spieler_t* player) const {
    return price_tooltip("Built artifical slopes", player->get_welt()->get_settings().cost_set_slope);
}

const char* wkz_setslope_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    return set_slope(welt, player, pos, parameter_number());
}

// Checks everything before it changes or charges anything: first the place, then the shape worked
// out from the request. Restoring the natural slope comes through here as well, so both tools keep
// the same rules.
const char* wkz_setslope_t::set_slope(karte_t* welt, spieler_t* player, koord3d pos, int32_t request) {
    grund_t* ground = welt->ground_at(pos);
    if (ground == nullptr || request < 0 || request > NATURAL_SLOPE) {
        return refusal::SILENT;
    }
    // In the full underground view the surface is hidden, so a player bound by the view can
    // reshape tunnels alone.
    if (is_view_all_underground() && is_bound_by_view(welt, player) && !ground->is_tunnel()) {
        return NOT_IN_THIS_VIEW;
    }
    if (pos.z < welt->get_water_level() && !ground->is_tunnel()) {
        return HEIGHT_LIMIT;
    }
    if (request == NATURAL_SLOPE && ground->get_typ() != grund_t::typ::PLAIN && !ground->is_water()) {
        return refusal::UNSUITABLE_GROUND;
    }
    if (!is_free_to_reshape(ground, player)) {
        return refusal::TILE_NOT_EMPTY;
    }
    const koord square = pos.get_2d();
    // Testing the two diagonal neighbours is enough to know that all squares around this one are
    // on the map, which the cliff test needs.
    if (!welt->ist_in_kartengrenzen(square + koord(1, 1)) || !welt->ist_in_kartengrenzen(square - koord(1, 1))) {
        return refusal::NEAR_MAP_EDGE;
    }

    // Starts as the present shape because a way end is moved relative to it; land without ways
    // gets a fresh one.
    shape_t shape{pos.z, ground->get_slope()};
    if (!ground->has_ways()) {
        shape = reshape_land(welt, ground, request);
    } else if (const char* const error = reshape_way_end(ground, request, shape)) {
        return error;
    }
    if (const char* const error = check_shape(welt, ground, shape)) {
        return error;
    }

    ground = apply_shape(welt, player, ground, shape);
    // Tunnels are not part of the surface, so grid heights and the minimap stay as they are.
    if (ground->ist_karten_boden()) {
        settle_surface(welt, player, ground);
    }
    welt->set_dirty();
    const einstellungen_t& settings = welt->get_settings();
    spieler_t::charge_construction(
        player, request == NATURAL_SLOPE ? settings.cost_alter_land : settings.cost_set_slope, square);
    return nullptr;
}

std::string wkz_restoreslope_t::tooltip_text(const spieler_t* player) const {
    // Restoring is paid as a change of the land, and the tooltip shows what is paid.
    return price_tooltip("Restore natural slope", player->get_welt()->get_settings().cost_alter_land);
}

const char* wkz_restoreslope_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    return wkz_setslope_t::set_slope(welt, player, pos, wkz_setslope_t::NATURAL_SLOPE);
}

std::string wkz_plant_tree_t::tooltip_text(const spieler_t*) const {
    return translator::translate("Plant tree");
}

const char* wkz_plant_tree_t::work(karte_t* welt, spieler_t* player, koord3d pos) {
    constexpr size_t NAME_START = 3;
    // The length test protects the reads of the first two characters and of the name below. A
    // parameter must be longer than three characters or empty.
    if (visible_surface(welt, player, pos) == nullptr || (!parameter.empty() && parameter.size() <= NAME_START)) {
        return refusal::SILENT;
    }
    // Without a parameter a random tree of the local climate is planted, with the climate checked
    // and without a random age.
    const bool is_random = parameter.empty();
    const baum_besch_t* const desc = is_random ? baum_t::random_tree_besch(welt->get_climate(pos.z))
                                               : baum_t::find_besch(parameter.c_str() + NAME_START);
    // A first character of '0' turns the climate check on and a second of '1' asks for a random
    // age; the third is not read. "01,oak" therefore does both for "oak".
    const bool check_climate = is_random || parameter[0] == '0';
    const bool random_age = !is_random && parameter[1] == '1';
    if (desc == nullptr || !baum_t::plant_tree_on_coordinate(welt, pos.get_2d(), desc, check_climate, random_age)) {
        return refusal::SILENT;
    }
    spieler_t::charge_construction(player, welt->get_settings().cost_remove_tree, pos.get_2d());
    return nullptr;
}

const char* wkz_plant_tree_t::move(karte_t* welt, spieler_t* player, uint16_t buttons, koord3d pos) {
    // Dragging plants on each square it reports, with the same checks and price as a click.
    return buttons == LEFT_BUTTON_HELD ? work(welt, player, pos) : refusal::SILENT;
}

std::string wkz_forest_t::tooltip_text(const spieler_t*) const {
    return translator::translate("Add forest");
}

two_click_werkzeug_t::click_use_t wkz_forest_t::classify_click(karte_t* welt, spieler_t*, koord3d pos, const char*&) {
    return welt->ist_in_kartengrenzen(pos.get_2d()) ? click_use_t::START_OR_END : click_use_t::UNUSABLE;
}

void wkz_forest_t::mark_preview(karte_t* welt, spieler_t* player, koord3d start, koord3d end) {
    // The rows of the marker images: the near edges by their three corners, then the far edges by theirs.
    constexpr int BACK_ROWS = 8;
    const auto [first, last] = rectangle_between(start, end);
    for (const koord square : square_range_t(first, last)) {
        if (grund_t* const ground = welt->top_ground_at(square)) {
            const slope_t slope = ground->get_slope();
            // The far edges touch every corner but the south-east one. Shifting the two northern
            // bits down closes the gap it leaves, so the mask can serve as a row number; the near
            // edges simply drop the north-west bit.
            const int back_row = ((slope & (SLOPE_CORNER_NE | SLOPE_CORNER_NW)) >> 1) | (slope & SLOPE_CORNER_SW);
            preview_of(player).place(welt, ground, grund_besch_t::marker->get_image_nr(BACK_ROWS + back_row),
                                     grund_besch_t::marker->get_image_nr(slope & ~SLOPE_CORNER_NW));
        }
    }
}

const char* wkz_forest_t::carry_out(karte_t* welt, spieler_t* player, koord3d start, koord3d end) {
    const auto [first, last] = rectangle_between(start, end);
    // One is added because both corners belong to the forest. From (3,2) to (7,5) the size is
    // (5,4), and halving it with integer division puts the centre at (5,4).
    const koord size = last - first + koord(1, 1);
    const uint32_t trees = baum_t::create_forest(welt, first + size / 2, size);
    // The price follows the number of trees actually planted, so an area where none can grow costs
    // nothing.
    spieler_t::charge_construction(player, welt->get_settings().cost_remove_tree * trees, end.get_2d());
    return nullptr;
}
