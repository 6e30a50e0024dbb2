/*
 * Takes a small game written in the layout of one version after another, loads it, compares the
 * world with the constants it was written from, plays on, then saves and reloads it. The checks of
 * date, cash and waiting passengers must come before play, which changes those figures.
 * Differences between versions appear as conditions on the version number. Both tests share one
 * routine and differ only in the versions and in the binary or XML form.
 */
#include "besch/warenbauer.h"
#include "besch/weg_besch.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "map/dings/bruecke.h"
#include "map/dings/crossing.h"
#include "map/dings/gebaeude.h"
#include "map/dings/leitung.h"
#include "map/dings/pillar.h"
#include "map/dings/signal.h"
#include "map/dings/tunnel.h"
#include "old_game_writer.h"
#include "scenes.h"
#include "transport/krvline.h"

using namespace old_game;

namespace {

/// Every version at which a record changed, and the one before it.
constexpr int VERSIONS[] = {
    84006, 84007, 84008, 84009, 84010, 85000, 86000,  86001,  86002,  86003,  86004,  86005,  86006,  86009,  86010,
    86011, 87000, 87001, 88000, 88001, 88002, 88003,  88004,  88005,  88006,  88007,  88008,  88009,  89000,  89002,
    89003, 89004, 90000, 91000, 99003, 99004, 99005,  99006,  99007,  99008,  99009,  99010,  99011,  99012,  99013,
    99014, 99015, 99016, 99017, 99018, 99019, 100000, 100001, 101000, 101001, 102000, 102001, 102002, 102003,
};

class OldGame : public GameTest {
protected:
    void expect_map(int version) const {
        ASSERT_EQ(welt->get_size(), koord(SIZE, SIZE));
        // Heights belong to the corners of squares, so 24 squares a side give 25 * 25 = 625
        // points; i = 26 is point (1, 1).
        for (int i = 0; i < (SIZE + 1) * (SIZE + 1); ++i) {
            const koord point(i % (SIZE + 1), i / (SIZE + 1));
            ASSERT_EQ(welt->get_grid_height(point), grid_height(point.x, point.y)) << point.to_text();
        }
        EXPECT_TRUE(has_sound_terrain(*welt));
        EXPECT_EQ(welt->get_view_position(), BUS);

        const weg_t* road = welt->top_ground_at(BUS)->get_way(waytype_t::ROAD);
        const weg_t* track = welt->top_ground_at(ENGINE)->get_way(waytype_t::TRACK);
        ASSERT_TRUE(road != nullptr && track != nullptr);
        EXPECT_STREQ(road->get_besch()->get_name(), "Asphalt Road");
        EXPECT_STREQ(track->get_besch()->get_name(), "Main Line Track");
        // One version stored the owner of a way neither with its ground nor with the way.
        EXPECT_EQ(road->get_owner(), version == 99005 ? nullptr : player());
        EXPECT_NE(welt->top_ground_at(DEPOT)->get_depot(), nullptr);
    }

    // Looks a square up at the height of its track, because a bridge or tunnel square can hold
    // more than one ground. A ground must lie at exactly that height, as the pointer is followed
    // at once.
    static grund_t& on_railway(koord pos) { return *the_world().ground_at(koord3d(pos, way_height(pos))); }

    void expect_railway_and_power_line() const {
        EXPECT_NE(on_railway(RAIL_DEPOT).get_depot(), nullptr);
        EXPECT_TRUE(on_railway(ENGINE).get_way_nr(0)->is_electrified());
        const signal_t* signal = on_railway(SIGNAL).find<signal_t>();
        ASSERT_NE(signal, nullptr);
        EXPECT_EQ(signal->get_dir(), RIBI_EAST_WEST);
        EXPECT_TRUE(on_railway(SIGNAL).get_way_nr(0)->has_signal());
        const crossing_t* crossing = on_railway(CROSSING).find<crossing_t>();
        EXPECT_TRUE(crossing != nullptr && crossing->get_logic() != nullptr);

        EXPECT_NE(welt->top_ground_at(BRIDGE)->find<pillar_t>(), nullptr);
        // The middle square and its neighbours: x = 13 to 15 for the bridge with its ramps, x = 17
        // to 19 for the tunnel with its portals.
        for (const koord offset : {koord(-1, 0), koord(0, 0), koord(1, 0)}) {
            EXPECT_NE(on_railway(BRIDGE + offset).find<bruecke_t>(), nullptr);
            const tunnel_t* tunnel = on_railway(TUNNEL + offset).find<tunnel_t>();
            EXPECT_TRUE(tunnel != nullptr && tunnel->get_besch() != nullptr);
        }

        const powernet_t* net = welt->top_ground_at(POWER_LINE_END)->find_power_line()->get_net();
        EXPECT_NE(net, nullptr);
        // The same net at x = 6 and x = 9 shows that the line between them was joined up again,
        // not split into separate nets.
        EXPECT_EQ(welt->top_ground_at(TRANSFORMER)->find_power_line()->get_net(), net);
    }

    void expect_town(int version) const {
        ASSERT_EQ(welt->get_cities().get_count(), 1U);
        const stadt_t* city = welt->get_cities()[0];
        EXPECT_STREQ(city->get_name(), "Oldham");
        const gebaeude_t* house = welt->top_ground_at(HOUSE)->find<gebaeude_t>();
        ASSERT_NE(house, nullptr);
        EXPECT_EQ(house->get_stadt(), city);
        EXPECT_EQ(house->get_pos(), koord3d(HOUSE, LAND_HEIGHT));
        EXPECT_EQ(welt->top_ground_at(HOUSE)->get_pos(), house->get_pos());
        // Index 1 is the month before the current one. Files below 86000 bring no such figure, so
        // 85000 gives 0 and 86000 gives 90.
        EXPECT_EQ(welt->get_month_history()[1][WORLD_CITIZENS], version < 86000 ? 0 : FORMER_INHABITANTS);

        const fabrik_t* mine = fabrik_t::get_fab(welt, MINE);
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(mine->get_outputs().at(0).amount, 40 * factory_stock_t::UNIT);
    }

    void expect_company(int version) const {
        EXPECT_EQ(welt->get_absolute_month(), YEAR * 12 + MONTH);
        EXPECT_EQ(cash(), CASH);
        // One more than the player's cash, so that two accounts swapped in loading would show.
        EXPECT_EQ(welt->get_public_player()->get_cash(), CASH + 1);
        EXPECT_EQ(welt->get_player(7) != nullptr, version < 101000);

        EXPECT_EQ(haltestelle_t::get_alle_haltestellen().get_count(), 4U);
        EXPECT_EQ(player()->get_halts().get_count(), 4U);
        const halthandle_t stop = welt->tile_at(FIRST_STOP)->get_halt();
        ASSERT_TRUE(stop.is_bound());
        EXPECT_STREQ(stop->get_name(), "Oldham West");
        EXPECT_EQ(stop->get_ware_summe(warenbauer_t::passengers), PASSENGERS_WAITING);

        // The order matters to other checks too: the bus is convoy 0 and the train convoy 1.
        ASSERT_EQ(welt->get_convoys().get_count(), 2U);
        const convoihandle_t bus = welt->get_convoys()[0];
        EXPECT_THAT(bus->get_name(), ::testing::EndsWith("Old Faithful"));
        EXPECT_EQ(bus->get_pos(), koord3d(BUS, LAND_HEIGHT));
        EXPECT_EQ(bus->front()->get_load(), PASSENGERS_ABOARD);
        ASSERT_TRUE(bus->get_line().is_bound());
        EXPECT_STREQ(bus->get_line()->get_name(), "High Street");
    }

    /// The passengers know their stops only by position, and the bus has to find its way on and back.
    void expect_all_passengers_delivered() const {
        const auto delivered = [&] { return player()->get_account_year()[COST_PAX_DELIVERED]; };
        // The target is 2 * 7 + 5 = 19. The count is read afresh at each poll, and the run gives
        // up after 120s.
        EXPECT_TRUE(run_until([&] { return delivered() >= 2 * PASSENGERS_ABOARD + PASSENGERS_WAITING; }, 120s))
            << delivered();
        EXPECT_GT(player()->get_account_year()[COST_REVENUE], 0);
    }

    // In the file the train is at x = 7 and heads away from the first platform at x = 4, so being
    // seen there once means that it has come back.
    void expect_train_to_return() const {
        const convoihandle_t train = welt->get_convoys()[1];
        EXPECT_TRUE(run_until([&] { return train->get_pos().get_2d() == FIRST_PLATFORM; }, 120s));
    }

    void load_play_and_save_anew(int version, form_t form) const {
        SCOPED_TRACE(version);
        ASSERT_TRUE(welt->laden(user_folder().write("save/old.sve", file_of_version(version, form))));
        expect_map(version);
        expect_railway_and_power_line();
        expect_town(version);
        expect_company(version);
        // An ASSERT inside a helper leaves only that helper, so failures are gathered here before
        // playing on. HasFailure looks at the whole test, so an EXPECT missed for an earlier
        // version stops the run here too.
        ASSERT_FALSE(HasFailure());
        draw_frame();

        expect_all_passengers_delivered();
        expect_train_to_return();
        const int32_t maintenance = player()->get_monthly_maintenance();
        ASSERT_TRUE(save_and_reload());
        // The old version number is passed again because a missing owner stays missing: a road
        // from 99005 has none after the second load either. Town and company are not compared
        // again, since play has changed their figures.
        expect_map(version);
        expect_railway_and_power_line();
        EXPECT_EQ(welt->get_convoys().get_count(), 2U);
        EXPECT_EQ(player()->get_monthly_maintenance(), maintenance);
    }
};

TEST_F(OldGame, EveryVersionLoadsPlaysOnAndCanBeSavedAnew) {
    for (const int version : VERSIONS) {
        ASSERT_NO_FATAL_FAILURE(load_play_and_save_anew(version, form_t::BINARY));
    }
}

TEST_F(OldGame, TheOldXmlFormLoadsToo) {
    for (const int version : {88005, 99018, 102001}) {
        ASSERT_NO_FATAL_FAILURE(load_play_and_save_anew(version, form_t::XML));
    }
}

} // namespace
