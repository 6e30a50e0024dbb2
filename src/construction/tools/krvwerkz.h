#pragma once

// The general tools: those that act on a position of the map. Their bodies are split by topic into krvwerkz_*.cpp.

#include "construction/tools/krvmenu.h"
#include "construction/tools/two_click_werkzeug.h"
#include "foundation/dataobj/position_list.h"
#include "foundation/handles.h"

#include <optional>

class haus_besch_t;
class schedule_t;
class way_obj_besch_t;
class weg_besch_t;
class wegbauer_t;

/// Opens the information windows of what lies at the clicked position.
class wkz_abfrage_t : public werkzeug_t {
public:
    bool init_runs_local() const override { return true; }
    bool work_runs_local() const override { return true; }
    std::string tooltip_text(const spieler_t* player) const override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
};

/// Takes one thing off the clicked position per click.
class wkz_remover_t : public werkzeug_t {
public:
    std::string tooltip_text(const spieler_t* player) const override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
};

/// Moves a grid corner by one level, or to the height given as parameter. Dragging levels every corner passed.
class corner_tool_t : public werkzeug_t {
public:
    image_id_t icon_for_player(const spieler_t* player) const override;
    bool init(karte_t* welt, spieler_t* player) override;
    bool exit(karte_t* welt, spieler_t* player) override { return init(welt, player); }
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
    const char* move(karte_t* welt, spieler_t* player, uint16_t buttons, koord3d pos) override;

protected:
    /// `step` is the change of height that one click asks for: 1 or -1.
    explicit corner_tool_t(int step);

private:
    const char* check_corner(const karte_t* welt, const spieler_t* player, koord corner) const;
    const char* move_corner(karte_t* welt, spieler_t* player, koord corner, std::optional<int> height) const;

    int step;
    bool dragging = false;
    int16_t drag_height = 0;
};

/// Raises a grid corner, and with it what must follow around it.
class wkz_raise_t : public corner_tool_t {
public:
    wkz_raise_t() : corner_tool_t(1) {}
    std::string tooltip_text(const spieler_t* player) const override;
};

/// Lowers a grid corner, and with it what must follow around it.
class wkz_lower_t : public corner_tool_t {
public:
    wkz_lower_t() : corner_tool_t(-1) {}
    std::string tooltip_text(const spieler_t* player) const override;
};

/// Gives one tile an artificial slope, or moves it by a level. The parameter is the request.
class wkz_setslope_t : public werkzeug_t {
public:
    /// Requests beyond the sixteen slope values.
    enum : int32_t { ONE_LEVEL_UP = 16, ONE_LEVEL_DOWN = 17, NATURAL_SLOPE = 18 };

    std::string tooltip_text(const spieler_t* player) const override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;

    static const char* set_slope(karte_t* welt, spieler_t* player, koord3d pos, int32_t request);
};

/// Gives a tile back the slope that fits its neighbours.
class wkz_restoreslope_t : public werkzeug_t {
public:
    std::string tooltip_text(const spieler_t* player) const override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
};

/// Puts a text marker on a square and opens its window.
class wkz_marker_t : public werkzeug_t {
public:
    std::string tooltip_text(const spieler_t* player) const override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
};

/// Shows track reservations while selected; a click releases those of the convoy that holds the track.
class wkz_clear_reservation_t : public werkzeug_t {
public:
    std::string tooltip_text(const spieler_t* player) const override;
    bool init(karte_t* welt, spieler_t* player) override;
    bool exit(karte_t* welt, spieler_t* player) override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
};

/// Connects a factory to the power net.
class wkz_transformer_t : public werkzeug_t {
public:
    std::string tooltip_text(const spieler_t* player) const override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
};

/// Founds a city.
class wkz_add_city_t : public werkzeug_t {
public:
    std::string tooltip_text(const spieler_t* player) const override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
};

/// Grows or shrinks the nearest city by the parameter's number.
class wkz_change_city_size_t : public werkzeug_t {
public:
    std::string tooltip_text(const spieler_t* player) const override;
    bool init(karte_t* welt, spieler_t* player) override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
};

/// Plants single trees. Parameter: "0" to honour climates, "1" for a random age, one unread character, the name.
class wkz_plant_tree_t : public werkzeug_t {
public:
    wkz_plant_tree_t() : werkzeug_t(TOOL_PLANT_TREE) {}

    std::string tooltip_text(const spieler_t* player) const override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
    const char* move(karte_t* welt, spieler_t* player, uint16_t buttons, koord3d pos) override;
};

/// Adds the clicked ground to the schedule that a schedule window is editing. The window owns the schedule and must
/// take it away from the tool before it deletes it.
class schedule_tool_t : public werkzeug_t {
public:
    bool init_runs_local() const override { return true; }
    bool work_runs_local() const override { return true; }

    schedule_t* get_schedule() const { return schedule; }
    void set_schedule(schedule_t* edited) { schedule = edited; }

    /// The registry's instance of TOOL_SCHEDULE_APPEND or TOOL_SCHEDULE_INSERT.
    static schedule_tool_t* get(general_tool_t index) { return static_cast<schedule_tool_t*>(general_tools[index]); }

private:
    schedule_t* schedule = nullptr;
};

/// Appends the stop to the schedule.
class wkz_fahrplan_add_t : public schedule_tool_t {
public:
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
};

/// Inserts the stop before the current one.
class wkz_fahrplan_ins_t : public schedule_tool_t {
public:
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
};

/// Builds ways and power lines. The parameter names a description, or is a waytype number that stands for the way
/// of that type chosen last.
class wkz_wegebau_t : public two_click_werkzeug_t {
public:
    image_id_t icon_for_player(const spieler_t* player) const override;
    bool is_current_tool(karte_t* welt) const override;
    std::string tooltip_text(const spieler_t* player) const override;
    bool init(karte_t* welt, spieler_t* player) override;

    const weg_besch_t* get_desc(const karte_t* welt, bool remember) const;

private:
    void mark_preview(karte_t* welt, spieler_t* player, koord3d start, koord3d end) override;
    const char* carry_out(karte_t* welt, spieler_t* player, koord3d start, koord3d end) override;
    click_use_t classify_click(karte_t* welt, spieler_t* player, koord3d pos, const char*& error) override;
    void prepare_builder(wegbauer_t& builder, karte_t* welt, const spieler_t* player, koord3d start, koord3d end) const;

    const weg_besch_t* desc = nullptr;
};

/// Builds the bridge named by the parameter from the clicked end of a way.
class wkz_brueckenbau_t : public werkzeug_t {
public:
    image_id_t icon_for_player(const spieler_t* player) const override;
    std::string tooltip_text(const spieler_t* player) const override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
};

/// Digs the tunnel named by the parameter: through a hill with one click, or along a drag in an underground view.
class wkz_tunnelbau_t : public two_click_werkzeug_t {
public:
    std::string tooltip_text(const spieler_t* player) const override;

private:
    void mark_preview(karte_t* welt, spieler_t* player, koord3d start, koord3d end) override;
    const char* carry_out(karte_t* welt, spieler_t* player, koord3d start, koord3d end) override;
    click_use_t classify_click(karte_t* welt, spieler_t* player, koord3d pos, const char*& error) override;
    void prepare_builder(wegbauer_t& builder, karte_t* welt, const spieler_t* player, koord3d start, koord3d end) const;
};

/// Removes the way between two clicks. The parameter is the waytype number.
class wkz_wayremover_t : public two_click_werkzeug_t {
public:
    wkz_wayremover_t() : two_click_werkzeug_t(TOOL_WAY_REMOVER) {}

    std::string tooltip_text(const spieler_t* player) const override;

private:
    void mark_preview(karte_t* welt, spieler_t* player, koord3d start, koord3d end) override;
    const char* carry_out(karte_t* welt, spieler_t* player, koord3d start, koord3d end) override;
    click_use_t classify_click(karte_t* welt, spieler_t* player, koord3d pos, const char*& error) override;
    bool calc_route(karte_t* welt, koord3d start, koord3d end, position_list_t& route, spieler_t* player) const;
    waytype_t get_waytype() const;
};

/// Builds the way object named by the parameter, such as an overhead line, along an existing way.
class wkz_wayobj_t : public two_click_werkzeug_t {
public:
    wkz_wayobj_t() : wkz_wayobj_t(TOOL_WAYOBJ, true) {}

    bool is_current_tool(karte_t* welt) const override;
    std::string tooltip_text(const spieler_t* player) const override;
    bool init(karte_t* welt, spieler_t* player) override;

protected:
    wkz_wayobj_t(general_tool_t index, bool build_mode) : two_click_werkzeug_t(index), build_mode(build_mode) {}

private:
    void mark_preview(karte_t* welt, spieler_t* player, koord3d start, koord3d end) override;
    const char* carry_out(karte_t* welt, spieler_t* player, koord3d start, koord3d end) override;
    click_use_t classify_click(karte_t* welt, spieler_t* player, koord3d pos, const char*& error) override;
    bool calc_route(karte_t* welt, koord3d start, koord3d end, position_list_t& route, spieler_t* player) const;
    const way_obj_besch_t* find_desc(const karte_t* welt) const;
    bool read_parameter(const karte_t* welt);
    money_t preview_tile(karte_t* welt, const spieler_t* player, grund_t* ground, ribi_t directions);

    bool build_mode;
    const way_obj_besch_t* wayobj_desc = nullptr;
    waytype_t wayobj_waytype{};
};

/// Removes way objects. The parameter is the waytype number.
class wkz_wayobj_remover_t : public wkz_wayobj_t {
public:
    wkz_wayobj_remover_t() : wkz_wayobj_t(TOOL_WAYOBJ_REMOVER, false) {}

    bool is_current_tool(karte_t* welt) const override { return werkzeug_t::is_current_tool(welt); }
};

/// Builds stops, harbours and station extensions. Parameter: the building's name, optionally a comma and a rotation.
class wkz_station_t : public werkzeug_t {
public:
    wkz_station_t() : werkzeug_t(TOOL_STATION) {}

    image_id_t icon_for_player(const spieler_t* player) const override;
    std::string tooltip_text(const spieler_t* player) const override;
    bool init(karte_t* welt, spieler_t* player) override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
};

/// Places the sign or signal named by the parameter; a second click turns it.
class wkz_roadsign_t : public werkzeug_t {
public:
    std::string tooltip_text(const spieler_t* player) const override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
};

/// Builds the depot named by the parameter at the dead end of a way.
class wkz_depot_t : public werkzeug_t {
public:
    image_id_t icon_for_player(const spieler_t* player) const override;
    std::string tooltip_text(const spieler_t* player) const override;
    bool init(karte_t* welt, spieler_t* player) override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;

private:
    const char* place_depot(karte_t* welt, spieler_t* player, koord3d pos, const haus_besch_t* desc, waytype_t waytype,
                            money_t price) const;
};

/// Places a building. Parameter: "1" to ignore climates, the rotation digit or "#", the name.
/// Without a parameter it places a random attraction.
class wkz_build_haus_t : public werkzeug_t {
public:
    wkz_build_haus_t() : werkzeug_t(TOOL_BUILD_HOUSE) {}

    std::string tooltip_text(const spieler_t* player) const override;
    bool init(karte_t* welt, spieler_t* player) override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
};

/// Builds a consumer on land with its supply chain. Parameter: "1" to ignore climates, the rotation digit or "#",
/// the production, a comma, the name. Without a parameter it picks a random consumer.
class wkz_build_industries_land_t : public werkzeug_t {
public:
    wkz_build_industries_land_t() : werkzeug_t(TOOL_LAND_CHAIN) {}

    std::string tooltip_text(const spieler_t* player) const override;
    bool init(karte_t* welt, spieler_t* player) override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
};

/// Builds a consumer in the nearest city with its supply chain; parameter as for the land tool.
class wkz_build_industries_city_t : public werkzeug_t {
public:
    wkz_build_industries_city_t() : werkzeug_t(TOOL_CITY_CHAIN) {}

    std::string tooltip_text(const spieler_t* player) const override;
    bool init(karte_t* welt, spieler_t* player) override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
};

/// Builds one factory without suppliers; parameter as for the land tool, but required.
class wkz_build_factory_t : public werkzeug_t {
public:
    wkz_build_factory_t() : werkzeug_t(TOOL_BUILD_FACTORY) {}

    std::string tooltip_text(const spieler_t* player) const override;
    bool init(karte_t* welt, spieler_t* player) override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
};

/// Connects two clicked factories as supplier and consumer.
class wkz_link_factory_t : public werkzeug_t {
public:
    std::string tooltip_text(const spieler_t* player) const override;
    bool init(karte_t* welt, spieler_t* player) override;
    bool exit(karte_t* welt, spieler_t* player) override { return init(welt, player); }
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;

private:
    /// Stands on the first factory, which is looked up again at the second click: it may have closed by then.
    marker_set_t first_factory;
};

/// Builds the player's headquarters, or replaces it with the next level.
class wkz_headquarter_t : public werkzeug_t {
public:
    std::string tooltip_text(const spieler_t* player) const override;
    bool init(karte_t* welt, spieler_t* player) override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;

    static const haus_besch_t* headquarter_description_for(const spieler_t* player);
};

/// Forbids changing the player for the rest of the game.
class wkz_lock_game_t : public werkzeug_t {
public:
    std::string tooltip_text(const spieler_t* player) const override;
    bool init(karte_t* welt, spieler_t* player) override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
};

/// Puts a private car on a road.
class wkz_add_citycar_t : public werkzeug_t {
public:
    std::string tooltip_text(const spieler_t* player) const override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
};

/// Plants a forest over a rectangle.
class wkz_forest_t : public two_click_werkzeug_t {
public:
    std::string tooltip_text(const spieler_t* player) const override;

private:
    void mark_preview(karte_t* welt, spieler_t* player, koord3d start, koord3d end) override;
    const char* carry_out(karte_t* welt, spieler_t* player, koord3d start, koord3d end) override;
    click_use_t classify_click(karte_t* welt, spieler_t* player, koord3d pos, const char*& error) override;
};

/// Moves the stops of a player's schedules from one halt or waypoint to another.
class wkz_stop_moving_t : public werkzeug_t {
public:
    std::string tooltip_text(const spieler_t* player) const override;
    bool init(karte_t* welt, spieler_t* player) override;
    bool exit(karte_t* welt, spieler_t* player) override { return init(welt, player); }
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;

private:
    const char* check_click(karte_t* welt, spieler_t* player, const grund_t* ground, halthandle_t halt);
    void move_stops(karte_t* welt, spieler_t* player, koord3d last_pos, const grund_t* target) const;

    marker_set_t marker; ///< stands on the first click
    std::vector<waytype_t> waytypes;
    halthandle_t last_halt;
};

/// Hands a halt to the public player.
class wkz_make_stop_public_t : public werkzeug_t {
public:
    std::string tooltip_text(const spieler_t* player) const override;
    bool init(karte_t* welt, spieler_t* player) override;
    bool exit(karte_t* welt, spieler_t* player) override { return init(welt, player); }
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
    const char* move(karte_t* welt, spieler_t* player, uint16_t buttons, koord3d pos) override;
};

/// Switches the underground view. The parameter is one command character: U, C, K, D or I.
class wkz_show_underground_t : public werkzeug_t {
public:
    wkz_show_underground_t() { set_parameter("U"); }

    bool is_current_tool(karte_t* welt) const override;
    bool init_runs_local() const override { return true; }
    bool work_runs_local() const override { return true; }
    void paint_over_icon(karte_t* welt, koord pos) const override;
    std::string tooltip_text(const spieler_t* player) const override;
    bool init(karte_t* welt, spieler_t* player) override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;

private:
    char command() const;
    bool change_view(const karte_t* welt, int cursor_height) const;
};

/// Takes a city building into the player's ownership.
class wkz_buy_house_t : public werkzeug_t {
public:
    std::string tooltip_text(const spieler_t* player) const override;
    const char* work(karte_t* welt, spieler_t* player, koord3d pos) override;
};
