// The tools that act at once when they are selected.

#include "construction/bauer/fabrikbauer.h"
#include "construction/tools/krvwerkz.h"
#include "construction/tools/tool_support.h"
#include "display/krvgraph16.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/translator.h"
#include "gui/windows.h"
#include "map/boden/grund.h"
#include "map/dings/baum.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

namespace {

/// Does its job in place of becoming the current tool.
class instant_tool_t : public werkzeug_t {
public:
    std::string tooltip_text(const spieler_t*) const override { return translator::translate(tooltip_key()); }

    // Final, so that a derived tool does its work in act() and cannot become the current tool.
    // Returning false leaves the tool selected before in place.
    bool init(karte_t* welt, spieler_t* player) final {
        act(welt, player);
        return false;
    }

private:
    virtual const char* tooltip_key() const = 0;
    virtual void act(karte_t* welt, spieler_t* player) = 0;
};

/// Changes only what this machine shows.
class view_tool_t : public instant_tool_t {
public:
    // The tool runs on this machine alone, also in a network game. A change_view() must therefore
    // not touch the state of the game, or the machines would drift apart.
    bool init_runs_local() const final { return true; }
    bool work_runs_local() const final { return true; }

private:
    virtual void change_view() = 0;

    // Final, so that each view tool gets its redraw without asking for it.
    void act(karte_t* welt, spieler_t*) final {
        change_view();
        welt->set_dirty();
    }
};

class wkz_pause_t final : public instant_tool_t {
    const char* tooltip_key() const override { return "Pause"; }
    // The button shows a state of the world, not a selection: it looks pressed for as long as the
    // game is paused.
    bool is_current_tool(karte_t* welt) const override { return welt->is_paused(); }

    void act(karte_t* welt, spieler_t*) override {
        // Pause and fast forward exclude each other, so each tool switches the other state off
        // before it flips its own. Pressing pause during fast forward ends the fast forward and
        // stops the game.
        welt->toggle_fast_forward(false);
        welt->toggle_pause(!welt->is_paused());
    }
};

class wkz_fastforward_t final : public instant_tool_t {
    const char* tooltip_key() const override { return "Fast forward"; }
    bool is_current_tool(karte_t* welt) const override { return welt->is_fast_forward(); }

    void act(karte_t* welt, spieler_t*) override {
        welt->toggle_pause(false);
        welt->toggle_fast_forward(!welt->is_fast_forward());
    }
};

class wkz_screenshot_t final : public view_tool_t {
    const char* tooltip_key() const override { return "Screenshot"; }

    void change_view() override {
        show_symbol_message(display_screenshot() ? "Screenshot\ngespeichert.\n" : "Screenshot\nnot saved!\n",
                            WINDOW_TIMED);
    }
};

class wkz_increase_industry_t final : public instant_tool_t {
    const char* tooltip_key() const override { return "Increase Industry density"; }
    void act(karte_t* welt, spieler_t*) override { fabrikbauer_t::increase_industry_density(welt, false); }
};

class wkz_undo_t final : public instant_tool_t {
    const char* tooltip_key() const override { return "Undo last ways construction"; }

    void act(karte_t* welt, spieler_t* player) override {
        // The undo has to stand first in the condition, as it must run for whichever player gave
        // the command. The message on failure appears only where that player is the active one.
        if (!player->undo_last_construction() && player == welt->get_active_player()) {
            show_symbol_message("UNDO failed!", WINDOW_TIMED);
        }
    }
};

class wkz_switch_player_t final : public instant_tool_t {
    const char* tooltip_key() const override { return "Change player"; }
    // Only adds one to the slot; what follows the last player is left to change_active_player().
    void act(karte_t* welt, spieler_t*) override { welt->change_active_player(welt->get_active_player_slot() + 1); }
};

class wkz_step_year_t final : public instant_tool_t {
    const char* tooltip_key() const override { return "Step timeline one year"; }
    void act(karte_t* welt, spieler_t*) override { welt->advance_one_year(); }
};

class wkz_change_game_speed_t final : public instant_tool_t {
    // The sign of the parameter gives the direction, so one class serves both buttons. A parameter
    // of 0 or without a number shows the text for slowing down.
    const char* tooltip_key() const override { return parameter_number() > 0 ? "Accelerate time" : "Deccelerate time"; }
    void act(karte_t* welt, spieler_t*) override { welt->adjust_time_multiplier(parameter_number()); }
};

class wkz_zoom_in_t final : public view_tool_t {
    const char* tooltip_key() const override { return "zooming in"; }
    void change_view() override { step_zoom(true); }
};

class wkz_zoom_out_t final : public view_tool_t {
    const char* tooltip_key() const override { return "zooming out"; }
    void change_view() override { step_zoom(false); }
};

class wkz_show_coverage_t final : public view_tool_t {
    const char* tooltip_key() const override { return "show station coverage"; }
    bool is_current_tool(karte_t*) const override { return umgebung_t::show_station_coverage != 0; }
    void change_view() override {
        // Switches between 0 and 255. Any other value that is not 0 counts as on as well, and the
        // next click turns it off.
        umgebung_t::show_station_coverage = umgebung_t::show_station_coverage ? 0 : UINT8_MAX;
    }
};

class wkz_show_name_t final : public view_tool_t {
    static constexpr int32_t BOTH = umgebung_t::SHOW_HALT_NAMES | umgebung_t::SHOW_WAITING_BARS;

    // Names what the next click will do, not what is shown now, so the texts have to follow the
    // order of steps in change_view().
    const char* tooltip_key() const override {
        switch (umgebung_t::show_names) {
        case umgebung_t::SHOW_HALT_NAMES:
            return "show waiting bars";
        case BOTH:
            return "hide station names";
        default:
            return "show station names";
        }
    }

    // Counts through the combinations of the two flags. If they are the two lowest bits, the steps
    // are 0, 1, 2, 3 and back to 0, as 3 + 1 = 4 loses its bit to the mask.
    void change_view() override { umgebung_t::show_names = ((umgebung_t::show_names & BOTH) + 1) & BOTH; }
};

class wkz_show_grid_t final : public view_tool_t {
    const char* tooltip_key() const override { return "show grid"; }
    bool is_current_tool(karte_t*) const override { return grund_t::show_grid; }
    void change_view() override { grund_t::show_grid = !grund_t::show_grid; }
};

class wkz_show_trees_t final : public view_tool_t {
    const char* tooltip_key() const override { return "hide trees"; }
    // The setting is the hiding of trees, so the button looks pressed while they are hidden.
    bool is_current_tool(karte_t*) const override { return umgebung_t::hide_trees; }
    void change_view() override { umgebung_t::hide_trees = !umgebung_t::hide_trees; }
};

class wkz_show_houses_t final : public view_tool_t {
    // As with the station names, the text announces the next step of the cycle and has to match
    // change_view().
    const char* tooltip_key() const override {
        switch (umgebung_t::hide_building_mode) {
        case umgebung_t::HIDE_NO_BUILDINGS:
            return "hide city building";
        case umgebung_t::HIDE_CITY_BUILDINGS:
            return "hide all building";
        default:
            return "show all building";
        }
    }

    void change_view() override {
        // Moves on by one and returns to 0 after HIDE_ALL_BUILDINGS, so that has to stay the
        // highest mode.
        umgebung_t::hide_building_mode = (umgebung_t::hide_building_mode + 1) % (umgebung_t::HIDE_ALL_BUILDINGS + 1);
    }
};

// Not a view tool, although it looks like one: it turns the map itself, and positions change with
// it. In a network game it must not run on one machine alone.
class wkz_rotate90_t final : public instant_tool_t {
    const char* tooltip_key() const override { return "Rotate map"; }

    void act(karte_t* welt, spieler_t*) override {
        welt->rotate90();
        // Has to follow the rotation, since images that depend on direction are still those of the
        // old orientation.
        welt->recalc_all_images();
    }
};

class wkz_quit_t final : public instant_tool_t {
    const char* tooltip_key() const override { return "Beenden"; }

    void act(karte_t* welt, spieler_t*) override {
        // The windows go first, so that none is left open when the loop ends.
        destroy_all_windows();
        welt->stop_loop(true);
    }
};

class wkz_fill_trees_t final : public instant_tool_t {
    const char* tooltip_key() const override { return "Fill trees"; }

    void act(karte_t* welt, spieler_t*) override {
        // Without a parameter nothing happens; otherwise a missing number would be passed on as if
        // it had been chosen.
        if (!parameter.empty()) {
            baum_t::fill_trees(welt, parameter_number());
        }
    }
};

/// Parameter: "+" for brighter, "-" for darker, or the level that it switches on and off.
class wkz_daynight_level_t final : public view_tool_t {
    const char* tooltip_key() const override { return "Toggle day/night view"; }

    std::string tooltip_text(const spieler_t* player) const override {
        // The two step buttons share one text and are told apart by the parameter behind it; the
        // switch for a fixed level uses the general text.
        if (parameter.starts_with('+') || parameter.starts_with('-')) {
            return format_text("%s %s", translator::translate("1LIGHT_CHOOSE"), parameter);
        }
        return view_tool_t::tooltip_text(player);
    }

    void change_view() override {
        // The level is left alone when everything is seen from underground, while the day and
        // night cycle is on, or when no parameter says what to do.
        if (is_view_all_underground() || umgebung_t::day_night_cycle || parameter.empty()) {
            return;
        }
        int8_t& level = umgebung_t::darkness_level;
        if (parameter.starts_with('+')) {
            // A lower level is brighter. It stops at 0, and the darker step stops at 127, where an
            // int8_t would otherwise overflow.
            level -= level > 0 ? 1 : 0;
        } else if (parameter.starts_with('-')) {
            level += level < INT8_MAX ? 1 : 0;
        } else {
            // With parameter "4" the level goes from 0 to 4 and back to 0. A level reached with
            // the step buttons, such as 2, is also switched to 0 first.
            level = level != 0 ? 0 : static_cast<int8_t>(parameter_number());
        }
    }
};

class wkz_vehicle_tooltips_t final : public view_tool_t {
    const char* tooltip_key() const override { return "Toggle vehicle tooltips"; }

    void change_view() override {
        // Goes through the modes in turn and starts again at 0 after CONVOY_TOOLTIP_ALL, which has
        // to stay the highest.
        umgebung_t::convoy_tooltip_mode = (umgebung_t::convoy_tooltip_mode + 1) % (umgebung_t::CONVOY_TOOLTIP_ALL + 1);
    }
};

// The position is the number in "simple_tool[...]": 0 is pause, 16 turns the map, 20 is the
// vehicle tooltips. Changing the order would give existing menu files other tools. A new tool goes
// at the end, together with a higher FIXED_SIMPLE_TOOLS; raising the count alone would leave an
// empty entry at the end of the table.
constexpr tool_factory_t FACTORIES[FIXED_SIMPLE_TOOLS] = {
    make_tool<wkz_pause_t>,
    make_tool<wkz_fastforward_t>,
    make_tool<wkz_screenshot_t>,
    make_tool<wkz_increase_industry_t>,
    make_tool<wkz_undo_t>,
    make_tool<wkz_switch_player_t>,
    make_tool<wkz_step_year_t>,
    make_tool<wkz_change_game_speed_t>,
    make_tool<wkz_zoom_in_t>,
    make_tool<wkz_zoom_out_t>,
    make_tool<wkz_show_coverage_t>,
    make_tool<wkz_show_name_t>,
    make_tool<wkz_show_grid_t>,
    make_tool<wkz_show_trees_t>,
    make_tool<wkz_show_houses_t>,
    make_tool<wkz_show_underground_t>,
    make_tool<wkz_rotate90_t>,
    make_tool<wkz_quit_t>,
    make_tool<wkz_fill_trees_t>,
    make_tool<wkz_daynight_level_t>,
    make_tool<wkz_vehicle_tooltips_t>,
};

} // namespace

std::unique_ptr<werkzeug_t> create_simple_tool(int index) {
    // The index must be checked before the table is read. Toolbar entries with options of their
    // own come through here as well, each for a tool object of its own.
    if (index < 0 || index >= FIXED_SIMPLE_TOOLS) {
        dbg->fatal("create_simple_tool()", "cannot satisfy request for simple_tool[%i]!", index);
    }
    return FACTORIES[index]();
}
