/*
 * Checks how power is gathered, handed out and paid for. The first test drives a net on its own;
 * the others lay lines on the map, where neighbouring lines share one net, and then cut, rejoin or
 * sell through it. Changes to a net are followed by a short sync() before its state is compared in
 * most places, and the player's upkeep is compared before and after to show that nothing is
 * charged twice or forgotten.
 */
#include "construction/bauer/fabrikbauer.h"
#include "construction/bauer/hausbauer.h"
#include "economy/krvfab.h"
#include "map/dings/gebaeude.h"
#include "map/dings/leitung.h"
#include "map/map_fixture.h"
#include "map/powernet.h"

namespace {

class Power : public MapTest {
protected:
    leitung_t* line(koord square, spieler_t* owner) const {
        return put(new leitung_t(welt, on_surface(square), owner));
    }
};

TEST_F(Power, NetHandsOutWhatTheLastPeriodGathered) {
    powernet_t net;
    net.supply_power(60000000);
    net.supply_power(40000000);
    // At 999 ms the supply is still being gathered and nothing can be drawn. The next 2 ms carry
    // the net past one second, and the gathered power becomes available.
    net.sync_step(999);
    EXPECT_EQ(net.withdraw_power(1), 0);
    net.sync_step(2);
    EXPECT_EQ(net.withdraw_power(7280000), 7280000);
    // A request beyond what is there gets the remainder. The two withdrawals add up to 97280000, a
    // little less than the 100000000 supplied.
    EXPECT_EQ(net.withdraw_power(UINT32_MAX), 90000000);
    EXPECT_EQ(net.get_history_average(), 47500);
}

TEST_F(Power, CutSplitsTheNetAndRepairJoinsIt) {
    const leitung_t* west = line({5, 5}, player());
    const leitung_t* middle = line({6, 5}, player());
    const leitung_t* east = line({7, 5}, player());
    const int32_t maintenance = player()->get_monthly_maintenance();
    EXPECT_EQ(middle->get_ribi(), RIBI_EAST_WEST);
    EXPECT_EQ(west->get_net(), east->get_net());

    delete middle;
    EXPECT_NE(west->get_net(), east->get_net());
    EXPECT_EQ(west->get_ribi(), RIBI_NONE);
    // The new line has to find both neighbours and merge their nets. Upkeep ends at the value for
    // three lines, so the deleted line must have given its share back.
    line({6, 5}, player());
    sync(10);
    EXPECT_EQ(west->get_net(), east->get_net());
    EXPECT_EQ(player()->get_monthly_maintenance(), maintenance);
}

// Two lines of different owners share a net. Deleting the public one must leave the other with a
// live net that still takes part in the sync steps.
TEST_F(Power, NetOutlivesAPublicLineThatCountsNoNeighbour) {
    const leitung_t* public_line = line({5, 5}, welt->get_public_player());
    const leitung_t* own_line = line({6, 5}, player());
    ASSERT_EQ(own_line->get_net(), public_line->get_net());

    delete public_line;
    sync(10);
    ASSERT_NE(own_line->get_net(), nullptr);
    EXPECT_TRUE(own_line->get_net()->is_in_sync_list());
}

TEST_F(Power, ConsumerEarnsRevenueUntilItsFactoryCloses) {
    const leitung_t* supply = line({8, 10}, player());
    const int32_t maintenance = player()->get_monthly_maintenance();
    fabrik_t* mill = fabrikbauer_t::build_factory(welt, koord::invalid, fabrikbauer_t::get_fabesch("Sawmill"), 0,
                                                  on_surface({10, 10}), welt->get_public_player());
    ASSERT_EQ(put(new senke_t(player(), welt, on_surface({9, 10})))->get_fab(), mill);
    // The transformer is charged as one more line plus its own cost, hence twice the upkeep of the
    // single line so far; the setting is subtracted.
    EXPECT_EQ(player()->get_monthly_maintenance(), 2 * maintenance - welt->get_settings().cost_maintain_transformer);

    welt->show_square({9, 10});
    player()->fade_money_texts();
    const money_t cash_before = cash();
    // The mill needs goods and a step of its own before it produces, and the test goes on only
    // once it does.
    mill->liefere_an(mill->get_inputs().front().type, 100);
    mill->step(2000);
    ASSERT_TRUE(mill->is_currently_producing());
    // Power is supplied afresh for each 100 ms step. The loop ends at the first change in cash, so
    // exactly one payment is measured, and the limit of 2000 steps keeps a failure from hanging
    // the test.
    for (int step = 0; step < 2000 && cash() == cash_before; ++step) {
        supply->get_net()->supply_power(powernet_t::MAX_SUPPLY);
        sync(100);
    }
    EXPECT_NEAR(cash() - cash_before, 4096000 >> powernet_t::POWER_SHIFT, 200);
    EXPECT_EQ(player()->get_account_month()[COST_POWERLINES], cash() - cash_before);
    // It is booked twice, but earned once, and shown once.
    ASSERT_FALSE(player()->get_money_texts().empty());
    EXPECT_EQ(player()->get_money_texts().back().pos, koord(9, 10));
    EXPECT_EQ(player()->get_money_texts().back().amount, cash() - cash_before);

    // Removing the mill must take the transformer with it at the next sync step, leaving only the
    // first line's upkeep.
    hausbauer_t::remove(welt, nullptr, surface({10, 10})->find<gebaeude_t>());
    sync(10);
    EXPECT_EQ(surface({9, 10})->get_object_count(), 0);
    EXPECT_EQ(player()->get_monthly_maintenance(), maintenance);
}

} // namespace
