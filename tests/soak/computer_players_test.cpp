/*
 * Lets three computer players build up companies on a generated map for twenty years. Each year is
 * twelve months in three stretches, and between them the map may turn, a frame is drawn, the world
 * is checked for contradictions and the game is saved and reloaded. Only the revenue summed over
 * all years must be positive, so a single poor year does not fail the test.
 */
#include "soak/consistency.h"
#include "soak/inventory.h"
#include "soak/watchdog.h"
#include "support/bad_input_round.h"
#include "support/game_test.h"

namespace {

constexpr int TRUCKER = 2;
constexpr int BUS_COMPANY = 3;
constexpr int RAILWAY = 7;

/// The computer players alone on an ordinary map, whose number is the parameter.
class Decades : public GameTest, public testing::WithParamInterface<int> {
protected:
    Decades() {
        einstellungen_t settings = empty_map_settings(256, 256);
        settings.map_number = GetParam();
        settings.city_count = round_size(6, 12);
        settings.factory_chain_count = 6;
        settings.attraction_count = 8;
        settings.river_number = 6;
        settings.use_timeline = 1;
        settings.bits_per_month = static_cast<int16_t>(round_size(15, 18));
        new_world(settings);
        hire(TRUCKER, player_type_t::GOODS_AI);
        hire(BUS_COMPANY, player_type_t::PASSENGER_AI);
        hire(RAILWAY, player_type_t::GOODS_AI);
    }

    void hire(int slot, player_type_t type) const {
        // The slot must hold a player before the next line can switch on its AI.
        welt->new_spieler(slot, type);
        welt->get_player(slot)->enable_ai(true);
    }

    money_t last_years_revenue(int slot) const {
        return welt->get_player(slot)->get_account_year().at(1, COST_REVENUE);
    }
};

TEST_P(Decades, ComputerPlayersEarnThroughTurnsAndReloads) {
    money_t goods_revenue = 0;
    money_t passenger_revenue = 0;
    for (int year = 0; year < 20; ++year) {
        // Made anew in each round, so the limit applies to one year and not to all twenty.
        const watchdog_t watchdog(600s);
        // A turn in four years of five lets every format meet every rotation.
        run_months(5);
        // Formats repeat every four years, turns every five. The first format comes in years 0, 4,
        // 8, 12 and 16, after 1, 4, 8, 11 and 14 turns, and so meets all four rotations.
        if (year % 5 != 4) {
            welt->rotate90();
        }
        draw_frame();
        run_months(3);
        EXPECT_THAT(find_inconsistencies(), testing::IsEmpty()) << "in year " << year;
        EXPECT_TRUE(reloads_unchanged(SAVE_FORMATS[year % SAVE_FORMATS.size()])) << "in year " << year;
        run_months(4);
        goods_revenue += last_years_revenue(TRUCKER) + last_years_revenue(RAILWAY);
        passenger_revenue += last_years_revenue(BUS_COMPANY);
    }
    EXPECT_GT(goods_revenue, 0);
    EXPECT_GT(passenger_revenue, 0);
}

// The end of the range is left out: a round size of 3 plays maps 33, 34 and 35.
INSTANTIATE_TEST_SUITE_P(Maps, Decades, testing::Range(33, 33 + round_size(1, 3)), testing::PrintToStringParamName());

} // namespace
