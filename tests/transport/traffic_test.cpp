// Everything at once, on ground that is not flat, while the player interferes at random.

#include <gtest/gtest.h>

#include <random>

#include "map/boden/wege/schiene.h"
#include "support/game_test.h"
#include "support/traffic.h"
#include "transport/vehicle/stadtauto.h"
#include "transport/vehicle/waggon.h"

namespace {

// The constructor runs the traffic in stages, so a test starts with all convoys already spread
// over the rings. Both rings share the map, and the road crosses the railway at (24, 30) and (40,
// 30).
class MixedTraffic : public FlatWorld {
protected:
    /// Three trains on a signalled ring over a hill, and buses and cars on a ring that crosses it.
    MixedTraffic() {
        welt->get_settings().freeplay = true;
        for (int x = 28; x <= 32; ++x) {
            welt->level_tile({x, 10}, FLAT_HEIGHT + 1, nullptr);
        }
        build_ring({10, 10}, {50, 30}, "Main Line Track");
        build_track({5, 10}, {10, 10});
        // Trains go round clockwise, and each station is the last square of its platform in that
        // direction.
        const stops_t stations{{22, 10}, {50, 22}, {16, 30}};
        build_platform({20, 10}, {22, 10});
        build_platform({50, 20}, {50, 22});
        build_platform({18, 30}, {16, 30});
        // One signal stands directly behind each platform, at (23, 10), (50, 23) and (15, 30). The
        // others divide the open stretches and guard the spur from the depot.
        for (const koord pos : {koord(8, 10), {23, 10}, {42, 10}, {50, 23}, {34, 30}, {15, 30}, {10, 14}}) {
            build_signal(pos);
        }
        depot_t* shed = build_depot({5, 10}, "Train Depot");

        build_ring({24, 20}, {40, 40}, "Asphalt Road");
        build_road({20, 20}, {24, 20});
        const stops_t bus_stops{{32, 20}, {40, 36}, {24, 34}};
        for (const place_t& stop : bus_stops) {
            build_stop(stop);
        }
        depot_t* garage = build_depot({20, 20});

        // Each round adds a bus, a train and two cars, which makes three, three and six. The 40
        // seconds between rounds let one train clear the spur before the next leaves the same
        // depot.
        for (const char* bus : {"Motor Bus", "Coach", "City Bus"}) {
            start_convoy(garage, {bus}, bus_stops);
            start_convoy(shed, {"Tank Engine", "Steel Carriage", "Steel Carriage", "Steel Carriage"}, stations);
            stadtauto_t::create_on(welt, *welt->top_ground_at(30, 40));
            stadtauto_t::create_on(welt, *welt->top_ground_at(40, 24));
            run_for(40s);
        }
        build_service(waytype_t::AIR, 50).start();
    }

    static void build_ring(koord corner, koord opposite, const std::string& way) {
        // The first corner is repeated at the end, so that four pairs of neighbours close the
        // ring.
        const koord corners[] = {corner, {opposite.x, corner.y}, opposite, {corner.x, opposite.y}, corner};
        for (int side = 0; side < 4; ++side) {
            // In short pieces, or the builder would go round the hill.
            const koord step = koord_from_ribi(ribi_between(corners[side], corners[side + 1]));
            // Pieces are two squares long, so each side must have an even length, or pos would
            // step past the corner and the loop would not end. The rings here have sides of 40 and
            // 20 and of 16 and 20.
            for (koord pos = corners[side]; pos != corners[side + 1]; pos += step * 2) {
                build_with(TOOL_WAY, way, pos, pos + step * 2);
            }
        }
    }

    /// Empty while every vehicle is on its ground, next to the one ahead, and on track that its train holds.
    std::string find_fault() const {
        // Stops at the first fault and names the convoy and the place, so the text can serve as
        // the test's failure message.
        for (const convoihandle_t cnv : welt->get_convoys()) {
            koord ahead = cnv->get_pos().get_2d();
            for (const auto& vehicle : cnv->get_vehicles()) {
                const grund_t* ground = vehicle->get_ground();
                const std::string place = std::string(cnv->get_name()) + " at " + vehicle->get_pos().to_text();
                if (!ground || !ground->get_objlist().contains(vehicle.get())) {
                    return place + " is on no ground";
                }
                if (koord::manhattan_distance(std::exchange(ahead, vehicle->get_pos().get_2d()), ahead) > 2) {
                    return place + " has come apart";
                }
                const schiene_t* track = as_track(ground->get_way(waytype_t::TRACK));
                // The cast comes first because only trains need a reservation; for a bus or an
                // aircraft the track may be null and is not looked at.
                if (ding_cast<waggon_t>(vehicle.get()) && track->get_reserved_by() != cnv) {
                    return place + " does not hold its track";
                }
            }
        }
        return "";
    }
};

TEST_F(MixedTraffic, KeepsMovingAndNeverCollides) {
    // A fixed seed, with plain remainders instead of a library distribution, gives the same
    // sequence of numbers on every platform.
    std::mt19937 dice(1);
    run_for(5s);
    for (int round = 0; round < 150; ++round) {
        // From 0 to 14999 ms, so 150 rounds come to about 19 minutes.
        const std::chrono::milliseconds pause(dice() % 15000);
        // Here success of run_until is the failure: it ends early as soon as a fault turns up, and
        // the world then stands still while the message is made.
        ASSERT_FALSE(run_until([&] { return !find_fault().empty(); }, pause)) << find_fault() << " in round " << round;
        // Of the eight results one each saves, turns and draws, and the other five, 3 to 7,
        // reapply the schedule of a random convoy.
        switch (dice() % 8) {
        case 0:
            ASSERT_TRUE(save_and_reload(loadsave_t::BINARY));
            break;
        case 1:
            welt->rotate90();
            break;
        case 2:
            draw_frame();
            break;
        default:
            // As when the schedule window is closed without a change.
            welt->get_convoys()[dice() % welt->get_convoys().get_count()]->apply_schedule();
        }
    }
    // Any convoy stuck for good, such as two trains waiting for each other, fails to leave its
    // square within the two minutes. Waits at stops and signals must fit into that time.
    for (const convoihandle_t cnv : welt->get_convoys()) {
        const koord3d pos = cnv->get_pos();
        EXPECT_TRUE(run_until([&] { return cnv->get_pos() != pos; }, 120s)) << cnv->get_name() << cnv->get_state_name();
    }
}

} // namespace
