/*
 * Plays the game at random on a prepared world and checks that it stays consistent and repeats
 * itself. The world fixture first builds a flat map with running services, then enlarges it and
 * adds towns, industry and computer players. One test lets a random player loose for many moves,
 * with a time limit on each and an inspection every so often, and ends by saving and reloading.
 * The other records what each move leaves behind and compares two games of one seed with a
 * different game played in between, so state that outlives a reset shows up as the first differing
 * move.
 */
#include <algorithm>
#include <vector>

#include "construction/tools/krvmenu.h"
#include "display/krvgraph16.h"
#include "economy/krvhalt.h"
#include "foundation/utils/random.h"
#include "gui/windows.h"
#include "map/boden/wege/weg.h"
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
class RandomPlayWorld : public GameTest {
protected:
    void new_random_play_world(int seed) {
        einstellungen_t settings = empty_map_settings(64, 48);
        settings.map_number = seed;
        settings.mean_citizen_count = 500;
        settings.bits_per_month = 16;
        // The shift leaves about 8.8 million million, so the balance can still grow a million
        // times over before it reaches INT64_MAX.
        settings.starting_money = INT64_MAX >> 20;
        new_flat_world(settings);
        start_services();
        add_hinterland();
        // Seeds divisible by three turn the timeline on: of the seeds 1 to 4, only seed 3 does. It
        // is set on the world's own settings, after the services are built.
        welt->get_settings().use_timeline = seed % 3 == 0;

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
        // Column 33 lies between the loop's ends at 22 and 44, so this road cuts the side of the
        // loop in row 22.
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

/// The parameter seeds the landscape and the play.
class RandomPlay : public RandomPlayWorld, public testing::WithParamInterface<int> {
protected:
    // The world has to stand before the test body begins, because the random player takes its
    // reference to the world when it is made.
    RandomPlay() { new_random_play_world(GetParam()); }
};

TEST_P(RandomPlay, NeverEndsTheGame) {
    constexpr int MOVES_PER_INSPECTION = 50;

    random_player_t random_player(GetParam());
    for (int moves = 0; moves < round_size(1500, 4000); ++moves) {
        // Made anew in each pass, so each move gets its own 60 seconds of processor time. The
        // inspection below still counts towards them, the reload after the loop does not.
        const watchdog_t watchdog(60s);
        random_player.move();
        // Moves 0, 50, 100 and so on are inspected. With tracing on, every move is, so the report
        // names the very move that did the damage.
        if (moves % MOVES_PER_INSPECTION == 0 || random_player_t::is_traced()) {
            ASSERT_THAT(find_inconsistencies(), testing::IsEmpty()) << "after move " << moves;
        }
    }
    EXPECT_TRUE(reloads_unchanged(loadsave_t::BINARY));
}

/// What a move leaves of the world and of the screen.
using trace_t = std::vector<std::vector<int64_t>>;

// Adds one row of twelve numbers per move. The screen belongs in it because the player picks its
// points from the screen size and the open windows, so a difference there changes later moves too.
trace_t trace_of_play(int seed, int moves) {
    const karte_t& welt = the_world();
    random_player_t random_player(seed);
    trace_t trace;
    for (int move = 0; move < moves; ++move) {
        random_player.move();
        trace.push_back({welt.get_ticks(), get_random_seed(), haltestelle_t::get_alle_haltestellen().get_count(),
                         static_cast<int64_t>(weg_t::get_alle_wege().size()), welt.get_convoys().get_count(),
                         welt.get_player(PLAYER_HUMAN)->get_cash(), window_count(), display_get_pointer_x(),
                         display_get_pointer_y(), display_get_width(), display_get_height(),
                         display_get_raster_width()});
    }
    return trace;
}

using RandomPlayAgain = RandomPlayWorld;

// The player in between leaves another zoom, screen size and pointer behind, as well as saved games.
TEST_F(RandomPlayAgain, GivesTheSameGameAfterAnotherWorld) {
    constexpr int SEED = 57;
    constexpr int MOVES = 300;

    new_random_play_world(SEED);
    const trace_t first = trace_of_play(SEED, MOVES);
    reset_game();
    new_random_play_world(1);
    trace_of_play(1, MOVES);

    reset_game();
    new_random_play_world(SEED);
    const trace_t again = trace_of_play(SEED, MOVES);
    // Finds the first pair of rows that differ, or the end of the first trace if there is none.
    // The distance from its beginning is the number of equal moves: 300 means that both games
    // agree, 120 that they part at move 120, counted from zero.
    const auto [differs, _] = std::ranges::mismatch(first, again);
    EXPECT_EQ(differs - first.begin(), MOVES) << "the moves differ from this one on";
}

// Range leaves out its end: if round_size gives 4, the seeds are 1 to 4.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay, testing::Range(1, 1 + round_size(4, 100)),
                         testing::PrintToStringParamName());

} // namespace
