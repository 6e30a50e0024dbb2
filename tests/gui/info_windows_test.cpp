// The windows of a running game, worked with the mouse.

#include <SDL2/SDL_keycode.h>

#include "besch/vehikelbauer.h"
#include "besch/warenbauer.h"
#include "construction/tools/krvmenu.h"
#include "display/events.h"
#include "display/krvgraph16.h"
#include "economy/freight_list_sorter.h"
#include "economy/krvcity.h"
#include "economy/krvhalt.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/text_buffer.h"
#include "gui/info/convoi_list.h"
#include "gui/info/fahrplan_gui.h"
#include "gui/info/halt_list.h"
#include "gui/info/minimap.h"
#include "gui/info/place_list.h"
#include "gui/krvwin.h"
#include "gui/window_list.h"
#include "support/game_test.h"
#include "support/traffic.h"
#include "support/user_input.h"
#include "transport/krvconvoi.h"
#include "transport/krvdepot.h"
#include "transport/krvline.h"
#include "transport/krvlinemgmt.h"
#include "transport/vehicle/vehikel.h"
#include "world/umgebung.h"

namespace {

/// A left click at a place below the title bar of the window with that key.
void click(magic_t magic, koord place) {
    // The window has to lie on top, or another one at the same place would get the click.
    raise_window_by_magic(magic);
    const gui_fenster_t* const window = find_window_by_magic(magic);
    ASSERT_NE(window, nullptr);
    draw_frame();
    // A failed assertion leaves only this helper, and the calling test goes on.
    const int x = window_pos_x(window) + place.x;
    const int y = window_pos_y(window) + TITLE_BAR_HEIGHT + place.y;
    for (ui_event_t event :
         {ui_event_t{EV_MOVE, 0, x, y, x, y}, ui_event_t{EV_PRESS, MOUSE_LEFT, x, y, x, y, MOUSE_LEFT},
          ui_event_t{EV_RELEASE, MOUSE_LEFT, x, y, x, y}}) {
        dispatch_window_event(&event);
    }
    draw_frame();
}

template <class window_type>
size_t rows_of(magic_t magic) {
    // The window must be open. If it is of another type, the cast to a reference throws.
    return dynamic_cast<window_type&>(*find_window_by_magic(magic)).get_row_count();
}

/// A road with a depot at one end, two stops, and a bus in the depot that is to serve them.
class BusWindows : public FlatWorld {
protected:
    // Places of controls as click expects them, counted from below the title bar.
    static constexpr koord SCHEDULE_DELETE_BUTTON{220, 68};
    static constexpr koord SCHEDULE_FIRST_STOP{60, 80};
    static constexpr koord GO_HOME_BUTTON{120, 82};

    // The road comes first because the depot and the stops stand on it. The schedule needs both
    // stops and is marked finished before the bus takes over the line.
    BusWindows() {
        build_road({10, 10}, {40, 10});
        build_with(TOOL_DEPOT, "Road Depot", {10, 10});
        depot = welt->top_ground_at(10, 10)->get_depot();
        near_halt = build_stop({20, 10});
        far_halt = build_stop({35, 10});
        // The empty handle makes the depot put the vehicle into a new convoy, which is returned.
        bus = depot->append_vehicle({}, depot->buy_vehicle(vehikelbauer_t::get_info("City Bus")));
        line = depot->create_line();
        line->get_schedule()->append(welt->top_ground_at(20, 10));
        line->get_schedule()->append(welt->top_ground_at(35, 10));
        line->get_schedule()->set_finished(true);
        bus->set_line(line);
    }

    // Waits until the bus is past x 14, well out of the depot at 10 but still short of the first
    // stop at 20.
    void start_bus() {
        ASSERT_TRUE(depot->start_convoi(bus));
        ASSERT_TRUE(run_until([&] { return bus->get_pos().x > 14; }, 60s));
    }

    /// Clicks the map with the tool that the editor has selected.
    void click_map(koord square) {
        werkzeug_t* const tool = welt->get_selected_tool(PLAYER_HUMAN);
        // Calls the tool directly instead of going through the mouse. A null result means that it
        // accepted the square.
        EXPECT_EQ(tool->work(welt, player(), welt->top_ground_at(square)->get_pos()), nullptr);
    }

    depot_t* depot;
    halthandle_t near_halt;
    halthandle_t far_halt;
    convoihandle_t bus;
    linehandle_t line;
};

TEST_F(BusWindows, AClickOnABuildingOfAStopOpensTheStopsWindow) {
    // The post office stands beside the road stop at (20,10) and joins it, so a click on it
    // concerns near_halt.
    ASSERT_EQ(use_tool(TOOL_STATION, "Post Office", {20, 11}), nullptr);
    destroy_all_windows();
    use_tool(TOOL_QUERY, {20, 11});
    EXPECT_EQ(window_count(), 1);
    // Opening the stop's window again must find the one that the click opened, so the count stays
    // at one.
    near_halt->open_info_window();
    EXPECT_EQ(window_count(), 1) << "the click opened another window";
}

TEST_F(BusWindows, SingleInfoClickStopsAtItsFirstWindowAlsoWhenThatReplacesAMessage) {
    constexpr int FILLERS = 62; // and two messages fill the list
    // The setting is global and is put back at the end for the tests that follow.
    const bool usual = std::exchange(umgebung_t::only_single_info, true);
    destroy_all_windows();
    for (int i = 0; i < FILLERS; ++i) {
        open_window<gui_frame_t>(MAGIC_NONE, "filler");
    }
    show_message("old news", WINDOW_PLAIN);
    show_message("older news", WINDOW_PLAIN);

    // The road shows its window first, and the stop's would follow if that went unnoticed.
    use_tool(TOOL_QUERY, {20, 10});
    const auto open = window_layer::open_windows();
    // The 62 fillers and one message are left, so the window of the road took the place of the
    // other message. The number of windows does not change in such a swap and cannot tell that one
    // was opened.
    EXPECT_EQ(std::ranges::count_if(open, [](const auto& entry) { return entry->magic == MAGIC_NONE; }), FILLERS + 1);
    EXPECT_FALSE(is_window_open(magic_of(near_halt.get())));
    umgebung_t::only_single_info = usual;
}

TEST_F(BusWindows, EditingAwayFromALineLeavesItAndUndoingStaysOnIt) {
    start_bus();
    bus->open_schedule_window();
    // The open schedule window has selected its own tool, so this click adds a third stop to the
    // bus's schedule.
    click_map({30, 10});
    destroy_all_windows();
    // The schedule with three stops no longer matches that of the line, so closing the window
    // takes the bus off the line and lets it keep the stops. The query tool is selected again.
    EXPECT_FALSE(bus->get_line().is_bound());
    EXPECT_EQ(bus->get_schedule()->get_count(), 3);
    EXPECT_TRUE(bus->get_schedule()->is_finished());
    EXPECT_EQ(welt->get_selected_tool(PLAYER_HUMAN), werkzeug_t::general_tools[TOOL_QUERY]);

    bus->set_line(line);
    ASSERT_TRUE(run_until([&] { return bus->get_state() == convoi_state_t::DRIVING; }, 60s));
    bus->open_schedule_window();
    click_map({30, 10});
    click(magic_of(bus->get_schedule()), SCHEDULE_DELETE_BUTTON);
    // In delete mode a click on a row removes it. The added stop stands 24 pixels below the first,
    // and without it the schedule equals the line's again, so the bus stays on the line.
    click(magic_of(bus->get_schedule()), SCHEDULE_FIRST_STOP + koord(0, 24));
    destroy_all_windows();
    EXPECT_EQ(bus->get_line(), line);
    EXPECT_EQ(bus->get_schedule()->get_count(), 2);
}

TEST_F(BusWindows, TheDepotAppliesTheLineOfTheChosenRowAndStartsTheBus) {
    const linehandle_t second = depot->create_line();
    // The second line gets a copy of the schedule, so the two lines differ in identity and not in
    // their stops.
    second->set_schedule(*line->get_schedule());
    open_depot_window(depot);
    const magic_t window = magic_of(depot);
    const int buttons_y = depot->image_grid_y() + 100;
    // The first click opens the list of lines and the second picks a row from it.
    click(window, {100, 36});
    click(window, {100, 76});
    ASSERT_EQ(depot->get_selected_line(), second);

    // Removing the other line changes the rows of the list. The choice must stay with the line
    // itself, or the next click would apply the wrong one.
    player()->get_lines().delete_line(line);
    click(window, {150, buttons_y + BUTTON_HEIGHT});
    EXPECT_EQ(bus->get_line(), second);
    click(window, {40, buttons_y});
    EXPECT_TRUE(depot->get_convois().empty());
}

TEST_F(BusWindows, WaitingTimeRunsFromOffToAWholeMonth) {
    constexpr koord SHORTER(123, 54);
    constexpr koord LONGER(173, 54);
    // The schedule keeps its value between calls, so each call goes on from where the one before
    // stopped.
    const auto waiting_after = [&](std::initializer_list<koord> arrows) {
        open_schedule_window(bus->get_schedule(), player(), bus);
        for (const koord arrow : arrows) {
            click(magic_of(bus->get_schedule()), arrow);
        }
        destroy_all_windows();
        return bus->get_schedule()->get_current_entry().waiting_time_shift;
    };
    // The first step from off leads straight to 7, and one step back from there is off again.
    EXPECT_EQ(waiting_after({LONGER}), 7);
    EXPECT_EQ(waiting_after({SHORTER}), 0);
    // If the shorter arrow stopped at 0, the longer one would lead to 7 as before. The result of
    // 16 shows that it goes round to the upper end.
    EXPECT_EQ(waiting_after({SHORTER, LONGER}), 16);
}

TEST_F(BusWindows, KeysThatTheFullLoadFieldHasNoUseForGoOnToTheWorld) {
    constexpr koord FULL_LOAD_FIELD{150, 40};
    bus->open_schedule_window();
    draw_frame();
    // The field must be clicked first so that it gets the keys.
    user_input::click(user_input::in_window(FULL_LOAD_FIELD.x, FULL_LOAD_FIELD.y));
    // Tells whether a window used the input. What is not kept goes on to the world, where a letter
    // can be a shortcut.
    const auto kept = [](std::function<void()> input) {
        input();
        return user_input::dispatch();
    };
    EXPECT_TRUE(kept([] { user_input::type("5"); }));
    EXPECT_TRUE(kept([] { user_input::hit_key(SDLK_LEFT); }));
    EXPECT_FALSE(kept([] { user_input::hit_key(SDLK_UP); }));
    EXPECT_FALSE(kept([] { user_input::type("m"); }));
    // Closing the window hands its entries over to the schedule, so the load is checked
    // afterwards.
    destroy_all_windows();
    EXPECT_GT(bus->get_schedule()->get_current_entry().minimum_load, 0) << "the digit was typed into the field";
}

TEST_F(BusWindows, AnOpenScheduleTurnsWithTheMap) {
    start_bus();
    bus->open_schedule_window();
    welt->rotate90();
    // Closing compares the edited schedule with that of the line. If only one of them had turned
    // with the map, the bus would lose its line here.
    destroy_all_windows();
    // Entry 1 is the far stop. Its position has to be the turned one, or no stop would be found
    // there.
    EXPECT_EQ(haltestelle_t::halt_at(welt, bus->get_schedule()->get_entry(1).pos, player()), far_halt);
    EXPECT_EQ(bus->get_line(), line);
}

TEST_F(BusWindows, GoHomeSendsTheBusIntoItsDepot) {
    start_bus();
    bus->open_info_window();
    const magic_t info = MAGIC_CONVOI_INFO + bus.get_id();
    click(info, GO_HOME_BUTTON);
    // The depot becomes the current entry of the schedule at once, while the bus still has to
    // drive there.
    EXPECT_EQ(bus->get_schedule()->get_current_entry().pos, depot->get_pos());
    EXPECT_TRUE(run_until([&] { return bus->in_depot(); }, 300s));
    // The window closes by itself once the bus has gone into the depot.
    EXPECT_FALSE(is_window_open(info));
}

TEST_F(BusWindows, GoHomeLeavesAFullScheduleAlone) {
    start_bus();
    schedule_t& schedule = *bus->get_schedule();
    // Appends until the schedule refuses another entry, switching between two neighbouring
    // squares. The limit of 300 ends the test if that refusal does not come.
    for (int stop = 0; schedule.append(welt->top_ground_at(21 + stop % 2, 10));) {
        ASSERT_LT(++stop, 300);
    }
    const unsigned current = schedule.get_aktuell();
    bus->open_info_window();
    click(MAGIC_CONVOI_INFO + bus.get_id(), GO_HOME_BUTTON);
    // There is no room for the depot as a further entry, so the button must change neither the
    // current stop nor the state of the bus.
    EXPECT_EQ(schedule.get_aktuell(), current);
    EXPECT_EQ(bus->get_state(), convoi_state_t::DRIVING);
}

TEST_F(BusWindows, TheMinimapDrawsTheSelectedLineUntilItGoes) {
    constexpr koord SCHEDULE_BOX(136, 36);
    reliefkarte_t& minimap = *reliefkarte_t::get_instance();
    // Draws a frame and looks for the colour of the route at the place of that square in the
    // picture. The map has to be raised first, or another window could cover the pixel.
    const auto shows_route_at = [&](koord square) {
        raise_window_by_magic(MAGIC_MINIMAP);
        draw_frame();
        const koord at = user_input::in_window(0, 44) + minimap.map_to_picture(square);
        return display_get_pixel(at.x, at.y) == display_color_to_pixel(COLOR_MINT);
    };
    open_line_window(player(), line);
    open_minimap_window(welt);
    // The square lies between the stops at 20 and 35, and the route stays hidden until the
    // schedule box is ticked.
    EXPECT_FALSE(shows_route_at({28, 10}));
    click(MAGIC_MINIMAP, SCHEDULE_BOX);
    EXPECT_TRUE(shows_route_at({28, 10}));

    // The editor's copy takes the line's place, and shows a new stop at once.
    line_management_gui_t::open(line);
    click_map({40, 10});
    // x 39 lies beyond the old last stop at 35, so colour can appear there only through the stop
    // just added at 40.
    EXPECT_TRUE(shows_route_at({39, 10}));

    // The key is made from the line's address and must be taken while the line still exists.
    const magic_t editor = magic_of(line.get());
    player()->get_lines().delete_line(line);
    EXPECT_FALSE(is_window_open(editor));
    EXPECT_FALSE(shows_route_at({28, 10}));
    // The minimap is a single shared instance, so its setting would carry over into later tests.
    minimap.set_show_schedule(false);
}

TEST_F(BusWindows, ALineCanBeDeletedOnlyOnceItsConvoysAreWithdrawn) {
    constexpr koord DELETE_BUTTON(230, 183);
    constexpr koord WITHDRAW_BUTTON(50, 198);
    start_bus();
    open_line_window(player(), line);
    const magic_t lines = magic_of(&player()->get_lines());
    click(lines, DELETE_BUTTON);
    // The button does nothing while a convoy still uses the line.
    ASSERT_TRUE(line.is_bound());
    click(lines, WITHDRAW_BUTTON);
    // Withdrawing does not remove the bus at once. The handle becomes unbound when the bus is
    // gone, and then the line can be deleted.
    ASSERT_TRUE(run_until([&] { return !bus.is_bound(); }, 300s));
    click(lines, DELETE_BUTTON);
    EXPECT_FALSE(line.is_bound());
}

// Opens windows for the bus, a stop, the depot and the line, and then removes these objects one
// after another. A frame is drawn in between, so a window that still used a removed object would
// do so here.
TEST_F(BusWindows, WindowsSurviveWhatTheyShow) {
    start_bus();
    bus->open_info_window();
    click(MAGIC_CONVOI_INFO + bus.get_id(), {320, 112});
    EXPECT_TRUE(is_window_open(MAGIC_CONVOI_DETAIL + bus.get_id()));
    near_halt->open_info_window();
    click(magic_of(near_halt.get()), {320, 86});
    EXPECT_TRUE(is_window_open(second_magic_of(near_halt.get())));
    bus->open_schedule_window();
    open_depot_window(depot);
    open_convoi_list(player());
    open_halt_list(player());
    open_finance_window(player());
    open_line_window(player(), line);
    click(magic_of(&player()->get_lines()), {320, 130});

    bus->destroy();
    draw_frame();
    player()->get_lines().delete_line(line);
    // The minimap must let go of the schedule, which went with its line.
    EXPECT_EQ(reliefkarte_t::get_instance()->get_schedule(), nullptr);
    draw_frame();
    build_with(TOOL_REMOVER, "", {20, 10});
    build_with(TOOL_REMOVER, "", {10, 10});
    draw_frame();
    // The lists of convoys and stops, the finances and the lines remain, since they belong to the
    // player and not to one of the removed objects.
    EXPECT_EQ(window_count(), 4);
    // The rows are clicked after their objects have gone, when a stale row would lead to a removed
    // stop or convoy.
    click(MAGIC_HALT_LIST, {100, 40});
    click(MAGIC_CONVOI_LIST, {100, 40});
    welt->rotate90();
    draw_frame();
    EXPECT_TRUE(save_and_reload());
}

TEST_F(BusWindows, FiltersNeedEveryPartThatIsSwitchedOn) {
    using convois = convoi_filter_t;
    // A convoy without vehicles has no type, no goods and no line, which sets it apart from the
    // bus in most of the cases.
    const convoihandle_t empty = depot->add_convoi();
    // The flags are followed by whether the bus and the empty convoy should pass. Switching on a
    // part without a choice in it can hide everything, as BY_CONDITION does. Within a part one
    // match is enough: the empty convoy has no line and passes, though it is not stuck.
    const std::tuple<uint32_t, bool, bool> convoi_cases[] = {
        {0, true, true},
        {convois::BY_TYPE, false, true},
        {convois::BY_TYPE | convois::CARS, true, true},
        {convois::BY_CONDITION, false, false},
        {convois::BY_CONDITION | convois::NO_LINE | convois::STUCK, false, true},
        {convois::BY_CONDITION | convois::NO_INCOME, true, true},
        {convois::BY_GOODS, true, false},
    };
    for (const auto& [flags, shows_bus, shows_empty] : convoi_cases) {
        convoi_filter_t filter;
        filter.filter_flags = flags | list_filter_t::ENABLED;
        // The goods are chosen in all cases but count only with BY_GOODS, so the empty convoy
        // still passes the first one.
        filter.ware_filter.set(warenbauer_t::INDEX_PASSENGERS);
        EXPECT_EQ(std::pair(filter.passes(*bus), filter.passes(*empty)), std::pair(shows_bus, shows_empty)) << flags;
    }

    constexpr koord SETTINGS_BUTTON(320, 20);
    constexpr koord BUS_STOPS_BOX(25, 78);
    open_halt_list(player());
    click(MAGIC_HALT_LIST, SETTINGS_BUTTON);
    // The key of the filter window comes from the address of the list window, so it must be formed
    // while the list is open.
    const magic_t filter_window = magic_of(find_window_by_magic(MAGIC_HALT_LIST));
    click(filter_window, BUS_STOPS_BOX);
    // Both stops are bus stops, so clearing the box empties the list and ticking it again brings
    // back two rows.
    EXPECT_EQ(rows_of<halt_list_frame_t>(MAGIC_HALT_LIST), 0u);
    click(filter_window, BUS_STOPS_BOX);
    EXPECT_EQ(rows_of<halt_list_frame_t>(MAGIC_HALT_LIST), 2u);
    destroy_window_by_magic(MAGIC_HALT_LIST);
    // The filter window has to close together with its list.
    EXPECT_EQ(window_count(), 0);
}

TEST_F(BusWindows, FreightListsGroupAndSumTheirPackets) {
    // Short names make the order of the stops in the text predictable.
    near_halt->set_name("A");
    far_halt->set_name("B");
    const ware_besch_t* const coal = warenbauer_t::get_info("Coal");
    const auto packet = [](const ware_besch_t* good, uint32_t amount, halthandle_t to = {}, halthandle_t via = {}) {
        ware_t made(good, amount, koord::invalid);
        made.final_halt = to;
        made.next_halt = via;
        return made;
    };
    // The coal adds up to 5 + 10 + 0 + 1 + 14 = 30 of the 50 that fit. The packet of 0 gets no
    // line of its own, and the one without a destination is listed as a routing error.
    const std::vector packets = {packet(coal, 5, far_halt, far_halt), packet(coal, 10, far_halt, near_halt),
                                 packet(coal, 0), packet(coal, 1), packet(coal, 14, near_halt, near_halt)};
    const std::vector capacities = {packet(warenbauer_t::mail, 8), packet(coal, 50)};
    const auto text = [&](uint8_t mode) {
        text_buffer_t buffer(1024);
        freight_list_sorter::build_freight_text(packets, buffer, mode, capacities, "loaded");
        return buffer.str();
    };
    using ::testing::MatchesRegex;
    EXPECT_THAT(text(FREIGHT_BY_DESTINATION), MatchesRegex(" 0/8 [^\n]*\n\n 30/50 [^\n]*\n"
                                                           "   1 .* > Error in Routing\n"
                                                           "   14 .* > A\n   5 .* > B\n   10 .* > B ?via A\n"));
    // Grouped by the next stop, the 10 for B and the 14 for A become 24 via A. The 5 that go
    // straight to B form the smaller group and come after it.
    EXPECT_THAT(text(FREIGHT_BY_NEXT_HALT_AMOUNT), MatchesRegex(".*Routing\n   24 [^>]* > +via A\n   5 [^>]* > B\n"));
}

/// An empty depot on a track without overhead wire.
class DepotWindow : public FlatWorld {
protected:
    DepotWindow() {
        build_track({10, 10}, {30, 10});
        depot = build_depot({10, 10}, "Train Depot");
        window = magic_of(depot);
    }

    int cell_height() const { return depot->image_grid_y() + 6; }
    void click_second_tab() const {
        // The second tab begins where the title of the first ends, so its place depends on the
        // translated text.
        click(window, {20 + display_text_width(translator::translate("Pas_tab")), cell_height() + 132});
    }
    void click_offer(int index) const {
        // The offers stand side by side, each as wide as an image plus a gap of 4 pixels.
        click(window, {15 + index * (depot->image_grid_x() + 4), cell_height() + 155});
    }
    void click_mode_button() const { click(window, {340, 4 * cell_height() + 170}); }

    /// In the tab of the engines.
    static int index_of_engine(std::string_view name) {
        int index = 0;
        for (const vehikel_besch_t* besch : vehikelbauer_t::get_info(waytype_t::TRACK)) {
            if (besch->get_name() == name) {
                break;
            }
            // Counts the vehicles listed ahead of the one sought. Those with a capacity are in
            // other tabs, and electric ones are not offered without overhead wire. For an unknown
            // name the result lies past the last offer.
            index += besch->get_capacity() == 0 && !besch->is_electric() ? 1 : 0;
        }
        return index;
    }

    static vehicle_names_t names_of(const auto& vehicles) {
        vehicle_names_t names;
        for (const auto& vehicle : vehicles) {
            names.emplace_back(vehicle->get_besch()->get_name());
        }
        return names;
    }

    depot_t* depot;
    // The key of the depot window in use. It changes when the title arrows lead to another depot.
    magic_t window;
};

TEST_F(DepotWindow, ATenderBringsItsEngineToTheFrontAndTakesItAlongWhenSold) {
    const convoihandle_t train = buy_convoy(depot, {"Steel Carriage"});
    open_depot_window(depot);
    click_second_tab();
    // New vehicles are added at the end in this mode, so the tender would come after the carriage
    // and is refused.
    click_offer(index_of_engine("Tender"));
    EXPECT_EQ(train->get_vehicle_count(), 1u) << "a tender cannot follow a carriage";

    // Switches to adding at the front, where the tender needs an engine ahead of it and brings one
    // along.
    click_mode_button();
    click_offer(index_of_engine("Tender"));
    EXPECT_EQ(names_of(train->get_vehicles()), (vehicle_names_t{"Express Steam Engine", "Tender", "Steel Carriage"}));

    // With false the vehicles stay in the depot instead of being sold, so the next step can sell
    // them from the stock.
    depot->disassemble_convoi(train, false);
    const money_t before = cash();
    // Another step of the mode button leads to selling. The tender takes its engine with it, and
    // the carriage stays.
    click_mode_button();
    click_offer(index_of_engine("Tender"));
    EXPECT_EQ(names_of(depot->get_vehicles()), vehicle_names_t{"Steel Carriage"});
    EXPECT_GT(cash(), before);
}

TEST_F(DepotWindow, TheTitleArrowsGoRoundTheDepotsOfItsKind) {
    // The negative heights lie in the title bar, because click counts from its lower edge.
    constexpr koord PREVIOUS(56, -8);
    constexpr koord NEXT(72, -8);
    build_track({10, 20}, {30, 20});
    build_road({10, 15}, {30, 15});
    // The road depot lies between the others but is of another kind, so the arrows must pass it
    // by.
    build_depot({10, 15}, "Road Depot");
    const depot_t* const second = build_depot({10, 20}, "Train Depot");
    const depot_t* const third = build_depot({30, 20}, "Train Depot");
    open_depot_window(depot);
    // A place of its own shows that the window of the next depot opens where the old one stood.
    move_window_to(top_window(), 100, 60);

    // Three steps forward lead through all the train depots and back to the start, and one step
    // back from there reaches the last.
    const std::pair<koord, const depot_t*> steps[] = {{NEXT, second}, {NEXT, third}, {NEXT, depot}, {PREVIOUS, third}};
    for (const auto& [arrow, expected] : steps) {
        click(window, arrow);
        // Each depot has its own key, and the next click has to go to the window that is now open.
        window = magic_of(expected);
        ASSERT_TRUE(is_window_open(window));
        // The new window replaces the old one instead of being added to it.
        EXPECT_EQ(window_count(), 1);
        EXPECT_EQ(window_pos_x(top_window()), 100);
        EXPECT_EQ(welt->get_view_position(), expected->get_pos().get_2d());
    }
}

TEST_F(DepotWindow, AFixedUnitIsBoughtAndTakenApartAsAWhole) {
    // Without overhead wire the only electric vehicle on offer is the one in stock.
    depot->buy_vehicle(vehikelbauer_t::get_info("Arrow Power Car"));
    open_depot_window(depot);
    click_second_tab();
    click_offer(0);
    ASSERT_EQ(depot->get_convois().size(), 1u);
    const convoihandle_t train = depot->get_convois().front();
    EXPECT_STREQ(train->get_bare_name(), translator::translate("Arrow Power Car"));
    // One car came from the stock and the other was bought to complete the unit, so the stock is
    // empty afterwards.
    EXPECT_EQ(train->get_vehicle_count(), 2u);
    EXPECT_TRUE(depot->get_vehicles().empty());

    // The cells of the convoy strip are half an image wide plus a gap of 4 pixels, and the strip
    // is centred in the window.
    const int strip_cell = depot->image_grid_x() / 2 + 4;
    const int strip_width = static_cast<int>(depot->get_max_vehicles()) * strip_cell;
    // One and a half cells from the left edge is the middle of the second vehicle. Removing it
    // takes the first along, so the convoy disappears and both cars are in the stock.
    click(window, {(find_window_by_magic(window)->get_windowsize().x - strip_width) / 2 + 3 * strip_cell / 2, 55});
    EXPECT_TRUE(depot->get_convois().empty());
    EXPECT_EQ(depot->get_vehicles().size(), 2u);

    welt->change_active_player(PLAYER_PUBLIC);
    // The window belongs to the former player and is gone after the next frame.
    draw_frame();
    EXPECT_FALSE(is_window_open(window));
}

using ListWindows = GameTest;

TEST_F(ListWindows, RowsGoWithTheirCitiesAndFactories) {
    einstellungen_t settings = empty_map_settings(96, 96);
    settings.city_count = 2;
    settings.factory_chain_count = 1;
    settings.attraction_count = 2;
    new_flat_world(settings);
    for (const auto open :
         {open_factory_list, open_attraction_list, open_goods_list, open_label_list, open_city_list}) {
        open(welt);
    }
    const size_t factories = rows_of<sorted_list_frame_t>(MAGIC_FACTORY_LIST);
    ASSERT_GT(factories, 0u);
    // The two clicks hit the rows of both cities and open a window for each, which with the five
    // lists makes seven.
    click(MAGIC_CITY_LIST, {100, 48});
    click(MAGIC_CITY_LIST, {100, 60});
    EXPECT_EQ(window_count(), 7);

    welt->remove_city(welt->get_cities()[0]);
    welt->remove_factory(*welt->get_factories().begin());
    draw_frame();
    // The window of the removed city has closed, while the lists stay open and have lost one row
    // each.
    EXPECT_EQ(window_count(), 6);
    EXPECT_EQ(rows_of<sorted_list_frame_t>(MAGIC_CITY_LIST), 1u);
    EXPECT_EQ(rows_of<sorted_list_frame_t>(MAGIC_FACTORY_LIST), factories - 1);
}

} // namespace
