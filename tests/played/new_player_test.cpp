// The real program in a real window, driven only by pointer and keys. The game that runs inside the test is the
// player's head: it knows what texts and icons look like, and reads the saved games.

#include "besch/haus_besch.h"
#include "besch/vehikel_besch.h"
#include "besch/vehikelbauer.h"
#include "besch/weg_besch.h"
#include "construction/bauer/hausbauer.h"
#include "construction/bauer/wegbauer.h"
#include "construction/tools/krvmenu.h"
#include "display/krvgraph16.h"
#include "foundation/utils/format.h"
#include "map/dings/zeiger.h"
#include "played/bus_line_plan.h"
#include "played/desktop.h"
#include "support/game_test.h"
#include "world/cursor_picking.h"

namespace {

constexpr const char* GAME_NAME = "first";

/// For a square near the middle of the view.
koord middle_of_square_on_screen(koord3d pos) {
    constexpr int REACH = 96;
    std::vector<koord> hits;
    for (int y = -REACH; y <= REACH; y += 2) {
        for (int x = -REACH; x <= REACH; x += 2) {
            const koord point(desktop_t::SIZE.x / 2 + x, desktop_t::SIZE.y / 2 + y);
            const std::optional<picked_ground_t> picked = pick_ground(the_world(), point, zeiger_t::SQUARE_YOFF);
            if (picked && picked->pos == pos) {
                hits.push_back(point);
            }
        }
    }
    const koord top = hits.at(0);
    const koord middle(top.x, (top.y + hits.back().y) / 2);
    return std::ranges::min(hits, {}, [&](koord hit) { return koord::manhattan_distance(hit, middle); });
}

class NewPlayer : public FlatWorld {
protected:
    NewPlayer() { display_resize(desktop_t::SIZE.x, desktop_t::SIZE.y); }

    void start_new_map() {
        // The box to tick stands before the language's name.
        desktop.click(desktop.find("English") - koord(display_text_width("English") / 2 + 11, 0));
        desktop.find("Version");
        desktop.press("Escape");
        desktop.click("Start game");
        desktop.find("January");
    }

    /// Saves the game on the desktop and loads it into the one of the test.
    void save() {
        desktop.press("S");
        desktop.find("File name");
        type_over(GAME_NAME);
        desktop.find("been saved.");
        desktop.press("BackSpace");
        desktop.wait_until_gone("been saved.");
        user_folder().write("save/played.sve", desktop.read_saved_game(GAME_NAME));
        ASSERT_TRUE(welt->laden("save/played.sve"));
    }

    void type_over(const std::string& text) {
        constexpr int LONGEST_TEXT = 8;
        desktop.press("End");
        desktop.press("BackSpace", LONGEST_TEXT);
        desktop.type(text);
        desktop.press("Return");
    }

    /// Brings the square to the middle of the screen, and tells where that is.
    koord jump_to(koord3d pos) {
        const koord square = pos.get_2d();
        desktop.move_to(desktop_t::SIZE - koord(100, 100));
        desktop.press("j");
        // The title comes first, and the input lies below it.
        desktop.click(desktop.find("Jump to") + koord(0, 20));
        type_over(square.to_text());
        desktop.press("Escape");
        desktop.wait_until_gone("Jump to");

        welt->set_view_position(square, welt->min_corner_height(square));
        draw_frame();
        return middle_of_square_on_screen(pos);
    }

    void click_square(koord3d pos) {
        const koord point = jump_to(pos);
        desktop.move_to(point);
        desktop.find(format_text("(%s)", pos.to_text()));
        desktop.click(point);
    }

    template <class besch_t>
    void choose_tool_for(const besch_t* besch) {
        desktop.click(desktop.find(pattern_t::of_image(besch->get_tool()->get_icon(), besch->get_name())));
    }

    void build(const bus_line_plan_t& plan) {
        desktop.press("s");
        choose_tool_for(wegbauer_t::get_desc("Asphalt Road"));
        click_square(plan.junction);
        click_square(plan.depot);
        choose_tool_for(hausbauer_t::get_desc("Road Depot"));
        click_square(plan.depot);
        choose_tool_for(hausbauer_t::get_desc("Bus Stop"));
        click_square(plan.stops[0]);
        click_square(plan.stops[1]);
        desktop.press("BackSpace");
    }

    void send_out_bus(const bus_line_plan_t& plan) {
        desktop.press("a");
        click_square(plan.depot);
        const image_id_t bus = vehikelbauer_t::get_info("Motor Bus")->get_image_nr(0, nullptr);
        desktop.click(desktop.find(pattern_t::of_image(bus, "the bus")));
        desktop.click("Schedule");
        desktop.find("Add stop");
        click_square(plan.stops[0]);
        click_square(plan.stops[1]);
        desktop.press("Escape");
        desktop.wait_until_gone("Add stop");
        desktop.click("Start");
        desktop.find("no convoys");
        desktop.press("BackSpace");
    }

    void quit() {
        desktop.press("Q");
        EXPECT_EQ(desktop.wait_for_exit(), EXIT_SUCCESS);
    }

    money_t revenue() const { return player()->get_account_year()[COST_REVENUE]; }

    desktop_t desktop;
};

TEST_F(NewPlayer, EarnsMoneyWithABusAndFindsTheGameAgain) {
    desktop.start_game();
    start_new_map();

    // The towns must not grow while the player makes plans.
    desktop.press("p");
    desktop.find("PAUSED");
    save();
    const std::optional<bus_line_plan_t> plan = plan_bus_line();
    ASSERT_TRUE(plan);
    build(*plan);
    send_out_bus(*plan);

    desktop.press("p");
    desktop.press("W");
    ASSERT_TRUE(eventually([&] {
        save();
        return HasFailure() || revenue() > 0;
    }));
    quit();

    desktop.start_game({"-load", GAME_NAME});
    desktop.find("Version");
    desktop.press("Escape");
    desktop.press("f");
    desktop.find("Revenue");
    save();
    EXPECT_GT(revenue(), 0);
    EXPECT_EQ(welt->get_convoys().get_count(), 1U);
    quit();
}

} // namespace
