/*
 * Clicks random tools at random places on a small map and checks that a tool which refuses has
 * changed nothing. Around each click, click_twice compares snapshots from state_around, which hold
 * the money and the surroundings of the first position. Windows, player and view change every
 * hundred rounds, and now and then the map turns. At the end no marker may be left, and the
 * maintenance must be the same after a reload.
 */
#include "construction/building_site.h"

#include "construction/bauer/ground_work.h"
#include "gui/windows.h"
#include "soak/dice.h"
#include "support/bad_input_round.h"

namespace {

/// Every tool of the menus on any ground, and off the map, by any player and in any view.
class RandomClicks : public BuildingSite, public testing::WithParamInterface<int> {
protected:
    static constexpr int MAP_SIZE = 48;
    /// The second click lies this near to the first.
    static constexpr int REACH = 8;

    RandomClicks() {
        einstellungen_t map = empty_map_settings(MAP_SIZE, MAP_SIZE);
        map.map_number = GetParam();
        map.city_count = 1;
        map.mean_citizen_count = 300;
        map.factory_chain_count = 1;
        map.river_number = 2;
        // A quarter of the largest number leaves plenty to spend and room for sums to grow without
        // overflowing.
        map.starting_money = INT64_MAX / 4;
        new_world(map);
        become_rival();
    }

    /// The money, and what stands around a square apart from the markers of tools.
    std::vector<int64_t> state_around(koord centre) const {
        std::vector<int64_t> state{cash(), maintenance()};
        // The window is 17 by 17 squares around the first click. The second lies at most 7 steps
        // away in line and 1 more to the east, so it is always inside. Squares off the map are
        // skipped.
        for (int y = centre.y - REACH; y <= centre.y + REACH; ++y) {
            for (int x = centre.x - REACH; x <= centre.x + REACH; ++x) {
                if (const planquadrat_t* const square = welt->tile_at(x, y)) {
                    for (const grund_t* ground : square->get_grounds()) {
                        describe(*ground, state);
                    }
                }
            }
        }
        return state;
    }

    static void describe(const grund_t& ground, std::vector<int64_t>& state) {
        state.insert(state.end(), {ground.get_height(), ground.get_slope(), ground.is_halt(), ground.is_water()});
        for (const ding_t* object : ground.get_objects()) {
            if (object->get_typ() != ding_t::typ::CURSOR) {
                // The address stands for the object's identity: replacing it by one that looks the
                // same still counts as a change.
                state.push_back(reinterpret_cast<intptr_t>(object));
            }
        }
        // A way can gain or lose a direction while its object stays, which the addresses alone
        // would not show.
        state.push_back(all_way_directions(&ground));
    }

    /// Levelling a corner pays for as far as it gets, and a new marker answers like a silent refusal.
    static bool may_change_and_refuse(const werkzeug_t* tool, const char* result) {
        // For these tools an answer other than null does not prove that nothing was changed, so
        // click_twice does not compare after it.
        return dynamic_cast<const corner_tool_t*>(tool) != nullptr ||
               (dynamic_cast<const wkz_marker_t*>(tool) != nullptr && *result == '\0');
    }

    void click_twice(werkzeug_t* tool) {
        const koord3d first = dice.any_position();
        const koord3d second = dice.position_near(first, REACH);
        for (const koord3d pos : {first, second}) {
            const std::vector<int64_t> before = state_around(first.get_2d());
            // A two-click tool is first moved to the second position, as a mouse would drag it
            // there. The snapshot is older than the move, so anything this alters apart from
            // markers is noticed as well.
            if (pos == second && dynamic_cast<two_click_werkzeug_t*>(tool) != nullptr) {
                tool->move(welt, player(), 1, pos);
            }
            const char* const result = tool->work(welt, player(), pos);
            // Null means that the tool did its work and may have changed the map; any text, even
            // an empty one, is a refusal.
            if (result != nullptr && !may_change_and_refuse(tool, result)) {
                EXPECT_TRUE(state_around(first.get_2d()) == before)
                    << tool->tooltip_text(player()) << " at " << pos.to_text() << ": " << result;
            }
        }
    }

    std::vector<int32_t> companies_maintenance() const {
        // Both slots must hold a player, as neither is tested for null.
        return {welt->get_player(0)->get_monthly_maintenance(), welt->get_player(2)->get_monthly_maintenance()};
    }

    dice_t dice{static_cast<uint32_t>(GetParam())};
};

TEST_P(RandomClicks, LeaveAWorldThatRunsAndWhoseBooksAddUp) {
    for (int i = 0; i < 6000; ++i) {
        if (i % 100 == 0) {
            destroy_all_windows();
            welt->change_active_player(dice.below(3));
            grund_t::set_underground_mode(static_cast<grund_t::underground_mode_t>(dice.below(12)), dice.below(4));
            run_for(200ms);
        }
        // With 6000 rounds the map turns twice, in rounds 2499 and 4999.
        if (i % 2500 == 2499) {
            werkzeug_t::simple_tools[SIMPLE_ROTATE_MAP]->init(welt, player());
        }
        // A tool that declines to start is neither clicked nor ended; each one that does start is
        // ended before the next is chosen.
        if (werkzeug_t* const tool = dice.any_tool(); tool->init(welt, player())) {
            click_twice(tool);
            tool->exit(welt, player());
        }
    }
    // The normal view must be back before the images are computed again and drawn.
    grund_t::set_underground_mode(grund_t::underground_mode_t::NORMAL, 0);
    welt->recalc_all_images();
    draw_frame();
    EXPECT_EQ(count_with(ding_t::typ::CURSOR), 0);

    // Loading adds the maintenance up afresh from what stands on the map.
    const std::vector<int32_t> booked = companies_maintenance();
    // Stops the test when the reload fails, since the comparison after it would then say nothing.
    ASSERT_TRUE(save_and_reload());
    EXPECT_EQ(companies_maintenance(), booked);
}

INSTANTIATE_TEST_SUITE_P(Maps, RandomClicks, testing::Range(1, 1 + round_size(4, 24)));

} // namespace
