#pragma once

#include <vector>

#include "construction/tools/tool_ids.h"
#include "foundation/types.h"
#include "soak/dice.h"

class karte_t;
class schedule_t;

/// Somebody who tries everything that the game offers, in any order and for no reason.
/// The seed also decides which moves and tools this player is fond of.
class random_player_t {
public:
    explicit random_player_t(uint32_t seed);

    void move();

    /// With KERVALINE_TRACE set, every move and every click on the map is printed first.
    static bool is_traced();

private:
    struct move_t {
        int weight;
        const char* name;
        void (random_player_t::*make)();
    };

    // On the map
    void use_any_tool();
    void build_line();
    void click_stops();
    void point_at_map();
    void use_simple_tool();
    void change_view();
    void change_player();
    void turn_map();
    void enlarge_map();

    // In windows
    void open_dialog();
    void open_info_window();
    void open_editor();
    void work_in_window();
    void close_window();
    void hit_shortcut();
    void resize_screen();

    // With convoys
    void buy_convoy();
    void plan_stops(schedule_t& schedule);

    // With time
    void wait();
    void watch();
    void reload();

    void click_square(koord3d pos);
    bool select_tool_for(general_tool_t kind, waytype_t waytype);
    koord3d next_site();
    koord3d any_stop();
    koord point_in_window();
    koord point_on_screen();
    void gesture_at(koord point);
    void type_something();
    void deliver_input();
    void refuse_huge_maps();

    karte_t& welt;
    dice_t dice;
    std::vector<move_t> moves;
    int total_weight = 0;
    std::vector<werkzeug_t*> favourite_tools;
    koord3d site{0, 0, 0};
};
