#include "construction/tools/krvmenu.h"
#include "soak/consistency.h"
#include "soak/inventory.h"
#include "soak/random_player.h"
#include "soak/watchdog.h"
#include "support/bad_input_round.h"
#include "support/game_test.h"
#include "support/traffic.h"
#include "world/umgebung.h"

namespace {

/// A plain with a service of every waytype, beside hills and sea with towns, factories and computer players.
/// The parameter seeds the landscape and the play.
class RandomPlay : public GameTest, public testing::WithParamInterface<int> {
protected:
    RandomPlay() {
        einstellungen_t settings = empty_map_settings(64, 48);
        settings.map_number = GetParam();
        settings.mean_citizen_count = 500;
        settings.bits_per_month = 16;
        settings.starting_money = INT64_MAX >> 20;
        new_flat_world(settings);
        start_services();
        add_hinterland();
        welt->get_settings().use_timeline = GetParam() % 3 == 0;

        welt->get_news().set_type_masks(umgebung_t::news_masks);
    }

    static void start_services() {
        using enum waytype_t;
        // The tram keeps its distance, or it would be laid along the road or the track.
        constexpr std::pair<waytype_t, int> ROWS[] = {{AIR, 8},     {ROAD, 14},        {TRACK, 20}, {MONORAIL, 26},
                                                      {MAGLEV, 30}, {NARROWGAUGE, 34}, {WATER, 38}, {TRAM, 43}};
        for (const auto& [waytype, row] : ROWS) {
            const service_t service = build_service(waytype, row);
            service.start();
            send_passengers(service.first, service.second, 200);
        }
        // A loop with signals, a level crossing, and towns for the passengers.
        build_track({22, 20}, {22, 22});
        build_track({22, 22}, {44, 22});
        build_track({44, 22}, {44, 20});
        build_signal({28, 20});
        build_signal({38, 22});
        build_road({33, 14}, {33, 23});
        use_tool(TOOL_ADD_CITY, {15, 17});
        use_tool(TOOL_ADD_CITY, {50, 17});
    }

    void add_hinterland() const {
        einstellungen_t larger = welt->get_settings();
        larger.size_x = 96;
        larger.size_y = 80;
        larger.city_count = 2;
        welt->enlarge_map(larger, nullptr);
        for (int chains = 0; chains < 3; ++chains) {
            welt->set_tool(werkzeug_t::simple_tools[SIMPLE_INCREASE_INDUSTRY], player());
        }
        welt->new_spieler(2, player_type_t::GOODS_AI);
        welt->new_spieler(3, player_type_t::PASSENGER_AI);
        welt->get_player(2)->enable_ai(true);
        welt->get_player(3)->enable_ai(true);
    }
};

TEST_P(RandomPlay, NeverEndsTheGame) {
    constexpr int MOVES_PER_INSPECTION = 50;

    random_player_t random_player(GetParam());
    for (int moves = 0; moves < round_size(1500, 4000); ++moves) {
        const watchdog_t watchdog(60s);
        random_player.move();
        if (moves % MOVES_PER_INSPECTION == 0 || random_player_t::is_traced()) {
            ASSERT_THAT(find_inconsistencies(), testing::IsEmpty()) << "after move " << moves;
        }
    }
    EXPECT_TRUE(reloads_unchanged(loadsave_t::BINARY));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay, testing::Range(1, 1 + round_size(4, 100)),
                         testing::PrintToStringParamName());

} // namespace
