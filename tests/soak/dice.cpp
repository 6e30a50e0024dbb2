/*
 * Turns random numbers into grounds, positions and tools for clicks without a plan. All choices
 * draw from one generator, so adding, dropping or reordering a draw changes every later one.
 */
#include "soak/dice.h"

#include "construction/tools/krvwerkz.h"
#include "map/boden/grund.h"
#include "map/boden/wege/weg.h"
#include "support/headless_game.h"

koord3d dice_t::any_ground_of(koord square) {
    const planquadrat_t* const tile = the_world().tile_at(square);
    return tile != nullptr ? tile->get_ground_at_index(below(tile->get_ground_count()))->get_pos() : koord3d(square, 0);
}

koord3d dice_t::any_position() {
    const std::vector<weg_t*>& ways = weg_t::get_alle_wege();
    if (!ways.empty() && one_in(2)) {
        return ways[below(static_cast<int>(ways.size()))]->get_pos();
    }
    // On a map 48 wide, x runs from -1 to 48, one square beyond either edge. The braces fix the
    // order of the draws, x before y.
    return any_ground_of({below(the_world().get_width() + 2) - 1, below(the_world().get_height() + 2) - 1});
}

koord3d dice_t::position_near(koord3d start, int reach) {
    const koord direction = koord::nsow[below(4)];
    // A reach of 8 gives 0 to 7 steps, so the start itself may come out again.
    const koord in_line = start.get_2d() + direction * below(reach);
    return any_ground_of(one_in(4) ? in_line + koord::east : in_line);
}

werkzeug_t* dice_t::any_tool() {
    if (one_in(8)) {
        return werkzeug_t::general_tools[TOOL_REMOVER];
    }
    werkzeug_t* const tool = one_of(werkzeug_t::general_tools);
    // Draws again until another tool comes up.
    return dynamic_cast<wkz_lock_game_t*>(tool) == nullptr ? tool : any_tool();
}
